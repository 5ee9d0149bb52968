#pragma once
// Auto-scaling of a scope Y axis: the data range of its channels in the current X window, the history
// of past ranges, and the edges widened by spaces and held by thresholds.
//
// Every result is a finite, ordered range: non-finite samples take no part, and infinite or NaN ends
// are pulled in by KSFiniteRange.

#include "KSAxisMath.h"

#include <cstdint>
#include <span>
#include <vector>

// What one enabled channel of the axis reports for the current X window: its sample count and the
// finite extent of the window (ks::FiniteMinMax: NaN ends when the window holds no finite sample,
// so a NaN or an infinity in the data cannot turn an axis range into NaN).
struct TKSChannelScale {
    uint32_t SampleCount = 0;
    double Min = 0.0;
    double Max = 0.0;
};

// GetCalcMinCurrentScale and GetCalcMaxCurrentScale together: the extent over the channels that hold
// more than one sample; `values` (Min.Value, Max.Value) when none contributes. Equal ends are moved
// apart by 0.5 each.
TKSValuePair KSGetCalcScale(std::span<const TKSChannelScale> channels, TKSValuePair values);

// The remembered minimum/maximum pairs of one Y axis (a ring of MaxHistory pairs).
// Thread contract: owned by its axis; UI thread only.
class TKSAutoScaleHistory {
public:
    explicit TKSAutoScaleHistory(uint32_t maxHistory = 20);

    uint32_t GetMaxHistory() const { return uint32_t(Mins.size()); }
    // New, empty buffers of the new length; 0 switches the history off.
    void SetMaxHistory(uint32_t maxHistory);
    uint32_t GetCount() const { return Count; }

    // PopulateScaleHistory: write one pair at the write index (wrapping at MaxHistory).
    void Populate(TKSValuePair calc);
    // InvalidateHistory.
    void Invalidate();

    // Whether the edges come from the history (it is on and holds at least one pair).
    bool IsActive() const { return Count > 0; }
    double GetLowestMin() const;
    double GetHighestMax() const;

private:
    std::vector<double> Mins;
    std::vector<double> Maxs;
    uint32_t Index = 0;
    uint32_t Count = 0;
};

// SpaceAbove / SpaceBelow, in units of half a percent of the data range.
struct TKSAutoScaleSpace {
    uint32_t Space = 20;
    uint32_t Threshold = 10;
};

// The previous lower and upper edges of one Y axis.
struct TKSAutoScaleEdges {
    double Lower = 0.0;
    double Upper = 0.0;
};

// The zoomed data min and max of a scope Y axis while it is not zoomed. `follow` is true when
// auto-scaling is on and some enabled linked channel holds more than one sample; otherwise the result
// is `full`. `full` is the full data pair (KSGetCalcScale while auto-scaling is on). Both previous edges
// are read and then set to the result, so calling again with the same input gives the same range.
TKSValuePair KSAutoScaleZoomedRange(bool follow, TKSValuePair full, const TKSAutoScaleHistory& history,
                                    TKSAutoScaleSpace below, TKSAutoScaleSpace above,
                                    TKSAutoScaleEdges& previous);
