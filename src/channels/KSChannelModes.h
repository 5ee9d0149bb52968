#pragma once
// The drawing modes of a channel and the bar geometry that plotting and hit testing share, so a bar
// is hit exactly where it is drawn. Thread contract: enumerations and pure functions.

#include "DKProperties.h"
#include "DKTypes.h"

#include <cstdint>

enum TKSScopeChannelMode { cmLine, cmStep, cmBar, cmPoint };
enum TKSChannelShadeMode { csmZero, csmTop, csmBottom };
// The symbols drawn at a channel's samples when its points are visible.
enum TKSScopePointsShape { psCircle, psSquare, psDiamond, psPlus, psCross, psStar };

extern const TDKIdentifiers KSScopeChannelModeNames;
extern const TDKIdentifiers KSChannelShadeModeNames;
extern const TDKIdentifiers KSScopePointsShapeNames;

// What a bar's rectangle depends on besides its plot point. Plot coordinates run along the X axis
// ("x") and across it ("y"); on a vertical scope they are the screen's y and x.
struct TKSBarGeometry {
    int32_t Width = 1; // b: the bar's extent along the X axis
    int32_t Extra = 0; // e: 1 when highlighted, so the highlighted bar frames the normal one
    TKSChannelShadeMode ShadeMode = csmZero;
    int32_t Base = 0; // the edge csmTop and csmBottom bars start from (plot y)
    int32_t Zero = 0; // the plot y of value 0, where csmZero bars start
    bool Vertical = false;
};

// The geometry of the bars of a channel of `width` drawn into `view` with the Y axis's offset over
// its zoomed range; highlighted bars are 2 pixels wider and 1 longer.
TKSBarGeometry KSBarGeometry(const TRect& view, double offsetY, bool vertical, bool yReversed,
                             TKSChannelShadeMode shadeMode, int32_t width, bool highlighted);

// The bar of plot point (x, y) in plot coordinates: Left/Right along the X axis, Top/Bottom across it
// (half-open, as canvas rectangles). A csmZero bar always covers the zero row, so a sample of value 0
// still draws a bar of height 1.
TRect KSBarPlotRect(const TKSBarGeometry& geometry, int32_t x, int32_t y);
// The same rectangle on the screen (exchanged on a vertical scope).
TRect KSBarRect(const TKSBarGeometry& geometry, int32_t x, int32_t y);
