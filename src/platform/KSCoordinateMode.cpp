/*
 * Places a box of a given size next to an anchor point by one of nine coordinate modes, and
 * publishes a persistent offset setting made of a mode and two pixel distances.
 * KSCoordinateModeOrigin clamps the mode, splits its ordinal into a horizontal and a vertical
 * side, and resolves each axis separately with PlaceAlong.
 */
#include "KSCoordinateMode.h"

#include <algorithm>

const TDKIdentifiers KSCoordinateModeNames = {"cmoLeftTop",   "cmoLeftBottom",   "cmoLeftCenter",
                                              "cmoRightTop",  "cmoRightBottom",  "cmoRightCenter",
                                              "cmoCenterTop", "cmoCenterBottom", "cmoCenterCenter"};

namespace ks::detail {

// One coordinate: before the anchor (left, top), after it, or centred on it.
int32_t PlaceAlong(int32_t side, int32_t anchor, int32_t size, int32_t offset) {
    // Example with anchor 100, size 20, offset 3: side 0 gives 77, so the box spans 77 to 96 and
    // ends 3 pixels before the anchor; side 1 gives 103; side 2 gives 100 - 10 + 3 = 93.
    switch (side) {
    case 0:
        return anchor - size - offset;
    case 1:
        return anchor + offset;
    default:
        return anchor - size / 2 + offset;
    }
}

} // namespace ks::detail

using namespace ks::detail;

TPoint KSCoordinateModeOrigin(TKSCoordinateMode mode, TPoint anchor, TPoint size, int32_t offsetX,
                              int32_t offsetY) {
    // Negative ordinals become cmoLeftTop. cmoRightTop (3) gives side 1 on X and side 0 on Y, so
    // anchor (100, 50), size (20, 10), offset 3 gives origin (103, 37).
    const int32_t ordinal = std::clamp<int32_t>(mode, cmoLeftTop, cmoCenterCenter);
    return {PlaceAlong(ordinal / 3, anchor.X, size.X, offsetX),
            PlaceAlong(ordinal % 3, anchor.Y, size.Y, offsetY)};
}

const TDKClassProperties& TKSCoordinateOffset::Properties() {
    using T = TKSCoordinateOffset;
    // The defaults given here (cmoRightTop, 3, 3) match the field initialisers, so a fresh offset
    // stores nothing.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSCoordinateOffset")
            .Enum("CoordinateMode", &T::GetCoordinateMode, &T::SetCoordinateMode, cmoRightTop,
                  KSCoordinateModeNames)
            .Int32("CX", &T::GetCX, &T::SetCX, 3)
            .Int32("CY", &T::GetCY, &T::SetCY, 3);
    return table;
}
