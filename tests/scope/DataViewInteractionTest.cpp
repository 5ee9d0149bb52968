// The data view's mouse interaction, driven by real mouse input on a shown scope: hovering and
// leaving channels, clicks, highlights, the hit point, the axes' tracking marks, the tool tip,
// the rubber band gesture, and the channel's crossings.
#include "DKCanvas.h"
#include "DKForm.h"
#include "axes/KSScopeAxes.h"
#include "channels/KSChannelData.h"
#include "common/TestImage.h"
#include "display/KSDisplayHighlighting.h"
#include "display/KSHighlightInfo.h"
#include "scope/KSScope.h"
#include "scope/KSScopeDataView.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr TAlphaColor TraceColor = 0xFF00FFFF;
constexpr TAlphaColor Background = 0xFF000000;
constexpr TAlphaColor HighlightGreen = 0xFF00FF00;

struct TOverEvent {
    int32_t Channel, Begin, End;
    TKSRealPoint Value;
};

// A shown 400 x 300 scope, Y axis 0 ... 100, its channel 11 samples (X 0 ... 10), so samples lie
// about 35 pixels apart; the events it fires are recorded.
struct DataViewInteraction : ::testing::Test {
    void SetUp() override {
        Scope.SetBounds(0, 0, 400, 300);
        TKSScopeYAxis& y = *Scope.GetYAxis();
        y.GetAutoScaling()->SetEnabled(false);
        y.GetMin()->SetValue(0.0);
        y.GetMax()->SetValue(100.0);
        Channel().SetColor(TraceColor);
        Scope.OnOverChannel = [this](TKSDataDisplay*, int32_t channel, int32_t begin, int32_t end,
                                     TKSRealPoint value) {
            Over.push_back({channel, begin, end, value});
        };
        Scope.OnLeaveChannel = [this](TKSDataDisplay*) { ++Leaves; };
        Scope.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Scope));
    }
    TKSScopeChannel& Channel(int32_t i = 0) { return *Scope.GetChannels()->GetItem(i); }
    void SetY(const std::vector<double>& y, int32_t channel = 0) {
        Channel(channel).GetData()->SetYData(y.data(), uint32_t(y.size()));
    }
    // Paints the screen (which plots the channels) and returns what it shows.
    QImage Screen() {
        Scope.RefreshView();
        Scope.repaint();
        View = Scope.GetDataViewRect();
        return Scope.GetBitmap();
    }
    // The first row of column x in the data view showing colour.
    int32_t RowOf(const QImage& image, int32_t x, TAlphaColor colour) const {
        for (int32_t y = View.Top; y < View.Bottom; ++y)
            if (TAlphaColor(image.pixel(x, y)) == colour)
                return y;
        return -1;
    }
    // The pixel column of X value x (the X axis runs 0 ... 10 across the view).
    int32_t Column(double x) const { return Scope.GetXAxis()->ScaleToPixel(x); }
    void Move(int32_t x, int32_t y) { QTest::mouseMove(&Scope, QPoint(x, y)); }
    void Leave() {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&Scope, &leave);
    }
    TKSHighlightInfo& Info() { return Scope.GetDataView()->GetHighlightInfo(); }

    TKSScope Scope;
    TRect View;
    std::vector<TOverEvent> Over;
    int32_t Leaves = 0;
};

const std::vector<double> Flat(11, 50.0);

} // namespace

// Hovering a line a pixel off it reports the segment under the mouse with the values there;
// moving away, and leaving the control, each end the hover with one OnLeaveChannel.
TEST_F(DataViewInteraction, HoverReportsTheSegmentAndLeavingEndsIt) {
    SetY({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100});
    Screen();
    const int32_t x = (Column(3) + Column(4)) / 2;
    const int32_t row = RowOf(Scope.GetBitmap(), x, TraceColor);
    ASSERT_GE(row, 0);
    Move(x, row + 1);
    ASSERT_EQ(Over.size(), 1u);
    EXPECT_EQ(Over[0].Channel, 0);
    EXPECT_EQ(Over[0].Begin, 3);
    EXPECT_EQ(Over[0].End, 4);
    // On the line Y = 10 X + 10, at the mouse's X value.
    double xAtMouse = 0.0, yAtMouse = 0.0;
    ASSERT_TRUE(Scope.GetAxisValueAt(x, row, xAtMouse, yAtMouse));
    EXPECT_NEAR(Over[0].Value.X, xAtMouse, 0.05);
    EXPECT_NEAR(Over[0].Value.Y, 10.0 * Over[0].Value.X + 10.0, 1e-9);
    EXPECT_EQ(Info().Item, &Channel());
    EXPECT_TRUE(Channel().GetHighlighted());
    EXPECT_EQ(Leaves, 0);

    Move(x, row + 40);
    EXPECT_EQ(Leaves, 1);
    EXPECT_EQ(Info().Item, nullptr);
    Move(x, row);
    EXPECT_EQ(Over.size(), 2u);
    Leave();
    EXPECT_EQ(Leaves, 2);
    EXPECT_EQ(Info().Item, nullptr);
    EXPECT_EQ(Scope.GetDataView()->GetMousePoint().X, -1000);
}

// On a vertical scope X runs along the rows: hovering the trace between samples 3 and 4 reports
// that segment, with the values on the line there.
TEST_F(DataViewInteraction, HoverOnAVerticalScope) {
    Scope.SetVertical(true);
    SetY({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100});
    const QImage image = Screen();
    const int32_t row = (Scope.GetXAxis()->ScaleToPixel(3) + Scope.GetXAxis()->ScaleToPixel(4)) / 2;
    int32_t column = -1;
    for (int32_t x = View.Left; x < View.Right && column < 0; ++x)
        if (TAlphaColor(image.pixel(x, row)) == TraceColor)
            column = x;
    ASSERT_GE(column, 0);
    Move(column + 1, row);
    ASSERT_EQ(Over.size(), 1u);
    EXPECT_EQ(Over[0].Begin, 3);
    EXPECT_EQ(Over[0].End, 4);
    EXPECT_GT(Over[0].Value.X, 3.0);
    EXPECT_LT(Over[0].Value.X, 4.0);
    EXPECT_NEAR(Over[0].Value.Y, 10.0 * Over[0].Value.X + 10.0, 1e-9);
}

// Two identical traces: the higher index is reported. A segment that ends at a gap is never hit,
// while its neighbour is.
TEST_F(DataViewInteraction, HigherIndexWinsAndGapSegmentsAreNeverHit) {
    Scope.GetChannels()->Add();
    SetY(Flat, 0);
    SetY(Flat, 1);
    Channel(1).AddGapAt(5);
    Screen();
    const int32_t row = RowOf(Scope.GetBitmap(), Column(2), Channel(1).GetColor());
    ASSERT_GE(row, 0);
    Move((Column(2) + Column(3)) / 2, row);
    ASSERT_EQ(Over.size(), 1u);
    EXPECT_EQ(Over[0].Channel, 1);

    Scope.GetChannels()->Delete(0);
    Screen();
    Over.clear();
    Move((Column(4) + Column(5)) / 2, row);
    EXPECT_TRUE(Over.empty()) << "segment 4-5 ends at the gap";
    Move((Column(5) + Column(6)) / 2, row);
    ASSERT_EQ(Over.size(), 1u);
    EXPECT_EQ(Over[0].Begin, 5);
}

// Channels are not drawn highlighted under the mouse by default; the legend side (Highlighted)
// is, and so is the mouse side once HiglightFromMouse is set. Images never show the highlight.
TEST_F(DataViewInteraction, HighlightPassFollowsTheHighlightingSettings) {
    SetY(Flat);
    const int32_t row = RowOf(Screen(), Column(5), TraceColor);
    ASSERT_GE(row, 0);
    Move(Column(5) + 10, row);
    ASSERT_EQ(Info().Item, &Channel());
    EXPECT_EQ(CountColour(Screen(), View, HighlightGreen), 0) << "hovering, HiglightFromMouse false";

    Channel().SetHighlighted(true);
    EXPECT_EQ(Info().LegendItem, &Channel());
    EXPECT_GT(CountColour(Screen(), View, HighlightGreen), 100) << "highlighted from the legend";
    QImage image = DKMakeBitmap(400, 300);
    Scope.CopyToBitmap(image);
    EXPECT_EQ(CountColour(image, View, HighlightGreen), 0) << "an image has no highlight";
    Channel().SetHighlighted(false);
    EXPECT_EQ(Info().LegendItem, nullptr);

    Scope.GetHighlighting()->GetChannels()->SetHiglightFromMouse(true);
    EXPECT_GT(CountColour(Screen(), View, HighlightGreen), 100) << "hovering, HiglightFromMouse true";
}

// The hit point: a disc in the channel's colour (or the hit point's own) framed in the display's
// colour, drawn on the screen only and only while the mouse is on the trace.
TEST_F(DataViewInteraction, HitPointIsDrawnWhereTheMouseMeetsTheTrace) {
    SetY(Flat);
    Scope.GetHighlighting()->GetMouseHitPoint()->GetPointLabel()->SetVisible(false);
    const int32_t row = RowOf(Screen(), Column(5), TraceColor);
    const int32_t x = Column(5) + 10;
    EXPECT_EQ(TAlphaColor(Screen().pixel(x, row - 2)), Background);
    Move(x, row + 1);
    const QImage screen = Screen();
    EXPECT_EQ(TAlphaColor(screen.pixel(x, row - 2)), TraceColor) << "inside the disc";
    EXPECT_EQ(TAlphaColor(screen.pixel(x, row - 3)), Background) << "its frame";
    EXPECT_EQ(TAlphaColor(screen.pixel(x, row - 5)), Background) << "outside";
    QImage image = DKMakeBitmap(400, 300);
    Scope.CopyToBitmap(image);
    EXPECT_EQ(TAlphaColor(image.pixel(x, row - 2)), Background) << "not in images";

    Scope.GetHighlighting()->GetMouseHitPoint()->SetUseChannelColor(false);
    EXPECT_EQ(TAlphaColor(Screen().pixel(x, row - 2)), 0xFFFF0000u);
    Scope.GetHighlighting()->GetMouseHitPoint()->SetEnabled(false);
    EXPECT_EQ(TAlphaColor(Screen().pixel(x, row - 2)), Background);
    Scope.GetHighlighting()->GetMouseHitPoint()->SetEnabled(true);
    Leave();
    EXPECT_EQ(TAlphaColor(Screen().pixel(x, row - 2)), Background) << "gone after leaving";
}

// OnClick gets the channel, samples and values under the press; Handled keeps the press from
// starting a gesture.
TEST_F(DataViewInteraction, ChannelClickWithHandled) {
    SetY(Flat);
    const int32_t row = RowOf(Screen(), Column(5), TraceColor);
    for (bool handle : {true, false}) {
        SCOPED_TRACE(handle ? "handled" : "not handled");
        std::vector<TOverEvent> clicks;
        Scope.GetChannels()->OnClick = [&](TKSScopeChannels*, int32_t channel, int32_t begin, int32_t end,
                                           TKSRealPoint value, bool& handled) {
            clicks.push_back({channel, begin, end, value});
            handled = handle;
        };
        const int32_t x = (Column(6) + Column(7)) / 2;
        QTest::mousePress(&Scope, Qt::LeftButton, Qt::NoModifier, QPoint(x, row));
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].Begin, 6);
        EXPECT_EQ(clicks[0].End, 7);
        EXPECT_NEAR(clicks[0].Value.X, 6.5, 0.1);
        EXPECT_EQ(clicks[0].Value.Y, 50.0);
        EXPECT_EQ(Scope.GetDataView()->InMouseZooming(), !handle);
        QTest::mouseRelease(&Scope, Qt::LeftButton, Qt::NoModifier, QPoint(x, row));
    }
}

// In nmZoom a press, drag and release shows the rubber band while the button is down and
// clears it on release.
TEST_F(DataViewInteraction, ZoomGestureShowsThenClearsTheSelection) {
    Screen();
    TKSScopeDataView& view = *Scope.GetDataView();
    const TPoint down{View.Left + 20, View.Top + 20}, up{View.Left + 120, View.Top + 90};
    QTest::mousePress(&Scope, Qt::LeftButton, Qt::NoModifier, QPoint(down.X, down.Y));
    QTest::mouseMove(&Scope, QPoint(up.X, up.Y));
    EXPECT_TRUE(view.GetSelecting());
    EXPECT_EQ(view.GetSelectionStart(), down);
    EXPECT_EQ(view.GetSelectionEnd(), up);
    EXPECT_TRUE(view.InMouseZooming());
    QTest::mouseRelease(&Scope, Qt::LeftButton, Qt::NoModifier, QPoint(up.X, up.Y));
    EXPECT_FALSE(view.GetSelecting());
    EXPECT_FALSE(view.InMouseZooming());
}

// The gestures end to end: a rubber band zooms both main axes onto it (each edge to the value the
// axis shows at that pixel, within two pixels: the band's far edges count their last pixel), one under 5
// pixels zooms nothing, and in nmPan a drag moves the zoomed windows so the content follows the mouse.
TEST_F(DataViewInteraction, GesturesZoomAndPanTheAxes) {
    Screen();
    TKSScopeXAxis& x = *Scope.GetXAxis();
    TKSScopeYAxis& y = *Scope.GetYAxis();
    const auto drag = [this](QPoint from, QPoint to) {
        QTest::mousePress(&Scope, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(&Scope, to);
        QTest::mouseRelease(&Scope, Qt::LeftButton, Qt::NoModifier, to);
    };
    const QPoint a(View.Left + 40, View.Top + 30), b(View.Left + 200, View.Top + 150);
    const TKSValuePair xRange = x.GetTickZoomed(), yRange = y.GetTickZoomed();
    const double xPixel = 2 * (xRange.Max - xRange.Min) / (View.Right - View.Left);
    const double yPixel = 2 * (yRange.Max - yRange.Min) / (View.Bottom - View.Top);
    const double x0 = x.PixelToScale(a.x()), x1 = x.PixelToScale(b.x());
    const double y0 = y.PixelToScale(b.y()), y1 = y.PixelToScale(a.y());
    drag(a, b);
    ASSERT_TRUE(x.IsZoomed());
    ASSERT_TRUE(y.IsZoomed());
    EXPECT_NEAR(x.GetZoomMin(), x0, xPixel);
    EXPECT_NEAR(x.GetZoomMax(), x1, xPixel);
    EXPECT_NEAR(y.GetZoomMin(), y0, yPixel);
    EXPECT_NEAR(y.GetZoomMax(), y1, yPixel);
    EXPECT_TRUE(Scope.GetCanUndoZoom());

    const double xMin = x.GetZoomMin(), xMax = x.GetZoomMax(), yMin = y.GetZoomMin();
    drag(QPoint(View.Left + 100, View.Top + 100), QPoint(View.Left + 104, View.Top + 103));
    EXPECT_EQ(x.GetZoomMin(), xMin) << "a band under 5 pixels zooms nothing";
    EXPECT_EQ(y.GetZoomMin(), yMin);

    Scope.SetNavigateMode(nmPan);
    Scope.RefreshView();
    Scope.repaint();
    const int32_t dx = 30;
    drag(QPoint(View.Left + 100, View.Top + 100), QPoint(View.Left + 100 + dx, View.Top + 100));
    const double shift = dx * (xMax - xMin) / (View.Right - View.Left);
    EXPECT_NEAR(x.GetZoomMin(), xMin - shift, 0.02 * (xMax - xMin)) << "dragging right shows smaller X";
    EXPECT_NEAR(x.GetZoomMax() - x.GetZoomMin(), xMax - xMin, 1e-9);
    EXPECT_NEAR(y.GetZoomMin(), yMin, 1e-9) << "a horizontal drag leaves Y";
}

// The axes mark the mouse position only while it lies in the data view.
TEST_F(DataViewInteraction, TrackingMarksOnlyWhileTheMouseIsInTheDataView) {
    Screen();
    const TRect xAxis = Scope.GetXAxis()->GetDrawRect();
    const TRect yAxis = Scope.GetYAxis()->GetDrawRect();
    const TAlphaColor track = Scope.GetXAxis()->GetTrackColor();
    const int32_t x = View.Left + 77, y = View.Top + 55;
    const auto marked = [&](const QImage& image) {
        return std::pair{TAlphaColor(image.pixel(x, xAxis.Top + 6)) == track,
                         TAlphaColor(image.pixel(yAxis.Right - 6, y)) == track};
    };
    EXPECT_EQ(marked(Screen()), std::pair(false, false)) << "before the mouse came";
    Move(x, y);
    EXPECT_EQ(marked(Screen()), std::pair(true, true)) << "in the data view";
    Scope.GetYAxis()->SetTrackCursor(false);
    EXPECT_EQ(marked(Screen()), std::pair(true, false)) << "Y axis without TrackCursor";
    Scope.GetYAxis()->SetTrackCursor(true);
    Move(x, xAxis.Top + 20);
    EXPECT_EQ(marked(Screen()), std::pair(false, false)) << "over the X axis";
    Move(x, y);
    Leave();
    EXPECT_EQ(marked(Screen()), std::pair(false, false)) << "after leaving";
}

// GetValueAt runs over the zoomed scale-tick range in the axis's direction, spread over the view's
// pixel span (its size less one, as the axes map); outside the data view there is no value.
TEST_F(DataViewInteraction, GetValueAtByDirection) {
    SetY(Flat);
    Screen();
    const double w = View.Width() - 1, h = View.Height() - 1;
    const int32_t x = View.Left + View.Width() / 4, y = View.Top + View.Height() / 4;
    struct TCase {
        const char* Name;
        TKSDisplayAxis* Axis;
        bool Reversed;
        double Want;
    };
    const TCase cases[] = {
        {"X to the right", Scope.GetXAxis(), false, 10.0 * (x - View.Left) / w},
        {"X to the left", Scope.GetXAxis(), true, 10.0 * (w - (x - View.Left)) / w},
        {"Y upwards", Scope.GetYAxis(), false, 100.0 * (h - (y - View.Top)) / h},
        {"Y downwards", Scope.GetYAxis(), true, 100.0 * (y - View.Top) / h},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Axis->SetReversed(c.Reversed);
        Screen();
        double value = -1.0;
        ASSERT_TRUE(c.Axis->GetValueAt(x, y, value));
        EXPECT_NEAR(value, c.Want, 1e-9);
        EXPECT_FALSE(c.Axis->GetValueAt(View.Right, y, value));
        c.Axis->SetReversed(false);
    }
    double xValue = 0.0, yValue = 0.0;
    Screen();
    ASSERT_TRUE(Scope.GetAxisValueAt(x, y, xValue, yValue));
    EXPECT_NEAR(xValue, cases[0].Want, 1e-9);
    EXPECT_NEAR(yValue, cases[2].Want, 1e-9);
    EXPECT_FALSE(Scope.GetAxisValueAt(View.Left - 1, y, xValue, yValue));
}

// The tool tip asks for its text with the mouse point and the values under it, and shows what
// the handler gives; leaving hides it.
TEST_F(DataViewInteraction, DataToolTipAsksWithTheValuesUnderTheMouse) {
    Screen();
    TKSRealPoint mouse, data;
    int32_t asked = 0;
    Scope.OnDataToolTip = [&](TKSDataDisplay* sender, TKSRealPoint m, TKSRealPoint d, std::string& text) {
        EXPECT_EQ(sender, &Scope);
        ++asked;
        mouse = m;
        data = d;
        text = "at " + std::to_string(int(d.X));
    };
    const int32_t x = View.Left + 100, y = View.Top + 50;
    Move(x, y);
    ASSERT_EQ(asked, 1);
    EXPECT_EQ(mouse, (TKSRealPoint{double(x), double(y)}));
    double xValue = 0.0, yValue = 0.0;
    ASSERT_TRUE(Scope.GetAxisValueAt(x, y, xValue, yValue));
    EXPECT_EQ(data, (TKSRealPoint{xValue, yValue}));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "at " + std::to_string(int(xValue)));
    Leave();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

// A sine over five periods: one Y value where a vertical line crosses it, and one X value per
// crossing of its middle, in sample order; the host array wrappers give the same values.
TEST_F(DataViewInteraction, CrossingsOfASine) {
    std::vector<double> sine(1001);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 50.0 + 40.0 * std::sin(2.0 * std::numbers::pi * (double(i) + 0.5) / 200.0);
    SetY(sine);
    Screen();
    const std::vector<double> ys = Channel().GetYPointsAtValue(300.25);
    ASSERT_EQ(ys.size(), 1u);
    EXPECT_NEAR(ys[0], 0.75 * sine[300] + 0.25 * sine[301], 1e-9);

    const std::vector<double> xs = Channel().GetXPointsAtValue(50.0);
    ASSERT_EQ(xs.size(), 10u);
    for (size_t k = 0; k < xs.size(); ++k)
        EXPECT_NEAR(xs[k], 100.0 * double(k + 1) - 0.5, 0.01) << "crossing " << k;

    TKSRealArrayHandle handle = Channel().NET_GetXPointsAtValue(50.0);
    ASSERT_EQ(NET_GetArrayLength(handle), 10);
    std::vector<double> copied(10);
    NET_PopulateArray(handle, copied.data());
    EXPECT_EQ(copied, xs);
    EXPECT_EQ(NET_GetArray(handle)[3], xs[3]);
    NET_DestroyArray(handle);
}

// Channels and channel links are not highlighted from the mouse unless asked; the other kinds
// are. Only a changed setting is written to a form, and it reads back.
TEST(HighlightingSettingsTest, DefaultsAndFormRoundTrip) {
    TKSScope scope;
    TKSDataDisplayHighlighting& h = *scope.GetHighlighting();
    EXPECT_FALSE(h.GetChannels()->GetHiglightFromMouse());
    EXPECT_FALSE(h.GetChannelLinks()->GetHiglightFromMouse());
    for (TKSDisplayItemHighlighting* kind :
         {h.GetZones(), h.GetEllipses(), h.GetMarkers(), h.GetCursors(), h.GetLabels(), h.GetCursorLinks()}) {
        EXPECT_TRUE(kind->GetHiglightFromMouse());
        EXPECT_EQ(kind->GetColor(), 0xFF00FF00u);
    }
    EXPECT_TRUE(h.GetMouseHitPoint()->GetEnabled());
    EXPECT_EQ(h.GetMouseHitPoint()->GetColor(), 0xFFFF0000u);
    EXPECT_EQ(DKWriteForm(scope, "Scope1").find("Highlighting"), std::string::npos);

    h.GetChannels()->SetHiglightFromMouse(true);
    h.GetMouseHitPoint()->GetPointLabel()->SetText("%Y V");
    const std::string form = DKWriteForm(scope, "Scope1");
    EXPECT_NE(form.find("Highlighting.Channels.HiglightFromMouse = True"), std::string::npos) << form;
    TKSScope other;
    DKReadForm(form, other);
    EXPECT_TRUE(other.GetHighlighting()->GetChannels()->GetHiglightFromMouse());
    EXPECT_EQ(other.GetHighlighting()->GetMouseHitPoint()->GetPointLabel()->GetText(), "%Y V");
}
