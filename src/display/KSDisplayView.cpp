/*
 * Implements the views' shared settings and geometry. Background and ViewSize stream through their
 * property tables and copy each other through their setters: a Background change repaints the
 * display, while a ViewSize or Align change recomputes the layout. Each view enters the display's
 * Views list in its constructor and leaves it in its destructor. Its sizes come from the rectangle
 * the layout stored, swapped to the plot's directions on a vertical display. The zoom rubber band
 * is drawn from the points that SetSelection stores.
 */
#include "KSDisplayView.h"

#include "DKCanvas.h"
#include "KSDataDisplay.h"
#include "KSDisplayPersistent.h"

#include <algorithm>

const TDKClassProperties& TKSDisplayViewBackground::Properties() {
    using T = TKSDisplayViewBackground;
    // These defaults, 0xFF000000 and true, match the field initialisers.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayViewBackground")
            .Color("Color", &T::GetColor, &T::SetColor, 0xFF000000u)
            .Bool("UseControlColor", &T::GetUseControlColor, &T::SetUseControlColor, true);
    return table;
}

const TDKClassProperties& TKSDisplayViewSize::Properties() {
    using T = TKSDisplayViewSize;
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayViewSize")
                                                .Bool("AutoSize", &T::GetAutoSize, &T::SetAutoSize, true)
                                                .UInt32("Size", &T::GetSize, &T::SetSize, 100u);
    return table;
}

// Copies through the setters, so each changed value runs ChangeAction and the owner's OnChange; a
// source of another class goes to the base Assign.
void TKSDisplayViewBackground::Assign(const TDKPersistent& source) {
    auto* background = dynamic_cast<const TKSDisplayViewBackground*>(&source);
    if (!background)
        return TDKPersistentNotify::Assign(source);
    SetColor(background->Color);
    SetUseControlColor(background->UseControlColor);
}

void TKSDisplayViewSize::Assign(const TDKPersistent& source) {
    auto* size = dynamic_cast<const TKSDisplayViewSize*>(&source);
    if (!size)
        return TDKPersistentNotify::Assign(source);
    SetAutoSize(size->AutoSize);
    SetSize(size->Size);
}

TKSDisplayView::TKSDisplayView(TKSDataDisplay& display, TDKPersistent* owner)
    : TKSDisplayComponent(display, owner) {
    // Pairs with the removal in the destructor, so the view is in the display's Views list for
    // exactly its lifetime.
    display.GetViews().Add(this);
}

TKSDisplayView::~TKSDisplayView() {
    GetDisplay().GetViews().Remove(this);
}

int32_t TKSDisplayView::GetWidth() const {
    // Left 0 and Right 10 give 9; a rectangle one pixel wide, empty or inverted gives 0, which
    // makes IsVisible false.
    return std::max(0, Rect.Right - Rect.Left - 1);
}

int32_t TKSDisplayView::GetHeight() const {
    return std::max(0, Rect.Bottom - Rect.Top - 1);
}

void TKSDisplayView::InvalidateView() {
    GetDisplay().InvalidateIntRect(GetDrawRect());
}

// A vertical display turns the plot, so the plot's width runs along the screen height; the other
// three direction getters swap in the same way.
int32_t TKSDisplayView::GetDirectionWidth() const {
    return GetDisplay().IsVertical() ? GetHeight() : GetWidth();
}

int32_t TKSDisplayView::GetDirectionHeight() const {
    return GetDisplay().IsVertical() ? GetWidth() : GetHeight();
}

int32_t TKSDisplayView::GetDirectionLeft() const {
    return GetDisplay().IsVertical() ? GetTop() : GetLeft();
}

int32_t TKSDisplayView::GetDirectionTop() const {
    return GetDisplay().IsVertical() ? GetLeft() : GetTop();
}

void TKSDisplayView::SetSelection(bool selecting, TPoint start, TPoint end) {
    Selecting = selecting;
    SelectionStart = start;
    SelectionEnd = end;
}

void TKSDisplayView::DrawMouseSelction(TDKCanvas& canvas) {
    const TKSDisplayZoom& zoom = *GetDisplay().GetZooming();
    // Draws only in zoom navigation, while a selection is in progress and with mouse zoom on; a
    // pan drag draws nothing.
    if (GetDisplay().GetNavigateMode() != nmZoom || !Selecting || !zoom.GetMouseZoom())
        return;
    TDKCanvasSave save(canvas);
    canvas.SetPen(TDKPenData{zoom.GetSelectionColor(), 1, sdSolid, bkSolid});
    canvas.SetBrushKind(bkClear);
    const TPoint a = SelectionStart;
    const TPoint b = SelectionEnd;
    switch (zoom.GetMode()) {
    case zmBoth:
        // Orders the two corners and adds one to the far edges so the end pixel is framed: start
        // (10, 20) and end (4, 25) give (4, 20, 11, 26).
        canvas.FrameRect(
            {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1, std::max(a.Y, b.Y) + 1});
        break;
    case zmXAxis:
        // X-only zoom marks the start and end columns with lines across the stored view height;
        // Y-only zoom below marks rows across its width.
        canvas.Line(b.X, Rect.Top, b.X, Rect.Bottom);
        canvas.Line(a.X, Rect.Top, a.X, Rect.Bottom);
        break;
    case zmYAxis:
        canvas.Line(Rect.Left, b.Y, Rect.Right, b.Y);
        canvas.Line(Rect.Left, a.Y, Rect.Right, a.Y);
        break;
    }
}

TKSCustomColorDisplayView::TKSCustomColorDisplayView(TKSDataDisplay& display, TDKPersistent* owner)
    : TKSDisplayView(display, owner), Background(std::make_unique<TKSDisplayViewBackground>(this)) {
    // A background change needs only a repaint, unlike ViewSize and Align, which recompute the
    // layout.
    Background->OnChange = [this](TDKPersistentNotify*) { GetDisplay().InvalidateRefresh(); };
}

TKSCustomColorDisplayView::~TKSCustomColorDisplayView() = default;

void TKSCustomColorDisplayView::SetBackground(const TKSDisplayViewBackground* value) {
    // A null value leaves the background unchanged.
    if (value)
        Background->Assign(*value);
}

void TKSCustomColorDisplayView::FillBackground(TDKCanvas& canvas, const TRect& rect) const {
    // With the control colour nothing is filled; the brush is only cleared, so later shapes leave
    // the display's colour showing.
    if (Background->GetUseControlColor()) {
        canvas.SetBrushKind(bkClear);
        return;
    }
    canvas.SetBrush(TDKBrushData{Background->GetColor(), bkSolid});
    canvas.FillRect(rect);
}

const TDKClassProperties& TKSCustomColorDisplayView::Properties() {
    using T = TKSCustomColorDisplayView;
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistent>("TKSCustomColorDisplayView")
                                                .Object("Background", &T::GetBackground);
    return table;
}

TKSCustomSizeDisplayView::TKSCustomSizeDisplayView(TKSDataDisplay& display, TKSViewAlign defaultAlign,
                                                   TDKPersistent* owner)
    : TKSCustomColorDisplayView(display, owner), ViewSize(std::make_unique<TKSDisplayViewSize>(this)),
      Align(defaultAlign), DefaultAlign(defaultAlign) {
    // A new thickness moves the other views, so a size change recomputes the layout instead of
    // just repainting.
    ViewSize->OnChange = [this](TDKPersistentNotify*) { InvalidateRecalc(); };
}

TKSCustomSizeDisplayView::~TKSCustomSizeDisplayView() = default;

void TKSCustomSizeDisplayView::SetViewSize(const TKSDisplayViewSize* value) {
    if (value)
        ViewSize->Assign(*value);
}

void TKSCustomSizeDisplayView::SetIntAlign(TKSViewAlign value) {
    // The base setter stores Align and recomputes the layout; SetAlign routes through this
    // virtual.
    GetSetter().Setter(Align, value, RecalcAction());
}

void TKSCustomSizeDisplayView::InvalidateRecalc() {
    GetDisplay().InvalidateRecalc();
}

const TDKClassProperties& TKSCustomSizeDisplayView::Properties() {
    using T = TKSCustomSizeDisplayView;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSCustomColorDisplayView>("TKSCustomSizeDisplayView")
            .Object("ViewSize", &T::GetViewSize)
            .Enum("Align", &T::GetAlign, &T::SetAlign, &T::GetDefaultAlign, KSViewAlignNames);
    return table;
}

const TDKClassProperties& TKSOptionalView::Properties() {
    using T = TKSOptionalView;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSCustomSizeDisplayView>("TKSOptionalView")
                                                .Bool("Visible", &T::GetVisible, &T::SetVisible, true);
    return table;
}
