#pragma once
// Enumerations shared by the displays, their views and their items, with the identifiers the
// form format writes for them.

#include "DKProperties.h"

#include <cstdint>

// The edge a sized view is attached to, as the user sets it.
enum TKSViewAlign : int32_t { vaTop, vaBottom, vaLeft, vaRight };
// Where the layout puts a view on the screen; the client view takes what the others leave.
enum TKSViewScreenAlign : int32_t { vsaTop, vsaBottom, vsaLeft, vsaRight, vsaClient };
// What a mouse drag in the data view does.
enum TKSDisplayNavigateMode : int32_t { nmZoom, nmPan };
// The layer an item or view is asked to draw in a paint pass.
enum TKSDisplayDrawPart : int32_t { ddpBackground, ddpForeground, ddpFeatures, ddpText };
// Which directions the rubber band and the wheel zoom.
enum TKSDisplayZoomMode : int32_t { zmBoth, zmXAxis, zmYAxis };
// The window width a wheel notch multiplies by: up zooms in, down zooms out.
inline constexpr double KSWheelUpFactor = 0.9;
inline constexpr double KSWheelDownFactor = 1.1;
// What changed a zoom window (OnZoomChanged, the zoom pins).
enum TKSZoomOperation : int32_t { zoUndo, zoRedo, zoMousePan, zoMouseWheel, zoZoom, zoZoomOff };

// The zoomed data ranges of the main X and Y axes before and after a zoom change.
struct TKSRealRanges {
    double XOldMin = 0.0;
    double YOldMin = 0.0;
    double XOldMax = 0.0;
    double YOldMax = 0.0;
    double XMin = 0.0;
    double YMin = 0.0;
    double XMax = 0.0;
    double YMax = 0.0;
};

extern const TDKIdentifiers KSViewAlignNames;
extern const TDKIdentifiers KSNavigateModeNames;
extern const TDKIdentifiers KSZoomModeNames;

// The screen edge of an axis: a vertical display turns the plot, so the axes' edges turn with it
// (top → right, bottom → left, left → bottom, right → top).
TKSViewScreenAlign KSAxisScreenAlign(TKSViewAlign align, bool vertical);
// The screen edge of any other sized view: its Align one to one.
TKSViewScreenAlign KSScreenAlign(TKSViewAlign align);
