/*
 * Checks TKSScope as a whole: its construction defaults and the form text they write, which
 * changes mark a new layout and which only ask for a repaint, mouse dispatch among recording
 * components, the override cursor, and a form round trip. The recalc tests paint the scope to the
 * screen first, because that paint clears RecalcPending and lets a later change's effect show. The
 * mouse tests send real Qt events to the scope widget and read the order of the calls from the
 * shared log.
 */
#include "DisplayFixture.h"

#include "DKForm.h"
#include "display/KSDisplayPersistent.h"
#include "display/KSDisplayTitle.h"
#include "scope/KSScopeDataView.h"

#include "scope/KSScopeLegendView.h"

#include <gtest/gtest.h>

namespace {

TEST(ScopeTest, ConstructionDefaults) {
    TKSScope scope;
    EXPECT_EQ(scope.GetWidth(), 450);
    EXPECT_EQ(scope.GetHeight(), 280);
    EXPECT_EQ(scope.GetColor(), 0xFF000000u);
    EXPECT_EQ(scope.GetRefreshInterval(), 100u);
    EXPECT_EQ(scope.GetNavigateMode(), nmZoom);
    EXPECT_EQ(scope.GetCursor(), crDefault);
    EXPECT_TRUE(scope.GetVisible());
    EXPECT_EQ(scope.GetTabOrder(), -1);
    EXPECT_FALSE(scope.GetHold());
    EXPECT_FALSE(scope.GetVertical());
    EXPECT_EQ(scope.GetSizeLimit(), 0u);
    EXPECT_TRUE(scope.GetCursorsStayInView());
    EXPECT_TRUE(scope.GetRecalcPending());
    EXPECT_TRUE(scope.GetRefreshRequested());
    EXPECT_EQ(scope.GetTitle()->GetText(), "Scope");
    EXPECT_EQ(scope.GetTrails()->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(scope.GetTrails()->GetFont()->GetFamily(), "Arial");
    EXPECT_EQ(scope.GetTrails()->GetFont()->GetSize(), 8.0);
    EXPECT_TRUE(scope.GetZooming()->GetMouseZoom());
    EXPECT_EQ(scope.GetZooming()->GetMode(), zmBoth);
    EXPECT_EQ(scope.GetDataView()->GetBorder()->GetPen()->GetColor(), 0xFF008000u);
    EXPECT_EQ(scope.GetOperations() & dloDraws, dloDraws);
    // Title, legend, X axis, Y axis, then the data view, made last, is the client view.
    ASSERT_EQ(scope.GetViews().GetCount(), 5);
    EXPECT_EQ(scope.GetViews().GetItem(0), scope.GetTitle());
    EXPECT_EQ(scope.GetViews().GetItem(1), scope.GetLegend());
    EXPECT_EQ(scope.GetViews().GetItem(2), scope.GetXAxis());
    EXPECT_EQ(scope.GetViews().GetItem(3), scope.GetYAxis());
    EXPECT_EQ(scope.GetViews().GetItem(4), scope.GetDataView());
    // Of the properties checked above, only the default channel, Vertical and SizeLimit appear in
    // the written text.
    EXPECT_EQ(DKWriteForm(scope, "Scope1"), "object Scope1: TKSScope\n"
                                            "  Channels = <\n"
                                            "    item\n"
                                            "      Name = 'Channel0'\n"
                                            "      Color = $FFFF0000\n"
                                            "    end>\n"
                                            "  Vertical = False\n"
                                            "  SizeLimit = 0\n"
                                            "end\n");
}

// Zero is stored as 1; any other interval is kept as given.
TEST(ScopeTest, RefreshIntervalZeroIsStoredAsOne) {
    TKSScope scope;
    scope.SetRefreshInterval(0);
    EXPECT_EQ(scope.GetRefreshInterval(), 1u);
    scope.SetRefreshInterval(250);
    EXPECT_EQ(scope.GetRefreshInterval(), 250u);
}

// Every road ends in a repaint; those that change a size or place also lay out again.
TEST(ScopeTest, ChangesMarkRecalcOrRefresh) {
    // A change, and whether it must set RecalcPending (true) or only request a repaint (false).
    struct TCase {
        const char* Name;
        std::function<void(TKSScope&)> Change;
        bool Recalc;
    };
    // "same size" moves the scope but keeps the default 450 × 280, so only a real change of size
    // lays out again.
    const std::vector<TCase> cases = {
        {"Color", [](TKSScope& s) { s.SetColor(0xFF102030); }, false},
        {"NavigateMode", [](TKSScope& s) { s.SetNavigateMode(nmPan); }, false},
        {"Hold", [](TKSScope& s) { s.SetHold(true); }, false},
        {"Vertical", [](TKSScope& s) { s.SetVertical(true); }, true},
        {"title Text", [](TKSScope& s) { s.GetTitle()->SetText("x"); }, true},
        {"title font", [](TKSScope& s) { s.GetTitle()->GetFont()->SetSize(30); }, true},
        {"title Align", [](TKSScope& s) { s.GetTitle()->SetAlign(vaLeft); }, true},
        {"title Visible", [](TKSScope& s) { s.GetTitle()->SetVisible(false); }, true},
        {"title ViewSize", [](TKSScope& s) { s.GetTitle()->GetViewSize()->SetAutoSize(false); }, true},
        {"data view Background", [](TKSScope& s) { s.GetDataView()->GetBackground()->SetColor(1); }, false},
        {"size", [](TKSScope& s) { s.SetBounds(0, 0, 300, 200); }, true},
        {"same size", [](TKSScope& s) { s.SetBounds(5, 5, 450, 280); }, false},
    };
    for (const TCase& c : cases) {
        TKSScope scope;
        Render(scope); // an image rendering leaves RecalcPending set; a screen paint clears it
        PaintScreen(scope);
        // Without this every case would start with a layout pending and could not tell the cases
        // apart.
        ASSERT_FALSE(scope.GetRecalcPending());
        c.Change(scope);
        EXPECT_EQ(scope.GetRecalcPending(), c.Recalc) << c.Name;
    }
}

// With events suppressed a title change marks no new layout, but SetVertical still does.
TEST(ScopeTest, EventSuppressionStopsRecalcButNotVertical) {
    TKSScope scope;
    PaintScreen(scope);
    scope.SetEventsSuppressed(true);
    scope.GetTitle()->SetText("while plotting");
    EXPECT_FALSE(scope.GetRecalcPending());
    scope.SetVertical(true);
    EXPECT_TRUE(scope.GetRecalcPending());
}

// RefreshView only asks for a repaint; Loaded marks the whole layout as pending.
TEST(ScopeTest, RefreshViewRequestsARepaintAndLoadedLaysOutAgain) {
    TKSScope scope;
    PaintScreen(scope);
    scope.RefreshView();
    EXPECT_TRUE(scope.GetRefreshRequested());
    EXPECT_FALSE(scope.GetRecalcPending());
    scope.Loaded();
    EXPECT_TRUE(scope.GetRecalcPending());
}

// The position given to SetBounds is not taken off: the plot is the control's own width and
// height.
TEST(ScopeTest, PlotSizeIsTheControlsSize) {
    TKSScope scope;
    scope.SetBounds(10, 20, 321, 123);
    EXPECT_EQ(scope.PlotWidth(), 321);
    EXPECT_EQ(scope.PlotHeight(), 123);
}

// Bar covers 0 … 100 × 0 … 20, A 0 … 200 square, and B 50 … 150 inside A.
class MouseDispatchTest : public ::testing::Test {
protected:
    TKSScope Scope;
    std::vector<std::string> Log;
    // In creation order; dispatch walks last to first with the toolbar first.
    TRecordingComponent Bar{Scope, "bar", {0, 0, 100, 20}, Log, true};
    TRecordingComponent A{Scope, "a", {0, 0, 200, 200}, Log};
    TRecordingComponent B{Scope, "b", {50, 50, 150, 150}, Log};
};

// At (60, 60) the point is outside Bar, which is still asked first, and B handles it. At (10, 10)
// the point is inside Bar and A but not B, and nobody handles it, so all three are asked. Once Bar
// handles, the walk stops there.
TEST_F(MouseDispatchTest, DownGoesToTheToolBarFirstThenLastToFirstUntilHandled) {
    B.HandlesDown = true;
    SendMouse(Scope, QEvent::MouseButtonPress, {60, 60});
    EXPECT_EQ(Log, (std::vector<std::string>{"bar.down", "b.down+in"})) << "b handles: a is not asked";
    Log.clear();
    SendMouse(Scope, QEvent::MouseButtonPress, {10, 10});
    EXPECT_EQ(Log, (std::vector<std::string>{"bar.down+in", "b.down", "a.down+in"}));
    Log.clear();
    Bar.HandlesDown = true;
    SendMouse(Scope, QEvent::MouseButtonPress, {10, 10});
    EXPECT_EQ(Log, (std::vector<std::string>{"bar.down+in"}));
}

// Unlike a press, the toolbar comes last here, and A is asked although hidden.
TEST_F(MouseDispatchTest, UpGoesToEveryComponentVisibleOrNot) {
    A.Visible = false;
    SendMouse(Scope, QEvent::MouseButtonRelease, {60, 60});
    // Every component of the scope gets it; the recorded ones in reverse creation order.
    EXPECT_EQ(Log, (std::vector<std::string>{"b.up+in", "a.up+in", "bar.up"}));
}

// (60, 60) lies in A and B, and only B, the topmost, is entered. (10, 30) is below Bar's rectangle
// and outside B, so B is left and A entered. (10, 10) is inside Bar, which is entered before A is
// left.
TEST_F(MouseDispatchTest, MoveEntersTheTopmostComponentAndLeavesIt) {
    SendMouse(Scope, QEvent::MouseMove, {60, 60});
    EXPECT_EQ(Log, (std::vector<std::string>{"b.enterView"})) << "b takes the point, a is not entered";
    Log.clear();
    SendMouse(Scope, QEvent::MouseMove, {10, 30});
    EXPECT_EQ(Log, (std::vector<std::string>{"b.leaveView", "a.enterView"}));
    Log.clear();
    SendMouse(Scope, QEvent::MouseMove, {10, 10});
    EXPECT_EQ(Log, (std::vector<std::string>{"bar.enterView", "a.leaveView"})) << "the toolbar goes first";
    EXPECT_TRUE(Bar.GetMouseIn());
    Log.clear();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&Scope, &leave);
    EXPECT_FALSE(Bar.GetMouseIn());
}

// In the designing state neither a press nor a move reaches any component.
TEST_F(MouseDispatchTest, DesignTimeIgnoresTheMouse) {
    Scope.SetComponentState(csDesigning);
    SendMouse(Scope, QEvent::MouseButtonPress, {60, 60});
    SendMouse(Scope, QEvent::MouseMove, {60, 60});
    EXPECT_TRUE(Log.empty());
}

// The override changes only the widget's shown cursor; GetCursor keeps the user's crCross, which
// Leave puts back while clearing the coItem override.
TEST(ScopeCursorTest, LeavingRestoresTheUsersCursor) {
    TKSScope scope;
    scope.SetCursor(crCross);
    scope.ShowOverrideCursor(coItem, crHandPoint);
    EXPECT_EQ(scope.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(scope.GetCursor(), crCross);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&scope, &leave);
    EXPECT_EQ(scope.cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(scope.GetCursorOverridden(coItem));
}

// Writing the read copy must reproduce the text exactly, so every changed property is both written
// and read back.
TEST(ScopeFormTest, PropertiesRoundTrip) {
    TKSScope scope;
    scope.SetColor(0xFF203040);
    scope.SetRefreshInterval(40);
    scope.SetNavigateMode(nmPan);
    scope.SetVertical(true);
    scope.SetSizeLimit(1000);
    scope.SetCursorsStayInView(false);
    scope.GetTrails()->SetColor(0xFF00FF00);
    scope.GetZooming()->SetMode(zmXAxis);
    scope.GetDataView()->GetBorder()->SetVisible(false);
    scope.GetDataView()->GetBackground()->SetUseControlColor(false);
    const std::string text = DKWriteForm(scope, "Scope1");

    TKSScope copy;
    DKReadForm(text, copy);
    EXPECT_EQ(DKWriteForm(copy, "Scope1"), text);
    EXPECT_EQ(copy.GetColor(), 0xFF203040u);
    EXPECT_EQ(copy.GetRefreshInterval(), 40u);
    EXPECT_TRUE(copy.GetVertical());
    EXPECT_EQ(copy.GetSizeLimit(), 1000u);
    EXPECT_EQ(copy.GetZooming()->GetMode(), zmXAxis);
    EXPECT_FALSE(copy.GetDataView()->GetBorder()->GetVisible());
    EXPECT_TRUE(copy.GetRecalcPending()) << "Loaded lays out again";
}

} // namespace
