/*
 * Builds the page for cursor links. Each link joins a begin cursor and an end cursor, chosen by
 * index among the links' cursors. Each link carries a measurement line with its label, and scope
 * links also carry a shaded selection. The constructor makes the measurement and selection groups,
 * which set the member controls they create, then wires the handlers, fills the cursor names and
 * calls FillList. PageActivated refills the names before reloading, so cursors added or renamed
 * elsewhere show up, and Add needs two cursors.
 */
#include "KSCursorLinksPageForm.h"

#include "KSLabelControls.h"
#include "KSPenBrushForms.h"
#include "overlays/KSCursorLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>

namespace {

// The label text's codes: the common ones and the measured value.
std::vector<TKSFormatCode> MeasurementFormatCodes() {
    std::vector<TKSFormatCode> codes = KSCommonFormatCodes();
    codes.push_back({"Value", "%V"});
    return codes;
}

} // namespace

TKSCursorLinksPageForm::TKSCursorLinksPageForm(TGVCommonPropertiesForm& shell, TKSDisplayCursorLinks& links,
                                               int32_t index)
    : TKSListPageForm(shell, "Cursor Links", links), Links(links),
      NameEdit(new TKSNameEdit(*this, GetControls())), BeginCombo(new QComboBox(GetControls())),
      EndCombo(new QComboBox(GetControls())),
      LabelGroup(new TKSLabelGroup(*this, "Label", MeasurementFormatCodes(), GetControls())) {
    auto* rows = new QFormLayout(GetControls());
    rows->addRow("&Name", NameEdit);
    rows->addRow("&Begin", BeginCombo);
    rows->addRow("&End", EndCombo);
    // The two Make functions assign the member pointers they create, so they must run before
    // anything reads those members, such as SelectionGroup->setVisible below.
    rows->addRow(MakeMeasurementGroup());
    rows->addRow(LabelGroup);
    rows->addRow(MakeSelectionGroup());
    // Only the scope's links shade what their cursors enclose.
    SelectionGroup->setVisible(dynamic_cast<TKSScopeCursorLinks*>(&links) != nullptr);

    // An empty name stands for no selected link.
    NameEdit->OnGetName = [this] { return Link() ? Link()->GetName() : std::string(); };
    NameEdit->OnSetName = [this](const std::string& name) {
        Write<TKSDisplayCursorLink>([&name](TKSDisplayCursorLink& link) { link.SetName(name); });
        UpdateEntry();
    };
    // A value of -1 means the combo has no current cursor and is not written as an index.
    connect(BeginCombo, &QComboBox::currentIndexChanged, this, [this](int cursor) {
        if (cursor >= 0)
            Write<TKSDisplayCursorLink>(
                [cursor](TKSDisplayCursorLink& link) { link.SetBeginCursorIndex(cursor); });
    });
    connect(EndCombo, &QComboBox::currentIndexChanged, this, [this](int cursor) {
        if (cursor >= 0)
            Write<TKSDisplayCursorLink>(
                [cursor](TKSDisplayCursorLink& link) { link.SetEndCursorIndex(cursor); });
    });
    // The label group reads the selected link's measurement label through this callback; it gets
    // null when no link is selected.
    LabelGroup->OnGetLabel = [this]() -> TKSOptionalLabel* {
        return Link() ? Link()->GetMeasurementLine()->GetMeasurementLabel() : nullptr;
    };
    FillCursorChoices();
    FillList(index);
}

QGroupBox* TKSCursorLinksPageForm::MakeMeasurementGroup() {
    auto* group = new QGroupBox("Measurement", GetControls());
    MeasurementVisibleCheck = new QCheckBox("&Visible", group);
    MeasurementColorButton = new TKSColorButton("C&olor...", group);
    StyleCombo = new QComboBox(group);
    StyleCombo->addItems(KSPenStyleNames());
    ModeCombo = new QComboBox(group);
    ModeCombo->addItems(KSPenModeNames());
    auto* rows = new QFormLayout(group);
    rows->addRow(MeasurementVisibleCheck);
    rows->addRow(MeasurementColorButton);
    rows->addRow("St&yle", StyleCombo);
    rows->addRow("&Mode", ModeCombo);

    using TLine = TKSScopeMeasurementLine;
    // Wraps a write to the measurement line in a write to the selected link, so each handler below
    // only names the line's setter.
    const auto writeLine = [this](auto&& write) {
        Write<TKSDisplayCursorLink>(
            [&write](TKSDisplayCursorLink& link) { write(*link.GetMeasurementLine()); });
    };
    connect(MeasurementVisibleCheck, &QCheckBox::toggled, this,
            [writeLine](bool visible) { writeLine([visible](TLine& line) { line.SetVisible(visible); }); });
    MeasurementColorButton->OnColor = [writeLine](TAlphaColor color) {
        writeLine([color](TLine& line) { line.SetColor(color); });
    };
    connect(StyleCombo, &QComboBox::currentIndexChanged, this, [writeLine](int style) {
        if (style >= 0)
            writeLine([style](TLine& line) { line.SetStrokeDash(TStrokeDash(style)); });
    });
    connect(ModeCombo, &QComboBox::currentIndexChanged, this, [writeLine](int mode) {
        if (mode >= 0)
            writeLine([mode](TLine& line) { line.SetKind(mode == 1 ? bkClear : bkSolid); });
    });
    return group;
}

QGroupBox* TKSCursorLinksPageForm::MakeSelectionGroup() {
    SelectionGroup = new QGroupBox("Selection", GetControls());
    SelectionVisibleCheck = new QCheckBox("Visib&le", SelectionGroup);
    SelectionBrushButton = new TKSBrushButton("B&rush...", SelectionGroup);
    auto* rows = new QFormLayout(SelectionGroup);
    rows->addRow(SelectionVisibleCheck);
    rows->addRow(SelectionBrushButton);

    connect(SelectionVisibleCheck, &QCheckBox::toggled, this, [this](bool visible) {
        // Only scope links have a selection, and only their pages show this group.
        Write<TKSScopeCursorLink>(
            [visible](TKSScopeCursorLink& link) { link.GetSelection()->SetVisible(visible); });
    });
    SelectionBrushButton->OnGetBrush = [this]() -> TKSDisplayBrush* {
        // For a link that is not a scope link the dynamic_cast gives null, so the brush button
        // gets no brush.
        auto* link = dynamic_cast<TKSScopeCursorLink*>(Link());
        return link ? link->GetSelection()->GetBrush() : nullptr;
    };
    return SelectionGroup;
}

void TKSCursorLinksPageForm::PageActivated() {
    FillCursorChoices();
    TKSListPageForm::PageActivated();
}

bool TKSCursorLinksPageForm::CanAdd() const {
    // A link needs a begin and an end cursor, so at least two cursors must exist; with one this
    // gives false.
    return Links.GetCursors().GetCount() >= 2;
}

TKSDisplayCursorLink* TKSCursorLinksPageForm::Link() const {
    return GetSelected<TKSDisplayCursorLink>();
}

void TKSCursorLinksPageForm::FillCursorChoices() {
    QStringList names;
    const TKSDisplayCursors& cursors = Links.GetCursors();
    for (int32_t i = 0; i < cursors.GetCount(); ++i)
        names.append(QString::fromStdString(cursors.GetItem(i)->GetName()));
    for (QComboBox* combo : {BeginCombo, EndCombo}) {
        // Blocks the combo's signals so that clearing and refilling the names does not reach the
        // index handlers; the next load sets the indexes.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(names);
    }
}

void TKSCursorLinksPageForm::LoadItem(TKSDisplaySelectableCollectionItem& item) {
    auto& link = static_cast<TKSDisplayCursorLink&>(item);
    NameEdit->Load(link.GetName());
    // The names already exist here, because FillCursorChoices runs before FillList and before each
    // activation reloads.
    BeginCombo->setCurrentIndex(link.GetBeginCursorIndex());
    EndCombo->setCurrentIndex(link.GetEndCursorIndex());
    const TKSScopeMeasurementLine& line = *link.GetMeasurementLine();
    MeasurementVisibleCheck->setChecked(line.GetVisible());
    MeasurementColorButton->Load(line.GetColor());
    StyleCombo->setCurrentIndex(line.GetStrokeDash());
    ModeCombo->setCurrentIndex(line.GetKind() == bkClear ? 1 : 0);
    LabelGroup->Load();
    // Only scope links carry a selection; for other links the hidden check is left as it is.
    if (const auto* scopeLink = dynamic_cast<const TKSScopeCursorLink*>(&link))
        SelectionVisibleCheck->setChecked(scopeLink->GetSelection()->GetVisible());
}
