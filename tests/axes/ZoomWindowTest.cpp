// The zoom window's arithmetic without a widget: limits, zoom queries, shift limits, the restricted
// window, scaling about the centre and the pointer, pan shifts and the rubber band's window.
#include "axes/KSZoomWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr TKSZoomBound On(double value) {
    return {true, value};
}

void ExpectPair(TKSValuePair got, double min, double max) {
    EXPECT_NEAR(got.Min, min, 1e-9);
    EXPECT_NEAR(got.Max, max, 1e-9);
}

} // namespace

TEST(ZoomWindowTest, CorrectKeepsTheWindowWithinItsLimits) {
    struct TCase {
        const char* Name;
        TKSZoomLimits Limits;
        TKSValuePair Window;
        TKSValuePair Expected;
    };
    TKSZoomLimits disabled;
    disabled.MinLow = {false, 50}; // a disabled bound holds a value but does not count
    const std::vector<TCase> cases = {
        {"no limit", {}, {20, 30}, {20, 30}},
        {"disabled bound", disabled, {20, 30}, {20, 30}},
        {"lower edge above MinHigh", {.MinHigh = On(10)}, {20, 30}, {10, 20}},
        {"lower edge below MinLow, upper clipped to MaxHigh",
         {.MinLow = On(0), .MaxHigh = On(5)},
         {-10, 10},
         {0, 5}},
        {"upper edge above MaxHigh", {.MaxHigh = On(50)}, {40, 60}, {30, 50}},
        {"upper edge below MaxLow, lower clipped to MinHigh",
         {.MinHigh = On(45), .MaxLow = On(80)},
         {40, 50},
         {45, 80}},
        {"narrower than WidthLow, widened about the centre", {.WidthLow = On(10)}, {0, 1}, {-4.5, 5.5}},
        {"wider than WidthHigh, narrowed about the centre", {.WidthHigh = On(4)}, {0, 10}, {3, 7}},
        // MinLow shifts the window up to 10, then MaxHigh clips the upper edge to 5: the ends
        // cross and come back ordered.
        {"contradicting limits stay ordered", {.MinLow = On(10), .MaxHigh = On(5)}, {0, 20}, {5, 10}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectPair(KSCorrectZoomWindow(c.Window, c.Limits), c.Expected.Min, c.Expected.Max);
    }
}

TEST(ZoomWindowTest, CorrectTurnsNonFiniteEndsFinite) {
    const TKSValuePair got =
        KSCorrectZoomWindow({-std::numeric_limits<double>::infinity(), 1}, {.WidthHigh = On(1e300)});
    EXPECT_TRUE(std::isfinite(got.Min));
    EXPECT_TRUE(std::isfinite(got.Max));
    EXPECT_LE(got.Min, got.Max);
}

TEST(ZoomWindowTest, CanZoomInAndOutFollowTheLimits) {
    struct TCase {
        const char* Name;
        TKSZoomLimits Limits;
        TKSValuePair Window;
        bool In, Out;
    };
    const std::vector<TCase> cases = {
        {"no limit", {}, {40, 60}, true, true},
        {"at the narrowest width", {.WidthLow = On(20)}, {40, 60}, false, true},
        {"at the widest width", {.WidthHigh = On(20)}, {40, 60}, true, false},
        {"pinned between MinHigh and MaxLow", {.MinHigh = On(40), .MaxLow = On(60)}, {40, 60}, false, true},
        {"only MaxLow reached", {.MaxLow = On(60)}, {40, 60}, true, true},
        {"spanning MinLow .. MaxHigh", {.MinLow = On(40), .MaxHigh = On(60)}, {40, 60}, true, false},
        {"inside MinLow .. MaxHigh", {.MinLow = On(30), .MaxHigh = On(70)}, {40, 60}, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(KSCanZoomIn(c.Window, c.Limits), c.In);
        EXPECT_EQ(KSCanZoomOut(c.Window, c.Limits), c.Out);
    }
}

TEST(ZoomWindowTest, ShiftsStopAtTheEdgeLimits) {
    const TKSZoomLimits limits{.MinLow = On(15), .MaxHigh = On(50)};
    EXPECT_EQ(KSLimitZoomShift({20, 40}, -10, limits), -5);
    EXPECT_EQ(KSLimitZoomShift({20, 40}, 30, limits), 10);
    EXPECT_EQ(KSLimitZoomShift({20, 40}, 3, limits), 3);
    EXPECT_EQ(KSLimitZoomShift({20, 40}, -100, {}), -100);
}

TEST(ZoomWindowTest, RestrictedWindowStartsAtTheLowestAndHasAWidth) {
    ExpectPair(KSRestrictZoomWindow({-20, 30}, 0), 0, 50);
    ExpectPair(KSRestrictZoomWindow({10, 40}, 0), 10, 40);
    const TKSValuePair point = KSRestrictZoomWindow({5, 5}, 0);
    EXPECT_EQ(point.Min, 5);
    EXPECT_NEAR(point.Max, 5 + KSMinZoomWidth, 1e-12);
}

TEST(ZoomWindowTest, ScaleAboutTheCentreTakesOnlyFinitePositiveFactors) {
    ExpectPair(*KSScaleZoomWindow({40, 60}, 0.5), 45, 55);
    ExpectPair(*KSScaleZoomWindow({45, 55}, 2.0), 40, 60);
    for (double factor : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(factor);
        EXPECT_FALSE(KSScaleZoomWindow({40, 60}, factor));
    }
}

// A view of pixels 0 .. 100 (half 50): the fraction runs -1 .. 1 from start to end, or from end to
// start when reversed; a wheel notch of 0.9 on 0 .. 100 keeps the end the fraction names.
TEST(ZoomWindowTest, WheelZoomKeepsThePointersEnd) {
    struct TCase {
        int32_t At;
        bool Reversed;
        double Fraction;
        TKSValuePair Expected;
    };
    const std::vector<TCase> cases = {
        {0, false, -1, {10, 100}}, {100, false, 1, {0, 90}},   {50, false, 0, {5, 95}},
        {0, true, 1, {0, 90}},     {100, true, -1, {10, 100}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.At << (c.Reversed ? " reversed" : ""));
        const double r = KSPointerFraction(c.At, 0, 100, 50, c.Reversed);
        EXPECT_EQ(r, c.Fraction);
        ExpectPair(KSWheelZoomWindow({0, 100}, 100, r, 0.9), c.Expected.Min, c.Expected.Max);
    }
    EXPECT_EQ(KSPointerFraction(30, 0, 0, 0, false), 0) << "an axis of no length has no pointer offset";
    // Zooming out about the centre widens both ways.
    ExpectPair(KSWheelZoomWindow({0, 100}, 100, 0, 1.1), -5, 105);
}

// Every window operation stops at the narrowest width, a ten-billionth of the magnitude of the
// window's values; a window below it (zero width too) is widened about its centre.
TEST(ZoomWindowTest, WindowsStopAtTheNarrowestWidth) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    const TKSValuePair atLimit{50 - 2.5e-9, 50 + 2.5e-9}; // 5e-9 wide: the narrowest about 50
    struct TCase {
        const char* Name;
        std::optional<TKSValuePair> Got, Expected;
    };
    const std::vector<TCase> cases = {
        {"correct widens a zero-width window", KSCorrectZoomWindow({5, 5}, {}),
         TKSValuePair{5 - 2.5e-10, 5 + 2.5e-10}},
        {"correct widens below the width limit", KSCorrectZoomWindow({50, 50}, {.WidthHigh = On(1e-20)}),
         atLimit},
        {"correct around zero", KSCorrectZoomWindow({0, 0}, {}), TKSValuePair{-5e-291, 5e-291}},
        {"scale by a tiny factor", KSScaleZoomWindow({0, 100}, 1e-300), TKSValuePair{50 - 5e-9, 50 + 5e-9}},
        {"scale in at the narrowest", KSScaleZoomWindow(atLimit, 0.5), std::nullopt},
        {"scale out from zero width", KSScaleZoomWindow({5, 5}, 2), TKSValuePair{5 - 5e-10, 5 + 5e-10}},
        {"scale out at the narrowest", KSScaleZoomWindow(atLimit, 2), TKSValuePair{50 - 5e-9, 50 + 5e-9}},
        {"wheel in stops at the narrowest about the pointer", KSWheelZoomWindow({0, 100}, 100, 1, 1e-300),
         TKSValuePair{0, 1e-8}},
        {"wheel in at the narrowest", KSWheelZoomWindow(atLimit, 5e-9, 0.5, 0.9), atLimit},
        {"restricted window", KSRestrictZoomWindow({1e7, 1e7}, 0), TKSValuePair{1e7, 1e7 + 1e-3}},
        {"request with a NaN end", KSZoomRequest(NaN, 1), std::nullopt},
        {"request with an infinite end", KSZoomRequest(1, std::numeric_limits<double>::infinity()),
         std::nullopt},
        {"request the wrong way round", KSZoomRequest(3, -1), TKSValuePair{-1, 3}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(c.Got.has_value(), c.Expected.has_value());
        if (c.Got) {
            const double tolerance = (c.Expected->Max - c.Expected->Min) * 1e-5;
            EXPECT_NEAR(c.Got->Min, c.Expected->Min, tolerance);
            EXPECT_NEAR(c.Got->Max, c.Expected->Max, tolerance);
        }
    }
    EXPECT_FALSE(KSCanZoomIn(atLimit, {}));
    EXPECT_TRUE(KSCanZoomIn({50, 50 + 1e-8}, {}));
    EXPECT_TRUE(KSCanZoomOut(atLimit, {}));
}

TEST(ZoomWindowTest, PanShiftFollowsThePointer) {
    EXPECT_EQ(*KSPanShift(10, 100, {10, 30}, false), 2);
    EXPECT_EQ(*KSPanShift(10, 100, {10, 30}, true), -2);
    EXPECT_FALSE(KSPanShift(10, 0, {10, 30}, false)) << "an empty view pans nothing";

    // The anchored window 10 .. 30 in the full range 0 .. 100 may shift from -70 to 10.
    EXPECT_EQ(KSClampPanShift(5, {10, 30}, {0, 100}), 5);
    EXPECT_EQ(KSClampPanShift(25, {10, 30}, {0, 100}), 10);
    EXPECT_EQ(KSClampPanShift(-90, {10, 30}, {0, 100}), -70);
    EXPECT_EQ(KSClampPanShift(-90, {10, 30}, {15, 20}), -90) << "a window wider than the range is not held";
}

// A view of pixels 0 .. 100 over the window 0 .. 100 (one unit a pixel): the far edge of a band
// counts its last pixel.
TEST(ZoomWindowTest, RubberBandWindowForEachMapping) {
    struct TCase {
        const char* Name;
        TKSBandMapping Mapping;
        int32_t A, B;
        TKSValuePair Expected;
    };
    const std::vector<TCase> cases = {
        {"ascending (X)", TKSBandMapping::Ascending, 20, 50, {20, 51}},
        {"descending (Y upwards)", TKSBandMapping::Descending, 10, 50, {49, 90}},
        {"reversed Y", TKSBandMapping::Reversed, 10, 50, {10, 50}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectPair(KSRubberBandWindow({0, 100}, false, c.A, c.B, 0, 100, c.Mapping), c.Expected.Min,
                   c.Expected.Max);
    }
    // Logarithmic: 0 .. 999 is slog 0 .. 3 over 300 pixels; the band's far edge at pixel 100
    // takes the value the mapping shows there.
    const TKSValuePair log = KSRubberBandWindow({0, 999}, true, 0, 100, 0, 300, TKSBandMapping::Ascending);
    EXPECT_NEAR(log.Min, 0, 1e-9);
    EXPECT_NEAR(log.Max, std::pow(10.0, 1.01) - 1, 1e-9);
}
