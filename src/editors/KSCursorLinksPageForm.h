#pragma once
// The "Cursor Links" page: a link's Name, its begin and end cursors, its measurement line
// (visible, colour, style, mode), the line's label and, for the scope's links, the selection
// (visible, brush); the waterfall's links have no selection, so the group is hidden there.
// "Add" is offered only while the display has two cursors to link.
// Thread contract: UI thread.

#include "KSListPageForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class TKSBrushButton;
class TKSColorButton;
class TKSDisplayCursorLink;
class TKSDisplayCursorLinks;
class TKSLabelGroup;
class TKSNameEdit;

class TKSCursorLinksPageForm : public TKSListPageForm {
public:
    // Selects the link at index.
    TKSCursorLinksPageForm(TGVCommonPropertiesForm& shell, TKSDisplayCursorLinks& links, int32_t index);

    // The cursors may have changed on another page: their names are listed again first.
    void PageActivated() override;

    TKSNameEdit* GetNameEdit() const { return NameEdit; }
    QComboBox* GetBeginCombo() const { return BeginCombo; }
    QComboBox* GetEndCombo() const { return EndCombo; }
    QCheckBox* GetMeasurementVisibleCheck() const { return MeasurementVisibleCheck; }
    TKSColorButton* GetMeasurementColorButton() const { return MeasurementColorButton; }
    QComboBox* GetStyleCombo() const { return StyleCombo; }
    QComboBox* GetModeCombo() const { return ModeCombo; }
    TKSLabelGroup* GetLabelGroup() const { return LabelGroup; }
    QGroupBox* GetSelectionGroup() const { return SelectionGroup; }
    QCheckBox* GetSelectionVisibleCheck() const { return SelectionVisibleCheck; }
    TKSBrushButton* GetSelectionBrushButton() const { return SelectionBrushButton; }

protected:
    bool CanAdd() const override;
    void LoadItem(TKSDisplaySelectableCollectionItem& item) override;

private:
    TKSDisplayCursorLink* Link() const;
    // Lists the cursors' names in the begin and end choices without firing their handlers.
    void FillCursorChoices();
    QGroupBox* MakeMeasurementGroup();
    QGroupBox* MakeSelectionGroup();

    TKSDisplayCursorLinks& Links;
    TKSNameEdit* NameEdit;
    QComboBox* BeginCombo;
    QComboBox* EndCombo;
    QCheckBox* MeasurementVisibleCheck;
    TKSColorButton* MeasurementColorButton;
    QComboBox* StyleCombo;
    QComboBox* ModeCombo;
    TKSLabelGroup* LabelGroup;
    QGroupBox* SelectionGroup;
    QCheckBox* SelectionVisibleCheck;
    TKSBrushButton* SelectionBrushButton;
};
