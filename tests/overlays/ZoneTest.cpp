// Zones and elliptic zones: their hit distances, which zone the mouse takes, their fills and
// outlines at the pixel, the linked channels' samples they highlight, mark and read back, what
// happens when a channel or an axis they name goes, and their form.
#include "DKForm.h"
#include "channels/KSChannelData.h"
#include "common/TestImage.h"
#include "common/TestScope.h"
#include "display/KSDisplayHighlighting.h"
#include "overlays/KSDisplayZone.h"
#include "scope/KSScopeDataView.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Opaque colours (alpha FF), all different, so that each probed pixel tells fill, outline and
// point mark apart; the tests compare pixels against them exactly, with no tolerance.
constexpr TAlphaColor FillColor = 0xFF2040A0;
constexpr TAlphaColor PenColor = 0xFFE0C020;
constexpr TAlphaColor MarkColor = 0xFF10F0F0;

// A 400 x 300 scope whose main axes are fixed to 0..10 in X and 0..100 in Y, so zone corners given
// in data units land on known pixels through Pixel.
struct TZoneScope : TTestScope {
    TZoneScope() : TTestScope(400, 300) {
        FixX(0.0, 10.0);
        FixY(0.0, 100.0);
    }
    // Maps data values to widget pixels through the main X and Y axes only. Y grows upwards in
    // data, so Pixel(2, 80) lies above Pixel(2, 20) on the screen.
    TPoint Pixel(double x, double y) const {
        return {Scope.GetXAxis()->GetPosFromValue(x), Scope.GetYAxis()->GetPosFromValue(y)};
    }
    // A filled, outlined polygon through the points.
    TKSDisplayZone* Polygon(const std::vector<TKSRealPoint>& points) {
        // Each zone is appended to the scope's zone collection, and its index there is what
        // TKSDisplayZones::HitTest reports.
        TKSDisplayZone* zone = Scope.GetZones()->Add();
        for (const TKSRealPoint& p : points)
            zone->GetPoints()->Add(p.X, p.Y);
        Paint(*zone);
        return zone;
    }
    TKSDisplayEllipticZone* Ellipse(TKSRealPoint a, TKSRealPoint b) {
        TKSDisplayEllipticZone* zone = Scope.GetEllipses()->Add();
        zone->GetPoint1()->SetX(a.X);
        zone->GetPoint1()->SetY(a.Y);
        zone->GetPoint2()->SetX(b.X);
        zone->GetPoint2()->SetY(b.Y);
        Paint(*zone);
        return zone;
    }
    // Static and taking the base class, so the same solid fill and pen colour serve polygons and
    // ellipses; without the solid brush kind no fill pixels would match FillColor.
    static void Paint(TKSBasicDisplayZone& zone) {
        zone.GetBrush()->SetKind(bkSolid);
        zone.GetBrush()->SetColor(FillColor);
        zone.GetPen()->SetColor(PenColor);
    }
    // Channel 0 as a trace through (i, y[i]).
    TKSScopeChannel& Trace(const std::vector<double>& y) {
        // Uses the channel the scope already has at index 0. Only y values are given, so sample i
        // lies at x = i: Trace({10, 10, 50}) puts sample 2 at (2, 50).
        TKSScopeChannel& channel = *Scope.GetChannels()->GetItem(0);
        channel.GetData()->SetYData(y.data(), uint32_t(y.size()));
        return channel;
    }
};

} // namespace

// Distances are in pixels, and KSNoZoneHit marks a miss. A lone point is hit only when both
// offsets are under 3 px: (12, 8) against (10, 10) is 2 and 2, so 0, but an offset of exactly 3
// misses. Beyond an edge's end the distance is to the end point: (-2, 1) gives hypot(2, 1), about
// 2.236, and (24, 0) is 4 past (20, 0), so a miss. A polygon is hit near its outline, not inside
// it. For (18, 19) the top edge at 1 px beats the right edge at 2 px.
TEST(ZoneHitDistance, PolygonsAndEllipses) {
    struct Case {
        const char* What;
        std::vector<TPoint> Polygon;
        TPoint Mouse;
        double Distance;
    };
    const std::vector<TPoint> square{{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    // Each case runs through the free function directly, with no scope, and its text names the
    // case that fails.
    for (const Case& c : std::vector<Case>{
             {"no point", {}, {0, 0}, KSNoZoneHit},
             {"one point, within 3 px", {{10, 10}}, {12, 8}, 0.0},
             {"one point, 3 px off in x", {{10, 10}}, {13, 10}, KSNoZoneHit},
             {"one point, 3 px off in y", {{10, 10}}, {10, 7}, KSNoZoneHit},
             {"beside an edge", {{0, 0}, {20, 0}}, {10, 2}, 2.0},
             {"past an edge's end, within 3 px", {{0, 0}, {20, 0}}, {22, 0}, 2.0},
             {"before an edge's start", {{0, 0}, {20, 0}}, {-2, 1}, std::hypot(2.0, 1.0)},
             {"more than 3 px past the edge", {{0, 0}, {20, 0}}, {24, 0}, KSNoZoneHit},
             {"deep inside: no edge near", square, {10, 10}, KSNoZoneHit},
             {"the closing edge", square, {1, 12}, 1.0},
             {"nearest of two edges", square, {18, 19}, 1.0},
         })
        EXPECT_DOUBLE_EQ(KSPolygonHitDistance(c.Polygon, c.Mouse), c.Distance) << c.What;

    // Unlike polygons, ellipse distances beyond 3 px are still returned (10 and 5 below), and A
    // and B may come in either order. For the 20 x 10 box the centre (10, 5) is 5 away, the
    // shorter semi-axis, and (30, 5) is 10 past the right end at x = 20. A box of zero size gives
    // the larger of |dx| = 2 and |dy| = 1, and a flat box acts as a segment, in either direction.
    struct EllipseCase {
        const char* What;
        TPoint A, B, Mouse;
        double Distance;
    };
    for (const EllipseCase& c : std::vector<EllipseCase>{
             {"on the outline", {0, 0}, {20, 10}, {10, 0}, 0.0},
             {"outside along the long axis", {20, 10}, {0, 0}, {30, 5}, 10.0},
             {"the centre", {0, 0}, {20, 10}, {10, 5}, 5.0},
             {"a point: the larger difference", {5, 5}, {5, 5}, {3, 4}, 2.0},
             {"flat: beside its segment", {0, 0}, {20, 0}, {15, 2}, 2.0},
             {"flat: beyond its end", {0, 0}, {20, 0}, {25, 0}, 5.0},
             {"flat upright", {4, 0}, {4, 20}, {7, 10}, 3.0},
         })
        EXPECT_DOUBLE_EQ(KSEllipseHitDistance(c.A, c.B, c.Mouse), c.Distance) << c.What;
}

// Two identical rectangles: the mouse one pixel right of their shared left edge is equally near
// both, and index 1, the later one, is reported. The zone with no points reports KSNoZoneHit.
TEST(ZoneHitTest, LaterZoneWinsAndEmptyOrHiddenZonesAreNotHit) {
    TZoneScope s;
    TKSDisplayZones& zones = *s.Scope.GetZones();
    s.Polygon({{2, 20}, {6, 20}, {6, 80}, {2, 80}});
    s.Polygon({{2, 20}, {6, 20}, {6, 80}, {2, 80}});
    TKSDisplayZone* empty = zones.Add();
    const TPoint edge = s.Pixel(2, 50);
    int32_t index = -1;
    ASSERT_TRUE(zones.HitTest(edge.X + 1, edge.Y, index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(empty->HitTest(edge.X, edge.Y), KSNoZoneHit);
    // The nearer zone wins over a later one.
    s.Polygon({{1, 20}, {6, 20}, {6, 80}, {1, 80}});
    ASSERT_TRUE(zones.HitTest(edge.X + 1, edge.Y, index));
    EXPECT_EQ(index, 1);
    const TPoint inside = s.Pixel(4, 50);
    // At the middle of the rectangles no edge lies within 3 px, so no zone is hit even though the
    // point is inside all of them.
    EXPECT_FALSE(zones.HitTest(inside.X, inside.Y, index));
    // Hiding zone 1 leaves zone 0 at the same distance as the nearest zone that can be hit.
    zones.GetItem(1)->SetVisible(false);
    ASSERT_TRUE(zones.HitTest(edge.X + 1, edge.Y, index));
    EXPECT_EQ(index, 0);

    // Ellipses have their own collection, so this first ellipse has index 0 there. The top of its
    // outline is (5, 80), and one pixel below it is still a hit.
    TKSDisplayEllipticZone* ellipse = s.Ellipse({2, 20}, {8, 80});
    const TPoint top = s.Pixel(5, 80);
    ASSERT_TRUE(s.Scope.GetEllipses()->HitTest(top.X, top.Y + 1, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(ellipse->HitTest(top.X, top.Y), 0.0);
    // PointInZone takes data units. (2.5, 25) lies inside the bounding box but outside the
    // ellipse: ((2.5 - 5) / 3)^2 + ((25 - 50) / 30)^2 is about 0.69 + 0.69 = 1.39, which is above
    // 1.
    EXPECT_TRUE(ellipse->PointInZone(5, 50));
    EXPECT_FALSE(ellipse->PointInZone(2.5, 25));
}

TEST(ZoneHitTest, TheDataViewHighlightsTheZoneUnderTheMouse) {
    TZoneScope s;
    // The widget must be shown and exposed for QTest mouse events to reach it; Layout then runs
    // before any Pixel call turns data units into positions.
    s.Scope.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.Scope));
    s.Layout();
    TKSDisplayZone* zone = s.Polygon({{2, 20}, {6, 20}, {6, 80}, {2, 80}});
    zone->SetMouseCursor(crHandPoint);
    s.Render();
    const TPoint edge = s.Pixel(2, 50);
    // Moving onto the left edge makes the zone the data view's highlighted item and applies the
    // zone's cursor, crHandPoint, which shows as Qt::PointingHandCursor.
    QTest::mouseMove(&s.Scope, QPoint(edge.X, edge.Y));
    EXPECT_EQ(s.Scope.GetDataView()->GetHighlightInfo().Item, zone);
    EXPECT_EQ(s.Scope.cursor().shape(), Qt::PointingHandCursor);
    const TAlphaColor highlight = s.Scope.GetHighlighting()->GetZones()->GetColor();
    const QImage image = s.Render();
    // The 3-pixel highlight shows beside the zone's own 1-pixel outline.
    EXPECT_EQ(TAlphaColor(image.pixel(edge.X - 1, edge.Y)), highlight);
    // The outline is drawn over the middle column of the highlight, so the edge pixel itself keeps
    // PenColor.
    EXPECT_EQ(TAlphaColor(image.pixel(edge.X, edge.Y)), PenColor);
    // A press reaches the zone (its click, and its pressed outline until the release).
    std::vector<std::string> events;
    zone->OnClick = [&](TKSDisplaySelectableCollectionItem*) { events.push_back("click"); };
    zone->OnMouseUp = [&](TKSDisplaySelectableCollectionItem*, TMouseButton, TShiftState, float, float) {
        events.push_back("up");
    };
    QTest::mousePress(&s.Scope, Qt::LeftButton, {}, QPoint(edge.X, edge.Y));
    EXPECT_TRUE(zone->GetMouseDown());
    // While the button is held the zone stays highlighted.
    EXPECT_EQ(TAlphaColor(s.Render().pixel(edge.X - 1, edge.Y)), highlight);
    QTest::mouseRelease(&s.Scope, Qt::LeftButton, {}, QPoint(edge.X, edge.Y));
    EXPECT_FALSE(zone->GetMouseDown());
    EXPECT_EQ(events, (std::vector<std::string>{"click", "up"}));
    // Half way between the edges no outline is within reach, so the highlight item is cleared and
    // no highlight pixel is left in the view.
    QTest::mouseMove(&s.Scope, QPoint(s.Pixel(4, 50).X, edge.Y));
    EXPECT_EQ(s.Scope.GetDataView()->GetHighlightInfo().Item, nullptr);
    EXPECT_EQ(CountColour(s.Render(), s.View(), highlight), 0);
}

TEST(ZoneDrawing, FillUnderTheGridOutlineOnTopAndNothingWithoutPoints) {
    TZoneScope s;
    // A zone with no points sits before the others, and drawing it must not disturb them.
    s.Scope.GetZones()->Add(); // no points: draws nothing
    s.Polygon({{2, 20}, {6, 20}, {6, 80}, {2, 80}});
    s.Ellipse({7, 20}, {9, 80});
    const QImage image = s.Render();
    const TPoint a = s.Pixel(2, 80);
    const TPoint b = s.Pixel(6, 20);
    // a is the top-left corner on screen, because y = 80 is higher. Starting one pixel in skips
    // the left and top outline, and the right and bottom bounds exclude the other outline sides.
    // The fill must cover more than 80% of this area, which leaves room for the grid lines drawn
    // over it.
    const TRect inner{a.X + 1, a.Y + 1, b.X, b.Y};
    // The fill covers the inside but the grid lines crossing it.
    EXPECT_GT(CountColour(image, inner, FillColor), inner.Width() * inner.Height() * 8 / 10);
    // Outline pixels at mid-height on both sides show the pen drawn on top of the fill and grid.
    EXPECT_EQ(TAlphaColor(image.pixel(a.X, (a.Y + b.Y) / 2)), PenColor);
    EXPECT_EQ(TAlphaColor(image.pixel(b.X, (a.Y + b.Y) / 2)), PenColor);
    // The ellipse spans x 7..9 and y 20..80: its centre (8, 50) is filled, its top (8, 80) and its
    // left end (7, 50) are outline.
    const TPoint centre = s.Pixel(8, 50);
    EXPECT_EQ(TAlphaColor(image.pixel(centre.X, centre.Y)), FillColor);
    EXPECT_EQ(TAlphaColor(image.pixel(centre.X, s.Pixel(8, 80).Y)), PenColor);
    EXPECT_EQ(TAlphaColor(image.pixel(s.Pixel(7, 50).X, centre.Y)), PenColor);
    // Nothing outside the two zones.
    const TRect left{s.View().Left + 1, s.View().Top + 1, a.X - 1, s.View().Bottom - 1};
    EXPECT_EQ(CountColour(image, left, FillColor) + CountColour(image, left, PenColor), 0);
}

TEST(ZoneDrawing, NewZonesTakeTheLeastUsedPaletteColour) {
    TZoneScope s;
    // Zones added through the collection, with no Paint call, get pen colours from the palette;
    // the second differs from the first.
    TKSDisplayZone* first = s.Scope.GetZones()->Add();
    TKSDisplayZone* second = s.Scope.GetZones()->Add();
    EXPECT_NE(first->GetPen()->GetColor(), second->GetPen()->GetColor());
    EXPECT_EQ(first->GetPen()->GetDefaultColor(), first->GetPen()->GetColor());
    // Ellipses count among themselves.
    EXPECT_EQ(s.Scope.GetEllipses()->Add()->GetPen()->GetColor(), first->GetPen()->GetColor());
}

TEST(ZoneChannels, SamplesInsideAreHighlightedMarkedAndReadBack) {
    TZoneScope s;
    // The zone spans x 1.5..5.5 and y 30..70. Samples 2 to 5 lie there with y = 50; samples 0, 1,
    // 6 and 7 fall outside in y, and 8 to 10 fall outside in x. That gives the indexes {2, 3, 4,
    // 5}.
    TKSScopeChannel& channel = s.Trace({10, 10, 50, 50, 50, 50, 90, 90, 50, 50, 50});
    channel.SetColor(0xFFFFFFFF);
    TKSDisplayZone* zone = s.Polygon({{1.5, 30}, {5.5, 30}, {5.5, 70}, {1.5, 70}});
    // Clear brush and a white trace, so highlight pixels can only come from the link and not from
    // the zone's fill.
    zone->GetBrush()->SetKind(bkClear);
    TKSDisplayZoneChannelLink* link = zone->GetChannels()->Add(&channel);
    link->GetHighlighting()->SetColor(0xFFFF00FF);
    EXPECT_EQ(&link->GetZone(), zone);
    EXPECT_EQ(link->GetData()->GetDataIndexes(), (std::vector<int32_t>{2, 3, 4, 5}));
    EXPECT_EQ(link->GetData()->GetSize(), 4u);
    // GetData holds the indexes right away, while the draw set stays empty until the Render below
    // takes it; the snapshot then holds the same four indexes, the last being 5.
    EXPECT_EQ(link->GetData()->GetDrawSize(), 0u); // no draw set taken yet
    QImage image = s.Render();
    EXPECT_EQ(link->GetData()->GetDrawDataIndexes(), (std::vector<int32_t>{2, 3, 4, 5}));
    const IKSIntegerBuffer snapshot = link->GetData()->GetDrawDataSnapshot()->GetIndexData();
    EXPECT_EQ(snapshot->GetCount(), 4u);
    EXPECT_EQ(snapshot->GetItem(3), 5);

    // The highlight shows inside the zone only, beside the trace.
    const TPoint lo = s.Pixel(1.5, 70);
    const TPoint hi = s.Pixel(5.5, 30);
    const TRect inside{lo.X + 1, lo.Y + 1, hi.X, hi.Y};
    EXPECT_GT(CountColour(image, inside, 0xFFFF00FF), 0);
    // The count over the whole view equals the count inside the zone, so there is no highlight
    // pixel outside it.
    EXPECT_EQ(CountColour(image, s.View(), 0xFFFF00FF), CountColour(image, inside, 0xFFFF00FF));
    link->GetHighlighting()->SetEnabled(false);
    EXPECT_EQ(CountColour(s.Render(), s.View(), 0xFFFF00FF), 0);

    // The zone's point shapes, at the samples inside it only; registered only while visible.
    EXPECT_TRUE(channel.GetZoneLinks().empty());
    link->GetPoints()->SetUseChannelColor(false);
    link->GetPoints()->SetShape(psSquare);
    link->GetPoints()->GetPen()->SetColor(MarkColor);
    link->GetPoints()->GetBrush()->SetColor(MarkColor);
    link->GetPoints()->SetVisible(true);
    EXPECT_EQ(channel.GetZoneLinks().size(), 1u);
    image = s.Render();
    // Four marked samples, each needing more than 20 pixels of MarkColor; the whole-view check
    // that follows confirms every mark lies inside the zone.
    EXPECT_GT(CountColour(image, inside, MarkColor), 4 * 20);
    EXPECT_EQ(CountColour(image, s.View(), MarkColor), CountColour(image, inside, MarkColor));
    // Hiding the zone removes its marks from the render although the link's points stay visible.
    zone->SetVisible(false);
    EXPECT_EQ(CountColour(s.Render(), s.View(), MarkColor), 0);
    link->GetPoints()->SetVisible(false);
    EXPECT_TRUE(channel.GetZoneLinks().empty());
}

TEST(ZoneChannels, DeletingAChannelOrAnAxisLeavesNothingDangling) {
    TZoneScope s;
    // A second channel and an additional Y axis, so each zone can link to a channel that goes and
    // one that stays, and can sit on an axis that goes.
    s.Scope.GetChannels()->Add();
    s.Y().GetAdditionalAxes()->Add();
    TKSDisplayAxis* extra = s.Scope.GetYAxes().GetItem(1);
    TKSScopeChannel* doomed = s.Scope.GetChannels()->GetItem(0);
    TKSScopeChannel* kept = s.Scope.GetChannels()->GetItem(1);
    TKSDisplayZone* zone = s.Polygon({{1, 10}, {9, 10}, {5, 90}});
    TKSDisplayEllipticZone* ellipse = s.Ellipse({1, 10}, {9, 90});
    for (TKSBasicDisplayZone* z :
         {static_cast<TKSBasicDisplayZone*>(zone), static_cast<TKSBasicDisplayZone*>(ellipse)}) {
        z->SetYAxis(extra);
        // Only the link to the doomed channel has visible points, so that channel holds zone links
        // when it is deleted.
        z->GetChannels()->Add(doomed)->GetPoints()->SetVisible(true);
        z->GetChannels()->Add(kept);
    }
    // After the deletion each zone keeps just its link to the kept channel, which is now channel 0
    // of the scope.
    s.Scope.GetChannels()->Delete(0);
    for (TKSBasicDisplayZone* z :
         {static_cast<TKSBasicDisplayZone*>(zone), static_cast<TKSBasicDisplayZone*>(ellipse)}) {
        ASSERT_EQ(z->GetChannels()->GetCount(), 1);
        EXPECT_EQ(z->GetChannels()->GetItem(0)->GetChannel(), kept);
    }
    // Deleting the additional axis puts both zones back on the main Y axis, index 0, and the
    // Render that follows draws with that axis.
    s.Y().GetAdditionalAxes()->Delete(0);
    EXPECT_EQ(zone->GetYAxis(), s.Scope.GetYAxis());
    EXPECT_EQ(ellipse->GetYAxisIndex(), 0);
    s.Render();
    // A zone that goes leaves its channel's zone links.
    zone->GetChannels()->GetItem(0)->GetPoints()->SetVisible(true);
    EXPECT_EQ(kept->GetZoneLinks().size(), 1u);
    // Deleting the polygon, which holds the kept channel's only registered link, empties that
    // channel's zone links.
    s.Scope.GetZones()->Delete(0);
    EXPECT_TRUE(kept->GetZoneLinks().empty());
}

TEST(ZoneForm, RoundTripWithAnAdditionalAxisAndChannelsByIndex) {
    TZoneScope s;
    // With the channel the scope already has, there are four channels, 0 to 3, so the links below
    // name channels by index 2 and 3.
    for (int i = 0; i < 3; ++i)
        s.Scope.GetChannels()->Add();
    s.X().GetAdditionalAxes()->Add();
    s.Y().GetAdditionalAxes()->Add();
    TKSDisplayZone* zone = s.Polygon({{1, 10}, {9, 10.5}, {5, 90}});
    zone->SetName("Zone1");
    zone->SetYAxisIndex(1);
    zone->SetMouseCursor(crHandPoint);
    TKSDisplayZoneChannelLink* link = zone->GetChannels()->Add(s.Scope.GetChannels()->GetItem(2));
    link->GetPoints()->SetVisible(true);
    link->GetHighlighting()->SetColor(0xFF0000FF);
    TKSDisplayEllipticZone* ellipse = s.Ellipse({1, 10}, {9, 90});
    ellipse->SetXAxisIndex(1);
    ellipse->GetChannels()->Add(s.Scope.GetChannels()->GetItem(3));

    const std::string form = DKWriteForm(s.Scope, "Scope1");
    EXPECT_NE(form.find("Zones = <"), std::string::npos) << form;
    EXPECT_NE(form.find("Ellipses = <"), std::string::npos) << form;
    // Links are written as channel indexes, not as references, and the read below resolves them
    // against the copy's own channels.
    EXPECT_NE(form.find("ChannelIndex = (2)"), std::string::npos) << form;
    TKSScope copy;
    DKReadForm(form, copy);
    // Writing the copy gives the same text, so every property written comes back. The checks below
    // confirm the axis index, the 10.5 coordinate and the channel links point into the copy's own
    // objects.
    EXPECT_EQ(DKWriteForm(copy, "Scope1"), form);
    TKSDisplayZone* z = copy.GetZones()->GetItem(0);
    EXPECT_EQ(z->GetYAxis(), copy.GetYAxes().GetItem(1));
    EXPECT_EQ(z->GetPoints()->GetItem(1)->GetY(), 10.5);
    EXPECT_EQ(z->GetMouseCursor(), crHandPoint);
    TKSScopeChannel* linked = copy.GetChannels()->GetItem(2);
    EXPECT_EQ(z->GetChannels()->GetItem(0)->GetChannel(), linked);
    // Reading a link with visible points registers it with its channel, as setting it in code
    // does.
    EXPECT_EQ(linked->GetZoneLinks().size(), 1u);
    EXPECT_EQ(copy.GetEllipses()->GetItem(0)->GetXAxis(), copy.GetXAxes().GetItem(1));
    EXPECT_EQ(copy.GetEllipses()->GetItem(0)->GetChannels()->GetItem(0)->GetChannel(),
              copy.GetChannels()->GetItem(3));
    // Empty collections are not written.
    TKSScope plain;
    // A scope with no zones or ellipses writes no "Zones" entry at all.
    EXPECT_EQ(DKWriteForm(plain, "Scope1").find("Zones"), std::string::npos);
}
