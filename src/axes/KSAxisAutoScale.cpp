/*
 * Computes the Y range an auto-scaling axis shows. KSGetCalcScale folds the per-channel extents
 * into one full pair, and TKSAutoScaleHistory keeps a ring of past pairs. KSAutoScaleZoomedRange
 * widens the history's ends (or the full pair's) by the spaces, holds them against small inward
 * moves through the thresholds, and writes the shown edges back into the caller's
 * TKSAutoScaleEdges for the next call.
 */
#include "KSAxisAutoScale.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ks::detail {
namespace {

// The spaces and thresholds count half percents of the data range.
constexpr double HalfPercents = 200.0;

double LowerEdge(double base, double fullMax, TKSAutoScaleSpace below, double previous) {
    // Example: base 0, fullMax 100 and Space 20 give 0 - 20*100/200 = -10. With Threshold 10 and
    // previous -12, the hold band is -12 .. -12 + 10*110/200 = -6.5, so -12 is kept; with previous
    // -20 the band ends at -14.5 and -10 is returned.
    if (below.Space > 0)
        base -= below.Space * (fullMax - base) / HalfPercents;
    // The edge moves down at once but up only by at least the threshold.
    if (below.Threshold > 0 && previous < base &&
        base < previous + below.Threshold * (fullMax - base) / HalfPercents)
        return previous;
    return base;
}

double UpperEdge(double base, double fullMin, TKSAutoScaleSpace above, double previous) {
    if (above.Space > 0)
        base += above.Space * (base - fullMin) / HalfPercents;
    if (above.Threshold > 0 && previous > base &&
        base > previous - above.Threshold * (base - fullMin) / HalfPercents)
        return previous;
    return base;
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

TKSValuePair KSGetCalcScale(std::span<const TKSChannelScale> channels, TKSValuePair values) {
    std::optional<double> min;
    std::optional<double> max;
    for (const TKSChannelScale& channel : channels) {
        // Channels with zero or one sample give no extent; NaN ends (no finite sample in the
        // window) are skipped as well.
        if (channel.SampleCount <= 1)
            continue;
        if (std::isfinite(channel.Min))
            min = std::min(min.value_or(channel.Min), channel.Min);
        if (std::isfinite(channel.Max))
            max = std::max(max.value_or(channel.Max), channel.Max);
    }
    TKSValuePair result = KSFiniteRange(min.value_or(values.Min), max.value_or(values.Max));
    // A constant signal at 3 gives 2.5 .. 3.5, so the axis never gets a zero width.
    if (result.Min == result.Max) {
        result.Min -= 0.5;
        result.Max += 0.5;
    }
    return result;
}

TKSAutoScaleHistory::TKSAutoScaleHistory(uint32_t maxHistory) {
    SetMaxHistory(maxHistory);
}

void TKSAutoScaleHistory::SetMaxHistory(uint32_t maxHistory) {
    Mins.assign(maxHistory, 0.0);
    Maxs.assign(maxHistory, 0.0);
    Invalidate();
}

void TKSAutoScaleHistory::Populate(TKSValuePair calc) {
    const uint32_t size = GetMaxHistory();
    if (size == 0)
        return;
    // The index wraps before writing, so the oldest pair is overwritten once the ring is full;
    // Count stops at the length, and the filled slots are always 0 .. Count - 1, which the min and
    // max scans rely on.
    if (Index >= size)
        Index = 0;
    Mins[Index] = calc.Min;
    Maxs[Index] = calc.Max;
    ++Index;
    Count = std::min(Count + 1, size);
}

void TKSAutoScaleHistory::Invalidate() {
    Index = 0;
    Count = 0;
}

double TKSAutoScaleHistory::GetLowestMin() const {
    return *std::min_element(Mins.begin(), Mins.begin() + Count);
}

double TKSAutoScaleHistory::GetHighestMax() const {
    return *std::max_element(Maxs.begin(), Maxs.begin() + Count);
}

TKSValuePair KSAutoScaleZoomedRange(bool follow, TKSValuePair full, const TKSAutoScaleHistory& history,
                                    TKSAutoScaleSpace below, TKSAutoScaleSpace above,
                                    TKSAutoScaleEdges& previous) {
    full = KSFiniteRange(full.Min, full.Max);
    TKSValuePair result = full;
    if (follow) {
        const double lowBase = history.IsActive() ? history.GetLowestMin() : full.Min;
        const double highBase = history.IsActive() ? history.GetHighestMax() : full.Max;
        result = KSFiniteRange(LowerEdge(lowBase, full.Max, below, previous.Lower),
                               UpperEdge(highBase, full.Min, above, previous.Upper));
    }
    // Stored even when not following, so switching auto-scaling on starts its thresholds from the
    // range last shown.
    previous = {result.Min, result.Max};
    return result;
}
