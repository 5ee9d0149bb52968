#pragma once
// The area of a zone in one pair of value spaces (axis values, or a channel's data units): a
// polygon or an ellipse inscribed in the rectangle of two corners, with its inside test and the
// search for a channel's samples inside it. Thread contract: values; the search reads a draw or
// data set the caller holds locked.

#include "DKTypes.h"
#include "KSPlotStages.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

class TKSZoneShape {
public:
    TKSZoneShape() = default;
    // Even-odd polygon through the points (closed back to the first).
    static TKSZoneShape Polygon(std::vector<TKSRealPoint> points);
    // The ellipse inscribed in the rectangle with corners a and b.
    static TKSZoneShape Ellipse(TKSRealPoint a, TKSRealPoint b);

    // The same kind of area through the mapped points (corners for an ellipse): an axis-aligned
    // affine map, as between axis values and data units, keeps the area's meaning.
    TKSZoneShape Mapped(const std::function<TKSRealPoint(TKSRealPoint)>& map) const;

    bool IsEllipse() const { return Kind == zkEllipse; }
    const std::vector<TKSRealPoint>& GetPoints() const { return Points; }
    // Polygon: the crossing test counts the upper end of each edge, so a point on the edge at the
    // polygon's largest Y is inside and one on its smallest Y outside. Ellipse: inside or on the
    // border; a zero half-axis leaves the segment (or the centre) along the other. NaN never is.
    bool Contains(double x, double y) const;
    // The smallest and largest X of the area; NaN when it has none.
    double GetXMin() const { return XMin; }
    double GetXMax() const { return XMax; }

private:
    enum TKind { zkPolygon, zkEllipse };
    bool PolygonContains(double x, double y) const;
    bool EllipseContains(double x, double y) const;

    TKind Kind = zkPolygon;
    std::vector<TKSRealPoint> Points;
    double XMin = NAN, XMax = NAN;
    TKSRealPoint Centre, Radius; // the ellipse's
};

// The indexes of the samples 0 … min(X count, Y count) - 1 whose (X, Y) lies in the shape, in
// sample order. On a ramp or sorted X only the samples within the shape's X extent are tested.
std::vector<int32_t> KSSamplesInZone(const TKSPlotData& data, const TKSZoneShape& shape);
