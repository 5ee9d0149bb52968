// A rendered scope with one channel: the trace lies where the axes map the samples, XY data are
// drawn in their own order, and a hidden channel draws nothing.
#include "DKCanvas.h"
#include "DKForm.h"
#include "axes/KSScopeAxes.h"
#include "channels/KSChannelData.h"
#include "scope/KSScope.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr TAlphaColor Trace = 0xFFFF0000;

// A 400 x 300 scope whose Y axis shows 0 ... 100 and whose first channel is red.
struct TPlotScope {
    TPlotScope() {
        Scope.SetBounds(0, 0, 400, 300);
        TKSScopeYAxis& y = *Scope.GetYAxis();
        y.GetAutoScaling()->SetEnabled(false);
        y.GetMin()->SetValue(0.0);
        y.GetMax()->SetValue(100.0);
        Channel.SetColor(Trace);
    }
    QImage Render() {
        Scope.RefreshView();
        QImage image = DKMakeBitmap(Scope.GetWidth(), Scope.GetHeight());
        Scope.CopyToBitmap(image);
        View = Scope.GetDataViewRect();
        return image;
    }
    TKSScope Scope;
    TKSScopeChannel& Channel = *Scope.GetChannels()->GetItem(0);
    TRect View;
};

bool IsTrace(const QImage& image, int32_t x, int32_t y) {
    return TAlphaColor(image.pixel(x, y)) == Trace;
}

// Rows of the trace's pixels in column x.
std::vector<int32_t> TraceRows(const QImage& image, int32_t x) {
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < image.height(); ++y)
        if (IsTrace(image, x, y))
            rows.push_back(y);
    return rows;
}

int32_t CountTrace(const QImage& image) {
    int32_t count = 0;
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x)
            count += IsTrace(image, x, y);
    return count;
}

} // namespace

// Y = X over 0 ... 100 on axes showing 0 ... 100 both ways: the diagonal of the data view, from
// its bottom-left pixel to its top-right one.
TEST(ScopePlotTest, RampChannelLiesWhereTheAxesMapIt) {
    TPlotScope s;
    std::vector<double> ramp(101);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = double(i);
    s.Channel.GetData()->SetYData(ramp.data(), uint32_t(ramp.size()));
    const QImage image = s.Render();
    ASSERT_FALSE(s.View.IsEmpty());
    EXPECT_EQ(s.Scope.GetXAxis()->GetDataZoomed(), (TKSValuePair{0.0, 100.0}));
    const double w = s.View.Width() - 1.0, h = s.View.Height() - 1.0;
    for (int32_t x = s.View.Left; x < s.View.Right; ++x) {
        const double expected = (s.View.Bottom - 1) - (x - s.View.Left) * h / w;
        const std::vector<int32_t> rows = TraceRows(image, x);
        ASSERT_FALSE(rows.empty()) << "column " << x;
        for (int32_t row : rows)
            EXPECT_LE(std::abs(row - expected), 1.0) << "column " << x << " row " << row;
    }
    EXPECT_EQ(TraceRows(image, s.View.Left - 1).size(), 0u) << "nothing left of the view";
    EXPECT_TRUE(IsTrace(image, s.View.Left, s.View.Bottom - 1)) << "sample 0";
    EXPECT_TRUE(IsTrace(image, s.View.Right - 1, s.View.Top)) << "sample 100";
}

// A ramp far denser than the view (reduced per column) on a reversed X axis, across and turned:
// the trace is the mirror of the unreversed one, sample 0 at the other end (a reduction laid out
// the wrong way drew every sample at one edge).
TEST(ScopePlotTest, ReversedXAxisMirrorsADenseRamp) {
    for (const bool vertical : {false, true}) {
        TRect view;
        // The trace's first and last pixel across each pixel along the X axis.
        const auto extents = [&](bool reversed) {
            TPlotScope s;
            s.Scope.SetVertical(vertical);
            s.Scope.GetXAxis()->SetReversed(reversed);
            std::vector<double> ramp(100001);
            for (size_t i = 0; i < ramp.size(); ++i)
                ramp[i] = double(i) / 1000.0;
            s.Channel.GetData()->SetYData(ramp.data(), uint32_t(ramp.size()));
            const QImage image = s.Render();
            view = s.View;
            // A turned plot's X runs over the view one pixel shorter.
            const int32_t length = vertical ? view.Height() - 1 : view.Width();
            std::vector<std::pair<int32_t, int32_t>> along(size_t(std::max(length, 0)), {INT32_MAX, -1});
            for (int32_t y = view.Top; y < view.Top + (vertical ? length : view.Height()); ++y)
                for (int32_t x = view.Left; x < view.Right; ++x)
                    if (IsTrace(image, x, y)) {
                        auto& [first, last] = along[size_t(vertical ? y - view.Top : x - view.Left)];
                        const int32_t across = vertical ? x : y;
                        first = std::min(first, across);
                        last = std::max(last, across);
                    }
            return along;
        };
        const auto normal = extents(false);
        const auto reversed = extents(true);
        ASSERT_GT(normal.size(), 100u);
        for (size_t i = 0; i < normal.size(); ++i) {
            const auto& mirrored = reversed[normal.size() - 1 - i];
            ASSERT_NE(normal[i].second, -1) << (vertical ? "turned" : "across") << " at " << i;
            EXPECT_LE(std::abs(normal[i].first - mirrored.first), 1)
                << (vertical ? "turned" : "across") << " at " << i;
            EXPECT_LE(std::abs(normal[i].second - mirrored.second), 1)
                << (vertical ? "turned" : "across") << " at " << i;
        }
    }
}

// X runs 0, 100, 100, 0 and Y 0, 0, 100, 100: the bottom, the right and the top edge, and no line
// back down the left edge.
TEST(ScopePlotTest, XYDataAreDrawnInTheirOwnOrder) {
    TPlotScope s;
    const std::vector<double> x{0, 100, 100, 0}, y{0, 0, 100, 100};
    s.Channel.GetData()->SetXYData(x.data(), y.data(), 4);
    const QImage image = s.Render();
    const int32_t bottom = s.View.Bottom - 1, mid = (s.View.Top + s.View.Bottom) / 2;
    const int32_t midX = (s.View.Left + s.View.Right) / 2;
    EXPECT_TRUE(IsTrace(image, midX, bottom));
    EXPECT_TRUE(IsTrace(image, midX, s.View.Top));
    EXPECT_TRUE(IsTrace(image, s.View.Right - 1, mid));
    EXPECT_FALSE(IsTrace(image, s.View.Left, mid));
    EXPECT_FALSE(IsTrace(image, midX, mid));
}

TEST(ScopePlotTest, HiddenChannelDrawsNothing) {
    TPlotScope s;
    const std::vector<double> y{10, 90, 10, 90};
    s.Channel.GetData()->SetYData(y.data(), 4);
    EXPECT_GT(CountTrace(s.Render()), 100);
    s.Channel.SetVisible(false);
    EXPECT_EQ(CountTrace(s.Render()), 0);
}

// The handler sees the draw set once per plot and whether it is new; its property changes start
// no repaint while it runs.
TEST(ScopePlotTest, ChannelDrawEventSeesTheDrawSetWithEventsSuppressed) {
    TPlotScope s;
    const std::vector<double> y{1, 2, 3};
    s.Channel.GetData()->SetYData(y.data(), 3);
    std::vector<bool> changed;
    s.Channel.OnChannelDraw = [&](TKSDataDisplay* sender, int32_t index, const double* data, int32_t size,
                                  bool wasChanged) {
        EXPECT_EQ(sender, &s.Scope);
        EXPECT_EQ(index, 0);
        EXPECT_EQ(std::vector<double>(data, data + size), y);
        EXPECT_TRUE(s.Scope.GetEventsSuppressed());
        changed.push_back(wasChanged);
    };
    s.Render();
    s.Render();
    EXPECT_EQ(changed, (std::vector<bool>{true, false}));
    EXPECT_FALSE(s.Scope.GetEventsSuppressed());
}

TEST(ScopePlotTest, TraceSettingsAreClampedStoredAndDrawn) {
    TPlotScope s;
    s.Channel.SetWidth(0);
    EXPECT_EQ(s.Channel.GetWidth(), 1);
    s.Channel.SetWidth(5000);
    EXPECT_EQ(s.Channel.GetWidth(), 2000);

    s.Channel.SetWidth(3);
    s.Channel.SetChannelMode(cmBar);
    s.Channel.SetShadeMode(csmBottom);
    s.Channel.SetStrokeDash(sdDash);
    s.Channel.SetMouseCursor(5);
    s.Channel.GetPoints()->SetVisible(true);
    s.Channel.GetPoints()->SetShape(psSquare);
    s.Channel.GetPoints()->GetPen()->SetColor(0xFF00FF00);
    const std::string form = DKWriteForm(s.Scope, "Scope1");
    for (const char* line :
         {"Width = 3", "ChannelMode = cmBar", "ShadeMode = csmBottom", "StrokeDash = sdDash",
          "MouseCursor = 5", "Points.Visible = True", "Points.Shape = psSquare"})
        EXPECT_NE(form.find(line), std::string::npos) << line << "\n" << form;
    TKSScope copy;
    DKReadForm(form, copy);
    EXPECT_EQ(DKWriteForm(copy, "Scope1"), form);
    EXPECT_EQ(copy.GetChannels()->GetItem(0)->GetPoints()->GetPen()->GetColor(), 0xFF00FF00u);
}

TEST(ScopePlotTest, WiderTraceAndSuppressedBars) {
    TPlotScope s;
    const std::vector<double> y{20, 80, 20, 80, 20};
    s.Channel.GetData()->SetYData(y.data(), uint32_t(y.size()));
    const int32_t thin = CountTrace(s.Render());
    s.Channel.SetWidth(5);
    EXPECT_GT(CountTrace(s.Render()), 3 * thin);

    s.Channel.SetChannelMode(cmBar);
    const int32_t bars = CountTrace(s.Render());
    std::vector<double> seen;
    s.Channel.OnSampleDraw = [&](TKSScopeChannel* sender, double x, double value, TDKCanvas&, bool,
                                 bool& defaultDraw) {
        EXPECT_EQ(sender, &s.Channel);
        seen.push_back(x);
        defaultDraw = value != 80 || x != 1; // only the bar of sample 1 is left out
    };
    const int32_t fewer = CountTrace(s.Render());
    EXPECT_EQ(seen, (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_LT(fewer, bars);
    EXPECT_GT(fewer, bars / 2);
}

// Smooth drawing changes the trace's edges only: axes, grid, frame and text look the same, and the
// setting is stored with the form.
TEST(ScopePlotTest, AntialiasedSmoothsTheTraceOnly) {
    TPlotScope s;
    std::vector<double> y(200);
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = 50 + 40 * std::sin(double(i) * 0.05);
    s.Channel.GetData()->SetYData(y.data(), uint32_t(y.size()));
    EXPECT_FALSE(s.Scope.GetAntialiased());
    const QImage aliased = s.Render();
    s.Scope.SetAntialiased(true);
    const QImage smooth = s.Render();
    int32_t inside = 0;
    int32_t outside = 0;
    for (int32_t py = 0; py < aliased.height(); ++py)
        for (int32_t px = 0; px < aliased.width(); ++px)
            if (aliased.pixel(px, py) != smooth.pixel(px, py))
                ++(s.View.Contains({px, py}) ? inside : outside);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    const std::string form = DKWriteForm(s.Scope, "Scope1");
    EXPECT_NE(form.find("Antialiased = True"), std::string::npos) << form;
    TKSScope copy;
    DKReadForm(form, copy);
    EXPECT_TRUE(copy.GetAntialiased());
}
