#include "KSChannelIntersections.h"

#include "KSVector.h"
#include "axes/KSAxisMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ks::detail {
namespace {

bool IsNaN(double v) {
    return v != v;
}

double Transform(double v, bool log) {
    return log ? KSSlog(v) : v;
}

int32_t Lerp(int32_t a, int32_t b, double r) {
    return ks::RoundToInt32(a + (double(b) - a) * r);
}

double Lerp(double a, double b, double r) {
    return a + (b - a) * r;
}

// The window samples whose segments can cross X = v. On a linear X ramp with more than D + 8
// samples, only those within two columns of v (with a margin of 2 samples); otherwise all.
TKSSampleRange VSearchRange(const TKSTrace& trace, double v) {
    const TKSPlotWindow& window = trace.GetCache().GetWindow();
    const int64_t n = window.Count;
    const double d = window.DataWidth;
    const TKSSampleRange all{0, n - 1};
    if (trace.GetAxes().XLog || !trace.GetData().Ramp || d <= 0 || d >= n - 8)
        return all;
    const double x0 = trace.WindowX(0);
    const double span = trace.WindowX(uint32_t(n - 1)) - x0;
    if (!(span > 0.0) || !std::isfinite(span))
        return all;
    const double w = std::max(2.0, span * 2 / d);
    // Clamped in doubles first: v may lie anywhere.
    const auto index = [&](double i) { return int64_t(std::clamp(i, -8.0, double(n) + 8.0)); };
    return {std::max<int64_t>(0, index(std::trunc((v - x0 - w) * (n - 8) / span)) - 2),
            std::min<int64_t>(n - 1, index(std::nearbyint((v - x0 + w) * (n + 8) / span)) + 2)};
}

// Walks samples first ... last in order and calls found(i, r) for every crossing of value(i) with v:
// r = 0 at a sample equal to v, else the fraction of the way to sample i + 1 on a drawn segment
// that v lies strictly inside. A sample without X or Y has no position and breaks the trace.
template <typename Value, typename Found>
void WalkCrossings(const TKSTrace& trace, TKSSampleRange range, double v, TKSTraceScratch& scratch,
                   Value value, Found found) {
    if (range.IsEmpty())
        return;
    const uint32_t first = uint32_t(range.First);
    const uint32_t last = uint32_t(range.Last);
    trace.CollectBreaks(first, last, scratch.Breaks);
    TKSBreakWalk breaks(scratch.Breaks);
    const auto valueOf = [&](uint32_t i) {
        return IsNaN(trace.WindowX(i)) || IsNaN(trace.WindowY(i)) ? std::numeric_limits<double>::quiet_NaN()
                                                                  : value(i);
    };
    double a = valueOf(first);
    for (uint32_t i = first;; ++i) {
        if (a == v)
            found(i, 0.0);
        if (i == last)
            return;
        const double b = valueOf(i + 1);
        if (!breaks.IsBroken(i) && ((a < v && v < b) || (b < v && v < a)))
            found(i, (v - a) / (b - a));
        a = b;
    }
}

// The window ranges whose samples or segments can reach Y = v: stretches of samples (each with the
// next stretch's first sample, so the segment between them counts) whose extremes, read from the
// pyramids, span v; touching stretches are joined. A monotone axis transform keeps the test valid.
template <typename Walk> void ForEachHCandidate(const TKSTrace& trace, double v, Walk walk) {
    constexpr int64_t Stretch = 4096;
    const int64_t last = int64_t(trace.GetCount()) - 1;
    const TKSSampleView& y = trace.GetData().Y;
    TKSSampleRange pending;
    for (int64_t s = 0; s < last || (s == 0 && last == 0); s += Stretch) {
        const int64_t e = std::min(s + Stretch, last);
        double min, max;
        y.MinMax(trace.GetStart() + uint32_t(s), uint32_t(e - s + 1), min, max);
        if (!(min <= v && v <= max))
            continue;
        if (!pending.IsEmpty() && pending.Last != s) {
            walk(pending);
            pending = {};
        }
        pending = {pending.IsEmpty() ? s : pending.First, e};
    }
    if (!pending.IsEmpty())
        walk(pending);
}

TPoint ToScreen(TPoint p, bool vertical) {
    return vertical ? TPoint{p.Y, p.X} : p;
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

void KSCalcVIntersections(const TKSTrace& trace, TKSScopeChannelMode mode, const TKSIntersectionAxes& axes,
                          double v, const TKSIntersectionCallback& callback, TKSTraceScratch& scratch) {
    if (!trace.IsPlotted() || IsNaN(v))
        return;
    const TKSPlotAxes& plot = trace.GetAxes();
    const double tv = Transform(v, plot.XLog);
    const auto found = [&](uint32_t i, double r) {
        const TPoint a = trace.SamplePixel(i);
        TKSIntersection c{a, i + r, tv, trace.WindowY(i)};
        if (r > 0.0) {
            const TPoint b = trace.SamplePixel(i + 1);
            c.Pixel = {Lerp(a.X, b.X, r), mode == cmStep ? a.Y : Lerp(a.Y, b.Y, r)};
            if (mode != cmStep)
                c.YValue = Lerp(trace.WindowY(i), trace.WindowY(i + 1), r);
        }
        // On logarithmic axes a value varies with the pixel, not linearly along the segment.
        const bool fromAxis = plot.XLog || (plot.YLog && mode != cmStep);
        if (fromAxis && axes.YValueAtPixel)
            c.YValue = axes.YValueAtPixel(c.Pixel.Y);
        c.Pixel = ToScreen(c.Pixel, plot.Vertical);
        callback(c);
    };
    WalkCrossings(
        trace, VSearchRange(trace, v), tv, scratch,
        [&](uint32_t i) { return Transform(trace.WindowX(i), plot.XLog); }, found);
}

void KSCalcHIntersections(const TKSTrace& trace, TKSScopeChannelMode mode, const TKSIntersectionAxes& axes,
                          double v, const TKSIntersectionCallback& callback, TKSTraceScratch& scratch) {
    if (!trace.IsPlotted() || IsNaN(v))
        return;
    const TKSPlotAxes& plot = trace.GetAxes();
    const double tv = Transform(v, plot.YLog);
    const bool ramp = trace.GetData().Ramp && axes.SampleToScaleRange;
    // The X value at the draw-set position start + i + r: the axis's for the ramp, else the samples'.
    const auto xValue = [&](uint32_t i, double r) {
        if (ramp)
            return axes.SampleToScaleRange(trace.GetStart() + i + r);
        const double a = Transform(trace.WindowX(i), plot.XLog);
        return r > 0.0 ? Lerp(a, Transform(trace.WindowX(i + 1), plot.XLog), r) : a;
    };
    const auto found = [&](uint32_t i, double r) {
        const TPoint a = trace.SamplePixel(i);
        TKSIntersection c{a, i + r, xValue(i, 0.0), tv};
        if (r > 0.0) {
            const TPoint b = trace.SamplePixel(i + 1);
            // A step crosses on its leg along the Y axis, at sample i + 1's X.
            c.Pixel = {mode == cmStep ? b.X : Lerp(a.X, b.X, r), Lerp(a.Y, b.Y, r)};
            c.XValue = mode == cmStep ? xValue(i + 1, 0.0) : xValue(i, r);
        }
        c.Pixel = ToScreen(c.Pixel, plot.Vertical);
        callback(c);
    };
    ForEachHCandidate(trace, v, [&](TKSSampleRange range) {
        WalkCrossings(
            trace, range, tv, scratch, [&](uint32_t i) { return Transform(trace.WindowY(i), plot.YLog); },
            found);
    });
}

std::vector<double> KSGetYPointsAtValue(const TKSTrace& trace, TKSScopeChannelMode mode,
                                        const TKSIntersectionAxes& axes, double x, TKSTraceScratch& scratch) {
    std::vector<double> values;
    KSCalcVIntersections(
        trace, mode, axes, x, [&](const TKSIntersection& c) { values.push_back(c.YValue); }, scratch);
    return values;
}

std::vector<double> KSGetXPointsAtValue(const TKSTrace& trace, TKSScopeChannelMode mode,
                                        const TKSIntersectionAxes& axes, double y, TKSTraceScratch& scratch) {
    std::vector<double> values;
    KSCalcHIntersections(
        trace, mode, axes, y, [&](const TKSIntersection& c) { values.push_back(c.XValue); }, scratch);
    return values;
}
