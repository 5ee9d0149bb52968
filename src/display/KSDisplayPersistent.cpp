/*
 * Implements the display's settings objects. Trails and the grid line settings each own a font or
 * pen. A change to that font repaints the display; a change to that pen fires the grid line
 * settings' own Changed notification. Their setters copy a given font or pen into the owned one.
 * The zoom queries read the display's zoom control when it has one. Each class's static property
 * table lists its published settings with their defaults.
 */
#include "KSDisplayPersistent.h"

#include "KSDataDisplay.h"
#include "KSZoomControl.h"

// The display is both the owner and the source of the lock, so every setter here works under the
// display's lock.
TKSDisplayPersistent::TKSDisplayPersistent(TKSDataDisplay& display)
    : TDKPersistent(&display, &display.GetLock()), Display(display) {}

void TKSDisplayPersistent::InvalidateDisplay() {
    Display.InvalidateRefresh();
}

TKSDisplayTrails::TKSDisplayTrails(TKSDataDisplay& display)
    : TKSDisplayPersistent(display), Font(std::make_unique<TKSDisplayFont>(this, TDKFontData{})) {
    // Font changes bypass the setter path: the callback repaints the display directly.
    Font->OnChange = [this](TDKPersistentNotify*) { InvalidateDisplay(); };
}

TKSDisplayTrails::~TKSDisplayTrails() = default;

// A null font is ignored. Otherwise its data is copied into the owned font, whose OnChange then
// repaints; the given pointer is not kept.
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
    // Without a zoom control the display counts as not zoomed.
    const IKSZoomControl* zoom = GetDisplay().GetZoomControl();
    return zoom && zoom->IsZoomed();
}

// Zeros for a display without zoom control.
TKSRealRanges TKSDisplayZoom::GetRanges() const {
    TKSRealRanges ranges;
    if (const IKSZoomControl* zoom = GetDisplay().GetZoomControl())
        zoom->GetZoomedRanges(ranges.XMin, ranges.XMax, ranges.YMin, ranges.YMax);
    return ranges;
}
// Each of the four getters fetches all four ranges from the zoom control and keeps one.
double TKSDisplayZoom::GetXMin() const {
    return GetRanges().XMin;
}
double TKSDisplayZoom::GetXMax() const {
    return GetRanges().XMax;
}
double TKSDisplayZoom::GetYMin() const {
    return GetRanges().YMin;
}
double TKSDisplayZoom::GetYMax() const {
    return GetRanges().YMax;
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
    // Unlike Trails, a pen change is passed on as this object's own Changed, so whoever listens to
    // OnChange decides what to redraw.
    Pen->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSDisplayGridLineSettings::~TKSDisplayGridLineSettings() = default;

// A null pen is ignored; otherwise its data is copied into the owned pen.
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
