/*
 * Computes zoom windows and shifts as pure functions of their arguments. Correcting a window works
 * in a fixed order: first the edge shifts, then the width limits, then finiteness, then the
 * narrowest width. The can-zoom tests, the shift limiting and the scale, wheel, pan and
 * rubber-band helpers each return one window or one shift. They all share KSNarrowestWidth from
 * KSAxisMath.
 */
#include "KSZoomWindow.h"

#include <algorithm>
#include <cmath>

TKSValuePair KSCorrectZoomWindow(TKSValuePair window, const TKSZoomLimits& limits) {
    double min = window.Min;
    double max = window.Max;
    auto shift = [&](double delta) {
        min += delta;
        max += delta;
    };
    if (limits.MinHigh.Enabled && min > limits.MinHigh.Value)
        shift(limits.MinHigh.Value - min);
    // Raising the lower edge moves the whole window, and then the upper edge is clipped rather
    // than moved back. Example: window 0..10, MinLow 2, MaxHigh 11: the shift gives 2..12, and the
    // clip gives 2..11.
    if (limits.MinLow.Enabled && min < limits.MinLow.Value) {
        shift(limits.MinLow.Value - min);
        max = limits.MaxHigh.LowerTo(max);
    }
    if (limits.MaxHigh.Enabled && max > limits.MaxHigh.Value)
        shift(limits.MaxHigh.Value - max);
    // This mirrors the lower edge. Example: window 5..8, MaxLow 10, MinHigh 6: the shift gives
    // 7..10, and the lower edge is then lowered to 6, giving 6..10.
    if (limits.MaxLow.Enabled && max < limits.MaxLow.Value) {
        shift(limits.MaxLow.Value - max);
        min = limits.MinHigh.LowerTo(min);
    }
    auto setWidth = [&](double w) {
        const double centre = (min + max) / 2.0;
        min = centre - w / 2.0;
        max = centre + w / 2.0;
    };
    // The width limits act after the edges and resize about the centre, so they can push an edge
    // back past its limit. Example: window 4..5 with WidthLow 2 becomes 3.5..5.5.
    if (limits.WidthLow.Enabled && max - min < limits.WidthLow.Value)
        setWidth(limits.WidthLow.Value);
    if (limits.WidthHigh.Enabled && max - min > limits.WidthHigh.Value)
        setWidth(limits.WidthHigh.Value);
    // Clipping an edge after a shift can cross the other edge when the limits contradict.
    const TKSValuePair result = KSFiniteRange(min, max);
    // Last, as no limit may take a window below what its values resolve.
    const double narrowest = KSNarrowestWidth(result);
    if (result.Max - result.Min >= narrowest)
        return result;
    // Each end is halved before adding, so the centre stays finite even when the ends are near the
    // limits of double.
    const double centre = result.Min / 2.0 + result.Max / 2.0;
    return KSFiniteRange(centre - narrowest / 2.0, centre + narrowest / 2.0);
}

bool KSAtNarrowestWidth(TKSValuePair window) {
    constexpr double Slack = 1.001;
    return window.Max - window.Min <= KSNarrowestWidth(window) * Slack;
}

std::optional<TKSValuePair> KSZoomRequest(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b))
        return std::nullopt;
    return TKSValuePair{std::min(a, b), std::max(a, b)};
}

bool KSCanZoomIn(TKSValuePair window, const TKSZoomLimits& limits) {
    if (KSAtNarrowestWidth(window))
        return false;
    if (limits.WidthLow.Enabled && window.Max - window.Min <= limits.WidthLow.Value)
        return false;
    // When the upper edge may go no lower and the lower edge no higher, the window cannot narrow.
    // Example: MaxLow 10, MinHigh 0 and window 0..10 give false.
    return !(limits.MaxLow.Enabled && limits.MinHigh.Enabled && window.Max <= limits.MaxLow.Value &&
             window.Min >= limits.MinHigh.Value);
}

bool KSCanZoomOut(TKSValuePair window, const TKSZoomLimits& limits) {
    if (limits.WidthHigh.Enabled && window.Max - window.Min >= limits.WidthHigh.Value)
        return false;
    return !(limits.MaxHigh.Enabled && limits.MinLow.Enabled && window.Max >= limits.MaxHigh.Value &&
             window.Min <= limits.MinLow.Value);
}

double KSLimitZoomShift(TKSValuePair window, double delta, const TKSZoomLimits& limits) {
    // The lower edge is clamped first, and the reduced shift is then clamped again for the upper
    // edge. Example: window 0..10, delta 5, MinHigh 3, MaxHigh 12: the delta becomes 3, then 13 is
    // lowered to 12, so the result is 2.
    delta = limits.MinHigh.LowerTo(limits.MinLow.RaiseTo(window.Min + delta)) - window.Min;
    return limits.MaxHigh.LowerTo(limits.MaxLow.RaiseTo(window.Max + delta)) - window.Max;
}

TKSValuePair KSRestrictZoomWindow(TKSValuePair window, double lowest) {
    if (window.Min < lowest) {
        window.Max += lowest - window.Min;
        window.Min = lowest;
    }
    // The bound is the larger of the fixed KSMinZoomWidth and the width that depends on the
    // window's values.
    const double narrowest = std::max(KSMinZoomWidth, KSNarrowestWidth(window));
    if (window.Max - window.Min < narrowest)
        window.Max = window.Min + narrowest;
    return window;
}

std::optional<TKSValuePair> KSScaleZoomWindow(TKSValuePair window, double factor) {
    if (!std::isfinite(factor) || factor <= 0.0 || (factor < 1.0 && KSAtNarrowestWidth(window)))
        return std::nullopt;
    const double range = window.Max - window.Min;
    const double narrowest = KSNarrowestWidth(window);
    // Example: window 10..20 with factor 0.5 has range 10 and grow (5 - 10) / 2 = -2.5, giving
    // 12.5..17.5. A zero-width window grows to at least the narrowest width.
    const double grow = (std::max(std::max(range, narrowest) * factor, narrowest) - range) / 2.0;
    return TKSValuePair{window.Min - grow, window.Max + grow};
}

double KSPointerFraction(int32_t at, int32_t start, int32_t end, double half, bool reversed) {
    if (half <= 0.0)
        return 0.0;
    const double offset = reversed ? end - at : at - start;
    // Example: start 0, at 150 and half 100, not reversed, give offset 150 and fraction 0.5.
    return (offset - half) / half;
}

TKSValuePair KSWheelZoomWindow(TKSValuePair window, double range, double r, double factor) {
    if (factor < 1.0) {
        if (KSAtNarrowestWidth(window))
            return window;
        if (range > 0.0)
            factor = std::max(factor, KSNarrowestWidth(window) / range);
    }
    // Example: window 0..10, range 10, r 1 and factor 0.5 give shift 5 - 2.5 = 2.5 and grow -2.5,
    // so the result is 0..5. With r 0 the shift is 0 and the window scales about its centre,
    // giving 2.5..7.5.
    const double shift = range * r / 2.0 - range * r * factor / 2.0;
    const double grow = (range * factor - range) / 2.0;
    return {window.Min - grow - shift, window.Max + grow - shift};
}

std::optional<double> KSPanShift(int32_t distance, int32_t size, TKSValuePair anchor, bool against) {
    if (size <= 0)
        return std::nullopt;
    // Example: 50 pixels over a 200-pixel view with anchor 0..10 give a shift of 2.5.
    const double delta = distance * (anchor.Max - anchor.Min) / size;
    return against ? -delta : delta;
}

double KSClampPanShift(double delta, TKSValuePair anchor, TKSValuePair full) {
    const double lowest = anchor.Max - full.Max;
    const double highest = anchor.Min - full.Min;
    // The bounds keep the anchor minus delta inside full. Example: anchor 2..6 in full 0..10
    // clamps delta to -4..2. When the anchor is wider than full, lowest exceeds highest and delta
    // passes through unchanged.
    return lowest <= highest ? std::clamp(delta, lowest, highest) : delta;
}

TKSValuePair KSRubberBandWindow(TKSValuePair window, bool log, int32_t a, int32_t b, int32_t start,
                                int32_t end, TKSBandMapping mapping) {
    const double lo = log ? KSSlog(window.Min) : window.Min;
    const double hi = log ? KSSlog(window.Max) : window.Max;
    // d is the value width of one pixel across the view.
    const double d = (hi - lo) / (end - start);
    TKSValuePair result;
    switch (mapping) {
    case TKSBandMapping::Ascending:
        // Example: window 0..100, view 0..100 and band 10..49 give d 1, so the result is 10 .. 100
        // + (49 - 100 + 1) = 10..50, with pixel b counted inclusively.
        result = {lo + d * (a - start), hi + d * (b - end + 1)};
        break;
    case TKSBandMapping::Descending:
        result = {lo - d * (b - start - (end - start) + 1), hi - d * (a - start)};
        break;
    case TKSBandMapping::Reversed:
        // On a reversed axis the same band gives 100 - 90 = 10 to 0 + 49 = 49, so the result is
        // 10..49.
        result = {hi - d * (end - a), lo + d * (b - start)};
        break;
    }
    if (log)
        result = {KSSlogInverse(result.Min), KSSlogInverse(result.Max)};
    return KSFiniteRange(result.Min, result.Max);
}
