// Cursor links (measurement line, selection), cursor channel links (crossing markers and their
// read-back) and what happens to links when the cursors or channels they name go away.
#include "DKCanvas.h"
#include "DKForm.h"
#include "axes/KSScopeAxes.h"
#include "channels/KSChannelData.h"
#include "common/TestImage.h"
#include "common/TestScope.h"
#include "overlays/KSCursorChannelLink.h"
#include "overlays/KSCursorLink.h"
#include "scope/KSScopeDataView.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The colour the tests count as the measurement line, which the link draws with its default
// settings.
constexpr TAlphaColor Yellow = 0xFFFFFF00;
// The crossing markers' colour once a channel link stops using the channel's own colour.
constexpr TAlphaColor MarkerBlue = 0xFF0000FF;

// A 400 x 300 scope, X 0 ... 10, Y 0 ... 100, its channel y = 10 x at x = 0 ... 10.
struct TLinkScope : TTestScope {
    TLinkScope() : TTestScope(400, 300) {
        FixX(0.0, 10.0);
        FixY(0.0, 100.0);
        std::vector<double> y;
        // Eleven samples 0, 10, ..., 100, so sample index i sits at x = i and the channel reads y
        // = 10 x.
        for (int i = 0; i <= 10; ++i)
            y.push_back(10.0 * i);
        Channel().GetData()->SetYData(y.data(), uint32_t(y.size()));
        Scope.RefreshView();
    }
    TKSScopeChannel& Channel() { return *Scope.GetChannels()->GetItem(0); }
    // The cursor's kind is set before its position; y keeps 0 for callers that pass only x, such
    // as vertical cursors.
    TKSScopeCursor* AddCursor(TKSDisplayCursorKind kind, double x, double y = 0.0) {
        TKSScopeCursor* cursor = Scope.GetCursors()->Add();
        cursor->SetKind(kind);
        cursor->GetPosition()->SetX(x);
        cursor->GetPosition()->SetY(y);
        return cursor;
    }
    // Either end may be nullptr, as the form test does with an unfinished link.
    TKSScopeCursorLink* Link(TKSDisplayCursor* a, TKSDisplayCursor* b) {
        TKSScopeCursorLink* link = Scope.GetCursorLinks()->Add();
        link->SetBeginCursor(a);
        link->SetEndCursor(b);
        return link;
    }
    TRect R() const { return Scope.GetOverlayRect(); }
    // Goes through the same scale and pixel functions the cursor drawing uses, with the
    // non-vertical layout, so expected columns share the drawing's rounding.
    int32_t ColumnOf(double x) const {
        return KSCursorVPixel(KSCursorAxisScale(*Scope.GetXAxis(), true), x, R(), false);
    }
    int32_t RowOf(double y) const {
        return KSCursorHPixel(KSCursorAxisScale(*Scope.GetYAxis(), false), y, R(), false);
    }
    // The measurement line's row for MeasurementLine.Y = 0.
    int32_t MiddleRow() const { return R().Top + int32_t(std::lround((R().Bottom - R().Top) / 2.0)); }
};

} // namespace

// %V and %v are replaced by the value and %% gives a literal %. An unknown code such as %x, and a
// lone trailing %, drop out. An empty format shows the value alone.
TEST(MeasurementLabel, FormatCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "1.5"},     {"%V s", "1.5 s"}, {"%v%%", "1.5%"},  {"d=%V%", "d=1.5"},
        {"%x%V", "1.5"}, {"100%%", "100%"}, {"plain", "plain"}};
    for (const auto& [format, text] : cases)
        EXPECT_EQ(KSMeasurementLabelText(format, "1.5"), text) << format;
}

// The line appears only between two cursors of the same kind at different positions.
TEST(CursorLinkDrawing, MeasurementLineOnlyBetweenCursorsThatMeasure) {
    TLinkScope s;
    TKSScopeCursor* a = s.AddCursor(ckVertical, 2.0);
    TKSScopeCursor* b = s.AddCursor(ckVertical, 8.0);
    TKSScopeCursorLink* link = s.Link(a, b);
    link->GetMeasurementLine()->GetMeasurementLabel()->SetVisible(false);
    const TRect row{s.R().Left, s.MiddleRow(), s.R().Right, s.MiddleRow() + 1};
    const int32_t drawn = CountColour(s.Render(), row, Yellow);
    // Dash-dot between the two cursors, nothing outside them.
    EXPECT_GT(drawn, (s.ColumnOf(8.0) - s.ColumnOf(2.0)) / 2);
    EXPECT_LE(drawn, s.ColumnOf(8.0) - s.ColumnOf(2.0) + 1);
    // Nothing is drawn left of the begin cursor's column.
    EXPECT_EQ(CountColour(s.Render(), {s.R().Left, row.Top, s.ColumnOf(2.0), row.Bottom}, Yellow), 0);

    link->GetMeasurementLine()->SetY(50.0); // a quarter of the way down
    // lround of half the height from the middle row; for example, a 280-pixel rectangle gives Top
    // + 70.
    const int32_t quarter = s.R().Top + int32_t(std::lround((s.R().Bottom - s.R().Top) / 4.0));
    EXPECT_EQ(CountColour(s.Render(), {s.R().Left, quarter, s.R().Right, quarter + 1}, Yellow), drawn);

    // Mixed kinds, then equal positions: each alone is enough to suppress the line.
    b->SetKind(ckHorizontal);
    EXPECT_EQ(CountColour(s.Render(), s.R(), Yellow), 0) << "different kinds measure nothing";
    b->SetKind(ckVertical);
    b->GetPosition()->SetX(2.0);
    EXPECT_EQ(CountColour(s.Render(), s.R(), Yellow), 0) << "equal values measure nothing";

    // The X setter clamps, so 150 is read back as 100.
    link->GetMeasurementLine()->SetX(150.0);
    EXPECT_EQ(link->GetMeasurementLine()->GetX(), 100.0);
}

// With vertical cursors the band covers the full height between them. With cross-hairs it is only
// the rectangle from (2, 20) to (6, 60).
TEST(CursorLinkDrawing, SelectionShadesTheBandOrTheRectangle) {
    TLinkScope s;
    constexpr TAlphaColor Shade = 0xFF203040;
    TKSScopeCursor* a = s.AddCursor(ckVertical, 2.0, 20.0);
    TKSScopeCursor* b = s.AddCursor(ckVertical, 6.0, 60.0);
    TKSScopeCursorLink* link = s.Link(a, b);
    link->GetMeasurementLine()->SetVisible(false);
    link->GetSelection()->SetVisible(true);
    link->GetSelection()->GetBrush()->SetColor(Shade);
    // A band across the whole height between the vertical lines.
    QImage image = s.Render();
    const int32_t mid = (s.ColumnOf(2.0) + s.ColumnOf(6.0)) / 2;
    EXPECT_EQ(TAlphaColor(image.pixel(mid, s.R().Top + 3)), Shade);
    EXPECT_EQ(TAlphaColor(image.pixel(mid, s.R().Bottom - 3)), Shade);
    // x = 8 lies outside the band between 2 and 6.
    EXPECT_NE(TAlphaColor(image.pixel(s.ColumnOf(8.0), s.RowOf(50.0))), Shade);
    // Two cross-hairs: only the rectangle they span.
    a->SetKind(ckBoth);
    b->SetKind(ckBoth);
    image = s.Render();
    // Row 40 lies inside the 20 ... 60 rectangle, and row 80 lies outside it.
    EXPECT_EQ(TAlphaColor(image.pixel(mid, s.RowOf(40.0))), Shade);
    EXPECT_NE(TAlphaColor(image.pixel(mid, s.RowOf(80.0))), Shade);
    // The measurement line is hidden, so the link's visibility rests on its selection alone.
    EXPECT_TRUE(link->IsVisible());
    link->GetSelection()->SetVisible(false);
    EXPECT_FALSE(link->IsVisible());
}

TEST(CursorLinkHitTest, MeasurementLineHitAndMoved) {
    TLinkScope s;
    TKSScopeCursorLink* link = s.Link(s.AddCursor(ckVertical, 2.0), s.AddCursor(ckVertical, 8.0));
    std::vector<TKSRealPoint> moved;
    // The handler gets the link's index and the measurement line's old and new (X, Y). It starts
    // from (0, 0) here.
    s.Scope.GetCursorLinks()->OnPositionChange = [&](TKSDataDisplay*, int32_t index, TKSRealPoint from,
                                                     TKSRealPoint to) {
        EXPECT_EQ(index, 0);
        EXPECT_EQ(from, (TKSRealPoint{0.0, 0.0}));
        moved.push_back(to);
    };
    TKSHighlightInfo info;
    const int32_t x = s.ColumnOf(5.0);
    const int32_t y = s.MiddleRow();
    // The middle row plus 2 is still a hit and plus 3 is not, so hits are strictly within 3
    // pixels. Only the measurement flag for the horizontal line is set.
    EXPECT_TRUE(link->HitTest(info, x, y + 2, s.R()));
    EXPECT_TRUE(info.MeasureXHit);
    EXPECT_FALSE(info.MeasureYHit);
    EXPECT_FALSE(link->HitTest(info, x, y + 3, s.R()));
    // x = 9 lies beyond the end cursor at 8, where no line is drawn.
    EXPECT_FALSE(link->HitTest(info, s.ColumnOf(9.0), y, s.R())) << "beyond the cursors";
    // MoveTo works from the info the last HitTest left, so the exact row is hit again first.
    // Moving to the top row gives Y = 100.
    link->HitTest(info, x, y, s.R());
    link->MoveTo(info, x, s.R().Top, s.R());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0], (TKSRealPoint{0.0, 100.0}));
    EXPECT_EQ(link->GetMeasurementLine()->GetY(), 100.0);
}

// A drag through real mouse input goes to the link under the mouse, not to the channel below.
TEST(CursorLinkHitTest, DraggedByTheMouse) {
    TLinkScope s;
    // The scope is shown and laid out before pixel positions are taken, so the mouse coordinates
    // match the overlay rectangle.
    s.Scope.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.Scope));
    s.Layout();
    TKSScopeCursorLink* link = s.Link(s.AddCursor(ckVertical, 2.0), s.AddCursor(ckVertical, 8.0));
    const QPoint press(s.ColumnOf(6.0), s.MiddleRow());
    QTest::mouseMove(&s.Scope, press);
    EXPECT_EQ(s.Scope.GetDataView()->GetHighlightInfo().Item, link);
    QTest::mousePress(&s.Scope, Qt::LeftButton, {}, press);
    EXPECT_EQ(s.Scope.GetDataView()->GetHighlightInfo().DragCursorLink, link);
    // A quarter of the way down corresponds to Y = 50, allowed 1 either way for pixel rounding.
    const QPoint release(press.x(), s.R().Top + (s.R().Bottom - s.R().Top) / 4);
    QTest::mouseMove(&s.Scope, release);
    QTest::mouseRelease(&s.Scope, Qt::LeftButton, {}, release);
    EXPECT_NEAR(link->GetMeasurementLine()->GetY(), 50.0, 1.0);
    EXPECT_EQ(s.Scope.GetDataView()->GetHighlightInfo().DragCursorLink, nullptr);
}

TEST(CursorChannelLink, MarkersAtTheCrossingsAndTheirReadBack) {
    TLinkScope s;
    // The vertical line at x = 2.5 crosses y = 10 x at y = 25. The horizontal line at y = 50
    // crosses it at x = 5.
    TKSScopeCursor* cursor = s.AddCursor(ckBoth, 2.5, 50.0);
    TKSDisplayCursorChannelLink* link = cursor->GetChannels()->Add(&s.Channel());
    link->SetUseChannelColor(false);
    EXPECT_EQ(link->GetDisplayName(), "Channel0");
    QImage image = s.Render();
    // An ellipse of half size 3 around each crossing: (2.5, 25) and (5, 50).
    const auto near = [&](double x, double y) {
        // A 9 x 9 box around the crossing holds the half-size-3 ellipse with room for smoothing.
        return CountColour(image, {s.ColumnOf(x) - 4, s.RowOf(y) - 4, s.ColumnOf(x) + 5, s.RowOf(y) + 5},
                           MarkerBlue);
    };
    EXPECT_GT(near(2.5, 25.0), 4);
    EXPECT_GT(near(5.0, 50.0), 4);
    // All blue pixels in the overlay belong to the two markers.
    EXPECT_EQ(CountColour(image, s.R(), MarkerBlue), near(2.5, 25.0) + near(5.0, 50.0));

    const IKSCursorChannelDataSnapshot crossings = link->GetData()->GetDrawDataSnapshot();
    ASSERT_TRUE(crossings);
    ASSERT_EQ(crossings->GetVerticalCount(), 1u);
    // The crossing index equals x because sample i sits at x = i.
    EXPECT_DOUBLE_EQ(crossings->GetVerticalIntersectIndexData()->GetItem(0), 2.5);
    EXPECT_DOUBLE_EQ(crossings->GetVerticalXIntersectData()->GetItem(0), 2.5);
    EXPECT_DOUBLE_EQ(crossings->GetVerticalYIntersectData()->GetItem(0), 25.0);
    ASSERT_EQ(crossings->GetHorizontalCount(), 1u);
    EXPECT_DOUBLE_EQ(crossings->GetHorizontalIntersectIndexData()->GetItem(0), 5.0);
    EXPECT_DOUBLE_EQ(crossings->GetHorizontalXIntersectData()->GetItem(0), 5.0);
    EXPECT_DOUBLE_EQ(crossings->GetHorizontalYIntersectData()->GetItem(0), 50.0);
    // The snapshot carries the channel's 11 samples along with the crossings.
    EXPECT_EQ(crossings->GetChannelData()->GetYData()->GetCount(), 11u);

    // A channel on another X axis is not crossed by this cursor.
    s.X().GetAdditionalAxes()->Add();
    s.Channel().SetXAxisIndex(1);
    cursor->SetKind(ckVertical);
    EXPECT_EQ(CountColour(s.Render(), s.R(), MarkerBlue), 0);
}

TEST(SampleCrossings, SamplesOnTheValueAndNaNSegments) {
    const double nan = std::nan("");
    // Each sample is compared against the value 1.0 passed last.
    const std::vector<double> along{0, 2, 1, 1, nan, 3, 0};
    const std::vector<double> other{0, 20, 10, 10, 50, 30, 0};
    const TKSSampleCrossings c = KSSampleCrossings(along.data(), other.data(), uint32_t(along.size()), 1.0);
    // Inside 0-1, sample 2 and sample 3 themselves, none next to the NaN, inside 5-6.
    const std::vector<double> index{0.5, 2.0, 3.0, 5.0 + 2.0 / 3.0};
    ASSERT_EQ(c.Index.size(), index.size());
    for (size_t i = 0; i < index.size(); ++i)
        EXPECT_DOUBLE_EQ(c.Index[i], index[i]) << i;
    EXPECT_DOUBLE_EQ(c.Other[0], 10.0);
    // A count of zero yields no crossings.
    EXPECT_TRUE(KSSampleCrossings(along.data(), other.data(), 0, 1.0).Index.empty());
}

TEST(CursorLinks, FollowWhatTheyNameAway) {
    TLinkScope s;
    TKSScopeCursor* a = s.AddCursor(ckVertical, 2.0);
    TKSScopeCursor* b = s.AddCursor(ckVertical, 8.0);
    TKSScopeCursorLink* link = s.Link(a, b);
    TKSDisplayCursorChannelLink* channelLink = b->GetChannels()->Add(&s.Channel());
    EXPECT_EQ(link->GetEndCursorIndex(), 1);
    // Moving a cursor keeps the link on it; its index follows.
    s.Scope.GetCursors()->Move(1, 0);
    EXPECT_EQ(link->GetEndCursorIndex(), 0);
    EXPECT_EQ(link->GetEndCursor(), b);
    s.Scope.GetCursors()->Delete(1); // a
    EXPECT_EQ(link->GetBeginCursor(), nullptr);
    EXPECT_EQ(link->GetBeginCursorIndex(), -1);
    EXPECT_FALSE(link->IsVisible());
    // Deleting the channel clears the channel link's channel and leaves it no snapshot.
    s.Scope.GetChannels()->Delete(0);
    EXPECT_EQ(channelLink->GetChannel(), nullptr);
    EXPECT_EQ(channelLink->GetData()->GetDrawDataSnapshot(), nullptr);
    // Painting and hit testing with the loose ends neither crash nor draw them.
    s.Render();
    TKSHighlightInfo info;
    EXPECT_FALSE(link->HitTest(info, 100, 100, s.R()));
    s.Scope.GetCursors()->Clear();
    EXPECT_EQ(link->GetEndCursor(), nullptr);
    s.Render();
}

TEST(CursorForms, RoundTripOfEveryKind) {
    TLinkScope s;
    s.Y().GetAdditionalAxes()->Add();
    TKSScopeCursor* v = s.AddCursor(ckVertical, 2.0);
    TKSScopeCursor* h = s.AddCursor(ckHorizontal, 0.0, 30.0);
    TKSScopeCursor* both = s.AddCursor(ckBoth, 7.0, 60.0);
    h->SetYAxisIndex(1);
    both->GetMouseCursors()->SetBoth(crCross);
    TKSDisplayCursorChannelLink* crossing = both->GetChannels()->Add(&s.Channel());
    crossing->SetShape(msDiamond);
    crossing->GetChannelLabel()->SetVisible(true);
    TKSScopeCursorLink* link = s.Link(v, both);
    link->GetMeasurementLine()->SetY(-40.0);
    link->GetMeasurementLine()->GetMeasurementLabel()->SetText("%V s");
    link->GetSelection()->SetVisible(true);
    // A link with only a begin cursor is written and read back with a null end.
    s.Link(h, nullptr);
    const std::string form = DKWriteForm(s.Scope, "Scope1");
    // The link stores its cursors as indices, begin 0 and end 2, and the crossing stores its
    // channel as index 0.
    EXPECT_NE(form.find("CursorIndex_ = (0 2)"), std::string::npos) << form;
    EXPECT_NE(form.find("ChannelIndex = (0)"), std::string::npos) << form;

    TKSScope copy;
    DKReadForm(form, copy);
    // Writing the copy again gives the identical form, so nothing is lost or added on the way.
    EXPECT_EQ(DKWriteForm(copy, "Scope1"), form);
    TKSScopeCursors& cursors = *copy.GetCursors();
    ASSERT_EQ(cursors.GetCount(), 3);
    EXPECT_EQ(cursors.GetItem(1)->GetYAxis(), copy.GetYAxes().GetItem(1));
    EXPECT_EQ(cursors.GetItem(2)->GetChannels()->GetItem(0)->GetChannel(), copy.GetChannels()->GetItem(0));
    TKSScopeCursorLink* read = copy.GetCursorLinks()->GetItem(0);
    EXPECT_EQ(read->GetBeginCursor(), cursors.GetItem(0));
    EXPECT_EQ(read->GetEndCursor(), cursors.GetItem(2));
    EXPECT_EQ(copy.GetCursorLinks()->GetItem(1)->GetBeginCursor(), nullptr);

    // A link read before the cursors it names binds them after loading.
    const size_t begin = form.find("  CursorLinks = <");
    // The + 5 takes in "end>" and the line break after it.
    const size_t end = form.find("end>", begin) + 5;
    std::string early = form;
    early.erase(begin, end - begin);
    // The CursorLinks block is moved to just after the form's first line, so it is read before the
    // cursors it names.
    early.insert(early.find('\n') + 1, form.substr(begin, end - begin));
    TKSScope late;
    DKReadForm(early, late);
    EXPECT_EQ(late.GetCursorLinks()->GetItem(0)->GetEndCursor(), late.GetCursors()->GetItem(2));
}

// Between two vertical cursors, the channel's stored samples; NaN samples are not counted.
TEST(CursorLinkStatistics, SamplesBetweenTwoVerticalCursors) {
    TLinkScope s;
    TKSScopeCursor* a = s.AddCursor(ckVertical, 8.0);
    TKSScopeCursor* b = s.AddCursor(ckBoth, 2.0, 40.0);
    TKSScopeCursorLink* link = s.Link(a, b);
    TKSSpanStatistics stats = link->GetSpanStatistics(s.Channel());
    EXPECT_EQ(stats.Count, 7u);
    EXPECT_EQ(stats.Min, 20.0);
    EXPECT_EQ(stats.Max, 80.0);
    EXPECT_EQ(stats.PeakToPeak, 60.0);
    EXPECT_DOUBLE_EQ(stats.Mean, 50.0);
    EXPECT_DOUBLE_EQ(stats.Rms, std::sqrt(20300.0 / 7.0));

    // The NaN replaces the sample at x = 5 (50). The rest sum to 20 + 30 + 40 + 60 + 70 + 80 = 300
    // over 6 samples.
    std::vector<double> y{0, 10, 20, 30, 40, std::nan(""), 60, 70, 80, 90, 100};
    s.Channel().GetData()->SetYData(y.data(), uint32_t(y.size()));
    stats = link->GetSpanStatistics(s.Channel());
    EXPECT_EQ(stats.Count, 6u);
    EXPECT_DOUBLE_EQ(stats.Mean, 300.0 / 6.0);

    // With a horizontal end cursor there is no X span. The count is 0 and the statistics are NaN.
    b->SetKind(ckHorizontal);
    stats = link->GetSpanStatistics(s.Channel());
    EXPECT_EQ(stats.Count, 0u);
    EXPECT_TRUE(std::isnan(stats.Mean));
    EXPECT_TRUE(std::isnan(stats.Min));
}
