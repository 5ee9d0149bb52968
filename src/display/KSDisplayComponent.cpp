/*
 * Ties each component's lifetime to the display's Components list. It turns mouse moves into
 * enter-view and leave-view calls using the Handled flag that all components share, and it gives
 * the views list insertion by position.
 */
#include "KSDisplayComponent.h"

#include "KSDataDisplay.h"

TKSDisplayComponent::TKSDisplayComponent(TKSDataDisplay& display, TDKPersistent* owner)
    : TDKPersistent(owner ? owner : &display, &display.GetLock()), Display(display) {
    Display.GetComponents().Add(this);
}

TKSDisplayComponent::~TKSDisplayComponent() {
    Display.GetComponents().Remove(this);
}

void TKSDisplayComponent::MouseMove(TShiftState, int32_t X, int32_t Y, bool& Handled) {
    // After an earlier component has taken the move, this one counts as left even if it holds the
    // point, so two overlapping components are not both entered.
    if (!Handled && GetDrawRect().Contains({X, Y})) {
        Handled = true;
        if (!MouseIn) {
            MouseIn = true;
            MouseEnterView();
        }
    } else if (MouseIn) {
        MouseIn = false;
        MouseLeaveView();
    }
}

void TKSDisplayComponent::MouseDown(TMouseButton, TShiftState, int32_t, int32_t, bool, bool&) {}

void TKSDisplayComponent::MouseUp(TMouseButton, TShiftState, int32_t, int32_t, bool) {}

void TKSDisplayComponent::MouseLeave() {
    MouseIn = false;
    MouseLeaveView();
}

void TKSDisplayComponent::MouseWheelDown(TShiftState, int32_t, int32_t) {}

void TKSDisplayComponent::MouseWheelUp(TShiftState, int32_t, int32_t) {}

int32_t TKSDisplayViews::AddAfter(const TKSDisplayView* existing, TKSDisplayView* view) {
    const int32_t index = IndexOf(existing);
    // A last or unlisted existing view leads to an append. For example, with 3 views and the
    // existing one at 2, Add returns 3.
    if (index < 0 || index == GetCount() - 1)
        return Add(view);
    Insert(index + 1, view);
    return index + 1;
}

int32_t TKSDisplayViews::AddBefore(const TKSDisplayView* existing, TKSDisplayView* view) {
    const int32_t index = IndexOf(existing);
    if (index < 0)
        return Add(view);
    Insert(index, view);
    return index;
}

void TKSDisplayViews::Reassign(TKSDisplayView* view) {
    // Appending before removing matters: Remove drops the first occurrence, so a listed view ends
    // up last. A view that was not listed is appended and then removed again, which leaves the
    // list unchanged.
    Add(view);
    Remove(view);
}
