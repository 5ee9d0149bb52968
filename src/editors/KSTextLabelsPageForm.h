#pragma once
// The "Labels" page: a text label's text (its Name), Visible, font, position (X and Y in its
// axes' values) and its X and Y axes, for the labels of any chart.
// Thread contract: UI thread.

#include "KSListPageForm.h"

class QCheckBox;
class TKSAxisCombo;
class TKSDisplayTextLabel;
class TKSDisplayTextLabels;
class TKSFontButton;
class TKSNameEdit;
class TKSRealEdit;

class TKSTextLabelsPageForm : public TKSListPageForm {
public:
    // Selects the label at index.
    TKSTextLabelsPageForm(TGVCommonPropertiesForm& shell, TKSDisplayTextLabels& labels, int32_t index);

    TKSNameEdit* GetTextEdit() const { return TextEdit; }
    QCheckBox* GetVisibleCheck() const { return VisibleCheck; }
    TKSFontButton* GetFontButton() const { return FontButton; }
    TKSRealEdit* GetXEdit() const { return XEdit; }
    TKSRealEdit* GetYEdit() const { return YEdit; }
    TKSAxisCombo* GetXAxisCombo() const { return XAxisCombo; }
    TKSAxisCombo* GetYAxisCombo() const { return YAxisCombo; }

protected:
    void LoadItem(TKSDisplaySelectableCollectionItem& item) override;

private:
    TKSDisplayTextLabel* Label() const;

    TKSNameEdit* TextEdit;
    QCheckBox* VisibleCheck;
    TKSFontButton* FontButton;
    TKSRealEdit* XEdit;
    TKSRealEdit* YEdit;
    TKSAxisCombo* XAxisCombo;
    TKSAxisCombo* YAxisCombo;
};
