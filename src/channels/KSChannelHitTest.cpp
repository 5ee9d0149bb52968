#include "KSChannelHitTest.h"

#include "KSPlotM4.h"
#include "KSVector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ks::detail {
namespace {

// Samples mapped per block on a reduced trace: the scratch stays small whatever the search range.
constexpr uint32_t MappedBlock = 4096;
// How far a line's centre may be from the mouse beyond its pen, and a step's legs and corners.
constexpr double LineReach = 3.0;
constexpr int32_t StepReach = 2;
constexpr double NoDistance = std::numeric_limits<double>::infinity();

// The mouse in plot coordinates: x along the X axis, y across it.
struct PlotPoint {
    double X = 0.0;
    double Y = 0.0;
};

bool HasPosition(int32_t x, int32_t y) {
    return x != KSNoPixel && y != KSNoPixel;
}

// Canvas rectangles contain their left and top edges, not their right and bottom ones.
bool InRect(PlotPoint p, double left, double top, double right, double bottom) {
    return p.X >= left && p.X < right && p.Y >= top && p.Y < bottom;
}

bool InBounds(PlotPoint p, const TKSPlotBounds& b, double grow) {
    return !b.IsEmpty() && p.X >= b.MinX - grow && p.X <= b.MaxX + grow && p.Y >= b.MinY - grow &&
           p.Y <= b.MaxY + grow;
}

int32_t RoundPixel(double v) {
    return ks::RoundToInt32(v);
}

int32_t PointRadius(const TKSTraceStyle& style) {
    return style.PointsVisible ? int32_t(std::clamp<uint32_t>(style.PointsSize, 2, KSPixelLimit)) : 2;
}

bool TestsPoints(const TKSTraceStyle& style) {
    return style.Mode == cmPoint || style.Mode == cmStep || style.PointsVisible;
}

// Half the pen, rounded up: a line is hit within this much more than its centre's reach.
int32_t HalfPen(const TKSTraceStyle& style) {
    return (std::max(style.Width, 1) + 1) / 2;
}

// The farthest column from the mouse at which a sample's shape can still be hit.
int32_t Reach(const TKSTraceStyle& style) {
    int32_t reach = TestsPoints(style) ? PointRadius(style) : 0;
    const int32_t width = std::max(style.Width, 1);
    switch (style.Mode) {
    case cmLine:
        reach = std::max(reach, int32_t(LineReach) + HalfPen(style));
        break;
    case cmStep:
        reach = std::max(reach, StepReach);
        break;
    case cmBar:
        reach = std::max(reach, width - width / 2);
        break;
    case cmPoint:
        break;
    }
    return reach;
}

// The pixels of window samples range.First ... range.Last, block by block; neighbouring blocks share
// one sample so that every segment lies inside one block. fn(first, x, y, count) returns true to stop.
template <typename Fn>
void ForEachBlock(const TKSTrace& trace, TKSSampleRange range, TKSTraceScratch& scratch, Fn fn) {
    if (range.IsEmpty())
        return;
    const uint32_t first = uint32_t(range.First);
    const uint32_t last = uint32_t(range.Last);
    if (trace.HasSamplePixels()) {
        const int32_t* x = trace.GetCache().GetPlotX().data();
        const int32_t* y = trace.GetCache().GetPlotY().data();
        fn(first, x + first, y + first, last - first + 1);
        return;
    }
    scratch.X.resize(MappedBlock);
    scratch.Y.resize(MappedBlock);
    scratch.Values.resize(MappedBlock);
    for (uint32_t b = first;; b += MappedBlock - 1) {
        const uint32_t count = std::min(MappedBlock, last - b + 1);
        trace.MapSamplePixels(b, count, scratch.X.data(), scratch.Y.data(), scratch.Values.data());
        if (fn(b, scratch.X.data(), scratch.Y.data(), count) || last - b + 1 <= MappedBlock)
            return;
    }
}

// The search state: the best hit so far in plot coordinates, with window indices.
struct Search {
    TKSHitResult Hit;
    double Best = NoDistance; // the mode's own measure of the best hit
    bool Done = false;        // a hit that nothing can beat
    TKSHitResult& Take(TPoint point, TKSHitDetectDirection direction, double ratio, uint32_t begin,
                       uint32_t end) {
        Hit.HitPoint = point;
        Hit.Direction = direction;
        Hit.Ratio = ratio;
        Hit.BeginIndex = int32_t(begin);
        Hit.EndIndex = int32_t(end);
        return Hit;
    }
};

// The first sample whose square of half-size r holds the mouse.
void HitPoints(const TKSTrace& trace, TKSSampleRange range, PlotPoint p, int32_t r, TKSTraceScratch& scratch,
               Search& search) {
    ForEachBlock(trace, range, scratch,
                 [&](uint32_t first, const int32_t* x, const int32_t* y, uint32_t count) {
                     for (uint32_t k = 0; k < count; ++k) {
                         if (HasPosition(x[k], y[k]) && InRect(p, x[k] - r, y[k] - r, x[k] + r, y[k] + r)) {
                             search.Take({x[k], y[k]}, hddBoth, 0.0, first + k, first + k).Distance = 0.0;
                             search.Done = true;
                             return true;
                         }
                     }
                     return false;
                 });
}

// Calls fn(i, ax, ay, bx, by) for every segment (i, i + 1) of the range that the trace draws: both
// ends have a position and no gap falls between them. fn returns true to stop.
template <typename Fn>
void ForEachSegment(const TKSTrace& trace, TKSSampleRange range, TKSTraceScratch& scratch, Fn fn) {
    if (range.Last - range.First < 1)
        return;
    trace.CollectBreaks(uint32_t(range.First), uint32_t(range.Last), scratch.Breaks);
    TKSBreakWalk breaks(scratch.Breaks);
    ForEachBlock(trace, range, scratch,
                 [&](uint32_t first, const int32_t* x, const int32_t* y, uint32_t count) {
                     for (uint32_t k = 0; k + 1 < count; ++k) {
                         if (!HasPosition(x[k], y[k]) || !HasPosition(x[k + 1], y[k + 1]) ||
                             breaks.IsBroken(first + k))
                             continue;
                         if (fn(first + k, x[k], y[k], x[k + 1], y[k + 1]))
                             return true;
                     }
                     return false;
                 });
}

// Both ends more than `margin` to the same side of the mouse: the segment cannot be near it.
bool FarToOneSide(PlotPoint p, double ax, double ay, double bx, double by, double margin) {
    return (ax < p.X - margin && bx < p.X - margin) || (ax > p.X + margin && bx > p.X + margin) ||
           (ay < p.Y - margin && by < p.Y - margin) || (ay > p.Y + margin && by > p.Y + margin);
}

// The closest segment whose pen comes within LineReach of the mouse.
void HitLine(const TKSTrace& trace, TKSSampleRange range, PlotPoint p, int32_t halfPen,
             TKSTraceScratch& scratch, Search& search) {
    const double reach = LineReach + halfPen;
    ForEachSegment(trace, range, scratch, [&](uint32_t i, double ax, double ay, double bx, double by) {
        // A segment is taken when its centre is within reach and nearer than the best so far.
        const double limit = std::min(reach, search.Best);
        if (FarToOneSide(p, ax, ay, bx, by, limit))
            return false;
        // Compared squared, so that only taken segments need a square root.
        const double dx = bx - ax;
        const double dy = by - ay;
        const double length2 = dx * dx + dy * dy;
        const double t =
            length2 > 0.0 ? std::clamp(((p.X - ax) * dx + (p.Y - ay) * dy) / length2, 0.0, 1.0) : 0.0;
        const double cx = ax + t * dx;
        const double cy = ay + t * dy;
        const double d2 = (p.X - cx) * (p.X - cx) + (p.Y - cy) * (p.Y - cy);
        if (d2 >= limit * limit)
            return false;
        const double d = std::sqrt(d2);
        search.Take({RoundPixel(cx), RoundPixel(cy)}, hddBoth, t, i, i + 1).Distance =
            std::max(0.0, d - halfPen);
        search.Best = d;
        return d == 0.0;
    });
}

// Steps: a leg along the X axis at sample i's height to the corner (x(i + 1), y(i)), then a leg
// along the Y axis to sample i + 1. A corner ends the search; otherwise the nearest leg wins.
void HitSteps(const TKSTrace& trace, TKSSampleRange range, PlotPoint p, TKSTraceScratch& scratch,
              Search& search) {
    const double e = StepReach;
    ForEachSegment(trace, range, scratch, [&](uint32_t i, double ax, double ay, double bx, double by) {
        if (InRect(p, bx - e, ay - e, bx + e, ay + e)) {
            search.Take({int32_t(bx), int32_t(ay)}, hddPoint, 0.0, i, i + 1).Distance = 0.0;
            search.Done = true;
            return true;
        }
        if (InRect(p, bx - e, std::min(ay, by), bx + e, std::max(ay, by))) {
            const double d = std::abs(bx - p.X);
            if (d < search.Best) {
                search.Take({int32_t(bx), RoundPixel(p.Y)}, hddVertical, (p.Y - ay) / (by - ay), i, i + 1)
                    .Distance = d;
                search.Best = d;
            }
        } else if (InRect(p, std::min(ax, bx), ay - e, std::max(ax, bx), ay + e)) {
            const double d = std::abs(ay - p.Y);
            if (d < search.Best) {
                search.Take({RoundPixel(p.X), int32_t(ay)}, hddHorizontal, (p.X - ax) / (bx - ax), i, i + 1)
                    .Distance = d;
                search.Best = d;
            }
        }
        return false;
    });
}

// The first sample whose bar, built as it is drawn, holds the mouse.
void HitBars(const TKSTrace& trace, const TKSTraceStyle& style, TKSSampleRange range, PlotPoint p,
             TKSTraceScratch& scratch, Search& search) {
    const TKSPlotAxes& axes = trace.GetAxes();
    const TKSBarGeometry bars = KSBarGeometry(axes.Rect, axes.OffsetY, axes.Vertical, style.YReversed,
                                              style.ShadeMode, std::max(style.Width, 1), false);
    ForEachBlock(
        trace, range, scratch, [&](uint32_t first, const int32_t* x, const int32_t* y, uint32_t count) {
            for (uint32_t k = 0; k < count; ++k) {
                if (!HasPosition(x[k], y[k]))
                    continue;
                const TRect r = KSBarPlotRect(bars, x[k], y[k]);
                if (!InRect(p, r.Left, r.Top, r.Right, r.Bottom))
                    continue;
                // How far down the bar, from the sample (0) towards value 0 (1), whatever the shade mode.
                const double ratio = y[k] == bars.Zero ? 0.0 : (y[k] - p.Y) / double(y[k] - bars.Zero);
                search.Take({x[k], RoundPixel(p.Y)}, hddBoth, ratio, first + k, first + k).Distance = 0.0;
                search.Done = true;
                return true;
            }
            return false;
        });
}

// Window indices to draw-set indices, plot coordinates to the screen.
TKSHitResult ToScreen(TKSHitResult hit, uint32_t start, bool vertical) {
    if (hit.Distance >= KSNoHitDistance)
        return hit;
    hit.BeginIndex += int32_t(start);
    hit.EndIndex += int32_t(start);
    if (vertical)
        hit.HitPoint = {hit.HitPoint.Y, hit.HitPoint.X};
    return hit;
}

// Sorted X: the samples whose pixel lies within reach, and one more each side whose segment may
// reach in, found by binary search on their pixels.
TKSSampleRange SortedSearchRange(const TKSTrace& trace, double along, double margin) {
    const TKSSortedXPixels pixels(trace.GetData(), trace.GetAxes());
    const double low = std::clamp(std::floor(along - margin), -2.0 * KSPixelLimit, 2.0 * KSPixelLimit);
    const double high = std::clamp(std::ceil(along + margin), -2.0 * KSPixelLimit, 2.0 * KSPixelLimit);
    const TKSSortedXSpan span = KSSortedXSpan(pixels, int64_t(low), int64_t(high));
    const int64_t start = trace.GetStart();
    return {std::max<int64_t>(0, span.First - start),
            std::min<int64_t>(int64_t(trace.GetCount()) - 1, int64_t(span.End) - 1 - start)};
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

TKSSampleRange KSHitSearchRange(const TKSTrace& trace, double along, int32_t reach) {
    const TKSPlotWindow& window = trace.GetCache().GetWindow();
    const TKSPlotAxes& axes = trace.GetAxes();
    const int64_t n = window.Count;
    const TKSSampleRange all{0, n - 1};
    // One more column than the reach covers the rounding of the pixels.
    const double margin = std::max(2, reach) + 1.0;
    if (KSPlotM4Applies(trace.GetData(), axes))
        return along != along ? TKSSampleRange{} : SortedSearchRange(trace, along, margin);
    if (axes.XLog || !trace.GetData().Ramp || window.DataWidth <= 0 || window.DataWidth >= n - 8)
        return all;
    // Window sample k maps to pixel p0 + k * perSample before rounding (the ramp's X is linear in k).
    const double x0 = trace.WindowX(0);
    const double perSample =
        -axes.ScaleX * axes.Ratio * (trace.WindowX(uint32_t(n - 1)) - x0) / double(n - 1);
    const TKSPlotExtents extents = KSPlotExtents(axes.Rect, axes.Vertical);
    const double p0 = extents.XOrigin + (extents.Width - 1) - axes.OffsetX - axes.ScaleX * axes.Ratio * x0;
    if (!std::isfinite(perSample) || !std::isfinite(p0) || perSample == 0.0)
        return all;
    if (along != along)
        return {};
    const double a = (along - margin - p0) / perSample;
    const double b = (along + margin - p0) / perSample;
    const auto index = [&](double k) { return int64_t(std::clamp(k, -4.0, double(n) + 4.0)); };
    return {std::max<int64_t>(0, index(std::floor(std::min(a, b))) - 2),
            std::min<int64_t>(n - 1, index(std::ceil(std::max(a, b))) + 2)};
}

TKSHitResult KSHitTestTrace(const TKSTrace& trace, const TKSTraceStyle& style, double x, double y,
                            TKSTraceScratch& scratch) {
    if (!trace.IsPlotted() || x != x || y != y)
        return {};
    const TKSPlotAxes& axes = trace.GetAxes();
    const PlotPoint p = axes.Vertical ? PlotPoint{y, x} : PlotPoint{x, y};
    const TKSSampleRange range = KSHitSearchRange(trace, p.X, Reach(style));
    const TKSPlotBounds& bounds = trace.GetCache().GetBounds();
    Search search;
    if (TestsPoints(style) && InBounds(p, bounds, PointRadius(style)))
        HitPoints(trace, range, p, PointRadius(style), scratch, search);
    if (!search.Done) {
        switch (style.Mode) {
        case cmLine:
            if (InBounds(p, bounds, LineReach + HalfPen(style)))
                HitLine(trace, range, p, HalfPen(style), scratch, search);
            break;
        case cmStep:
            if (InBounds(p, bounds, LineReach))
                HitSteps(trace, range, p, scratch, search);
            break;
        case cmBar:
            HitBars(trace, style, range, p, scratch, search);
            break;
        case cmPoint:
            break;
        }
    }
    return ToScreen(search.Hit, trace.GetStart(), axes.Vertical);
}

bool KSHitTestChannels(int32_t count, const std::function<TKSHitResult(int32_t)>& channelHitTest,
                       int32_t& channelIndex, TKSHitResult& hit) {
    channelIndex = 0;
    hit = {};
    if (count > 0) {
        channelIndex = count - 1;
        hit = channelHitTest(channelIndex);
    }
    for (int32_t i = count - 2; i >= 0 && hit.Distance > 0.0; --i) {
        TKSHitResult candidate = channelHitTest(i);
        if (candidate.Distance < hit.Distance) {
            hit = candidate;
            channelIndex = i;
        }
    }
    return hit.Distance < KSHitThreshold;
}
