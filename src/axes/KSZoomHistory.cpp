/*
 * Builds zoom snapshots and the capped undo and redo stacks. An item reads one axis's window and
 * zoomed flag when it is built. A list compares snapshots regardless of axis order. The display
 * list pushes a snapshot only when it differs from the top entry, and drops the oldest entry once
 * it holds more than MaxEntries.
 */
#include "KSZoomHistory.h"

#include "KSDisplayAxis.h"

#include <algorithm>

TKSAxisZoomListItem::TKSAxisZoomListItem(TKSDisplayAxis& axis)
    : Axis(&axis), Min(axis.GetZoomMin()), Max(axis.GetZoomMax()), Zoomed(axis.IsZoomed()) {}

bool TKSAxisZoomListItem::SameState(const TKSAxisZoomListItem& other) const {
    if (Zoomed != other.Zoomed)
        return false;
    // An unzoomed axis's stored ends are ignored, so two unzoomed states with different windows
    // compare equal.
    return !Zoomed || (Min == other.Min && Max == other.Max);
}

bool TKSAxisZoomList::IsEqual(const TKSAxisZoomList& other) const {
    if (GetCount() != other.GetCount())
        return false;
    // Each item looks for an entry with the same axis and state anywhere in other, so the order of
    // the axes does not matter.
    return std::all_of(begin(), end(), [&other](const TKSAxisZoomListItem& item) {
        return std::any_of(other.begin(), other.end(), [&item](const TKSAxisZoomListItem& theirs) {
            return theirs.GetAxis() == item.GetAxis() && theirs.SameState(item);
        });
    });
}

void TKSDisplayZoomList::Add(std::unique_ptr<TKSAxisZoomList> list) {
    if (!list || (HasItems() && Entries.back()->IsEqual(*list)))
        return;
    Entries.push_back(std::move(list));
    // Pushing the 101st entry removes the oldest one at the front, so the stack never holds more
    // than 100 entries.
    if (GetCount() > MaxEntries)
        Entries.pop_front();
}

bool TKSDisplayZoomList::Get(std::unique_ptr<TKSAxisZoomList>& list) {
    if (!HasItems()) {
        list.reset();
        return false;
    }
    list = std::move(Entries.back());
    Entries.pop_back();
    return true;
}
