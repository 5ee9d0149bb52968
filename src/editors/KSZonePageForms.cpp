/*
 * Implements the zone pages. TKSZonePageForm builds the controls every zone page shares: name,
 * axes, Visible, pen, brush, and a tab widget whose "&Channels" tab puts the linked-channels list
 * beside a link area. A derived page inserts its own first tab and then calls FillList. Zone edits
 * go through Write<> to the selected zone, and link edits through the channels list's Write<>.
 * Loading runs under TLoadingScope, whose flag (IsLoading) stops handlers from writing back while
 * controls are being set. LoadItem fills the shared controls first, then each derived page adds
 * its own.
 */
#include "KSZonePageForms.h"

#include "KSChannelLinkControls.h"
#include "KSEditControls.h"
#include "KSPenBrushForms.h"
#include "overlays/KSDisplayZone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

TKSZonePageForm::TKSZonePageForm(TGVCommonPropertiesForm& shell, const QString& caption,
                                 TKSBasicDisplayZones& zones, TKSScopeChannels& channels)
    : TKSListPageForm(shell, caption, zones), NameEdit(new TKSNameEdit(*this, GetControls())),
      XAxisCombo(new TKSAxisCombo(*this, GetControls())), YAxisCombo(new TKSAxisCombo(*this, GetControls())),
      VisibleCheck(new QCheckBox("&Visible", GetControls())),
      PenButton(new TKSPenButton("Ou&tline pen...", GetControls())),
      BrushButton(new TKSBrushButton("B&rush...", GetControls())), Tabs(new QTabWidget(GetControls())),
      ChannelsList(new TKSLinkedChannelsList(*this, channels, Tabs)), LinkArea(new QWidget(Tabs)) {
    XAxisCombo->Fill(zones.GetDisplay().GetXAxes(), "X Axis");
    YAxisCombo->Fill(zones.GetDisplay().GetYAxes(), "Y Axis");

    // The link area gets stretch factor 1, so a derived page's link controls take the spare width
    // beside the channel list.
    auto* channelsTab = new QWidget(Tabs);
    auto* channelsLayout = new QHBoxLayout(channelsTab);
    channelsLayout->addWidget(ChannelsList);
    channelsLayout->addWidget(LinkArea, 1);
    Tabs->addTab(channelsTab, "&Channels");

    auto* rows = new QFormLayout(GetControls());
    rows->addRow("&Name", NameEdit);
    rows->addRow("&X Axis", XAxisCombo);
    rows->addRow("&Y Axis", YAxisCombo);
    rows->addRow(VisibleCheck);
    rows->addRow(PenButton);
    rows->addRow(BrushButton);
    rows->addRow(Tabs);

    NameEdit->OnGetName = [this] { return Zone() ? Zone()->GetName() : std::string(); };
    NameEdit->OnSetName = [this](const std::string& name) {
        Write<TKSBasicDisplayZone>([&name](TKSBasicDisplayZone& zone) { zone.SetName(name); });
        UpdateEntry();
    };
    XAxisCombo->OnAxis = [this](int32_t axis) {
        Write<TKSBasicDisplayZone>([axis](TKSBasicDisplayZone& zone) { zone.SetXAxisIndex(axis); });
    };
    YAxisCombo->OnAxis = [this](int32_t axis) {
        Write<TKSBasicDisplayZone>([axis](TKSBasicDisplayZone& zone) { zone.SetYAxisIndex(axis); });
    };
    connect(VisibleCheck, &QCheckBox::toggled, this, [this](bool visible) {
        Write<TKSBasicDisplayZone>([visible](TKSBasicDisplayZone& zone) { zone.SetVisible(visible); });
        UpdateEntry();
    });
    PenButton->OnGetPen = [this] { return Zone() ? Zone()->GetPen() : nullptr; };
    BrushButton->OnGetBrush = [this] { return Zone() ? Zone()->GetBrush() : nullptr; };
    // A change of selected channel or of its link reloads only the link controls, under the
    // loading flag so that setting them writes nothing back.
    ChannelsList->OnSelectedLinkChange = [this] {
        const TLoadingScope loading(*this);
        LoadLink();
    };
}

TKSBasicDisplayZone* TKSZonePageForm::Zone() const {
    // GetSelectedItem may be null; the cast then yields null, which the getter lambdas above test.
    return static_cast<TKSBasicDisplayZone*>(GetSelectedItem());
}

void TKSZonePageForm::LoadItem(TKSDisplaySelectableCollectionItem& item) {
    auto& zone = static_cast<TKSBasicDisplayZone&>(item);
    NameEdit->Load(zone.GetName());
    XAxisCombo->Load(zone.GetXAxisIndex());
    YAxisCombo->Load(zone.GetYAxisIndex());
    VisibleCheck->setChecked(zone.GetVisible());
    // The list shows the zone's linked channels; the callback appends a channel to the zone's
    // channels when it is linked.
    ChannelsList->Load(zone.GetChannels(),
                       [&zone](TKSScopeChannel& channel) { zone.GetChannels()->Add(&channel); });
    LoadLink();
}

void TKSZonePageForm::DisableControls(QWidget* control) {
    // The base greys the control; the lists are emptied only when the whole controls area goes, so
    // greying a sub-area such as the point edits leaves them filled.
    TKSListPageForm::DisableControls(control);
    if (control != GetControls())
        return;
    const TLoadingScope loading(*this);
    // A null collection and an empty callback leave the channel list with nothing to show and
    // nothing to write to.
    ChannelsList->Load(nullptr, {});
    ClearItemLists();
}

TKSZonesPageForm::TKSZonesPageForm(TGVCommonPropertiesForm& shell, TKSDisplayZones& zones,
                                   TKSScopeChannels& channels, int32_t index)
    : TKSZonePageForm(shell, "Zones", zones, channels), PointList(new QListWidget(GetTabs())),
      AddPointButton(new QPushButton("Add", GetTabs())),
      RemovePointButton(new QPushButton("Remove", GetTabs())), PointEdits(new QWidget(GetTabs())),
      PointXEdit(new TKSRealEdit(*this, PointEdits)), PointYEdit(new TKSRealEdit(*this, PointEdits)) {
    // Turning off auto-default keeps Enter in an edit from pressing Add or Remove.
    for (QPushButton* button : {AddPointButton, RemovePointButton})
        button->setAutoDefault(false);
    auto* edits = new QFormLayout(PointEdits);
    edits->addRow("X", PointXEdit);
    edits->addRow("Y", PointYEdit);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(AddPointButton);
    buttons->addWidget(RemovePointButton);
    buttons->addWidget(PointEdits);
    buttons->addStretch();
    auto* pointsTab = new QWidget(GetTabs());
    auto* layout = new QHBoxLayout(pointsTab);
    layout->addWidget(PointList);
    layout->addLayout(buttons, 1);
    // The points tab goes in before "&Channels" and is made current, so the page opens on the
    // points.
    GetTabs()->insertTab(0, pointsTab, "&Points");
    GetTabs()->setCurrentIndex(0);

    // Row changes fired while the list is being refilled are ignored. A user's row change loads
    // that point under the loading flag, so the edits do not write it back.
    connect(PointList, &QListWidget::currentRowChanged, this, [this] {
        if (IsLoading())
            return;
        const TLoadingScope loading(*this);
        LoadPoint();
    });
    connect(AddPointButton, &QPushButton::clicked, this, &TKSZonesPageForm::AddPoint);
    connect(RemovePointButton, &QPushButton::clicked, this, &TKSZonesPageForm::RemovePoint);
    // Either edit writes both coordinates, read from the edits' texts, so one handler serves both.
    PointXEdit->OnValue = [this](double) { WritePoint(); };
    PointYEdit->OnValue = [this](double) { WritePoint(); };
    FillList(index);
}

TKSDisplayZonePoint* TKSZonesPageForm::Point() const {
    // dynamic_cast gives null both when nothing is selected and when the selected item is not a
    // TKSDisplayZone.
    const auto* zone = dynamic_cast<const TKSDisplayZone*>(GetSelectedItem());
    const int32_t row = PointList->currentRow();
    // No selected row (-1), or a row past the zone's points, yields null.
    if (!zone || row < 0 || row >= zone->GetPoints()->GetCount())
        return nullptr;
    return zone->GetPoints()->GetItem(row);
}

void TKSZonesPageForm::LoadItem(TKSDisplaySelectableCollectionItem& item) {
    TKSZonePageForm::LoadItem(item);
    // The current row is kept across a reload; FillPoints clamps it to the new count.
    FillPoints(PointList->currentRow());
}

void TKSZonesPageForm::ClearItemLists() {
    PointList->clear();
}

void TKSZonesPageForm::FillPoints(int32_t row) {
    // Under the loading flag, clearing and refilling fire currentRowChanged without loading or
    // writing anything.
    const TLoadingScope loading(*this);
    PointList->clear();
    if (const auto* zone = dynamic_cast<const TKSDisplayZone*>(GetSelectedItem()))
        for (int32_t i = 0; i < zone->GetPoints()->GetCount(); ++i)
            PointList->addItem(QString("Point[%1]").arg(i));
    const int32_t last = int32_t(PointList->count()) - 1;
    // Example: with 3 points, row 5 selects row 2 and row -1 selects row 0. With no points the
    // selection is -1, so LoadPoint greys the edits.
    PointList->setCurrentRow(last < 0 ? -1 : std::clamp(row, 0, last));
    LoadPoint();
}

void TKSZonesPageForm::LoadPoint() {
    const TKSDisplayZonePoint* point = Point();
    RemovePointButton->setEnabled(point != nullptr);
    if (!point) {
        // Greying just the point edits does not empty any list, since the override empties only
        // for the whole controls area.
        DisableControls(PointEdits);
        return;
    }
    EnableControls(PointEdits);
    PointXEdit->Load(point->GetX());
    PointYEdit->Load(point->GetY());
}

void TKSZonesPageForm::AddPoint() {
    auto* zone = dynamic_cast<TKSDisplayZone*>(GetSelectedItem());
    if (!zone)
        return;
    // The new point is appended; refilling then selects it as the last row. From 3 points, the new
    // point is row 3.
    zone->GetPoints()->Add();
    FillPoints(zone->GetPoints()->GetCount() - 1);
}

void TKSZonesPageForm::RemovePoint() {
    auto* zone = dynamic_cast<TKSDisplayZone*>(GetSelectedItem());
    // The row is read before Point() validates it, because Delete needs that same row.
    const int32_t row = PointList->currentRow();
    if (!zone || !Point())
        return;
    // Example: removing row 1 of 3 leaves the old third point at row 1; removing row 2 of 3 clamps
    // the selection to row 1.
    zone->GetPoints()->Delete(row);
    FillPoints(row); // the point now at the row, else the new last one
}

void TKSZonesPageForm::WritePoint() {
    TKSDisplayZonePoint* point = Point();
    // Skipping writes while loading keeps LoadPoint's first Load from writing a new X with a stale
    // Y.
    if (!point || IsLoading())
        return;
    // The values are parsed from the texts with ValueOf, not taken from the handler's argument.
    point->SetX(TKSRealEdit::ValueOf(PointXEdit->text()));
    point->SetY(TKSRealEdit::ValueOf(PointYEdit->text()));
}

TKSEllipsesPageForm::TKSEllipsesPageForm(TGVCommonPropertiesForm& shell, TKSDisplayEllipticZones& ellipses,
                                         TKSScopeChannels& channels, int32_t index)
    : TKSZonePageForm(shell, "Ellipses", ellipses, channels), X1Edit(new TKSRealEdit(*this, GetTabs())),
      Y1Edit(new TKSRealEdit(*this, GetTabs())), X2Edit(new TKSRealEdit(*this, GetTabs())),
      Y2Edit(new TKSRealEdit(*this, GetTabs())), LinkTabs(new QTabWidget(GetLinkArea())),
      HighlightingCheck(new QCheckBox("Ena&bled", LinkTabs)),
      HighlightColorButton(new TKSColorButton("Co&lor...", LinkTabs)),
      PointControls(new TKSPointControls(*this, KSPointsShapeNames(), true, LinkTabs)) {
    // The ellipse tab holds the two corner points and is inserted first and made current.
    auto* ellipseTab = new QWidget(GetTabs());
    auto* corners = new QFormLayout(ellipseTab);
    corners->addRow("X&1", X1Edit);
    corners->addRow("Y1", Y1Edit);
    corners->addRow("X&2", X2Edit);
    corners->addRow("Y2", Y2Edit);
    GetTabs()->insertTab(0, ellipseTab, "&Ellipse");
    GetTabs()->setCurrentIndex(0);

    auto* highlightingTab = new QWidget(LinkTabs);
    auto* highlighting = new QVBoxLayout(highlightingTab);
    highlighting->addWidget(HighlightingCheck);
    highlighting->addWidget(HighlightColorButton);
    highlighting->addStretch();
    LinkTabs->addTab(highlightingTab, "&Highlighting");
    LinkTabs->addTab(PointControls, "P&oints");
    // The margin-free layout lets the link tabs fill the area beside the channel list.
    auto* linkLayout = new QVBoxLayout(GetLinkArea());
    linkLayout->setContentsMargins(0, 0, 0, 0);
    linkLayout->addWidget(LinkTabs);

    // corner wires an edit to pass its value through the given setter to the selected ellipse;
    // write is captured by copy because the handler outlives this constructor.
    const auto corner = [this](TKSRealEdit* edit, auto write) {
        edit->OnValue = [this, write](double value) {
            Write<TKSDisplayEllipticZone>([&](TKSDisplayEllipticZone& ellipse) { write(ellipse, value); });
        };
    };
    corner(X1Edit, [](TKSDisplayEllipticZone& e, double v) { e.GetPoint1()->SetX(v); });
    corner(Y1Edit, [](TKSDisplayEllipticZone& e, double v) { e.GetPoint1()->SetY(v); });
    corner(X2Edit, [](TKSDisplayEllipticZone& e, double v) { e.GetPoint2()->SetX(v); });
    corner(Y2Edit, [](TKSDisplayEllipticZone& e, double v) { e.GetPoint2()->SetY(v); });

    TKSLinkedChannelsList* links = GetChannelsList();
    // Link edits go through the channels list to its selected link, as a
    // TKSDisplayZoneChannelLink.
    const auto writeLink = [links](auto write) { links->Write<TKSDisplayZoneChannelLink>(write); };
    connect(HighlightingCheck, &QCheckBox::toggled, this, [writeLink](bool enabled) {
        writeLink(
            [enabled](TKSDisplayZoneChannelLink& link) { link.GetHighlighting()->SetEnabled(enabled); });
    });
    HighlightColorButton->OnColor = [writeLink](TAlphaColor color) {
        writeLink([color](TKSDisplayZoneChannelLink& link) { link.GetHighlighting()->SetColor(color); });
    };
    connect(PointControls->GetVisibleCheck(), &QCheckBox::toggled, this, [writeLink](bool visible) {
        writeLink([visible](TKSDisplayZoneChannelLink& link) { link.GetPoints()->SetVisible(visible); });
    });
    connect(PointControls->GetShapeCombo(), &QComboBox::currentIndexChanged, this, [writeLink](int shape) {
        // currentIndexChanged gives -1 when the combo has no current item, and that is not written
        // as a shape.
        if (shape >= 0)
            writeLink([shape](TKSDisplayZoneChannelLink& link) {
                link.GetPoints()->SetShape(TKSScopePointsShape(shape));
            });
    });
    PointControls->GetSizeEdit()->OnValue = [writeLink](int32_t size) {
        writeLink([size](TKSDisplayZoneChannelLink& link) { link.GetPoints()->SetSize(uint32_t(size)); });
    };
    connect(PointControls->GetUseChannelColorCheck(), &QCheckBox::toggled, this, [writeLink](bool use) {
        writeLink([use](TKSDisplayZoneChannelLink& link) { link.GetPoints()->SetUseChannelColor(use); });
    });
    // The pen and brush buttons look the link up on each request and get null while no zone link
    // is selected.
    const auto link = [links] { return dynamic_cast<TKSDisplayZoneChannelLink*>(links->GetSelectedLink()); };
    PointControls->GetPenButton()->OnGetPen = [link] {
        return link() ? link()->GetPoints()->GetPen() : nullptr;
    };
    PointControls->GetBrushButton()->OnGetBrush = [link] {
        return link() ? link()->GetPoints()->GetBrush() : nullptr;
    };
    FillList(index);
}

void TKSEllipsesPageForm::LoadItem(TKSDisplaySelectableCollectionItem& item) {
    TKSZonePageForm::LoadItem(item);
    // After the shared controls, the corners are loaded; the static_cast relies on this page's
    // collection being elliptic zones.
    const auto& ellipse = static_cast<TKSDisplayEllipticZone&>(item);
    X1Edit->Load(ellipse.GetPoint1()->GetX());
    Y1Edit->Load(ellipse.GetPoint1()->GetY());
    X2Edit->Load(ellipse.GetPoint2()->GetX());
    Y2Edit->Load(ellipse.GetPoint2()->GetY());
}

void TKSEllipsesPageForm::LoadLink() {
    // A null here, from no link or one of another type, greys the link tabs and keeps their last
    // values.
    const auto* link = dynamic_cast<const TKSDisplayZoneChannelLink*>(GetChannelsList()->GetSelectedLink());
    if (!link) {
        DisableControls(LinkTabs);
        return;
    }
    EnableControls(LinkTabs);
    HighlightingCheck->setChecked(link->GetHighlighting()->GetEnabled());
    HighlightColorButton->Load(link->GetHighlighting()->GetColor());
    const TKSScopeZonePoints& points = *link->GetPoints();
    PointControls->GetVisibleCheck()->setChecked(points.GetVisible());
    // The shape's value serves directly as the combo index, matching the cast used when writing it
    // back.
    PointControls->GetShapeCombo()->setCurrentIndex(points.GetShape());
    PointControls->GetSizeEdit()->Load(int32_t(points.GetSize()));
    PointControls->GetUseChannelColorCheck()->setChecked(points.GetUseChannelColor());
}
