/*
 * Handles the display's keyboard. A key is first mapped to a command; the command then toggles
 * hold, clears or activates the focus, or runs on the zoom control as a toolbar zoom button would.
 * Focus steps forward or back over a list of targets that is rebuilt on every call: the visible
 * toolbar buttons first, then the visible lines of the first visible legend. The stored focus is
 * matched against that fresh list, so a focus whose target has vanished counts as lost. Every
 * focus change invalidates the display.
 */
#include "KSDisplayKeyboard.h"

#include "KSDataDisplay.h"
#include "KSDisplayPersistent.h"
#include "KSDisplayToolBar.h"
#include "KSLegendView.h"
#include "KSZoomControl.h"

#include <algorithm>

namespace ks::detail {

constexpr TAlphaColor FocusColor = 0xFF808080;
constexpr double PanFraction = 0.1; // of the view's width or height per arrow key

enum class TKeyCommand {
    None,
    ZoomIn,
    ZoomOut,
    PanLeft,
    PanRight,
    PanUp,
    PanDown,
    Undo,
    Redo,
    ZoomOff,
    Hold,
    Activate,
    Escape
};

TKeyCommand CommandOf(uint16_t key, char32_t keyChar, TShiftState shift) {
    // Any Alt combination maps to None, so KeyDown returns false for it.
    if (shift & ssAlt)
        return TKeyCommand::None;
    // With Ctrl, only Z and Y mean anything; Ctrl+Shift+Z still gives Undo because Shift is not
    // tested.
    if (shift & ssCtrl)
        return key == 'Z' ? TKeyCommand::Undo : key == 'Y' ? TKeyCommand::Redo : TKeyCommand::None;
    switch (key) {
    case vkLeft:
        return TKeyCommand::PanLeft;
    case vkRight:
        return TKeyCommand::PanRight;
    case vkUp:
        return TKeyCommand::PanUp;
    case vkDown:
        return TKeyCommand::PanDown;
    case vkBack:
        return TKeyCommand::Undo;
    case vkHome:
        return TKeyCommand::ZoomOff;
    case vkSpace:
        return TKeyCommand::Hold;
    case vkReturn:
        return TKeyCommand::Activate;
    case vkEscape:
        return TKeyCommand::Escape;
    default:
        break;
    }
    // Plus and minus arrive by their characters (the main keyboard's and the keypad's alike).
    if (keyChar == U'+' || keyChar == U'=')
        return TKeyCommand::ZoomIn;
    if (keyChar == U'-')
        return TKeyCommand::ZoomOut;
    return TKeyCommand::None;
}

// The zoom keys, as the toolbar's zoom buttons run them (nothing where the button is disabled).
// False when the display leaves zooming to other handlers.
bool RunZoomCommand(TKSDataDisplay& display, TKeyCommand command) {
    IKSZoomControl* zoom = display.GetZoomControl();
    if (!zoom || !display.GetZooming()->GetKeyboardZoom())
        return false;
    switch (command) {
    case TKeyCommand::ZoomIn:
        zoom->ZoomIn();
        break;
    case TKeyCommand::ZoomOut:
        zoom->ZoomOut();
        break;
    case TKeyCommand::PanLeft:
        // Pan takes fractions of the view's size, so 0.1 is a tenth of its width or height. Left
        // and down pass negative amounts, right and up positive ones.
        zoom->Pan(-PanFraction, 0.0);
        break;
    case TKeyCommand::PanRight:
        zoom->Pan(PanFraction, 0.0);
        break;
    case TKeyCommand::PanUp:
        zoom->Pan(0.0, PanFraction);
        break;
    case TKeyCommand::PanDown:
        zoom->Pan(0.0, -PanFraction);
        break;
    case TKeyCommand::Undo:
        // Undo, redo and zoom-off with nothing to do still return true, so the key is consumed as
        // a click on a disabled button would be.
        if (zoom->GetCanUndo())
            zoom->Undo();
        break;
    case TKeyCommand::Redo:
        if (zoom->GetCanRedo())
            zoom->Redo();
        break;
    case TKeyCommand::ZoomOff:
        if (zoom->IsZoomed())
            zoom->ZoomOff();
        break;
    default:
        return false;
    }
    return true;
}

} // namespace ks::detail

using namespace ks::detail;

void KSDrawFocusRect(TDKCanvas& canvas, const TRect& rect) {
    TDKCanvasSave save(canvas);
    canvas.SetPen(TDKPenData{FocusColor, 1, sdDot, bkSolid});
    canvas.FrameRect(rect);
}

bool TKSDisplayKeyboard::KeyDown(uint16_t key, char32_t keyChar, TShiftState shift) {
    const TKeyCommand command = CommandOf(key, keyChar, shift);
    switch (command) {
    case TKeyCommand::None:
        return false;
    case TKeyCommand::Hold:
        // Hold toggles whether or not there is a focus and whatever the zoom settings are.
        Display.SetHold(!Display.GetHold());
        return true;
    case TKeyCommand::Activate:
        return Activate();
    case TKeyCommand::Escape:
        // With no focus, Escape is not consumed, so it can reach other handlers.
        if (Focus.IsEmpty())
            return false;
        ClearFocus();
        return true;
    default:
        return RunZoomCommand(Display, command);
    }
}

TKSLegendView* TKSDisplayKeyboard::FindLegend() const {
    for (TKSDisplayView* view : Display.GetViews())
        if (auto* legend = dynamic_cast<TKSLegendView*>(view); legend && legend->IsVisible())
            return legend;
    return nullptr;
}

std::vector<TKSDisplayKeyboard::TTarget> TKSDisplayKeyboard::Targets() const {
    std::vector<TTarget> targets;
    TKSDisplayToolBar& bar = *Display.GetToolBar();
    if (bar.GetVisible()) {
        bar.UpdateButtons();
        for (int32_t i = 0; i < bar.GetButtonCount(); ++i) {
            const TKSDisplayIntToolBarButton& button = bar.GetButton(i);
            if (button.IsVisible())
                targets.push_back({{.Button = &button.GetSettings()}, button.Enabled});
        }
    }
    if (const TKSLegendView* legend = FindLegend()) {
        const std::vector<TKSBasicLegendGroup*>& groups = legend->GetGroups();
        for (int32_t g = 0; g < int32_t(groups.size()); ++g) {
            const TKSBasicLegendGroup& group = *groups[size_t(g)];
            if (!group.GetVisible())
                continue;
            for (int32_t i = 0; i < group.GetItemsCount(); ++i)
                if (group.GetItemVisible(i))
                    targets.push_back({{.Legend = legend, .Group = g, .Item = i}});
        }
    }
    return targets;
}

bool TKSDisplayKeyboard::MoveFocus(bool next) {
    const std::vector<TTarget> targets = Targets();
    const int32_t count = int32_t(targets.size());
    // The projection compares each target's Focus with the current focus.
    const auto at = std::ranges::find(targets, Focus, &TTarget::Focus);
    // Without a focus (or with one that went away) Tab starts before the first, Shift+Tab after
    // the last.
    int32_t index = at != targets.end() ? int32_t(at - targets.begin()) : next ? -1 : count;
    do
        index += next ? 1 : -1;
    while (index >= 0 && index < count && !targets[size_t(index)].Enabled);
    // Stepping past either end clears the focus instead of wrapping, and reports the key as
    // unhandled.
    if (index < 0 || index >= count) {
        ClearFocus();
        return false;
    }
    SetFocus(targets[size_t(index)].Focus);
    return true;
}

void TKSDisplayKeyboard::SetFocus(const TKSKeyFocus& focus) {
    Focus = focus;
    // Only a legend-line focus in the legend found now asks that legend to ShowLine the group and
    // item; a button focus only repaints.
    if (TKSLegendView* legend = FindLegend(); legend && legend == Focus.Legend)
        legend->ShowLine(Focus.Group, Focus.Item);
    Display.Invalidate();
}

void TKSDisplayKeyboard::ClearFocus() {
    // Returning early on an empty focus avoids a repaint when there is nothing to clear.
    if (Focus.IsEmpty())
        return;
    Focus = {};
    Display.Invalidate();
}

bool TKSDisplayKeyboard::Activate() {
    if (Focus.IsEmpty())
        return false;
    const std::vector<TTarget> targets = Targets();
    const auto at = std::ranges::find(targets, Focus, &TTarget::Focus);
    // A disabled button or a line gone from the legend takes the key and does nothing, as a click
    // on it would.
    if (at == targets.end() || !at->Enabled)
        return true;
    if (Focus.Button) {
        TKSDisplayToolBar& bar = *Display.GetToolBar();
        // The focus stores no index, so the button is looked up by its settings object through
        // IndexOfShown.
        bar.ClickButton(bar.GetButton(bar.IndexOfShown(Focus.Button)));
        bar.Hide(); // the key's release, as the mouse button's would release it
    } else {
        // FindLegend is not null here: a legend-line focus matched a target, and such targets come
        // only from the legend that FindLegend returned in Targets.
        FindLegend()->GetGroups()[size_t(Focus.Group)]->ClickItem(Focus.Group, Focus.Item);
    }
    Display.Invalidate();
    return true;
}
