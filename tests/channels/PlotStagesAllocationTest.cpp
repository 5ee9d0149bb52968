// Counts heap allocations on this thread while enabled, through a replacement of the global
// operator new (it serves every allocation of this test program, counting only when asked).
#include "channels/KSChannelHitTest.h"
#include "channels/KSChannelIntersections.h"
#include "channels/KSPlotDraw.h"
#include "channels/KSPlotStages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
// Each thread has its own flag and counter, so only allocations made on the test's thread while
// Counting is set are tallied.
thread_local bool Counting = false;
thread_local int Allocations = 0;
} // namespace

// Replaces the global allocator: it counts when enabled, then takes memory from malloc. A
// zero-byte request asks malloc for one byte so a non-null pointer still comes back, and a failed
// malloc throws bad_alloc.
void* operator new(std::size_t size) {
    if (Counting)
        ++Allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Memory from the replacement new came from malloc, so both delete forms hand it back to free; the
// sized form is replaced too, so sized deallocation cannot reach a different allocator.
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
    // A ramp of 200,000 samples and an XY set of 5,000 with its own X run through the same
    // steady-frame check.
    const Case cases[] = {{"reduced ramp", 200'000, true}, {"unreduced XY", 5'000, false}};
    for (const Case& k : cases) {
        std::vector<double> y(k.count), x(k.count);
        for (uint32_t i = 0; i < k.count; ++i) {
            y[i] = double(i % 97);
            x[i] = i;
        }
        // One NaN sample and two gaps make every frame go through NaN and gap handling as well.
        y[k.count / 3] = NAN;
        std::vector<int32_t> gaps = {int32_t(k.count / 2), int32_t(k.count / 2 + 7)};
        const TKSSampleArray ys(y.data(), k.count), xs(x.data(), k.count);
        TKSPlotData data{ys.GetView(), k.count, k.ramp ? TKSSampleView() : xs.GetView(), k.count, 0.0, k.ramp,
                         gaps.data(),  2};
        TKSPlotAxes axes;
        axes.XMax = axes.DMax = k.count - 1;
        // With pixel = offset + scale * X, X 0 maps to pixel 500 and X count-1 to 500 - 500 = 0,
        // so the axis runs right to left across the 500-pixel rect.
        axes.OffsetX = 500;
        axes.ScaleX = -500.0 / (k.count - 1);
        axes.ScaleY = 2.0;
        axes.Rect = {0, 0, 500, 300};

        TKSPlotCache cache;
        // The first update grows every buffer outside the counted section; only the later frames
        // must allocate nothing.
        cache.Update(data, axes, true);
        Counting = true;
        Allocations = 0;
        for (int frame = 0; frame < 3; ++frame) {
            // Changing one Y value per frame gives each update new data of the same size.
            y[frame] += 1.0;
            cache.Update(data, axes, true);
        }
        Counting = false;
        EXPECT_EQ(Allocations, 0) << k.name;
        // A non-empty gap list shows the counted frames still plotted the gaps.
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
    const TKSSampleArray ys(y.data(), count);
    TKSPlotData data{ys.GetView(), count, TKSSampleView(), 0, 0.0, true, gaps.data(), 2};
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
    // The trace reads the data through the cache built above, so it sees the reduced points.
    const TKSTrace trace(data, cache, axes);
    TKSTraceScratch scratch;
    TKSTraceStyle style;
    int crossings = 0;
    const TKSIntersectionCallback callback = [&](const TKSIntersection&) { ++crossings; };
    double hits = 0;
    // Steps across every seventh pixel column (0 to 497, 72 positions), hit-testing at mid-height
    // and searching vertical crossings at X = x * 400 in data units.
    const auto moves = [&] {
        for (int x = 0; x < 500; x += 7) {
            hits += KSHitTestTrace(trace, style, x, 150.0, scratch).Distance < KSHitThreshold;
            KSCalcVIntersections(trace, cmLine, {}, x * 400.0, callback, scratch);
        }
    };
    // The uncounted first pass lets the scratch grow to its working size; the second pass is the
    // one measured.
    moves();
    Counting = true;
    Allocations = 0;
    moves();
    Counting = false;
    EXPECT_EQ(Allocations, 0);
    // Hits and crossings above zero show the counted pass did real work rather than returning
    // early.
    EXPECT_GT(hits, 0);
    EXPECT_GT(crossings, 0);
}

// A canvas that keeps its state and counts what it is asked to paint, so only the drawing code's own
// allocations are counted (a painter allocates inside).
class CountingCanvas final : public TDKCanvas {
public:
    // Number of painting primitives requested: lines, shapes, fills and pixels.
    int Calls = 0;

    const TDKPenData& GetPen() const override { return Pen; }
    void SetPen(const TDKPenData& pen) override { Pen = pen; }
    const TDKBrushData& GetBrush() const override { return Brush; }
    void SetBrush(const TDKBrushData& brush) override { Brush = brush; }
    const TDKFontData& GetFont() const override { return Font; }
    void SetFont(const TDKFontData& font) override { Font = font; }
    double GetTextAngle() const override { return 0.0; }
    void SetTextAngle(double) override {}
    bool GetAntialiased() const override { return false; }
    void SetAntialiased(bool) override {}
    void MoveTo(int32_t x, int32_t y) override { PenPos = {x, y}; }
    // Moves the pen like a real canvas, so code that reads the pen position back sees the line's
    // end.
    void LineTo(int32_t x, int32_t y) override {
        MoveTo(x, y);
        ++Calls;
    }
    TPoint GetPenPos() const override { return PenPos; }
    void Polyline(std::span<const TPoint>) override { ++Calls; }
    void Polygon(std::span<const TPoint>) override { ++Calls; }
    void Rectangle(const TRect&) override { ++Calls; }
    void FillRect(const TRect&) override { ++Calls; }
    void FrameRect(const TRect&) override { ++Calls; }
    void Ellipse(const TRect&) override { ++Calls; }
    void SetPixel(int32_t, int32_t, TAlphaColor) override { ++Calls; }
    // Text, clipping, images and state saving do nothing here, so none of them can allocate.
    void TextOut(int32_t, int32_t, const std::string&) override {}
    int32_t TextWidth(const std::string&) const override { return 0; }
    int32_t TextHeight(const std::string&) const override { return 0; }
    void IntersectClipRect(const TRect&) override {}
    void IntersectClipPolygon(std::span<const TPoint>) override {}
    void IntersectClipEllipse(const TRect&) override {}
    void SelectClipRegion(const TDKRegion&) override {}
    void DrawImage(const QImage&, const TRect&) override {}
    void DrawImage(const QImage&, const TRect&, const TRect&) override {}
    void SaveState() override {}
    void RestoreState() override {}

private:
    TDKPenData Pen;
    TDKBrushData Brush;
    TDKFontData Font;
    TPoint PenPos;
};

// Repainting a plotted trace reuses the channel's run buffer: every mode, with shapes and the
// sample hook, allocates nothing once the buffer has grown.
TEST(PlotDrawTest, SteadyDrawingAllocatesNothing) {
    constexpr uint32_t count = 5'000;
    std::vector<int32_t> x(count), y(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Ten points share each pixel column and Y cycles 0 to 96; one point has no pixel and one
        // gap sits mid-way.
        x[i] = int32_t(i / 10);
        y[i] = int32_t(i % 97);
    }
    y[count / 3] = KSNoPixel;
    const std::vector<int32_t> gaps = {int32_t(count / 2)};
    const TKSPlotPoints points{x, y, gaps};
    const TKSPlotView view{{0, 0, 500, 300}, 150.0, false, false};
    TKSPlotScratch scratch;
    CountingCanvas canvas;
    TKSPlotHooks hooks;
    // Points with an odd index keep the default drawing; even ones are left to the hook, which
    // paints nothing.
    hooks.SampleDraw = [](uint32_t point, TDKCanvas&, bool, bool& defaultDraw) { defaultDraw = point % 2; };
    const auto frame = [&] {
        for (TKSScopeChannelMode mode : {cmLine, cmStep, cmBar, cmPoint}) {
            TKSPlotStyle style;
            style.Mode = mode;
            // Point shapes are shown only in step mode, so shape drawing is covered once.
            style.Points.Visible = mode == cmStep;
            // Each mode is drawn twice, once with this pass and once with the default pass, both
            // sharing one scratch.
            KSPlotChannelData(canvas, style, {true, false, 0, 0xFFFFFF00}, points, view, scratch, hooks);
            KSPlotChannelData(canvas, style, {}, points, view, scratch, hooks);
        }
    };
    frame();
    canvas.Calls = 0;
    Counting = true;
    Allocations = 0;
    frame();
    Counting = false;
    EXPECT_EQ(Allocations, 0);
    // Eight draws must together ask for more than 20,000 primitives, which shows the counted frame
    // really painted.
    EXPECT_GT(canvas.Calls, 4 * int(count));
}

} // namespace
