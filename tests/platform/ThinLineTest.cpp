// One-pixel lines against a plain Bresenham loop: random segments in and out of the image, and
// segments that run to the ends of the coordinate range.
#include "DKCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Width = 64;
constexpr int Height = 48;
constexpr TAlphaColor Black = 0xFF000000;
constexpr TAlphaColor White = 0xFFFFFFFF;
constexpr int32_t Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

// One period of each dash, from a line's first pixel: '#' paints.
const char* Pattern(TStrokeDash dash) {
    switch (dash) {
    case sdDash:
        return "###.";
    case sdDot:
        return "#.";
    case sdDashDot:
        return "###.#.";
    case sdDashDotDot:
        return "###.#.#.";
    case sdSolid:
        break;
    }
    return "#";
}

// The all-octant Bresenham loop, end pixel excluded, stepping through every pixel; the dash phase
// counts every step and runs on into the next segment.
void ReferenceSegment(TPoint a, TPoint b, const std::string& pattern, int64_t& phase,
                      const std::function<void(int64_t, int64_t)>& paint) {
    const int64_t dx = std::abs(int64_t(b.X) - a.X);
    const int64_t dy = -std::abs(int64_t(b.Y) - a.Y);
    const int sx = a.X < b.X ? 1 : -1;
    const int sy = a.Y < b.Y ? 1 : -1;
    int64_t err = dx + dy;
    int64_t x = a.X;
    int64_t y = a.Y;
    while (x != b.X || y != b.Y) {
        if (pattern[size_t(phase % int64_t(pattern.size()))] == '#')
            paint(x, y);
        ++phase;
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// How the painter under the canvas is set up: device pixel ratio, translation, clip (none when empty).
struct TView {
    double Ratio = 1;
    QPoint Offset;
    QRect Clip;
};

std::string ToString(const TView& view) {
    return "ratio " + std::to_string(view.Ratio) + ", offset (" + std::to_string(view.Offset.x()) + ", " +
           std::to_string(view.Offset.y()) + "), clip (" + std::to_string(view.Clip.x()) + ", " +
           std::to_string(view.Clip.y()) + ", " + std::to_string(view.Clip.width()) + " x " +
           std::to_string(view.Clip.height()) + ")";
}

std::string ToString(const std::vector<TPoint>& points) {
    std::string s;
    for (TPoint p : points)
        s += " (" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")";
    return s;
}

// Translucent pens are checked over a background whose every device pixel differs from its
// neighbours, so a blend that is off by one in any channel shows.
QImage Paint(const TView& view, const std::function<void(QPainter&)>& draw, bool patterned = false) {
    QImage image = DKMakeBitmap(Width, Height, view.Ratio);
    image.fill(Black);
    for (int y = 0; patterned && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(
                x, y, qPremultiply(qRgba(x * 7 % 256, y * 13 % 256, (x + y) * 5 % 256, 40 + (x * y) % 216)));
    QPainter painter(&image);
    painter.translate(view.Offset);
    if (!view.Clip.isEmpty())
        painter.setClipRect(view.Clip);
    draw(painter);
    return image;
}

QImage CanvasLine(const TView& view, const std::vector<TPoint>& points, TStrokeDash dash,
                  TAlphaColor color = White) {
    return Paint(
        view,
        [&](QPainter& painter) {
            TDKCanvasImpl canvas(painter);
            canvas.SetPenColor(color);
            canvas.SetPenDash(dash);
            canvas.Polyline(points);
        },
        color != White);
}

// The reference painted pixel by pixel, starting at the given dash phase. Pixels far off the image
// are left out only because painting millions of them would be slow; Qt would clip them anyway.
QImage ReferenceLine(const TView& view, const std::vector<TPoint>& points, TStrokeDash dash,
                     int64_t phase = 0, TAlphaColor color = White) {
    return Paint(
        view,
        [&](QPainter& painter) {
            const auto paint = [&](int64_t x, int64_t y) {
                if (std::abs(x) < 1000 && std::abs(y) < 1000)
                    painter.fillRect(QRect(int(x), int(y), 1, 1), QColor::fromRgba(color));
            };
            for (size_t i = 1; i < points.size(); ++i)
                ReferenceSegment(points[i - 1], points[i], Pattern(dash), phase, paint);
        },
        color != White);
}

class TRandomLines {
public:
    explicit TRandomLines(uint32_t seed) : Rng(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Rng); }

    // Mostly around the image, some well off it, a few at the values a clamped trace sample takes
    // (where the reference's pixel-by-pixel walk is still affordable).
    int32_t Coordinate(int extent, bool wild) {
        switch (Int(0, 3)) {
        case 0:
            return Int(-300, extent + 300);
        case 1:
            return Int(-20000, 20000);
        case 2:
            return wild ? Int(-10'000'000, 10'000'000) : Int(-5, extent + 5);
        default:
            return Int(-5, extent + 5);
        }
    }

    TPoint Point(bool wild) { return {Coordinate(Width, wild), Coordinate(Height, wild)}; }

    // The next point after a, in one of the shapes that stress the rasteriser.
    TPoint Next(TPoint a, bool wild) {
        const TPoint b = Point(wild);
        const int d = Int(-70, 70);
        switch (Int(0, 6)) {
        case 0:
            return {a.X, b.Y}; // vertical
        case 1:
            return {b.X, a.Y}; // horizontal
        case 2:
            return {a.X + d, a.Y + (Int(0, 1) ? d : -d)}; // diagonal
        case 3:
            return {a.X + Int(-1, 1), a.Y + Int(-1, 1)}; // a single pixel or none
        case 4:
            return {a.X + Int(-3, 3), a.Y + d}; // steep
        default:
            return b;
        }
    }

    std::vector<TPoint> Polyline(bool wild) {
        std::vector<TPoint> points{Point(wild)};
        const int n = Int(1, 4);
        for (int i = 0; i < n; ++i)
            points.push_back(Next(points.back(), wild));
        return points;
    }

    TView View() {
        TView view;
        if (Int(0, 2) == 0)
            view.Ratio = 2;
        if (Int(0, 2) == 0)
            view.Offset = QPoint(Int(-20, 20), Int(-20, 20));
        if (Int(0, 2) == 0)
            view.Clip = QRect(Int(-10, Width), Int(-10, Height), Int(0, Width), Int(0, Height));
        return view;
    }

    TStrokeDash Dash() { return TStrokeDash(Int(sdSolid, sdDashDotDot)); }

private:
    std::mt19937 Rng;
};

TEST(ThinLineTest, RandomPolylinesPaintWhatEveryStepWouldPaint) {
    TRandomLines random(20240611);
    int failures = 0;
    for (int i = 0; i < 2000 && failures < 5; ++i) {
        const bool wild = i % 200 == 0; // few: the reference walks every one of their pixels
        const std::vector<TPoint> points = random.Polyline(wild);
        const TView view = random.View();
        const TStrokeDash dash = random.Dash();
        const bool same = CanvasLine(view, points, dash) == ReferenceLine(view, points, dash);
        EXPECT_TRUE(same) << "case " << i << ":" << ToString(points) << ", dash " << dash << ", "
                          << ToString(view);
        failures += !same;
    }
}

// A trace sample clamped far off the image, as displays produce it.
TEST(ThinLineTest, WildTraceSamplesPaintWhatEveryStepWouldPaint) {
    const std::vector<std::vector<TPoint>> cases = {
        {{10, 20}, {11, 10'000'000}, {12, 25}},
        {{30, 20}, {31, -10'000'000}, {32, 25}, {33, 10'000'000}, {34, 40}},
        {{-10'000'000, 3}, {40, 30}, {10'000'000, -9'999'999}},
    };
    for (const std::vector<TPoint>& points : cases)
        for (TStrokeDash dash : {sdSolid, sdDashDot})
            EXPECT_EQ(CanvasLine({}, points, dash), ReferenceLine({}, points, dash))
                << ToString(points) << ", dash " << dash;
}

// Grid lines: horizontal and vertical dashed runs of odd and even lengths in both directions, each
// after a lead-in segment that leaves the dash at every phase, in and out of the clip, at both
// device pixel ratios, opaque and translucent.
TEST(ThinLineTest, AxisAlignedDashesPaintWhatEveryStepWouldPaint) {
    struct TRun {
        const char* Name;
        TPoint A, B;
    };
    const std::vector<TRun> runs = {
        {"rightwards", {3, 10}, {40, 10}},       {"leftwards", {60, 21}, {5, 21}},
        {"downwards", {12, 2}, {12, 39}},        {"upwards", {50, 45}, {50, 4}},
        {"one pixel", {20, 30}, {21, 30}},       {"two pixels up", {30, 30}, {30, 28}},
        {"through the image", {-9, 5}, {90, 5}}, {"wholly off it", {-40, 7}, {-3, 7}},
    };
    const std::vector<TView> views = {
        {},
        {2, {}, {}},
        {1, {3, -2}, QRect(8, 6, 21, 19)},  // cuts the runs partly
        {2, {-1, 4}, QRect(13, 11, 9, 30)}, // likewise, at ratio 2
        {1, {}, QRect(100, 100, 5, 5)},     // off every run
        {2, {}, QRect(0, 40, 64, 8)},       // cuts the horizontal runs away wholly
    };
    const TAlphaColor colors[] = {White, 0x80FF4020, 0x3310C0F0};
    int failures = 0;
    for (TStrokeDash dash : {sdDash, sdDot, sdDashDot, sdDashDotDot})
        for (const TRun& run : runs)
            for (int lead = 0; lead < 8 && failures < 5; ++lead)
                for (const TView& view : views)
                    for (TAlphaColor color : colors) {
                        // The lead-in is diagonal or along the run, so the phase arrives both ways.
                        const TPoint from = lead % 2 ? TPoint{run.A.X - lead, run.A.Y - lead}
                                                     : TPoint{run.A.X - (run.A.Y == run.B.Y ? lead : 0),
                                                              run.A.Y - (run.A.X == run.B.X ? lead : 0)};
                        const std::vector<TPoint> points{from, run.A, run.B};
                        const bool same = CanvasLine(view, points, dash, color) ==
                                          ReferenceLine(view, points, dash, 0, color);
                        EXPECT_TRUE(same) << run.Name << ", lead " << lead << ", dash " << dash << ", colour "
                                          << std::hex << color << std::dec << ", " << ToString(view);
                        failures += !same;
                    }
}

struct TExtremeCase {
    const char* Name;
    TPoint A, B; // the segment drawn
    TPoint C, D; // lattice points of its line that bracket what the image shows of it
};

// Segments whose ends lie at or near the limits of int32. Where the line passes exactly through
// a pixel centre, the pixels from there on are those of the short segment from that point with the
// same slope, and the dash phase there is the number of steps taken to reach it.
TEST(ThinLineTest, ExtremeSegmentsPaintTheirVisiblePixelsInTheirDashPhase) {
    constexpr int32_t G = 2'000'000'000;
    constexpr int32_t T = 10'000'000;
    const std::vector<TExtremeCase> cases = {
        {"horizontal over all of int32", {Min, 7}, {Max, 7}, {-5, 7}, {70, 7}},
        {"vertical upwards over all of int32", {3, Max}, {3, Min}, {3, 53}, {3, -5}},
        {"diagonal over all of int32", {Min, Min}, {Max, Max}, {-5, -5}, {70, 70}},
        {"anti-diagonal leftwards", {G, 20 - G}, {-G, 20 + G}, {70, -50}, {-5, 25}},
        {"slope one half (ties round up)", {-G, 5 - G / 2}, {G, 5 + G / 2}, {-6, 2}, {70, 40}},
        {"slope two downwards", {10 + G / 2, G}, {10 - G / 2, -G}, {37, 54}, {7, -6}},
        {"from the int32 limit into the image", {Min, Min}, {20, 20}, {-5, -5}, {20, 20}},
        {"from the image to the int32 limit", {10, 10}, {Max, 10}, {10, 10}, {70, 10}},
        {"misses the image", {-G, 100 - G}, {G, 100 + G}, {0, 0}, {0, 0}},
        {"passes the corner outside", {-G, -G - 64}, {G, G - 64}, {0, 0}, {0, 0}},
        {"trace sample falling through", {20, -T}, {20, T}, {20, -5}, {20, 53}},
        {"trace sample anti-diagonal", {-T, T + 20}, {T, -T + 20}, {-5, 25}, {70, -50}},
    };
    for (const TExtremeCase& t : cases) {
        const int64_t stepsToC = std::max(std::abs(int64_t(t.C.X) - t.A.X), std::abs(int64_t(t.C.Y) - t.A.Y));
        const std::vector<TPoint> segment{t.A, t.B};
        const std::vector<TPoint> visible{t.C, t.D};
        for (TStrokeDash dash : {sdSolid, sdDashDotDot}) {
            const QImage got = CanvasLine({}, segment, dash);
            EXPECT_EQ(got, ReferenceLine({}, visible, dash, stepsToC)) << t.Name << ", dash " << dash;
            EXPECT_EQ(got == ReferenceLine({}, {}, dash), t.C == t.D) << t.Name << ": painted pixels";
        }
    }
}

} // namespace
