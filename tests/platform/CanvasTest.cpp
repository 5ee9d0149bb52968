// Pixel rules of the canvas, probed on images.
#include "DKCanvas.h"
#include "DKImageList.h"
#include "KSMarkerShapes.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Black is the background, White the pen and Red the brush from Render, so Dump and the counts can
// tell them apart; Green marks pixels set by other means.
constexpr TAlphaColor Black = 0xFF000000;
constexpr TAlphaColor White = 0xFFFFFFFF;
constexpr TAlphaColor Red = 0xFFFF0000;
constexpr TAlphaColor Green = 0xFF00FF00;

using TDraw = std::function<void(TDKCanvas&)>;

// An image of the given size cleared to black, drawn on with a white pen and a red brush.
QImage Render(int w, int h, const TDraw& draw, double ratio = 1.0) {
    // DKMakeBitmap sizes the image for the ratio: at 2.0 a 16-pixel width becomes 32 device
    // pixels, as the ratio tests check.
    QImage image = DKMakeBitmap(w, h, ratio);
    image.fill(Black);
    {
        // The canvas lives in its own block, so it is gone before the image is returned and read.
        TDKCanvasImpl canvas(image);
        canvas.SetPenColor(White);
        canvas.SetBrushColor(Red);
        draw(canvas);
    }
    return image;
}

TAlphaColor Pixel(const QImage& image, int x, int y) {
    return image.pixel(x, y);
}

// The painted pixels (anything but the background) as a bounding rectangle (Right/Bottom exclusive).
TRect PaintedBounds(const QImage& image) {
    // The bounds start inverted and grow with each painted pixel, so an image with nothing painted
    // returns exactly {width, height, 0, 0}; the "empty rectangle" case expects that.
    TRect r{image.width(), image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Pixel(image, x, y) != Black) {
                r.Left = std::min(r.Left, x);
                r.Top = std::min(r.Top, y);
                r.Right = std::max(r.Right, x + 1);
                r.Bottom = std::max(r.Bottom, y + 1);
            }
    return r;
}

int CountPainted(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += Pixel(image, x, y) != Black;
    return n;
}

// '#' pen, 'r' brush, '.' background, '?' other: printed with failures so the fault is visible.
std::string Dump(const QImage& image) {
    std::string s = "\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const TAlphaColor c = Pixel(image, x, y);
            // Any colour other than the three named ones shows as '?', which makes blended or
            // stray pixels visible in failure output.
            s += c == Black ? '.' : c == White ? '#' : c == Red ? 'r' : '?';
        }
        s += '\n';
    }
    return s;
}

std::string ToString(const TRect& r) {
    return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " + std::to_string(r.Right) +
           ", " + std::to_string(r.Bottom) + ")";
}

struct TShapeCase {
    const char* Name;
    TDraw Draw;
    TRect Bounds;
    int Count; // painted pixels, or -1 when only the bounds matter
};

TEST(CanvasTest, ShapesCoverLeftToRightMinusOne) {
    // The box {3, 2, 12, 9} covers columns 3 to 11 and rows 2 to 8, 9 x 7 = 63 pixels. A frame is
    // two rows of 9 and two columns of the 5 rows between them, 28 pixels. With no pen the ellipse
    // fill shrinks one pixel on each side. A width-3 frame spreads one pixel outward and one
    // inward: 11 x 9 outer minus a 5 x 3 hole is 84. A zero-width rectangle paints nothing.
    const TRect box{3, 2, 12, 9};
    const std::vector<TShapeCase> cases = {
        {"FillRect", [&](TDKCanvas& c) { c.FillRect(box); }, box, 9 * 7},
        {"FrameRect", [&](TDKCanvas& c) { c.FrameRect(box); }, box, 2 * 9 + 2 * 5},
        {"Rectangle", [&](TDKCanvas& c) { c.Rectangle(box); }, box, 9 * 7},
        {"Ellipse", [&](TDKCanvas& c) { c.Ellipse(box); }, box, -1},
        {"Ellipse without pen",
         [&](TDKCanvas& c) {
             c.SetPenKind(bkClear);
             c.Ellipse(box);
         },
         TRect{4, 3, 11, 8}, -1},
        {"Rectangle with clear brush",
         [&](TDKCanvas& c) {
             c.SetBrushKind(bkClear);
             c.Rectangle(box);
         },
         box, 2 * 9 + 2 * 5},
        {"FrameRect width 3",
         [&](TDKCanvas& c) {
             c.SetPenWidth(3);
             c.FrameRect(box);
         },
         TRect{2, 1, 13, 10}, 11 * 9 - 5 * 3},
        {"single pixel", [](TDKCanvas& c) { c.SetPixel(4, 5, Green); }, TRect{4, 5, 5, 6}, 1},
        {"empty rectangle",
         [](TDKCanvas& c) {
             c.Rectangle({5, 5, 5, 9});
         },
         TRect{16, 12, 0, 0}, 0},
    };
    for (const TShapeCase& t : cases) {
        const QImage image = Render(16, 12, t.Draw);
        EXPECT_EQ(PaintedBounds(image), t.Bounds)
            << t.Name << ": got " << ToString(PaintedBounds(image)) << Dump(image);
        if (t.Count >= 0) {
            EXPECT_EQ(CountPainted(image), t.Count) << t.Name << Dump(image);
        }
    }
}

TEST(CanvasTest, RectangleFramesWithPenAndFillsWithBrush) {
    // The pen sits on the first and last row and column of the rectangle, at (2, 2) and at (7, 6),
    // which is Right - 1 and Bottom - 1; the brush fills inside, and (8, 7) stays background.
    const QImage image = Render(12, 10, [](TDKCanvas& c) { c.Rectangle({2, 2, 8, 7}); });
    EXPECT_EQ(Pixel(image, 2, 2), White);
    EXPECT_EQ(Pixel(image, 7, 6), White);
    EXPECT_EQ(Pixel(image, 3, 3), Red);
    EXPECT_EQ(Pixel(image, 6, 5), Red);
    EXPECT_EQ(Pixel(image, 8, 7), Black);
}

struct TLineCase {
    TPoint From;
    TPoint To;
};

TEST(CanvasTest, LineToPaintsItsStartButNotItsEndPixel) {
    const std::vector<TLineCase> cases = {
        {{2, 5}, {12, 5}},  {{12, 5}, {2, 5}},  {{6, 1}, {6, 10}},  {{6, 10}, {6, 1}}, {{1, 1}, {10, 10}},
        {{10, 1}, {1, 10}}, {{1, 10}, {10, 1}}, {{10, 10}, {1, 1}}, {{2, 3}, {13, 8}}, {{13, 8}, {2, 3}},
    };
    for (const TLineCase& t : cases) {
        const QImage image =
            Render(16, 12, [&](TDKCanvas& c) { c.Line(t.From.X, t.From.Y, t.To.X, t.To.Y); });
        // With the end pixel left out, a line paints one pixel per step of its longer axis: (2, 3)
        // to (13, 8) has 11 steps and paints 11 pixels, in either direction.
        const int steps = std::max(std::abs(t.To.X - t.From.X), std::abs(t.To.Y - t.From.Y));
        const std::string name = ToString({t.From.X, t.From.Y, t.To.X, t.To.Y});
        EXPECT_EQ(Pixel(image, t.From.X, t.From.Y), White) << name << Dump(image);
        EXPECT_EQ(Pixel(image, t.To.X, t.To.Y), Black) << name << Dump(image);
        EXPECT_EQ(CountPainted(image), steps) << name << Dump(image);
    }
}

TEST(CanvasTest, MoveToAndLineToContinueFromThePenPosition) {
    const QImage image = Render(12, 12, [](TDKCanvas& c) {
        c.MoveTo(1, 1);
        c.LineTo(8, 1);
        c.LineTo(8, 8);
        EXPECT_EQ(c.GetPenPos(), (TPoint{8, 8}));
    });
    // (1, 1) to (8, 1) paints 7 pixels and (8, 1) to (8, 8) paints 7 more, (8, 1) to (8, 7), so
    // the pen position moves to the end point while the end pixel stays unpainted and the bottom
    // bound is 8.
    EXPECT_EQ(PaintedBounds(image), (TRect{1, 1, 9, 8})) << Dump(image);
    EXPECT_EQ(CountPainted(image), 14) << Dump(image);
}

TEST(CanvasTest, WidePenIsCentredOnTheLine) {
    const QImage image = Render(16, 12, [](TDKCanvas& c) {
        c.SetPenWidth(3);
        c.Line(2, 5, 9, 5);
    });
    // A 3-pixel pen covers rows 4 to 6 around y = 5, and the end column 9 is still left out: 7 x 3
    // pixels.
    EXPECT_EQ(PaintedBounds(image), (TRect{2, 4, 9, 7})) << Dump(image);
    EXPECT_EQ(CountPainted(image), 7 * 3) << Dump(image);
}

TEST(CanvasTest, PolylineJoinsItsPointsAndLeavesTheLastPixel) {
    const std::array<TPoint, 4> points = {TPoint{1, 1}, {8, 1}, {8, 6}, {3, 6}};
    const QImage image = Render(12, 10, [&](TDKCanvas& c) { c.Polyline(points); });
    // Each segment leaves out its own end, but the next segment starts there, so inner corners are
    // painted; only the last point (3, 6) is not. 7 + 5 + 5 = 17 pixels.
    for (TPoint p : {TPoint{1, 1}, {8, 1}, {8, 6}, {4, 6}})
        EXPECT_EQ(Pixel(image, p.X, p.Y), White) << p.X << "," << p.Y << Dump(image);
    EXPECT_EQ(Pixel(image, 3, 6), Black) << Dump(image);
    EXPECT_EQ(CountPainted(image), 7 + 5 + 5) << Dump(image);
}

struct TDashCase {
    TStrokeDash Dash;
    const char* Pattern; // one period of pixels from the line's start: '#' on, '.' off
};

TEST(CanvasTest, DashPatternsStartAtTheFirstPixel) {
    const std::vector<TDashCase> cases = {
        {sdSolid, "#"}, {sdDot, "#."}, {sdDash, "###."}, {sdDashDot, "###.#."}, {sdDashDotDot, "###.#.#."}};
    for (const TDashCase& t : cases) {
        const QImage image = Render(30, 3, [&](TDKCanvas& c) {
            c.SetPenDash(t.Dash);
            c.Line(2, 1, 26, 1);
        });
        std::string got, want;
        for (int x = 2; x < 26; ++x) {
            got += Pixel(image, x, 1) == White ? '#' : '.';
            // The expected pattern repeats from x = 2, the line's start, over the 24 painted
            // positions, so a pattern shifted by even one pixel fails.
            want += t.Pattern[(x - 2) % std::strlen(t.Pattern)];
        }
        EXPECT_EQ(got, want) << "dash " << t.Dash;
    }
}

TEST(CanvasTest, ClearPenDrawsNoOutline) {
    const QImage image = Render(12, 10, [](TDKCanvas& c) {
        // With a clear pen neither the line nor the frame paints a pixel.
        c.SetPenKind(bkClear);
        c.Line(1, 1, 9, 1);
        c.FrameRect({1, 3, 8, 8});
    });
    EXPECT_EQ(CountPainted(image), 0) << Dump(image);
}

TEST(CanvasTest, HatchBrushLeavesGaps) {
    const QImage image = Render(16, 16, [](TDKCanvas& c) {
        c.SetBrushKind(bkHorizontal);
        c.FillRect({0, 0, 16, 16});
    });
    const int painted = CountPainted(image);
    EXPECT_GT(painted, 0);
    EXPECT_LT(painted, 16 * 16);
    // Each row is compared with its first pixel, so a hatch with any slanted or vertical stroke
    // would fail.
    for (int y = 0; y < 16; ++y) // horizontal hatch: every row is wholly painted or wholly not
        for (int x = 1; x < 16; ++x)
            EXPECT_EQ(Pixel(image, x, y), Pixel(image, 0, y)) << "row " << y;
}

TEST(CanvasTest, ClipRectanglesIntersectAndSaveRestoresThem) {
    const QImage image = Render(20, 20, [](TDKCanvas& c) {
        {
            TDKCanvasSave save(c);
            // The two clips intersect to {6, 2, 12, 9}, 6 x 7 = 42 red pixels; leaving the block
            // through TDKCanvasSave puts the full clip back, so the green rows 18 and 19 span the
            // whole width.
            c.IntersectClipRect({2, 2, 12, 12});
            c.IntersectClipRect({6, 0, 20, 9});
            c.FillRect({0, 0, 20, 20});
        }
        c.SetBrushColor(Green);
        c.FillRect({0, 18, 20, 20}); // after the restore the whole image is open again
    });
    EXPECT_EQ(PaintedBounds(image), (TRect{0, 2, 20, 20})) << Dump(image);
    int red = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 20; ++x)
            red += Pixel(image, x, y) == Red;
    EXPECT_EQ(red, 6 * 7) << Dump(image);
    EXPECT_EQ(Pixel(image, 6, 2), Red);
    EXPECT_EQ(Pixel(image, 11, 8), Red);
    EXPECT_EQ(Pixel(image, 0, 19), Green);
}

TEST(CanvasTest, ClipRegionReplacesTheClip) {
    const QImage image = Render(20, 10, [](TDKCanvas& c) {
        c.IntersectClipRect({0, 0, 1, 1});
        // The region replaces the 1 x 1 clip set above instead of intersecting it: 3 x 3 + 2 x 4 =
        // 17 pixels, and (0, 0) stays black.
        c.SelectClipRegion({{1, 1, 4, 4}, {10, 5, 12, 9}});
        c.FillRect({0, 0, 20, 10});
    });
    EXPECT_EQ(CountPainted(image), 9 + 8) << Dump(image);
    EXPECT_EQ(Pixel(image, 0, 0), Black);
}

TEST(CanvasTest, SaveRestoresPenBrushFontAngleAndPosition) {
    QImage image = DKMakeBitmap(4, 4);
    TDKCanvasImpl canvas(image);
    canvas.SetPen({Red, 2, sdDot, bkSolid});
    canvas.SetBrush({Green, bkCross});
    canvas.SetFont({"Arial", 12, fsBold, Red});
    canvas.SetTextAngle(90);
    canvas.MoveTo(3, 2);
    {
        // Every setting changed inside the block, including the pen position, is put back when the
        // save object goes out of scope.
        TDKCanvasSave save(canvas);
        canvas.SetPen({White, 5, sdSolid, bkClear});
        canvas.SetBrush({White, bkSolid});
        canvas.SetFont({"Courier", 20, 0, White});
        canvas.SetTextAngle(0);
        canvas.MoveTo(0, 0);
    }
    EXPECT_EQ(canvas.GetPen(), (TDKPenData{Red, 2, sdDot, bkSolid}));
    EXPECT_EQ(canvas.GetBrush(), (TDKBrushData{Green, bkCross}));
    EXPECT_EQ(canvas.GetFont(), (TDKFontData{"Arial", 12, fsBold, Red}));
    EXPECT_EQ(canvas.GetTextAngle(), 90);
    EXPECT_EQ(canvas.GetPenPos(), (TPoint{3, 2}));
}

// Text: extents against what TextOut paints.

TDraw Text(int x, int y, double angle, TKSBrushKind brush = bkClear) {
    // The brush colour is still Red from Render, so with bkSolid the text cell shows as a red box;
    // with the bkClear default only glyph pixels are painted.
    return [=](TDKCanvas& c) {
        c.SetFont({"Arial", 12, 0, White});
        c.SetBrushKind(brush);
        c.SetTextAngle(angle);
        c.TextOut(x, y, "Xg");
    };
}

// TextExtent returns the width in X and the height in Y of "Xg" in Arial at the given size,
// without drawing anything.
TPoint ExtentOf(double size) {
    QImage image = DKMakeBitmap(4, 4);
    TDKCanvasImpl canvas(image);
    canvas.SetFont({"Arial", size, 0, White});
    return canvas.TextExtent("Xg");
}

TEST(CanvasTest, TextHeightFollowsPointsAt96Dpi) {
    // 12 points at 96 dpi is 12 x 96 / 72 = 16 px, so about 1.15 x 16, 18.4 px, falls in the
    // 17..20 check; doubling the size doubles both extents within 2 px.
    const TPoint small = ExtentOf(12); // 16 px
    const TPoint large = ExtentOf(24); // 32 px
    // Liberation Sans: ascent + descent is about 1.15 em.
    EXPECT_GE(small.Y, 17);
    EXPECT_LE(small.Y, 20);
    EXPECT_NEAR(large.Y, 2 * small.Y, 2);
    EXPECT_NEAR(large.X, 2 * small.X, 2);
}

struct TTextCase {
    double Angle;
    TRect Cell; // where the text cell lies for TextOut at (30, 30)
};

TEST(CanvasTest, TextOutFillsExactlyItsExtentTurnedAboutItsStart) {
    const TPoint e = ExtentOf(12);
    // The cell turns counter-clockwise about the start point. At 90 degrees it spans upward by the
    // text width and rightward by the height, so its top is 30 - e.X. At 270 degrees it spans
    // leftward by the height and downward by the width.
    const std::vector<TTextCase> cases = {
        {0, {30, 30, 30 + e.X, 30 + e.Y}},
        {90, {30, 30 - e.X, 30 + e.Y, 30}},
        {270, {30 - e.Y, 30, 30, 30 + e.X}},
    };
    for (const TTextCase& t : cases) {
        // With a solid brush the cell is filled: its pixels are exactly the extent.
        const QImage filled = Render(64, 64, Text(30, 30, t.Angle, bkSolid));
        EXPECT_EQ(PaintedBounds(filled), t.Cell)
            << "angle " << t.Angle << ": got " << ToString(PaintedBounds(filled));
        // Without a background the glyphs stay inside the cell and reach near its far corner.
        const QImage glyphs = Render(64, 64, Text(30, 30, t.Angle));
        const TRect ink = PaintedBounds(glyphs);
        EXPECT_GE(ink.Left, t.Cell.Left) << "angle " << t.Angle;
        EXPECT_GE(ink.Top, t.Cell.Top) << "angle " << t.Angle;
        EXPECT_LE(ink.Right, t.Cell.Right) << "angle " << t.Angle;
        EXPECT_LE(ink.Bottom, t.Cell.Bottom) << "angle " << t.Angle;
        // The glyph box must cover more than half the cell, so text drawn small or misplaced
        // inside it still fails.
        EXPECT_GT(ink.Width() * ink.Height(), t.Cell.Width() * t.Cell.Height() / 2) << "angle " << t.Angle;
    }
}

TEST(CanvasTest, TextDescenderReachesTheBottomOfTheCell) {
    const TPoint e = ExtentOf(12);
    const TRect ink = PaintedBounds(Render(64, 64, Text(10, 10, 0)));
    // The descender of g brings the ink to within 3 px of the cell bottom, and the ink spans the
    // cell's width within a few pixels at each end.
    EXPECT_GE(ink.Bottom, 10 + e.Y - 3) << "the g of \"Xg\" hangs to near the cell bottom";
    EXPECT_LE(ink.Left, 10 + 2);
    EXPECT_GE(ink.Right, 10 + e.X - 3);
}

// The canvas shapes each text of each font once and reuses it; what it paints and measures stays
// what QPainter::drawText paints and QFontMetrics measures, also when the same text was drawn in
// another font before, or the font changed only its colour.
TEST(CanvasTest, RepeatedTextPaintsAndMeasuresAsQtDoes) {
    const std::vector<TDKFontData> fonts = {{"Arial", 8, 0, White},
                                            {"Arial", 12, fsBold, White},
                                            {"Arial", 8, fsItalic, White},
                                            {"Arial", 8, fsItalic, Green}};
    const std::vector<std::string> texts = {"0.25", "-1.2e-9", "Xg", "Samples"};
    QImage image = DKMakeBitmap(120, 40);
    TDKCanvasImpl canvas(image);
    // The second pass repeats every font and text, so it paints from reused shaping. The last two
    // fonts differ only in colour and must still each paint in their own colour.
    for (int pass = 0; pass < 2; ++pass)
        for (const TDKFontData& font : fonts)
            for (const std::string& text : texts) {
                image.fill(Black);
                canvas.SetFont(font);
                canvas.SetBrushKind(bkClear);
                canvas.TextOut(7, 5, text);
                QFont q(QString::fromStdString(font.Family));
                // The reference converts points to pixels the same way: 8 pt is 10.67, which
                // rounds to 11 px, and 12 pt gives 16 px.
                q.setPixelSize(int(std::lround(font.Size * 4 / 3)));
                q.setBold(font.Style & fsBold);
                q.setItalic(font.Style & fsItalic);
                const QFontMetrics metrics(q);
                QImage reference = DKMakeBitmap(120, 40);
                reference.fill(Black);
                {
                    QPainter painter(&reference);
                    painter.setRenderHint(QPainter::TextAntialiasing, true);
                    painter.setFont(q);
                    painter.setPen(QColor::fromRgba(font.Color));
                    // TextOut's y is the top of the cell, so the reference baseline sits ascent
                    // pixels below it.
                    painter.drawText(QPointF(7, 5 + metrics.ascent()), QString::fromStdString(text));
                }
                const std::string name = text + " in " + std::to_string(font.Size) + " style " +
                                         std::to_string(font.Style) + ", pass " + std::to_string(pass);
                EXPECT_EQ(image.copy(), reference) << name;
                // The width must match Qt's horizontal advance exactly, not just the painted
                // pixels.
                EXPECT_EQ(canvas.TextWidth(text), metrics.horizontalAdvance(QString::fromStdString(text)))
                    << name;
            }
}

// Images.

QImage Checker() {
    // Red on the diagonal and green off it, so a scaled copy shows whether the pixels were sampled
    // or blended.
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, Red);
    image.setPixel(1, 0, Green);
    image.setPixel(0, 1, Green);
    image.setPixel(1, 1, Red);
    return image;
}

TEST(CanvasTest, DrawImageScalesWithNearestNeighbour) {
    const QImage image = Render(8, 8, [](TDKCanvas& c) { c.DrawImage(Checker(), {2, 2, 6, 6}); });
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            TAlphaColor want = Black;
            if (x >= 2 && x < 6 && y >= 2 && y < 6)
                want = ((x - 2) / 2 + (y - 2) / 2) % 2 == 0 ? Red : Green;
            EXPECT_EQ(Pixel(image, x, y), want) << x << "," << y;
        }
}

QImage GlyphStrip() {
    // Two 3x2 glyphs: the first white with a blue (transparent) centre column, the second green.
    QImage strip(7, 2, QImage::Format_ARGB32); // the seventh column is a partial glyph
    // Seven columns: two 3-wide glyphs and one extra column too narrow for a third glyph, so the
    // list counts 2.
    strip.fill(Green);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            strip.setPixel(x, y, White);
        strip.setPixel(1, y, 0xFF0000FF);
    }
    return strip;
}

TEST(ImageListTest, DrawsGlyphsByIndexWithoutTheTransparentColour) {
    TDKImageList list(3, 2);
    // The transparent colour is given without alpha, yet it matches the 0xFF0000FF centre column,
    // which the checks below show is left out when drawing.
    list.AddStrip(GlyphStrip(), 0x0000FF);
    ASSERT_EQ(list.GetCount(), 2);
    const QImage image = Render(10, 4, [&](TDKCanvas& c) {
        list.Draw(c, 1, 1, 0);
        list.Draw(c, 5, 1, 1);
        list.Draw(c, 5, 1, 2); // names nothing: draws nothing
    });
    EXPECT_EQ(Pixel(image, 1, 1), White);
    EXPECT_EQ(Pixel(image, 2, 1), Black) << "transparent pixel";
    EXPECT_EQ(Pixel(image, 3, 2), White);
    EXPECT_EQ(Pixel(image, 5, 1), Green);
    EXPECT_EQ(Pixel(image, 7, 2), Green);
    // Glyph 0 paints 6 - 2 = 4 white pixels, with its blue column left out; glyph 1 paints 6 green
    // pixels; index 2 adds none.
    EXPECT_EQ(CountPainted(image), 4 + 6);
}

TEST(ImageListTest, RecolouringAndReplacingGlyphs) {
    TDKImageList list(3, 2);
    list.AddStrip(GlyphStrip(), 0x0000FF);
    // Only white is mapped. Pixels made transparent when the strip was added read back as 0 and
    // stay so.
    list.MapColors([](TAlphaColor c) { return c == White ? Red : c; });
    EXPECT_EQ(list.GetGlyph(0).pixel(0, 0), Red);
    EXPECT_EQ(list.GetGlyph(0).pixel(1, 0), 0u) << "transparent stays transparent";
    EXPECT_EQ(list.GetGlyph(1).pixel(0, 0), Green);
    QImage blank(3, 2, QImage::Format_ARGB32);
    blank.fill(White);
    // Passing White as the transparent colour makes the whole white glyph transparent.
    list.ReplaceGlyph(1, blank, White);
    EXPECT_EQ(list.GetGlyph(1).pixel(2, 1), 0u);
    // Index 2, past the two glyphs, and index -1 both throw EListError.
    EXPECT_THROW(list.GetGlyph(2), EListError);
    EXPECT_THROW(list.ReplaceGlyph(-1, blank, White), EListError);
}

// Marker shapes around (20, 20) with half-size 3.

struct TMarkerCase {
    TKSDisplayMarkerShape Shape;
    TRect Bounds;
    int Count; // -1: only the bounds
};

TEST(MarkerShapeTest, ShapesFillTheirBoxes) {
    // Half-size 3 gives a box from 17 to 23, right and bottom exclusive at 24: 7 x 7 = 49 for the
    // rectangle. The plus and the cross are 7 + 7 - 1 = 13 pixels, and the star is both together,
    // 13 + 13 - 1 = 25. Triangles sit on the side their name gives, starting at the centre row or
    // column, and strokes are 7 pixels long.
    const std::vector<TMarkerCase> cases = {
        {msPoint, {20, 20, 21, 21}, 1},          {msEllipse, {17, 17, 24, 24}, -1},
        {msRectangle, {17, 17, 24, 24}, 49},     {msDiamond, {17, 17, 24, 24}, 25},
        {msPlus, {17, 17, 24, 24}, 13},          {msCross, {17, 17, 24, 24}, 13},
        {msStar, {17, 17, 24, 24}, 25},          {msTriangleBelow, {17, 20, 24, 27}, -1},
        {msTriangleAbove, {17, 14, 24, 21}, -1}, {msTriangleRight, {20, 17, 27, 24}, -1},
        {msTriangleLeft, {14, 17, 21, 24}, -1},  {msHorizontalStroke, {17, 20, 24, 21}, 7},
        {msVerticalStroke, {20, 17, 21, 24}, 7},
    };
    for (const TMarkerCase& t : cases) {
        const QImage image = Render(
            40, 40, [&](TDKCanvas& c) { KSDisplayMarkerDrawSize(c, 20, 20, t.Shape, 3, false, false); });
        EXPECT_EQ(PaintedBounds(image), t.Bounds)
            << "shape " << t.Shape << ": got " << ToString(PaintedBounds(image)) << Dump(image);
        if (t.Count >= 0) {
            EXPECT_EQ(CountPainted(image), t.Count) << "shape " << t.Shape << Dump(image);
        }
    }
}

TEST(MarkerShapeTest, HighlightGrowsTheSymbolByOnePixel) {
    // The fifth argument, true here, grows the bounds by exactly one pixel on each side, from a
    // single pixel up to the star.
    for (TKSDisplayMarkerShape shape : {msPoint, msRectangle, msStar}) {
        const TRect plain = PaintedBounds(Render(
            40, 40, [&](TDKCanvas& c) { KSDisplayMarkerDrawSize(c, 20, 20, shape, 3, false, false); }));
        const TRect grown = PaintedBounds(
            Render(40, 40, [&](TDKCanvas& c) { KSDisplayMarkerDrawSize(c, 20, 20, shape, 3, true, false); }));
        EXPECT_EQ(grown, (TRect{plain.Left - 1, plain.Top - 1, plain.Right + 1, plain.Bottom + 1}))
            << "shape " << shape;
    }
}

TEST(MarkerShapeTest, VerticalDisplayTurnsTrianglesAndStrokes) {
    // With the last argument true, triangles and strokes turn a quarter-turn and paint exactly
    // what their partner shape paints in a normal display, while the diamond and cross stay as
    // they are.
    const std::vector<std::pair<TKSDisplayMarkerShape, TKSDisplayMarkerShape>> turned = {
        {msTriangleBelow, msTriangleRight},
        {msTriangleAbove, msTriangleLeft},
        {msHorizontalStroke, msVerticalStroke},
        {msDiamond, msDiamond},
        {msCross, msCross}};
    for (auto [vertical, normal] : turned) {
        const QImage a = Render(
            40, 40, [&](TDKCanvas& c) { KSDisplayMarkerDrawSize(c, 20, 20, vertical, 4, false, true); });
        const QImage b = Render(
            40, 40, [&](TDKCanvas& c) { KSDisplayMarkerDrawSize(c, 20, 20, normal, 4, false, false); });
        EXPECT_EQ(a, b) << "shape " << vertical << " in a vertical display" << Dump(a) << Dump(b);
    }
}

TEST(MarkerShapeTest, UnknownShapeDrawsNothing) {
    const QImage image = Render(40, 40, [](TDKCanvas& c) {
        // Even with the highlight flag set, a shape outside the listed ones paints no pixel.
        KSDisplayMarkerDrawSize(c, 20, 20, TKSDisplayMarkerShape(13), 3, true, false);
    });
    EXPECT_EQ(CountPainted(image), 0);
}

// Pixels that are neither the background nor a full pen or brush colour: blended edges.
int CountBlended(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const TAlphaColor c = Pixel(image, x, y);
            // A pixel that is neither background nor a full pen or brush colour can only come from
            // blending.
            n += c != Black && c != White && c != Red;
        }
    return n;
}

TDraw Antialiased(bool on, const TDraw& draw) {
    // The flag is set before the drawing runs, so it applies to every shape drawn in the lambda.
    return [on, draw](TDKCanvas& c) {
        c.SetAntialiased(on);
        draw(c);
    };
}

TEST(CanvasTest, AntialiasingBlendsSlantedEdgesOnly) {
    struct TCase {
        const char* Name;
        TDraw Draw;
    };
    const TCase slanted[] = {
        {"thin slanted line", [](TDKCanvas& c) { c.Line(2, 3, 37, 20); }},
        {"wide slanted line",
         [](TDKCanvas& c) {
             c.SetPenWidth(3);
             c.Line(2, 3, 37, 20);
         }},
        {"ellipse",
         [](TDKCanvas& c) {
             c.Ellipse({4, 4, 34, 22});
         }},
        {"triangle",
         [](TDKCanvas& c) {
             c.Polygon(std::vector<TPoint>{{3, 20}, {20, 2}, {36, 20}});
         }},
    };
    for (const TCase& t : slanted) {
        // Without smoothing no pixel is blended; with it each slanted shape must blend more than
        // 10 pixels, enough that a single stray pixel would not pass.
        EXPECT_EQ(CountBlended(Render(40, 24, Antialiased(false, t.Draw))), 0) << t.Name;
        EXPECT_GT(CountBlended(Render(40, 24, Antialiased(true, t.Draw))), 10) << t.Name;
    }
    // Lines along the axes and rectangles stay whole pixels, where they stood without smoothing.
    const TDraw straight = [](TDKCanvas& c) {
        c.Line(2, 5, 30, 5);
        c.Line(34, 2, 34, 20);
        c.Rectangle({4, 10, 20, 18});
    };
    const QImage on = Render(40, 24, Antialiased(true, straight));
    // With smoothing on, axis-aligned lines and rectangles paint the same pixels as with it off,
    // with no half-covered rows or columns.
    EXPECT_EQ(on, Render(40, 24, Antialiased(false, straight))) << Dump(on);
}

TEST(CanvasTest, RestoreStateBringsTheSmoothingBack) {
    const QImage image = Render(40, 24, [](TDKCanvas& c) {
        c.SaveState();
        c.SetAntialiased(true);
        c.RestoreState();
        // RestoreState puts back the smoothing flag that was off at SaveState, so the slanted line
        // drawn afterwards has no blended pixels.
        EXPECT_FALSE(c.GetAntialiased());
        c.Line(2, 3, 37, 20);
    });
    EXPECT_EQ(CountBlended(image), 0);
}

// At fractional and whole device pixel ratios lines and rectangles stay crisp (only whole device
// pixels of the pen and brush colours) and their device extents follow the ratio.
TEST(CanvasTest, FractionalRatiosKeepLinesCrisp) {
    const TDraw draw = [](TDKCanvas& c) {
        c.Line(2, 5, 30, 5);
        c.Line(34, 2, 34, 20);
        c.Rectangle({4, 10, 20, 18});
    };
    for (const double ratio : {1.25, 1.5, 2.0}) {
        const QImage device = Render(40, 24, draw, ratio);
        // The device image is the logical size times the ratio, rounded: 40 x 1.25 gives 50
        // columns.
        ASSERT_EQ(device.width(), std::lround(40 * ratio));
        EXPECT_EQ(CountBlended(device), 0) << ratio;
        const TRect painted = PaintedBounds(device);
        // Device bounds follow the logical ones, columns 2 to 34 and rows 2 to 19, times the ratio
        // within one device pixel.
        EXPECT_NEAR(painted.Left, 2 * ratio, 1) << ratio;
        EXPECT_NEAR(painted.Right, 35 * ratio, 1) << ratio;
        EXPECT_NEAR(painted.Top, 2 * ratio, 1) << ratio;
        EXPECT_NEAR(painted.Bottom, 20 * ratio, 1) << ratio;
        // The horizontal line is one logical pixel thick: its edges fall on whole device pixels,
        // so it covers the rows its ratio spans there (one or two at 1.25 and 1.5, two at 2).
        int rows = 0;
        // The samples are at x = 15 x ratio and above y = 9 x ratio, so they cross only the
        // horizontal line at y = 5, clear of the vertical line and the rectangle.
        for (int y = 0; y < int(9 * ratio); ++y)
            rows += Pixel(device, int(15 * ratio), y) == White;
        EXPECT_GE(rows, int(std::floor(ratio))) << ratio;
        EXPECT_LE(rows, int(std::ceil(ratio))) << ratio;
    }
}

TEST(CanvasTest, TextFollowsTheRatio) {
    const TRect logical = PaintedBounds(Render(40, 30, Text(2, 2, 0)));
    for (const double ratio : {1.25, 1.5, 2.0}) {
        const TRect device = PaintedBounds(Render(40, 30, Text(2, 2, 0), ratio));
        // The ink box scales with the ratio within 2 px in height and 3 px in width, allowing for
        // glyph edges that fall differently at each size.
        EXPECT_NEAR(device.Height(), ratio * logical.Height(), 2) << ratio;
        EXPECT_NEAR(device.Width(), ratio * logical.Width(), 3) << ratio;
    }
}

// Device pixel ratio 2: every logical pixel becomes a crisp 2 x 2 block.

TEST(CanvasTest, RatioTwoRendersCrispBlocks) {
    const TDraw draw = [](TDKCanvas& c) {
        c.Line(2, 5, 10, 5);
        c.Line(12, 1, 12, 9);
        c.Rectangle({1, 11, 6, 15});
        c.Line(1, 17, 7, 19);
    };
    const QImage logical = Render(16, 20, draw);
    const QImage device = Render(16, 20, draw, 2.0);
    ASSERT_EQ(device.width(), 32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 32; ++x) {
            // Device rows from 34 up are logical rows 17 to 19, where the slanted line is;
            // everywhere else each device pixel must equal the logical pixel at (x / 2, y / 2).
            if (y >= 34) { // the slanted line: only crisp, its steps may fall differently at 2x
                EXPECT_TRUE(Pixel(device, x, y) == Black || Pixel(device, x, y) == White) << x << "," << y;
            } else {
                EXPECT_EQ(Pixel(device, x, y), Pixel(logical, x / 2, y / 2)) << x << "," << y << Dump(device);
            }
        }
}

TEST(CanvasTest, RatioTwoRendersTextAtDeviceResolution) {
    const QImage logical = Render(40, 30, Text(2, 2, 0));
    const QImage device = Render(40, 30, Text(2, 2, 0), 2.0);
    const TRect a = PaintedBounds(logical);
    const TRect b = PaintedBounds(device);
    EXPECT_NEAR(b.Height(), 2 * a.Height(), 2);
    EXPECT_NEAR(b.Width(), 2 * a.Width(), 2);
    // Not an upscaled copy: some 2 x 2 block differs within itself.
    bool finer = false;
    // A 2 x 2 block whose pixels differ shows the glyphs were drawn at device resolution rather
    // than copied up from the logical image.
    for (int y = 0; y + 1 < device.height() && !finer; y += 2)
        for (int x = 0; x + 1 < device.width() && !finer; x += 2)
            finer = Pixel(device, x, y) != Pixel(device, x + 1, y) ||
                    Pixel(device, x, y) != Pixel(device, x, y + 1);
    EXPECT_TRUE(finer);
}

} // namespace
