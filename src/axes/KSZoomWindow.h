#pragma once
// The arithmetic of an axis's zoom window as pure functions over plain values: keeping a window
// within its limits, whether it can zoom further, zooming about its centre or about the pointer,
// the pan shift and the rubber band's window. The axis classes gather their settings and call
// these; tests reach them without a widget. Windows are in scale-tick units.

#include "KSAxisMath.h"

#include <cstdint>
#include <optional>

// One bound of a limit; only an enabled bound counts.
struct TKSZoomBound {
    bool Enabled = false;
    double Value = 0.0;
    double RaiseTo(double v) const { return Enabled && v < Value ? Value : v; }
    double LowerTo(double v) const { return Enabled && v > Value ? Value : v; }
};

// Where a window may lie: its lower edge within MinLow .. MinHigh (the axis's Min.Range), its
// upper edge within MaxLow .. MaxHigh (Max.Range), its width within WidthLow .. WidthHigh
// (Zooming.Range).
struct TKSZoomLimits {
    TKSZoomBound MinLow{}, MinHigh{};
    TKSZoomBound MaxLow{}, MaxHigh{};
    TKSZoomBound WidthLow{}, WidthHigh{};
};

// The narrowest window of an axis that keeps its windows from starting below the full minimum.
inline constexpr double KSMinZoomWidth = 0.0001;

// Every window is at least KSNarrowestWidth wide (KSAxisMath.h: a ten-billionth of the magnitude
// of its values). A window within a thousandth above that counts as at its narrowest, since
// rounding its ends leaves it a few representable values off the exact width.
bool KSAtNarrowestWidth(TKSValuePair window);
// The window a zoom to a .. b asks for, ordered; nothing when an end is not finite (such a
// request changes nothing).
std::optional<TKSValuePair> KSZoomRequest(double a, double b);

// The window moved, then clipped, into its edge limits and brought to its width limits about its
// centre (CorrectMinMax), then widened about its centre to the narrowest width; always finite and
// ordered, also when the limits contradict each other.
TKSValuePair KSCorrectZoomWindow(TKSValuePair window, const TKSZoomLimits& limits);
// Whether the limits and the narrowest width leave room to narrow (in), or the limits room to
// widen (out) the window.
bool KSCanZoomIn(TKSValuePair window, const TKSZoomLimits& limits);
bool KSCanZoomOut(TKSValuePair window, const TKSZoomLimits& limits);
// A proposed shift of the window reduced so both edges stay within their limits.
double KSLimitZoomShift(TKSValuePair window, double delta, const TKSZoomLimits& limits);
// A window that may not start below lowest: moved up to start there, and at least KSMinZoomWidth
// (and the narrowest width) wide.
TKSValuePair KSRestrictZoomWindow(TKSValuePair window, double lowest);

// The window scaled by factor about its centre (below 1 narrows), never narrower than the narrowest
// width (so a zero-width window widens too); nothing for a factor that is not finite and positive,
// or below 1 on a window at its narrowest.
std::optional<TKSValuePair> KSScaleZoomWindow(TKSValuePair window, double factor);
// Where the pointer lies along the view from its centre, -1 .. 1: at is the pointer's pixel, the
// view runs from start to end, half is half the axis's length; reversed counts from the end.
double KSPointerFraction(int32_t at, int32_t start, int32_t end, double half, bool reversed);
// A wheel notch: the window scaled by factor so the value at pointer fraction r stays in place;
// range is the width the notch scales (the axis may adjust it). A notch inwards stops at the
// narrowest width; on a window already there it leaves the window as it is.
TKSValuePair KSWheelZoomWindow(TKSValuePair window, double range, double r, double factor);

// The shift of a pan anchored at the window anchor: distance pixels over a view size pixels long,
// negated where values grow against the pixels; nothing for an empty view.
std::optional<double> KSPanShift(int32_t distance, int32_t size, TKSValuePair anchor, bool against);
// A pan shift limited so the anchored window stays inside the full range (when it fits at all).
double KSClampPanShift(double delta, TKSValuePair anchor, TKSValuePair full);

// How a rubber band's pixels meet an axis's values: growing with the pixels (X), against them
// (Y, values upwards), or a reversed Y axis.
enum class TKSBandMapping { Ascending, Descending, Reversed };
// The window an axis zooms to when the rubber band spans pixels a .. b of a view from start to end
// (end exclusive); a logarithmic axis works on slog values, so each edge takes the value the
// mapping gives at its pixel.
TKSValuePair KSRubberBandWindow(TKSValuePair window, bool log, int32_t a, int32_t b, int32_t start,
                                int32_t end, TKSBandMapping mapping);
