#include "KSDisplayButtonImages.h"

#include <algorithm>

namespace ks::detail {
namespace {

constexpr TAlphaColor White = 0xFFFFFFFF;
constexpr TAlphaColor Grey = 0xFF808080;
constexpr TAlphaColor LightGrey = 0xFFD3D3D3;
constexpr TAlphaColor Black = 0xFF000000;
constexpr TAlphaColor Blue = 0xFF0000FF;
// Template pixels of no other colour are not drawn.
constexpr TAlphaColor Transparent = 0;
// The strip is cut without a transparent colour of its own (no template pixel has this one):
// the recolouring decides what is transparent.
constexpr TAlphaColor NoKey = 0xFF010203;

uint32_t Byte(TAlphaColor c, int shift) {
    return (c >> shift) & 0xFF;
}

uint32_t Midpoint(uint32_t a, uint32_t b) {
    return std::min(a, b) + (std::max(a, b) - std::min(a, b)) / 2;
}

// Glyph's blue against face's red, and glyph's red against face's blue, as the template's mid
// tone was made.
TAlphaColor MidColour(TAlphaColor glyph, TAlphaColor face) {
    const uint32_t blue = Midpoint(Byte(glyph, 0), Byte(face, 16));
    const uint32_t green = Midpoint(Byte(glyph, 8), Byte(face, 8));
    const uint32_t red = Midpoint(Byte(glyph, 16), Byte(face, 0));
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

void KSAssignButtonColors(TDKImageList& list, TAlphaColor glyph, TAlphaColor border, TAlphaColor face,
                          bool replaceBlue) {
    const TAlphaColor mid = MidColour(glyph, face);
    list.MapColors([&](TAlphaColor pixel) {
        switch (pixel | 0xFF000000u) {
        case White:
            return glyph;
        case Grey:
            return border;
        case Blue:
            return replaceBlue ? border : Transparent;
        case LightGrey:
            return mid;
        case Black:
            return face;
        default:
            return Transparent;
        }
    });
}

TKSDisplayButtonImages::TKSDisplayButtonImages(const TKSButtonColors& colors) {
    ReassignColors(colors);
}

void TKSDisplayButtonImages::ReassignColors(const TKSButtonColors& colors) {
    const QImage strip = KSButtonTemplateStrip();
    for (TDKImageList& list : Lists) {
        list.Clear();
        list.AddStrip(strip, NoKey);
    }
    KSAssignButtonColors(Lists[bikNormal], colors.Glyph, colors.Border, colors.Face, true);
    KSAssignButtonColors(Lists[bikHover], colors.Glyph, colors.OverBorder, colors.OverFace, true);
    KSAssignButtonColors(Lists[bikPressed], colors.Glyph, colors.DownBorder, colors.DownFace, true);
    KSAssignButtonColors(Lists[bikDisabled], colors.Disabled, colors.Disabled, colors.Face, false);
}
