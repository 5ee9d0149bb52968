#pragma once
// A list of equally sized glyphs drawn by index; pixels of the transparent colour are not drawn.
// Thread contract: UI thread.

#include "DKCanvas.h"

#include <QImage>

#include <functional>
#include <vector>

class TDKImageList {
public:
    TDKImageList(int32_t width, int32_t height);

    int32_t GetWidth() const { return Width; }
    int32_t GetHeight() const { return Height; }
    int32_t GetCount() const { return int32_t(Glyphs.size()); }
    void Clear() { Glyphs.clear(); }

    // Cuts a strip of glyphs standing side by side (a partial glyph at the right end is dropped);
    // pixels of the transparent colour (compared with alpha forced to opaque) become transparent.
    void AddStrip(const QImage& strip, TAlphaColor transparent);
    // A copy of glyph index (ARGB32, not premultiplied); throws EListError for an index that names
    // nothing.
    QImage GetGlyph(int32_t index) const;
    void ReplaceGlyph(int32_t index, const QImage& glyph, TAlphaColor transparent);
    // The recolouring hook: every pixel of every glyph is mapped (a result of 0 is transparent).
    void MapColors(const std::function<TAlphaColor(TAlphaColor)>& map);

    // Draws glyph index with its top-left at (x, y); an index that names nothing draws nothing.
    void Draw(TDKCanvas& canvas, int32_t x, int32_t y, int32_t index) const;

private:
    void CheckIndex(int32_t index) const;
    QImage MakeGlyph(const QImage& source, TAlphaColor transparent) const;

    int32_t Width;
    int32_t Height;
    std::vector<QImage> Glyphs;
};
