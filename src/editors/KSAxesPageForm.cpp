/*
 * Builds the check-list property pages for axes and for the level bar. The list shows one row per
 * entry, with its name and a visible check. Selecting a row has LoadEntry copy that entry into the
 * controls. Each control's handler sends its change through Write, which reaches the entry by way
 * of WriteSelectedRow. Name edits then call UpdateEntry, because the row's name comes from the
 * same label text.
 */
#include "KSAxesPageForm.h"

#include "KSEditControls.h"
#include "axes/KSDisplayAxis.h"
#include "display/KSDisplayLabel.h"
#include "leveldisplay/KSLevelAxis.h"
#include "leveldisplay/KSLevelDisplayLabel.h"
#include "leveldisplay/KSLevelDisplayLevelView.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>

#include <utility>

namespace {

// In the order of TKSScaleMode.
TKSChoiceCombo* MakeScaleCombo(TKSPropertyPageForm& page, QWidget* parent) {
    // The choice index and the TKSScaleMode value are the same number. OnChoice casts the index to
    // the mode, and LoadEntry sets the index from the mode, so this list must keep the enum's
    // order.
    return new TKSChoiceCombo(page, {"Linear", "Logarithmic", "Logarithmic Decades"}, parent);
}

std::vector<TKSAxisEntry> AxisEntries(const TKSDisplayAxisList& axes, const QString& prefix) {
    std::vector<TKSAxisEntry> entries;
    // Each fallback is the prefix and the list position; for example, prefix "Y" and i = 2 give "Y
    // 2".
    for (int32_t i = 0; i < axes.GetCount(); ++i)
        entries.push_back({axes.GetItem(i), QString("%1 %2").arg(prefix).arg(i)});
    return entries;
}

} // namespace

// Members are built in declaration order, and TextEdit is parented to LabelGroup, so LabelGroup
// must exist before it.
TKSAxesPageForm::TKSAxesPageForm(TGVCommonPropertiesForm& shell, const QString& caption,
                                 std::vector<TKSAxisEntry> axes, int32_t index)
    : TKSCheckListPageForm(shell, caption), Axes(std::move(axes)),
      ScaleCombo(MakeScaleCombo(*this, GetControls())),
      LabelGroup(new TKSLabelGroup(*this, "Label", "&Visible", GetControls())),
      TextEdit(new TKSNameEdit(*this, LabelGroup)) {
    auto* rows = new QFormLayout(GetControls());
    rows->addRow("&Scale", ScaleCombo);
    rows->addRow(LabelGroup);
    // Inserting at row 1 places the text edit directly below the label group's first row rather
    // than at its end.
    LabelGroup->GetRows()->insertRow(1, "&Text", TextEdit);

    ScaleCombo->OnChoice = [this](int32_t mode) {
        Write([mode = TKSScaleMode(mode)](TKSDisplayAxis& axis) { axis.SetIntScaleMode(mode); });
    };
    // With no selected row, both getters give an empty result (a null label or empty text) rather
    // than indexing Axes.
    LabelGroup->OnGetLabel = [this]() -> TKSBasicOptionalLabel* {
        return Axis() ? Axis()->GetAxisLabel() : nullptr;
    };
    TextEdit->OnGetName = [this] { return Axis() ? Axis()->GetAxisLabel()->GetText() : std::string(); };
    TextEdit->OnSetName = [this](const std::string& text) {
        Write([&text](TKSDisplayAxis& axis) { axis.GetAxisLabel()->SetText(text); });
        UpdateEntry();
    };
    // FillList runs last, once every control and callback above is in place.
    FillList(index);
}

TKSAxesPageForm::TKSAxesPageForm(TGVCommonPropertiesForm& shell, const QString& caption,
                                 const TKSDisplayAxisList& axes, const QString& prefix, int32_t index)
    : TKSAxesPageForm(shell, caption, AxisEntries(axes, prefix), index) {}

TKSDisplayAxis* TKSAxesPageForm::Axis() const {
    const int32_t row = GetSelectedRow();
    // A negative row means nothing is selected; any other row indexes Axes directly, so it must be
    // below GetEntryCount.
    return row < 0 ? nullptr : Axes[size_t(row)].Axis;
}

template <class F> void TKSAxesPageForm::Write(F&& write) {
    // write is captured by reference and applied to the axis of the row that WriteSelectedRow
    // passes in.
    WriteSelectedRow([this, &write](int32_t row) { write(*Axes[size_t(row)].Axis); });
}

std::string TKSAxesPageForm::GetEntryName(int32_t row) const {
    const TKSAxisEntry& entry = Axes[size_t(row)];
    // KSAxisCaption is given the fallback for an axis whose label provides no name.
    return KSAxisCaption(*entry.Axis, entry.Fallback).toStdString();
}

bool TKSAxesPageForm::GetEntryVisible(int32_t row) const {
    return Axes[size_t(row)].Axis->GetVisible();
}

void TKSAxesPageForm::SetEntryVisible(int32_t row, bool visible) {
    // The list's own check box sets the axis directly, not through Write.
    Axes[size_t(row)].Axis->SetVisible(visible);
}

void TKSAxesPageForm::LoadEntry(int32_t row) {
    const TKSDisplayAxis& axis = *Axes[size_t(row)].Axis;
    // The mode's value doubles as the combo index, which relies on the order kept in
    // MakeScaleCombo.
    ScaleCombo->setCurrentIndex(axis.GetScaleMode());
    LabelGroup->Load();
    TextEdit->Load(axis.GetAxisLabel()->GetText());
}

TKSLevelsPageForm::TKSLevelsPageForm(TGVCommonPropertiesForm& shell, TKSDisplayLevelView& levels,
                                     int32_t index)
    : TKSCheckListPageForm(shell, "Levels"), Levels(levels), NameEdit(new TKSNameEdit(*this, GetControls())),
      VisibleCheck(new QCheckBox("&Visible", GetControls())), AxisGroup(new QGroupBox("Axis", GetControls())),
      AxisVisibleCheck(new QCheckBox("Vi&sible", AxisGroup)), ScaleCombo(MakeScaleCombo(*this, AxisGroup)),
      LabelGroup(new TKSLabelGroup(*this, "Label", "Visi&ble", GetControls())) {
    auto* axisRows = new QFormLayout(AxisGroup);
    axisRows->addRow(AxisVisibleCheck);
    axisRows->addRow("S&cale", ScaleCombo);
    auto* rows = new QFormLayout(GetControls());
    rows->addRow("&Name", NameEdit);
    rows->addRow(VisibleCheck);
    rows->addRow(AxisGroup);
    rows->addRow(LabelGroup);

    // The level bar is the only entry, so every handler here ignores the row and works on Levels.
    NameEdit->OnGetName = [this] { return Levels.GetLevelLabel()->GetText(); };
    NameEdit->OnSetName = [this](const std::string& name) {
        Write([&name](TKSDisplayLevelView& view) { view.GetLevelLabel()->SetText(name); });
        UpdateEntry();
    };
    // Visibility shows in the list row, so the row is refreshed; the axis's visibility is not
    // shown there, so its handler calls no UpdateEntry.
    connect(VisibleCheck, &QCheckBox::toggled, this, [this](bool visible) {
        Write([visible](TKSDisplayLevelView& view) { view.SetVisible(visible); });
        UpdateEntry();
    });
    connect(AxisVisibleCheck, &QCheckBox::toggled, this, [this](bool visible) {
        Write([visible](TKSDisplayLevelView& view) { view.GetAxis()->SetVisible(visible); });
    });
    ScaleCombo->OnChoice = [this](int32_t mode) {
        Write([mode = TKSScaleMode(mode)](TKSDisplayLevelView& view) { view.GetAxis()->SetScaleMode(mode); });
    };
    LabelGroup->OnGetLabel = [this]() -> TKSBasicOptionalLabel* { return Levels.GetLevelLabel(); };
    FillList(index);
}

template <class F> void TKSLevelsPageForm::Write(F&& write) {
    WriteSelectedRow([this, &write](int32_t) { write(Levels); });
}

std::string TKSLevelsPageForm::GetEntryName(int32_t) const {
    const std::string& text = Levels.GetLevelLabel()->GetText();
    // An empty caption is listed as "Levels", so the row never has a blank name.
    return text.empty() ? "Levels" : text;
}

bool TKSLevelsPageForm::GetEntryVisible(int32_t) const {
    return Levels.GetVisible();
}

void TKSLevelsPageForm::SetEntryVisible(int32_t, bool visible) {
    Levels.SetVisible(visible);
}

void TKSLevelsPageForm::LoadEntry(int32_t) {
    NameEdit->Load(Levels.GetLevelLabel()->GetText());
    // setChecked emits toggled when the state changes, so loading reaches the handlers above,
    // which go through Write.
    VisibleCheck->setChecked(Levels.GetVisible());
    AxisVisibleCheck->setChecked(Levels.GetAxis()->GetVisible());
    ScaleCombo->setCurrentIndex(Levels.GetAxis()->GetScaleMode());
    LabelGroup->Load();
}
