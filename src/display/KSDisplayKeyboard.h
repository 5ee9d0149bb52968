#pragma once
// Keyboard control of a display. While the display has the widget focus:
//   +, = and keypad +      zoom in about the view's centre    } only while Zooming.KeyboardZoom
//   - and keypad -         zoom out                           } and the display has something to
//   arrow keys             pan by a tenth of the view         } zoom; otherwise left to the
//   Backspace, Ctrl+Z      back through the zoom history      } widget's other handlers
//   Ctrl+Y                 forward through the zoom history   }
//   Home                   zoom off                           }
//   Space                  hold or run
//   Tab, Shift+Tab         move a keyboard focus through the shown, enabled toolbar buttons, then
//                          the visible legend lines; past the last (before the first) the widget
//                          focus moves on as Qt moves it
//   Enter                  clicks the focused button or legend line as the left mouse button would
//   Esc                    drops the keyboard focus (so does losing the widget focus)
// Zoom keys act as the toolbar's buttons do (the same factors, undo saves and reports; nothing
// where the button would be disabled). An arrow shows what lies beyond that edge of the view on
// the screen, whatever the axes' directions or the display's Vertical. A key that the display's
// OnKeyDown handler cleared (Key and KeyChar 0) is not handled again.
// Thread contract: UI thread.

#include "DKCanvas.h"
#include "DKCustomControl.h"

#include <cstdint>
#include <vector>

class TKSDataDisplay;
class TKSDisplayToolBarButton;
class TKSLegendView;

// What holds the keyboard focus inside a display: nothing, a toolbar button (named by its
// settings, so Hold and Run, which share theirs, keep it across a click), or a legend line (by
// the group's index in the legend and the item's index in the group).
struct TKSKeyFocus {
    const TKSDisplayToolBarButton* Button = nullptr;
    const TKSLegendView* Legend = nullptr;
    int32_t Group = -1;
    int32_t Item = -1;

    bool IsEmpty() const { return !Button && !Legend; }
    friend bool operator==(const TKSKeyFocus&, const TKSKeyFocus&) = default;
};

// The keyboard focus mark (as the display's own focus frame): a 1-pixel dotted rectangle.
void KSDrawFocusRect(TDKCanvas& canvas, const TRect& rect);

class TKSDisplayKeyboard {
public:
    explicit TKSDisplayKeyboard(TKSDataDisplay& display) : Display(display) {}

    const TKSKeyFocus& GetFocus() const { return Focus; }
    // Runs the key's command; answers whether the display took the key.
    bool KeyDown(uint16_t key, char32_t keyChar, TShiftState shift);
    // Tab (next) or Shift+Tab: the keyboard focus to the following target; past the end the focus
    // is dropped and the answer is false, so the widget focus moves on.
    bool MoveFocus(bool next);
    void ClearFocus();

private:
    // A place the focus may go; a disabled button keeps its place in the order but is passed over.
    struct TTarget {
        TKSKeyFocus Focus;
        bool Enabled = true;
    };
    // Every place, in Tab order, from the toolbar's flags of now.
    std::vector<TTarget> Targets() const;
    // The display's first visible legend; null when it shows none.
    TKSLegendView* FindLegend() const;
    // Enter: the focused button or line clicked; false when nothing has the focus.
    bool Activate();
    void SetFocus(const TKSKeyFocus& focus);

    TKSDataDisplay& Display;
    TKSKeyFocus Focus;
};
