#pragma once
// A first-in-first-out list of values with no capacity limit, guarded by its own critical section:
// each operation is atomic on its own. The waterfall keeps each history buffer's maximum and
// minimum in two of them. A deque, so removing the oldest item costs the same at any length.
// Thread contract: any thread.

#include "DKTypes.h"
#include "PWCriticalSection.h"

#include <cstddef>
#include <cstdint>
#include <deque>

template <class T> class TKSTypedDataQueue {
public:
    TKSTypedDataQueue() = default;
    TKSTypedDataQueue(const TKSTypedDataQueue&) = delete;
    TKSTypedDataQueue& operator=(const TKSTypedDataQueue&) = delete;

    // Appends value at the end.
    void Add(T value) {
        Section.Execute([&] { Items.push_back(value); });
    }
    // Deletes the first (oldest) item; nothing when empty.
    void Remove() {
        Section.Execute([&] {
            if (!Items.empty())
                Items.pop_front();
        });
    }
    // Takes the first item out into value; false (value untouched) when empty.
    bool Pop(T& value) {
        return Section.Execute([&] {
            if (Items.empty())
                return false;
            value = Items.front();
            Items.pop_front();
            return true;
        });
    }
    int32_t GetCount() const {
        return Section.Execute([&] { return static_cast<int32_t>(Items.size()); });
    }
    // Item index, 0 = oldest; an index that names no item throws EListError.
    T GetItem(int32_t index) const {
        return Section.Execute([&] { return Items[Checked(index)]; });
    }
    void SetItem(int32_t index, T value) {
        Section.Execute([&] { Items[Checked(index)] = value; });
    }
    void Clear() {
        Section.Execute([&] { Items.clear(); });
    }

private:
    size_t Checked(int32_t index) const {
        if (index < 0 || static_cast<size_t>(index) >= Items.size())
            throw EListError(index);
        return static_cast<size_t>(index);
    }

    mutable TPWCriticalSection Section;
    std::deque<T> Items;
};
