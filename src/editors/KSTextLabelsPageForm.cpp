/*
 * Builds the "Labels" page for a chart's text labels. Each control is created on the page's
 * controls area and laid out as a form row. Each control is then wired so that an edit goes
 * through Write<TKSDisplayTextLabel> to the selected label. LoadItem works the other way, copying
 * a label's values into the controls. FillList(index) is called last, so whatever it selects and
 * loads meets controls that are already filled with axes and wired.
 */
#include "KSTextLabelsPageForm.h"

#include "KSLabelControls.h"
#include "overlays/KSDisplayTextLabel.h"

#include <QCheckBox>
#include <QFormLayout>

TKSTextLabelsPageForm::TKSTextLabelsPageForm(TGVCommonPropertiesForm& shell, TKSDisplayTextLabels& labels,
                                             int32_t index)
    : TKSListPageForm(shell, "Labels", labels), TextEdit(new TKSNameEdit(*this, GetControls())),
      VisibleCheck(new QCheckBox("&Visible", GetControls())),
      FontButton(new TKSFontButton("&Font...", GetControls())), XEdit(new TKSRealEdit(*this, GetControls())),
      YEdit(new TKSRealEdit(*this, GetControls())), XAxisCombo(new TKSAxisCombo(*this, GetControls())),
      YAxisCombo(new TKSAxisCombo(*this, GetControls())) {
    // The axis combos are filled from the label's display before any handler is set, so their
    // lists exist by the time LoadItem sets an index.
    XAxisCombo->Fill(labels.GetDisplay().GetXAxes(), "X Axis");
    YAxisCombo->Fill(labels.GetDisplay().GetYAxes(), "Y Axis");

    auto* rows = new QFormLayout(GetControls());
    rows->addRow("&Text", TextEdit);
    rows->addRow(VisibleCheck);
    rows->addRow(FontButton);
    rows->addRow("&X", XEdit);
    rows->addRow("&Y", YEdit);
    rows->addRow("X &Axis", XAxisCombo);
    rows->addRow("Y Ax&is", YAxisCombo);

    using TLabel = TKSDisplayTextLabel;
    // With no label selected, the edit shows an empty text instead of calling into a null label.
    TextEdit->OnGetName = [this] { return Label() ? Label()->GetName() : std::string(); };
    TextEdit->OnSetName = [this](const std::string& text) {
        Write<TLabel>([&text](TLabel& label) { label.SetName(text); });
        // Only the text and Visible changes refresh the list entry; position and axis edits write
        // the label alone.
        UpdateEntry();
    };
    connect(VisibleCheck, &QCheckBox::toggled, this, [this](bool visible) {
        Write<TLabel>([visible](TLabel& label) { label.SetVisible(visible); });
        UpdateEntry();
    });
    // The font button fetches the label's font object on each request and gets null while no label
    // is selected.
    FontButton->OnGetFont = [this] { return Label() ? Label()->GetFont() : nullptr; };
    XEdit->OnValue = [this](double x) {
        Write<TLabel>([x](TLabel& label) { label.GetPosition()->SetX(x); });
    };
    YEdit->OnValue = [this](double y) {
        Write<TLabel>([y](TLabel& label) { label.GetPosition()->SetY(y); });
    };
    XAxisCombo->OnAxis = [this](int32_t axis) {
        Write<TLabel>([axis](TLabel& label) { label.SetXAxisIndex(axis); });
    };
    YAxisCombo->OnAxis = [this](int32_t axis) {
        Write<TLabel>([axis](TLabel& label) { label.SetYAxisIndex(axis); });
    };
    FillList(index);
}

TKSDisplayTextLabel* TKSTextLabelsPageForm::Label() const {
    return GetSelected<TKSDisplayTextLabel>();
}

void TKSTextLabelsPageForm::LoadItem(TKSDisplaySelectableCollectionItem& item) {
    // The static_cast is unchecked; it relies on the page's collection being the text labels
    // passed to the constructor.
    auto& label = static_cast<TKSDisplayTextLabel&>(item);
    TextEdit->Load(label.GetName());
    VisibleCheck->setChecked(label.GetVisible());
    XEdit->Load(label.GetPosition()->GetX());
    YEdit->Load(label.GetPosition()->GetY());
    XAxisCombo->Load(label.GetXAxisIndex());
    YAxisCombo->Load(label.GetYAxisIndex());
}
