/*
 * Checks the axis math helpers against hand-worked numbers: the signed log and its inverse,
 * value-to-pixel mapping for each orientation, scale mode and reversal, scale coefficients,
 * mouse-to-value mapping, conversions between value spaces, finite-range clamping and snapping to
 * samples. Most tests are tables of cases run in a loop, and each case puts its name or ends in
 * the failure message. The log cases rest on the slog values the first test pins down, such as
 * slog 999 = 3.
 */
#include "axes/KSAxisMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The expected values fit sign(v)·log10(|v|+1): 9 gives log10 10 = 1 and 999 gives 3. The
// round-trip tolerance is relative with a tiny absolute part, so that 0 can be checked too.
TEST(AxisMathTest, SlogIsSignedAndInvertible) {
    EXPECT_DOUBLE_EQ(KSSlog(0), 0);
    EXPECT_DOUBLE_EQ(KSSlog(9), 1);
    EXPECT_DOUBLE_EQ(KSSlog(-9), -1);
    EXPECT_DOUBLE_EQ(KSSlog(999), 3);
    for (double v : {-1e6, -99.0, -0.5, 0.0, 0.25, 7.0, 1e9})
        EXPECT_NEAR(KSSlogInverse(KSSlog(v)), v, std::fabs(v) * 1e-12 + 1e-15) << v;
}

// One mapping case: the three flags choose the orientation, lo..hi is the axis range, value is
// mapped from pixel start over a length fixed at 500 by the loop, and expected is the pixel
// wanted.
struct PixelCase {
    const char* name;
    bool isY, vertical, reversed;
    TKSScaleMode mode;
    double lo, hi, value;
    int32_t start, expected;
};

// Worked case "Y middle": 500 * (1000 - 500) / 1000 = 250, plus start 10 gives 260. "X on vertical
// scope runs down": 10 + 500 * 250 / 1000 = 135. "Y on vertical scope runs left": 10 + 500 * 750 /
// 1000 = 385. "log X decade": slog 9 = 1 of slog 999 = 3, so 500 / 3 ≈ 166.7 rounds to 167.
TEST(AxisMathTest, ScaleToPixelTable) {
    const PixelCase cases[] = {
        {"Y bottom", true, true, false, smLinear, 0, 1000, 0, 10, 510},
        {"Y top", true, true, false, smLinear, 0, 1000, 1000, 10, 10},
        {"Y middle", true, true, false, smLinear, 0, 1000, 500, 10, 260},
        // len * (hi - v) / R = 499.5 and 498.5: halves go to the even neighbour.
        {"Y tie up", true, true, false, smLinear, 0, 1000, 1, 10, 510},
        {"Y tie down", true, true, false, smLinear, 0, 1000, 3, 10, 508},
        // The half is rounded before the start is added (an odd start keeps the tie rule).
        {"Y tie odd start", true, true, false, smLinear, 0, 1000, 1, 11, 511},
        {"Y equal ends low", true, true, false, smLinear, 5, 5, 4, 10, 510},
        {"Y equal ends high", true, true, false, smLinear, 5, 5, 6, 10, 10},
        {"Y reversed min at top", true, true, true, smLinear, 0, 1000, 0, 10, 10},
        {"Y reversed max at bottom", true, true, true, smLinear, 0, 1000, 1000, 10, 510},
        {"X left", false, false, false, smLinear, 0, 1000, 0, 10, 10},
        {"X right", false, false, false, smLinear, 0, 1000, 1000, 10, 510},
        {"X on vertical scope runs down", false, true, false, smLinear, 0, 1000, 250, 10, 135},
        {"Y on vertical scope runs left", true, false, false, smLinear, 0, 1000, 250, 10, 385},
        {"log Y centre", true, true, false, smLogarithmic, -100, 100, 0, 0, 250},
        {"log X decade", false, false, false, smLogDecascale, 0, 999, 9, 0, 167},
        // Ends so large that widening by one changes nothing: a zero width maps everything to start.
        {"huge equal ends", true, true, false, smLinear, 1e20, 1e20, 1e20, 10, 10},
    };
    for (const PixelCase& c : cases) {
        // Field order is low end, high end, start pixel, length, scale mode, isY, vertical,
        // reversed.
        const TKSAxisMap map{c.lo, c.hi, c.start, 500, c.mode, c.isY, c.vertical, c.reversed};
        EXPECT_EQ(KSScaleToPixel(map, c.value), c.expected) << c.name;
    }
}

// slog is odd and the range is symmetric, so v and -v land equally far from the centre: their
// pixels sum to the 500-pixel length from start 0.
TEST(AxisMathTest, LogScaleIsSymmetricAroundZero) {
    const TKSAxisMap map{-100, 100, 0, 500, smLogarithmic, true, true, false};
    for (double v : {1.0, 9.0, 50.0, 100.0})
        EXPECT_EQ(KSScaleToPixel(map, v) + KSScaleToPixel(map, -v), 500) << v;
}

// For every orientation and scale the ends land on the same pixels, and the pixel moves the way the
// axis's direction says.
TEST(AxisMathTest, OrientationsAgreeWithDirection) {
    // All eight combinations of axis kind, scope orientation and reversal.
    for (bool isY : {false, true})
        for (bool vertical : {false, true})
            for (bool reversed : {false, true}) {
                // Y axes use left and up as their directions and X axes right and down; grows is
                // true when pixels increase as the value does.
                const TKSAxisDirection direction =
                    isY ? KSGetDirection(vertical, reversed, adToLeft, adToUp)
                        : KSGetDirection(vertical, reversed, adToRight, adToDown);
                const bool grows = direction == adToRight || direction == adToDown;
                // The log map shares the ends 0 and 1000 with the linear one, so the range ends
                // must land on the same pixels whatever the scale.
                const TKSAxisMap linear{0, 1000, 20, 400, smLinear, isY, vertical, reversed};
                TKSAxisMap log = linear;
                log.ScaleMode = smLogarithmic;
                const int32_t low = KSScaleToPixel(linear, 0);
                const int32_t high = KSScaleToPixel(linear, 1000);
                EXPECT_EQ(high - low, grows ? 400 : -400) << isY << vertical << reversed;
                EXPECT_EQ(KSScaleToPixel(log, 0), low) << isY << vertical << reversed;
                EXPECT_EQ(KSScaleToPixel(log, 1000), high) << isY << vertical << reversed;
            }
}

TEST(AxisMathTest, ReversedYAxisPointsDown) {
    EXPECT_EQ(KSGetDirection(true, false, adToLeft, adToUp), adToUp);
    EXPECT_EQ(KSGetDirection(true, true, adToLeft, adToUp), adToDown);
    EXPECT_EQ(KSGetDirection(false, true, adToRight, adToDown), adToLeft);
}

// Scale is pixels per unit, or per slog unit in log mode: 500 / 1000 = 0.5 and 300 / 3 = 100.
// Reversal negates the scale; in the linear case it also moves the offset to the length, 500.
// Equal ends give scale 1 with the offset at half the length, 250.
TEST(AxisMathTest, ScaleInfoCoefficients) {
    struct Case {
        double min, max, length;
        bool log, reversed;
        double offset, scale;
    } const cases[] = {
        {0, 1000, 500, false, false, 0, 0.5}, {0, 1000, 500, false, true, 500, -0.5},
        {5, 5, 500, false, false, 250, 1},    {0, 999, 300, true, false, 0, 100},
        {-999, 0, 300, true, true, 0, -100},
    };
    for (const Case& c : cases) {
        const TKSScaleInfo info = KSGetScaleInfo(c.min, c.max, c.length, c.log, c.reversed);
        EXPECT_DOUBLE_EQ(info.Offset, c.offset) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(info.Scale, c.scale) << c.min << ".." << c.max;
    }
}

TEST(AxisMathTest, PosFromValueUsesLengthMinusOne) {
    struct Case {
        const char* name;
        bool isY, vertical, reversed;
        TKSScaleMode mode;
        double value;
        int32_t expected;
    } const cases[] = {
        {"Y top is one below start", true, true, false, smLinear, 1000, 1},
        {"Y bottom", true, true, false, smLinear, 0, 501},
        {"Y horizontal has no +1", true, false, false, smLinear, 1000, 0},
        {"Y reversed", true, true, true, smLinear, 1000, 500},
        {"X linear right", false, false, false, smLinear, 1000, 500},
        {"X log right", false, false, false, smLogarithmic, 1000, 500},
        {"X log vertical", false, true, false, smLogarithmic, 0, 0},
    };
    for (const Case& c : cases) {
        // Length 501 leaves a 500-pixel span, so 1000 units map two units per pixel. A vertical
        // scope's Y axis lands one pixel further than that span: 1000 at 1 and 0 at 501.
        const TKSAxisMap map{0, 1000, 0, 501, c.mode, c.isY, c.vertical, c.reversed};
        EXPECT_EQ(KSGetPosFromValue(map, c.value), c.expected) << c.name;
    }
    // Equal ends do not divide by zero.
    const TKSAxisMap flat{5, 5, 0, 501, smLinear, true, true, false};
    // The flat range puts its value on pixel 1, as the top of a vertical Y axis.
    EXPECT_EQ(KSGetPosFromValue(flat, 5), 1);
}

TEST(AxisMathTest, PositionFromMouseTable) {
    const TRect rect{0, 0, 501, 301}; // 500 pixel steps across, 300 down
    struct Case {
        const char* name;
        double pixel;
        bool vertical;
        TKSScaleMode mode;
        TKSAxisDirection direction;
        bool oposite;
        double min, max, expected;
    } const cases[] = {
        {"to right, right edge", 501, false, smLinear, adToRight, false, 0, 1000, 1000},
        {"to right, one in", 1, false, smLinear, adToRight, false, 0, 1000, 0},
        {"to left", 500, false, smLinear, adToLeft, false, 0, 1000, 0},
        {"up, top", 0, true, smLinear, adToUp, false, 0, 1000, 1000},
        {"up, bottom", 300, true, smLinear, adToUp, false, 0, 1000, 0},
        {"opposite, bottom", 301, true, smLinear, adToDown, true, 0, 1000, 1000},
        // slog 0..3 over 500 pixels: 100 pixels in is slog 0.6.
        {"log to right", 100, false, smLogarithmic, adToRight, false, 0, 999, std::pow(10.0, 0.6) - 1},
        // The max anchors at pixel 0; the mean ratio stands in for its own.
        {"log anchor at zero", 100, true, smLogarithmic, adToUp, false, -999, 0, -9},
    };
    // Absolute tolerance 1e-9 covers both the linear ends and the log case worked out from 10^0.6.
    for (const Case& c : cases)
        EXPECT_NEAR(
            KSGetPositionFromMouse(c.pixel, c.min, c.max, rect, c.vertical, c.mode, c.direction, c.oposite),
            c.expected, 1e-9)
            << c.name;
    // A collapsed view still gives a finite value.
    EXPECT_TRUE(
        std::isfinite(KSGetPositionFromMouse(3, 0, 10, {0, 0, 1, 1}, false, smLinear, adToRight, false)));
}

TEST(AxisMathTest, SpaceConversions) {
    const TKSValuePair data{0, 1024};
    const TKSValuePair tick{0, 102.4};
    EXPECT_DOUBLE_EQ(KSConvertValue(512, data, tick), 51.2);
    EXPECT_DOUBLE_EQ(KSConvertValue(51.2, tick, data), 512);
    EXPECT_DOUBLE_EQ(KSConvertValue(7, {3, 3}, tick), 7);
    EXPECT_DOUBLE_EQ(KSConvertValue(150, {100, 200}, {-1, 1}), 0);
    EXPECT_DOUBLE_EQ(KSConvertDistance(100, {100, 200}, {-1, 1}), 2);
    EXPECT_DOUBLE_EQ(KSConvertDistance(100, {5, 5}, {-1, 1}), 100);

    EXPECT_DOUBLE_EQ(KSZoomedScaleTick(512, data, tick), 51.2);
    EXPECT_DOUBLE_EQ(KSZoomedScaleTick(3, {2, 2}, {10, 20}), 20); // zero width counts as 1
    // Infinite or NaN widths give the fixed 1e-5 instead of a non-finite result.
    EXPECT_DOUBLE_EQ(KSZoomedScaleTick(3, {-Inf, Inf}, tick), 1e-5);
    EXPECT_DOUBLE_EQ(KSZoomedScaleTick(3, {NaN, 1}, tick), 1e-5);
    EXPECT_DOUBLE_EQ(KSZoomedScaleReal(512, data, {0, 2048}), 1024);
    EXPECT_DOUBLE_EQ(KSZoomedScaleReal(3, {0, Inf}, tick), 1e-5);
}

// A NaN end takes the other end, two NaNs give 0..0, infinities become ±KSMaxRangeEnd, and swapped
// ends are put in order.
TEST(AxisMathTest, FiniteRangeIsFiniteAndOrdered) {
    struct Case {
        double min, max;
        TKSValuePair expected;
    } const cases[] = {
        {NaN, 5, {5, 5}},   {5, NaN, {5, 5}},
        {NaN, NaN, {0, 0}}, {-Inf, Inf, {-KSMaxRangeEnd, KSMaxRangeEnd}},
        {3, 1, {1, 3}},     {Inf, Inf, {KSMaxRangeEnd, KSMaxRangeEnd}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KSFiniteRange(c.min, c.max), c.expected) << c.min << ".." << c.max;
    // An infinite range, once made finite, maps its ends onto the data view's edges.
    const TKSValuePair range = KSFiniteRange(-Inf, Inf);
    // The mapping stays exact at ±KSMaxRangeEnd: the ends reach the view's bottom 510 and top 10,
    // and 0 the middle, 260.
    const TKSAxisMap map{range.Min, range.Max, 10, 500, smLinear, true, true, false};
    EXPECT_EQ(KSScaleToPixel(map, range.Min), 510);
    EXPECT_EQ(KSScaleToPixel(map, range.Max), 10);
    EXPECT_EQ(KSScaleToPixel(map, 0), 260);
}

// 4 and 8 snap to their nearest samples, 5 and 9. 7 lies 2 from both 5 and 9 and snaps to the
// lower. Values outside 1..9 and NaN come back unchanged.
TEST(AxisMathTest, AlignSnapsInsideTheSampleSpan) {
    const double samples[] = {1, 5, 9};
    struct Case {
        double value, expected;
    } const cases[] = {{4, 5}, {7, 5}, {8, 9}, {1, 1}, {0.5, 0.5}, {9, 9}, {10, 10}, {NaN, NaN}};
    for (const Case& c : cases) {
        const double aligned = KSAlignToSamples(c.value, samples);
        // NaN never equals NaN, so a NaN result is matched by isnan.
        EXPECT_TRUE(aligned == c.expected || (std::isnan(aligned) && std::isnan(c.expected))) << c.value;
    }
    const double single[] = {3};
    // One sample spans nothing, so the value is left as it is.
    EXPECT_EQ(KSAlignToSamples(2.5, single), 2.5);
    const double withNaN[] = {NaN, 1, 5, Inf};
    // The NaN and Inf samples are skipped, leaving the span 1..5; 2 is nearer 1 than 5.
    EXPECT_EQ(KSAlignToSamples(2, withNaN), 1);
    EXPECT_EQ(KSAlignToSamples(6, withNaN), 6); // above the largest finite sample
}

} // namespace
