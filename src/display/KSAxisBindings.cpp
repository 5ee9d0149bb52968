/*
 * Keeps an item's X and Y axis bindings in step with its display. Each direction holds a bound
 * axis pointer and, while no axis answers to an index read from a form, that index as pending.
 * Read and PopulateLink resolve indices through the display, and any that cannot be resolved stay
 * pending. SetAxis changes the pointer under the change token, then runs the rebound callback and
 * asks the display to recalculate. Write returns the Y then X indices.
 */
#include "KSAxisBindings.h"

#include "KSDataDisplay.h"

#include <algorithm>

TKSAxisBindings::TKSAxisBindings(TKSDataDisplay& display, IDKLock& lock, std::function<void()> rebound)
    : Display(display), Lock(lock), Rebound(std::move(rebound)) {
    X.Axis = AxisAt(adX, 0);
    Y.Axis = AxisAt(adY, 0);
}

TKSDisplayView* TKSAxisBindings::AxisAt(TDirection direction, int32_t index) const {
    if (index < 0)
        return nullptr;
    return direction == adX ? Display.GetXAxisAt(index) : Display.GetYAxisAt(index);
}

void TKSAxisBindings::SetAxis(TDirection direction, TKSDisplayView* axis) {
    TKSDisplayView* bound = axis ? axis : AxisAt(direction, 0);
    {
        TDKLockToken token = Lock.ChangeToken();
        TBinding& binding = Binding(direction);
        // Rebinding the axis already bound returns before the callback and the recalc.
        if (bound == binding.Axis)
            return;
        binding.Axis = bound;
        binding.Pending = 0;
    }
    if (Rebound)
        Rebound();
    Display.InvalidateRecalc();
}

int32_t TKSAxisBindings::GetIndex(TDirection direction) const {
    const TBinding& binding = Binding(direction);
    if (!binding.Axis)
        return binding.Pending;
    // Clamped so the answer is never negative.
    return std::max(0, Display.IndexOfAxis(binding.Axis));
}

void TKSAxisBindings::SetIndex(TDirection direction, int32_t index) {
    if (TKSDisplayView* axis = AxisAt(direction, index))
        SetAxis(direction, axis);
}

void TKSAxisBindings::RemoveAxis(const TKSDisplayView* axis) {
    if (!axis)
        return;
    for (TDirection direction : {adY, adX})
        if (Binding(direction).Axis == axis)
            SetAxis(direction, nullptr);
}

void TKSAxisBindings::PopulateLink() {
    for (TDirection direction : {adY, adX})
        if (Binding(direction).Pending > 0)
            ReadIndex(direction, Binding(direction).Pending);
}

void TKSAxisBindings::ReadIndex(TDirection direction, int32_t index) {
    // Falls back to the main axis first, so an index that cannot be resolved yet leaves axis 0
    // bound with the index pending; e.g. reading 3 while the display has two Y axes binds axis 0
    // and keeps Pending at 3 for PopulateLink.
    SetAxis(direction, nullptr);
    if (TKSDisplayView* axis = AxisAt(direction, index))
        SetAxis(direction, axis);
    else
        Binding(direction).Pending = std::max(0, index);
}

void TKSAxisBindings::Read(const std::vector<int32_t>& indices) {
    if (!indices.empty())
        ReadIndex(adY, indices[0]);
    if (indices.size() > 1)
        ReadIndex(adX, indices[1]);
}

std::optional<std::vector<int32_t>> TKSAxisBindings::Write() const {
    const int32_t y = GetIndex(adY);
    const int32_t x = GetIndex(adX);
    if (y == 0 && x == 0)
        return std::nullopt;
    return std::vector<int32_t>{y, x};
}
