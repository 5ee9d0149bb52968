#pragma once
// Counting what a rendering shows.

#include "DKTypes.h"

#include <QImage>

// The pixels of rectangle r (Left ... Right - 1, Top ... Bottom - 1) that show exactly colour.
inline int32_t CountColour(const QImage& image, const TRect& r, TAlphaColor colour) {
    int32_t count = 0;
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        for (int32_t x = r.Left; x < r.Right; ++x)
            count += TAlphaColor(image.pixel(x, y)) == colour;
    return count;
}
