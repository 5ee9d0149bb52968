#include "KSDisplayButtonImages.h"

namespace ks::detail {
namespace {

constexpr QRgb Outside = 0xFFFF00FF; // not a template colour: stays transparent
constexpr QRgb Face = 0xFF000000;
constexpr QRgb Border = 0xFF808080;
constexpr QRgb Glyph = 0xFFFFFFFF;

// A button: the black face framed in the border colour, the corners left out.
void DrawButton(QImage& strip, int32_t left) {
    for (int32_t y = 0; y < KSButtonGlyphSize; ++y)
        for (int32_t x = 0; x < KSButtonGlyphSize; ++x) {
            const bool edgeX = x == 0 || x == KSButtonGlyphSize - 1;
            const bool edgeY = y == 0 || y == KSButtonGlyphSize - 1;
            strip.setPixel(left + x, y, edgeX && edgeY ? Outside : edgeX || edgeY ? Border : Face);
        }
}

// A filled triangle, pointing down or up, in the glyph colour.
void DrawArrow(QImage& strip, int32_t left, bool down) {
    for (int32_t row = 0; row < 5; ++row) {
        const int32_t y = down ? 5 + row : 10 - row;
        for (int32_t x = 4 + row; x <= 11 - row; ++x)
            strip.setPixel(left + x, y, Glyph);
    }
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

QImage KSButtonTemplateStrip() {
    QImage strip(KSButtonGlyphSize * KSButtonGlyphCount, KSButtonGlyphSize, QImage::Format_ARGB32);
    strip.fill(Outside);
    for (int32_t i = 0; i < KSButtonGlyphCount; ++i)
        DrawButton(strip, i * KSButtonGlyphSize);
    DrawArrow(strip, bgDown * KSButtonGlyphSize, true);
    DrawArrow(strip, bgUp * KSButtonGlyphSize, false);
    return strip;
}
