// A rendered scope with its Y axis at the left and X axis at the bottom: tick marks, base lines,
// labels and grid lines probed at the pixels the tick walk gives. The picture is also written to
// the temporary directory (ks-axis-paint.png) for a look by eye.
#include "DKCanvas.h"
#include "axes/KSScopeAxes.h"
#include "scope/KSScope.h"
#include "scope/KSScopeDataView.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

constexpr TAlphaColor Background = 0xFF000000;
constexpr TAlphaColor AxisColor = 0xFFFFFFFF;
constexpr TAlphaColor GridColor = 0xFF008000;

QImage RenderScope(TKSScope& scope) {
    QImage image = DKMakeBitmap(scope.GetWidth(), scope.GetHeight());
    scope.CopyToBitmap(image);
    return image;
}

TAlphaColor At(const QImage& image, int32_t x, int32_t y) {
    return TAlphaColor(image.pixel(x, y));
}

// Pixels of the rectangle that are not the background (text drawn there).
int32_t InkIn(const QImage& image, TRect r) {
    int32_t ink = 0;
    for (int32_t y = std::max(0, r.Top); y < std::min(image.height(), r.Bottom); ++y)
        for (int32_t x = std::max(0, r.Left); x < std::min(image.width(), r.Right); ++x)
            ink += At(image, x, y) != Background;
    return ink;
}

std::vector<TKSTick> Majors(TKSDisplayAxis& axis) {
    std::vector<TKSTick> ticks;
    axis.WalkTicks(true, true, false, ticks);
    std::erase_if(ticks, [](const TKSTick& t) { return !t.Major; });
    return ticks;
}

} // namespace

TEST(AxisPaintTest, ScopeWithAxesTicksLabelsAndGrid) {
    TKSScope scope;
    scope.SetBounds(0, 0, 800, 480);
    scope.GetYAxis()->GetAutoScaling()->SetEnabled(false);
    const QImage image = RenderScope(scope);
    image.save(QDir::temp().filePath("ks-axis-paint.png"));

    const TRect view = scope.GetDataViewRect();
    TKSScopeYAxis& y = *scope.GetYAxis();
    TKSScopeXAxis& x = *scope.GetXAxis();
    ASSERT_GT(view.Left, 0);
    ASSERT_LT(view.Bottom, 480);
    ASSERT_EQ(y.GetSide(), asLeft);
    ASSERT_EQ(x.GetSide(), asBottom);

    // Y: base line two pixels left of the axis's edge, a tick and a label at every major tick.
    const int32_t yBase = y.GetTickBase();
    EXPECT_EQ(yBase, view.Left);
    EXPECT_EQ(At(image, yBase - 2, (view.Top + view.Bottom) / 2), AxisColor);
    const std::vector<TKSTick> yTicks = Majors(y);
    ASSERT_GE(yTicks.size(), 5u);
    const int32_t th = 14; // about the 8-point text height; only bounds the label search
    bool zeroSeen = false;
    for (const TKSTick& t : yTicks) {
        SCOPED_TRACE(t.Value);
        for (int32_t px = yBase - 8; px < yBase - 2; ++px)
            EXPECT_EQ(At(image, px, t.Pixel), AxisColor);
        EXPECT_EQ(At(image, yBase - 9, t.Pixel), Background);
        EXPECT_GT(InkIn(image, {yBase - 10 - 40, t.Pixel - th, yBase - 10, t.Pixel + th}), 0);
        if (t.Zero) {
            // The zero line is solid across the data view.
            zeroSeen = true;
            for (int32_t px = view.Left + 1; px < view.Right - 2; px += 37)
                EXPECT_EQ(At(image, px, t.Pixel), GridColor);
        } else if (t.Pixel > view.Top && t.Pixel < view.Bottom - 1) {
            // Grid lines are dotted: some pixels of the row are grid, some background.
            int32_t grid = 0;
            for (int32_t px = view.Left + 1; px < view.Right - 2; ++px)
                grid += At(image, px, t.Pixel) == GridColor;
            EXPECT_GT(grid, (view.Right - view.Left) / 4);
            EXPECT_LT(grid, view.Right - view.Left - 4);
        }
    }
    EXPECT_TRUE(zeroSeen);
    // Nothing between two ticks on the axis's tick column.
    EXPECT_EQ(At(image, yBase - 5, (yTicks[0].Pixel + yTicks[1].Pixel) / 2), Background);

    // X: base line two pixels below the axis's top, ticks downwards with labels under them.
    const int32_t xBase = x.GetTickBase();
    EXPECT_EQ(xBase, view.Bottom);
    EXPECT_EQ(At(image, (view.Left + view.Right) / 2, xBase + 2), AxisColor);
    const std::vector<TKSTick> xTicks = Majors(x);
    ASSERT_GE(xTicks.size(), 4u);
    for (const TKSTick& t : xTicks) {
        SCOPED_TRACE(t.Value);
        for (int32_t py = xBase + 2; py < xBase + 9; ++py)
            EXPECT_EQ(At(image, t.Pixel, py), AxisColor);
        EXPECT_EQ(At(image, t.Pixel, xBase + 9), Background);
        EXPECT_GT(InkIn(image, {t.Pixel - 20, xBase + 11, t.Pixel + 20, xBase + 11 + th}), 0);
        if (t.Pixel > view.Left && t.Pixel < view.Right - 1) {
            int32_t grid = 0;
            for (int32_t py = view.Top + 1; py < view.Bottom - 2; ++py)
                grid += At(image, t.Pixel, py) == GridColor;
            EXPECT_GT(grid, 0);
        }
    }
    // The border frames the data view.
    EXPECT_EQ(At(image, view.Left + 3, view.Top), GridColor);
    EXPECT_EQ(At(image, view.Right - 1, view.Top + 3), GridColor);

    // Titles: "Y Axis" turned at the left edge, "Samples" at the bottom.
    EXPECT_GT(InkIn(image, {0, view.Top, 24, view.Bottom}), 0);
    const TRect xView = x.GetDrawRect();
    EXPECT_GT(InkIn(image, {view.Left, xView.Bottom - 22, view.Right, xView.Bottom - 2}), 0);
}

// Ticks and grid follow the axis: a reversed Y axis puts its zero tick where the mapping says.
TEST(AxisPaintTest, GridFollowsTheMapping) {
    TKSScope scope;
    scope.SetBounds(0, 0, 640, 400);
    TKSScopeYAxis& y = *scope.GetYAxis();
    y.GetAutoScaling()->SetEnabled(false);
    y.GetMin()->SetValue(-100);
    y.GetMax()->SetValue(300);
    for (bool reversed : {false, true}) {
        y.SetReversed(reversed);
        const QImage image = RenderScope(scope);
        const TRect view = scope.GetDataViewRect();
        const int32_t h = view.Bottom - view.Top - 1;
        // The far-edge walk puts value v at bottom - 1 - (v - min) * h / range (top - ... reversed).
        const int32_t zero = reversed ? view.Top + int32_t(std::nearbyint(100.0 * h / 400.0))
                                      : view.Bottom - 1 - int32_t(std::nearbyint(100.0 * h / 400.0));
        SCOPED_TRACE(reversed);
        EXPECT_EQ(At(image, (view.Left + view.Right) / 2, zero), GridColor);
        EXPECT_EQ(At(image, y.GetTickBase() - 4, zero), AxisColor);
        EXPECT_NEAR(y.ScaleToPixel(0), zero, 1);
    }
}

// Tick marks and labels are kept from one paint to the next while nothing that decides them
// changes. A scope painted, changed and painted again must show what a scope that only ever had
// the new settings shows, for every kind of input: ranges, size, fonts, the text format, the tick
// settings, the mapping.
namespace {

struct TLabelChange {
    const char* Name;
    std::function<void(TKSScope&)> Apply;
};

void FixXRange(TKSScope& scope, double min, double max) {
    for (auto [end, value] : {std::pair<TKSAxisValue*, double>{scope.GetXAxis()->GetMin(), min},
                              std::pair<TKSAxisValue*, double>{scope.GetXAxis()->GetMax(), max}}) {
        end->SetAutoScale(false);
        end->SetValue(value);
        end->SetDataValue(value);
    }
}

void SetUpLabelScope(TKSScope& scope) {
    scope.SetBounds(0, 0, 640, 400);
    scope.GetYAxis()->GetAutoScaling()->SetEnabled(false);
    // Labels of two decimals (0.05 apart), so a cap of one decimal shows.
    scope.GetYAxis()->GetMin()->SetValue(-0.3);
    scope.GetYAxis()->GetMax()->SetValue(0.3);
    FixXRange(scope, 0, 9);
}

} // namespace

TEST(AxisPaintTest, KeptLabelsFollowEveryChangeOfWhatDecidesThem) {
    auto y = [](TKSScope& s) -> TKSScopeYAxis& { return *s.GetYAxis(); };
    auto x = [](TKSScope& s) -> TKSScopeXAxis& { return *s.GetXAxis(); };
    const std::vector<TLabelChange> changes = {
        {"Y range", [&](TKSScope& s) { y(s).GetMax()->SetValue(7.5); }},
        {"X range", [](TKSScope& s) { FixXRange(s, 100, 350); }},
        {"Y zoom", [&](TKSScope& s) { y(s).ZoomTo(-0.11, 0.27); }},
        {"size", [](TKSScope& s) { s.SetBounds(0, 0, 500, 330); }},
        {"Y font size", [&](TKSScope& s) { y(s).GetFont()->SetSize(11); }},
        {"X font style", [&](TKSScope& s) { x(s).GetFont()->SetStyle(fsBold); }},
        {"X font family", [&](TKSScope& s) { x(s).GetFont()->SetFamily("Courier New"); }},
        {"Y font colour", [&](TKSScope& s) { y(s).GetFont()->SetColor(0xFFFFFF00); }},
        {"Y precision", [&](TKSScope& s) { y(s).GetFormat()->SetPrecision(1); }},
        {"X fixed precision",
         [&](TKSScope& s) {
             x(s).GetFormat()->SetPrecision(2);
             x(s).GetFormat()->SetFixedPrecision(true);
         }},
        {"Y scientific", [&](TKSScope& s) { y(s).GetFormat()->SetPrecisionMode(dpmScientific); }},
        {"Y minor ticks", [&](TKSScope& s) { y(s).GetMinorTicks()->SetCount(4); }},
        {"X custom step",
         [&](TKSScope& s) {
             x(s).GetMajorTicks()->SetMode(mtmCustom);
             x(s).GetMajorTicks()->SetStep(3);
         }},
        {"Y reversed", [&](TKSScope& s) { y(s).SetReversed(true); }},
        {"vertical scope", [](TKSScope& s) { s.SetVertical(true); }},
    };
    for (const TLabelChange& change : changes) {
        TKSScope painted;
        SetUpLabelScope(painted);
        const QImage before = RenderScope(painted);
        change.Apply(painted);
        const QImage after = RenderScope(painted);
        TKSScope fresh;
        SetUpLabelScope(fresh);
        change.Apply(fresh);
        EXPECT_NE(after, before) << change.Name << " shows no change";
        EXPECT_EQ(after, RenderScope(fresh)) << change.Name;
    }
}

// A label handler may answer differently at every paint (it may keep state): it is asked each time.
TEST(AxisPaintTest, LabelHandlerIsAskedAtEveryPaint) {
    TKSScope scope;
    SetUpLabelScope(scope);
    int32_t paints = 0;
    scope.GetYAxis()->OnCustomLabel = [&](TKSDisplayAxis*, double, std::string& text) {
        text += paints % 2 == 0 ? "" : " V";
    };
    const QImage first = RenderScope(scope);
    ++paints;
    EXPECT_NE(RenderScope(scope), first);
    ++paints;
    EXPECT_EQ(RenderScope(scope), first);
}
