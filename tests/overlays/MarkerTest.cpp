// Markers: free markers at axis values and channel markers at samples, their groups' look, hit
// boxes, dragging by real mouse input, samples scrolling out, and forms.
#include "DKForm.h"
#include "KSCoordinateMode.h"
#include "channels/KSChannelData.h"
#include "common/TestImage.h"
#include "common/TestScope.h"
#include "display/KSDefaultColors.h"
#include "display/KSDisplayHighlighting.h"
#include "overlays/KSScopeMarkers.h"
#include "scope/KSScopeDataView.h"

#include <QTest>
#include <gtest/gtest.h>

#include <numeric>

namespace {

constexpr TAlphaColor MarkerColor = 0xFF00FFFF;

// A 400 by 300 test scope with both axes fixed to 0 ... 100, so every marker test can turn axis
// values into expected pixels with PixelOf.
struct TMarkerScope : TTestScope {
    TMarkerScope() : TTestScope(400, 300) {
        FixX(0.0, 100.0);
        FixY(0.0, 100.0);
    }
    // Pen and brush get the same colour so that outline and fill are counted together when a test
    // looks for MarkerColor in the rendered image.
    TKSScopeMarkerGroup* AddGroup(TKSDisplayMarkerShape shape = msRectangle) {
        TKSScopeMarkerGroup* group = Scope.GetMarkerGroups()->Add();
        group->SetShape(shape);
        group->GetPen()->SetColor(MarkerColor);
        group->GetBrush()->SetColor(MarkerColor);
        return group;
    }
    TKSScopeMarker* AddMarker(TKSScopeMarkerGroup& group, double x, double y) {
        TKSScopeMarker* marker = group.GetMarkers()->Add();
        marker->GetPosition()->SetX(x);
        marker->GetPosition()->SetY(y);
        return marker;
    }
    // A channel with Y = i over the samples 0 ... count - 1.
    TKSScopeChannel* Ramp(int32_t count) {
        // Overwrites the data of the first channel, so a channel marker's sample index and its Y
        // value are the same number.
        TKSScopeChannel* channel = Scope.GetChannels()->GetItem(0);
        std::vector<double> y(size_t(count), 0.0);
        std::iota(y.begin(), y.end(), 0.0);
        channel->GetData()->SetYData(y.data(), uint32_t(count));
        return channel;
    }
    // This is where a marker at (x, y) is expected to be drawn in a horizontal display; the
    // vertical case is worked out by hand in the hit box test.
    TPoint PixelOf(double x, double y) { return {X().ScaleToPixel(x), Y().ScaleToPixel(y)}; }
    // Mouse tests need a real, exposed window, so it waits for exposure before Layout and Render;
    // otherwise QTest events would reach a view that has no geometry yet.
    void Show() {
        Scope.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Scope));
        Layout();
        Render();
    }
};

} // namespace

// Hit boxes are measured from the pixel stored at the last render, which stays {-1, -1} until the
// marker has been drawn once.
TEST(MarkerHitBox, ByShapeAroundWhereItWasDrawn) {
    TMarkerScope s;
    TKSScopeMarkerGroup* group = s.AddGroup();
    group->SetSize(5);
    TKSScopeMarker* marker = s.AddMarker(*group, 50.0, 50.0);
    EXPECT_FALSE(marker->HitTest(0, 0)) << "never drawn";
    EXPECT_EQ(marker->GetDrawnPixel(), (TPoint{-1, -1}));
    s.Render();
    const TPoint p = marker->GetDrawnPixel();
    ASSERT_EQ(p, s.PixelOf(50.0, 50.0));
    struct TCase {
        TKSDisplayMarkerShape Shape;
        TPoint In, Out; // offsets from the marker pixel
    };
    // In lies on or just inside the box and Out just outside it; for msRectangle at size 5, {5,
    // -5} is on the corner and {6, 0} is one pixel past the edge, so the box spans 11 by 11
    // pixels. The triangles reach 10 pixels towards their point and miss 1 pixel on the other
    // side.
    const TCase cases[] = {
        {msRectangle, {5, -5}, {6, 0}},      {msPlus, {3, 3}, {4, 0}},
        {msPoint, {-3, -3}, {0, -4}},        {msTriangleBelow, {0, 10}, {0, -1}},
        {msTriangleAbove, {0, -10}, {0, 1}}, {msTriangleRight, {10, 0}, {-1, 0}},
        {msTriangleLeft, {-10, 0}, {1, 0}},  {msHorizontalStroke, {5, 3}, {0, 4}},
        {msVerticalStroke, {3, 5}, {4, 0}},  {TKSDisplayMarkerShape(20), {3, -3}, {4, 4}},
    };
    // No render runs between shapes: HitTest uses the stored pixel and the group's current shape,
    // so changing the shape alone moves the box.
    for (const TCase& c : cases) {
        group->SetShape(c.Shape);
        EXPECT_TRUE(marker->HitTest(p.X + c.In.X, p.Y + c.In.Y)) << c.Shape;
        EXPECT_FALSE(marker->HitTest(p.X + c.Out.X, p.Y + c.Out.Y)) << c.Shape;
    }
    // A small symbol is still hit 3 pixels around; the group answers with its first marker hit.
    group->SetShape(msEllipse);
    group->SetSize(1);
    EXPECT_TRUE(marker->HitTest(p.X + 3, p.Y - 3));
    TKSBasicDisplayMarker* hit = nullptr;
    // The group collection returns the group that was hit and hands the marker back through the
    // out parameter.
    EXPECT_EQ(s.Scope.GetMarkerGroups()->HitTest(p.X, p.Y, hit), group);
    EXPECT_EQ(hit, marker);
    // A hidden group is skipped, so the same point now hits nothing.
    group->SetVisible(false);
    EXPECT_EQ(s.Scope.GetMarkerGroups()->HitTest(p.X, p.Y, hit), nullptr);

    // A vertical display turns the symbol, and its hit box with it.
    group->SetVisible(true);
    group->SetShape(msTriangleBelow);
    group->SetSize(5);
    // Layout must run again after switching orientation; in the vertical display the X value is
    // placed on the vertical pixel axis, which is why v is built from Y's scale first and X's
    // scale second.
    s.Scope.SetVertical(true);
    s.Layout();
    s.Render();
    const TPoint v = marker->GetDrawnPixel();
    EXPECT_EQ(v, (TPoint{s.Y().ScaleToPixel(50.0), s.X().ScaleToPixel(50.0)}));
    // The triangle that pointed down now reaches 10 pixels to the right, and the spot 10 pixels
    // below is missed.
    EXPECT_TRUE(marker->HitTest(v.X + 10, v.Y));
    EXPECT_FALSE(marker->HitTest(v.X, v.Y + 10));
}

TEST(MarkerDrawing, SymbolCrossHairLinesAndLabel) {
    TMarkerScope s;
    TKSScopeMarkerGroup* group = s.AddGroup(msRectangle);
    // Default label placement: mode cmoRightTop, 4 pixels horizontal offset and none vertical.
    const TKSDisplayMarkerLabelPosition& place = *group->GetLabels()->GetPosition();
    EXPECT_EQ(place.GetCoordinateMode(), cmoRightTop);
    EXPECT_EQ(place.GetCX(), 4);
    EXPECT_EQ(place.GetCY(), 0);
    group->SetSize(4);
    group->GetCrosshairLines()->GetLeft()->SetVisible(true);
    group->GetCrosshairLines()->GetLeft()->GetPen()->SetColor(0xFFFF00FF);
    group->GetLabels()->SetText("M");
    group->GetLabels()->GetFont()->SetColor(0xFFFFFFFF);
    group->GetLabels()->GetFont()->SetSize(14);
    s.AddMarker(*group, 50.0, 50.0);
    const QImage image = s.Render();
    const TPoint p = s.PixelOf(50.0, 50.0);
    // Size 4 covers p - 4 ... p + 4 inclusive; the rectangle's right and bottom are exclusive, so
    // it counts 9 by 9 = 81 pixels.
    EXPECT_EQ(CountColour(image, {p.X - 4, p.Y - 4, p.X + 5, p.Y + 5}, MarkerColor), 81)
        << "filled 9 x 9 box";
    const TRect view = s.Scope.GetOverlayRect();
    // Only the left crosshair is visible; it fills every pixel from the overlay's left edge up to
    // p.X - 5, just outside the symbol, and nothing on the right.
    EXPECT_EQ(CountColour(image, {view.Left, p.Y, p.X - 5, p.Y + 1}, 0xFFFF00FF), p.X - 5 - view.Left)
        << "the left line runs from the edge to the symbol";
    EXPECT_EQ(CountColour(image, {p.X + 5, p.Y, view.Right, p.Y + 1}, 0xFFFF00FF), 0);
    // The label's cell lies above and to the right (mode 3, 4 pixels away).
    int32_t right = 0, left = 0;
    // Scans 30 rows above the marker, 5 ... 29 pixels to each side; the white font makes text
    // pixels the only bright ones there.
    for (int32_t y = p.Y - 30; y < p.Y; ++y)
        for (int32_t dx = 5; dx < 30; ++dx) {
            right += qGray(image.pixel(p.X + dx, y)) > 160;
            left += qGray(image.pixel(p.X - dx, y)) > 160;
        }
    EXPECT_GT(right, 10);
    EXPECT_EQ(left, 0);
}

TEST(MarkerLabel, CoordinateModesPlaceTheText) {
    const TPoint anchor{100, 50};
    const TPoint size{20, 10};
    struct TCase {
        TKSCoordinateMode Mode;
        TPoint Origin;
    };
    // Anchor (100, 50), size 20 by 10, offsets 4 and 2: left modes give X 100 - 4 - 20 = 76 and
    // right modes give 104; centre gives 100 - 10 + 4 = 94. Top gives Y 50 - 2 - 10 = 38, bottom
    // gives 52, centre gives 50 - 5 + 2 = 47.
    const TCase cases[] = {
        {cmoLeftTop, {76, 38}},   {cmoLeftBottom, {76, 52}},   {cmoLeftCenter, {76, 47}},
        {cmoRightTop, {104, 38}}, {cmoRightBottom, {104, 52}}, {cmoRightCenter, {104, 47}},
        {cmoCenterTop, {94, 38}}, {cmoCenterBottom, {94, 52}}, {cmoCenterCenter, {94, 47}}};
    for (const TCase& c : cases)
        EXPECT_EQ(KSCoordinateModeOrigin(c.Mode, anchor, size, 4, 2), c.Origin) << c.Mode;
}

TEST(MarkerGroups, PaletteColoursAndHighlight) {
    TMarkerScope s;
    TKSScopeMarkerGroups& groups = *s.Scope.GetMarkerGroups();
    const std::vector<TAlphaColor>& palette = GLGetDefaultColors();
    // Each new group takes the next default colour for both pen and brush.
    for (size_t i = 0; i < 3; ++i) {
        TKSScopeMarkerGroup* group = groups.Add();
        EXPECT_EQ(group->GetPen()->GetColor(), palette[i]);
        EXPECT_EQ(group->GetBrush()->GetColor(), palette[i]);
    }
    // A freed colour is the least used again.
    groups.GetItem(1)->GetPen()->SetColor(palette[0]);
    EXPECT_EQ(groups.Add()->GetPen()->GetColor(), palette[1]);

    // Highlighted from the legend, every marker of the group is drawn highlighted.
    TKSScopeMarkerGroup* group = groups.GetItem(0);
    TKSScopeMarker* marker = s.AddMarker(*group, 50.0, 50.0);
    EXPECT_FALSE(marker->GetHighlighted());
    // Highlighting the group is reported by each of its markers, and the render uses the scope's
    // marker highlight colour around the symbol.
    group->SetHighlighted(true);
    EXPECT_TRUE(marker->GetHighlighted());
    EXPECT_TRUE(group->GetHighlighted());
    const TAlphaColor highlight = s.Scope.GetHighlighting()->GetMarkers()->GetColor();
    const TPoint p = s.PixelOf(50.0, 50.0);
    group->SetShape(msRectangle);
    EXPECT_GT(CountColour(s.Render(), {p.X - 5, p.Y - 5, p.X + 6, p.Y + 6}, highlight), 0);
    group->SetHighlighted(false);
    EXPECT_FALSE(marker->GetHighlighted());
}

TEST(ChannelMarkers, AddAtAGroupIndexOrTheLastGroup) {
    TMarkerScope s;
    TKSScopeChannel* channel = s.Ramp(50);
    TKSScopeChannelMarkers& markers = *channel->GetMarkers();
    try {
        // With no group yet, AddMarkerAt throws EListError with the index in its message and adds
        // nothing.
        markers.AddMarkerAt(0, 3.0);
        FAIL() << "no group yet";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "Index out of range : 0");
    }
    EXPECT_EQ(markers.GetCount(), 0);
    // A marker made directly joins the last group, made for it when there is none.
    TKSScopeChannelMarker* first = markers.Add();
    ASSERT_EQ(s.Scope.GetMarkerGroups()->GetCount(), 1);
    EXPECT_EQ(first->GetMarkerGroup(), s.Scope.GetMarkerGroups()->GetItem(0));
    s.Scope.GetMarkerGroups()->Add();
    // There are two groups now, so index 2 is one past the end and -1 is below it; both throw, and
    // the count stays at 1.
    EXPECT_THROW(markers.AddMarkerAt(2, 1.0), EListError);
    EXPECT_THROW(markers.AddMarkerAt(-1, 1.0), EListError);
    EXPECT_EQ(markers.GetCount(), 1);
    // On a 50-sample ramp the marker is placed at position 50.0, the sample count.
    TKSScopeChannelMarker* atCurrent = markers.AddMarkerAtCurrentPos(0);
    EXPECT_EQ(atCurrent->GetPosition(), 50.0);
    EXPECT_EQ(atCurrent->GetMarkerGroup(), s.Scope.GetMarkerGroups()->GetItem(0));
    // GetAllMarkers includes the group's channel markers: first and atCurrent.
    EXPECT_EQ(s.Scope.GetMarkerGroups()->GetItem(0)->GetAllMarkers().size(), 2u);
}

// Drawn at its sample: on a ramp Y = i the marker at sample 30 stands at (30, 30).
TEST(ChannelMarkers, DrawnAtTheirSampleAndFollowItWhenDataScroll) {
    TMarkerScope s;
    // The size limit keeps at most 100 samples, so adding 10 drops the 10 oldest.
    s.Scope.SetSizeLimit(100);
    TKSScopeChannel* channel = s.Ramp(100);
    s.AddGroup(msRectangle);
    TKSScopeChannelMarker* marker = channel->GetMarkers()->AddMarkerAt(0, 30.0);
    TKSScopeChannelMarker* early = channel->GetMarkers()->AddMarkerAt(0, 5.0);
    s.Render();
    EXPECT_EQ(marker->GetDrawnPixel(), s.PixelOf(30.0, 30.0));
    // Ten new samples push ten old ones out: the marker stays on its sample (X 30, Y 30), now
    // index 20.
    std::vector<double> more(10, 500.0);
    channel->GetData()->AddYData(more.data(), 10);
    s.Render();
    // The position is an index into the current data: 30 - 10 = 20. The drawn pixel stays at (30,
    // 30), the same sample as before.
    EXPECT_EQ(marker->GetPosition(), 20.0);
    EXPECT_EQ(marker->GetDrawnPixel(), s.PixelOf(30.0, 30.0));
    // A marker whose sample left the channel goes with it.
    EXPECT_EQ(channel->GetMarkers()->GetCount(), 1);
    EXPECT_EQ(channel->GetMarkers()->GetItem(0), marker);
    (void)early;
    // A hidden channel's markers are not hit.
    channel->SetVisible(false);
    s.Render();
    // A hidden channel's markers get the never-drawn pixel back.
    EXPECT_EQ(marker->GetDrawnPixel(), (TPoint{-1, -1}));
}

TEST(MarkerDrag, FreeMarkerDraggedByTheMouseReportsOnce) {
    TMarkerScope s;
    s.Show();
    TKSScopeMarkerGroup* group = s.AddGroup(msRectangle);
    TKSScopeMarker* marker = s.AddMarker(*group, 50.0, 50.0);
    s.Render();
    const TPoint from = s.PixelOf(50.0, 50.0);
    const QPoint press(from.X, from.Y), release(from.X + 40, from.Y - 30);
    TKSHighlightInfo& info = s.Scope.GetDataView()->GetHighlightInfo();

    // Without CanDrag and mouse events the press does not reach the marker.
    QTest::mouseMove(&s.Scope, press);
    // Hovering alone sets the highlight item to the group and the sub item to the marker.
    EXPECT_EQ(info.Item, group);
    EXPECT_EQ(info.SubItem, marker);
    QTest::mousePress(&s.Scope, Qt::LeftButton, {}, press);
    EXPECT_EQ(info.DragMarker, nullptr);
    QTest::mouseRelease(&s.Scope, Qt::LeftButton, {}, press);

    group->SetCanDrag(true);
    std::vector<std::pair<TKSRealPoint, TKSRealPoint>> moves;
    // OnDragged gets the old and the new axis point; it should fire once, on release.
    marker->OnDragged = [&](TKSDisplayMarker*, TKSRealPoint a, TKSRealPoint b) { moves.emplace_back(a, b); };
    s.Scope.GetTrails()->SetColor(0xFFFF8000);
    QTest::mousePress(&s.Scope, Qt::LeftButton, {}, press);
    EXPECT_EQ(info.DragMarker, marker);
    QTest::mouseMove(&s.Scope, release);
    // RefreshView and repaint must run before GetBitmap so the ghost drawn during the drag is in
    // the image.
    s.Scope.RefreshView();
    s.Scope.repaint();
    EXPECT_GT(CountColour(s.Scope.GetBitmap(),
                          {release.x() - 4, release.y() - 4, release.x() + 5, release.y() + 5}, 0xFFFF8000),
              4)
        << "the dotted ghost at the mouse";
    EXPECT_EQ(marker->GetPosition()->GetPoint(), (TKSRealPoint{50.0, 50.0})) << "moves on release only";
    QTest::mouseRelease(&s.Scope, Qt::LeftButton, {}, release);
    EXPECT_EQ(info.DragMarker, nullptr);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].first, (TKSRealPoint{50.0, 50.0}));
    // The new point maps back exactly to the release pixel, so the free marker does not snap.
    EXPECT_EQ(s.PixelOf(moves[0].second.X, moves[0].second.Y), (TPoint{release.x(), release.y()}));
    EXPECT_EQ(moves[0].second, marker->GetPosition()->GetPoint());
}

// A snapping channel marker dragged along its trace lands on the sample nearest the release.
TEST(MarkerDrag, ChannelMarkerMovesAlongItsTrace) {
    TMarkerScope s;
    s.Show();
    TKSScopeChannel* channel = s.Ramp(101);
    TKSScopeMarkerGroup* group = s.AddGroup(msRectangle);
    group->SetCanDrag(true);
    TKSScopeChannelMarker* marker = channel->GetMarkers()->AddMarkerAt(0, 20.0);
    int32_t clicks = 0;
    // The press on the marker fires this click handler once, with channel 0, marker 0 and the
    // sample's value (20, 20).
    s.Scope.GetMarkerGroups()->OnChannelMarkerClick = [&](TDKPersistent*, int32_t owner, int32_t index,
                                                          TKSRealPoint value, bool&) {
        ++clicks;
        EXPECT_EQ(owner, 0);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(value, (TKSRealPoint{20.0, 20.0}));
    };
    std::vector<std::pair<double, double>> moves;
    marker->OnDragged = [&](TKSScopeChannelMarker*, double a, double b) { moves.emplace_back(a, b); };
    s.Render();
    const TPoint from = marker->GetDrawnPixel();
    ASSERT_EQ(from, s.PixelOf(20.0, 20.0));
    QTest::mouseMove(&s.Scope, QPoint(from.X, from.Y));
    QTest::mousePress(&s.Scope, Qt::LeftButton, {}, QPoint(from.X, from.Y));
    EXPECT_EQ(clicks, 1);
    TKSHighlightInfo& info = s.Scope.GetDataView()->GetHighlightInfo();
    EXPECT_EQ(info.DragChannelMarker, marker);
    // 60.2 lies between samples; the drag position snaps to the nearest one, 60.
    const TPoint to = s.PixelOf(60.2, 60.2);
    QTest::mouseMove(&s.Scope, QPoint(to.X, to.Y));
    EXPECT_EQ(info.DragPosition, 60.0);
    EXPECT_TRUE(marker->IsDragged());
    // Off the trace the drag position stays where it was.
    QTest::mouseMove(&s.Scope, QPoint(to.X, to.Y - 40));
    EXPECT_EQ(info.DragPosition, 60.0);
    QTest::mouseRelease(&s.Scope, Qt::LeftButton, {}, QPoint(to.X, to.Y - 40));
    EXPECT_EQ(marker->GetPosition(), 60.0);
    ASSERT_EQ(moves.size(), 1u);
    // Exactly one OnDragged call, with the old and new sample positions.
    EXPECT_EQ(moves[0], (std::pair<double, double>{20.0, 60.0}));
}

TEST(MarkerForms, RoundTripWithAxesAndChannelMarkers) {
    TMarkerScope s;
    // Adds a second Y axis, so the free marker below can use Y axis index 1.
    s.Y().GetAdditionalAxes()->Add();
    TKSScopeMarkerGroup* first = s.AddGroup(msTriangleAbove);
    first->SetCanDrag(true);
    first->GetLabels()->SetText("%X");
    first->GetLabels()->GetPosition()->SetCoordinateMode(cmoCenterBottom);
    first->GetCrosshairLines()->GetBottom()->SetVisible(true);
    TKSScopeMarker* bound = s.AddMarker(*first, 10.0, 20.0);
    bound->SetYAxisIndex(1);
    TKSScopeMarkerGroup* second = s.AddGroup(msStar);
    second->SetSnapToSample(false);
    TKSScopeChannel* channel = s.Ramp(10);
    channel->GetMarkers()->AddMarkerAt(1, 4.5);
    channel->GetMarkers()->AddMarkerAt(0, 2.0);
    // The form holds axes, both groups, the free marker and the channel markers; reading it into a
    // new scope and writing again must give the same text.
    const std::string form = DKWriteForm(s.Scope, "Scope1");

    TKSScope copy;
    DKReadForm(form, copy);
    EXPECT_EQ(DKWriteForm(copy, "Scope1"), form);
    TKSScopeMarkerGroups& groups = *copy.GetMarkerGroups();
    // Channel markers refer to existing groups by index, so reading them adds no group.
    ASSERT_EQ(groups.GetCount(), 2) << "reading channel markers makes no group of its own";
    EXPECT_EQ(groups.GetItem(0)->GetMarkers()->GetItem(0)->GetYAxis(), copy.GetYAxes().GetItem(1));
    TKSScopeChannelMarkers& markers = *copy.GetChannels()->GetItem(0)->GetMarkers();
    ASSERT_EQ(markers.GetCount(), 2);
    // The channel markers keep their order and each keeps its group: the first one is in group 1
    // at 4.5, the second in group 0.
    EXPECT_EQ(markers.GetItem(0)->GetMarkerGroup(), groups.GetItem(1));
    EXPECT_EQ(markers.GetItem(0)->GetPosition(), 4.5);
    EXPECT_EQ(markers.GetItem(1)->GetMarkerGroup(), groups.GetItem(0));
    // Group 0 counts both the free marker and the channel marker that uses it.
    EXPECT_EQ(groups.GetItem(0)->GetAllMarkers().size(), 2u);
}

// Deleting what markers refer to leaves nothing dangling.
TEST(MarkerLifetime, GroupAxisAndChannelGoAway) {
    TMarkerScope s;
    s.Y().GetAdditionalAxes()->Add();
    TKSScopeMarkerGroup* group = s.AddGroup();
    TKSScopeMarker* free = s.AddMarker(*group, 50.0, 50.0);
    free->SetYAxisIndex(1);
    TKSScopeChannel* channel = s.Ramp(100);
    TKSScopeChannelMarker* marker = channel->GetMarkers()->AddMarkerAt(0, 50.0);
    s.Render();
    TKSHighlightInfo& info = s.Scope.GetDataView()->GetHighlightInfo();
    info.SubItem = marker;
    info.LegendMarkerGroup = group;

    // Deleting the only additional axis moves the free marker to the main Y axis.
    s.Y().GetAdditionalAxes()->Delete(0);
    EXPECT_EQ(free->GetYAxis(), s.Scope.GetYAxis());
    // Deleting the group clears the legend pointer to it and the channel marker's group.
    s.Scope.GetMarkerGroups()->Delete(0);
    EXPECT_EQ(info.LegendMarkerGroup, nullptr);
    EXPECT_EQ(marker->GetMarkerGroup(), nullptr);
    s.Render();
    // A channel marker without a group is drawn nowhere that can be hit.
    EXPECT_FALSE(marker->HitTest(marker->GetDrawnPixel().X, marker->GetDrawnPixel().Y));
    // Deleting the channel clears the sub item still pointing at its marker; the last Render
    // checks that drawing reads no deleted object.
    s.Scope.GetChannels()->Delete(0);
    EXPECT_EQ(info.SubItem, nullptr);
    s.Render();
}
