/*
 * Implements the axis views of a data display: an optional axis that caches its automatic tick
 * step, a tracking axis that adds tick settings and a mouse-position marker, and the full display
 * axis with its ends, zoom, pan, wheel, title button, tick and grid drawing, plus X and Y kinds.
 * The display axis reads three value spaces (data, real scale, tick scale) through cached pairs
 * Data, Real and Tick, each holding a full and a zoomed range; RangeChanged drops all of them
 * together with the step and layout. Zoom requests pass through Zoom(), which lets the display's
 * zoom control wrap them when present; SetZoomWindow then stores a corrected window under the
 * display lock's change token, and the zoom pin forwards the operation. Pixel mapping uses the
 * zoomed tick range over the data view rect, and tick marks and grid ticks are rebuilt only when a
 * key of their inputs changes.
 */
#include "KSDisplayAxis.h"

#include "DKCanvas.h"
#include "KSAxisToolBar.h"
#include "KSTickText.h"
#include "KSZoomPin.h"
#include "KSZoomWindow.h"
#include "display/KSDataDisplay.h"
#include "display/KSZoomControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Names of the scale modes in enum order, used by the ScaleMode property of both the X and Y
// kinds.
const TDKIdentifiers KSScaleModeNames = {"smLinear", "smLogarithmic", "smLogDecascale"};

namespace ks::detail {

// Default font of the axis tick texts.
const TDKFontData AxisFont{"Arial", 8, 0, 0xFFFFFFFF};

// Spans of a rectangle as the view model counts them (one pixel less than the edges' distance).
int32_t SpanWidth(const TRect& r) {
    // Example: Left 10, Right 110 gives 99; an empty or inverted rect gives 0 instead of a
    // negative span.
    return std::max(0, r.Right - r.Left - 1);
}
int32_t SpanHeight(const TRect& r) {
    return std::max(0, r.Bottom - r.Top - 1);
}

} // namespace ks::detail

using namespace ks::detail;

// --- TKSOptionalAxis ---

TKSStepInput TKSOptionalAxis::GetStepInput() const {
    // GetStepRange chooses the space: zoomed data on a Y axis, zoomed tick scale on an X axis.
    const TKSValuePair range = GetStepRange();
    return {range.Min,
            range.Max,
            GetDimentionLength(),
            GetWidth(),
            GetIntScaleMode(),
            GetMinScaleLineDistance(),
            double(GetMaxTextLength())};
}

double TKSOptionalAxis::GetRangeWidth(bool log) const {
    const TKSValuePair range = GetStepRange();
    return KSGetRangeWidth(range.Min, range.Max, log);
}

bool TKSOptionalAxis::IsValidStep() const {
    // The cached step is trusted only when range, dimension length and scale mode match the key;
    // the view width counts only as zero or nonzero.
    if (!StepValid)
        return false;
    const TKSValuePair range = GetStepRange();
    return range.Min == StepKey.Min && range.Max == StepKey.Max &&
           GetDimentionLength() == StepKey.DimensionLength && GetIntScaleMode() == StepKey.ScaleMode &&
           (GetWidth() == 0) == (StepKey.ViewWidth == 0);
}

double TKSOptionalAxis::ComputeValueStep() {
    return KSComputeValueStep(GetStepInput());
}

double TKSOptionalAxis::ValidateStep(double step, TKSMajorTicksMode mode, bool decascaleExempt) {
    return KSValidateStep(step, mode, decascaleExempt, GetStepInput());
}

// Only the automatic mode caches; user steps are validated again on every call.
double TKSOptionalAxis::GetStep() {
    const TKSMajorTicksMode mode = GetMajorTicksMode();
    if (mode != mtmAuto)
        return ValidateStep(GetUserStep(), mode, false);
    if (IsValidStep())
        return Step;
    // The key is stored together with the step so the next IsValidStep compares against the inputs
    // this step came from.
    StepKey = GetStepInput();
    Step = KSComputeValueStep(StepKey);
    StepValid = true;
    return Step;
}

// --- TKSTrackingOptionalAxis ---

TKSTrackingOptionalAxis::TKSTrackingOptionalAxis(TKSDataDisplay& display, TKSViewAlign defaultAlign,
                                                 TDKPersistent* owner)
    : TKSOptionalAxis(display, defaultAlign, owner), MajorTicks(std::make_unique<TKSMajorTicks>(this)),
      MinorTicks(std::make_unique<TKSMinorTicks>(this)) {
    // A change to either tick setting drops the cached step and repaints the display.
    MajorTicks->OnChange = [this](TDKPersistentNotify*) { InvalidateAxis(); };
    MinorTicks->OnChange = [this](TDKPersistentNotify*) { InvalidateAxis(); };
}

TKSTrackingOptionalAxis::~TKSTrackingOptionalAxis() = default;

void TKSTrackingOptionalAxis::DrawMouseMarker(TDKCanvas& canvas, TKSAxisSide side, TPoint mouse,
                                              int32_t length) {
    // Each marker line starts a few pixels in from the edge facing the data and reaches length
    // pixels in; for asTop it runs from r.Bottom - 5 up to r.Bottom - length.
    const TRect r = GetDrawRect();
    canvas.SetPen(TDKPenData{TrackColor, 1, sdSolid, bkSolid});
    switch (side) {
    case asTop:
        canvas.Line(mouse.X, r.Bottom - 5, mouse.X, r.Bottom - length);
        break;
    case asBottom:
        canvas.Line(mouse.X, r.Top + 5, mouse.X, r.Top + length);
        break;
    case asLeft:
        canvas.Line(r.Right - length, mouse.Y, r.Right - 4, mouse.Y);
        break;
    case asRight:
        canvas.Line(r.Left + length, mouse.Y, r.Left + 4, mouse.Y);
        break;
    }
}

void TKSTrackingOptionalAxis::SetTrackCursor(bool value) {
    GetSetter().Setter(TrackCursor, value, RefreshAction());
}

void TKSTrackingOptionalAxis::SetTrackColor(TAlphaColor value) {
    GetSetter().Setter(TrackColor, value, RefreshAction());
}

// The step is dropped before the refresh so the repaint computes a fresh one.
void TKSTrackingOptionalAxis::InvalidateAxis() {
    InvalidateStep();
    GetDisplay().InvalidateRefresh();
}

void TKSTrackingOptionalAxis::WalkTicks(bool farEdge, bool allTicks, bool decascale,
                                        std::vector<TKSTick>& ticks) {
    KSWalkTicks(GetTickWalk(farEdge, allTicks, decascale), GetCustomStepFunc(), ticks);
}

// Collects everything the tick walk needs into one value; the pixel limits follow the axis
// direction inside the tick area, and the far edge is the bottom or right edge.
TKSTickWalk TKSTrackingOptionalAxis::GetTickWalk(bool farEdge, bool allTicks, bool decascale) {
    const TKSValuePair range = GetTickRange();
    const TRect area = GetTickArea();
    const bool vertical = GetIsVertical();
    TKSTickWalk walk;
    walk.StepInput = GetStepInput();
    walk.Step = GetStep();
    walk.Mode = GetMajorTicksMode();
    walk.Min = range.Min;
    walk.Max = range.Max;
    walk.Info = GetTickScaleInfo();
    walk.FarEdge = farEdge;
    walk.FarEdgePixel = vertical ? area.Bottom : area.Right;
    walk.LimitLow = vertical ? area.Top : area.Left;
    walk.LimitHigh = vertical ? area.Bottom : area.Right;
    walk.Up = GetUseUpTickLines();
    walk.DecascaleFlag = decascale;
    walk.AllTicks = allTicks;
    // Labels are spaced by the longest tick text, as used for the step.
    walk.Spacing = walk.StepInput.MaxTextLength;
    walk.StartAuto = MajorTicks->GetStartFrom()->GetMode() == mtmAuto;
    walk.StartFrom = MajorTicks->GetStartFrom()->GetStartFrom();
    walk.MinorCount = MinorTicks->GetCount();
    return walk;
}

TKSCustomStepFunc TKSTrackingOptionalAxis::GetCustomStepFunc() {
    // Without a handler the walk gets no function and uses its own step.
    if (!OnCustomStep)
        return nullptr;
    return [this](double value, double& step, bool& draw) { OnCustomStep(this, value, step, draw); };
}

const TDKClassProperties& TKSTrackingOptionalAxis::Properties() {
    using T = TKSTrackingOptionalAxis;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSOptionalView>("TKSTrackingOptionalAxis")
            .Bool("TrackCursor", &T::GetTrackCursor, &T::SetTrackCursor, true)
            .Color("TrackColor", &T::GetTrackColor, &T::SetTrackColor, 0xFFFF0000u)
            .Object("MajorTicks", &T::GetMajorTicks)
            .Object("MinorTicks", &T::GetMinorTicks);
    return table;
}

// --- TKSDisplayAxis ---

TKSDisplayAxis::TKSDisplayAxis(TKSDataDisplay& display, TKSViewAlign defaultAlign, TEndDefaults defaults,
                               TDKPersistent* owner)
    : TKSTrackingOptionalAxis(display, defaultAlign, owner),
      Min(std::make_unique<TKSAxisValue>(this, defaults.MinValue, defaults.MinValue, 0.0)),
      Max(std::make_unique<TKSMaxAxisValue>(this, defaults.MaxValue, defaults.MaxValue, defaults.MaxTick)),
      Format(std::make_unique<TKSAxisFormat>(this)), Font(std::make_unique<TKSDisplayFont>(this, AxisFont)),
      Zooming(std::make_unique<TKSDisplayAxisZoom>(display)),
      AxisLabel(std::make_unique<TKSDisplayTitleLabel>(this)), ZoomPin(std::make_unique<TKSZoomPin>(*this)),
      Data(MakePair(&TKSDisplayAxis::GetDataFullMin, &TKSDisplayAxis::GetDataFullMax,
                    &TKSDisplayAxis::GetDataZoomedMin, &TKSDisplayAxis::GetDataZoomedMax, false)),
      Real(MakePair(&TKSDisplayAxis::GetScaleFullRealMin, &TKSDisplayAxis::GetScaleFullRealMax,
                    &TKSDisplayAxis::GetScaleZoomedRealMin, &TKSDisplayAxis::GetScaleZoomedRealMax, false)),
      Tick(MakePair(&TKSDisplayAxis::GetScaleFullTickMin, &TKSDisplayAxis::GetScaleFullTickMax,
                    &TKSDisplayAxis::GetScaleZoomedTickMin, &TKSDisplayAxis::GetScaleZoomedTickMax, true)) {
    // Ends change the whole range; format, font and label only change text sizes, so they drop the
    // step and layout but keep the value caches.
    auto range = [this](TDKPersistentNotify*) { RangeChanged(); };
    auto layout = [this](TDKPersistentNotify*) {
        InvalidateStep();
        InvalidateRecalc();
    };
    Min->OnChange = range;
    Max->OnChange = range;
    Format->OnChange = layout;
    Font->OnChange = layout;
    AxisLabel->OnChange = layout;
    // The button, toolbar and registration in the display's axis list come after all members above
    // exist, since the toolbar is built from this axis.
    Button = std::make_unique<TKSViewButtonSettings>(this);
    Button->OnChange = [this](TDKPersistentNotify*) { GetDisplay().InvalidateRefresh(); };
    ToolBar = std::make_unique<TKSAxisToolBar>(*this);
    GetDisplay().GetAxes().Add(this);
}

TKSDisplayAxis::~TKSDisplayAxis() {
    // Deliveries into the pin use the axis: the pin goes first.
    ZoomPin.reset();
    // Leaving the display's axis list before detaching dependants keeps the display from reaching
    // this axis while it is being torn down.
    GetDisplay().GetAxes().Remove(this);
    // Dependants fall back to the main axes; copies, because they leave the lists as they go.
    for (IKSAxisChannel* channel : std::vector<IKSAxisChannel*>(ChannelLinks))
        channel->RemoveAxis(*this);
    for (IKSAxisElement* element : std::vector<IKSAxisElement*>(Elements))
        element->RemoveAxis(*this);
}

// Builds the full and zoomed pair of one value space from four const getters. Only the tick space
// (tick true) gets change handlers, on its full min and max, so each recomputation of the full
// tick range reports its shift through ScaleMinChange and ScaleMaxChange; zoomed values never
// report.
TKSLimitCachedMinMaxValue TKSDisplayAxis::MakePair(double (TKSDisplayAxis::*min)() const,
                                                   double (TKSDisplayAxis::*max)() const,
                                                   double (TKSDisplayAxis::*zoomedMin)() const,
                                                   double (TKSDisplayAxis::*zoomedMax)() const, bool tick) {
    auto get = [this](double (TKSDisplayAxis::*getter)() const) {
        return [this, getter] { return (this->*getter)(); };
    };
    TKSDisplayCachedValue::TChangeHandler minChange, maxChange;
    if (tick) {
        minChange = [this](double change) { ScaleMinChange(change); };
        maxChange = [this](double change) { ScaleMaxChange(change); };
    }
    return {{TKSDisplayCachedValue(get(min), minChange), TKSDisplayCachedValue(get(max), maxChange)},
            {TKSDisplayCachedValue(get(zoomedMin)), TKSDisplayCachedValue(get(zoomedMax))}};
}

// Min is read before max; KSFiniteRange then turns the two into the pair returned.
TKSValuePair TKSDisplayAxis::Read(TKSScaleCachedMinMaxValue& pair) {
    const double min = pair.Min.Get();
    return KSFiniteRange(min, pair.Max.Get());
}

void TKSDisplayAxis::SetColor(TAlphaColor value) {
    GetSetter().Setter(Color, value, RefreshAction());
}

TRect TKSDisplayAxis::GetTickArea() const {
    return GetDisplay().GetDataViewRect();
}

void TKSDisplayAxis::InvalidateMinMaxCache() {
    // All three spaces are dropped together because the real and tick getters read the data pair.
    Data.Invalidate();
    Real.Invalidate();
    Tick.Invalidate();
}

void TKSDisplayAxis::RangeChanged() {
    InvalidateMinMaxCache();
    InvalidateStep();
    InvalidateRecalc();
}

// Moves the window without correction: delta 5 turns 10..20 into 15..25. Only the zoomed caches
// are dropped; the full ranges and the step stay valid.
void TKSDisplayAxis::ShiftZoomWindow(double delta) {
    ZoomMin += delta;
    ZoomMax += delta;
    Data.Zoomed.Invalidate();
    Real.Zoomed.Invalidate();
    Tick.Zoomed.Invalidate();
}

void TKSDisplayAxis::SetZoomedCaching(bool value) {
    // The real space keeps caching, as only data and tick zoomed values are switched.
    Data.Zoomed.SetCaching(value);
    Tick.Zoomed.SetCaching(value);
}

void TKSDisplayAxis::SetIntScaleMode(TKSScaleMode value) {
    // Scale mode and reversal change every mapping, so they take the full RangeChanged path.
    GetSetter().Setter(ScaleMode, value, [this] { RangeChanged(); });
}

void TKSDisplayAxis::SetReversed(bool value) {
    GetSetter().Setter(Reversed, value, [this] { RangeChanged(); });
}

// --- zoom ---

TKSZoomLimits TKSDisplayAxis::GetZoomLimits() const {
    // Six bounds in a fixed order: the Min end's low and high, the Max end's low and high, then
    // the width limits from the zoom settings.
    auto bound = [](const TKSDisplayOptionalValue* limit) {
        return TKSZoomBound{limit->GetEnabled(), limit->GetValue()};
    };
    const TKSDisplayValueRange& low = *Min->GetRange();
    const TKSDisplayValueRange& high = *Max->GetRange();
    const TKSDisplayValueRange& width = *Zooming->GetRange();
    return {bound(low.GetLow()),   bound(low.GetHigh()),  bound(high.GetLow()),
            bound(high.GetHigh()), bound(width.GetLow()), bound(width.GetHigh())};
}

void TKSDisplayAxis::SetZoomWindow(double min, double max) {
    // The token is held through storing, correction and invalidation, so the change is made as one
    // under the display lock.
    TDKLockToken token = GetLock().ChangeToken();
    // The window is made finite first, then corrected against the limits; Zoomed is set even when
    // the corrected window equals the full range.
    const TKSValuePair window = KSFiniteRange(min, max);
    ZoomMin = window.Min;
    ZoomMax = window.Max;
    CorrectMinMax();
    Zoomed = true;
    RangeChanged();
}

void TKSDisplayAxis::CorrectMinMax() {
    const TKSValuePair window = KSCorrectZoomWindow({ZoomMin, ZoomMax}, GetZoomLimits());
    ZoomMin = window.Min;
    ZoomMax = window.Max;
}

void TKSDisplayAxis::IntZoom(double factor, TKSZoomOperation op) {
    // The factor is adjusted against the current zoomed width; ZoomIn passes 0.5 and ZoomOut 2.0.
    // When KSScaleZoomWindow gives no window nothing changes and the pin is not told.
    const TKSValuePair zoomed = GetTickZoomed();
    AdjustZoomFactor(zoomed.Max - zoomed.Min, factor);
    const std::optional<TKSValuePair> window = KSScaleZoomWindow(zoomed, factor);
    if (!window)
        return;
    SetZoomWindow(window->Min, window->Max);
    ZoomPin->SendZoom(op);
}

void TKSDisplayAxis::IntZoomToScale(double a, double b, TKSZoomOperation op, bool notifyPin) {
    const std::optional<TKSValuePair> request = KSZoomRequest(a, b);
    if (!request)
        return;
    {
        TDKLockToken token = GetLock().ChangeToken();
        TKSValuePair window = *request;
        if (GetRestrictMinMax())
            window = KSRestrictZoomWindow(window, DataToScaleTick(GetRealFull().Min));
        SetZoomWindow(window.Min, window.Max);
    }
    if (notifyPin)
        ZoomPin->SendZoom(op);
}

void TKSDisplayAxis::BasicZoomOff() {
    TDKLockToken token = GetLock().ChangeToken();
    // ZoomMin and ZoomMax are kept; with Zoomed false the zoomed getters return the full range.
    Zoomed = false;
    RangeChanged();
}

void TKSDisplayAxis::IntZoomOff() {
    BasicZoomOff();
    ZoomPin->SendZoom(zoZoomOff);
}

void TKSDisplayAxis::GetInternalZoomTo(double& min, double& max) const {
    const TKSValuePair window = GetTickZoomed();
    min = window.Min;
    max = window.Max;
}

// Without a zoom controller (a display that is no chart) the change only applies.
void TKSDisplayAxis::Zoom(TKSZoomChange change, const std::function<void()>& apply) {
    // The control gets a callback that applies the change and reports success; without a control
    // the change is applied directly.
    if (IKSZoomControl* zoom = GetDisplay().GetZoomControl())
        return zoom->Change(change, [&apply] {
            apply();
            return true;
        });
    apply();
}

void TKSDisplayAxis::ZoomFromPeer(TKSZoomOperation op, double min, double max) {
    // A peer's zoom off saves no undo and does not go back out through the pin.
    if (op == zoZoomOff)
        return Zoom({}, [this] { BasicZoomOff(); });
    // Only a plain zoom from a peer saves undo; notifyPin false keeps the window from being sent
    // back to the pins.
    Zoom({op == zoZoom ? TKSZoomUndo::Save : TKSZoomUndo::None, std::nullopt},
         [&] { IntZoomToScale(min, max, op, false); });
}

void TKSDisplayAxis::ZoomIn() {
    ZoomBy(0.5);
}

void TKSDisplayAxis::ZoomOut() {
    ZoomBy(2.0);
}

void TKSDisplayAxis::ZoomBy(double factor, bool saveUndo) {
    Zoom({saveUndo ? TKSZoomUndo::Save : TKSZoomUndo::None, zoZoom}, [&] { IntZoom(factor, zoZoom); });
}

void TKSDisplayAxis::ZoomTo(double min, double max, bool saveUndo) {
    // An invalid request returns before Zoom, so no undo entry is saved for it.
    if (!KSZoomRequest(min, max))
        return;
    Zoom({saveUndo ? TKSZoomUndo::Save : TKSZoomUndo::None, zoZoom},
         [&] { IntZoomToScale(min, max, zoZoom, true); });
}

void TKSDisplayAxis::ZoomToData(double min, double max, bool saveUndo) {
    // Converts both ends from data units into tick units before zooming.
    ZoomTo(DataToScaleTick(min), DataToScaleTick(max), saveUndo);
}

void TKSDisplayAxis::ZoomOff() {
    Zoom({TKSZoomUndo::Save, std::nullopt}, [this] { IntZoomOff(); });
}

bool TKSDisplayAxis::GetCanZoomIn() const {
    return KSCanZoomIn(GetTickZoomed(), GetZoomLimits());
}

bool TKSDisplayAxis::GetCanZoomOut() const {
    return KSCanZoomOut(GetTickZoomed(), GetZoomLimits());
}

void TKSDisplayAxis::AdjustOffset(double& delta) const {
    // The requested shift is replaced in place by the one the zoom limits allow.
    delta = KSLimitZoomShift(GetTickZoomed(), delta, GetZoomLimits());
}

// --- wheel ---

void TKSDisplayAxis::MouseWheelZoomInt(TPoint point, double factor) {
    // Zooms around the pointer: the window and its width are read, the factor adjusted, then the
    // pointer's place between the data view's start and end pixels decides how the new window
    // divides around it.
    const TKSValuePair window = GetTickZoomed();
    const double range = window.Max - window.Min;
    AdjustZoomFactor(range, factor);
    const TRect r = GetDisplay().GetDataViewRect();
    const bool vertical = GetIsVertical();
    const int32_t start = vertical ? r.Top : r.Left;
    const int32_t end = start + (vertical ? SpanHeight(r) : SpanWidth(r));
    const double fraction = KSPointerFraction(vertical ? point.Y : point.X, start, end,
                                              GetDimentionLength() / 2.0, GetScaleReversed());
    const TKSValuePair next = KSWheelZoomWindow(window, range, fraction, factor);
    // A notch at the narrowest window leaves it alone (a new window would only move by rounding).
    if (next == window)
        return;
    IntZoomToScale(next.Min, next.Max, zoMouseWheel, true);
}

void TKSDisplayAxis::MouseWheelUp(TShiftState, int32_t X, int32_t Y) {
    WheelNotch({X, Y}, KSWheelUpFactor);
}

void TKSDisplayAxis::MouseWheelDown(TShiftState, int32_t X, int32_t Y) {
    WheelNotch({X, Y}, KSWheelDownFactor);
}

// A notch needs wheel zoom enabled and a zoom control; without a control nothing happens, unlike
// Zoom, which applies directly.
void TKSDisplayAxis::WheelNotch(TPoint point, double factor) {
    if (!Zooming->GetMouseWheelEnabled())
        return;
    if (IKSZoomControl* zoom = GetDisplay().GetZoomControl())
        zoom->WheelAxis(*this, point, factor);
}

// --- pan ---

void TKSDisplayAxis::SetPanAnchor(TPoint point) {
    // Each move is measured from this anchor point and window, not from the previous move, so the
    // window follows the mouse without adding up steps.
    const TKSValuePair window = GetPanStartWindow();
    Anchor = {point, window.Min, window.Max};
}

void TKSDisplayAxis::MouseMoveScale(TPoint down, TPoint current) {
    if (!Zoomed)
        return;
    const TRect r = GetDisplay().GetDataViewRect();
    const bool vertical = GetIsVertical();
    // Where values grow against the pixels, the window moves the other way to follow the mouse.
    const TKSAxisDirection direction = GetDirection();
    // KSPanShift gets the pixel distance from the anchor, the data view span and the anchor
    // window; the flag marks directions where values grow against the pixels.
    const std::optional<double> delta = KSPanShift(
        vertical ? current.Y - down.Y : current.X - down.X, vertical ? SpanHeight(r) : SpanWidth(r),
        {Anchor.Min, Anchor.Max}, direction == adToLeft || direction == adToUp);
    if (!delta)
        return;
    // Pan moves save no undo; each shift is sent to the pin.
    Zoom({TKSZoomUndo::None, zoMousePan}, [&] {
        MouseOffsetBy(*delta);
        ZoomPin->SendZoom(zoMousePan);
    });
}

void TKSDisplayAxis::MouseOffsetBy(double delta) {
    // The shift is clamped against the full tick range before it applies.
    ShiftFromAnchor(KSClampPanShift(delta, {Anchor.Min, Anchor.Max}, GetTickFull()));
}

void TKSDisplayAxis::ShiftFromAnchor(double delta) {
    // The window moves against delta: delta 5 on an anchor of 10..20 gives 5..15.
    SetZoomWindow(Anchor.Min - delta, Anchor.Max - delta);
}

bool TKSDisplayAxis::ButtonHitTest(int32_t X, int32_t Y) {
    // The cursor and repaint change only when the hot state flips, so moves inside or outside the
    // label cost nothing.
    const bool hot = Button->GetEnabled() && GetAxisLabelRect().Contains({X, Y});
    if (hot != ButtonHot) {
        ButtonHot = hot;
        TKSDataDisplay& display = GetDisplay();
        display.ShowOverrideCursor(coView, hot ? Button->GetCursor() : display.GetCursor());
        display.InvalidateRefresh();
    }
    return hot;
}

// Unless its handler takes the click, the title opens the properties editor at this axis.
void TKSDisplayAxis::ClickButton() {
    bool handled = false;
    if (Button->OnClick)
        Button->OnClick(Button.get(), handled);
    if (!handled)
        GetDisplay().DoAxisClick(!GetIsYAxis(), GetAxisIndex());
}

void TKSDisplayAxis::MouseDown(TMouseButton Which, TShiftState, int32_t X, int32_t Y, bool InRect,
                               bool& Handled) {
    // Events already handled, outside the view or from another button are ignored; otherwise the
    // axis claims the click.
    if (Handled || !InRect || Which != mbLeft)
        return;
    Handled = true;
    if (ButtonHitTest(X, Y)) {
        ButtonPressed = true;
        GetDisplay().InvalidateRefresh();
        return ClickButton();
    }
    // Panning starts only when mouse pan is enabled and the axis is zoomed.
    Panning = Zooming->GetMousePan() && Zoomed;
    if (Panning)
        SetPanAnchor({X, Y});
}

void TKSDisplayAxis::MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled) {
    TKSTrackingOptionalAxis::MouseMove(Shift, X, Y, Handled);
    // The hit test runs on every move so the title highlight follows the mouse.
    ButtonHitTest(X, Y);
    if (Panning)
        MouseMoveScale(Anchor.Point, {X, Y});
}

void TKSDisplayAxis::MouseEnterView() {
    // Only a visible auto-hiding toolbar changes on enter and leave, so only then is the view
    // repainted.
    if (ToolBar->GetAutoHide() && ToolBar->IsVisible())
        InvalidateView();
}

void TKSDisplayAxis::MouseLeaveView() {
    // Leaving needs the same repaint as entering.
    MouseEnterView();
}

void TKSDisplayAxis::MouseUp(TMouseButton Which, TShiftState, int32_t, int32_t, bool) {
    if (Which != mbLeft)
        return;
    // Releasing the left button ends panning and clears the pressed title state.
    Panning = false;
    if (ButtonPressed) {
        ButtonPressed = false;
        GetDisplay().InvalidateRefresh();
    }
}

double TKSDisplayAxis::GetMaxSample() const {
    // The base axis has no sample limit; the X kind returns its sample count.
    return std::numeric_limits<double>::infinity();
}

// Base full ranges: the data pair from the ends' data values; the other spaces equal it.
double TKSDisplayAxis::GetDataFullMin() const {
    // An auto-scaled Min reads 0; Max uses its data value whatever its AutoScale.
    return Min->GetAutoScale() ? 0.0 : Min->GetDataValue();
}
double TKSDisplayAxis::GetDataFullMax() const {
    return Max->GetDataValue();
}
double TKSDisplayAxis::GetDataZoomedMin() const {
    const double full = GetDataFull().Min;
    // The zoom window is stored in tick units and converted to data, then kept inside the full
    // range: full 0..100 with a window mapping to 20..150 gives 20..100.
    return Zoomed ? std::max(full, ScaleTickToData(ZoomMin)) : full;
}
double TKSDisplayAxis::GetDataZoomedMax() const {
    const double full = GetDataFull().Max;
    return Zoomed ? std::min(full, ScaleTickToData(ZoomMax)) : full;
}
// In this base the real and tick full ranges equal the data full range.
double TKSDisplayAxis::GetScaleFullRealMin() const {
    return GetDataFull().Min;
}
double TKSDisplayAxis::GetScaleFullRealMax() const {
    return GetDataFull().Max;
}
double TKSDisplayAxis::GetScaleZoomedRealMin() const {
    // Zoomed real and tick ends come from the zoomed data ends, carried from the full data range
    // into the full range of that space.
    return KSZoomedScaleReal(GetDataZoomed().Min, GetDataFull(), GetRealFull());
}
double TKSDisplayAxis::GetScaleZoomedRealMax() const {
    return KSZoomedScaleReal(GetDataZoomed().Max, GetDataFull(), GetRealFull());
}
double TKSDisplayAxis::GetScaleFullTickMin() const {
    return GetDataFull().Min;
}
double TKSDisplayAxis::GetScaleFullTickMax() const {
    return GetDataFull().Max;
}
double TKSDisplayAxis::GetScaleZoomedTickMin() const {
    return KSZoomedScaleTick(GetDataZoomed().Min, GetDataFull(), GetTickFull());
}
double TKSDisplayAxis::GetScaleZoomedTickMax() const {
    return KSZoomedScaleTick(GetDataZoomed().Max, GetDataFull(), GetTickFull());
}

// --- orientation ---

TKSAxisDirection TKSDisplayAxis::GetDirection() const {
    return KSGetDirection(GetIsVertical(), GetIsReversed(), GetDefaultHorizDir(), GetDefaultVertDir());
}

bool TKSDisplayAxis::GetIsOposite() const {
    return KSGetIsOposite(GetIsYAxis(), GetIsVertical(), GetIsReversed());
}

bool TKSDisplayAxis::GetScaleReversed() const {
    return KSGetScaleReversed(GetIsYAxis(), GetIsReversed());
}

TKSViewScreenAlign TKSDisplayAxis::GetScreenAlign() const {
    return KSAxisScreenAlign(GetAlign(), GetDisplay().IsVertical());
}

TKSAxisSide TKSDisplayAxis::GetSide() const {
    // Any alignment other than top, left or right is treated as bottom.
    switch (GetScreenAlign()) {
    case vsaTop:
        return asTop;
    case vsaLeft:
        return asLeft;
    case vsaRight:
        return asRight;
    default:
        return asBottom;
    }
}

int32_t TKSDisplayAxis::GetTickBase() const {
    // The tick base sits offset pixels in from the view edge facing the data; on asTop that is
    // r.Bottom - offset.
    const TRect r = GetStoredRect();
    const int32_t offset = GetAxesSpaceOffset();
    switch (GetSide()) {
    case asTop:
        return r.Bottom - offset;
    case asBottom:
        return r.Top + offset;
    case asLeft:
        return r.Right - offset;
    case asRight:
        return r.Left + offset;
    }
    // Reached only for a side outside the four cases.
    return 0;
}

// --- mapping ---

int32_t TKSDisplayAxis::GetPixelStart() const {
    const TRect r = GetDisplay().GetDataViewRect();
    return GetIsVertical() ? r.Top : r.Left;
}

int32_t TKSDisplayAxis::GetPixelLength() const {
    const TRect r = GetDisplay().GetDataViewRect();
    return GetIsVertical() ? SpanHeight(r) : SpanWidth(r);
}

TKSScaleInfo TKSDisplayAxis::GetScaleInfo(double min, double max) const {
    return KSGetScaleInfo(min, max, GetPixelLength(), KSIsLogScale(GetIntScaleMode()), GetScaleReversed());
}

TKSAxisMap TKSDisplayAxis::GetAxisMap() const {
    // The map is rebuilt on every call from the zoomed tick range and the data view, so it follows
    // zoom and resize.
    const TKSValuePair tick = GetTickZoomed();
    return {tick.Min,          tick.Max,     GetPixelStart(), GetPixelLength(),
            GetIntScaleMode(), GetIsYAxis(), GetIsVertical(), GetIsReversed()};
}

int32_t TKSDisplayAxis::ScaleToPixel(double value) const {
    return KSScaleToPixel(GetAxisMap(), value);
}

int32_t TKSDisplayAxis::GetPosFromValue(double value) const {
    return KSGetPosFromValue(GetAxisMap(), value);
}

double TKSDisplayAxis::GetPositionFromMouse(double pixel, double min, double max, const TRect& rect) const {
    return KSGetPositionFromMouse(pixel, min, max, rect, GetIsVertical(), GetIntScaleMode(), GetDirection(),
                                  GetIsOposite());
}

double TKSDisplayAxis::PixelToScaleTick(int32_t pixel) const {
    return KSPixelToScaleTick(GetAxisMap(), pixel);
}

double TKSDisplayAxis::PixelToScale(double pixel) const {
    const TKSValuePair tick = GetTickZoomed();
    return GetPositionFromMouse(pixel, tick.Min, tick.Max, GetDisplay().GetDataViewRect());
}

bool TKSDisplayAxis::GetValueAt(int32_t x, int32_t y, double& value) const {
    // The data view is half-open: Right and Bottom themselves are outside.
    const TRect r = GetDisplay().GetDataViewRect();
    if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom)
        return false;
    const TKSValuePair tick = GetTickZoomed();
    const double range = tick.Max - tick.Min;
    // Spans of at least 1 keep the division defined on an empty view.
    const double width = std::max(1, SpanWidth(r));
    const double height = std::max(1, SpanHeight(r));
    // Example: Left 0, Right 101 gives width 100; with ticks 0..50 and x 20, adToRight gives 10,
    // adToLeft gives (100 - 20) * 50 / 100 = 40.
    switch (GetDirection()) {
    case adToRight:
        value = tick.Min + (x - r.Left) * range / width;
        break;
    case adToLeft:
        value = tick.Min + (width - (x - r.Left)) * range / width;
        break;
    case adToUp:
        value = tick.Min + (height - (y - r.Top)) * range / height;
        break;
    case adToDown:
        value = tick.Min + (y - r.Top) * range / height;
        break;
    }
    return true;
}

void TKSDisplayAxis::AlignValue(double& value) const {
    // With snapping on, the value is aligned once per linked channel, each pass starting from the
    // previous result.
    if (!GetSnapToSample())
        return;
    std::vector<double> samples;
    for (IKSAxisChannel* channel : ChannelLinks) {
        channel->GetAxisSamples(!GetIsYAxis(), samples);
        value = KSAlignToSamples(value, samples);
    }
}

// These convert positions between spaces through their full ranges; the NoOffset forms convert
// distances.
double TKSDisplayAxis::DataToScaleTick(double value) const {
    return KSConvertValue(value, GetDataFull(), GetTickFull());
}
double TKSDisplayAxis::ScaleTickToData(double value) const {
    return KSConvertValue(value, GetTickFull(), GetDataFull());
}
double TKSDisplayAxis::DataToScaleTickNoOffset(double value) const {
    return KSConvertDistance(value, GetDataFull(), GetTickFull());
}
double TKSDisplayAxis::ScaleTickToDataNoOffset(double value) const {
    return KSConvertDistance(value, GetTickFull(), GetDataFull());
}
double TKSDisplayAxis::ScaleRealToScaleTick(double value) const {
    return KSConvertValue(value, GetRealFull(), GetTickFull());
}
double TKSDisplayAxis::ScaleRealToData(double value) const {
    return KSConvertValue(value, GetRealFull(), GetDataFull());
}

// --- links ---

void TKSDisplayAxis::AddChannelLink(IKSAxisChannel* channel) {
    // A link already present is not added twice, but the range is still invalidated.
    if (std::find(ChannelLinks.begin(), ChannelLinks.end(), channel) == ChannelLinks.end())
        ChannelLinks.push_back(channel);
    RangeChanged();
}

void TKSDisplayAxis::RemoveChannelLink(IKSAxisChannel* channel) {
    std::erase(ChannelLinks, channel);
    RangeChanged();
}

// Elements do not affect the range, so adding or removing one leaves the caches alone.
void TKSDisplayAxis::AddElement(IKSAxisElement* element) {
    if (std::find(Elements.begin(), Elements.end(), element) == Elements.end())
        Elements.push_back(element);
}

void TKSDisplayAxis::RemoveElement(IKSAxisElement* element) {
    std::erase(Elements, element);
}

int32_t TKSDisplayAxis::GetAxisIndex() const {
    TKSDataDisplay& display = GetDisplay();
    // The index counts within the X or Y list, whichever this axis belongs to.
    return (GetIsYAxis() ? display.GetYAxes() : display.GetXAxes()).IndexOf(this);
}

// --- labels ---

std::string TKSDisplayAxis::GetTickText(double value) {
    // Default text comes from the zoomed tick range and the format settings; a handler may replace
    // it.
    const TKSValuePair tick = GetTickZoomed();
    std::string text =
        KSGetScaleTickText(value, tick.Max, tick.Min, Format->GetFixedPrecision(), Format->GetPrecision(),
                           Format->GetPrecisionMode() == dpmScientific);
    if (!OnCustomLabel)
        return text;
    // Cleared before each call so a text set for an earlier value is not reused.
    CustomTickText.reset();
    OnCustomLabel(this, value, text);
    return CustomTickText ? *CustomTickText : text;
}

int32_t TKSDisplayAxis::TextWidth(const std::string& text) const {
    TDKCanvas& canvas = GetDisplay().GetBitmapCanvas();
    TDKFontScope font(canvas, *Font);
    return canvas.TextWidth(text);
}

int32_t TKSDisplayAxis::TextHeight() const {
    TDKCanvas& canvas = GetDisplay().GetBitmapCanvas();
    TDKFontScope font(canvas, *Font);
    // "Xg" measures both the ascent and descent of the font.
    return canvas.TextHeight("Xg");
}

// Tick texts depend on OnCustomLabel, which may keep state; measuring goes through the same road.
int32_t TKSDisplayAxis::DataEndTextWidth(bool max) const {
    // Measured on the zoomed data ends, as the default size uses them.
    const TKSValuePair data = GetDataZoomed();
    return TextWidth(const_cast<TKSDisplayAxis*>(this)->GetTickText(max ? data.Max : data.Min));
}

int32_t TKSDisplayAxis::TickEndTextWidth(bool max) const {
    const TKSValuePair tick = GetTickZoomed();
    return TextWidth(const_cast<TKSDisplayAxis*>(this)->GetTickText(max ? tick.Max : tick.Min));
}

// --- step inputs ---

TKSValuePair TKSDisplayAxis::GetStepRange() const {
    return GetIsYAxis() ? GetDataZoomed() : GetTickZoomed();
}

// An X axis spans the data view along the display; a Y axis uses its own view width or height,
// depending on the display's orientation.
int32_t TKSDisplayAxis::GetDimentionLength() const {
    const bool vertical = GetDisplay().IsVertical();
    if (!GetIsYAxis()) {
        const TRect r = GetDisplay().GetDataViewRect();
        return vertical ? SpanHeight(r) : SpanWidth(r);
    }
    return vertical ? GetWidth() : GetHeight();
}

double TKSDisplayAxis::GetMinScaleLineDistance() const {
    // The distance is based on the width of the text at the zoomed data maximum.
    const double dataMax = DataToScaleTick(GetDataZoomed().Max);
    const int32_t width = TextWidth(const_cast<TKSDisplayAxis*>(this)->GetTickText(dataMax));
    return KSGetMinScaleLineDistance(GetIntScaleMode(), GetIsVertical(), width, TextHeight());
}

int32_t TKSDisplayAxis::GetMaxTextLength() const {
    // On a vertical axis labels stack, so only text height matters.
    if (GetIsVertical())
        return TextHeight();
    return KSGetMaxTextLength(false, TickEndTextWidth(false), TickEndTextWidth(true), 0);
}

TKSScaleInfo TKSDisplayAxis::GetTickScaleInfo() const {
    const TKSValuePair tick = GetTickZoomed();
    return GetScaleInfo(tick.Min, tick.Max);
}

bool TKSDisplayAxis::GetUseUpTickLines() const {
    return KSUseUpTickLines(GetIsYAxis(), GetIsReversed());
}

// --- layout ---

TPoint TKSDisplayAxis::GetDefaultSize() const {
    // A fixed size is used for both dimensions; only the orientation's relevant one matters.
    if (!GetViewSize()->GetAutoSize()) {
        const int32_t size = int32_t(GetViewSize()->GetSize());
        return {size, size};
    }
    const TKSAxisSize size = KSGetDefaultSize(GetIsVertical(), DataEndTextWidth(false),
                                              DataEndTextWidth(true), TextHeight(), AxisLabel->GetVisible());
    return {size.Width, size.Height};
}

int32_t TKSDisplayAxis::GetDefaultOffsetBegin() const {
    // A Y axis keeps room for half a text line at its ends; an X axis for the width of its first
    // or last tick text.
    if (GetIsYAxis())
        return KSGetDefaultOffsets(true, 0, 0, TextHeight()).Begin;
    return KSGetDefaultOffsets(false, TickEndTextWidth(false), 0, 0).Begin;
}

int32_t TKSDisplayAxis::GetDefaultOffsetEnd() const {
    if (GetIsYAxis())
        return KSGetDefaultOffsets(true, 0, 0, TextHeight()).End;
    return KSGetDefaultOffsets(false, 0, TickEndTextWidth(true), 0).End;
}

// --- drawing ---

void TKSDisplayAxis::Draw(TKSDisplayDrawPart, TDKCanvas& canvas, bool, bool print) {
    // The saved canvas state is restored when Draw returns.
    TDKCanvasSave save(canvas);
    FillBackground(canvas, GetDrawRect());
    TPoint mouse;
    // The mouse marker is drawn only on screen, outside design mode, and when the display has a
    // tracking point.
    if (GetTrackCursor() && !print && !GetDisplay().IsDesigning() && GetDisplay().GetTrackingPoint(mouse))
        DrawMouseMarker(canvas, GetSide(), mouse, GetTrackLength());
    DrawTicks(canvas, true);
    if (AxisLabel->GetVisible())
        DrawAxisLabel(canvas, print);
    // The toolbar is never printed.
    if (!print && ToolBar->IsShowing())
        ToolBar->Draw(canvas);
}

int32_t TKSDisplayAxis::GetTrackLength() const {
    // Same size as the default but without the label, minus one pixel.
    const TKSAxisSize size = KSGetDefaultSize(GetIsVertical(), DataEndTextWidth(false),
                                              DataEndTextWidth(true), TextHeight(), false);
    return (GetIsVertical() ? size.Width : size.Height) - 1;
}

void TKSDisplayAxis::DrawEx(TKSDisplayDrawPart, TDKCanvas& canvas, bool) {
    TDKCanvasSave save(canvas);
    // The second pass draws the ticks without the base line.
    DrawTicks(canvas, false);
}

void TKSDisplayAxis::DrawTicks(TDKCanvas& canvas, bool baseLine) {
    const TRect area = GetDisplay().GetDataViewRect();
    const TKSAxisSide side = GetSide();
    const int32_t base = GetTickBase();
    canvas.SetPen(TDKPenData{Color, 1, sdSolid, bkSolid});
    canvas.SetBrush(TDKBrushData{Color, bkClear});
    if (baseLine)
        KSDrawTickBaseLine(canvas, side, base, area);
    UpdateTickMarks(canvas);
    for (const TKSTickMark& mark : Marks)
        DrawTick(canvas, mark);
}

void TKSDisplayAxis::UpdateTickMarks(TDKCanvas& canvas) {
    // The key holds every input that changes the laid-out marks, so an equal key means the stored
    // marks are still right.
    TTickMarksKey key{GetTickWalk(true, true, false),
                      GetSide(),
                      GetTickBase(),
                      TextHeight(),
                      Font->GetData(),
                      GetTickZoomed(),
                      Format->GetFixedPrecision(),
                      Format->GetPrecision(),
                      Format->GetPrecisionMode()};
    // The font is selected before the early return because DrawTick writes label text with the
    // current font.
    canvas.SelectFont(*Font);
    // With tick handlers the marks are rebuilt on every draw and no key is kept, since handler
    // results cannot be compared.
    if (!HasTickHandlers() && MarksKey == key)
        return;
    KSWalkTicks(key.Walk, GetCustomStepFunc(), Ticks);
    KSLayoutTickMarks(
        Ticks, key.Side, key.Base, key.TextHeight, [this](double value) { return GetTickText(value); },
        [&canvas](const std::string& text) { return canvas.TextWidth(text); }, Marks);
    // The old key is cleared first so a failed layout never leaves a stale match.
    MarksKey.reset();
    if (!HasTickHandlers())
        MarksKey = std::move(key);
}

void KSDrawTickMark(TDKCanvas& canvas, const TKSTickMark& mark) {
    canvas.MoveTo(mark.From.X, mark.From.Y);
    canvas.LineTo(mark.To.X, mark.To.Y);
    // Only major ticks carry labels.
    if (mark.Major)
        canvas.TextOut(mark.LabelAt.X, mark.LabelAt.Y, mark.Text);
}

void KSDrawTickBaseLine(TDKCanvas& canvas, TKSAxisSide side, int32_t base, const TRect& area) {
    switch (side) {
    case asBottom:
    case asTop: {
        // The base line runs two pixels beyond the tick base, across the whole data view.
        const int32_t y = side == asBottom ? base + 2 : base - 2;
        canvas.MoveTo(area.Left, y);
        canvas.LineTo(area.Right, y);
        break;
    }
    case asLeft:
    case asRight: {
        const int32_t x = side == asRight ? base + 2 : base - 2;
        canvas.MoveTo(x, area.Top);
        canvas.LineTo(x, area.Bottom);
        break;
    }
    }
}

void TKSDisplayAxis::DrawTick(TDKCanvas& canvas, const TKSTickMark& mark) {
    KSDrawTickMark(canvas, mark);
}

TKSDisplayAxis::TLabelPlace TKSDisplayAxis::GetLabelPlace(TDKCanvas& canvas) const {
    // Places the title centred along the data view. Example on the left side: width 40, middle 100
    // gives a start at y 120 and a rect from 80 to 120; on the right the start is at 80, same
    // rect.
    const std::string text = GetAxisLabelText();
    const TRect view = GetDrawRect();
    const TRect area = GetDisplay().GetDataViewRect();
    TDKCanvasSave save(canvas);
    canvas.SelectFont(*AxisLabel->GetFont());
    const int32_t w = canvas.TextWidth(text);
    const int32_t h = canvas.TextHeight("Xg");
    const int32_t middle = area.Top + SpanHeight(area) / 2;
    const int32_t centred = area.Left + (area.Right - area.Left - w) / 2;
    // Turned text runs from its start up (90 degrees) or down (270 degrees).
    switch (GetSide()) {
    case asTop:
        return {{centred, view.Top + 2}, 0, {centred, view.Top + 2, centred + w, view.Top + 2 + h}};
    case asBottom:
        return {
            {centred, view.Bottom - 2 - h}, 0, {centred, view.Bottom - 2 - h, centred + w, view.Bottom - 2}};
    case asLeft: {
        const TPoint at{view.Left + 2, middle + w - w / 2};
        return {at, 90, {at.X, at.Y - w, at.X + h, at.Y}};
    }
    case asRight: {
        const TPoint at{view.Right - 2, middle - w / 2};
        return {at, 270, {at.X - h, at.Y, at.X, at.Y + w}};
    }
    }
    return {};
}

TRect TKSDisplayAxis::GetAxisLabelRect() const {
    // A hidden label has an empty rect, so the title button cannot be hit.
    if (!AxisLabel->GetVisible())
        return {};
    return GetLabelPlace(GetDisplay().GetBitmapCanvas()).Rect;
}

void TKSDisplayAxis::DrawAxisLabel(TDKCanvas& canvas, bool forImage) {
    const TLabelPlace place = GetLabelPlace(canvas);
    // The highlight is painted on screen only; pressed colours take priority over hover.
    if ((ButtonHot || ButtonPressed) && !forImage) {
        const TAlphaColor border =
            ButtonPressed ? Button->GetMouseDownBorderColor() : Button->GetMouseOverBorderColor();
        const TAlphaColor fill = ButtonPressed ? Button->GetMouseDownColor() : Button->GetMouseOverColor();
        const TRect r = place.Rect;
        canvas.SetPen(TDKPenData{border, 1, sdSolid, bkSolid});
        canvas.SetBrush(TDKBrushData{fill, bkSolid});
        canvas.FillRect(r);
        canvas.FrameRect(r);
        // The four corner pixels are painted in the fill colour, cutting the frame's corners.
        for (const TPoint corner : {TPoint{r.Left, r.Top}, TPoint{r.Right - 1, r.Top},
                                    TPoint{r.Left, r.Bottom - 1}, TPoint{r.Right - 1, r.Bottom - 1}})
            canvas.SetPixel(corner.X, corner.Y, fill);
    }
    canvas.SelectFont(*AxisLabel->GetFont());
    // A clear brush writes the text without a background box.
    canvas.SetBrush(TDKBrushData{0, bkClear});
    canvas.SetTextAngle(place.Angle);
    canvas.TextOut(place.At.X, place.At.Y, GetAxisLabelText());
}

void TKSDisplayAxis::DrawGrid(TDKCanvas& canvas) {
    const TKSDisplayGridDirectionalLinesSettings* grid = GetViewGridOptions();
    // An axis without grid options draws no grid.
    if (!grid)
        return;
    const TRect area = GetDisplay().GetDataViewRect();
    const bool vertical = GetIsVertical();
    UpdateGridTicks();
    // Only major ticks get grid lines; the zero tick uses the zero-line settings.
    for (const TKSTick& tick : GridTicks) {
        if (!tick.Major)
            continue;
        const TKSDisplayGridLineSettings* line = tick.Zero ? grid->GetZeroLine() : grid->GetLines();
        if (!line->GetVisible())
            continue;
        canvas.SelectPen(*line->GetPen());
        if (vertical) {
            canvas.MoveTo(area.Left, tick.Pixel);
            canvas.LineTo(area.Right - 1, tick.Pixel);
        } else {
            canvas.MoveTo(tick.Pixel, area.Top);
            canvas.LineTo(tick.Pixel, area.Bottom - 1);
        }
    }
}

void TKSDisplayAxis::UpdateGridTicks() {
    // Grid ticks are walked with decascale on, unlike the tick marks, and are cached by the walk
    // unless a custom step handler is set.
    TKSTickWalk walk = GetTickWalk(true, true, true);
    if (!OnCustomStep && GridWalk == walk)
        return;
    KSWalkTicks(walk, GetCustomStepFunc(), GridTicks);
    GridWalk.reset();
    if (!OnCustomStep)
        GridWalk = walk;
}

const TDKClassProperties& TKSDisplayAxis::Properties() {
    using T = TKSDisplayAxis;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSTrackingOptionalAxis>("TKSDisplayAxis")
                                                .Object("Min", &T::GetMin)
                                                .Object("Max", &T::GetMax)
                                                .Object("Format", &T::GetFormat)
                                                .Color("Color", &T::GetColor, &T::SetColor, 0xFFFFFFFFu)
                                                .Object("Font", &T::GetFont)
                                                .Object("Zooming", &T::GetZooming)
                                                .Object("AxisLabel", &T::GetAxisLabel)
                                                .Object("ToolBar", &T::GetToolBar)
                                                .Object("Button", &T::GetButton);
    return table;
}

// --- Y and X kinds ---

TKSBasicDisplayYAxis::TKSBasicDisplayYAxis(TKSDataDisplay& display, TDKPersistent* owner)
    : TKSDisplayAxis(display, vaLeft, {-1000.0, 1000.0, 0.0}, owner) {
    display.GetYAxes().Add(this);
}

TKSBasicDisplayYAxis::~TKSBasicDisplayYAxis() {
    GetDisplay().GetYAxes().Remove(this);
}

bool TKSBasicDisplayYAxis::GetIsVertical() const {
    // A Y axis runs across the display's direction.
    return !GetDisplay().IsVertical();
}

const TDKClassProperties& TKSDisplayYAxis::Properties() {
    using T = TKSDisplayYAxis;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayAxis>("TKSDisplayYAxis")
            .Enum("ScaleMode", &T::GetScaleMode, &T::SetScaleMode, smLinear, KSScaleModeNames);
    return table;
}

TKSBasicDisplayXAxis::TKSBasicDisplayXAxis(TKSDataDisplay& display, TDKPersistent* owner)
    : TKSDisplayAxis(display, vaBottom, {0.0, 1024.0, 1024.0}, owner) {
    display.GetXAxes().Add(this);
}

TKSBasicDisplayXAxis::~TKSBasicDisplayXAxis() {
    GetDisplay().GetXAxes().Remove(this);
}

bool TKSBasicDisplayXAxis::GetIsVertical() const {
    return GetDisplay().IsVertical();
}

std::string TKSBasicDisplayXAxis::GetAxisLabelText() const {
    const std::string& text = GetAxisLabel()->GetText();
    // An empty title falls back to "X Axis".
    return text.empty() ? "X Axis" : text;
}

void TKSBasicDisplayXAxis::StoreSamples(int32_t count) {
    GetSetter().Setter(Samples, count, [this] { RangeChanged(); });
}

void TKSBasicDisplayXAxis::SetSamples(int32_t count) {
    // A count of 0 is stored as 1024.
    StoreSamples(count == 0 ? 1024 : count);
}

void TKSBasicDisplayXAxis::PopulateMaxSample() {
    // Takes the largest sample count among enabled channels, capped at INT32_MAX; with none
    // enabled the count 0 becomes 1024.
    uint32_t count = 0;
    for (IKSAxisChannel* channel : GetChannelLinks())
        if (channel->GetAxisEnabled())
            count = std::max(count, channel->GetAxisSampleCount());
    SetSamples(int32_t(std::min<uint32_t>(count, INT32_MAX)));
}

double TKSBasicDisplayXAxis::GetMaxSample() const {
    // Example: 1024 samples give 1023; a count below 1 uses the Max end's data value.
    return Samples >= 1 ? Samples - 1.0 : GetMax()->GetDataValue();
}

const TDKClassProperties& TKSDisplayXAxis::Properties() {
    using T = TKSDisplayXAxis;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayAxis>("TKSDisplayXAxis")
            .Enum("ScaleMode", &T::GetScaleMode, &T::SetScaleMode, smLinear, KSScaleModeNames);
    return table;
}
