#include "KSDisplayPersistent.h"

#include "KSDataDisplay.h"

TKSDisplayPersistent::TKSDisplayPersistent(TKSDataDisplay& display)
    : TDKPersistent(&display, &display.GetLock()), Display(display) {}

void TKSDisplayPersistent::InvalidateDisplay() {
    Display.InvalidateRefresh();
}

TKSDisplayTrails::TKSDisplayTrails(TKSDataDisplay& display)
    : TKSDisplayPersistent(display), Font(std::make_unique<TKSDisplayFont>(this, TDKFontData{})) {
    Font->OnChange = [this](TDKPersistentNotify*) { InvalidateDisplay(); };
}

TKSDisplayTrails::~TKSDisplayTrails() = default;

void TKSDisplayTrails::SetFont(const TKSDisplayFont* value) {
    if (value)
        Font->Assign(*value);
}

const TDKClassProperties& TKSDisplayTrails::Properties() {
    using T = TKSDisplayTrails;
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistent>("TKSDisplayTrails")
                                                .Color("Color", &T::GetColor, &T::SetColor, 0xFFFFFFFFu)
                                                .Object("Font", &T::GetFont);
    return table;
}

const TDKClassProperties& TKSBasicDisplayZoom::Properties() {
    using T = TKSBasicDisplayZoom;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistent>("TKSBasicDisplayZoom")
            .Bool("MouseWheelEnabled", &T::GetMouseWheelEnabled, &T::SetMouseWheelEnabled, true);
    return table;
}

bool TKSDisplayZoom::IsZoomed() const {
    return GetDisplay().IsZoomed();
}

double TKSDisplayZoom::GetXMin() const {
    return GetDisplay().GetOldZoomRanges().XOldMin;
}
double TKSDisplayZoom::GetXMax() const {
    return GetDisplay().GetOldZoomRanges().XOldMax;
}
double TKSDisplayZoom::GetYMin() const {
    return GetDisplay().GetOldZoomRanges().YOldMin;
}
double TKSDisplayZoom::GetYMax() const {
    return GetDisplay().GetOldZoomRanges().YOldMax;
}

const TDKClassProperties& TKSDisplayZoom::Properties() {
    using T = TKSDisplayZoom;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSBasicDisplayZoom>("TKSDisplayZoom")
            .Bool("MouseZoom", &T::GetMouseZoom, &T::SetMouseZoom, true)
            .Bool("KeyboardZoom", &T::GetKeyboardZoom, &T::SetKeyboardZoom, true)
            .Color("SelectionColor", &T::GetSelectionColor, &T::SetSelectionColor, 0xFFFFFFFFu)
            .Bool("HoldOnZoom", &T::GetHoldOnZoom, &T::SetHoldOnZoom, true)
            .Bool("HoldOnPan", &T::GetHoldOnPan, &T::SetHoldOnPan, false)
            .Enum("Mode", &T::GetMode, &T::SetMode, zmBoth, KSZoomModeNames);
    return table;
}

const TDKClassProperties& TKSVisibleDisplayProperty::Properties() {
    using T = TKSVisibleDisplayProperty;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSVisibleDisplayProperty")
            .Bool("Visible", &T::GetVisible, &T::SetVisible, true);
    return table;
}

TKSDisplayGridLineSettings::TKSDisplayGridLineSettings(TDKPersistent* owner, const TDKPenData& defaultPen)
    : TKSVisibleDisplayProperty(owner), Pen(std::make_unique<TKSDisplayPen>(this, defaultPen)) {
    Pen->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSDisplayGridLineSettings::~TKSDisplayGridLineSettings() = default;

void TKSDisplayGridLineSettings::SetPen(const TKSDisplayPen* value) {
    if (value)
        Pen->Assign(*value);
}

const TDKClassProperties& TKSDisplayGridLineSettings::Properties() {
    using T = TKSDisplayGridLineSettings;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSVisibleDisplayProperty>("TKSDisplayGridLineSettings").Object("Pen", &T::GetPen);
    return table;
}
