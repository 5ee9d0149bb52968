#pragma once
// The scope's "Zones" (polygons) and "Ellipses" pages. Both edit a zone's Name, X and Y axes,
// Visible, pen and brush, and check its linked channels; the zones page adds the polygon's
// points, the ellipses page the two corners and the selected channel link's highlighting and
// points.
// Thread contract: UI thread.

#include "KSListPageForm.h"

#include <cstdint>

class QCheckBox;
class QListWidget;
class QPushButton;
class QTabWidget;
class TKSAxisCombo;
class TKSBasicDisplayZone;
class TKSBasicDisplayZones;
class TKSBrushButton;
class TKSColorButton;
class TKSDisplayEllipticZones;
class TKSDisplayZonePoint;
class TKSDisplayZones;
class TKSLinkedChannelsList;
class TKSNameEdit;
class TKSPenButton;
class TKSPointControls;
class TKSRealEdit;
class TKSScopeChannels;

// What the zone pages share; a derived page adds its tabs to GetTabs() and then calls FillList.
class TKSZonePageForm : public TKSListPageForm {
public:
    TKSZonePageForm(TGVCommonPropertiesForm& shell, const QString& caption, TKSBasicDisplayZones& zones,
                    TKSScopeChannels& channels);

    TKSNameEdit* GetNameEdit() const { return NameEdit; }
    TKSAxisCombo* GetXAxisCombo() const { return XAxisCombo; }
    TKSAxisCombo* GetYAxisCombo() const { return YAxisCombo; }
    QCheckBox* GetVisibleCheck() const { return VisibleCheck; }
    TKSPenButton* GetPenButton() const { return PenButton; }
    TKSBrushButton* GetBrushButton() const { return BrushButton; }
    QTabWidget* GetTabs() const { return Tabs; }
    TKSLinkedChannelsList* GetChannelsList() const { return ChannelsList; }

    // Greying the whole page also empties the lists of the zone that went.
    void DisableControls(QWidget* control) override;

protected:
    void LoadItem(TKSDisplaySelectableCollectionItem& item) override;
    // The "&Channels" tab's area beside the list, for controls of the selected channel's link.
    QWidget* GetLinkArea() const { return LinkArea; }
    // The selected channel was linked or unlinked, or another was selected; runs under the
    // loading flag.
    virtual void LoadLink() {}
    // Empties the lists a derived page keeps of the selected zone; runs under the loading flag.
    virtual void ClearItemLists() {}

private:
    TKSBasicDisplayZone* Zone() const;

    TKSNameEdit* NameEdit;
    TKSAxisCombo* XAxisCombo;
    TKSAxisCombo* YAxisCombo;
    QCheckBox* VisibleCheck;
    TKSPenButton* PenButton;
    TKSBrushButton* BrushButton;
    QTabWidget* Tabs;
    TKSLinkedChannelsList* ChannelsList;
    QWidget* LinkArea;
};

// "Zones": the polygon's points as "Point[i]" with their own "Add" and "Remove", and the selected
// point's X and Y.
class TKSZonesPageForm : public TKSZonePageForm {
public:
    TKSZonesPageForm(TGVCommonPropertiesForm& shell, TKSDisplayZones& zones, TKSScopeChannels& channels,
                     int32_t index);

    QListWidget* GetPointList() const { return PointList; }
    QPushButton* GetAddPointButton() const { return AddPointButton; }
    QPushButton* GetRemovePointButton() const { return RemovePointButton; }
    TKSRealEdit* GetPointXEdit() const { return PointXEdit; }
    TKSRealEdit* GetPointYEdit() const { return PointYEdit; }

protected:
    void LoadItem(TKSDisplaySelectableCollectionItem& item) override;
    void ClearItemLists() override;

private:
    TKSDisplayZonePoint* Point() const;
    // Lists the selected zone's points and selects the one at row (clamped; none when empty).
    void FillPoints(int32_t row);
    void LoadPoint();
    void AddPoint();
    void RemovePoint();
    // The selected point takes the values of both edits.
    void WritePoint();

    QListWidget* PointList;
    QPushButton* AddPointButton;
    QPushButton* RemovePointButton;
    QWidget* PointEdits;
    TKSRealEdit* PointXEdit;
    TKSRealEdit* PointYEdit;
};

// "Ellipses": the corners X1, Y1, X2, Y2, and the highlighting and points of the selected
// channel's link.
class TKSEllipsesPageForm : public TKSZonePageForm {
public:
    TKSEllipsesPageForm(TGVCommonPropertiesForm& shell, TKSDisplayEllipticZones& ellipses,
                        TKSScopeChannels& channels, int32_t index);

    TKSRealEdit* GetX1Edit() const { return X1Edit; }
    TKSRealEdit* GetY1Edit() const { return Y1Edit; }
    TKSRealEdit* GetX2Edit() const { return X2Edit; }
    TKSRealEdit* GetY2Edit() const { return Y2Edit; }
    QTabWidget* GetLinkTabs() const { return LinkTabs; }
    QCheckBox* GetHighlightingCheck() const { return HighlightingCheck; }
    TKSColorButton* GetHighlightColorButton() const { return HighlightColorButton; }
    TKSPointControls* GetPointControls() const { return PointControls; }

protected:
    void LoadItem(TKSDisplaySelectableCollectionItem& item) override;
    void LoadLink() override;

private:
    TKSRealEdit* X1Edit;
    TKSRealEdit* Y1Edit;
    TKSRealEdit* X2Edit;
    TKSRealEdit* Y2Edit;
    QTabWidget* LinkTabs;
    QCheckBox* HighlightingCheck;
    TKSColorButton* HighlightColorButton;
    TKSPointControls* PointControls;
};
