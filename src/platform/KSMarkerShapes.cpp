/*
 * Draws the marker symbols at a pixel with the canvas's current pen and brush.
 * KSDisplayMarkerDrawSize computes the half-size and bounding box, then picks a shape. Plus,
 * cross, strokes and triangles are built from offsets through TMarkerFrame, so they turn with a
 * vertical display. Ellipse, rectangle, diamond and point use absolute coordinates; these shapes
 * are symmetric about the diagonal, so they need no exchange.
 */
#include "KSMarkerShapes.h"

#include <array>

const TDKIdentifiers KSDisplayMarkerShapeNames = {"msPoint",         "msEllipse",       "msRectangle",
                                                  "msDiamond",       "msPlus",          "msCross",
                                                  "msStar",          "msTriangleBelow", "msTriangleAbove",
                                                  "msTriangleRight", "msTriangleLeft",  "msHorizontalStroke",
                                                  "msVerticalStroke"};

namespace ks::detail {

// Places a shape given in offsets from the marker pixel, exchanging the offsets in a vertical display.
struct TMarkerFrame {
    int32_t X;
    int32_t Y;
    bool Vertical;
    // Swapping dx and dy mirrors across the diagonal through (X, Y). For example, (-s, 2s) becomes
    // (X + 2s, Y - s).
    TPoint At(int32_t dx, int32_t dy) const {
        return Vertical ? TPoint{X + dy, Y + dx} : TPoint{X + dx, Y + dy};
    }
};

void Stroke(TDKCanvas& canvas, TPoint from, TPoint to) {
    canvas.Line(from.X, from.Y, to.X, to.Y);
}

// Strokes end one pixel beyond the box's last pixel because LineTo leaves its end pixel.
void DrawPlus(TDKCanvas& canvas, const TMarkerFrame& f, int32_t s) {
    Stroke(canvas, f.At(-s, 0), f.At(s + 1, 0));
    Stroke(canvas, f.At(0, -s), f.At(0, s + 1));
}

void DrawCross(TDKCanvas& canvas, const TMarkerFrame& f, int32_t s) {
    Stroke(canvas, f.At(-s, -s), f.At(s + 1, s + 1));
    // With s = 2 the second diagonal runs from (2, -2) to (-3, 3), and its last drawn pixel is
    // (-2, 2).
    Stroke(canvas, f.At(s, -s), f.At(-s - 1, s + 1));
}

// The point shape is painted in the pen colour, not with the brush.
void DrawPoint(TDKCanvas& canvas, int32_t x, int32_t y, int32_t growth) {
    const TAlphaColor color = canvas.GetPen().Color;
    // Draws a (2 * growth + 1) square, so growth 0 gives the single pixel and growth 1 gives 3 x
    // 3.
    for (int32_t dy = -growth; dy <= growth; ++dy)
        for (int32_t dx = -growth; dx <= growth; ++dx)
            canvas.SetPixel(x + dx, y + dy, color);
}

void DrawTriangle(TDKCanvas& canvas, const TMarkerFrame& f, TPoint a, TPoint b) {
    // The apex is always the marker pixel. Both base corners pass through the frame, so the body
    // turns in a vertical display.
    const std::array<TPoint, 3> points = {f.At(0, 0), f.At(a.X, a.Y), f.At(b.X, b.Y)};
    canvas.Polygon(points);
}

} // namespace ks::detail

using namespace ks::detail;

void KSDisplayMarkerDrawSize(TDKCanvas& canvas, int32_t x, int32_t y, TKSDisplayMarkerShape shape,
                             uint32_t size, bool highlighted, bool vertical) {
    // s is the half-size. Highlighting adds one pixel on every side: size 3 highlighted gives s =
    // 4 and a 9 x 9 box.
    const int32_t s = int32_t(size) + (highlighted ? 1 : 0);
    const TMarkerFrame f{x, y, vertical};
    // Right and Bottom are exclusive, one past the last pixel of the box.
    const TRect box{x - s, y - s, x + s + 1, y + s + 1};
    switch (shape) {
    case msPoint:
        // The point ignores size; only highlighting changes it.
        DrawPoint(canvas, x, y, highlighted ? 1 : 0);
        break;
    case msEllipse:
        canvas.Ellipse(box);
        break;
    case msRectangle:
        canvas.Rectangle(box);
        break;
    case msDiamond: {
        // Subtracting 1 from Bottom and Right puts the lower and right corners on the box's last
        // pixels rather than past them.
        const std::array<TPoint, 4> points = {TPoint{x, box.Top}, TPoint{box.Left, y},
                                              TPoint{x, box.Bottom - 1}, TPoint{box.Right - 1, y}};
        canvas.Polygon(points);
        break;
    }
    case msPlus:
        DrawPlus(canvas, f, s);
        break;
    case msCross:
        DrawCross(canvas, f, s);
        break;
    case msStar:
        DrawPlus(canvas, f, s);
        DrawCross(canvas, f, s);
        break;
    case msTriangleBelow:
        // The base lies 2s away, so the triangle is twice as tall as it is half-wide.
        DrawTriangle(canvas, f, {-s, 2 * s}, {s, 2 * s});
        break;
    case msTriangleAbove:
        DrawTriangle(canvas, f, {-s, -2 * s}, {s, -2 * s});
        break;
    case msTriangleRight:
        DrawTriangle(canvas, f, {2 * s, -s}, {2 * s, s});
        break;
    case msTriangleLeft:
        DrawTriangle(canvas, f, {-2 * s, -s}, {-2 * s, s});
        break;
    case msHorizontalStroke:
        Stroke(canvas, f.At(-s, 0), f.At(s + 1, 0));
        break;
    case msVerticalStroke:
        Stroke(canvas, f.At(0, -s), f.At(0, s + 1));
        break;
    }
}
