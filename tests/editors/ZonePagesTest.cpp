// The scope's "Zones" and "Ellipses" pages through real keyboard and mouse input on the offscreen
// platform: the controls both share, the polygon's points, the ellipse's corners and the linked
// channels with the selected link's highlighting and points.

#include "common/TestScope.h"
#include "editors/KSChannelLinkControls.h"
#include "editors/KSEditControls.h"
#include "editors/KSPenBrushForms.h"
#include "editors/KSSetupDialogs.h"
#include "editors/KSZonePageForms.h"
#include "overlays/KSDisplayZone.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A scope's dialog opened at a start page, shown so that keys reach its controls.
template <class TPage> struct TScopeDialog {
    // dynamic_cast to a reference throws std::bad_cast when the active page is not a TPage, so a
    // wrong start page fails the test.
    TScopeDialog(TKSScope& scope, TKSScopePropertiesStartPage start, int32_t item = 0)
        : Form(scope, start, item), Page(dynamic_cast<TPage&>(*Form.GetActivePage())) {
        Form.show();
        Form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
    }
    QString CurrentTab() const {
        return Form.GetPageControl()->tabText(Form.GetPageControl()->currentIndex());
    }
    void ClickAdd() { QTest::mouseClick(Form.GetAddButton(), Qt::LeftButton); }
    void ClickRemove() { QTest::mouseClick(Form.GetRemoveButton(), Qt::LeftButton); }

    TKSScopePropertiesForm Form;
    TPage& Page;
};

// Replaces an edit's text by typing.
void Type(QLineEdit* edit, const QString& text) {
    // selectAll makes the typed text replace the old text. Every keystroke passes through the
    // edit's handlers, including the intermediate texts.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void ClickEntry(QListWidget* list, int32_t row) {
    // Items are painted on the viewport, so the click uses viewport coordinates. The row must be
    // visible for its rect to be hit.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Selects the entry with the mouse and toggles its check with Space.
void ToggleEntry(QListWidget* list, int32_t row) {
    ClickEntry(list, row);
    // The click makes the row current. Space then toggles that entry's check.
    QTest::keyClick(list, Qt::Key_Space);
}

// Shows the zone page's tab captioned caption.
void ShowTab(QTabWidget* tabs, const QString& caption) {
    // Captions carry their mnemonic "&", so callers pass them as written. The ASSERT returns only
    // from this helper, not from the calling test.
    for (int32_t i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption)
            tabs->setCurrentIndex(i);
    ASSERT_EQ(tabs->tabText(tabs->currentIndex()), caption);
}

// A scope over 0 .. 10 with two channels, a second Y axis, a triangle zone and an ellipse.
struct TZoneScope : TTestScope {
    // One extra Y axis gives the axis combos two entries. Clearing the channels leaves exactly Ch1
    // and Ch2. The triangle's points are (2,2), (8,2) and (5,8), and the ellipse spans (2,2) to
    // (8,8). Both zones are made by code, so the shell's Remove refuses them.
    TZoneScope() {
        FixX(0, 10);
        FixY(0, 10);
        Scope.GetYAxis()->GetAdditionalAxes()->Add();
        Scope.GetChannels()->Clear();
        for (const char* name : {"Ch1", "Ch2"})
            Scope.GetChannels()->Add()->SetName(name);
        Zone = Scope.GetZones()->Add();
        Zone->SetName("Triangle");
        Zone->GetPoints()->Add(2, 2);
        Zone->GetPoints()->Add(8, 2);
        Zone->GetPoints()->Add(5, 8);
        Ellipse = Scope.GetEllipses()->Add();
        Ellipse->SetName("Round");
        Ellipse->GetPoint1()->SetPoint({2, 2});
        Ellipse->GetPoint2()->SetPoint({8, 8});
    }
    TKSDisplayZone* Zone;
    TKSDisplayEllipticZone* Ellipse;
};

// Two dialogs stay open on one scope here. The second shows the ellipse, its X2 of 8.0 written as
// "8".
TEST(SetupZonePages, OpenAtTheirItemInTableOrder) {
    TZoneScope s;
    s.Scope.GetZones()->Add()->SetName("Second");
    TScopeDialog<TKSZonesPageForm> zones(s.Scope, spspZoneGroups, 1);
    QTabWidget* tabs = zones.Form.GetPageControl();
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions.append(tabs->tabText(i));
    EXPECT_EQ(captions, QStringList({"Channels", "Channel Links", "Zones", "Ellipses", "Cursors",
                                     "Cursor Links", "Labels", "X Axes", "Y Axes"}))
        << "no marker groups: every later tab one earlier, and the zones tab still shown";
    EXPECT_EQ(zones.CurrentTab(), "Zones");
    EXPECT_EQ(zones.Page.GetList()->currentRow(), 1);
    EXPECT_EQ(zones.Page.GetNameEdit()->text(), "Second");
    EXPECT_TRUE(zones.Form.IsOKDefault()) << "loading is no change";

    TScopeDialog<TKSEllipsesPageForm> ellipses(s.Scope, spspEllipseGroups);
    EXPECT_EQ(ellipses.CurrentTab(), "Ellipses");
    EXPECT_EQ(ellipses.Page.GetNameEdit()->text(), "Round");
    EXPECT_EQ(ellipses.Page.GetX2Edit()->text(), "8");
}

// Name, Visible, the axis and the pen and brush buttons edit the selected zone on both pages.
TEST(SetupZonePages, SharedControlsEditTheZone) {
    // Both pages share TKSZonePageForm, so one body tests both, each on a fresh scope. The
    // static_cast gives the conditional's operands a common type.
    for (const TKSScopePropertiesStartPage start : {spspZoneGroups, spspEllipseGroups}) {
        TZoneScope s;
        TKSBasicDisplayZone* zone =
            start == spspZoneGroups ? static_cast<TKSBasicDisplayZone*>(s.Zone) : s.Ellipse;
        TScopeDialog<TKSZonePageForm> d(s.Scope, start);
        const QImage before = s.Render();

        Type(d.Page.GetNameEdit(), "Edited");
        QTest::keyClick(d.Page.GetNameEdit(), Qt::Key_Return);
        EXPECT_EQ(zone->GetName(), "Edited") << start;
        EXPECT_EQ(d.Page.GetList()->item(0)->text(), "Edited") << start;

        d.Page.GetVisibleCheck()->setFocus();
        QTest::keyClick(d.Page.GetVisibleCheck(), Qt::Key_Space);
        EXPECT_FALSE(zone->GetVisible()) << start;
        EXPECT_EQ(d.Page.GetList()->item(0)->checkState(), Qt::Unchecked) << start;
        EXPECT_NE(s.Render(), before) << start << ": the display shows it at once";

        // One step down moves from the main axis at 0 to the extra axis at 1.
        d.Page.GetYAxisCombo()->setFocus();
        QTest::keyClick(d.Page.GetYAxisCombo(), Qt::Key_Down);
        EXPECT_EQ(zone->GetYAxisIndex(), 1) << start;

        // The pen and brush buttons obtain the zone's own pen and brush through their callbacks.
        EXPECT_EQ(d.Page.GetPenButton()->OnGetPen(), zone->GetPen()) << start;
        EXPECT_EQ(d.Page.GetBrushButton()->OnGetBrush(), zone->GetBrush()) << start;
    }
}

// The shell's Add and Remove: only zones added in the dialog go; an empty page greys everything.
TEST(SetupZonePages, AddAndRemoveZones) {
    struct TCase {
        TKSScopePropertiesStartPage Start;
        // The lambdas capture nothing, so they convert to this function pointer. Their explicit
        // return type yields the shared base collection.
        TKSBasicDisplayZones* (*Zones)(TKSScope&);
    };
    for (const TCase& c :
         {TCase{spspZoneGroups, [](TKSScope& s) -> TKSBasicDisplayZones* { return s.GetZones(); }},
          TCase{spspEllipseGroups, [](TKSScope& s) -> TKSBasicDisplayZones* { return s.GetEllipses(); }}}) {
        TZoneScope s;
        TKSBasicDisplayZones& zones = *c.Zones(s.Scope);
        TScopeDialog<TKSZonePageForm> d(s.Scope, c.Start);
        EXPECT_TRUE(d.Form.GetAddButton()->isEnabled()) << c.Start;
        EXPECT_FALSE(d.Form.GetRemoveButton()->isEnabled()) << c.Start << ": the application's zone stays";

        d.ClickAdd();
        ASSERT_EQ(zones.GetCount(), 2) << c.Start;
        EXPECT_TRUE(zones.GetItem(1)->GetAddedInDialog()) << c.Start;
        EXPECT_EQ(d.Page.GetList()->currentRow(), 1) << c.Start;
        EXPECT_TRUE(d.Form.GetRemoveButton()->isEnabled()) << c.Start;
        d.ClickRemove();
        ASSERT_EQ(zones.GetCount(), 1) << c.Start;
        // GetName returns a std::string, hence fromStdString. The zone left after Remove is
        // reloaded into the page.
        EXPECT_EQ(d.Page.GetNameEdit()->text(), QString::fromStdString(zones.GetItem(0)->GetName()))
            << c.Start;
    }
}

// A page with no zones greys every control but the shell's Add; removing the last added zone
// greys it again and leaves no lists of that zone.
TEST(SetupZonePages, EmptyPagesGrey) {
    for (const TKSScopePropertiesStartPage start : {spspZoneGroups, spspEllipseGroups}) {
        TZoneScope s;
        // Both the zone and the ellipse are deleted, so either page opens empty.
        s.Scope.GetZones()->Delete(0);
        s.Scope.GetEllipses()->Delete(0);
        TScopeDialog<TKSZonePageForm> d(s.Scope, start);
        EXPECT_FALSE(d.Page.GetNameEdit()->isEnabled()) << start;
        EXPECT_FALSE(d.Page.GetTabs()->isEnabled()) << start;
        EXPECT_FALSE(d.Form.GetRemoveButton()->isEnabled()) << start;
        d.ClickAdd();
        EXPECT_TRUE(d.Page.GetTabs()->isEnabled()) << start;
        // Adding a zone fills its channel list with the scope's two channels. Removing it empties
        // the list again.
        EXPECT_EQ(d.Page.GetChannelsList()->count(), 2) << start;
        d.ClickRemove();
        EXPECT_FALSE(d.Page.GetNameEdit()->isEnabled()) << start;
        EXPECT_FALSE(d.Page.GetTabs()->isEnabled()) << start;
        EXPECT_EQ(d.Page.GetChannelsList()->count(), 0) << start << ": no lists of a zone that went";
        EXPECT_TRUE(d.Form.GetAddButton()->isEnabled()) << start;
    }
}

// The points (2,2), (8,2), (5,8) are traced here. Removing row 2 selects the new last row 1,
// showing X 8. Removing row 0 leaves (8,2), renumbered Point[0]. A third Remove empties the zone
// and greys the point controls. Add point selects the new point and enables them. The zone itself
// still came from code.
TEST(SetupZonesPage, PointsListAddAndRemove) {
    TZoneScope s;
    TScopeDialog<TKSZonesPageForm> d(s.Scope, spspZoneGroups);
    QListWidget* points = d.Page.GetPointList();
    ASSERT_EQ(points->count(), 3);
    EXPECT_EQ(points->item(2)->text(), "Point[2]");
    EXPECT_EQ(points->currentRow(), 0);
    EXPECT_EQ(d.Page.GetPointXEdit()->text(), "2");

    ClickEntry(points, 2);
    EXPECT_EQ(d.Page.GetPointYEdit()->text(), "8");
    QTest::mouseClick(d.Page.GetRemovePointButton(), Qt::LeftButton);
    ASSERT_EQ(s.Zone->GetPoints()->GetCount(), 2);
    EXPECT_EQ(points->count(), 2);
    EXPECT_EQ(points->currentRow(), 1) << "the new last point";
    EXPECT_EQ(d.Page.GetPointXEdit()->text(), "8");

    ClickEntry(points, 0);
    QTest::mouseClick(d.Page.GetRemovePointButton(), Qt::LeftButton);
    EXPECT_EQ(points->item(0)->text(), "Point[0]") << "the entries are numbered again";
    EXPECT_EQ(d.Page.GetPointXEdit()->text(), "8") << "the point now at the index";
    QTest::mouseClick(d.Page.GetRemovePointButton(), Qt::LeftButton);
    EXPECT_EQ(s.Zone->GetPoints()->GetCount(), 0);
    EXPECT_FALSE(d.Page.GetRemovePointButton()->isEnabled());
    EXPECT_FALSE(d.Page.GetPointXEdit()->isEnabled());

    QTest::mouseClick(d.Page.GetAddPointButton(), Qt::LeftButton);
    ASSERT_EQ(s.Zone->GetPoints()->GetCount(), 1);
    EXPECT_EQ(points->currentRow(), 0);
    EXPECT_TRUE(d.Page.GetPointXEdit()->isEnabled());
    EXPECT_TRUE(d.Page.GetRemovePointButton()->isEnabled());
    EXPECT_EQ(d.Form.GetRemoveButton()->isEnabled(), false) << "the shell's Remove still follows the zone";
}

// Any change of either edit writes both coordinates of the selected point; a text that is not a
// number is 0.
TEST(SetupZonesPage, PointEditsWriteTheSelectedPoint) {
    struct TCase {
        bool X;
        const char* Typed;
        double ExpectedX, ExpectedY;
    };
    // The edited point is (5,8). X "1e" gives X 0, Y 8. X "-2.5e1" gives -25. Y "3.5" gives X 5, Y
    // 3.5. Y "-" gives Y 0. No Return is pressed, so each change stays uncommitted, yet both the
    // model and the render change.
    for (const TCase& c : {TCase{true, "1e", 0, 8}, TCase{true, "-2.5e1", -25, 8},
                           TCase{false, "3.5", 5, 3.5}, TCase{false, "-", 5, 0}}) {
        TZoneScope s;
        TScopeDialog<TKSZonesPageForm> d(s.Scope, spspZoneGroups);
        ClickEntry(d.Page.GetPointList(), 2);
        const QImage before = s.Render();
        Type(c.X ? d.Page.GetPointXEdit() : d.Page.GetPointYEdit(), c.Typed);
        const TKSDisplayZonePoint* point = s.Zone->GetPoints()->GetItem(2);
        EXPECT_EQ(point->GetX(), c.ExpectedX) << c.Typed;
        EXPECT_EQ(point->GetY(), c.ExpectedY) << c.Typed;
        EXPECT_EQ(s.Zone->GetPoints()->GetItem(1)->GetX(), 8) << c.Typed << ": other points keep theirs";
        EXPECT_FALSE(d.Form.IsOKDefault()) << c.Typed;
        EXPECT_NE(s.Render(), before) << c.Typed;
    }
}

TEST(SetupEllipsesPage, CornerEditsWriteTheirCoordinate) {
    TZoneScope s;
    TScopeDialog<TKSEllipsesPageForm> d(s.Scope, spspEllipseGroups);
    const QImage before = s.Render();
    Type(d.Page.GetX1Edit(), "1");
    // "1e" has no exponent, so Y1 becomes 0.
    Type(d.Page.GetY1Edit(), "1e");
    Type(d.Page.GetX2Edit(), "9.5");
    Type(d.Page.GetY2Edit(), "7");
    EXPECT_EQ(s.Ellipse->GetPoint1()->GetPoint().X, 1);
    EXPECT_EQ(s.Ellipse->GetPoint1()->GetPoint().Y, 0);
    EXPECT_EQ(s.Ellipse->GetPoint2()->GetPoint().X, 9.5);
    EXPECT_EQ(s.Ellipse->GetPoint2()->GetPoint().Y, 7);
    EXPECT_NE(s.Render(), before);
}

// Checking a channel links it, unchecking unlinks it; a loaded zone shows its links checked.
TEST(SetupZonePages, ChannelsTabChecksTheLinkedChannels) {
    // Ch2 is linked before opening, so only its entry is checked. Linking Ch1 appends its link
    // after Ch2's, at index 1. Unlinking Ch2 then leaves Ch1's link at index 0.
    TZoneScope s;
    s.Zone->GetChannels()->Add(s.Scope.GetChannels()->GetItem(1));
    TScopeDialog<TKSZonesPageForm> d(s.Scope, spspZoneGroups);
    ShowTab(d.Page.GetTabs(), "&Channels");
    TKSLinkedChannelsList* list = d.Page.GetChannelsList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "Ch1");
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);

    ToggleEntry(list, 0);
    ASSERT_EQ(s.Zone->GetChannels()->GetCount(), 2);
    EXPECT_EQ(s.Zone->GetChannels()->GetItem(1)->GetChannel(), s.Scope.GetChannels()->GetItem(0));
    ToggleEntry(list, 1);
    ASSERT_EQ(s.Zone->GetChannels()->GetCount(), 1);
    EXPECT_EQ(s.Zone->GetChannels()->GetItem(0)->GetChannel(), s.Scope.GetChannels()->GetItem(0));
}

// The ellipse's link tabs edit the selected channel's link and grey while it is not linked.
TEST(SetupEllipsesPage, LinkTabsEditTheSelectedChannelsLink) {
    // The ellipse starts with no links. Selecting Ch2 greys the link tabs, and Space on the list
    // links it. The new link's settings are loaded: highlighting on, point visibility off, channel
    // colour on. Selecting the unlinked Ch1 greys the tabs and clears the shape choice without
    // writing it. Returning to Ch2 reloads psStar and size 7.
    TZoneScope s;
    TScopeDialog<TKSEllipsesPageForm> d(s.Scope, spspEllipseGroups);
    ShowTab(d.Page.GetTabs(), "&Channels");
    TKSLinkedChannelsList* list = d.Page.GetChannelsList();
    ClickEntry(list, 1);
    EXPECT_FALSE(d.Page.GetLinkTabs()->isEnabled()) << "Ch2 is not linked";

    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_EQ(s.Ellipse->GetChannels()->GetCount(), 1);
    TKSDisplayZoneChannelLink& link = *s.Ellipse->GetChannels()->GetItem(0);
    EXPECT_EQ(link.GetChannel(), s.Scope.GetChannels()->GetItem(1));
    ASSERT_TRUE(d.Page.GetLinkTabs()->isEnabled());
    EXPECT_TRUE(d.Page.GetHighlightingCheck()->isChecked()) << "loaded from the new link";

    QTest::keyClick(d.Page.GetHighlightingCheck(), Qt::Key_Space);
    EXPECT_FALSE(link.GetHighlighting()->GetEnabled());

    ShowTab(d.Page.GetLinkTabs(), "P&oints");
    TKSPointControls& points = *d.Page.GetPointControls();
    points.GetVisibleCheck()->setFocus();
    QTest::keyClick(points.GetVisibleCheck(), Qt::Key_Space);
    EXPECT_TRUE(link.GetPoints()->GetVisible());
    points.GetShapeCombo()->setFocus();
    // End picks the last shape, psStar.
    QTest::keyClick(points.GetShapeCombo(), Qt::Key_End);
    EXPECT_EQ(link.GetPoints()->GetShape(), psStar);
    Type(points.GetSizeEdit(), "7");
    EXPECT_EQ(link.GetPoints()->GetSize(), 7u);
    points.GetUseChannelColorCheck()->setFocus();
    QTest::keyClick(points.GetUseChannelColorCheck(), Qt::Key_Space);
    EXPECT_FALSE(link.GetPoints()->GetUseChannelColor());
    EXPECT_EQ(points.GetPenButton()->OnGetPen(), link.GetPoints()->GetPen());

    ClickEntry(list, 0);
    EXPECT_FALSE(d.Page.GetLinkTabs()->isEnabled());
    EXPECT_EQ(points.GetShapeCombo()->currentIndex(), -1) << "greying clears the choice";
    EXPECT_EQ(link.GetPoints()->GetShape(), psStar) << "greying wrote nothing";
    ClickEntry(list, 1);
    EXPECT_EQ(points.GetShapeCombo()->currentIndex(), int(psStar));
    EXPECT_EQ(points.GetSizeEdit()->text(), "7");
}

} // namespace
