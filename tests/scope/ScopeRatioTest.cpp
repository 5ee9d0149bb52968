// A whole scope (axes, grid, a thin and a wide trace with point marks) rendered at the device
// pixel ratios of HiDPI screens, as the widget renders itself there.
#include "DKCanvas.h"
#include "channels/KSChannelData.h"
#include "channels/KSScopePoints.h"
#include "common/TestScope.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

constexpr TAlphaColor Thin = 0xFFFF0000;
constexpr TAlphaColor Wide = 0xFF0000FF;

struct TRatioScope : TTestScope {
    TRatioScope() : TTestScope(400, 300) {
        FixY(-1.5, 1.5);
        std::vector<double> sine(200), cosine(200);
        for (size_t i = 0; i < sine.size(); ++i) {
            sine[i] = std::sin(double(i) * 0.07);
            cosine[i] = std::cos(double(i) * 0.05);
        }
        TKSScopeChannel& thin = *Scope.GetChannels()->GetItem(0);
        thin.SetColor(Thin);
        thin.GetData()->SetYData(sine.data(), uint32_t(sine.size()));
        TKSScopeChannel& wide = *Scope.GetChannels()->Add();
        wide.SetColor(Wide);
        wide.SetWidth(3);
        wide.GetPoints()->SetVisible(true);
        wide.GetData()->SetYData(cosine.data(), uint32_t(cosine.size()));
    }
    QImage Render(double ratio) {
        Scope.RefreshView();
        QImage image = DKMakeBitmap(Scope.GetWidth(), Scope.GetHeight(), ratio);
        Scope.CopyToBitmap(image);
        return image;
    }
};

// The device rectangle that logical rectangle r covers at ratio.
TRect Scaled(const TRect& r, double ratio) {
    return {int32_t(std::lround(r.Left * ratio)), int32_t(std::lround(r.Top * ratio)),
            int32_t(std::lround(r.Right * ratio)), int32_t(std::lround(r.Bottom * ratio))};
}

std::set<QRgb> Colours(const QImage& image, const TRect& r) {
    std::set<QRgb> colours;
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        for (int32_t x = r.Left; x < r.Right; ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

// The bounds of the pixels of r for which take(pixel) holds.
template <typename TTake> TRect Bounds(const QImage& image, const TRect& r, TTake take) {
    TRect b{r.Right, r.Bottom, r.Left, r.Top};
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        for (int32_t x = r.Left; x < r.Right; ++x)
            if (take(image.pixel(x, y))) {
                b.Left = std::min(b.Left, x);
                b.Top = std::min(b.Top, y);
                b.Right = std::max(b.Right, x + 1);
                b.Bottom = std::max(b.Bottom, y + 1);
            }
    return b;
}

void ExpectScaled(const TRect& device, const TRect& logical, double ratio, double slack) {
    EXPECT_NEAR(device.Left, logical.Left * ratio, slack) << ratio;
    EXPECT_NEAR(device.Top, logical.Top * ratio, slack) << ratio;
    EXPECT_NEAR(device.Right, logical.Right * ratio, slack) << ratio;
    EXPECT_NEAR(device.Bottom, logical.Bottom * ratio, slack) << ratio;
}

} // namespace

// The data view at a ratio shows no colour it does not show at ratio 1: every line, trace and
// mark covers whole device pixels, nothing is blended. The traces and the axis's ticks and labels
// cover the device rectangles their logical ones scale to.
TEST(ScopeRatioTest, WholeDisplayStaysCrispAndScales) {
    TRatioScope s;
    const QImage logical = s.Render(1.0);
    const TRect view = s.View();
    ASSERT_FALSE(view.IsEmpty());
    const TRect inner{view.Left + 1, view.Top + 1, view.Right - 1, view.Bottom - 1};
    const std::set<QRgb> palette = Colours(logical, inner);
    const auto is = [](TAlphaColor colour) { return [colour](QRgb p) { return TAlphaColor(p) == colour; }; };
    const TRect thinAt1 = Bounds(logical, view, is(Thin));
    const TRect wideAt1 = Bounds(logical, view, is(Wide));
    const TRect labelsAt1{0, view.Top, view.Left - 1, view.Bottom};
    const QRgb background = logical.pixel(1, 1);
    const auto ink = [background](QRgb p) { return p != background; };
    const TRect axisInkAt1 = Bounds(logical, labelsAt1, ink);

    for (const double ratio : {1.25, 1.5, 2.0}) {
        const QImage device = s.Render(ratio);
        ASSERT_EQ(device.width(), std::lround(400 * ratio));
        ASSERT_EQ(s.View(), view) << "the layout is logical: the same at every ratio";
        const TRect deviceInner = Scaled(inner, ratio);
        for (const QRgb colour : Colours(device, {deviceInner.Left + 1, deviceInner.Top + 1,
                                                  deviceInner.Right - 1, deviceInner.Bottom - 1}))
            EXPECT_TRUE(palette.contains(colour)) << std::hex << colour << " at ratio " << ratio;
        const TRect deviceView = Scaled(view, ratio);
        ExpectScaled(Bounds(device, deviceView, is(Thin)), thinAt1, ratio, ratio + 1);
        ExpectScaled(Bounds(device, deviceView, is(Wide)), wideAt1, ratio, ratio + 1);
        ExpectScaled(Bounds(device, Scaled(labelsAt1, ratio), ink), axisInkAt1, ratio, ratio + 1);
    }
}
