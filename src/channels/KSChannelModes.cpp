/*
 * Computes bar rectangles. KSBarGeometry fixes a channel's width, zero row and shade base once per
 * draw, and KSBarPlotRect and KSBarRect map each plot point through that geometry, so plotting and
 * hit testing get the same rectangle.
 */
#include "KSChannelModes.h"

#include "KSVector.h"

#include <algorithm>

// Each list is in its enum's order.
const TDKIdentifiers KSScopeChannelModeNames = {"cmLine", "cmStep", "cmBar", "cmPoint"};
const TDKIdentifiers KSChannelShadeModeNames = {"csmZero", "csmTop", "csmBottom"};
const TDKIdentifiers KSScopePointsShapeNames = {"psCircle", "psSquare", "psDiamond",
                                                "psPlus",   "psCross",  "psStar"};

TKSBarGeometry KSBarGeometry(const TRect& view, double offsetY, bool vertical, bool yReversed,
                             TKSChannelShadeMode shadeMode, int32_t width, bool highlighted) {
    TKSBarGeometry g;
    // A highlighted bar is 1 pixel wider on each side and 1 longer at its tip.
    g.Width = width + (highlighted ? 2 : 0);
    g.Extra = highlighted ? 1 : 0;
    g.ShadeMode = shadeMode;
    g.Vertical = vertical;
    // The row (column when vertical) the Y pixels place value 0 on.
    g.Zero = (vertical ? view.Right - 1 : view.Bottom) - ks::RoundToInt32(offsetY);
    // csmTop bars start at the view's top (left when vertical), csmBottom bars at the opposite edge;
    // a reversed Y axis exchanges the two.
    const bool fromStart = (shadeMode == csmTop) != yReversed;
    // Base is an edge for csmTop and csmBottom. For example, on a horizontal view with Top 10 and
    // Bottom 400, csmTop with an unreversed Y axis gives 10 and csmBottom gives 401.
    if (vertical)
        g.Base = fromStart ? view.Left : view.Right;
    else
        g.Base = fromStart ? view.Top : view.Bottom + 1;
    return g;
}

// Width 5 at x 10 spans 8 to 13; an even width of 4 spans 8 to 12. For csmZero with Zero 300 and
// no highlight, y 250 gives 250 to 301 and y 350 gives 300 to 351.
TRect KSBarPlotRect(const TKSBarGeometry& g, int32_t x, int32_t y) {
    TRect r;
    r.Left = x - g.Width / 2;
    r.Right = x + g.Width - g.Width / 2;
    if (g.ShadeMode != csmZero) {
        const int32_t tip = y - g.Extra;
        r.Top = std::min(g.Base, tip);
        r.Bottom = std::max(g.Base, tip);
    } else if (y < g.Zero) {
        r.Top = y - g.Extra;
        r.Bottom = g.Zero + 1;
    } else {
        r.Top = g.Zero;
        r.Bottom = y + g.Extra + 1;
    }
    return r;
}

// Exchanges the edges for a vertical scope, the same way the links' ToScreen does.
TRect KSBarRect(const TKSBarGeometry& g, int32_t x, int32_t y) {
    const TRect r = KSBarPlotRect(g, x, y);
    return g.Vertical ? TRect{r.Top, r.Left, r.Bottom, r.Right} : r;
}
