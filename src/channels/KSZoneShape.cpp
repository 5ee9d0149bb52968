/*
 * Builds polygon and ellipse zones, keeping their X extent, and tests points for inclusion. It
 * also finds the samples of a plot data set that lie inside a zone. KSSamplesInZone first narrows
 * the index range by X: arithmetically for a ramp, by binary search for sorted X, otherwise it
 * keeps every sample. It then walks Y and X chunk by chunk and keeps each index whose point
 * Contains accepts.
 */
#include "KSZoneShape.h"

#include "KSSpanStatistics.h"

#include <algorithm>

namespace ks::detail {
namespace {

// Whether a coordinate lies on a half-axis of length r from the centre: the scaled square for a
// real axis; a zero half-axis holds only the centre's coordinate.
double AxisTerm(double d, double r) {
    // Off the centre line the term is infinite, so a Radius.X of 0 keeps only x equal to Centre.X:
    // a vertical segment.
    if (r == 0.0)
        return d == 0.0 ? 0.0 : INFINITY;
    const double s = d / r;
    return s * s;
}

// Calls test(i, x, y) for samples first … end - 1, reading Y (and a stored X) a chunk at a time.
template <class Test> void ForEachSample(const TKSPlotData& data, uint32_t first, uint32_t end, Test&& test) {
    if (first >= end)
        return;
    data.Y.ForEachSpan(first, end - first, [&](const double* ys, uint32_t n, uint32_t done) {
        // done is the offset within first … end - 1, so base is a sample index.
        const uint32_t base = first + done;
        if (!data.X) {
            for (uint32_t k = 0; k < n; ++k)
                test(base + k, data.XRampStart + double(base + k), ys[k]);
            return;
        }
        // X chunks may split apart from Y's, so X is walked in its own spans inside Y's n samples,
        // and within offsets into both.
        data.X.ForEachSpan(base, n, [&](const double* xs, uint32_t m, uint32_t within) {
            for (uint32_t k = 0; k < m; ++k)
                test(base + within + k, xs[k], ys[within + k]);
        });
    });
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

TKSZoneShape TKSZoneShape::Polygon(std::vector<TKSRealPoint> points) {
    TKSZoneShape shape;
    shape.Kind = zkPolygon;
    shape.Points = std::move(points);
    // An empty polygon keeps XMin and XMax NaN, which KSSamplesInZone takes as no area.
    if (shape.Points.empty())
        return shape;
    const auto [lo, hi] = std::minmax_element(shape.Points.begin(), shape.Points.end(),
                                              [](TKSRealPoint a, TKSRealPoint b) { return a.X < b.X; });
    shape.XMin = lo->X;
    shape.XMax = hi->X;
    return shape;
}

TKSZoneShape TKSZoneShape::Ellipse(TKSRealPoint a, TKSRealPoint b) {
    TKSZoneShape shape;
    shape.Kind = zkEllipse;
    shape.Points = {a, b};
    shape.Centre = {(a.X + b.X) / 2.0, (a.Y + b.Y) / 2.0};
    // Example: corners (0, 0) and (4, 2) give centre (2, 1), half-axes (2, 1) and X extent 0 … 4.
    shape.Radius = {std::abs(b.X - a.X) / 2.0, std::abs(b.Y - a.Y) / 2.0};
    shape.XMin = std::min(a.X, b.X);
    shape.XMax = std::max(a.X, b.X);
    return shape;
}

TKSZoneShape TKSZoneShape::Mapped(const std::function<TKSRealPoint(TKSRealPoint)>& map) const {
    std::vector<TKSRealPoint> mapped(Points.size());
    std::transform(Points.begin(), Points.end(), mapped.begin(), map);
    return Kind == zkEllipse ? Ellipse(mapped[0], mapped[1]) : Polygon(std::move(mapped));
}

bool TKSZoneShape::Contains(double x, double y) const {
    // x != x holds only for NaN.
    if (x != x || y != y)
        return false;
    return Kind == zkEllipse ? EllipseContains(x, y) : PolygonContains(x, y);
}

bool TKSZoneShape::PolygonContains(double x, double y) const {
    bool inside = false;
    // j trails i, starting at the last point, so the first edge closes the ring. An empty list
    // runs no edge and answers false.
    for (size_t i = 0, j = Points.size() - 1; i < Points.size(); j = i++) {
        const TKSRealPoint& pi = Points[i];
        const TKSRealPoint& pj = Points[j];
        // The half-open Y test never admits a horizontal edge, so the division never meets pj.Y ==
        // pi.Y; the crossing counts when it lies left of x.
        if (((pi.Y < y && y <= pj.Y) || (pj.Y < y && y <= pi.Y)) &&
            pi.X + (y - pi.Y) / (pj.Y - pi.Y) * (pj.X - pi.X) < x)
            inside = !inside;
    }
    return inside;
}

bool TKSZoneShape::EllipseContains(double x, double y) const {
    return AxisTerm(x - Centre.X, Radius.X) + AxisTerm(y - Centre.Y, Radius.Y) <= 1.0;
}

std::vector<int32_t> KSSamplesInZone(const TKSPlotData& data, const TKSZoneShape& shape) {
    std::vector<int32_t> inside;
    // Only samples that have both an X and a Y are searched.
    const uint32_t count = std::min(data.Count, data.XCount);
    const double low = shape.GetXMin();
    const double high = shape.GetXMax();
    if (count == 0 || low != low)
        return inside;
    // Stored X in no known order: every sample is tested.
    TKSIndexSpan span{0, count};
    if (!data.X)
        span = KSRampSpan(data.XRampStart, count, low, high);
    else if (data.XSorted)
        span = KSSortedSpan(data.X, count, low, high);
    ForEachSample(data, span.First, span.End, [&](uint32_t i, double x, double y) {
        if (shape.Contains(x, y))
            inside.push_back(int32_t(i));
    });
    return inside;
}
