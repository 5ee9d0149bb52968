#pragma once
// The 16 x 16 glyph buttons shared by the toolbar, the legend's scroll buttons and the axis
// buttons: four image lists (normal, disabled, pressed, hover) cut from one template strip of
// KSButtonGlyphCount glyphs and recoloured from the template colours (white glyph, grey border,
// light grey mid tone, black face; blue marks border pixels that disabled buttons leave out).
// Thread contract: UI thread.

#include "DKImageList.h"

#include <cstdint>

// The glyphs of the strip, by index.
enum TKSButtonGlyph : int32_t {
    bgDown,
    bgUp,
    bgRun,
    bgHold,
    bgZoomIn,
    bgZoomOut,
    bgZoomOff,
    bgPrint,
    bgSave,
    bgCopy,
    bgSetup,
    bgZoomPrevious,
    bgZoomNext,
    bgXYZoom,
    bgZoomMode,
    bgPanMode,
    bgAxisX,
    bgAxisY
};
inline constexpr int32_t KSButtonGlyphCount = 18;
inline constexpr int32_t KSButtonGlyphSize = 16;

// The colours of the four lists.
struct TKSButtonColors {
    TAlphaColor Glyph = 0xFFFFFF00;
    TAlphaColor Border = 0xFF008000;
    TAlphaColor Face = 0xFF000000;
    TAlphaColor OverBorder = 0xFF00FF00;
    TAlphaColor OverFace = 0xFF008000;
    TAlphaColor DownBorder = 0xFFFFFF00;
    TAlphaColor DownFace = 0xFF808000;
    TAlphaColor Disabled = 0xFF008000;
};

// The template strip: KSButtonGlyphCount glyphs of KSButtonGlyphSize pixels side by side, drawn in
// the template colours (KSButtonGlyphs.cpp).
QImage KSButtonTemplateStrip();

// AssignColors: every glyph pixel (alpha forced opaque) becomes glyph (white), border (grey, and
// blue when replaceBlue), mid (light grey: the midpoint of glyph and face, with glyph's blue and
// red taken against face's red and blue), face (black), else transparent.
void KSAssignButtonColors(TDKImageList& list, TAlphaColor glyph, TAlphaColor border, TAlphaColor face,
                          bool replaceBlue);

class TKSDisplayButtonImages {
public:
    enum TKind { bikNormal, bikDisabled, bikPressed, bikHover };

    explicit TKSDisplayButtonImages(const TKSButtonColors& colors = {});

    // Reloads the four lists from the template and recolours them.
    void ReassignColors(const TKSButtonColors& colors);
    const TDKImageList& GetList(TKind kind) const { return Lists[kind]; }
    void Draw(TDKCanvas& canvas, TKind kind, int32_t glyph, int32_t x, int32_t y) const {
        Lists[kind].Draw(canvas, x, y, glyph);
    }
    int32_t GetWidth() const { return KSButtonGlyphSize; }
    int32_t GetHeight() const { return KSButtonGlyphSize; }

private:
    TDKImageList Lists[4] = {{KSButtonGlyphSize, KSButtonGlyphSize},
                             {KSButtonGlyphSize, KSButtonGlyphSize},
                             {KSButtonGlyphSize, KSButtonGlyphSize},
                             {KSButtonGlyphSize, KSButtonGlyphSize}};
};
