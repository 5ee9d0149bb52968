#pragma once
// Where a box goes relative to an anchor point: nine modes, the horizontal side by ordinal div 3
// (left of, right of, centred on the anchor) and the vertical side by ordinal mod 3 (above, below,
// centred). Marker labels and the toolbar place themselves by it. Thread contract: pure functions.

#include "DKPersistent.h"
#include "DKProperties.h"
#include "DKTypes.h"

enum TKSCoordinateMode : int32_t {
    cmoLeftTop,
    cmoLeftBottom,
    cmoLeftCenter,
    cmoRightTop,
    cmoRightBottom,
    cmoRightCenter,
    cmoCenterTop,
    cmoCenterBottom,
    cmoCenterCenter
};
extern const TDKIdentifiers KSCoordinateModeNames;

// The top-left corner of a box of the given size placed at anchor by mode, kept offsetX and
// offsetY away from it: a box left of or above the anchor keeps the offset on its far side, one
// right of or below it on its near side; a centred box moves by the offset. Ordinals beyond
// cmoCenterCenter place the box as cmoCenterCenter.
TPoint KSCoordinateModeOrigin(TKSCoordinateMode mode, TPoint anchor, TPoint size, int32_t offsetX,
                              int32_t offsetY);

// A box anchored by a coordinate mode, CX and CY pixels away from its anchor; a change tells the
// owner through OnChange.
class TKSCoordinateOffset : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSCoordinateOffset(TDKPersistent* owner) : TDKPersistentNotify(owner) {}

    TKSCoordinateMode GetCoordinateMode() const { return CoordinateMode; }
    void SetCoordinateMode(TKSCoordinateMode value) {
        GetSetter().Setter(CoordinateMode, value, ChangeAction());
    }
    int32_t GetCX() const { return CX; }
    void SetCX(int32_t value) { GetSetter().Setter(CX, value, ChangeAction()); }
    int32_t GetCY() const { return CY; }
    void SetCY(int32_t value) { GetSetter().Setter(CY, value, ChangeAction()); }

private:
    TKSCoordinateMode CoordinateMode = cmoRightTop;
    int32_t CX = 3;
    int32_t CY = 3;
};
