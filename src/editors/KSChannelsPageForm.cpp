/*
 * Implements two list pages: one edits each scope channel's trace and point settings, the other
 * edits links that join two channels. Each constructor lays its controls into the base's
 * container, wires them in Connect and then calls FillList, which selects an entry and loads it
 * through LoadItem. Every handler writes through the base's Write<T> to the selected item. The
 * links page refills its channel choices on each load and allows Add only while there are two
 * channels.
 */
#include "KSChannelsPageForm.h"

#include "KSChannelLinkControls.h"
#include "KSEditControls.h"
#include "KSPenBrushForms.h"
#include "channels/KSChannelLinks.h"
#include "channels/KSScopeChannels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// In the order of TKSScopeChannelMode, TKSChannelShadeMode and TKSScopeChannelLinkMode.
const QStringList ChannelModeNames = {"Line", "Step", "Bar", "Point"};
const QStringList ShadeModeNames = {"Zero", "Top", "Bottom"};
const QStringList LinkModeNames = {"Zone", "Bar"};

} // namespace

// Every control is parented to the base's container, and the point controls to the Points group,
// before any layout is built.
TKSScopeChannelsPageForm::TKSScopeChannelsPageForm(TGVCommonPropertiesForm& shell, TKSScopeChannels& channels,
                                                   int32_t index)
    : TKSListPageForm(shell, "Channels", channels), NameEdit(new TKSNameEdit(*this, GetControls())),
      ModeCombo(new TKSChoiceCombo(*this, ChannelModeNames, GetControls())),
      ColorButton(new TKSColorButton("C&olor...", GetControls())),
      WidthEdit(new TKSIntegerEdit(*this, GetControls())),
      ShadeCombo(new TKSChoiceCombo(*this, ShadeModeNames, GetControls())),
      XAxisCombo(new TKSAxisCombo(*this, GetControls())), YAxisCombo(new TKSAxisCombo(*this, GetControls())),
      VisibleCheck(new QCheckBox("&Visible", GetControls())),
      PointsGroup(new QGroupBox("Points", GetControls())),
      PointControls(new TKSPointControls(*this, KSPointsShapeNames(), true, PointsGroup)) {
    // Filled before FillList loads the first channel, whose axis indexes then select among these
    // entries.
    XAxisCombo->Fill(channels.GetDisplay().GetXAxes(), "X Axis");
    YAxisCombo->Fill(channels.GetDisplay().GetYAxes(), "Y Axis");

    auto* rows = new QFormLayout(GetControls());
    rows->addRow("&Name", NameEdit);
    rows->addRow("&Mode", ModeCombo);
    rows->addRow(ColorButton);
    rows->addRow("&Width", WidthEdit);
    rows->addRow("&Shade", ShadeCombo);
    rows->addRow("&X Axis", XAxisCombo);
    rows->addRow("&Y Axis", YAxisCombo);
    rows->addRow(VisibleCheck);
    rows->addRow(PointsGroup);
    PointControls->layout()->setContentsMargins(0, 0, 0, 0); // the group is its frame
    (new QVBoxLayout(PointsGroup))->addWidget(PointControls);
    // Handlers are wired before FillList loads the selected channel into the controls.
    Connect();
    FillList(index);
}

void TKSScopeChannelsPageForm::Connect() {
    using TChannel = TKSScopeChannel;
    // An empty name stands for no selected channel, as while the list is empty.
    NameEdit->OnGetName = [this] { return Channel() ? Channel()->GetName() : std::string(); };
    NameEdit->OnSetName = [this](const std::string& name) {
        Write<TChannel>([&name](TChannel& channel) { channel.SetName(name); });
        // Refreshes the list entry so the new name shows there at once.
        UpdateEntry();
    };
    ModeCombo->OnChoice = [this](int32_t mode) {
        // The combo row is cast straight to the enum: row 2 of ChannelModeNames, Bar, becomes
        // TKSScopeChannelMode 2.
        Write<TChannel>([mode](TChannel& c) { c.SetChannelMode(TKSScopeChannelMode(mode)); });
    };
    ColorButton->OnColor = [this](TAlphaColor color) {
        Write<TChannel>([color](TChannel& channel) { channel.SetColor(color); });
    };
    // Width and point size are written together, each read from its own edit's text.
    WidthEdit->OnValue = [this](int32_t) { WriteSizes(); };
    ShadeCombo->OnChoice = [this](int32_t shade) {
        Write<TChannel>([shade](TChannel& c) { c.SetShadeMode(TKSChannelShadeMode(shade)); });
    };
    XAxisCombo->OnAxis = [this](int32_t axis) {
        Write<TChannel>([axis](TChannel& channel) { channel.SetXAxisIndex(axis); });
    };
    YAxisCombo->OnAxis = [this](int32_t axis) {
        Write<TChannel>([axis](TChannel& channel) { channel.SetYAxisIndex(axis); });
    };
    // Also refreshes the entry, whose check box shows the channel's visibility.
    connect(VisibleCheck, &QCheckBox::toggled, this, [this](bool visible) {
        Write<TChannel>([visible](TChannel& channel) { channel.SetVisible(visible); });
        UpdateEntry();
    });
    // The points' Visible is separate from the channel's; the point controls were built with
    // hasVisible true, so this check exists.
    connect(PointControls->GetVisibleCheck(), &QCheckBox::toggled, this, [this](bool visible) {
        Write<TChannel>([visible](TChannel& channel) { channel.GetPoints()->SetVisible(visible); });
    });
    // currentIndexChanged reports -1 when the combo has no current row; that is skipped rather
    // than cast to a shape.
    connect(PointControls->GetShapeCombo(), &QComboBox::currentIndexChanged, this, [this](int shape) {
        if (shape >= 0)
            Write<TChannel>(
                [shape](TChannel& channel) { channel.GetPoints()->SetShape(TKSScopePointsShape(shape)); });
    });
    PointControls->GetSizeEdit()->OnValue = [this](int32_t) { WriteSizes(); };
    connect(PointControls->GetUseChannelColorCheck(), &QCheckBox::toggled, this, [this](bool use) {
        Write<TChannel>([use](TChannel& channel) { channel.GetPoints()->SetUseChannelColor(use); });
    });
    // The buttons read the points' own pen and brush from the selected channel, or get null when
    // none is selected.
    PointControls->GetPenButton()->OnGetPen = [this] {
        return Channel() ? Channel()->GetPoints()->GetPen() : nullptr;
    };
    PointControls->GetBrushButton()->OnGetBrush = [this] {
        return Channel() ? Channel()->GetPoints()->GetBrush() : nullptr;
    };
}

void TKSScopeChannelsPageForm::WriteSizes() {
    Write<TKSScopeChannel>([this](TKSScopeChannel& channel) {
        // ValueOf parses each edit's present text, so a change in one edit also rewrites the other
        // value from its current text.
        channel.SetWidth(TKSIntegerEdit::ValueOf(WidthEdit->text()));
        // Converted to the unsigned size that the points keep.
        channel.GetPoints()->SetSize(uint32_t(TKSIntegerEdit::ValueOf(GetSizeEdit()->text())));
    });
}

TKSIntegerEdit* TKSScopeChannelsPageForm::GetSizeEdit() const {
    return PointControls->GetSizeEdit();
}

TKSScopeChannel* TKSScopeChannelsPageForm::Channel() const {
    // The static_cast takes every item of this page's collection to be a TKSScopeChannel.
    return static_cast<TKSScopeChannel*>(GetSelectedItem());
}

// Each enum value is used as the combo row, the inverse of the casts in Connect; the point
// settings come from the channel's points object.
void TKSScopeChannelsPageForm::LoadItem(TKSDisplaySelectableCollectionItem& item) {
    auto& channel = static_cast<TKSScopeChannel&>(item);
    const TKSScopePoints& points = *channel.GetPoints();
    NameEdit->Load(channel.GetName());
    ModeCombo->setCurrentIndex(channel.GetChannelMode());
    ColorButton->Load(channel.GetColor());
    WidthEdit->Load(channel.GetWidth());
    ShadeCombo->setCurrentIndex(channel.GetShadeMode());
    XAxisCombo->Load(channel.GetXAxisIndex());
    YAxisCombo->Load(channel.GetYAxisIndex());
    VisibleCheck->setChecked(channel.GetVisible());
    PointControls->GetVisibleCheck()->setChecked(points.GetVisible());
    PointControls->GetShapeCombo()->setCurrentIndex(points.GetShape());
    GetSizeEdit()->Load(int32_t(points.GetSize()));
    PointControls->GetUseChannelColorCheck()->setChecked(points.GetUseChannelColor());
}

// The two channel combos start empty; LoadItem fills them for each link.
TKSChannelLinksPageForm::TKSChannelLinksPageForm(TGVCommonPropertiesForm& shell,
                                                 TKSDisplayChannelLinks& links, TKSScopeChannels& channels,
                                                 int32_t index)
    : TKSListPageForm(shell, "Channel Links", links), Channels(channels),
      NameEdit(new TKSNameEdit(*this, GetControls())),
      FirstCombo(new TKSChoiceCombo(*this, {}, GetControls())),
      SecondCombo(new TKSChoiceCombo(*this, {}, GetControls())),
      ModeCombo(new TKSChoiceCombo(*this, LinkModeNames, GetControls())),
      WidthEdit(new TKSIntegerEdit(*this, GetControls())),
      BrushButton(new TKSBrushButton("B&rush...", GetControls())),
      VisibleCheck(new QCheckBox("&Visible", GetControls())) {
    auto* rows = new QFormLayout(GetControls());
    rows->addRow("&Name", NameEdit);
    rows->addRow("&First channel", FirstCombo);
    rows->addRow("S&econd channel", SecondCombo);
    rows->addRow("&Mode", ModeCombo);
    rows->addRow("&Width", WidthEdit);
    rows->addRow(BrushButton);
    rows->addRow(VisibleCheck);
    Connect();
    FillList(index);
}

void TKSChannelLinksPageForm::Connect() {
    using TLink = TKSDisplayChannelLink;
    NameEdit->OnGetName = [this] { return Link() ? Link()->GetName() : std::string(); };
    NameEdit->OnSetName = [this](const std::string& name) {
        Write<TLink>([&name](TLink& link) { link.SetName(name); });
        UpdateEntry();
    };
    // The chosen row is the channel index, since FillChannels lists the channels in collection
    // order.
    FirstCombo->OnChoice = [this](int32_t channel) {
        Write<TLink>([channel](TLink& link) { link.SetFirstChannelIndex(channel); });
    };
    SecondCombo->OnChoice = [this](int32_t channel) {
        Write<TLink>([channel](TLink& link) { link.SetSecondChannelIndex(channel); });
    };
    ModeCombo->OnChoice = [this](int32_t mode) {
        Write<TLink>([mode](TLink& link) { link.SetChannelLinkMode(TKSScopeChannelLinkMode(mode)); });
    };
    // Unlike the Channels page, the width is written straight from the value the edit reports.
    WidthEdit->OnValue = [this](int32_t width) {
        Write<TLink>([width](TLink& link) { link.SetWidth(width); });
    };
    BrushButton->OnGetBrush = [this] { return Link() ? Link()->GetBrush() : nullptr; };
    connect(VisibleCheck, &QCheckBox::toggled, this, [this](bool visible) {
        Write<TLink>([visible](TLink& link) { link.SetVisible(visible); });
        UpdateEntry();
    });
}

bool TKSChannelLinksPageForm::CanAdd() const {
    // With one channel a link has nothing to join, so this gives false and Add stays off.
    return Channels.GetCount() >= 2;
}

TKSDisplayChannelLink* TKSChannelLinksPageForm::Link() const {
    return static_cast<TKSDisplayChannelLink*>(GetSelectedItem());
}

// Clears first and lists the channels in order, so row i names channel i and deleted or renamed
// channels leave no stale names.
void TKSChannelLinksPageForm::FillChannels(TKSChoiceCombo& combo, int32_t index) {
    combo.clear();
    for (int32_t i = 0; i < Channels.GetCount(); ++i)
        combo.addItem(QString::fromStdString(Channels.GetItem(i)->GetName()));
    combo.setCurrentIndex(index);
}

void TKSChannelLinksPageForm::LoadItem(TKSDisplaySelectableCollectionItem& item) {
    auto& link = static_cast<TKSDisplayChannelLink&>(item);
    NameEdit->Load(link.GetName());
    FillChannels(*FirstCombo, link.GetFirstChannelIndex());
    FillChannels(*SecondCombo, link.GetSecondChannelIndex());
    ModeCombo->setCurrentIndex(link.GetChannelLinkMode());
    WidthEdit->Load(link.GetWidth());
    VisibleCheck->setChecked(link.GetVisible());
}
