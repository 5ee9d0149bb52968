/*
 * Builds the marker-group controls into the base page's container and wires each one to the
 * selected group, either through a callback or through a Qt signal. Every write goes through
 * Write, which skips the write while the page is loading or nothing is selected. The getters used
 * by the name, pen, brush and label controls return null or an empty name when there is no group.
 * LoadItem fills all controls from a group. FillList runs last, after every control exists and is
 * wired, as the base requires. The cross-hair checks and pen buttons are kept in arrays indexed by
 * TEdge.
 */
#include "KSMarkerGroupsPageForm.h"

#include "KSLabelControls.h"
#include "KSPenBrushForms.h"
#include "display/KSDisplayMarker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>

TKSMarkerGroupsPageForm::TKSMarkerGroupsPageForm(TGVCommonPropertiesForm& shell,
                                                 TKSDisplayMarkerGroups& groups, int32_t index,
                                                 const std::vector<TKSFormatCode>& labelCodes)
    : TKSListPageForm(shell, "Marker Groups", groups), NameEdit(new TKSNameEdit(*this, GetControls())),
      ShapeCombo(new QComboBox(GetControls())), SizeEdit(new TKSIntegerEdit(*this, GetControls())),
      VisibleCheck(new QCheckBox("&Visible", GetControls())),
      PenButton(new TKSPenButton("&Pen...", GetControls())),
      BrushButton(new TKSBrushButton("B&rush...", GetControls())),
      LabelGroup(new TKSLabelGroup(*this, "Labels", labelCodes, GetControls())) {
    // The combo row is the shape value: LoadItem selects row GetShape(), and the handler casts the
    // row back to TKSDisplayMarkerShape. The captions must therefore stay in enum order.
    ShapeCombo->addItems(KSIdentifierCaptions(KSDisplayMarkerShapeNames));

    auto* rows = new QFormLayout(GetControls());
    rows->addRow("&Name", NameEdit);
    rows->addRow("S&hape", ShapeCombo);
    rows->addRow("Si&ze", SizeEdit);
    rows->addRow(VisibleCheck);
    rows->addRow(PenButton);
    rows->addRow(BrushButton);
    rows->addRow(LabelGroup);
    rows->addRow(MakeCrosshairGroup());

    using TGroup = TKSDisplayMarkerGroup;
    // With no group selected the edit shows an empty name.
    NameEdit->OnGetName = [this] { return Group() ? Group()->GetName() : std::string(); };
    NameEdit->OnSetName = [this](const std::string& name) {
        Write<TGroup>([&name](TGroup& group) { group.SetName(name); });
        // UpdateEntry runs whether or not Write applied the name.
        UpdateEntry();
    };
    connect(ShapeCombo, &QComboBox::currentIndexChanged, this, [this](int shape) {
        // DisableControls sets the combo to -1, which must not become a shape.
        if (shape >= 0)
            Write<TGroup>([shape](TGroup& group) { group.SetShape(TKSDisplayMarkerShape(shape)); });
    });
    SizeEdit->OnValue = [this](int32_t size) {
        Write<TGroup>([size](TGroup& group) { group.SetSize(uint32_t(size)); });
    };
    connect(VisibleCheck, &QCheckBox::toggled, this, [this](bool visible) {
        Write<TGroup>([visible](TGroup& group) { group.SetVisible(visible); });
        UpdateEntry();
    });
    // A null from this callback, or from the brush callback below, makes the button open no
    // dialog.
    PenButton->OnGetPen = [this] { return Group() ? Group()->GetPen() : nullptr; };
    BrushButton->OnGetBrush = [this] { return Group() ? Group()->GetBrush() : nullptr; };
    LabelGroup->OnGetLabel = [this]() -> TKSOptionalLabel* {
        return Group() ? Group()->GetLabels() : nullptr;
    };
    FillList(index);
}

QGroupBox* TKSMarkerGroupsPageForm::MakeCrosshairGroup() {
    auto* group = new QGroupBox("Cross-hairs", GetControls());
    auto* grid = new QGridLayout(group);
    const char* const captions[EdgeCount] = {"Left", "Top", "Right", "Bottom"};
    // Edge N is grid row N, with its check in column 0 and its pen button in column 1.
    for (int32_t edge = 0; edge < EdgeCount; ++edge) {
        auto* check = new QCheckBox(captions[edge], group);
        auto* pen = new TKSPenButton("Pen...", group);
        grid->addWidget(check, edge, 0);
        grid->addWidget(pen, edge, 1);
        // The edge is captured by value, so each lambda keeps its own loop index.
        connect(check, &QCheckBox::toggled, this, [this, edge](bool visible) {
            // Ignored while loading, because LoadItem sets these checks itself.
            if (TKSDisplayMarkerCrosshairLine* line = CrosshairLine(TEdge(edge)); line && !IsLoading())
                line->SetVisible(visible);
        });
        pen->OnGetPen = [this, edge] {
            TKSDisplayMarkerCrosshairLine* line = CrosshairLine(TEdge(edge));
            return line ? line->GetPen() : nullptr;
        };
        CrosshairChecks[edge] = check;
        CrosshairPenButtons[edge] = pen;
    }
    return group;
}

TKSDisplayMarkerGroup* TKSMarkerGroupsPageForm::Group() const {
    return GetSelected<TKSDisplayMarkerGroup>();
}

TKSDisplayMarkerCrosshairLine* TKSMarkerGroupsPageForm::CrosshairLine(TEdge edge) const {
    const TKSDisplayMarkerGroup* group = Group();
    if (!group)
        return nullptr;
    const TKSDisplayMarkerCrosshairLines& lines = *group->GetCrosshairLines();
    // The array is in TEdge order, so byEdge[eRight] (index 2) is GetRight().
    TKSDisplayMarkerCrosshairLine* const byEdge[EdgeCount] = {lines.GetLeft(), lines.GetTop(),
                                                              lines.GetRight(), lines.GetBottom()};
    return byEdge[edge];
}

void TKSMarkerGroupsPageForm::LoadItem(TKSDisplaySelectableCollectionItem& item) {
    // The static_cast relies on this page's collection holding only marker groups.
    auto& group = static_cast<TKSDisplayMarkerGroup&>(item);
    NameEdit->Load(group.GetName());
    ShapeCombo->setCurrentIndex(group.GetShape());
    SizeEdit->Load(int32_t(group.GetSize()));
    VisibleCheck->setChecked(group.GetVisible());
    LabelGroup->Load();
    // CrosshairLine reads the selected group, not the item passed in.
    for (int32_t edge = 0; edge < EdgeCount; ++edge)
        CrosshairChecks[edge]->setChecked(CrosshairLine(TEdge(edge))->GetVisible());
}
