/*
 * Checks the auto-scale helpers on their own. KSGetCalcScale merges channel extremes with a
 * fallback pair. KSAutoScaleZoomedRange widens data by spaces, holds edges by thresholds, keeps a
 * history ring's widest range and stays finite on degenerate input. Spaces and thresholds count in
 * half-percent of the range, and each call writes the edges it returned into previous, which the
 * next call reads.
 */
#include "axes/KSAxisAutoScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// No widening and no threshold hold.
constexpr TKSAutoScaleSpace NoSpace{0, 0};

bool FiniteAndOrdered(TKSValuePair range) {
    return std::isfinite(range.Min) && std::isfinite(range.Max) && range.Min <= range.Max;
}

TEST(AxisAutoScaleTest, CalcScaleTable) {
    const TKSValuePair values{-1000, 1000};
    struct Case {
        const char* name;
        std::vector<TKSChannelScale> channels;
        TKSValuePair values, expected;
    } const cases[] = {
        {"flat signal", {{100, 3, 3}}, values, {2.5, 3.5}},
        {"two channels", {{100, 0, 5}, {50, -2, 3}}, values, {-2, 5}},
        {"single sample takes no part", {{1, 50, 60}}, values, {-1000, 1000}},
        {"no channel", {}, values, {-1000, 1000}},
        {"no channel, equal ends", {}, {5, 5}, {4.5, 5.5}},
        {"window without finite samples", {{100, NaN, NaN}, {10, 1, 2}}, values, {1, 2}},
        {"only NaN windows", {{100, NaN, NaN}}, values, {-1000, 1000}},
        // At this magnitude the half units vanish; the range is still finite.
        {"infinite values", {}, {-Inf, NaN}, {-KSMaxRangeEnd, -KSMaxRangeEnd}},
    };
    for (const Case& c : cases) {
        // values is the fallback when no channel with more than one finite sample gives a range.
        // Equal ends widen by half a unit on each side, so 3..3 becomes 2.5..3.5.
        const TKSValuePair result = KSGetCalcScale(c.channels, c.values);
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

TEST(AxisAutoScaleTest, SpacesWidenTheDataRange) {
    const TKSAutoScaleHistory off(0);
    TKSAutoScaleEdges previous;
    // A space of 20 below on a range of 100 is 20 * 100 / 200 = 10, so the lower edge is -10; a
    // space of 10 above adds 5, giving 105.
    const TKSValuePair range = KSAutoScaleZoomedRange(true, {0, 100}, off, {20, 0}, {10, 0}, previous);
    EXPECT_DOUBLE_EQ(range.Min, -10);
    EXPECT_DOUBLE_EQ(range.Max, 105);
    EXPECT_EQ(previous.Lower, range.Min);
    EXPECT_EQ(previous.Upper, range.Max);
}

TEST(AxisAutoScaleTest, ThresholdHoldsAnEdgeThatMovesInALittle) {
    const TKSAutoScaleHistory off(0);
    const TKSAutoScaleSpace below{0, 10};
    // Each step starts from the edges the step before wrote, so the steps must run in order.
    TKSAutoScaleEdges previous{0, 100};
    struct Step {
        double dataMin, expectedLower;
    } const steps[] = {
        {4, 0}, // 4 < 0 + 10 * (100 - 4) / 200 = 4.8: held
        {6, 6}, // 6 >= 4.7: moves up
        {2, 2}, // down: at once
        {2, 2}, // the same input gives the same edge
    };
    for (const Step& s : steps) {
        const TKSValuePair range =
            KSAutoScaleZoomedRange(true, {s.dataMin, 100}, off, below, NoSpace, previous);
        EXPECT_EQ(range.Min, s.expectedLower) << s.dataMin;
    }
    // The upper edge mirrors it.
    previous = {0, 100};
    EXPECT_EQ(KSAutoScaleZoomedRange(true, {0, 96}, off, NoSpace, {0, 10}, previous).Max, 100);
    EXPECT_EQ(KSAutoScaleZoomedRange(true, {0, 94}, off, NoSpace, {0, 10}, previous).Max, 94);
}

TEST(AxisAutoScaleTest, HistoryRingKeepsTheWidestRecentRange) {
    TKSAutoScaleHistory history(3);
    EXPECT_FALSE(history.IsActive());
    history.Populate({0, 10});
    history.Populate({-5, 5});
    history.Populate({2, 3});
    EXPECT_EQ(history.GetCount(), 3u);
    EXPECT_EQ(history.GetLowestMin(), -5);
    EXPECT_EQ(history.GetHighestMax(), 10);
    // With capacity 3 the fourth pair drops {0, 10}, so the highest max falls to 5.
    history.Populate({1, 2}); // replaces the oldest pair
    EXPECT_EQ(history.GetCount(), 3u);
    EXPECT_EQ(history.GetHighestMax(), 5);

    TKSAutoScaleEdges previous;
    // An active history widens the data 1..2 to its lowest min and highest max.
    const TKSValuePair range = KSAutoScaleZoomedRange(true, {1, 2}, history, NoSpace, NoSpace, previous);
    EXPECT_EQ(range, (TKSValuePair{-5, 5}));

    history.Invalidate();
    EXPECT_FALSE(history.IsActive());
    EXPECT_EQ(KSAutoScaleZoomedRange(true, {1, 2}, history, NoSpace, NoSpace, previous),
              (TKSValuePair{1, 2}));

    history.Populate({0, 1});
    // Changing the capacity empties the ring.
    history.SetMaxHistory(5); // new buffers forget
    EXPECT_EQ(history.GetCount(), 0u);
    EXPECT_EQ(history.GetMaxHistory(), 5u);
}

TEST(AxisAutoScaleTest, HistoryOffFollowsOnlyTheCurrentData) {
    TKSAutoScaleHistory off(0);
    // With capacity zero a populated ring stays inactive, so only the current data sets the range.
    off.Populate({-100, 100});
    EXPECT_FALSE(off.IsActive());
    TKSAutoScaleEdges previous;
    EXPECT_EQ(KSAutoScaleZoomedRange(true, {1, 2}, off, NoSpace, NoSpace, previous), (TKSValuePair{1, 2}));
}

TEST(AxisAutoScaleTest, NotFollowingGivesTheFullRangeAndRemembersIt) {
    TKSAutoScaleHistory history(3);
    history.Populate({-50, 50});
    TKSAutoScaleEdges previous{7, 8};
    // With follow false the full pair comes back untouched by history or spaces, and previous
    // takes it.
    const TKSValuePair range =
        KSAutoScaleZoomedRange(false, {-1000, 1000}, history, {20, 10}, {20, 10}, previous);
    EXPECT_EQ(range, (TKSValuePair{-1000, 1000}));
    EXPECT_EQ(previous.Lower, -1000);
    EXPECT_EQ(previous.Upper, 1000);
}

TEST(AxisAutoScaleTest, DegenerateRangesStayFiniteAndOrdered) {
    const TKSAutoScaleHistory off(0);
    // Spaces of four billion half-percent push the widening far past the double range.
    const TKSAutoScaleSpace wide{4000000000u, 4000000000u};
    struct Case {
        const char* name;
        TKSValuePair full;
        TKSAutoScaleSpace space;
        TKSAutoScaleEdges previous;
    } const cases[] = {
        {"infinite data", {-Inf, Inf}, {20, 10}, {0, 0}},
        {"NaN data", {NaN, NaN}, {20, 10}, {0, 0}},
        {"largest doubles with huge spaces", {-1.7976931348623157e308, 1.7976931348623157e308}, wide, {0, 0}},
        {"NaN previous edges", {0, 100}, {20, 10}, {NaN, NaN}},
    };
    // Each case is copied because the call writes to previous and the array is const.
    for (Case c : cases) {
        const TKSValuePair range = KSAutoScaleZoomedRange(true, c.full, off, c.space, c.space, c.previous);
        EXPECT_TRUE(FiniteAndOrdered(range)) << c.name << ": " << range.Min << ".." << range.Max;
    }
}

} // namespace
