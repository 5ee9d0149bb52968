#pragma once
// The zoom history of a display: snapshots of every axis's zoom state and the capped stacks of
// them that undo and redo walk. Thread contract: the display's; it changes them under its lock.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class TKSDisplayAxis;

// One axis's zoom state: the axis (referred to, not owned), its window and the zoomed flag.
class TKSAxisZoomListItem {
public:
    explicit TKSAxisZoomListItem(TKSDisplayAxis& axis);

    TKSDisplayAxis* GetAxis() const { return Axis; }
    double GetMin() const { return Min; }
    double GetMax() const { return Max; }
    bool GetZoomed() const { return Zoomed; }

    // Same zoomed flag and, when zoomed, exactly the same window.
    bool SameState(const TKSAxisZoomListItem& other) const;

private:
    TKSDisplayAxis* Axis;
    double Min;
    double Max;
    bool Zoomed;
};

// A snapshot of the zoom states of a display's axes.
class TKSAxisZoomList {
public:
    void Add(TKSDisplayAxis& axis) { Items.emplace_back(axis); }
    int32_t GetCount() const { return int32_t(Items.size()); }
    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }
    // Same axes in the same states, in any order.
    bool IsEqual(const TKSAxisZoomList& other) const;

private:
    std::vector<TKSAxisZoomListItem> Items;
};

// A stack of snapshots holding at most MaxEntries; the oldest goes first.
class TKSDisplayZoomList {
public:
    static constexpr int32_t MaxEntries = 100;

    // Pushes the list unless the top entry is equal to it (then the list is dropped).
    void Add(std::unique_ptr<TKSAxisZoomList> list);
    // Pops the top entry; false and null when empty.
    bool Get(std::unique_ptr<TKSAxisZoomList>& list);
    void Clear() { Entries.clear(); }
    bool HasItems() const { return !Entries.empty(); }
    int32_t GetCount() const { return int32_t(Entries.size()); }

private:
    std::deque<std::unique_ptr<TKSAxisZoomList>> Entries;
};
