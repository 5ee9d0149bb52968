// The second plot stage at the pixel: modes, shading, gaps and missing points, pens of the passes,
// point shapes, the vertical scope and the legend sample, drawn on small images.
#include "ChannelTraceFixture.h"
#include "channels/KSPlotDraw.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr TAlphaColor Black = 0xFF000000;
constexpr TAlphaColor Red = 0xFFFF0000;    // the channel
constexpr TAlphaColor Yellow = 0xFFFFFF00; // highlight
constexpr TAlphaColor Blue = 0xFF0000FF;   // a given (zone) colour
constexpr TAlphaColor Green = 0xFF00FF00;  // points pen
constexpr TAlphaColor Cyan = 0xFF00FFFF;   // points brush
constexpr int32_t No = KSNoPixel;

// Plot points given directly, in plot coordinates.
struct Points {
    std::vector<int32_t> X, Y, Gaps;
    TKSPlotPoints View() const { return {X, Y, Gaps}; }
};

TKSPlotStyle Style(TKSScopeChannelMode mode, int32_t width = 1) {
    TKSPlotStyle s;
    s.Color = Red;
    s.Width = width;
    s.Mode = mode;
    return s;
}

TKSPlotPass Pass(bool highlighted, bool useGivenColor = false) {
    return {highlighted, useGivenColor, Blue, Yellow};
}

// Draws one pass onto a black image of the view's size.
QImage Draw(const TKSPlotStyle& style, const TKSPlotPass& pass, const TKSPlotPoints& points,
            const TKSPlotView& view, const TKSPlotHooks& hooks = {}) {
    QImage image = DKMakeBitmap(view.Rect.Right, view.Rect.Bottom);
    image.fill(Black);
    TDKCanvasImpl canvas(image);
    TKSPlotScratch scratch;
    KSPlotChannelData(canvas, style, pass, points, view, scratch, hooks);
    return image;
}

TKSPlotView View(int32_t w = 40, int32_t h = 30) {
    return {{0, 0, w, h}, 0.0, false, false};
}

TAlphaColor At(const QImage& image, int x, int y) {
    return image.pixel(x, y);
}

// Bounding rectangle (Right/Bottom exclusive) of the pixels of a colour.
TRect Bounds(const QImage& image, TAlphaColor color) {
    TRect r{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) == color) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}

int Count(const QImage& image, TAlphaColor color, TRect area) {
    int n = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            n += At(image, x, y) == color;
    return n;
}

int Painted(const QImage& image, TRect area) {
    return area.Width() * area.Height() - Count(image, Black, area);
}

// 'r' channel, 'y' highlight, 'b' given, 'g' points pen, 'c' points brush, '.' background.
std::string Dump(const QImage& image) {
    std::string s = "\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            switch (At(image, x, y)) {
            case Black:
                s += '.';
                break;
            case Red:
                s += 'r';
                break;
            case Yellow:
                s += 'y';
                break;
            case Blue:
                s += 'b';
                break;
            case Green:
                s += 'g';
                break;
            case Cyan:
                s += 'c';
                break;
            default:
                s += '?';
            }
        }
        s += '\n';
    }
    return s;
}

std::string ToString(const TRect& r) {
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " + std::to_string(r.Right) +
           ", " + std::to_string(r.Bottom) + ")";
}

// The pass decides colour and width of a horizontal line from x 2 to 20 on row 10.
TEST(PlotDrawTest, PassPenColourAndWidth) {
    struct Case {
        const char* name;
        bool highlighted, given;
        int32_t width;
        TAlphaColor color;
        TRect bounds;
        int painted; // the wide line leaves its end pixel, which is set afterwards
    };
    const Case cases[] = {
        {"normal", false, false, 1, Red, {2, 10, 21, 11}, 19},
        {"given colour: 2 wider", false, true, 1, Blue, {2, 9, 21, 12}, 18 * 3 + 1},
        {"highlighted: 2 wider", true, false, 1, Yellow, {2, 9, 21, 12}, 18 * 3 + 1},
        {"given colour highlighted: 4 wider", true, true, 1, Blue, {2, 8, 21, 13}, 18 * 5 + 1},
        {"width 3 highlighted", true, false, 3, Yellow, {2, 8, 21, 13}, 18 * 5 + 1},
    };
    const Points line{{2, 20}, {10, 10}, {}};
    for (const Case& c : cases) {
        const QImage image = Draw(Style(cmLine, c.width), Pass(c.highlighted, c.given), line.View(), View());
        EXPECT_EQ(Bounds(image, c.color), c.bounds) << c.name << Dump(image);
        EXPECT_EQ(Count(image, c.color, {0, 0, 40, 30}), c.painted) << c.name << Dump(image);
        EXPECT_EQ(Painted(image, {0, 0, 40, 30}), c.painted) << c.name << Dump(image);
    }
}

// Long runs of a wide pen are drawn in pieces; the pieces join without holes.
TEST(PlotDrawTest, LongWideRunsAreWhole) {
    Points row;
    for (int32_t x = 1; x < 200; x += 2) {
        row.X.push_back(x);
        row.Y.push_back(10);
    }
    const QImage image = Draw(Style(cmLine, 3), Pass(false), row.View(), View(200, 30));
    EXPECT_EQ(Bounds(image, Red), (TRect{1, 9, 200, 12}));
    EXPECT_EQ(Count(image, Red, {1, 9, 199, 12}), 198 * 3);
}

TEST(PlotDrawTest, StrokeDashAppliesToTheTrace) {
    TKSPlotStyle style = Style(cmLine);
    style.StrokeDash = sdDot;
    const Points line{{2, 21}, {10, 10}, {}};
    const QImage image = Draw(style, Pass(false), line.View(), View());
    // Dots on every other pixel, and the set end pixel.
    EXPECT_EQ(Count(image, Red, {2, 10, 21, 11}), 10) << Dump(image);
    EXPECT_EQ(At(image, 3, 10), Black);
}

// A gap at sample 50 through the first stage: the line jumps from sample 49 to 50 without a line,
// the step ignores it. Samples are 0 before the gap and 20 from it on (rows 100 and 80).
TEST(PlotDrawTest, GapBreaksLinesButNotSteps) {
    struct Case {
        const char* name;
        TKSScopeChannelMode mode;
        bool gap;
        int joining; // painted pixels between the two levels in columns 49 and 50
    };
    const Case cases[] = {
        {"line with gap", cmLine, true, 0},
        {"line without gap", cmLine, false, 19},
        {"step with gap", cmStep, true, 19},
    };
    for (const Case& c : cases) {
        TestTrace t;
        for (int i = 0; i < 100; ++i)
            t.Y.push_back(i < 50 ? 0.0 : 20.0);
        if (c.gap)
            t.Gaps = {50};
        t.Plot();
        const TKSPlotView view{t.Axes.Rect, t.Axes.OffsetY, false, false};
        const QImage image = Draw(Style(c.mode), Pass(false), KSPlotPointsOf(t.Cache), view);
        EXPECT_EQ(Painted(image, {49, 81, 51, 100}), c.joining) << c.name;
        // Both samples beside the gap show.
        EXPECT_EQ(At(image, 49, 100), Red) << c.name;
        EXPECT_EQ(At(image, 50, 80), Red) << c.name;
        EXPECT_EQ(At(image, 99, 80), Red) << c.name << ": the last point";
    }
}

// A point without a position (a NaN sample) in the middle of a row of points at x 2, 6, ..., 18:
// nothing reaches it, and every mode still draws the others.
TEST(PlotDrawTest, MissingPointsAreNeverJoined) {
    const Points points{{2, 6, 10, 14, 18}, {10, 10, No, 10, 10}, {}};
    const TKSScopeChannelMode modes[] = {cmLine, cmStep, cmBar, cmPoint};
    for (TKSScopeChannelMode mode : modes) {
        const QImage image = Draw(Style(mode), Pass(false), points.View(), View());
        EXPECT_EQ(Painted(image, {7, 0, 14, 30}), 0) << int(mode) << Dump(image);
        EXPECT_EQ(At(image, 6, 10), Red) << int(mode);
        EXPECT_EQ(At(image, 14, 10), Red) << int(mode);
    }
    // A point alone between missing ones still shows as its pixel.
    const Points alone{{2, 6, 10}, {No, 12, No}, {}};
    for (TKSScopeChannelMode mode : {cmLine, cmStep}) {
        const QImage image = Draw(Style(mode), Pass(false), alone.View(), View());
        EXPECT_EQ(Bounds(image, Red), (TRect{6, 12, 7, 13})) << int(mode) << Dump(image);
    }
}

TEST(PlotDrawTest, StepsHoldEachValueToTheNextX) {
    const Points points{{2, 10, 18}, {20, 5, 5}, {}};
    const QImage image = Draw(Style(cmStep), Pass(false), points.View(), View());
    // Along row 20 to x 10, up column 10 to row 5, along row 5 to x 18.
    EXPECT_EQ(Count(image, Red, {2, 20, 11, 21}), 9) << Dump(image);
    EXPECT_EQ(Count(image, Red, {10, 5, 11, 21}), 16) << Dump(image);
    EXPECT_EQ(Count(image, Red, {10, 5, 19, 6}), 9) << Dump(image);
    EXPECT_EQ(Painted(image, {0, 0, 40, 30}), 9 + 16 + 9 - 2) << Dump(image);
}

// Bars of width 3 at x = 10 on a 40 x 30 view whose value 0 lies on row 20 (offset 10).
TEST(PlotDrawTest, BarsStartAtTheShadeBase) {
    struct Case {
        const char* name;
        TKSChannelShadeMode shade;
        bool reversed, highlighted;
        int32_t y;
        TRect bar;
    };
    const Case cases[] = {
        {"zero, above", csmZero, false, false, 12, {9, 12, 12, 21}},
        {"zero, below", csmZero, false, false, 25, {9, 20, 12, 26}},
        {"zero, value 0: height 1 on the zero row", csmZero, false, false, 20, {9, 20, 12, 21}},
        {"zero, highlighted: 2 wider, 1 longer", csmZero, false, true, 12, {8, 11, 13, 21}},
        {"zero, highlighted below", csmZero, false, true, 25, {8, 20, 13, 27}},
        {"top", csmTop, false, false, 12, {9, 0, 12, 12}},
        {"top, reversed Y: from the bottom", csmTop, true, false, 12, {9, 12, 12, 30}},
        {"bottom", csmBottom, false, false, 12, {9, 12, 12, 30}},
        {"bottom, highlighted", csmBottom, false, true, 12, {8, 11, 13, 30}},
        {"bottom, reversed Y: from the top", csmBottom, true, false, 12, {9, 0, 12, 12}},
    };
    for (const Case& c : cases) {
        TKSPlotStyle style = Style(cmBar, 3);
        style.ShadeMode = c.shade;
        const TKSPlotView view{{0, 0, 40, 30}, 10.0, false, c.reversed};
        const Points bar{{10}, {c.y}, {}};
        const QImage image = Draw(style, Pass(c.highlighted), bar.View(), view);
        const TAlphaColor color = c.highlighted ? Yellow : Red;
        EXPECT_EQ(ToString(Bounds(image, color)), ToString(c.bar)) << c.name << Dump(image);
        EXPECT_EQ(Painted(image, {0, 0, 40, 30}), c.bar.Width() * c.bar.Height()) << c.name;
    }
}

// On a vertical scope the bars lie along screen x: value 0 in column 19 (right 30 - offset 10 - 1).
TEST(PlotDrawTest, VerticalBarsAreTransposed) {
    struct Case {
        const char* name;
        TKSChannelShadeMode shade;
        int32_t y;
        TRect bar;
    };
    const Case cases[] = {
        {"zero, left of zero", csmZero, 12, {12, 9, 20, 12}},
        {"zero, value 0", csmZero, 19, {19, 9, 20, 12}},
        {"zero, right of zero", csmZero, 25, {19, 9, 26, 12}},
        {"top: from the left", csmTop, 12, {0, 9, 12, 12}},
        {"bottom: from the right", csmBottom, 12, {12, 9, 30, 12}},
    };
    for (const Case& c : cases) {
        TKSPlotStyle style = Style(cmBar, 3);
        style.ShadeMode = c.shade;
        const TKSPlotView view{{0, 0, 30, 40}, 10.0, true, false};
        const Points bar{{10}, {c.y}, {}};
        const QImage image = Draw(style, Pass(false), bar.View(), view);
        EXPECT_EQ(ToString(Bounds(image, Red)), ToString(c.bar)) << c.name << Dump(image);
    }
}

TEST(PlotDrawTest, SampleDrawCanSuppressOneBar) {
    TKSPlotStyle style = Style(cmBar, 3);
    style.ShadeMode = csmBottom;
    const Points bars{{5, 15, 25}, {10, 10, 10}, {}};
    std::vector<uint32_t> called;
    TKSPlotHooks hooks;
    hooks.SampleDraw = [&](uint32_t point, TDKCanvas& canvas, bool highlighted, bool& defaultDraw) {
        EXPECT_TRUE(highlighted);
        EXPECT_TRUE(defaultDraw);
        called.push_back(point);
        canvas.SetBrushColor(Green); // a handler's own brush does not leak into the bars
        defaultDraw = point != 1;
    };
    const QImage image = Draw(style, Pass(true), bars.View(), View(), hooks);
    EXPECT_EQ(called, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(Count(image, Yellow, {3, 9, 8, 30}), 5 * 21) << Dump(image);
    EXPECT_EQ(Painted(image, {13, 0, 18, 30}), 0) << Dump(image);
    EXPECT_EQ(Count(image, Yellow, {23, 9, 28, 30}), 5 * 21) << Dump(image);
}

TEST(PlotDrawTest, PointModeDrawsPixelsOrSquares) {
    const Points points{{5, 20}, {5, 20}, {}};
    QImage image = Draw(Style(cmPoint, 4), Pass(false), points.View(), View());
    EXPECT_EQ(Painted(image, {0, 0, 40, 30}), 2) << Dump(image);
    EXPECT_EQ(At(image, 20, 20), Red);
    image = Draw(Style(cmPoint, 4), Pass(true), points.View(), View());
    EXPECT_EQ(Count(image, Yellow, {4, 4, 7, 7}), 9) << Dump(image);
    EXPECT_EQ(Painted(image, {0, 0, 40, 30}), 18) << Dump(image);
    // Visible point shapes take the pixels' place.
    TKSPlotStyle shapes = Style(cmPoint);
    shapes.Points.Visible = true;
    shapes.Points.Shape = psSquare;
    shapes.Points.Size = 1;
    image = Draw(shapes, Pass(false), points.View(), View());
    EXPECT_EQ(Bounds(image, Red), (TRect{4, 4, 22, 22})) << Dump(image);
    EXPECT_EQ(Painted(image, {0, 0, 40, 30}), 18) << Dump(image);
}

// A square of half-size 2 on a point at (15, 15): its box 13 ... 17, grown by the pass.
TEST(PlotDrawTest, PointShapeColoursAndGrowth) {
    struct Case {
        const char* name;
        bool useChannelColor, highlighted, given;
        TAlphaColor outline, fill;
        TRect box;
    };
    const Case cases[] = {
        {"own pen and brush", false, false, false, Green, Cyan, {13, 13, 18, 18}},
        {"channel colour", true, false, false, Red, Red, {13, 13, 18, 18}},
        {"highlighted: 1 larger", false, true, false, Yellow, Yellow, {12, 12, 19, 19}},
        {"given colour: 1 larger", false, false, true, Blue, Blue, {12, 12, 19, 19}},
        {"given colour highlighted: 2 larger", true, true, true, Blue, Blue, {11, 11, 20, 20}},
    };
    for (const Case& c : cases) {
        TKSPlotStyle style = Style(cmPoint);
        style.Points = {true, psSquare, 2, c.useChannelColor, {Green}, {Cyan}};
        const Points point{{15}, {15}, {}};
        const QImage image = Draw(style, Pass(c.highlighted, c.given), point.View(), View());
        EXPECT_EQ(ToString(Bounds(image, c.outline)), ToString(c.box)) << c.name << Dump(image);
        EXPECT_EQ(At(image, c.box.Left, 15), c.outline) << c.name;
        EXPECT_EQ(At(image, 15, 15), c.fill) << c.name;
    }
}

TEST(PlotDrawTest, PointShapes) {
    struct Case {
        TKSScopePointsShape shape;
        std::vector<const char*> rows; // the 7 x 7 box around (15, 15) with half-size 3
    };
    const Case cases[] = {
        {psPlus, {"...#...", "...#...", "...#...", "#######", "...#...", "...#...", "...#..."}},
        {psCross, {"#.....#", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "#.....#"}},
        {psStar, {"#..#..#", ".#.#.#.", "..###..", "#######", "..###..", ".#.#.#.", "#..#..#"}},
        {psDiamond, {"...#...", "..#c#..", ".#ccc#.", "#ccccc#", ".#ccc#.", "..#c#..", "...#..."}},
    };
    for (const Case& c : cases) {
        TKSPlotStyle style = Style(cmLine);
        style.Points = {true, c.shape, 3, false, {Green}, {Cyan}};
        const Points point{{15}, {15}, {}};
        const QImage image = Draw(style, Pass(false), point.View(), View());
        std::string expected, got;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) {
                expected += c.rows[y][x];
                const TAlphaColor p = At(image, 12 + x, 12 + y);
                // The single pixel of the line mode's one point lies under the shape.
                got += p == Green || p == Red ? '#' : p == Cyan ? 'c' : '.';
            }
        EXPECT_EQ(got, expected) << int(c.shape) << Dump(image);
    }
}

// Highlighted strokes are 2 pixels wider, so they frame the normal shape.
TEST(PlotDrawTest, HighlightedStrokedShapesAreWider) {
    TKSPlotStyle style = Style(cmPoint);
    style.Points = {true, psPlus, 3, true, {Green}, {Cyan}};
    const Points point{{15}, {15}, {}};
    const QImage image = Draw(style, Pass(true), point.View(), View());
    EXPECT_EQ(Count(image, Yellow, {0, 12, 40, 13}), 3) << Dump(image); // across the vertical stroke
    EXPECT_EQ(Count(image, Yellow, {12, 0, 13, 30}), 3) << Dump(image);
}

// A zone's points replace the channel's at the points it contains, with the zone's own pen and brush.
TEST(PlotDrawTest, ZonePointsApplyPerPoint) {
    TKSPlotStyle style = Style(cmPoint);
    style.Points.Visible = false;
    const TKSPlotPointsStyle zone{true, psSquare, 1, false, {Green}, {Cyan}};
    TKSPlotHooks hooks;
    hooks.PointsAt = [&](uint32_t point) { return point == 1 ? &zone : nullptr; };
    const Points points{{5, 15, 25}, {10, 10, 10}, {}};
    const QImage image = Draw(style, Pass(false), points.View(), View(), hooks);
    EXPECT_EQ(Bounds(image, Green), (TRect{14, 9, 17, 12})) << Dump(image);
    EXPECT_EQ(At(image, 15, 10), Cyan);
    // The channel's hidden points leave the others as plain pixels.
    EXPECT_EQ(Painted(image, {0, 0, 12, 30}), 1) << Dump(image);
    EXPECT_EQ(Painted(image, {20, 0, 40, 30}), 1) << Dump(image);
}

// On a vertical scope plot x runs down the screen and plot y across it.
TEST(PlotDrawTest, VerticalScopeExchangesCoordinates) {
    TKSPlotView view = View(30, 40);
    view.Vertical = true;
    const Points points{{2, 12, 30}, {10, 10, 20}, {}};
    QImage image = Draw(Style(cmLine), Pass(false), points.View(), view);
    EXPECT_EQ(Count(image, Red, {10, 2, 11, 13}), 11) << Dump(image);
    EXPECT_EQ(At(image, 20, 30), Red) << Dump(image);
    // A step holds the value (screen x) down to the next sample's row, then moves across.
    image = Draw(Style(cmStep), Pass(false), points.View(), view);
    EXPECT_EQ(Count(image, Red, {10, 12, 11, 31}), 19) << Dump(image);
    EXPECT_EQ(Count(image, Red, {10, 30, 21, 31}), 11) << Dump(image);
    // Point shapes are placed at the exchanged pixel.
    TKSPlotStyle shapes = Style(cmPoint);
    shapes.Points = {true, psSquare, 1, true, {Green}, {Cyan}};
    const Points one{{5}, {20}, {}};
    image = Draw(shapes, Pass(false), one.View(), view);
    EXPECT_EQ(Bounds(image, Red), (TRect{19, 4, 22, 7})) << Dump(image);
}

// Values at the pixel limits (the largest doubles) draw straight to the view's edge, never across it.
TEST(PlotDrawTest, ExtremeValuesDrawNoStrayLines) {
    constexpr double Max = 1.7976931348623157e308;
    for (TKSScopeChannelMode mode : {cmLine, cmStep}) {
        TestTrace t = TestTrace::Ramp({10.0, Max, 10.0, -Max, 10.0});
        t.Plot();
        const TKSPlotView view{t.Axes.Rect, t.Axes.OffsetY, false, false};
        const QImage image = Draw(Style(mode), Pass(false), KSPlotPointsOf(t.Cache), view);
        EXPECT_EQ(Painted(image, {5, 0, 200, 200}), 0) << int(mode);
        EXPECT_EQ(Count(image, Red, {0, 0, 5, 200}), Painted(image, {0, 0, 5, 200})) << int(mode);
        // Up to the top edge and back, down to the bottom edge and back.
        EXPECT_EQ(Count(image, Red, {0, 0, 5, 1}), 2) << int(mode);
        EXPECT_EQ(Count(image, Red, {0, 199, 5, 200}), 2) << int(mode);
    }
}

// The bar from (x, y - 1) to (x + 13, y + 2), and the shape in the box (x + 3, y - 3) to
// (x + 10, y + 4) whatever the points' size; drawn at (10, 10).
TEST(PlotDrawTest, LegendSample) {
    const TRect none{40, 30, 0, 0}; // Bounds of a colour that is nowhere
    struct Case {
        const char* name;
        TKSScopeChannelMode mode;
        bool points, useChannelColor;
        TRect red, green;
        TAlphaColor centre;
    };
    const Case cases[] = {
        {"line", cmLine, false, true, {10, 9, 23, 12}, none, Red},
        {"point mode without shapes draws nothing", cmPoint, false, true, none, none, Black},
        {"shape in its own pen and brush over the bar",
         cmBar,
         true,
         false,
         {10, 9, 23, 12},
         {13, 7, 20, 14},
         Cyan},
        {"shape in the channel colour", cmPoint, true, true, {13, 7, 20, 14}, none, Red},
    };
    for (const Case& c : cases) {
        TKSPlotStyle style = Style(c.mode);
        style.Points = {c.points, psSquare, 5, c.useChannelColor, {Green}, {Cyan}};
        QImage image = DKMakeBitmap(40, 30);
        image.fill(Black);
        {
            TDKCanvasImpl canvas(image);
            KSCustomLegendDraw(canvas, style, 10, 10);
        }
        EXPECT_EQ(ToString(Bounds(image, Red)), ToString(c.red)) << c.name << Dump(image);
        EXPECT_EQ(ToString(Bounds(image, Green)), ToString(c.green)) << c.name << Dump(image);
        EXPECT_EQ(At(image, 16, 10), c.centre) << c.name << Dump(image);
    }
}

} // namespace
