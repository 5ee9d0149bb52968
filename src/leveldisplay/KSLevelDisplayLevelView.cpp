/*
 * Implements the level view, a bar of one-pixel stripes across the data view's length, each
 * coloured by ValueToColor from its pixel index. Beside the bar it draws tick marks, an optional
 * rotated caption that acts as a button, and a marker at the level under the mouse. The owner
 * supplies the level bounds through MinFunc and MaxFunc and the value under a point through
 * ValueAtFunc. Colour, bar-width and axis changes lead to InvalidateDraw or NotifyProp. Mouse
 * events update TrackedValue, Hot and Pressed and repaint only this view. TKSAxisDisplayLevelView
 * adds an owned axis that may rewrite tick texts, and TKSDisplayLevelView adds an owned caption
 * label.
 */
#include "KSLevelDisplayLevelView.h"

#include "DKCanvas.h"
#include "KSTickText.h"
#include "KSVector.h"
#include "display/KSDataDisplay.h"

#include <algorithm>
#include <cstdio>

// --- TKSBasicLevelDisplayLevelView ---

TKSBasicLevelDisplayLevelView::TKSBasicLevelDisplayLevelView(TKSDataDisplay& display, TKSLevelFunc minFunc,
                                                             TKSLevelFunc maxFunc,
                                                             TKSGetValueAtFunc valueAtFunc,
                                                             TDKPersistent* owner)
    : TKSTrackingOptionalAxis(display, vaRight, owner), MinFunc(std::move(minFunc)),
      MaxFunc(std::move(maxFunc)), ValueAtFunc(std::move(valueAtFunc)),
      Colors(std::make_unique<TKSLevelDisplayColors>(*this)),
      DefaultButton(std::make_unique<TKSViewButtonSettings>(this)) {}

TKSBasicLevelDisplayLevelView::~TKSBasicLevelDisplayLevelView() = default;

void TKSBasicLevelDisplayLevelView::SetGrayScale(bool value) {
    // The lambda is the setter's change action: the level colours switch mode before the redraw,
    // so the owner's image and the bar both use the new mapping.
    GetSetter().Setter(GrayScale, value, [this] {
        LevelColors.SetGrayScale(GrayScale);
        InvalidateDraw();
    });
}

void TKSBasicLevelDisplayLevelView::SetColors(const TKSLevelDisplayColors* value) {
    // A null source is ignored. The owned collection keeps its identity and only its stops are
    // copied into it.
    if (value)
        Colors->Assign(*value);
}

void TKSBasicLevelDisplayLevelView::ColorsChanged() {
    // LevelColors receives the whole stop list, lowest level first, and then everything drawn from
    // it is invalidated.
    LevelColors.SetColors(Colors->GetColorList());
    InvalidateDraw();
}

void TKSBasicLevelDisplayLevelView::ForceOwnerRedraw() {
    GetDisplay().ForceFullRedraw();
}

void TKSBasicLevelDisplayLevelView::NotifyProp() {
    InvalidateStep();
    InvalidateRecalc();
}

void TKSBasicLevelDisplayLevelView::InvalidateDraw() {
    // This is the heavy path: a full redraw of the owner, then NotifyProp's step and recalculation
    // invalidation.
    ForceOwnerRedraw();
    NotifyProp();
}

// --- levels and text ---

double TKSBasicLevelDisplayLevelView::Transform(double value) const {
    // Every scale mode other than smLinear is treated as logarithmic here, and the same holds in
    // GetLevelRange.
    return KSScaleTransform(value, GetIntScaleMode() != smLinear);
}

double TKSBasicLevelDisplayLevelView::GetLevelRange() const {
    return GetRangeWidth(GetIntScaleMode() != smLinear);
}

int32_t TKSBasicLevelDisplayLevelView::GetLastLevelPixel() const {
    const TRect area = GetDisplay().GetDataViewRect();
    // A vertical bar uses the data view's height and a horizontal one its width. For example, 300
    // pixels gives 299, so levels map onto pixels 0..299.
    return (GetIsVertical() ? area.Bottom - area.Top : area.Right - area.Left) - 1;
}

std::string TKSBasicLevelDisplayLevelView::GetTickText(double value) const {
    const TKSBasicLevelAxis* axis = GetAxis();
    // The number of decimals follows the current span from min to max and the axis precision
    // settings, so all ticks of one range share one format.
    const int decimals =
        KSGetDecimalPointCount(MaxFunc(), MinFunc(), axis->GetPrecision(), axis->GetFixedPrecision());
    char text[400];
    // snprintf truncates anything longer than the 400-character buffer.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

int32_t TKSBasicLevelDisplayLevelView::AxisTextHeight() const {
    TDKCanvas& canvas = GetDisplay().GetBitmapCanvas();
    TDKFontScope font(canvas, *GetAxis()->GetFont());
    // "Xg" spans both ascender and descender, so the height covers any tick text.
    return canvas.TextHeight("Xg");
}

int32_t TKSBasicLevelDisplayLevelView::AxisTextWidth(const std::string& text) const {
    TDKCanvas& canvas = GetDisplay().GetBitmapCanvas();
    TDKFontScope font(canvas, *GetAxis()->GetFont());
    return canvas.TextWidth(text);
}

int32_t TKSBasicLevelDisplayLevelView::EndTextWidth() const {
    return std::max(AxisTextWidth(GetTickText(MaxFunc())), AxisTextWidth(GetTickText(MinFunc())));
}

double TKSBasicLevelDisplayLevelView::GetMinScaleLineDistance() const {
    // A vertical bar spaces ticks by text height and a horizontal one by the wider end label, plus
    // 4 pixels, with a floor of 20. For example, a height of 13 gives 20 and a width of 37 gives
    // 41.
    const int32_t extent = GetIsVertical() ? AxisTextHeight() : EndTextWidth();
    return std::max(20, extent + 4);
}

int32_t TKSBasicLevelDisplayLevelView::GetMaxTextLength() const {
    return GetIsVertical() ? AxisTextHeight() : EndTextWidth();
}

// --- layout ---

TKSAxisSide TKSBasicLevelDisplayLevelView::GetSide() const {
    // vaRight falls out of the switch, as does any value not listed, and maps to asRight.
    switch (GetAlign()) {
    case vaTop:
        return asTop;
    case vaBottom:
        return asBottom;
    case vaLeft:
        return asLeft;
    case vaRight:
        break;
    }
    return asRight;
}

int32_t TKSBasicLevelDisplayLevelView::GetTickBase() const {
    const TRect view = GetStoredRect();
    switch (GetSide()) {
    case asTop:
        // The base sits BarWidth in from the edge facing the data view. For example, with asTop,
        // Bottom 100 and BarWidth 14, it sits at 86.
        return view.Bottom - BarWidth;
    case asBottom:
        return view.Top + BarWidth;
    case asLeft:
        return view.Right - BarWidth;
    case asRight:
        break;
    }
    return view.Left + BarWidth;
}

bool TKSBasicLevelDisplayLevelView::GetCaptionVisible() const {
    const TKSBasicOptionalLabel* caption = GetCaption();
    return caption && caption->GetVisible();
}

TPoint TKSBasicLevelDisplayLevelView::GetDefaultSize() const {
    // The size across the bar is BarWidth plus 4, plus room for ticks (widest end text + 9 when
    // vertical, text height + 2 when horizontal), plus the caption height + 2. For example, a
    // vertical bar with BarWidth 14, 30-pixel end texts and no caption gives 18 + 39 = 57.
    int32_t size = BarWidth + 4;
    const bool axisVisible = GetAxis()->GetVisible();
    if (axisVisible)
        size += GetIsVertical() ? EndTextWidth() + 9 : AxisTextHeight() + 2;
    // TextSpace is taken before the caption is added and is later passed to DrawMouseMarker. It is
    // mutable because this const query is where the layout gets measured.
    TextSpace = size - 2;
    if (GetCaptionVisible()) {
        TDKCanvas& canvas = GetDisplay().GetBitmapCanvas();
        TDKFontScope font(canvas, *GetCaption()->GetFont());
        size += canvas.TextHeight("Xg") + 2;
    } else if (!axisVisible) {
        // With neither axis nor caption shown, only a 2-pixel margin is added.
        size += 2;
    }
    // Only the extent across the bar is given; the other coordinate is -1.
    return GetIsVertical() ? TPoint{size, -1} : TPoint{-1, size};
}

TKSBasicLevelDisplayLevelView::TCaptionPlace
TKSBasicLevelDisplayLevelView::GetCaptionPlace(TDKCanvas& canvas) const {
    TDKFontScope font(canvas, *GetCaption()->GetFont());
    const int32_t w = canvas.TextWidth(GetLabelText());
    const int32_t h = canvas.TextHeight("Xg");
    const TRect view = GetStoredRect();
    const TRect area = GetDisplay().GetDataViewRect();
    const int32_t x = area.Left + (area.Right - area.Left - w) / 2;
    // x centres the text across a horizontal data view. y serves side captions:
    // GetLastLevelPixel()/2 - w/2 below the data view's top, so n 299 and w 60 give Top + 119.
    const int32_t y = area.Top + (GetLastLevelPixel() / 2 - w / 2);
    switch (GetSide()) {
    case asTop: {
        const TRect box{x, view.Top + 2, x + w + 1, view.Top + 2 + h};
        return {box, {box.Left, box.Top}, 0};
    }
    case asBottom: {
        const TRect box{x, view.Bottom - h - 2, x + w + 1, view.Bottom - 2};
        return {box, {box.Left, box.Top}, 0};
    }
    case asLeft: {
        const TRect box{view.Left + 2, y, view.Left + h + 2, y + w + 1};
        // The 90-degree text is anchored at the box's bottom-left, and the 270-degree text below
        // at its top-right.
        return {box, {box.Left, box.Bottom}, 90};
    }
    case asRight:
        break;
    }
    const TRect box{view.Right - 2 - h, y, view.Right - 2, y + w + 1};
    return {box, {box.Right, box.Top}, 270};
}

// --- ticks ---

TRect TKSBasicLevelDisplayLevelView::GetTickArea() const {
    return GetDisplay().GetDataViewRect();
}

// The walk's origin and pixels per level: the lowest level on the data view's last row (vertical) or
// first column.
TKSScaleInfo TKSBasicLevelDisplayLevelView::GetTickScaleInfo() const {
    const TRect area = GetDisplay().GetDataViewRect();
    const double range = GetLevelRange();
    // originFactor is the transformed minimum as a fraction of the range. A zero range gives
    // factor 0 and scale 1, which avoids dividing by zero.
    const double originFactor = range == 0.0 ? 0.0 : Transform(MinFunc()) / range;
    if (GetIsVertical()) {
        const int32_t height = area.Bottom - area.Top;
        // For example, with Top 10, Bottom 310, min 50 and max 150: factor 0.5, origin 310 + 150 -
        // 1 = 459, 3 pixels per level. Origin minus 50 × 3 lands level 50 on row 309, the last
        // row.
        return {double(area.Bottom + ks::RoundToInt32(height * originFactor) - 1),
                range == 0.0 ? 1.0 : height / range};
    }
    const int32_t width = area.Right - area.Left;
    // The negative scale makes levels grow rightwards, and min lands on area.Left.
    return {double(area.Left - ks::RoundToInt32(width * originFactor)), range == 0.0 ? 1.0 : -width / range};
}

void TKSBasicLevelDisplayLevelView::DrawTicks(TDKCanvas& canvas, bool drawLine) {
    const TKSBasicLevelAxis* axis = GetAxis();
    // When the axis is hidden nothing is drawn, not even the base line.
    if (!axis->GetVisible())
        return;
    const TKSAxisSide side = GetSide();
    const int32_t base = GetTickBase();
    canvas.SetPen(TDKPenData{axis->GetColor(), 1, sdSolid, bkSolid});
    if (drawLine)
        KSDrawTickBaseLine(canvas, side, base, GetDisplay().GetDataViewRect());
    canvas.SelectFont(*axis->GetFont());
    canvas.SetBrush(TDKBrushData{axis->GetColor(), bkClear});
    // Ticks and Marks are members that these calls refill on each paint, so their storage is
    // reused from one paint to the next.
    KSWalkTicks(GetTickWalk(false, true, false), GetCustomStepFunc(), Ticks);
    KSLayoutTickMarks(
        Ticks, side, base, AxisTextHeight(), [this](double value) { return GetTickText(value); },
        [&canvas](const std::string& text) { return canvas.TextWidth(text); }, Marks);
    for (const TKSTickMark& mark : Marks)
        KSDrawTickMark(canvas, mark);
}

// --- drawing ---

void TKSBasicLevelDisplayLevelView::Draw(TKSDisplayDrawPart, TDKCanvas& canvas, bool, bool print) {
    TDKCanvasSave save(canvas);
    // Drawing order matters: background, then tracking marker, then bar and ticks over it, then
    // the caption last.
    FillBackground(canvas, GetDrawRect());
    const TKSDataDisplay& display = GetDisplay();
    // The marker is left out in design mode, when printing, and while the mouse is away from the
    // display.
    if (GetTrackCursor() && !display.IsDesigning() && !print && display.IsMouseOver())
        DrawTrackingMarker(canvas);
    DrawBar(canvas);
    DrawTicks(canvas, true);
    if (GetCaptionVisible())
        DrawCaption(canvas, print);
}

void TKSBasicLevelDisplayLevelView::DrawTrackingMarker(TDKCanvas& canvas) {
    const TRect area = GetDisplay().GetDataViewRect();
    if (!area.Contains(GetDisplay().GetIntegerMouseCursorPos()))
        return;
    double range = GetLevelRange();
    // A zero range becomes 1 so that the division below stays finite.
    if (range == 0.0)
        range = 1.0;
    const int32_t n = GetLastLevelPixel();
    // 64 bits: a level far outside the range saturates the rounding.
    const int64_t p = ks::RoundToInt32((Transform(TrackedValue) - Transform(MinFunc())) / range * n);
    const bool vertical = GetIsVertical();
    // Vertical bars count up from the bottom: Top 10, n 299 and p 75 give 234. A pixel outside the
    // data view's span draws no marker.
    const int64_t pixel = vertical ? n - p + area.Top : p + area.Left;
    if (vertical ? pixel < area.Top || pixel > area.Bottom : pixel < area.Left || pixel > area.Right)
        return;
    DrawMouseMarker(canvas, GetSide(), {int32_t(pixel), int32_t(pixel)}, TextSpace);
}

void TKSBasicLevelDisplayLevelView::DrawBar(TDKCanvas& canvas) {
    const int32_t n = GetLastLevelPixel();
    // A data view one pixel long or less gets no bar.
    if (n <= 0)
        return;
    const TRect view = GetStoredRect();
    const TRect area = GetDisplay().GetDataViewRect();
    // The bar's extent across the levels: BarWidth pixels, 2 in from the edge next to the data view.
    int32_t from = 0, to = 0;
    switch (GetSide()) {
    case asTop:
        from = view.Bottom - BarWidth - 1, to = view.Bottom - 1;
        break;
    case asBottom:
        from = view.Top + 2, to = view.Top + BarWidth + 2;
        break;
    case asLeft:
        from = view.Right - BarWidth - 1, to = view.Right - 1;
        break;
    case asRight:
        from = view.Left + 2, to = view.Left + BarWidth + 2;
        break;
    }
    const bool vertical = GetIsVertical();
    // There are n + 1 stripes. A vertical bar passes n - i so index 0, the lowest level, falls on
    // the bottom row.
    for (int32_t i = 0; i <= n; ++i) {
        canvas.SetBrush(TDKBrushData{ValueToColor(vertical ? n - i : i, n), bkSolid});
        if (vertical)
            canvas.FillRect({from, area.Top + i, to, area.Top + i + 1});
        else
            canvas.FillRect({area.Left + i, from, area.Left + i + 1, to});
    }
}

void TKSBasicLevelDisplayLevelView::DrawCaption(TDKCanvas& canvas, bool print) {
    const TCaptionPlace place = GetCaptionPlace(canvas);
    // A hot caption is filled and framed in hover colours, or in the pressed colours while
    // pressed, except when printing. The frame lies one pixel outside the box.
    if (Hot) {
        const TKSViewButtonSettings* button = GetButtonSettings();
        const bool down = Pressed && !print;
        const TRect& box = place.Box;
        canvas.SetBrush(
            TDKBrushData{down ? button->GetMouseDownColor() : button->GetMouseOverColor(), bkSolid});
        canvas.FillRect(box);
        canvas.SetPen(TDKPenData{down ? button->GetMouseDownBorderColor() : button->GetMouseOverBorderColor(),
                                 1, sdSolid, bkSolid});
        canvas.FrameRect({box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1});
    }
    canvas.SelectFont(*GetCaption()->GetFont());
    // A clear brush leaves the background showing behind the text.
    canvas.SetBrush(TDKBrushData{0, bkClear});
    canvas.SetTextAngle(place.Angle);
    canvas.TextOut(place.At.X, place.At.Y, GetLabelText());
}

// --- mouse ---

void TKSBasicLevelDisplayLevelView::TrackValueAt(TPoint point) {
    const double value = ValueAtFunc(point.X, point.Y);
    // A move that lands on the same value causes no repaint.
    if (value == TrackedValue)
        return;
    TrackedValue = value;
    InvalidateView();
}

void TKSBasicLevelDisplayLevelView::MainViewScrolled(bool invalidate) {
    if (invalidate)
        InvalidateView();
    // The pointer may rest while the content scrolls under it. Re-tracking needs the mouse still
    // inside, this view visible, tracking on, and the last point in the data view.
    if (MouseInside && IsVisible() && GetTrackCursor() && GetDisplay().GetDataViewRect().Contains(LastMouse))
        TrackValueAt(LastMouse);
}

bool TKSBasicLevelDisplayLevelView::ButtonHitTest(int32_t X, int32_t Y, bool force) {
    const TKSViewButtonSettings* button = GetButtonSettings();
    // A disabled button or hidden caption never turns hot, and Hot stays as it was.
    if (!button->GetEnabled() || !GetCaptionVisible())
        return false;
    const bool hot = GetCaptionPlace(GetDisplay().GetBitmapCanvas()).Box.Contains({X, Y});
    // Without force, an unchanged hover state skips the cursor change and the repaint.
    if (hot == Hot && !force)
        return Hot;
    Hot = hot;
    if (hot)
        GetDisplay().ShowOverrideCursor(coView, button->GetCursor());
    else
        GetDisplay().RestoreCursor(coView);
    InvalidateView();
    return Hot;
}

void TKSBasicLevelDisplayLevelView::MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled) {
    TKSTrackingOptionalAxis::MouseMove(Shift, X, Y, Handled);
    MouseInside = true;
    const TPoint point{X, Y};
    const TRect area = GetDisplay().GetDataViewRect();
    // wasInData must be read from the old LastMouse before it is overwritten. LastMouse is stored
    // even when the view is hidden, so MainViewScrolled always sees the latest point.
    const bool wasInData = area.Contains(LastMouse);
    LastMouse = point;
    if (!IsVisible())
        return;
    ButtonHitTest(X, Y);
    if (!area.Contains(point)) {
        // The tracking mark goes with the mouse.
        if (wasInData)
            InvalidateView();
        return;
    }
    if (GetTrackCursor())
        TrackValueAt(point);
}

void TKSBasicLevelDisplayLevelView::MouseDown(TMouseButton Which, TShiftState, int32_t X, int32_t Y,
                                              bool InRect, bool& Handled) {
    // Only an unhandled left press inside the view is considered.
    if (Handled || !InRect || Which != mbLeft)
        return;
    // Without force, ButtonHitTest returns Hot, so a press needs the pointer over an enabled,
    // visible caption.
    Pressed = ButtonHitTest(X, Y);
    if (!Pressed)
        return;
    Handled = true;
    InvalidateView();
    bool handled = false;
    TKSViewButtonSettings* button = GetButtonSettings();
    // The button's OnClick runs first. Only when it leaves handled false does Clicked get set and
    // DoLevelsClick run.
    if (button->OnClick)
        button->OnClick(this, handled);
    if (handled)
        return;
    Clicked = true;
    DoLevelsClick();
}

void TKSBasicLevelDisplayLevelView::MouseUp(TMouseButton Which, TShiftState, int32_t X, int32_t Y, bool) {
    if (Which != mbLeft)
        return;
    // Hover is refreshed on every left release, even one without a press.
    ButtonHitTest(X, Y);
    if (!Pressed)
        return;
    Pressed = false;
    InvalidateView();
}

void TKSBasicLevelDisplayLevelView::MouseLeave() {
    MouseInside = false;
    TKSTrackingOptionalAxis::MouseLeave();
}

void TKSBasicLevelDisplayLevelView::MouseLeaveView() {
    // Only a hot caption needs clearing; Pressed is cleared along with it.
    if (!Hot)
        return;
    Hot = Pressed = false;
    GetDisplay().RestoreCursor(coView);
    InvalidateView();
}

const TDKClassProperties& TKSBasicLevelDisplayLevelView::Properties() {
    using T = TKSBasicLevelDisplayLevelView;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSTrackingOptionalAxis>("TKSBasicLevelDisplayLevelView")
            .Int32("BarWidth", &T::GetBarWidth, &T::SetBarWidth, 14)
            .Bool("GrayScale", &T::GetGrayScale, &T::SetGrayScale, false)
            .Collection("Colors", &T::GetColors);
    return table;
}

// --- TKSAxisDisplayLevelView ---

TKSAxisDisplayLevelView::TKSAxisDisplayLevelView(TKSDataDisplay& display, TKSLevelFunc minFunc,
                                                 TKSLevelFunc maxFunc, TKSGetValueAtFunc valueAtFunc,
                                                 TDKPersistent* owner)
    : TKSBasicLevelDisplayLevelView(display, std::move(minFunc), std::move(maxFunc), std::move(valueAtFunc),
                                    owner),
      Axis(std::make_unique<TKSLevelAxis>(this)) {
    // Axis changes re-lay out the view, and a scale-mode change also asks the owner for a full
    // redraw.
    Axis->OnChange = [this](TDKPersistentNotify*) { NotifyProp(); };
    Axis->OnScaleModeChange = [this] { ForceOwnerRedraw(); };
}

TKSAxisDisplayLevelView::~TKSAxisDisplayLevelView() = default;

void TKSAxisDisplayLevelView::SetAxis(const TKSLevelAxis* value) {
    if (value)
        Axis->Assign(*value);
}

std::string TKSAxisDisplayLevelView::GetTickText(double value) const {
    // The handler gets the view as its sender and may keep state, so it is not const.
    auto* sender = const_cast<TKSAxisDisplayLevelView*>(this);
    // The default formatting is computed first and handed to the axis, whose CustomTickText
    // returns the text shown.
    return Axis->CustomTickText(sender, value, TKSBasicLevelDisplayLevelView::GetTickText(value));
}

const TDKClassProperties& TKSAxisDisplayLevelView::Properties() {
    using T = TKSAxisDisplayLevelView;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSBasicLevelDisplayLevelView>("TKSAxisDisplayLevelView")
            .Object("Axis", &T::GetAxis);
    return table;
}

// --- TKSDisplayLevelView ---

TKSDisplayLevelView::TKSDisplayLevelView(TKSDataDisplay& display, TKSLevelFunc minFunc, TKSLevelFunc maxFunc,
                                         TKSGetValueAtFunc valueAtFunc, TDKPersistent* owner)
    : TKSAxisDisplayLevelView(display, std::move(minFunc), std::move(maxFunc), std::move(valueAtFunc), owner),
      LevelLabel(std::make_unique<TKSLevelDisplayLabel>(this)) {
    // Any change of the label re-lays out the view.
    LevelLabel->OnChange = [this](TDKPersistentNotify*) { NotifyProp(); };
}

TKSDisplayLevelView::~TKSDisplayLevelView() = default;

void TKSDisplayLevelView::SetLevelLabel(const TKSLevelDisplayLabel* value) {
    // A null source leaves the owned label unchanged.
    if (value)
        LevelLabel->Assign(*value);
}

const TDKClassProperties& TKSDisplayLevelView::Properties() {
    using T = TKSDisplayLevelView;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSAxisDisplayLevelView>("TKSDisplayLevelView")
                                                .Object("LevelLabel", &T::GetLevelLabel);
    return table;
}
