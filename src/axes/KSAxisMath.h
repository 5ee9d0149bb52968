#pragma once
// The value mapping of an axis: signed logarithm, orientation, value to pixel and back, and the
// conversions between data, scale-tick and scale-real values.
//
// Pure functions over plain structs, so that the axis views, the channels and the overlays share one
// formula per mapping and tests reach every case without a window. Thread contract: pure functions.

#include "DKTypes.h"

#include <cstdint>
#include <span>

enum TKSScaleMode { smLinear, smLogarithmic, smLogDecascale };
enum TKSAxisDirection { adToRight, adToLeft, adToUp, adToDown };

// One end pair of a value space (a full or a zoomed range).
struct TKSValuePair {
    double Min = 0.0;
    double Max = 0.0;
    friend bool operator==(const TKSValuePair&, const TKSValuePair&) = default;
};

// Signed logarithm: log10(x + 1) for x >= 0, -log10(1 - x) below, so zero and negative values stay
// valid on logarithmic axes.
double KSSlog(double x);
double KSSlogInverse(double y);

inline bool KSIsLogScale(TKSScaleMode mode) {
    return mode != smLinear;
}

// slog(x) on logarithmic scales, x on linear ones.
double KSScaleTransform(double x, bool log);

// max - min, or slog(max) - slog(min) with `log`.
double KSGetRangeWidth(double min, double max, bool log);

// The range with NaN ends replaced and infinite ends pulled in to +-KSMaxRangeEnd, then ordered. Keeps
// every axis range finite whatever the data or the user gave, with room for spaces and widening.
inline constexpr double KSMaxRangeEnd = 1e300;
TKSValuePair KSFiniteRange(double min, double max);

// The narrowest range an axis shows or zooms to: a ten-billionth of the larger magnitude of its
// ends (of 1e-280 at least, so that the width and its pixel fractions stay normal doubles). Across
// that width still lie some 450,000 representable values, so every pixel of the widest view gets
// values of its own, and tick labels, two digits finer than the range, need 13 significant digits:
// two fewer than a double holds, which keeps the rounding of the tick walk out of them. Narrower
// ranges (a few hundred values wide) give runs of pixels and ticks with one and the same value.
inline constexpr double KSRangeResolution = 1e-10;
inline constexpr double KSRangeMagnitudeFloor = 1e-280;
double KSNarrowestWidth(TKSValuePair range);
// Whether min .. max can be shown as given: both ends finite and max above min by at least the
// narrowest width.
bool KSIsShowableRange(double min, double max);
// The ends with a non-finite one ignored (replaced by the other; 0 when neither is finite), ordered.
TKSValuePair KSFiniteEnds(double min, double max);
// A range with equal ends widened by one each way, as the value mapping has always drawn them
// (KSScaleToPixel); any other range unchanged.
TKSValuePair KSWidenEmptyRange(TKSValuePair range);

// Orientation rules. `vertical` is the axis's GetIsVertical, `reversed` its reversed flag.
bool KSGetIsOposite(bool isYAxis, bool vertical, bool reversed);
bool KSGetScaleReversed(bool isYAxis, bool reversed);
TKSAxisDirection KSGetDirection(bool vertical, bool reversed, TKSAxisDirection defaultHoriz,
                                TKSAxisDirection defaultVert);

// The linear coefficients of the mapping over (min, max) for `pixelLength` pixels.
struct TKSScaleInfo {
    double Offset = 0.0;
    double Scale = 1.0;
    friend bool operator==(const TKSScaleInfo&, const TKSScaleInfo&) = default;
};
TKSScaleInfo KSGetScaleInfo(double min, double max, double pixelLength, bool log, bool scaleReversed);

// What ScaleToPixel and GetPosFromValue need to know about an axis: its zoomed scale-tick pair, the
// data view's extent along the axis, scale mode and orientation.
struct TKSAxisMap {
    double Min = 0.0;
    double Max = 1.0;
    int32_t PixelStart = 0;
    int32_t PixelLength = 0;
    TKSScaleMode ScaleMode = smLinear;
    bool IsYAxis = false;
    bool Vertical = false; // GetIsVertical
    bool Reversed = false;
};

// ScaleToPixel: equal ends are widened by one on each side (KSWidenEmptyRange).
int32_t KSScaleToPixel(const TKSAxisMap& map, double value);
// Its inverse: the scale-tick value KSScaleToPixel maps onto pixel, so that what is dropped at
// the mouse is drawn under it.
double KSPixelToScaleTick(const TKSAxisMap& map, int32_t pixel);
// GetPosFromValue: the zones' variant over (length - 1) pixels.
int32_t KSGetPosFromValue(const TKSAxisMap& map, double value);
// GetPositionFromMouse: pixel to value over `rect` for the range (min, max). PixelToScale passes the
// zoomed scale-tick pair and the data view's rectangle.
double KSGetPositionFromMouse(double pixel, double min, double max, const TRect& rect, bool vertical,
                              TKSScaleMode mode, TKSAxisDirection direction, bool oposite);

// Conversions between value spaces. `from` and `to` are the full pairs of the two spaces; a source pair
// with equal ends returns the argument unchanged.
double KSConvertValue(double value, TKSValuePair from, TKSValuePair to);
// The NoOffset forms: a distance, not a position.
double KSConvertDistance(double distance, TKSValuePair from, TKSValuePair to);
// A zoomed scale-tick end from a zoomed data end (data width 0 counts as 1; a non-finite width gives
// 1e-5).
double KSZoomedScaleTick(double zoomedData, TKSValuePair data, TKSValuePair tick);
// A zoomed scale-real end from a zoomed data end (same width rules).
double KSZoomedScaleReal(double zoomedData, TKSValuePair data, TKSValuePair real);

// AlignValue for one channel: a value inside the channel's sample span (above its smallest, not above
// its largest finite sample) becomes the nearest sample; otherwise it is returned unchanged. Channels
// with fewer than two samples leave it alone.
double KSAlignToSamples(double value, std::span<const double> samples);
