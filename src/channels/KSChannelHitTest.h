#pragma once
// Hit testing of a plotted channel trace: which sample segment lies under the mouse, for every
// drawing mode, and which of a collection's channels is hit. Pure functions over a channel's last
// plot (TKSTrace); a hit test costs only the samples near the mouse, even on a reduced trace.
// Thread contract: pure functions; the caller holds the channel's draw lock while a TKSTrace is used.

#include "KSChannelModes.h"
#include "KSChannelTrace.h"

#include <cstdint>
#include <functional>

enum TKSHitDetectDirection { hddVertical, hddHorizontal, hddBoth, hddPoint };

// The distance of a miss, and the distance below which a collection reports a hit.
inline constexpr double KSNoHitDistance = 10000.0;
inline constexpr double KSHitThreshold = 3.0;

// What a hit test reports: the pixel on the trace closest to the mouse (screen coordinates), which
// part of the trace it met, its position between the begin and end samples (0 ... 1) and those
// samples' indices in the draw set. Distance is in pixels; KSNoHitDistance means no hit.
// Direction: hddPoint a step's corner, hddVertical a leg along the Y axis, hddHorizontal a leg
// along the X axis, hddBoth anything else.
struct TKSHitResult {
    TPoint HitPoint;
    TKSHitDetectDirection Direction = hddBoth;
    double Ratio = 0.0;
    int32_t BeginIndex = 0;
    int32_t EndIndex = 0;
    double Distance = KSNoHitDistance;
};

// The channel settings a hit test depends on.
struct TKSTraceStyle {
    TKSScopeChannelMode Mode = cmLine;
    int32_t Width = 1; // the trace's pen width, or the bar width
    bool PointsVisible = false;
    uint32_t PointsSize = 3;
    TKSChannelShadeMode ShadeMode = csmZero;
    bool YReversed = false;
};

// The window samples a hit test at plot x `along` searches. When the X axis is linear, X is the ramp
// and the window holds more than D + 8 samples (so neighbouring samples lie about a pixel apart or
// closer), only those whose pixel lies within `reach` columns (at least 2) of the mouse, and 2 more
// samples each side; found by inverting the X mapping, so the range holds whatever convention the
// axis maps with. On a linear X axis with sorted X (KSPlotM4Applies), the samples whose pixel lies
// within that reach and one more each side, found by binary search. Otherwise the whole window.
TKSSampleRange KSHitSearchRange(const TKSTrace& trace, double along, int32_t reach);

// The channel's HitTest at the screen position (x, y). Points are tried first (cmPoint, cmStep, or
// whenever points are visible), then the mode's own shape. A line is hit less than 3 pixels from its
// pen's edge ((Width + 1) div 2 from its centre), at the distance to that edge, the nearest segment
// winning. A segment that ends at a gap, or at a sample without a position, is never hit. A step's corner
// reports ratio 0 (it has sample i's value).
TKSHitResult KSHitTestTrace(const TKSTrace& trace, const TKSTraceStyle& style, double x, double y,
                            TKSTraceScratch& scratch);

// The collection's HitTest over `count` channels: the last channel's result is taken as it is, then
// each lower index replaces it only when strictly closer (equal distances keep the higher index); a
// distance of 0 ends the search. `channelHitTest(i)` is channel i's hit test. Returns true when the
// best distance is below KSHitThreshold. With no channels: index 0, direction hddBoth, no hit.
bool KSHitTestChannels(int32_t count, const std::function<TKSHitResult(int32_t)>& channelHitTest,
                       int32_t& channelIndex, TKSHitResult& hit);
