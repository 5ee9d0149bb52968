// Zone areas: the even-odd and ellipse inside tests, and the search for a channel's samples inside
// a zone against a walk over every sample.
#include "channels/KSChannelData.h"
#include "channels/KSChannelStore.h"
#include "channels/KSZoneShape.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Every sample i < min(X count, Y count) tested, over a plain copy of the data.
std::vector<int32_t> Reference(const std::vector<double>& x, const std::vector<double>& y,
                               const TKSZoneShape& shape) {
    std::vector<int32_t> inside;
    for (size_t i = 0; i < std::min(x.size(), y.size()); ++i)
        if (shape.Contains(x[i], y[i]))
            inside.push_back(int32_t(i));
    return inside;
}

std::vector<int32_t> DataSetInside(const TKSChannelStore& store, const TKSZoneShape& shape) {
    std::vector<int32_t> inside;
    store.GetData()->ReadDataSet([&](const TKSPlotData& data) { inside = KSSamplesInZone(data, shape); });
    return inside;
}

std::vector<int32_t> DrawSetInside(const TKSChannelStore& store, const TKSZoneShape& shape) {
    std::vector<int32_t> inside;
    store.ReadDrawSet([&](const TKSPlotData& data) { inside = KSSamplesInZone(data, shape); });
    return inside;
}

const TKSZoneShape Square = TKSZoneShape::Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});

} // namespace

TEST(ZoneShape, PolygonEdgesAndEvenOdd) {
    struct Case {
        double X, Y;
        bool Inside;
    };
    // The crossing test takes the upper end of each edge and crossings strictly left of the point:
    // the edges at the largest Y and the largest X are inside, those at the smallest outside.
    for (const Case& c : std::vector<Case>{{5, 5, true},
                                           {5, 10, true},
                                           {5, 0, false},
                                           {0, 5, false},
                                           {10, 5, true},
                                           {0.001, 5, true},
                                           {11, 5, false},
                                           {NAN, 5, false},
                                           {5, NAN, false}})
        EXPECT_EQ(Square.Contains(c.X, c.Y), c.Inside) << c.X << ", " << c.Y;
    // A self-crossing outline: the doubly covered middle is outside.
    const TKSZoneShape twice =
        TKSZoneShape::Polygon({{0, 0}, {10, 0}, {10, 10}, {2, 10}, {2, 2}, {8, 2}, {8, 8}, {0, 8}});
    EXPECT_TRUE(twice.Contains(1, 5));
    EXPECT_FALSE(twice.Contains(5, 5));
    EXPECT_FALSE(TKSZoneShape::Polygon({}).Contains(0, 0));
}

TEST(ZoneShape, EllipseBorderAndFlatAxes) {
    const TKSZoneShape e = TKSZoneShape::Ellipse({10, 4}, {-10, -4});
    EXPECT_TRUE(e.Contains(0, 0));
    EXPECT_TRUE(e.Contains(10, 0));
    EXPECT_TRUE(e.Contains(0, -4));
    EXPECT_FALSE(e.Contains(10, 0.1));
    EXPECT_FALSE(e.Contains(7.2, 2.9)); // (0.72)² + (0.725)² > 1
    EXPECT_EQ(e.GetXMin(), -10);
    EXPECT_EQ(e.GetXMax(), 10);
    // A zero half-axis leaves a segment: no division by zero, nothing off the line.
    const TKSZoneShape flat = TKSZoneShape::Ellipse({0, 0}, {0, 6});
    EXPECT_TRUE(flat.Contains(0, 3));
    EXPECT_TRUE(flat.Contains(0, 6));
    EXPECT_FALSE(flat.Contains(0, 6.5));
    EXPECT_FALSE(flat.Contains(0.1, 3));
    EXPECT_TRUE(TKSZoneShape::Ellipse({2, 2}, {2, 2}).Contains(2, 2));
    // Mapped through an affine map, the ellipse is the one of the mapped corners.
    const TKSZoneShape doubled = e.Mapped([](TKSRealPoint p) { return TKSRealPoint{2 * p.X + 1, p.Y}; });
    EXPECT_TRUE(doubled.Contains(21, 0));
    EXPECT_FALSE(doubled.Contains(-20, 0));
}

// Ramp, sorted and unsorted X, with NaN samples, gaps and X shorter than Y: the search over the X
// extent finds what the full walk finds, in the data set and in the draw set.
TEST(ZoneSamples, MatchAWalkOverEverySample) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-20.0, 20.0);
    const uint32_t n = 50'000;
    std::vector<double> y(n), sorted(n), unsorted(n);
    double at = -1000.0;
    for (uint32_t i = 0; i < n; ++i) {
        y[i] = i % 97 == 0 ? NAN : value(random);
        at += (i % 13 == 0) ? 0.0 : 0.05; // repeated X values too
        sorted[i] = at;
        unsorted[i] = value(random) * 50.0;
    }
    unsorted[11] = NAN;
    const std::vector<TKSZoneShape> shapes = {TKSZoneShape::Polygon({{-900, -5}, {-700, 15}, {-650, -10}}),
                                              TKSZoneShape::Ellipse({-980, -8}, {-400, 9}),
                                              TKSZoneShape::Polygon({{5000, 0}, {6000, 1}, {5500, 5}}),
                                              Square};
    const auto check = [&](TKSChannelStore& store, const std::vector<double>& x, const char* what) {
        store.PopulateDrawBuffers();
        for (const TKSZoneShape& shape : shapes) {
            const std::vector<int32_t> expected = Reference(x, y, shape);
            EXPECT_EQ(DataSetInside(store, shape), expected) << what;
            EXPECT_EQ(DrawSetInside(store, shape), expected) << what;
        }
    };
    std::vector<double> ramp(n);
    for (uint32_t i = 0; i < n; ++i)
        ramp[i] = i;
    const std::vector<TKSZoneShape> rampShapes = {TKSZoneShape::Polygon({{100, -5}, {900, 15}, {950, -10}}),
                                                  TKSZoneShape::Ellipse({-50, -3}, {40, 3})};
    TKSChannelStore rampStore;
    rampStore.GetData()->SetYData(y.data(), n);
    rampStore.AddGapAt(500);
    rampStore.PopulateDrawBuffers();
    for (const TKSZoneShape& shape : rampShapes) {
        EXPECT_EQ(DataSetInside(rampStore, shape), Reference(ramp, y, shape));
        EXPECT_EQ(DrawSetInside(rampStore, shape), Reference(ramp, y, shape));
    }
    EXPECT_FALSE(Reference(ramp, y, rampShapes[0]).empty());

    TKSChannelStore sortedStore;
    sortedStore.GetData()->SetXYData(sorted.data(), y.data(), n);
    check(sortedStore, sorted, "sorted");
    TKSChannelStore unsortedStore;
    unsortedStore.GetData()->SetXYData(unsorted.data(), y.data(), n);
    check(unsortedStore, unsorted, "unsorted");

    // X shorter than Y: the samples past X's count have no X and are never inside.
    TKSChannelStore shortX;
    auto xs = std::make_shared<TKSRealBuffer>(sorted.data(), n / 2);
    auto ys = std::make_shared<TKSRealBuffer>(y.data(), n);
    shortX.GetData()->AddXYData(xs, ys);
    std::vector<double> half(sorted.begin(), sorted.begin() + n / 2);
    check(shortX, half, "short X");
    EXPECT_FALSE(Reference(half, y, shapes[0]).empty());
}
