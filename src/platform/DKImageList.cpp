/*
 * Builds and draws a list of glyphs that all share the list's size. AddStrip and ReplaceGlyph both
 * pass their source through MakeGlyph, which converts it to ARGB32, crops it to the list's box and
 * clears pixels of the transparent colour. MapColors then rewrites those stored pixels in place,
 * and Draw paints one glyph into a Width by Height box. GetGlyph and ReplaceGlyph throw for a bad
 * index through CheckIndex; Draw skips one silently.
 */
#include "DKImageList.h"

#include <algorithm>

namespace ks::detail {

constexpr TAlphaColor OpaqueAlpha = 0xFF000000;

} // namespace ks::detail

using namespace ks::detail;

// Clamping to at least 1 keeps AddStrip's loop advancing; a width of 0 becomes 1.
TDKImageList::TDKImageList(int32_t width, int32_t height)
    : Width(std::max(1, width)), Height(std::max(1, height)) {}

void TDKImageList::AddStrip(const QImage& strip, TAlphaColor transparent) {
    // With a strip 50 wide and Width 16, left takes 0, 16 and 32; at 48 the test fails because 48
    // + 16 > 50, so 3 glyphs are added and the last 2 columns are dropped.
    for (int32_t left = 0; left + Width <= strip.width(); left += Width)
        Glyphs.push_back(MakeGlyph(strip.copy(left, 0, Width, Height), transparent));
}

QImage TDKImageList::GetGlyph(int32_t index) const {
    CheckIndex(index);
    return Glyphs[size_t(index)];
}

void TDKImageList::ReplaceGlyph(int32_t index, const QImage& glyph, TAlphaColor transparent) {
    CheckIndex(index);
    Glyphs[size_t(index)] = MakeGlyph(glyph, transparent);
}

void TDKImageList::MapColors(const std::function<TAlphaColor(TAlphaColor)>& map) {
    for (QImage& glyph : Glyphs)
        for (int32_t y = 0; y < glyph.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
            for (int32_t x = 0; x < glyph.width(); ++x)
                line[x] = map(line[x]);
        }
}

void TDKImageList::Draw(TDKCanvas& canvas, int32_t x, int32_t y, int32_t index) const {
    if (index < 0 || index >= GetCount())
        return;
    canvas.DrawImage(Glyphs[size_t(index)], TRect{x, y, x + Width, y + Height});
}

void TDKImageList::CheckIndex(int32_t index) const {
    if (index < 0 || index >= GetCount())
        throw EListError(index);
}

// Glyphs are kept at the list's size so every index draws into the same box.
QImage TDKImageList::MakeGlyph(const QImage& source, TAlphaColor transparent) const {
    QImage glyph = source.convertToFormat(QImage::Format_ARGB32).copy(0, 0, Width, Height);
    // Forcing alpha to opaque on both sides ignores the source's alpha; with transparent
    // 0x00FF00FF the key is 0xFFFF00FF, and a pixel 0x80FF00FF matches.
    const TAlphaColor key = transparent | OpaqueAlpha;
    for (int32_t y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int32_t x = 0; x < glyph.width(); ++x)
            if ((line[x] | OpaqueAlpha) == key)
                line[x] = 0;
    }
    return glyph;
}
