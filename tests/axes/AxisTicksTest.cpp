#include "axes/KSAxisTicks.h"

#include "KSTickText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(AxisTicksTest, ComputeValueStepTable) {
    struct Case {
        const char* name;
        double min, max;
        int32_t length;
        double distance, textLength, expected;
    } const cases[] = {
        // 0.5 px per unit: 20 and 25 leave 10 and 12.5 px; 50 is the first to leave 18.
        {"vertical 0..1000 on 500", 0, 1000, 500, 20, 16, 50},
        {"vertical 0..1 on 500", 0, 1, 500, 20, 16, 0.05},
        {"horizontal wide labels", 0, 1000, 800, 38, 30, 50},
        {"labels longer than the density", 0, 1000, 500, 20, 60, 200},
        {"inverted range keeps the sign", 1000, 0, 500, 20, 16, -50},
        {"empty dimension counts as one pixel", 0, 1000, 0, 30, 16, 50000},
        {"equal ends", 5, 5, 500, 20, 16, 1},
        {"infinite range", -Inf, Inf, 500, 20, 16, 1},
        {"NaN range", NaN, 1, 500, 20, 16, 1},
    };
    for (const Case& c : cases) {
        const TKSStepInput input{c.min, c.max, c.length, 100, smLinear, c.distance, c.textLength};
        // Steps are powers of ten built from powers of two: equal to the decimal within rounding.
        EXPECT_NEAR(KSComputeValueStep(input), c.expected, std::fabs(c.expected) * 1e-12) << c.name;
    }
    TKSStepInput decascale{0, 1000, 500, 100, smLogDecascale, 1, 16};
    EXPECT_EQ(KSComputeValueStep(decascale), 1);
    TKSStepInput noView{0, 1000, 500, 0, smLinear, 20, 16};
    EXPECT_EQ(KSComputeValueStep(noView), 1);
    // No candidate fits below the largest double: the largest finite one is the answer.
    TKSStepInput huge{0, 1000, 1, 100, smLinear, 20, 1e306};
    const double step = KSComputeValueStep(huge);
    EXPECT_TRUE(std::isfinite(step) && step >= 1e307) << step;
}

TEST(AxisTicksTest, ValidateStepDoublesUntilTicksFit) {
    struct Case {
        const char* name;
        double step;
        TKSMajorTicksMode mode;
        double min, max;
        int32_t length;
        TKSScaleMode scale;
        bool exempt;
        double expected;
    } const cases[] = {
        // 64 * 500 / 10000 = 3.2: the first step whose ticks are more than one whole pixel apart.
        {"override", 1, mtmOverride, 0, 10000, 500, smLinear, false, 64},
        // Custom needs label extent + 2 = 18 pixels.
        {"custom", 1, mtmCustom, 0, 1000, 500, smLinear, false, 64},
        {"already fits", 100, mtmCustom, 0, 1000, 500, smLinear, false, 100},
        {"non-positive counts as 1", -5, mtmOverride, 0, 10000, 500, smLinear, false, 64},
        {"NaN counts as 1", NaN, mtmOverride, 0, 10000, 500, smLinear, false, 64},
        {"zero width needs no doubling", 1, mtmCustom, 5, 5, 500, smLinear, false, 1},
        {"infinite width left alone", 1, mtmCustom, 0, Inf, 500, smLinear, false, 1},
        {"empty dimension left alone", 1, mtmCustom, 0, 1000, 0, smLinear, false, 1},
        {"decascale exempt", 0.001, mtmCustom, 0, 1000, 500, smLogDecascale, true, 0.001},
        // slog width 3 over 300 px: 0.25 decade leaves 25 px.
        {"logarithmic width", 0.001, mtmCustom, 0, 999, 300, smLogarithmic, false, 0.256},
    };
    for (const Case& c : cases) {
        const TKSStepInput input{c.min, c.max, c.length, 100, c.scale, 20, 16};
        EXPECT_DOUBLE_EQ(KSValidateStep(c.step, c.mode, c.exempt, input), c.expected) << c.name;
    }
    const TKSStepInput input{0, 10000, 500, 100, smLinear, 20, 16};
    EXPECT_EQ(KSGetStep(input, mtmOverride, 1), 64);
    EXPECT_NEAR(KSGetStep(input, mtmAuto, 1), 500, 1e-9);
}

TEST(AxisTicksTest, LineDistanceAndTextExtent) {
    EXPECT_EQ(KSGetMinScaleLineDistance(smLinear, true, 99, 16), 20);
    EXPECT_EQ(KSGetMinScaleLineDistance(smLinear, true, 99, 20), 24);
    EXPECT_EQ(KSGetMinScaleLineDistance(smLinear, false, 5, 16), 20);
    EXPECT_EQ(KSGetMinScaleLineDistance(smLinear, false, 30, 16), 38);
    EXPECT_EQ(KSGetMinScaleLineDistance(smLogDecascale, false, 30, 16), 1);
    EXPECT_EQ(KSGetMaxTextLength(true, 40, 50, 16), 16);
    EXPECT_EQ(KSGetMaxTextLength(false, 40, 50, 16), 50);
}

// A walk over an axis of `length` pixels from pixel 0, drawn as the axis classes do: far-edge
// measuring, limits at the data view's ends.
TKSTickWalk AxisWalk(bool isY, double min, double max, int32_t length, TKSScaleMode mode, double step) {
    TKSTickWalk walk;
    walk.StepInput = {min, max, length, 100, mode, 20, 16};
    walk.Step = step;
    walk.Min = min;
    walk.Max = max;
    walk.Info = KSGetScaleInfo(min, max, length, KSIsLogScale(mode), KSGetScaleReversed(isY, false));
    walk.FarEdgePixel = length;
    walk.LimitHigh = length;
    walk.Up = KSUseUpTickLines(isY, false);
    walk.Spacing = 16;
    return walk;
}

std::vector<double> MajorValues(const std::vector<TKSTick>& ticks) {
    std::vector<double> values;
    for (const TKSTick& tick : ticks)
        if (tick.Major)
            values.push_back(tick.Value);
    return values;
}

TEST(AxisTicksTest, WalkOverPositiveRange) {
    std::vector<TKSTick> ticks;
    KSWalkTicks(AxisWalk(true, 0, 1000, 500, smLinear, 50), nullptr, ticks);
    // Far-edge measuring puts 0 on the last row (499) and 1000 one row above the view.
    ASSERT_EQ(ticks.size(), 20u);
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].Value, 50.0 * double(i));
        EXPECT_EQ(ticks[i].Pixel, 499 - 25 * int32_t(i));
        EXPECT_EQ(ticks[i].Zero, i == 0);
    }
}

TEST(AxisTicksTest, WalkStartsAtZeroAndGoesBothWays) {
    std::vector<TKSTick> ticks;
    KSWalkTicks(AxisWalk(false, -3, 7, 500, smLinear, 1), nullptr, ticks);
    // Smaller values first; -3 lands one pixel left of the view; zero appears once.
    EXPECT_EQ(MajorValues(ticks), (std::vector<double>{0, -1, -2, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(std::count_if(ticks.begin(), ticks.end(), [](const TKSTick& t) { return t.Zero; }), 1);
}

TEST(AxisTicksTest, StartFromWalksOutFromPlusAndMinusStart) {
    TKSTickWalk walk = AxisWalk(false, -20, 20, 400, smLinear, 10);
    walk.StartAuto = false;
    walk.StartFrom = 5;
    std::vector<TKSTick> ticks;
    KSWalkTicks(walk, nullptr, ticks);
    EXPECT_EQ(MajorValues(ticks), (std::vector<double>{-5, -15, 5, 15}));
}

TEST(AxisTicksTest, FourMinorTicksMakeFiveParts) {
    TKSTickWalk walk = AxisWalk(true, 0, 1000, 500, smLinear, 50);
    walk.MinorCount = 4;
    std::vector<TKSTick> ticks;
    KSWalkTicks(walk, nullptr, ticks);
    // No minor ticks before the first major tick; then four 5-pixel parts between each pair.
    ASSERT_GE(ticks.size(), 6u);
    EXPECT_TRUE(ticks[0].Major);
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_FALSE(ticks[i].Major);
        EXPECT_EQ(ticks[i].Pixel, 499 - 5 * int32_t(i));
        EXPECT_DOUBLE_EQ(ticks[i].Value, 10.0 * double(i));
    }
    EXPECT_EQ(ticks[5].Value, 50);
    // The interval above 950 still gets its minor ticks that lie in the view.
    EXPECT_EQ(std::count_if(ticks.begin(), ticks.end(), [](const TKSTick& t) { return !t.Major; }), 20 * 4);

    // Walks that start mid-view: majors 50 px apart at 149 + 50k, minors on every tenth pixel between,
    // none between the sentinel and the first tick.
    walk = AxisWalk(false, -3, 7, 500, smLinear, 1);
    walk.MinorCount = 4;
    KSWalkTicks(walk, nullptr, ticks);
    int minors = 0;
    for (const TKSTick& tick : ticks)
        if (!tick.Major) {
            ++minors;
            EXPECT_EQ(tick.Pixel % 10, 9) << tick.Pixel;
        }
    EXPECT_EQ(minors, 3 * 4 + 7 * 4);
}

TEST(AxisTicksTest, OverrideStepSpacesTicksByOnePixel) {
    TKSTickWalk walk = AxisWalk(true, 0, 10000, 500, smLinear, 0);
    walk.Mode = mtmOverride;
    walk.Step = KSGetStep(walk.StepInput, mtmOverride, 1);
    std::vector<TKSTick> ticks;
    KSWalkTicks(walk, nullptr, ticks);
    EXPECT_EQ(walk.Step, 64);
    EXPECT_EQ(ticks.size(), 157u); // 0 .. 9984, the last at pixel round(-0.2) = 0
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GT(ticks[i - 1].Pixel - ticks[i].Pixel, 1);
}

TEST(AxisTicksTest, DecascaleCandidates) {
    TKSTickWalk walk = AxisWalk(true, 0, 1000, 500, smLogDecascale, 1);
    walk.DecascaleFlag = true;
    std::vector<TKSTick> ticks;
    KSWalkTicks(walk, nullptr, ticks);
    std::vector<double> expected{0};
    for (double decade : {1.0, 10.0, 100.0})
        for (int m = 1; m <= 9; ++m)
            expected.push_back(m * decade);
    // 1000 lies one row above the view, as the top end of every far-edge walk.
    EXPECT_EQ(MajorValues(ticks), expected);

    // Without the flag the label spacing applies: candidates closer than it to the last drawn tick go.
    walk.DecascaleFlag = false;
    KSWalkTicks(walk, nullptr, ticks);
    const std::vector<double> spaced = MajorValues(ticks);
    EXPECT_LT(spaced.size(), expected.size());
    EXPECT_TRUE(std::includes(expected.begin(), expected.end(), spaced.begin(), spaced.end()));
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GT(ticks[i - 1].Pixel - ticks[i].Pixel, 16);
    // 4 lies exactly 16 px above 3 and 6 is 11 px above 5: not more than the spacing.
    EXPECT_EQ(std::vector<double>(spaced.begin(), spaced.begin() + 6),
              (std::vector<double>{0, 1, 2, 3, 5, 7}));
}

TEST(AxisTicksTest, LogWalkIsSymmetricOnNegativeValues) {
    TKSTickWalk walk = AxisWalk(true, -1000, 1000, 600, smLogDecascale, 1);
    walk.DecascaleFlag = true;
    std::vector<TKSTick> ticks;
    KSWalkTicks(walk, nullptr, ticks);
    std::vector<TKSTick> negative;
    std::vector<TKSTick> positive;
    for (const TKSTick& tick : ticks)
        (tick.Value < 0 ? negative : positive).push_back(tick);
    // The walk down steps by decades as the walk up does: -1 .. -9, -10 .. -90, ... -1000 (on the last
    // row; +1000 lies one row above the view).
    ASSERT_EQ(positive.size(), 28u);
    ASSERT_EQ(negative.size(), 28u);
    EXPECT_EQ(positive[0].Value, 0);
    EXPECT_EQ(negative.back().Value, -1000);
    EXPECT_EQ(negative.back().Pixel, 599);
    for (size_t i = 1; i < positive.size(); ++i) {
        EXPECT_EQ(negative[i - 1].Value, -positive[i].Value);
        EXPECT_EQ(negative[i - 1].Pixel + positive[i].Pixel, 2 * positive[0].Pixel);
    }
}

TEST(AxisTicksTest, CustomStepHidesAndChangesTicks) {
    std::vector<double> asked;
    const TKSCustomStepFunc custom = [&](double value, double& step, bool& draw) {
        asked.push_back(value);
        if (value == 50)
            draw = false;
        if (value == 200)
            step = 100;
    };
    std::vector<TKSTick> ticks;
    KSWalkTicks(AxisWalk(true, 0, 1000, 500, smLinear, 50), custom, ticks);
    EXPECT_EQ(MajorValues(ticks), (std::vector<double>{0, 100, 150, 200, 300, 400, 500, 600, 700, 800, 900}));
    EXPECT_EQ(asked.back(), 1100); // the walk asks up to max + the step in use
}

TEST(AxisTicksTest, AllTicksOffStopsEachWalkAtItsFirstTick) {
    TKSTickWalk walk = AxisWalk(false, -3, 7, 500, smLinear, 1);
    walk.AllTicks = false;
    std::vector<TKSTick> ticks;
    KSWalkTicks(walk, nullptr, ticks);
    // The walk up skips the zero already drawn and stops at 1.
    EXPECT_EQ(MajorValues(ticks), (std::vector<double>{0, 1}));
}

TEST(AxisTicksTest, DegenerateWalksEnd) {
    std::vector<TKSTick> ticks;
    // Starting a trillion steps away: the walk gives up after its bound.
    TKSTickWalk far = AxisWalk(true, 0, 1000, 500, smLinear, 1);
    far.StartAuto = false;
    far.StartFrom = -1e12;
    KSWalkTicks(far, nullptr, ticks);
    EXPECT_TRUE(ticks.empty());
    // A step too small to change the value stops at once.
    KSWalkTicks(AxisWalk(true, 1e20, 1e20 + 1e5, 500, smLinear, 1), nullptr, ticks);
    EXPECT_LE(ticks.size(), 1u);
    // NaN ranges and steps draw nothing and end.
    KSWalkTicks(AxisWalk(true, NaN, 1000, 500, smLinear, 50), nullptr, ticks);
    EXPECT_TRUE(ticks.empty());
    KSWalkTicks(AxisWalk(true, 0, 1000, 500, smLinear, NaN), nullptr, ticks);
    EXPECT_FALSE(ticks.empty());
    for (const TKSTick& tick : ticks)
        EXPECT_TRUE(tick.Pixel >= 0 && tick.Pixel < 500);
}

TEST(AxisTicksTest, TickMarksOnEachSide) {
    const TKSTick major{25, 100, true, false};
    const TKSTick minor{30, 90, false, false};
    const TKSTickTextFunc text = [](double value) {
        return KSGetScaleTickText(value, 100, 0, false, 0, false);
    };
    const TKSTextWidthFunc width = [](const std::string& s) { return int32_t(10 * s.size()); };
    struct Case {
        TKSAxisSide side;
        TKSTickMark majorMark, minorMark;
    } const cases[] = {
        {asBottom, {{100, 52}, {100, 59}, true, "25", {90, 61}, 20}, {{90, 52}, {90, 57}, false, "", {}, 0}},
        {asTop, {{100, 48}, {100, 41}, true, "25", {90, 24}, 20}, {{90, 48}, {90, 43}, false, "", {}, 0}},
        {asLeft, {{42, 100}, {48, 100}, true, "25", {20, 92}, 20}, {{44, 90}, {48, 90}, false, "", {}, 0}},
        {asRight, {{52, 100}, {58, 100}, true, "25", {60, 92}, 20}, {{52, 90}, {56, 90}, false, "", {}, 0}},
    };
    std::vector<TKSTickMark> marks;
    const TKSTick ticks[] = {major, minor};
    for (const Case& c : cases) {
        KSLayoutTickMarks(ticks, c.side, 50, 16, text, width, marks);
        ASSERT_EQ(marks.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const TKSTickMark& want = i == 0 ? c.majorMark : c.minorMark;
            EXPECT_EQ(marks[i].From, want.From) << c.side << i;
            EXPECT_EQ(marks[i].To, want.To) << c.side << i;
            EXPECT_EQ(marks[i].Major, want.Major) << c.side << i;
            EXPECT_EQ(marks[i].Text, want.Text) << c.side << i;
            EXPECT_EQ(marks[i].LabelAt, want.LabelAt) << c.side << i;
            EXPECT_EQ(marks[i].LabelWidth, want.LabelWidth) << c.side << i;
        }
    }
}

TEST(AxisTicksTest, LayoutExtents) {
    EXPECT_EQ(KSGetDefaultOffsets(true, 30, 41, 17).Begin, 12);
    EXPECT_EQ(KSGetDefaultOffsets(false, 30, 41, 17).Begin, 19);
    EXPECT_EQ(KSGetDefaultOffsets(false, 30, 41, 17).End, 24);
    EXPECT_EQ(KSGetDefaultSize(true, 30, 41, 16, false), (TKSAxisSize{57, 32}));
    EXPECT_EQ(KSGetDefaultSize(true, 30, 41, 16, true), (TKSAxisSize{77, 32}));
    EXPECT_EQ(KSGetDefaultSize(false, 30, 41, 16, true), (TKSAxisSize{57, 52}));
}

} // namespace
