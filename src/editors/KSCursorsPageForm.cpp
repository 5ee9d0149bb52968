/*
 * Builds the "Cursors" page and, for scope cursors only, the channel part beneath it. Every
 * control of the cursor writes through Write<TKSDisplayCursor> from its event, and LoadItem fills
 * the controls back from the selected cursor. TKSCursorChannelsForm lists the scope's channels
 * against the cursor's links and routes its writes to the selected link through its list's
 * Write<TKSDisplayCursorChannelLink>. Load lists the channels and then calls LoadLink, which fills
 * the "Point" and "Label" tabs or greys them when no link is selected. Greying the whole page
 * empties the channel list, and reselecting a channel reloads only the tabs.
 */
#include "KSCursorsPageForm.h"

#include "KSChannelLinkControls.h"
#include "KSEditControls.h"
#include "KSLabelControls.h"
#include "KSPenBrushForms.h"
#include "overlays/KSCursorChannelLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// In the order of TKSDisplayMarkerShape.
const QStringList MarkerShapeNames = {"Point",          "Ellipse",        "Rectangle",
                                      "Diamond",        "Plus",           "Cross",
                                      "Star",           "Triangle Below", "Triangle Above",
                                      "Triangle Right", "Triangle Left",  "Horizontal Stroke",
                                      "Vertical Stroke"};

} // namespace

TKSCursorsPageForm::TKSCursorsPageForm(TGVCommonPropertiesForm& shell, TKSDisplayCursors& cursors,
                                       int32_t index, TKSScopeChannels* channels)
    : TKSListPageForm(shell, "Cursors", cursors), NameEdit(new TKSNameEdit(*this, GetControls())),
      KindCombo(new QComboBox(GetControls())), ColorButton(new TKSColorButton("C&olor...", GetControls())),
      VisibleCheck(new QCheckBox("&Visible", GetControls())),
      XAxisCombo(new TKSAxisCombo(*this, GetControls())), YAxisCombo(new TKSAxisCombo(*this, GetControls())) {
    // The combo index is cast straight to TKSDisplayCursorKind when written and set from GetKind
    // when loaded, so these captions must not be reordered or filtered.
    KindCombo->addItems({"Vertical", "Horizontal", "Both"}); // in the order of TKSDisplayCursorKind
    // Fill blocks the combo's signals, so listing the axes writes nothing. Unlabelled axes read "X
    // Axis 0", "X Axis 1" and so on.
    XAxisCombo->Fill(cursors.GetDisplay().GetXAxes(), "X Axis");
    YAxisCombo->Fill(cursors.GetDisplay().GetYAxes(), "Y Axis");

    auto* rows = new QFormLayout(GetControls());
    rows->addRow("&Name", NameEdit);
    auto* kindLabel = new QLabel("&Kind", GetControls());
    kindLabel->setBuddy(KindCombo);
    rows->addRow(kindLabel, KindCombo);
    rows->addRow(ColorButton);
    rows->addRow(VisibleCheck);
    rows->addRow("&X Axis", XAxisCombo);
    rows->addRow("&Y Axis", YAxisCombo);
    // Without channels, ChannelsForm stays null, and every later use checks it first.
    if (channels) {
        ChannelsForm = new TKSCursorChannelsForm(*this, *channels, GetControls());
        rows->addRow(ChannelsForm);
        // Selecting another channel reloads only the link tabs. The loading scope keeps the checks
        // and combos set by LoadLink from writing the same values back into the link.
        ChannelsForm->GetList()->OnSelectedLinkChange = [this] {
            const TLoadingScope loading(*this);
            ChannelsForm->LoadLink();
        };
    }

    // This is read when Esc restores the name, and it gives an empty name while no cursor is
    // selected.
    NameEdit->OnGetName = [this] { return Cursor() ? Cursor()->GetName() : std::string(); };
    NameEdit->OnSetName = [this](const std::string& name) {
        Write<TKSDisplayCursor>([&name](TKSDisplayCursor& cursor) { cursor.SetName(name); });
        // Only the name and visibility writes are followed by UpdateEntry. Kind, colour and axes
        // are not.
        UpdateEntry();
    };
    connect(KindCombo, &QComboBox::currentIndexChanged, this, [this](int kind) {
        // A combo emptied or cleared reports index -1, and that must not be cast to a kind.
        if (kind >= 0)
            Write<TKSDisplayCursor>(
                [kind](TKSDisplayCursor& cursor) { cursor.SetKind(TKSDisplayCursorKind(kind)); });
    });
    ColorButton->OnColor = [this](TAlphaColor color) {
        Write<TKSDisplayCursor>([color](TKSDisplayCursor& cursor) { cursor.SetColor(color); });
    };
    connect(VisibleCheck, &QCheckBox::toggled, this, [this](bool visible) {
        Write<TKSDisplayCursor>([visible](TKSDisplayCursor& cursor) { cursor.SetVisible(visible); });
        UpdateEntry();
    });
    XAxisCombo->OnAxis = [this](int32_t axis) {
        Write<TKSDisplayCursor>([axis](TKSDisplayCursor& cursor) { cursor.SetXAxisIndex(axis); });
    };
    YAxisCombo->OnAxis = [this](int32_t axis) {
        Write<TKSDisplayCursor>([axis](TKSDisplayCursor& cursor) { cursor.SetYAxisIndex(axis); });
    };
    FillList(index);
}

// A static_cast, so every item this page selects must be a TKSDisplayCursor.
TKSDisplayCursor* TKSCursorsPageForm::Cursor() const {
    return static_cast<TKSDisplayCursor*>(GetSelectedItem());
}

// The channel part loads last, after the cursor's own controls, and only when the page has one.
void TKSCursorsPageForm::LoadItem(TKSDisplaySelectableCollectionItem& item) {
    auto& cursor = static_cast<TKSDisplayCursor&>(item);
    NameEdit->Load(cursor.GetName());
    KindCombo->setCurrentIndex(cursor.GetKind());
    ColorButton->Load(cursor.GetColor());
    VisibleCheck->setChecked(cursor.GetVisible());
    XAxisCombo->Load(cursor.GetXAxisIndex());
    YAxisCombo->Load(cursor.GetYAxisIndex());
    if (ChannelsForm)
        ChannelsForm->Load(&cursor);
}

// Only greying of the page's whole control panel empties the channel list. LoadLink's own greying
// of LinkTabs comes back through this override with a different control and returns early, so it
// does not loop.
void TKSCursorsPageForm::DisableControls(QWidget* control) {
    TKSListPageForm::DisableControls(control);
    if (control != GetControls() || !ChannelsForm)
        return;
    const TLoadingScope loading(*this);
    ChannelsForm->Load(nullptr);
}

// The label group is given the common format codes, so it gets a text edit with a "..." button,
// and it has no title.
TKSCursorChannelsForm::TKSCursorChannelsForm(TKSPropertyPageForm& page, TKSScopeChannels& channels,
                                             QWidget* parent)
    : QWidget(parent), Page(page), List(new TKSLinkedChannelsList(page, channels, this)),
      LinkTabs(new QTabWidget(this)),
      PointControls(new TKSPointControls(page, MarkerShapeNames, false, LinkTabs)),
      LabelGroup(new TKSLabelGroup(page, {}, KSCommonFormatCodes(), LinkTabs)) {
    LabelGroup->setFlat(true); // the tab is its frame
    LinkTabs->addTab(PointControls, "Poin&t");
    LinkTabs->addTab(LabelGroup, "&Label");

    auto* listLabel = new QLabel("Channel&s", this);
    listLabel->setBuddy(List);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(listLabel);
    listColumn->addWidget(List);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(listColumn);
    layout->addWidget(LinkTabs, 1);

    // Each of these writes goes to the selected link through Write, which forwards to the list.
    connect(PointControls->GetUseChannelColorCheck(), &QCheckBox::toggled, this, [this](bool use) {
        Write([use](TKSDisplayCursorChannelLink& link) { link.SetUseChannelColor(use); });
    });
    // The integer edit accepts only digits and reads empty text as 1, so the value is never
    // negative before the cast to uint32_t.
    PointControls->GetSizeEdit()->OnValue = [this](int32_t size) {
        Write([size](TKSDisplayCursorChannelLink& link) { link.SetSize(uint32_t(size)); });
    };
    // The index is cast to TKSDisplayMarkerShape, which relies on MarkerShapeNames keeping the
    // enum's order. The value -1 from an emptied combo is skipped.
    connect(PointControls->GetShapeCombo(), &QComboBox::currentIndexChanged, this, [this](int shape) {
        if (shape >= 0)
            Write(
                [shape](TKSDisplayCursorChannelLink& link) { link.SetShape(TKSDisplayMarkerShape(shape)); });
    });
    // The pen and brush buttons fetch the link's pen and brush when they are used. Both are null
    // while no link is selected.
    PointControls->GetPenButton()->OnGetPen = [this] { return Link() ? Link()->GetPen() : nullptr; };
    PointControls->GetBrushButton()->OnGetBrush = [this] { return Link() ? Link()->GetBrush() : nullptr; };
    LabelGroup->OnGetLabel = [this]() -> TKSBasicOptionalLabel* {
        return Link() ? Link()->GetChannelLabel() : nullptr;
    };
}

// The result is null when nothing is selected or when the selected entry is not a cursor channel
// link.
TKSDisplayCursorChannelLink* TKSCursorChannelsForm::Link() const {
    return dynamic_cast<TKSDisplayCursorChannelLink*>(List->GetSelectedLink());
}

template <class F> void TKSCursorChannelsForm::Write(F&& write) {
    List->Write<TKSDisplayCursorChannelLink>(std::forward<F>(write));
}

// For a cursor that is not a scope cursor, or for none, the list is loaded with no links. The add
// callback appends the channel to the cursor's own channel collection.
void TKSCursorChannelsForm::Load(TKSDisplayCursor* cursor) {
    auto* scopeCursor = dynamic_cast<TKSScopeCursor*>(cursor);
    List->Load(scopeCursor ? scopeCursor->GetChannels() : nullptr,
               [scopeCursor](TKSScopeChannel& channel) { scopeCursor->GetChannels()->Add(&channel); });
    LoadLink();
}

// With no link, the tabs are only greyed and their controls keep their last values. Otherwise they
// are enabled before they are filled.
void TKSCursorChannelsForm::LoadLink() {
    const TKSDisplayCursorChannelLink* link = Link();
    if (!link) {
        Page.DisableControls(LinkTabs);
        return;
    }
    Page.EnableControls(LinkTabs);
    PointControls->GetUseChannelColorCheck()->setChecked(link->GetUseChannelColor());
    PointControls->GetSizeEdit()->Load(int32_t(link->GetSize()));
    PointControls->GetShapeCombo()->setCurrentIndex(link->GetShape());
    LabelGroup->Load();
}
