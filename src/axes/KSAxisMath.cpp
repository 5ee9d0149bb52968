/*
 * Maps axis values to pixels and back, and converts between value spaces. Logarithmic scales run
 * through the signed logarithm KSSlog. Orientation reduces to the opposite and scale-reversed
 * flags, which choose whether pixels count from the high or the low end. The range helpers keep
 * every end finite and every width non-zero, so the divisions in the mappings stay defined, and
 * pixel results pass through AddPixel, which rounds and saturates to int32.
 */
#include "KSAxisMath.h"

#include "KSVector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ks::detail {
namespace {

// A zero range width stands in as this, so no mapping divides by zero.
constexpr double ZeroRangeWidth = 1e-5;

double NonZeroWidth(double width) {
    return width == 0.0 ? ZeroRangeWidth : width;
}

// start + round(delta) with halves to even; the sum saturates instead of overflowing.
int32_t AddPixel(int32_t start, double delta) {
    // The sum is taken in 64 bits, so even the int32 extremes add without overflow before the
    // clamp.
    const int64_t sum = int64_t(start) + ks::RoundToInt32(delta);
    return int32_t(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

double FiniteEnd(double end) {
    return std::clamp(end, -KSMaxRangeEnd, KSMaxRangeEnd);
}

TKSAxisDirection Mirror(TKSAxisDirection direction) {
    switch (direction) {
    case adToRight:
        return adToLeft;
    case adToLeft:
        return adToRight;
    case adToUp:
        return adToDown;
    case adToDown:
        return adToUp;
    }
    return direction;
}

// Log units per pixel taken from a whole-pixel anchor (T(end) / its pixel). An anchor at pixel 0 has no
// ratio of its own; the range's mean ratio is what it approximates.
double AnchorRatio(double tEnd, double pixelEnd, double range, double pixels) {
    return pixelEnd != 0.0 ? tEnd / pixelEnd : range / pixels;
}

double LogPositionFromMouse(double pixel, double tMin, double tMax, double range, double pixels,
                            const TRect& rect, bool vertical, TKSAxisDirection direction, bool oposite) {
    // Both ends are snapped to whole pixels in transformed units; the position is then counted
    // from one of these anchors and scaled back by that anchor's own ratio.
    const double pMax = std::nearbyint(tMax * pixels / range);
    const double pMin = std::nearbyint(tMin * pixels / range);
    const double maxRatio = AnchorRatio(tMax, pMax, range, pixels);
    // Anchoring on the end of larger magnitude keeps the rounding error of the anchor pixel smallest.
    const double nearRatio =
        std::fabs(tMax) <= std::fabs(tMin) ? AnchorRatio(tMin, pMin, range, pixels) : maxRatio;
    if (!vertical) {
        const double fromLeft = pixel - rect.Left;
        if (direction == adToRight)
            return (pMin + fromLeft) * nearRatio;
        return (pMax - fromLeft) * maxRatio;
    }
    if (!oposite)
        return (pMax - (pixel - rect.Top)) * maxRatio;
    return (pMax - (rect.Bottom - pixel)) * nearRatio;
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

double KSSlog(double x) {
    // Examples: slog(9) = 1, slog(0) = 0, slog(-99) = -2; the function is odd and increasing, so
    // it keeps the order of values.
    return x >= 0 ? std::log10(x + 1.0) : -std::log10(1.0 - x);
}

double KSSlogInverse(double y) {
    return y >= 0 ? std::pow(10.0, y) - 1.0 : -(std::pow(10.0, -y) - 1.0);
}

double KSScaleTransform(double x, bool log) {
    return log ? KSSlog(x) : x;
}

double KSGetRangeWidth(double min, double max, bool log) {
    return KSScaleTransform(max, log) - KSScaleTransform(min, log);
}

TKSValuePair KSFiniteRange(double min, double max) {
    // A NaN min takes max, and two NaN ends become 0 .. 0; infinities are clamped afterwards, so
    // (NaN, +inf) gives 1e300 .. 1e300.
    if (std::isnan(min))
        min = std::isnan(max) ? 0.0 : max;
    if (std::isnan(max))
        max = min;
    min = FiniteEnd(min);
    max = FiniteEnd(max);
    if (min > max)
        std::swap(min, max);
    return {min, max};
}

double KSNarrowestWidth(TKSValuePair range) {
    // Example: 1000 .. 2000 gives 2000 * 1e-10 = 2e-7; a range around zero falls back to the floor
    // and gives 1e-290.
    return std::max({std::fabs(range.Min), std::fabs(range.Max), KSRangeMagnitudeFloor}) * KSRangeResolution;
}

bool KSIsShowableRange(double min, double max) {
    return std::isfinite(min) && std::isfinite(max) && max - min >= KSNarrowestWidth({min, max});
}

TKSValuePair KSFiniteEnds(double min, double max) {
    // Unlike KSFiniteRange, an infinite end is replaced by the other end rather than clamped, so
    // (-inf, 5) gives 5 .. 5.
    if (!std::isfinite(min))
        min = std::isfinite(max) ? max : 0.0;
    if (!std::isfinite(max))
        max = min;
    return {std::min(min, max), std::max(min, max)};
}

TKSValuePair KSWidenEmptyRange(TKSValuePair range) {
    if (range.Min != range.Max)
        return range;
    return {range.Min - 1.0, range.Max + 1.0};
}

bool KSGetIsOposite(bool isYAxis, bool vertical, bool reversed) {
    // A vertical Y axis and a horizontal X axis are opposite only when reversed; in the other
    // orientation they are opposite only when not reversed.
    return isYAxis ? reversed != !vertical : reversed != vertical;
}

bool KSGetScaleReversed(bool isYAxis, bool reversed) {
    // X axes invert the flag, so an unreversed X axis has a reversed scale and gets a negative
    // Scale from KSGetScaleInfo.
    return isYAxis ? reversed : !reversed;
}

TKSAxisDirection KSGetDirection(bool vertical, bool reversed, TKSAxisDirection defaultHoriz,
                                TKSAxisDirection defaultVert) {
    const TKSAxisDirection direction = vertical ? defaultVert : defaultHoriz;
    return reversed ? Mirror(direction) : direction;
}

TKSScaleInfo KSGetScaleInfo(double min, double max, double pixelLength, bool log, bool scaleReversed) {
    // Negating and swapping the ends keeps min below max. Example: 0 .. 10 over 100 pixels,
    // linear, gives offset 0 and scale 10; reversed, it gives offset 100 and scale -10.
    if (scaleReversed) {
        const double lowest = -max;
        max = -min;
        min = lowest;
    }
    const double range = KSGetRangeWidth(min, max, log);
    if (range == 0.0)
        return {pixelLength * 0.5, 1.0};
    const double scale = pixelLength / range;
    return {-scale * KSScaleTransform(min, log), scaleReversed ? -scale : scale};
}

int32_t KSScaleToPixel(const TKSAxisMap& map, double value) {
    const auto [lo, hi] = KSWidenEmptyRange({map.Min, map.Max});
    const bool log = KSIsLogScale(map.ScaleMode);
    // fromHigh puts hi at PixelStart. A vertical, unreversed Y axis has it: lo 0, hi 10, 100
    // pixels and value 2.5 give a delta of 100 * 7.5 / 10 = 75.
    const bool fromHigh = map.Vertical != KSGetIsOposite(map.IsYAxis, map.Vertical, map.Reversed);
    const double len = map.PixelLength;
    double delta;
    if (!log) {
        const double range = NonZeroWidth(hi - lo);
        delta = fromHigh ? len * (hi - value) / range : len * (value - lo) / range;
    } else {
        // In all eight combinations of axis, orientation and reversal, the sign of s matches its
        // branch, so delta is non-negative for values within lo .. hi.
        const double s =
            KSGetScaleInfo(lo, hi, len, true, KSGetScaleReversed(map.IsYAxis, map.Reversed)).Scale;
        delta = fromHigh ? (KSSlog(hi) - KSSlog(value)) * s : (KSSlog(value) - KSSlog(lo)) * -s;
    }
    return AddPixel(map.PixelStart, delta);
}

double KSPixelToScaleTick(const TKSAxisMap& map, int32_t pixel) {
    const auto [lo, hi] = KSWidenEmptyRange({map.Min, map.Max});
    const bool fromHigh = map.Vertical != KSGetIsOposite(map.IsYAxis, map.Vertical, map.Reversed);
    const double len = map.PixelLength;
    const double delta = double(pixel) - map.PixelStart;
    if (len <= 0.0)
        return lo;
    if (!KSIsLogScale(map.ScaleMode)) {
        const double step = NonZeroWidth(hi - lo) / len;
        return fromHigh ? hi - delta * step : lo + delta * step;
    }
    const double s = KSGetScaleInfo(lo, hi, len, true, KSGetScaleReversed(map.IsYAxis, map.Reversed)).Scale;
    // This inverts the log branch of KSScaleToPixel. Without fromHigh, s is negative, so
    // subtracting delta / s climbs up from slog(lo).
    return KSSlogInverse(fromHigh ? KSSlog(hi) - delta / s : KSSlog(lo) - delta / s);
}

int32_t KSGetPosFromValue(const TKSAxisMap& map, double value) {
    const double lo = map.Min;
    const double hi = map.Max;
    const double range = NonZeroWidth(hi - lo);
    // Linear positions spread over one pixel less than the length, so hi lands on the last pixel;
    // the log branches still scale over the full PixelLength.
    const double len = map.PixelLength - 1.0;
    const bool log = KSIsLogScale(map.ScaleMode);
    const double s =
        log ? KSGetScaleInfo(lo, hi, map.PixelLength, true, KSGetScaleReversed(map.IsYAxis, map.Reversed))
                  .Scale
            : 0.0;
    const int32_t start = map.PixelStart;
    if (map.IsYAxis) {
        if (map.Reversed)
            return log ? AddPixel(start, (KSSlog(value) - KSSlog(lo)) * -s)
                       : AddPixel(start, len * (value - lo) / range);
        if (log)
            return AddPixel(start, (KSSlog(hi) - KSSlog(value)) * s);
        const int32_t pixel = AddPixel(start, len * (hi - value) / range);
        return map.Vertical ? AddPixel(pixel, 1.0) : pixel;
    }
    if (!log)
        return AddPixel(start, len * (value - lo) / range);
    if (map.Vertical)
        return AddPixel(start, (KSSlog(value) - KSSlog(lo)) * -s);
    // A horizontal log X axis counts back from the pixel just past its end. Value hi, whose
    // distance is zero, lands on PixelStart + PixelLength - 1.
    const int32_t right = AddPixel(start, map.PixelLength);
    return AddPixel(right, -double(ks::RoundToInt32((KSSlog(hi) - KSSlog(value)) * -s)) - 1.0);
}

double KSGetPositionFromMouse(double pixel, double min, double max, const TRect& rect, bool vertical,
                              TKSScaleMode mode, TKSAxisDirection direction, bool oposite) {
    const bool log = KSIsLogScale(mode);
    const double tMin = KSScaleTransform(min, log);
    const double tMax = KSScaleTransform(max, log);
    const double range = NonZeroWidth(tMax - tMin);
    // A view one pixel wide (or collapsed) still maps; treat it as one pixel step.
    const double pixels = std::max(1, vertical ? rect.Bottom - rect.Top - 1 : rect.Right - rect.Left - 1);
    if (log)
        return KSSlogInverse(
            LogPositionFromMouse(pixel, tMin, tMax, range, pixels, rect, vertical, direction, oposite));
    if (!vertical)
        return direction == adToRight ? max - range * (rect.Right - pixel) / pixels
                                      : max - range * (pixel - rect.Left) / pixels;
    return oposite ? max - range * (rect.Bottom - pixel) / pixels : max - range * (pixel - rect.Top) / pixels;
}

double KSConvertValue(double value, TKSValuePair from, TKSValuePair to) {
    if (from.Min == from.Max)
        return value;
    // Example: 5 from 0 .. 10 to 100 .. 200 gives 150; KSConvertDistance turns the same 5 into 50,
    // since a distance takes no offset.
    return (value - from.Min) * (to.Max - to.Min) / (from.Max - from.Min) + to.Min;
}

double KSConvertDistance(double distance, TKSValuePair from, TKSValuePair to) {
    if (from.Min == from.Max)
        return distance;
    return distance * (to.Max - to.Min) / (from.Max - from.Min);
}

double KSZoomedScaleTick(double zoomedData, TKSValuePair data, TKSValuePair tick) {
    const double width = data.Max - data.Min;
    if (!std::isfinite(width))
        return ZeroRangeWidth;
    return (zoomedData - data.Min) * (tick.Max - tick.Min) / (width == 0.0 ? 1.0 : width) + tick.Min;
}

double KSZoomedScaleReal(double zoomedData, TKSValuePair data, TKSValuePair real) {
    const double width = data.Max - data.Min;
    if (!std::isfinite(width))
        return ZeroRangeWidth;
    return zoomedData * (real.Max - real.Min) / (width == 0.0 ? 1.0 : width);
}

double KSAlignToSamples(double value, std::span<const double> samples) {
    // Example: samples 0, 1, 2 turn 1.4 into 1 and 1.5 into 1, because only a strictly nearer
    // sample replaces the first one found; 3 is returned as it is.
    if (samples.size() < 2)
        return value;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    for (double sample : samples) {
        if (std::isfinite(sample)) {
            lowest = std::min(lowest, sample);
            highest = std::max(highest, sample);
        }
    }
    if (!(value > lowest && value <= highest))
        return value;
    double nearest = value;
    double distance = std::numeric_limits<double>::infinity();
    for (double sample : samples) {
        if (std::isfinite(sample) && std::fabs(sample - value) < distance) {
            distance = std::fabs(sample - value);
            nearest = sample;
        }
    }
    return nearest;
}
