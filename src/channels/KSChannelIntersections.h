#pragma once
// Where a plotted channel trace crosses a vertical line (an X value) or a horizontal line (a Y value):
// the cursors' crossings and the value-at queries. Pure functions over a channel's last plot.
// Thread contract: pure functions; the caller holds the channel's draw lock while a TKSTrace is used.

#include "KSChannelModes.h"
#include "KSChannelTrace.h"

#include <functional>
#include <vector>

// One crossing. Pixel is on the screen; SamplePosition is the window index of the segment's first
// sample plus the fraction of the way to the next; X and Y are the crossing's values.
struct TKSIntersection {
    TPoint Pixel;
    double SamplePosition = 0.0;
    double XValue = 0.0;
    double YValue = 0.0;
};
using TKSIntersectionCallback = std::function<void(const TKSIntersection&)>;

// What a crossing's values take from the channel's axes. Either may be left empty: the values are
// then interpolated from the samples.
struct TKSIntersectionAxes {
    // The Y axis's value at a pixel across the X axis (its GetPositionFromMouse over the zoomed
    // range); used on logarithmic axes, where values do not vary linearly along a segment.
    std::function<double(int32_t)> YValueAtPixel;
    // The X axis's SampleToScaleRange: the X value of a draw-set position, for X held as the ramp.
    std::function<double(double)> SampleToScaleRange;
};

// CalcVIntersections: the crossings with the vertical line X = v, in ascending sample order. On a
// logarithmic X axis values are compared as slog values and XValue is slog(v). A crossing strictly
// inside a segment needs the segment drawn (no gap at its end, both ends with values); a sample
// equal to v is a crossing itself. In cmStep the crossing lies on the leg at sample i's height.
void KSCalcVIntersections(const TKSTrace& trace, TKSScopeChannelMode mode, const TKSIntersectionAxes& axes,
                          double v, const TKSIntersectionCallback& callback, TKSTraceScratch& scratch);
// CalcHIntersections: the crossings with the horizontal line Y = v, with the same rules on the Y
// values (slog values on a logarithmic Y axis, where YValue is slog(v)). In cmStep the crossing lies
// on the leg at sample i + 1's X position. Every crossing's pixel lies on the line's row.
void KSCalcHIntersections(const TKSTrace& trace, TKSScopeChannelMode mode, const TKSIntersectionAxes& axes,
                          double v, const TKSIntersectionCallback& callback, TKSTraceScratch& scratch);

// CalcDrawnHIntersections: the crossings with Y = v a drawing needs, one marker per pixel: the
// same distinct pixels as CalcHIntersections gives, each reported for the first crossing at it in
// sample order (rarely again). Every crossing lies on the line's row, and on a trace whose X pixels
// follow the sample order (a ramp, or sorted X) the search jumps from each reported pixel to the
// last sample at it and passes over 64-sample blocks whose extremes do not reach v: it costs about
// the pixels crossed, not the crossings (a noisy trace crosses a value in its band hundreds of
// thousands of times). Unsorted X falls back to every crossing, with a pixel equal to the one
// before left out.
void KSCalcDrawnHIntersections(const TKSTrace& trace, TKSScopeChannelMode mode,
                               const TKSIntersectionAxes& axes, double v,
                               const TKSIntersectionCallback& callback, TKSTraceScratch& scratch);
// CalcDrawnVIntersections: CalcVIntersections (already a search near v) with a pixel equal to the
// one before left out.
void KSCalcDrawnVIntersections(const TKSTrace& trace, TKSScopeChannelMode mode,
                               const TKSIntersectionAxes& axes, double v,
                               const TKSIntersectionCallback& callback, TKSTraceScratch& scratch);

// GetYPointsAtValue: the Y values of the crossings with X = x; GetXPointsAtValue: the X values of the
// crossings with Y = y. Both in ascending sample order.
std::vector<double> KSGetYPointsAtValue(const TKSTrace& trace, TKSScopeChannelMode mode,
                                        const TKSIntersectionAxes& axes, double x, TKSTraceScratch& scratch);
std::vector<double> KSGetXPointsAtValue(const TKSTrace& trace, TKSScopeChannelMode mode,
                                        const TKSIntersectionAxes& axes, double y, TKSTraceScratch& scratch);
