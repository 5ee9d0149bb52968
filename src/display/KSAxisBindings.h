#pragma once
// An item's binding to one X and one Y axis of its display (channels, cursors, zones, labels):
// by pointer, with the indices a form names before those axes exist, and the defined property
// "AxisIndex_" (Y index, then X index) that stores them.
// Thread contract: UI thread; changes take the display lock's change token.

#include "DKLock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TKSDataDisplay;
class TKSDisplayView;

class TKSAxisBindings {
public:
    enum TDirection { adX, adY };

    // Bound to the display's main axes. rebound runs, with no lock held, after a binding moved.
    TKSAxisBindings(TKSDataDisplay& display, IDKLock& lock, std::function<void()> rebound);

    // The bound axis; null while the display has no axes.
    TKSDisplayView* GetAxis(TDirection direction) const { return Binding(direction).Axis; }
    // Binds the axis, or the display's main axis of that direction for null.
    void SetAxis(TDirection direction, TKSDisplayView* axis);
    // The bound axis's index; while no axis is bound, the index waiting to be resolved (0 when
    // none), so that a binding read before its axis exists is written back unchanged.
    int32_t GetIndex(TDirection direction) const;
    // Binds the axis of that index when it exists; otherwise nothing changes.
    void SetIndex(TDirection direction, int32_t index);
    // An axis is going away: a binding to it falls back to the main axis.
    void RemoveAxis(const TKSDisplayView* axis);
    // Binds the indices read before their axes existed, where those exist now (Y first).
    void PopulateLink();

    // "AxisIndex_": read binds each index or keeps it pending; written only when either is not 0.
    void Read(const std::vector<int32_t>& indices);
    std::optional<std::vector<int32_t>> Write() const;

private:
    struct TBinding {
        TKSDisplayView* Axis = nullptr;
        int32_t Pending = 0;
    };
    TBinding& Binding(TDirection direction) { return direction == adX ? X : Y; }
    const TBinding& Binding(TDirection direction) const { return direction == adX ? X : Y; }
    TKSDisplayView* AxisAt(TDirection direction, int32_t index) const;
    void ReadIndex(TDirection direction, int32_t index);

    TKSDataDisplay& Display;
    IDKLock& Lock;
    std::function<void()> Rebound;
    TBinding X;
    TBinding Y;
};
