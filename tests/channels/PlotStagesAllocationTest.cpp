// Counts heap allocations on this thread while enabled, through a replacement of the global
// operator new (it serves every allocation of this test program, counting only when asked).
#include "channels/KSChannelHitTest.h"
#include "channels/KSChannelIntersections.h"
#include "channels/KSPlotStages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
thread_local bool Counting = false;
thread_local int Allocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (Counting)
        ++Allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// A frame with new data of the same size (gaps and NaN included) reuses every buffer.
TEST(PlotStagesTest, SteadyFramesAllocateNothing) {
    struct Case {
        const char* name;
        uint32_t count;
        bool ramp;
    };
    const Case cases[] = {{"reduced ramp", 200'000, true}, {"unreduced XY", 5'000, false}};
    for (const Case& k : cases) {
        std::vector<double> y(k.count), x(k.count);
        for (uint32_t i = 0; i < k.count; ++i) {
            y[i] = double(i % 97);
            x[i] = i;
        }
        y[k.count / 3] = NAN;
        std::vector<int32_t> gaps = {int32_t(k.count / 2), int32_t(k.count / 2 + 7)};
        TKSPlotData data{y.data(),    k.count, k.ramp ? nullptr : x.data(), k.count, 0.0, k.ramp,
                         gaps.data(), 2};
        TKSPlotAxes axes;
        axes.XMax = axes.DMax = k.count - 1;
        axes.OffsetX = 500;
        axes.ScaleX = -500.0 / (k.count - 1);
        axes.ScaleY = 2.0;
        axes.Rect = {0, 0, 500, 300};

        TKSPlotCache cache;
        cache.Update(data, axes, true);
        Counting = true;
        Allocations = 0;
        for (int frame = 0; frame < 3; ++frame) {
            y[frame] += 1.0;
            cache.Update(data, axes, true);
        }
        Counting = false;
        EXPECT_EQ(Allocations, 0) << k.name;
        EXPECT_FALSE(cache.GetPlotGaps().empty()) << k.name;
    }
}

// Mouse moves over a reduced trace reuse the channel's scratch: once it has grown, hit tests and
// crossings allocate nothing.
TEST(ChannelHitTestTest, MouseMovesAllocateNothing) {
    constexpr uint32_t count = 200'000;
    std::vector<double> y(count);
    for (uint32_t i = 0; i < count; ++i)
        y[i] = double(i % 97);
    std::vector<int32_t> gaps = {int32_t(count / 2), int32_t(count / 2 + 7)};
    TKSPlotData data{y.data(), count, nullptr, 0, 0.0, true, gaps.data(), 2};
    TKSPlotAxes axes;
    axes.XMax = axes.DMax = count - 1;
    axes.OffsetX = 499;
    axes.ScaleX = -499.0 / (count - 1);
    axes.YMax = 100;
    axes.OffsetY = 0;
    axes.ScaleY = 3.0;
    axes.Rect = {0, 0, 500, 300};
    TKSPlotCache cache;
    cache.Update(data, axes, true);
    ASSERT_TRUE(cache.GetWindow().IsReduced());
    const TKSTrace trace(data, cache, axes);
    TKSTraceScratch scratch;
    TKSTraceStyle style;
    int crossings = 0;
    const TKSIntersectionCallback callback = [&](const TKSIntersection&) { ++crossings; };
    double hits = 0;
    const auto moves = [&] {
        for (int x = 0; x < 500; x += 7) {
            hits += KSHitTestTrace(trace, style, x, 150.0, scratch).Distance < KSHitThreshold;
            KSCalcVIntersections(trace, cmLine, {}, x * 400.0, callback, scratch);
        }
    };
    moves();
    Counting = true;
    Allocations = 0;
    moves();
    Counting = false;
    EXPECT_EQ(Allocations, 0);
    EXPECT_GT(hits, 0);
    EXPECT_GT(crossings, 0);
}

} // namespace
