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

// A callback that passes a crossing on only when its pixel differs from the one before.
class TPixelDedupe {
public:
    explicit TPixelDedupe(const TKSIntersectionCallback& callback) : Callback(callback) {}
    void operator()(const TKSIntersection& c) {
        if (Any && c.Pixel == Last)
            return;
        Any = true;
        Last = c.Pixel;
        Callback(c);
    }

private:
    const TKSIntersectionCallback& Callback;
    bool Any = false;
    TPoint Last;
};

// The crossings of a trace with the horizontal line Y = v: the values compared (slog values on a
// logarithmic Y axis) and each crossing as reported. Every crossing lies on the line, so its pixel
// is the line's row: a row interpolated between the rounded rows of the samples may miss the line
// by one.
class THCrossings {
public:
    THCrossings(const TKSTrace& trace, TKSScopeChannelMode mode, const TKSIntersectionAxes& axes, double v)
        : Line(v), Value(Transform(v, trace.GetAxes().YLog)), Trace(trace), Mode(mode), Axes(axes),
          Ramp(trace.GetData().Ramp && axes.SampleToScaleRange) {
        double scratch;
        KSMapYPixels(&v, 1, trace.GetAxes(), &Row, &scratch);
    }

    // The compared value of window sample i.
    double ValueOf(uint32_t i) const { return Transform(Trace.WindowY(i), Trace.GetAxes().YLog); }
    // The X pixel (along the X axis) of a crossing r of the way from pixel ax to bx, as At gives it.
    int32_t PixelX(double r, int32_t ax, int32_t bx) const {
        if (r == 0.0)
            return ax;
        // A step crosses on its leg along the Y axis, at sample i + 1's X.
        return Mode == cmStep ? bx : Lerp(ax, bx, r);
    }
    TKSIntersection At(uint32_t i, double r) const {
        const TPoint a = Trace.SamplePixel(i);
        const int32_t bx = r > 0.0 ? Trace.SamplePixel(i + 1).X : a.X;
        TKSIntersection c{{PixelX(r, a.X, bx), Row}, i + r, XValue(i, 0.0), Value};
        if (r > 0.0)
            c.XValue = Mode == cmStep ? XValue(i + 1, 0.0) : XValue(i, r);
        c.Pixel = ToScreen(c.Pixel, Trace.GetAxes().Vertical);
        return c;
    }

    const double Line;  // v
    const double Value; // v as compared

private:
    // The X value at the draw-set position start + i + r: the axis's for the ramp, else the samples'.
    double XValue(uint32_t i, double r) const {
        if (Ramp)
            return Axes.SampleToScaleRange(Trace.GetStart() + i + r);
        const bool log = Trace.GetAxes().XLog;
        const double a = Transform(Trace.WindowX(i), log);
        return r > 0.0 ? Lerp(a, Transform(Trace.WindowX(i + 1), log), r) : a;
    }

    const TKSTrace& Trace;
    const TKSScopeChannelMode Mode;
    const TKSIntersectionAxes& Axes;
    const bool Ramp;
    int32_t Row = 0;
};

// The drawn crossings of a trace whose X pixels never decrease or never increase along the samples
// (a ramp, or sorted X): the crossings' pixels then follow the sample order too, all on the line's
// row, so a crossing at a pixel already reported can only come from the samples up to the last one
// at that pixel. After each report the walk jumps there; 64-sample blocks whose extremes do not
// reach the value are passed over. The first crossing at each pixel is reported, in sample order.
class TDrawnHWalk {
public:
    TDrawnHWalk(const TKSTrace& trace, const THCrossings& crossings, const TKSIntersectionCallback& callback,
                TKSTraceScratch& scratch)
        : Trace(trace), Crossings(crossings), Callback(callback), Breaks(scratch.Breaks),
          Count(trace.GetCount()) {
        trace.CollectBreaks(0, Count - 1, scratch.Breaks);
    }

    // The crossings of window samples range.First ... range.Last (segments up to the last sample).
    void Walk(TKSSampleRange range) {
        int64_t i = std::max(range.First, Next);
        while (i <= range.Last) {
            if (i + Fine <= range.Last && !Reaches(i, Fine + 1)) {
                i += Fine;
                continue;
            }
            i = Step(uint32_t(i), i < range.Last);
        }
        Next = i;
    }

private:
    static constexpr int64_t Fine = 64;

    // Examines sample i and, with segment, the segment to i + 1; returns the next sample to examine.
    int64_t Step(uint32_t i, bool segment) {
        const double a = SampleValue(i);
        if (a == Crossings.Value) {
            if (const int64_t past = Report(i, 0.0, i); past > i)
                return past;
        }
        if (!segment)
            return int64_t(i) + 1;
        const double b = SampleValue(i + 1);
        const double v = Crossings.Value;
        if (!Breaks.IsBroken(i) && ((a < v && v < b) || (b < v && v < a)))
            return std::max<int64_t>(Report(i, (v - a) / (b - a), i), int64_t(i) + 1);
        return int64_t(i) + 1;
    }

    double SampleValue(uint32_t i) const {
        return IsNaN(Trace.WindowX(i)) || IsNaN(Trace.WindowY(i)) ? std::numeric_limits<double>::quiet_NaN()
                                                                  : Crossings.ValueOf(i);
    }

    // True when the numbers among samples i ... i + n - 1 (read from the pyramids) reach the line; a
    // monotone axis transform keeps the test valid.
    bool Reaches(int64_t i, int64_t n) const {
        double min, max;
        Trace.GetData().Y.MinMax(Trace.GetStart() + uint32_t(i), uint32_t(n), min, max);
        return min <= Crossings.Line && Crossings.Line <= max;
    }

    // Reports the crossing at i + r unless its pixel was reported last; returns the last sample at
    // or after `from` at the reported pixel (from when there is none).
    int64_t Report(uint32_t i, double r, uint32_t from) {
        const int32_t x = Crossings.PixelX(r, PixelX(i), r > 0.0 ? PixelX(i + 1) : 0);
        if (Any && x == Last)
            return from;
        Any = true;
        Last = x;
        Callback(Crossings.At(i, r));
        return LastAtPixel(x, from);
    }

    // The X pixel of window sample i, mapped alone when the plot holds no pixel of it.
    int32_t PixelX(int64_t i) const {
        if (Trace.HasSamplePixels())
            return Trace.GetCache().GetPlotX()[size_t(i)];
        int32_t x;
        double scratch;
        KSMapXPixels(Trace.GetData(), Trace.GetStart() + uint32_t(i), 1, Trace.GetAxes(), &x, &scratch);
        return x;
    }

    // The last sample at pixel x from i or i + 1 on, by galloping and bisection (the samples at one
    // pixel are consecutive); i when neither is at x.
    int64_t LastAtPixel(int32_t x, int64_t i) const {
        int64_t good = PixelX(i) == x ? i : (i + 1 < Count && PixelX(i + 1) == x ? i + 1 : -1);
        if (good < 0)
            return i;
        int64_t step = 1;
        while (good + step < Count && PixelX(good + step) == x) {
            good += step;
            step *= 2;
        }
        int64_t beyond = std::min<int64_t>(good + step, Count);
        while (beyond - good > 1) {
            const int64_t middle = good + (beyond - good) / 2;
            (PixelX(middle) == x ? good : beyond) = middle;
        }
        return good;
    }

    const TKSTrace& Trace;
    const THCrossings& Crossings;
    const TKSIntersectionCallback& Callback;
    TKSBreakWalk Breaks;
    const int64_t Count;
    int64_t Next = 0;
    bool Any = false;
    int32_t Last = 0;
};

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
    const THCrossings crossings(trace, mode, axes, v);
    ForEachHCandidate(trace, v, [&](TKSSampleRange range) {
        WalkCrossings(
            trace, range, crossings.Value, scratch, [&](uint32_t i) { return crossings.ValueOf(i); },
            [&](uint32_t i, double r) { callback(crossings.At(i, r)); });
    });
}

void KSCalcDrawnHIntersections(const TKSTrace& trace, TKSScopeChannelMode mode,
                               const TKSIntersectionAxes& axes, double v,
                               const TKSIntersectionCallback& callback, TKSTraceScratch& scratch) {
    if (!trace.IsPlotted() || IsNaN(v))
        return;
    const TKSPlotData& data = trace.GetData();
    if (data.X && !data.Ramp && !data.XSorted) {
        KSCalcHIntersections(trace, mode, axes, v, TPixelDedupe(callback), scratch);
        return;
    }
    const THCrossings crossings(trace, mode, axes, v);
    TDrawnHWalk walk(trace, crossings, callback, scratch);
    ForEachHCandidate(trace, v, [&](TKSSampleRange range) { walk.Walk(range); });
}

void KSCalcDrawnVIntersections(const TKSTrace& trace, TKSScopeChannelMode mode,
                               const TKSIntersectionAxes& axes, double v,
                               const TKSIntersectionCallback& callback, TKSTraceScratch& scratch) {
    KSCalcVIntersections(trace, mode, axes, v, TPixelDedupe(callback), scratch);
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
