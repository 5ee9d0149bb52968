#pragma once
// The marker symbols of markers, cursor crossings and legend samples, drawn with the canvas's
// current pen and brush. Thread contract: that of the canvas.

#include "DKCanvas.h"
#include "DKProperties.h"

#include <cstdint>

// Marker shapes by number; the triangles are named after where their body lies from the point.
enum TKSDisplayMarkerShape : int32_t {
    msPoint,            // 0: the pixel itself in the pen colour
    msEllipse,          // 1
    msRectangle,        // 2
    msDiamond,          // 3
    msPlus,             // 4
    msCross,            // 5
    msStar,             // 6: plus and cross
    msTriangleBelow,    // 7: (x, y), (x - s, y + 2s), (x + s, y + 2s)
    msTriangleAbove,    // 8: (x, y), (x - s, y - 2s), (x + s, y - 2s)
    msTriangleRight,    // 9: (x, y), (x + 2s, y - s), (x + 2s, y + s)
    msTriangleLeft,     // 10: (x, y), (x - 2s, y - s), (x - 2s, y + s)
    msHorizontalStroke, // 11
    msVerticalStroke    // 12
};
extern const TDKIdentifiers KSDisplayMarkerShapeNames;

// Draws the shape around pixel (x, y) in the box (x - size, y - size) to (x + size + 1, y + size + 1).
// Highlighted symbols grow by one pixel on every side (a point becomes a 3 x 3 square). In a
// vertical display the symbol is mirrored across the diagonal through (x, y), so the triangles and
// strokes turn a quarter turn with the axes. Shapes beyond msVerticalStroke draw nothing.
void KSDisplayMarkerDrawSize(TDKCanvas& canvas, int32_t x, int32_t y, TKSDisplayMarkerShape shape,
                             uint32_t size, bool highlighted, bool vertical);
