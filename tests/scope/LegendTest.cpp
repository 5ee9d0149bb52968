// The legend: its groups' sizes, hovering and clicking lines by real mouse input, the scroll
// buttons with their repeat, user groups, image renderings and forms.
#include "DKForm.h"
#include "common/TestImage.h"
#include "common/TestScope.h"
#include "display/KSDisplayHighlighting.h"
#include "overlays/KSCursorChannelLink.h"
#include "overlays/KSDisplayZone.h"
#include "overlays/KSScopeMarkers.h"
#include "scope/KSScopeDataView.h"
#include "scope/KSScopeLegendView.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A scope that records the clicks its legend leaves unhandled.
struct TClickScope : TKSScope {
    void DoLegendClick(int32_t group, int32_t item) override { Clicks.emplace_back(group, item); }
    std::vector<std::pair<int32_t, int32_t>> Clicks;
};

struct TLegendScope {
    explicit TLegendScope(int32_t width = 500, int32_t height = 300) {
        Scope.SetBounds(0, 0, width, height);
        Layout();
    }
    void Layout() {
        Scope.InvalidateRecalc();
        Scope.RecalculateViewRects();
    }
    TKSScopeLegendView& Legend() { return *Scope.GetLegend(); }
    TKSLegendMetrics Metrics() { return Legend().GetMetrics(Scope.GetBitmapCanvas()); }
    // The row of item `line` (0-based over the visible lines) of the first group, as drawn.
    int32_t RowOfFirstGroupLine(int32_t line) {
        const TKSLegendMetrics m = Metrics();
        const int32_t first = std::max(m.Line / 2 + 2, 6 + m.CaptionHalf);
        return Legend().GetDrawRect().Top + first - 6 + m.CaptionLine + line * m.Line;
    }
    // An image rendering (no hover frames, no scroll buttons).
    QImage Image() {
        QImage image = DKMakeBitmap(Scope.GetWidth(), Scope.GetHeight());
        Scope.CopyToBitmap(image);
        return image;
    }
    void Show() {
        Scope.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Scope));
        Layout();
    }

    TClickScope Scope;
};

} // namespace

TEST(LegendLayout, GroupsTakeTheRoomOfTheirVisibleLines) {
    TLegendScope s;
    TKSScopeLegendView& legend = s.Legend();
    ASSERT_EQ(legend.GetGroups().size(), 8u);
    EXPECT_EQ(legend.GetGroups()[0], legend.GetChannels());
    EXPECT_EQ(legend.GetGroups()[7], legend.GetLabels());
    EXPECT_EQ(s.Scope.GetViews().GetItem(1), &legend) << "the legend follows the title";
    const TKSLegendMetrics m = s.Metrics();
    // Only the default channel: one group, its caption line 6 pixels short.
    EXPECT_EQ(legend.GetViewHeight(), m.CaptionLine - 6 + m.Line);
    TDKCanvas& canvas = s.Scope.GetBitmapCanvas();
    int32_t nameWidth = 0;
    {
        TDKFontScope font(canvas, *legend.GetFont());
        nameWidth = canvas.TextWidth("A rather long channel name");
    }
    s.Scope.GetChannels()->GetItem(0)->SetName("A rather long channel name");
    s.Layout();
    EXPECT_EQ(legend.GetDefaultSize().X, nameWidth + 30);
    EXPECT_EQ(legend.GetDrawRect().Width(), nameWidth + 30);

    // A second group adds its caption, its lines and one line of gap.
    s.Scope.GetCursors()->Add();
    s.Scope.GetCursors()->Add()->SetVisible(false);
    EXPECT_EQ(legend.GetViewHeight(), 2 * (m.CaptionLine - 6 + m.Line) + m.Line);
    // A group whose lines are all hidden, or a hidden group, takes no room.
    s.Scope.GetCursors()->GetItem(0)->SetVisible(false);
    EXPECT_EQ(legend.GetViewHeight(), m.CaptionLine - 6 + m.Line);
    legend.GetChannels()->SetVisible(false);
    s.Layout();
    EXPECT_EQ(legend.GetViewHeight(), 0);
    EXPECT_EQ(legend.GetDefaultSize().X, 0);
}

// Hovering a line highlights its item in the plot; a click runs OnItemClick, then (unhandled) the
// display's DoLegendClick at that group and item.
TEST(LegendMouse, HoverHighlightsAndClickOpensTheItem) {
    TLegendScope s;
    s.Scope.GetCursors()->Add()->SetName("Cursor A");
    s.Show();
    TKSScopeLegendView& legend = s.Legend();
    TKSScopeChannel* channel = s.Scope.GetChannels()->GetItem(0);
    const TRect r = legend.GetDrawRect();
    const QPoint line(r.Left + 30, s.RowOfFirstGroupLine(0));
    QTest::mouseMove(&s.Scope, line);
    EXPECT_EQ(legend.GetChannels()->GetHoveredItem(), 0);
    EXPECT_TRUE(channel->GetHighlighted());
    const TAlphaColor over = legend.GetButtons()->GetMouseOverColor();
    s.Scope.RefreshView();
    s.Scope.repaint();
    EXPECT_GT(CountColour(s.Scope.GetBitmap(), r, over), 20) << "the hovered line is framed";
    EXPECT_EQ(CountColour(s.Image(), r, over), 0) << "not in an image";

    std::vector<int32_t> clicked;
    legend.GetChannels()->OnItemClick = [&](TKSBasicLegendGroup*, int32_t index, bool& handled) {
        clicked.push_back(index);
        handled = clicked.size() == 1;
    };
    QTest::mouseClick(&s.Scope, Qt::LeftButton, {}, line);
    EXPECT_TRUE(s.Scope.Clicks.empty()) << "handled";
    QTest::mouseClick(&s.Scope, Qt::LeftButton, {}, line);
    EXPECT_EQ(clicked, (std::vector<int32_t>{0, 0}));
    ASSERT_EQ(s.Scope.Clicks.size(), 1u);
    EXPECT_EQ(s.Scope.Clicks[0], (std::pair<int32_t, int32_t>{0, 0}));

    // Off the lines nothing is hovered and the highlight ends.
    QTest::mouseMove(&s.Scope, QPoint(r.Left + 30, r.Bottom - 5));
    EXPECT_EQ(legend.GetChannels()->GetHoveredItem(), -1);
    EXPECT_FALSE(channel->GetHighlighted());
}

// A zone's or an ellipse's legend line outlines it in the plot as the mouse over it would.
TEST(LegendMouse, HoveringAZoneLineOutlinesTheZone) {
    for (bool ellipse : {false, true}) {
        SCOPED_TRACE(ellipse ? "ellipse" : "zone");
        TLegendScope s;
        s.Legend().GetChannels()->SetVisible(false); // the zones' group comes first
        const TKSValuePair x = s.Scope.GetXAxis()->GetDataZoomed();
        const TKSValuePair y = s.Scope.GetYAxis()->GetDataZoomed();
        const auto at = [](TKSValuePair r, double f) { return r.Min + f * (r.Max - r.Min); };
        TKSBasicDisplayZone* zone = nullptr;
        if (ellipse) {
            TKSDisplayEllipticZone* e = s.Scope.GetEllipses()->Add();
            e->GetPoint1()->SetX(at(x, 0.3));
            e->GetPoint1()->SetY(at(y, 0.3));
            e->GetPoint2()->SetX(at(x, 0.7));
            e->GetPoint2()->SetY(at(y, 0.7));
            zone = e;
        } else {
            TKSDisplayZone* z = s.Scope.GetZones()->Add();
            for (auto [fx, fy] : {std::pair{0.3, 0.3}, {0.7, 0.3}, {0.5, 0.7}})
                z->GetPoints()->Add(at(x, fx), at(y, fy));
            zone = z;
        }
        s.Show();
        const TRect plot = s.Scope.GetDataViewRect();
        const TAlphaColor highlight = s.Scope.GetHighlighting()->GetZones()->GetColor();
        s.Scope.repaint();
        const int32_t before = CountColour(s.Scope.GetBitmap(), plot, highlight);
        const QPoint line(s.Legend().GetDrawRect().Left + 30, s.RowOfFirstGroupLine(0));
        QTest::mouseMove(&s.Scope, line);
        EXPECT_TRUE(zone->GetHighlighted());
        s.Scope.repaint();
        EXPECT_GT(CountColour(s.Scope.GetBitmap(), plot, highlight), before + 50);
        QTest::mouseMove(&s.Scope, QPoint(plot.Left + 2, plot.Top + 2));
        EXPECT_FALSE(zone->GetHighlighted());
    }
}

// A user group lists its own items; their clicks never open the setup dialog.
TEST(LegendCustomGroups, ItemsAndClicks) {
    TLegendScope s;
    s.Legend().GetChannels()->SetVisible(false);
    TKSLegendGroupCollectionItem* custom = s.Legend().GetCustomGroups()->Add();
    TKSCustomLegendItem* item = custom->GetItems()->Add();
    EXPECT_EQ(item->GetName(), "Item1");
    EXPECT_EQ(custom->GetItems()->Add()->GetName(), "Item2");
    item->GetPen()->SetColor(0xFF00C0C0);
    EXPECT_EQ(s.Legend().GetGroups().back(), custom->GetLegendGroup());
    s.Show();
    QTest::mouseClick(&s.Scope, Qt::LeftButton, {},
                      QPoint(s.Legend().GetDrawRect().Left + 30, s.RowOfFirstGroupLine(0)));
    EXPECT_TRUE(s.Scope.Clicks.empty());
    EXPECT_GT(CountColour(s.Image(), s.Legend().GetDrawRect(), 0xFF00C0C0), 10) << "its sample";

    const std::string form = DKWriteForm(s.Scope, "Scope1");
    TKSScope copy;
    DKReadForm(form, copy);
    EXPECT_EQ(DKWriteForm(copy, "Scope1"), form);
    ASSERT_EQ(copy.GetLegend()->GetCustomGroups()->GetCount(), 1);
    EXPECT_EQ(copy.GetLegend()->GetGroups().size(), 9u);
    s.Legend().GetCustomGroups()->Delete(0);
    EXPECT_EQ(s.Legend().GetGroups().size(), 8u);
}

// The scroll buttons show while the mouse is in an overflowing legend: down scrolls 10 pixels at
// once, then repeats; up is disabled at the top.
TEST(LegendScroll, ButtonsScrollAndRepeat) {
    TLegendScope s(500, 200);
    for (int32_t i = 0; i < 30; ++i)
        s.Scope.GetChannels()->Add();
    s.Show();
    TKSScopeLegendView& legend = s.Legend();
    ASSERT_TRUE(legend.Overflows());
    const TRect r = legend.GetDrawRect();
    const QPoint up(r.Right - 3 - 8, r.Top + 8);
    const QPoint down(r.Right - 3 - 8, r.Bottom - 3 - 8);
    QTest::mouseMove(&s.Scope, up);
    EXPECT_EQ(legend.GetScrollButton(), 0) << "up cannot scroll at the top";
    QTest::mousePress(&s.Scope, Qt::LeftButton, {}, up);
    EXPECT_EQ(legend.GetScrollOffset(), 0);
    QTest::mouseRelease(&s.Scope, Qt::LeftButton, {}, up);

    QTest::mouseMove(&s.Scope, down);
    EXPECT_EQ(legend.GetScrollButton(), 2);
    QTest::mousePress(&s.Scope, Qt::LeftButton, {}, down);
    EXPECT_EQ(legend.GetScrollOffset(), 10);
    EXPECT_EQ(legend.GetRepeatTimer().GetInterval(), 400u);
    legend.GetRepeatTimer().OnTimer();
    legend.GetRepeatTimer().OnTimer();
    EXPECT_EQ(legend.GetScrollOffset(), 30);
    EXPECT_EQ(legend.GetRepeatTimer().GetInterval(), 50u);
    QTest::mouseRelease(&s.Scope, Qt::LeftButton, {}, down);
    EXPECT_FALSE(legend.GetRepeatTimer().GetEnabled());
    // Scrolling stops once the last line fits.
    for (int32_t i = 0; i < 200; ++i)
        legend.GetRepeatTimer().OnTimer();
    EXPECT_FALSE(legend.Overflows());
    const int32_t end = legend.GetScrollOffset();
    legend.GetRepeatTimer().OnTimer();
    EXPECT_EQ(legend.GetScrollOffset(), end);
}
