#pragma once
// The "Marker Groups" page: a group's Name, Shape, Size, Visible, pen and brush, its markers'
// labels (visible, text with format codes, font) and the cross-hair lines to the four view
// edges, each shown or not with its own pen. The groups are the application's: the page adds
// and removes none.
// Thread contract: UI thread.

#include "KSEditControls.h"
#include "KSListPageForm.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class TKSBrushButton;
class TKSDisplayMarkerCrosshairLine;
class TKSDisplayMarkerGroup;
class TKSDisplayMarkerGroups;
class TKSIntegerEdit;
class TKSLabelGroup;
class TKSPenButton;

class TKSMarkerGroupsPageForm : public TKSListPageForm {
public:
    // Selects the group at index; labelCodes are the "..." codes of the markers' label text.
    TKSMarkerGroupsPageForm(TGVCommonPropertiesForm& shell, TKSDisplayMarkerGroups& groups, int32_t index,
                            const std::vector<TKSFormatCode>& labelCodes);

    // The edges of the cross-hair lines, in the order of their check boxes.
    enum TEdge { eLeft, eTop, eRight, eBottom, EdgeCount };

    TKSNameEdit* GetNameEdit() const { return NameEdit; }
    QComboBox* GetShapeCombo() const { return ShapeCombo; }
    TKSIntegerEdit* GetSizeEdit() const { return SizeEdit; }
    QCheckBox* GetVisibleCheck() const { return VisibleCheck; }
    TKSPenButton* GetPenButton() const { return PenButton; }
    TKSBrushButton* GetBrushButton() const { return BrushButton; }
    TKSLabelGroup* GetLabelGroup() const { return LabelGroup; }
    QCheckBox* GetCrosshairCheck(TEdge edge) const { return CrosshairChecks[edge]; }
    TKSPenButton* GetCrosshairPenButton(TEdge edge) const { return CrosshairPenButtons[edge]; }

protected:
    bool CanAdd() const override { return false; }
    void LoadItem(TKSDisplaySelectableCollectionItem& item) override;

private:
    TKSDisplayMarkerGroup* Group() const;
    // The selected group's line to the edge; null while none is selected.
    TKSDisplayMarkerCrosshairLine* CrosshairLine(TEdge edge) const;
    QGroupBox* MakeCrosshairGroup();

    TKSNameEdit* NameEdit;
    QComboBox* ShapeCombo;
    TKSIntegerEdit* SizeEdit;
    QCheckBox* VisibleCheck;
    TKSPenButton* PenButton;
    TKSBrushButton* BrushButton;
    TKSLabelGroup* LabelGroup;
    QCheckBox* CrosshairChecks[EdgeCount] = {};
    TKSPenButton* CrosshairPenButtons[EdgeCount] = {};
};
