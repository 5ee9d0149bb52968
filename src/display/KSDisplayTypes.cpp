/*
 * Holds the identifier lists for view align, navigate mode and zoom mode, and maps a view's Align
 * to the screen edge the layout uses; an axis on a vertical display gets a turned edge.
 */
#include "KSDisplayTypes.h"

// Each list follows its enum's order, so an enum value is its identifier's index.
const TDKIdentifiers KSViewAlignNames = {"vaTop", "vaBottom", "vaLeft", "vaRight"};
const TDKIdentifiers KSNavigateModeNames = {"nmZoom", "nmPan"};
const TDKIdentifiers KSZoomModeNames = {"zmBoth", "zmXAxis", "zmYAxis"};

TKSViewScreenAlign KSScreenAlign(TKSViewAlign align) {
    switch (align) {
    case vaBottom:
        return vsaBottom;
    case vaLeft:
        return vsaLeft;
    case vaRight:
        return vsaRight;
    // vaTop and any value outside the enum fall here.
    default:
        return vsaTop;
    }
}

TKSViewScreenAlign KSAxisScreenAlign(TKSViewAlign align, bool vertical) {
    if (!vertical)
        return KSScreenAlign(align);
    switch (align) {
    case vaTop:
        return vsaRight;
    case vaBottom:
        return vsaLeft;
    case vaLeft:
        return vsaBottom;
    // vaRight, and any value outside the enum, maps to vsaTop.
    default:
        return vsaTop;
    }
}
