// Degenerate axis ranges on a rendered scope: fixed Y limits that are no range (equal, not finite
// or the wrong way round) and X data that are all equal show the data, and the range getters tell
// what is drawn.
#include "DKCanvas.h"
#include "axes/KSScopeAxes.h"
#include "channels/KSChannelData.h"
#include "common/TestScope.h"
#include "scope/KSScope.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr TAlphaColor Trace = 0xFFFF0000;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A 400 x 300 scope with a red channel.
struct TRangeScope : TTestScope {
    TRangeScope() : TTestScope(400, 300) { Channel.SetColor(Trace); }
    QImage Render() {
        Scope.RefreshView();
        QImage image = DKMakeBitmap(Scope.GetWidth(), Scope.GetHeight());
        Scope.CopyToBitmap(image);
        return image;
    }
    // Y with auto-scaling off and the given ends.
    void FixYEnds(double min, double max) {
        Y().GetAutoScaling()->SetEnabled(false);
        Y().GetMin()->SetValue(min);
        Y().GetMax()->SetValue(max);
    }
    TKSScopeChannel& Channel = *Scope.GetChannels()->GetItem(0);
};

// The rows and columns of the view the trace covers.
struct TTraceBox {
    int32_t Top = INT32_MAX, Bottom = INT32_MIN, Left = INT32_MAX, Right = INT32_MIN;
    bool Empty() const { return Top > Bottom; }
};

TTraceBox TraceBox(const QImage& image, const TRect& view) {
    TTraceBox box;
    for (int32_t y = view.Top; y < view.Bottom; ++y)
        for (int32_t x = view.Left; x < view.Right; ++x)
            if (TAlphaColor(image.pixel(x, y)) == Trace) {
                box.Top = std::min(box.Top, y);
                box.Bottom = std::max(box.Bottom, y);
                box.Left = std::min(box.Left, x);
                box.Right = std::max(box.Right, x);
            }
    return box;
}

std::vector<double> Sine(size_t count) {
    std::vector<double> y(count);
    for (size_t i = 0; i < count; ++i)
        y[i] = std::sin(2 * std::numbers::pi * double(i) / double(count - 1));
    return y;
}

} // namespace

// Fixed Y limits that make no range show the sine -1 .. 1 over the view's whole height; the range
// getters answer what is drawn. Without data the finite ends are kept, widened by one each way
// when equal (as equal ends have always been drawn).
TEST(ScopeRangeTest, FixedYLimitsThatAreNoRangeShowTheData) {
    struct TCase {
        const char* Name;
        double Min, Max;
        TKSValuePair Empty; // the range without data: the finite ends, ordered, widened when equal
    };
    const std::vector<TCase> cases = {
        {"equal ends", 5, 5, {4, 6}},          {"ends the wrong way round", 10, 5, {5, 10}},
        {"NaN lower end", NaN, 5, {4, 6}},     {"infinite upper end", 5, Inf, {4, 6}},
        {"no finite end", NaN, -Inf, {-1, 1}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRangeScope s;
        s.FixYEnds(c.Min, c.Max);
        EXPECT_EQ(s.Y().GetDataZoomed(), c.Empty);

        const std::vector<double> y = Sine(201);
        s.Channel.GetData()->SetYData(y.data(), uint32_t(y.size()));
        const QImage image = s.Render();
        EXPECT_EQ(s.Y().GetDataFull(), (TKSValuePair{-1, 1}));
        EXPECT_EQ(s.Y().GetCurrentMin(), -1);
        EXPECT_EQ(s.Y().GetCurrentMax(), 1);
        const TRect view = s.View();
        const TTraceBox box = TraceBox(image, view);
        ASSERT_FALSE(box.Empty());
        EXPECT_LE(box.Top, view.Top + 1);
        EXPECT_GE(box.Bottom, view.Bottom - 2);
        EXPECT_EQ(s.Y().ScaleToPixel(1), view.Top) << "the getters' range is the drawn one";
    }
}

// A proper fixed range is kept as given, however the data lie.
TEST(ScopeRangeTest, FixedYRangeIsKeptAsGiven) {
    TRangeScope s;
    s.FixYEnds(-4, 4);
    const std::vector<double> y = Sine(201);
    s.Channel.GetData()->SetYData(y.data(), uint32_t(y.size()));
    const QImage image = s.Render();
    EXPECT_EQ(s.Y().GetDataZoomed(), (TKSValuePair{-4, 4}));
    const TTraceBox box = TraceBox(image, s.View());
    ASSERT_FALSE(box.Empty());
    EXPECT_NEAR(box.Top, s.Y().ScaleToPixel(1), 1);
    EXPECT_NEAR(box.Bottom, s.Y().ScaleToPixel(-1), 1);
}

// XY data whose X are all equal: X is widened by one about the value, Y follows the data,
// and the trace is a vertical line in the middle of the view.
TEST(ScopeRangeTest, AllXEqualWidensXAndYFollowsTheData) {
    struct TCase {
        const char* Name;
        std::vector<double> X, Y;
        TKSValuePair XRange, YData;
    };
    const std::vector<TCase> cases = {
        {"three samples at 7", {7, 7, 7}, {1, 2, 3}, {6, 8}, {1, 3}},
        {"two samples at 0", {0, 0}, {-2, 2}, {-1, 1}, {-2, 2}},
        {"far from the indices", {1e6, 1e6, 1e6, 1e6}, {10, 20, 30, 40}, {1e6 - 1, 1e6 + 1}, {10, 40}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRangeScope s;
        s.Channel.GetData()->SetXYData(c.X.data(), c.Y.data(), uint32_t(c.X.size()));
        const QImage image = s.Render();
        EXPECT_EQ(s.X().GetDataZoomed(), c.XRange);
        EXPECT_EQ(s.Y().GetCalcMinCurrentScale(), c.YData.Min);
        EXPECT_EQ(s.Y().GetCalcMaxCurrentScale(), c.YData.Max);
        const TRect view = s.View();
        const TTraceBox box = TraceBox(image, view);
        ASSERT_FALSE(box.Empty()) << "the trace is visible";
        EXPECT_LE(box.Right - box.Left, 1) << "one column";
        EXPECT_NEAR(box.Left, (view.Left + view.Right) / 2, 1);
        EXPECT_GT(box.Bottom - box.Top, view.Height() * 3 / 4) << "it spans the data's height";
    }
}
