/*
 * Builds and runs the display's toolbar. TKSDisplayToolBar creates one internal button per glyph,
 * each tied to a settings entry of TKSDisplayToolBarButtons. TKSBasicDisplayToolBar lays the
 * buttons into rows, draws them with images that depend on their state, and routes left mouse
 * clicks to ClickButton. Before each drawing, UpdateButtons decides which of each button pair (Run
 * and Hold, Zoom and Pan mode) is shown and which zoom buttons are enabled. Position places the
 * rectangle on the plot or on the data view. While the mouse is inside, that rectangle is frozen.
 * A click goes first to the settings' OnClick and runs the built-in action only if that left it
 * unhandled.
 */
#include "KSDisplayToolBar.h"

#include "KSDisplayKeyboard.h"
#include "KSDisplayPersistent.h"
#include "KSZoomControl.h"

#include <algorithm>
#include <exception>

// The names the HostView enum property is read and written with.
const TDKIdentifiers KSToolBarHostViewNames = {"thvDisplay", "thvDataView"};

namespace ks::detail {

// A button's glyph and the gap after it.
constexpr int32_t ButtonPitch = KSButtonGlyphSize + 1;

} // namespace ks::detail

using namespace ks::detail;

// Settings are owned by their owner (the button settings object); the toolbar is referenced only
// to repaint it.
TKSDisplayToolBarButton::TKSDisplayToolBarButton(TKSBasicDisplayToolBar& toolBar, TDKPersistent* owner)
    : TDKPersistent(owner), ToolBar(toolBar) {}

// A visibility change repaints the whole display, since the toolbar's size may change with it.
void TKSDisplayToolBarButton::SetVisible(bool value) {
    GetSetter().Setter(Visible, value, [this] { ToolBar.ParameterChanged(); });
}

// Button is set by AddButton; settings that no internal button was made for ignore the click.
void TKSDisplayToolBarButton::PerformClick() {
    if (Button)
        ToolBar.ClickButton(*Button);
}

const TDKClassProperties& TKSDisplayToolBarButton::Properties() {
    using T = TKSDisplayToolBarButton;
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistent>("TKSDisplayToolBarButton")
                                                .Bool("Visible", &T::GetVisible, &T::SetVisible, true);
    return table;
}

// The images are built from Colors, the same fields that SetColor writes.
TKSBasicDisplayToolBar::TKSBasicDisplayToolBar(TKSDataDisplay& display, TDKPersistent* owner)
    : TKSDisplayComponent(display, owner), Images(std::make_unique<TKSDisplayButtonImages>(Colors)) {}

TKSBasicDisplayToolBar::~TKSBasicDisplayToolBar() = default;

// Buttons are drawn in the order they are added. SetButton overwrites any earlier link, so
// settings shared by two buttons point to the later one. The returned reference stays valid
// because each button is held by its own unique_ptr.
TKSDisplayIntToolBarButton& TKSBasicDisplayToolBar::AddButton(int32_t glyph,
                                                              TKSDisplayToolBarButton& settings,
                                                              std::function<void()> action) {
    Buttons.push_back(std::make_unique<TKSDisplayIntToolBarButton>(glyph, settings, std::move(action)));
    settings.SetButton(Buttons.back().get());
    return *Buttons.back();
}

// field is one of the Colors members. Only a real change recolours the images and repaints the
// display.
void TKSBasicDisplayToolBar::SetColor(TAlphaColor& field, TAlphaColor value) {
    GetSetter().Setter(field, value, [this] { ReassignColors(); });
}

void TKSBasicDisplayToolBar::ReassignColors() {
    Images->ReassignColors(Colors);
    ParameterChanged();
}

// With AutoHide on, the toolbar shows only while the mouse is over the display, at design time, or
// while keyboard focus rests on one of its visible buttons.
bool TKSBasicDisplayToolBar::IsShowing() const {
    const TKSDataDisplay& display = GetDisplay();
    return IsVisible() && (!AutoHide || display.IsMouseOver() || display.IsDesigning() ||
                           IndexOfShown(display.GetKeyFocus().Button) >= 0);
}

// Returns the index into Buttons, not the position among visible buttons. The result is -1 for
// null settings or when no visible button uses them. Shared settings match the first visible one.
int32_t TKSBasicDisplayToolBar::IndexOfShown(const TKSDisplayToolBarButton* settings) const {
    for (size_t i = 0; i < Buttons.size(); ++i)
        if (Buttons[i]->IsVisible() && &Buttons[i]->Settings == settings)
            return int32_t(i);
    return -1;
}

// Counts Shown, the pair selection made by UpdateShown, not the settings' visibility.
int32_t TKSBasicDisplayToolBar::GetShownCount() const {
    return int32_t(std::count_if(Buttons.begin(), Buttons.end(), [](const auto& b) { return b->Shown; }));
}

// Integer division: 10 shown buttons in 2 rows give 5 pitches, and 11 shown buttons also give 5.
int32_t TKSBasicDisplayToolBar::GetRowWidth() const {
    return GetShownCount() * ButtonPitch / GetCountRows();
}

// The extra pixel closes the border under the last row.
int32_t TKSBasicDisplayToolBar::GetRowsHeight() const {
    return GetCountRows() * ButtonPitch + 1;
}

// By default the toolbar sits at the plot's right edge with a 2-pixel margin, 3 pixels from the
// top.
int32_t TKSBasicDisplayToolBar::GetXOffset() const {
    return GetDisplay().PlotWidth() - GetRowWidth() - 2;
}

int32_t TKSBasicDisplayToolBar::GetYOffset() const {
    return 3;
}

// While the mouse is inside, the rectangle captured on entry is used instead of one worked out
// from the current button count.
TRect TKSBasicDisplayToolBar::IntGetDrawRect() const {
    if (Frozen)
        return FrozenRect;
    const int32_t x = GetXOffset();
    const int32_t y = GetYOffset();
    return {x, y, x + GetRowWidth(), y + GetRowsHeight()};
}

// Rows of (shown buttons div rows) buttons: hiding a button through its settings leaves a gap at
// the end of the last row, not a narrower toolbar.
std::vector<TRect> TKSBasicDisplayToolBar::GetButtonRects() const {
    // Hidden buttons keep a default rectangle, so indices stay aligned with Buttons for the
    // callers' loops.
    std::vector<TRect> rects(Buttons.size());
    const TRect area = IntGetDrawRect();
    // The floor of 1 prevents a modulo by zero when fewer buttons are shown than there are rows.
    const int32_t perRow = std::max(1, GetShownCount() / GetCountRows());
    int32_t x = area.Left;
    int32_t y = area.Top;
    int32_t drawn = 0;
    for (size_t i = 0; i < Buttons.size(); ++i) {
        if (!Buttons[i]->IsVisible())
            continue;
        rects[i] = {x, y, x + KSButtonGlyphSize, y + KSButtonGlyphSize};
        x += ButtonPitch;
        // After every perRow drawn buttons, x returns to the left and y moves down one pitch.
        if (++drawn % perRow == 0) {
            x = area.Left;
            y += ButtonPitch;
        }
    }
    return rects;
}

void TKSBasicDisplayToolBar::Draw(TDKCanvas& canvas) {
    // Shown and Enabled are refreshed first, so the rectangles and images below match the
    // display's current hold, navigate mode and zoom state.
    UpdateButtons();
    TKSDataDisplay& display = GetDisplay();
    const TPoint mouse = display.GetIntegerMouseCursorPos();
    const bool mouseOver = display.IsMouseOver();
    // Hover is recomputed on every drawing; MouseLeaveView uses it to decide whether a repaint is
    // needed.
    Hover = false;
    canvas.SetBrush(TDKBrushData{display.GetColor(), bkSolid});
    canvas.SetPen(TDKPenData{display.GetColor(), 1, sdSolid, bkSolid});
    const std::vector<TRect> rects = GetButtonRects();
    const int32_t focused = IndexOfShown(display.GetKeyFocus().Button);
    for (size_t i = 0; i < Buttons.size(); ++i) {
        const TKSDisplayIntToolBarButton& button = *Buttons[i];
        if (!button.IsVisible())
            continue;
        const TRect& r = rects[i];
        canvas.FillRect(r);
        // A disabled button never shows hover or pressed. Pressed appears only while the mouse is
        // still over the button.
        TKSDisplayButtonImages::TKind kind = TKSDisplayButtonImages::bikDisabled;
        if (button.Enabled && mouseOver && r.Contains(mouse)) {
            kind = button.Pressed ? TKSDisplayButtonImages::bikPressed : TKSDisplayButtonImages::bikHover;
            Hover = true;
        } else if (button.Enabled) {
            kind = TKSDisplayButtonImages::bikNormal;
        }
        Images->Draw(canvas, kind, button.Glyph, r.Left, r.Top);
        // The focus rectangle is drawn one pixel outside the glyph, into the gap between buttons.
        if (int32_t(i) == focused)
            KSDrawFocusRect(canvas, {r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1});
    }
}

// Invalidates only the toolbar's rectangle; ParameterChanged is used instead when a change can
// move or resize the toolbar.
void TKSBasicDisplayToolBar::Invalidate() {
    GetDisplay().InvalidateIntRect(GetDrawRect());
}

void TKSBasicDisplayToolBar::InvalidateButton(const TRect& rect) {
    GetDisplay().InvalidateIntRect(rect);
}

void TKSBasicDisplayToolBar::ParameterChanged() {
    GetDisplay().InvalidateRefresh();
}

// Clears the pressed state without repainting.
void TKSBasicDisplayToolBar::Hide() {
    for (const auto& button : Buttons)
        button->Pressed = false;
}

// Pressed stays set until MouseUp. The display is invalidated before OnClick so its effects get
// drawn. OnClick can set handled to suppress the built-in action.
void TKSBasicDisplayToolBar::ClickButton(TKSDisplayIntToolBarButton& button) {
    if (!button.Enabled)
        return;
    button.Pressed = true;
    bool handled = false;
    if (button.Settings.OnClick) {
        GetDisplay().Invalidate();
        button.Settings.OnClick(&button.Settings, handled);
    }
    if (!handled && button.Action)
        button.Action();
}

void TKSBasicDisplayToolBar::MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled) {
    // The base handler always runs, even when the mouse is outside the toolbar.
    TKSDisplayComponent::MouseMove(Shift, X, Y, Handled);
    if (!IsVisible() || !GetDrawRect().Contains({X, Y}))
        return;
    TKSDataDisplay& display = GetDisplay();
    // The toolbar's cursor is set only when no view cursor is already overridden.
    if (!display.GetCursorOverridden(coView))
        display.ShowOverrideCursor(coView, Cursor);
    Invalidate();
}

// The rectangle stays where it is while the mouse is inside, so a button whose click changes the
// shown set (Hold and Run) does not move the toolbar from under the mouse.
void TKSBasicDisplayToolBar::MouseEnterView() {
    FrozenRect = IntGetDrawRect();
    Frozen = true;
    if (IsVisible())
        Invalidate();
}

void TKSBasicDisplayToolBar::MouseLeaveView() {
    // Unfrozen also while hidden, so showing it again does not bring back a stale place.
    Frozen = false;
    if (!IsVisible())
        return;
    if (Hover)
        Invalidate();
    GetDisplay().RestoreCursor(coView);
}

void TKSBasicDisplayToolBar::MouseDown(TMouseButton Button, TShiftState, int32_t X, int32_t Y, bool,
                                       bool& Handled) {
    // Only a left press that no earlier handler has taken is considered.
    if (Button != mbLeft || Handled)
        return;
    // The rectangles are taken once before any click, so a click that changes the shown set does
    // not shift the hit tests of later buttons in this loop.
    const std::vector<TRect> rects = GetButtonRects();
    for (size_t i = 0; i < Buttons.size(); ++i) {
        TKSDisplayIntToolBarButton& button = *Buttons[i];
        if (!button.IsVisible() || !button.Enabled)
            continue;
        if (rects[i].Contains({X, Y})) {
            Handled = true;
            ClickButton(button);
            InvalidateButton(rects[i]);
        } else if (button.Pressed) {
            button.Pressed = false;
            InvalidateButton(rects[i]);
        }
    }
}

// Every pressed button lets go, also one that a click has just brought in (Run after Hold) and
// that no drawing has shown yet.
void TKSBasicDisplayToolBar::MouseUp(TMouseButton Button, TShiftState, int32_t, int32_t, bool) {
    // Any other mouse button leaves the pressed state alone.
    if (Button != mbLeft)
        return;
    bool released = false;
    for (const auto& button : Buttons)
        if (button->Pressed) {
            button->Pressed = false;
            released = true;
        }
    if (released)
        Invalidate();
}

// Default colours for the toolbar properties; each colour setter goes through SetColor, so
// changing one recolours the images.
const TDKClassProperties& TKSBasicDisplayToolBar::Properties() {
    using T = TKSBasicDisplayToolBar;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayComponent>("TKSBasicDisplayToolBar")
            .Bool("Visible", &T::GetVisible, &T::SetVisible, true)
            .Bool("AutoHide", &T::GetAutoHide, &T::SetAutoHide, true)
            .Color("GlyphColor", &T::GetGlyphColor, &T::SetGlyphColor, 0xFFFFFF00u)
            .Color("BorderColor", &T::GetBorderColor, &T::SetBorderColor, 0xFF008000u)
            .Color("ButtonColor", &T::GetButtonColor, &T::SetButtonColor, 0xFF000000u)
            .Color("MouseOverBorderColor", &T::GetMouseOverBorderColor, &T::SetMouseOverBorderColor,
                   0xFF00FF00u)
            .Color("MouseOverButtonColor", &T::GetMouseOverButtonColor, &T::SetMouseOverButtonColor,
                   0xFF008000u)
            .Color("MouseDownBorderColor", &T::GetMouseDownBorderColor, &T::SetMouseDownBorderColor,
                   0xFFFFFF00u)
            .Color("MouseDownButtonColor", &T::GetMouseDownButtonColor, &T::SetMouseDownButtonColor,
                   0xFF808000u)
            .Color("DisabledColor", &T::GetDisabledColor, &T::SetDisabledColor, 0xFF008000u)
            .Cursor("Cursor", &T::GetCursor, &T::SetCursor, crHandPoint);
    return table;
}

TKSToolBarPosition::TKSToolBarPosition(TKSBasicDisplayToolBar& toolBar)
    : TKSCoordinateOffset(&toolBar), ToolBar(toolBar) {}

// The base handling runs first; then any offset change repaints the whole display, since the
// toolbar may move.
void TKSToolBarPosition::Changed() {
    TKSCoordinateOffset::Changed();
    ToolBar.ParameterChanged();
}

const TDKClassProperties& TKSToolBarPosition::Properties() {
    using T = TKSToolBarPosition;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSCoordinateOffset>("TKSToolBarPosition")
            .Enum("HostView", &T::GetHostView, &T::SetHostView, thvDisplay, KSToolBarHostViewNames);
    return table;
}

// Creates all twelve settings entries, each owned by this object and linked to the same toolbar.
TKSDisplayToolBarButtons::TKSDisplayToolBarButtons(TKSBasicDisplayToolBar& toolBar)
    : TDKPersistent(&toolBar) {
    for (auto* button : {&Setup, &Hold, &ZoomOff, &ZoomPrevious, &ZoomNext, &ZoomIn, &ZoomOut, &ZoomMode,
                         &XYZoomOn, &Copy, &Print, &Save})
        *button = std::make_unique<TKSDisplayToolBarButton>(toolBar, this);
}

TKSDisplayToolBarButtons::~TKSDisplayToolBarButtons() = default;

const TDKClassProperties& TKSDisplayToolBarButtons::Properties() {
    using T = TKSDisplayToolBarButtons;
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistent>("TKSDisplayToolBarButtons")
                                                .Object("Setup", &T::GetSetup)
                                                .Object("Hold", &T::GetHold)
                                                .Object("ZoomOff", &T::GetZoomOff)
                                                .Object("ZoomPrevious", &T::GetZoomPrevious)
                                                .Object("ZoomNext", &T::GetZoomNext)
                                                .Object("ZoomIn", &T::GetZoomIn)
                                                .Object("ZoomOut", &T::GetZoomOut)
                                                .Object("ZoomMode", &T::GetZoomMode)
                                                .Object("XYZoomOn", &T::GetXYZoomOn)
                                                .Object("Copy", &T::GetCopy)
                                                .Object("Print", &T::GetPrint)
                                                .Object("Save", &T::GetSave);
    return table;
}

// The buttons in drawing order; each settings entry refers to the button made last for it (Hold
// to Hold, not Run; ZoomMode to Pan mode).
TKSDisplayToolBar::TKSDisplayToolBar(TKSDataDisplay& display)
    : TKSBasicDisplayToolBar(display), Position(std::make_unique<TKSToolBarPosition>(*this)),
      ButtonSettings(std::make_unique<TKSDisplayToolBarButtons>(*this)) {
    TKSDisplayToolBarButtons& s = *ButtonSettings;
    // Wraps a zoom action so that it does nothing when the display has no zoom control at the
    // moment of the click.
    const auto zoom = [&display](auto&& action) {
        return [&display, action] {
            if (IKSZoomControl* control = display.GetZoomControl())
                action(*control);
        };
    };
    // Run and Hold share the Hold settings; UpdateShown shows exactly one of them.
    Run = &AddButton(bgRun, *s.GetHold(), [&display] { display.SetHold(false); });
    HoldButton = &AddButton(bgHold, *s.GetHold(), [this, &display] {
        display.SetHold(true);
        // The Run button that takes Hold's place looks pressed too, until the mouse is released.
        Run->Pressed = HoldButton->Pressed = true;
    });
    // The Zoom and Pan mode buttons share the ZoomMode settings. Each button switches to its own
    // mode, and it is shown only while the display is in the other one.
    ZoomModeButton =
        &AddButton(bgZoomMode, *s.GetZoomMode(), [&display] { display.SetNavigateMode(nmZoom); });
    PanModeButton = &AddButton(bgPanMode, *s.GetZoomMode(), [&display] { display.SetNavigateMode(nmPan); });
    AddButton(bgCopy, *s.GetCopy(), [&display] { display.CopyToClipboard(); });
    AddButton(bgPrint, *s.GetPrint(), [this] { RunWithDialog(ddPrint); });
    AddButton(bgSave, *s.GetSave(), [this] { RunWithDialog(ddSave); });
    // Setup opens the display's setup through the same path as a legend click at 0, 0.
    AddButton(bgSetup, *s.GetSetup(), [&display] { display.DoLegendClick(0, 0); });
    ZoomInButton = &AddButton(bgZoomIn, *s.GetZoomIn(), zoom([](IKSZoomControl& z) { z.ZoomIn(); }));
    ZoomOutButton = &AddButton(bgZoomOut, *s.GetZoomOut(), zoom([](IKSZoomControl& z) { z.ZoomOut(); }));
    ZoomOffButton = &AddButton(bgZoomOff, *s.GetZoomOff(), zoom([](IKSZoomControl& z) { z.ZoomOff(); }));
    ZoomPreviousButton =
        &AddButton(bgZoomPrevious, *s.GetZoomPrevious(), zoom([](IKSZoomControl& z) { z.Undo(); }));
    ZoomNextButton = &AddButton(bgZoomNext, *s.GetZoomNext(), zoom([](IKSZoomControl& z) { z.Redo(); }));
    // Sets the zoom to both directions; UpdateButtons enables this only while the mode is
    // something else.
    XYZoomButton =
        &AddButton(bgXYZoom, *s.GetXYZoomOn(), [&display] { display.GetZooming()->SetMode(zmBoth); });
    // Sized right before the first drawing (the display is still being made: no zoom state yet).
    UpdateShown();
}

TKSDisplayToolBar::~TKSDisplayToolBar() = default;

// Shown depends only on the display's hold and navigate mode, so it has to be recomputed after
// either one changes; Draw does this through UpdateButtons.
void TKSDisplayToolBar::UpdateShown() {
    const TKSDataDisplay& display = GetDisplay();
    Run->Shown = display.GetHold();
    HoldButton->Shown = !display.GetHold();
    ZoomModeButton->Shown = display.GetNavigateMode() == nmPan;
    PanModeButton->Shown = display.GetNavigateMode() == nmZoom;
}

// Without a zoom control all five zoom buttons are disabled. The XY button depends only on the
// Zooming mode.
void TKSDisplayToolBar::UpdateButtons() {
    UpdateShown();
    const TKSDataDisplay& display = GetDisplay();
    const IKSZoomControl* zoom = display.GetZoomControl();
    ZoomInButton->Enabled = zoom && zoom->GetCanZoomIn();
    ZoomOutButton->Enabled = zoom && zoom->GetCanZoomOut();
    ZoomOffButton->Enabled = zoom && zoom->IsZoomed();
    ZoomPreviousButton->Enabled = zoom && zoom->GetCanUndo();
    ZoomNextButton->Enabled = zoom && zoom->GetCanRedo();
    XYZoomButton->Enabled = display.GetZooming()->GetMode() != zmBoth;
}

namespace ks::detail {

// Left, top, width and height of what the toolbar is placed on.
struct TAnchor {
    int32_t Left, Top, Width, Height;
};

// The data view's width and height are one less than its rectangle's difference, matching how a
// view reports its size. The whole-plot anchor uses the full plot size.
TAnchor ToolBarAnchor(const TKSDataDisplay& display, TKSToolBarHostView host) {
    if (host == thvDataView) {
        // As a view reports its size: right - left - 1.
        const TRect r = display.GetDataViewRect();
        return {r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1};
    }
    return {0, 0, display.PlotWidth(), display.PlotHeight()};
}

// One coordinate of the toolbar: side 0 near, 1 far, else centred.
int32_t PlaceToolBar(int32_t side, int32_t anchor, int32_t extent, int32_t offset, int32_t size) {
    // With anchor 0, extent 400, offset 10 and size 100: near gives 10, far gives 400 - 10 - 100 +
    // 1 = 291, centred gives 300 / 2 - 10 + 1 = 141.
    switch (side) {
    case 0:
        return anchor + offset;
    case 1:
        return anchor + extent - offset - size + 1;
    default:
        return anchor + (extent - size) / 2 - offset + 1;
    }
}

bool IsCoordinateMode(int32_t mode) {
    // Only the nine modes from cmoLeftTop to cmoCenterCenter place the toolbar relative to an
    // anchor.
    return mode >= cmoLeftTop && mode <= cmoCenterCenter;
}

} // namespace ks::detail

// A mode outside the nine places the toolbar at 0.
int32_t TKSDisplayToolBar::GetXOffset() const {
    const int32_t mode = Position->GetCoordinateMode();
    if (!IsCoordinateMode(mode))
        return 0;
    const TAnchor a = ToolBarAnchor(GetDisplay(), Position->GetHostView());
    // The mode's quotient by 3 selects the horizontal side.
    return PlaceToolBar(mode / 3, a.Left, a.Width, Position->GetCX(), GetRowWidth());
}

int32_t TKSDisplayToolBar::GetYOffset() const {
    const int32_t mode = Position->GetCoordinateMode();
    if (!IsCoordinateMode(mode))
        return 0;
    const TAnchor a = ToolBarAnchor(GetDisplay(), Position->GetHostView());
    // Height counts one pitch per row actually filled. With 10 shown buttons and 2 rows it is 2
    // pitches; with 1 shown button it is 1 pitch. The mode's remainder by 3 selects the vertical
    // side.
    const int32_t height = ButtonPitch * std::min(GetShownCount(), GetCountRows());
    return PlaceToolBar(mode % 3, a.Top, a.Height, Position->GetCY(), height);
}

void TKSDisplayToolBar::RunWithDialog(TKSDisplayDialog dialog) {
    TKSDataDisplay& display = GetDisplay();
    // The display is held while the dialog and the print or save run, and the earlier hold state
    // is restored once they have finished, whether or not they failed.
    const bool held = display.GetHold();
    display.SetHold(true);
    std::string fileName;
    // A false result leaves the action undone: nothing is printed or saved.
    if (!display.ExecuteDialog(dialog, fileName))
        return;
    try {
        if (dialog == ddPrint)
            display.Print();
        else
            display.SaveToFile(fileName);
    } catch (const std::exception& error) {
        // A click must not let an exception into the event loop: the user is told instead.
        std::string message = error.what();
        // The error dialog takes the message through the same string parameter that carries the
        // file name for saving.
        display.ExecuteDialog(ddError, message);
    }
    display.SetHold(held);
}

const TDKClassProperties& TKSDisplayToolBar::Properties() {
    using T = TKSDisplayToolBar;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSBasicDisplayToolBar>("TKSDisplayToolBar")
                                                .Object("Position", &T::GetPosition)
                                                .Object("Buttons", &T::GetButtons);
    return table;
}
