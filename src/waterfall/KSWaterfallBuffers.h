#pragma once
// The waterfall's buffer history. Producers on any thread queue copies of their buffers in
// Pending; the painting side takes them into the history (or, while the display is held, into
// Held) and keeps the running minimum and maximum over the history's buffers.
// Thread contract: AddBuffer, GetCapacity and the changed flags from any thread; every other
// operation takes the data section, and takes the pending lock only after it. The painting side
// holds GetDataSection() while it reads GetHistory() and the new-buffer count in place.
// Only finite values count for the extremes: buffers without one (empty, all NaN or infinite) are
// kept and shown but give no extremes; the running minimum and maximum are over the buffers that
// have finite values, 0 and 0 while there is none, and the level range then falls back to the
// level axis's own range. Infinities take the end colours.

#include "DKTypes.h"
#include "KSBuffers.h"
#include "KSRealQueue.h"
#include "PWCriticalSection.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

// An indexable list of buffers whose items may be empty; deleting the oldest costs the same at
// any length. An index that names no item throws EListError.
class TGVRealBufferList {
public:
    int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
    const IKSRealBuffer& GetItem(int32_t index) const { return Items[Checked(index)]; }
    void SetItem(int32_t index, IKSRealBuffer item) { Items[Checked(index)] = std::move(item); }
    void Add(IKSRealBuffer item) { Items.push_back(std::move(item)); }
    void Delete(int32_t index) { Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(Checked(index))); }
    // Grows with empty items or shrinks from the end.
    void SetCount(int32_t count) { Items.resize(static_cast<size_t>(std::max(count, 0))); }
    void Clear() { Items.clear(); }

    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }
    // As a standard range (unchecked), for the image's colouring loop.
    size_t size() const { return Items.size(); }
    const IKSRealBuffer& operator[](size_t index) const { return Items[index]; }

private:
    size_t Checked(int32_t index) const {
        if (index < 0 || index >= GetCount())
            throw EListError(index);
        return static_cast<size_t>(index);
    }

    std::deque<IKSRealBuffer> Items;
};

using TKSRealBufferArray = std::vector<IKSRealBuffer>;

// What the waterfall supplies: whether the display is held (its Hold, or a zoom drag), and what
// to do when the running minimum or maximum changes (the level view redraws). Either may be
// empty: never held, nobody told.
struct TKSWaterfallBuffersHost {
    std::function<bool()> IsHeld;
    std::function<void()> LevelsChanged;
};

// The level range and scale the image was last coloured with.
struct TKSWaterfallDrawnLevels {
    double DrawnMinLevel = 0.0;
    double DrawnMaxLevel = 0.0;
    bool DrawnLog = false;
    bool operator==(const TKSWaterfallDrawnLevels&) const = default;
};

class TKSWaterfallBuffers {
public:
    static constexpr int32_t DefaultCapacity = 512;

    explicit TKSWaterfallBuffers(TKSWaterfallBuffersHost host = {}, int32_t capacity = DefaultCapacity);
    TKSWaterfallBuffers(const TKSWaterfallBuffers&) = delete;
    TKSWaterfallBuffers& operator=(const TKSWaterfallBuffers&) = delete;

    // The most buffers the history keeps (the X axis's Samples; below 1 counts as 1). Shrinking
    // trims the history, Held and Pending to their newest and marks every line new.
    int32_t GetCapacity() const { return Capacity.load(std::memory_order_acquire); }
    void SetCapacity(int32_t samples);

    // Queues a copy of buffer (later changes by the caller do not reach the display); at most
    // the capacity wait, the oldest leaving. Never waits for painting. A null buffer throws
    // std::invalid_argument.
    void AddBuffer(const IKSRealBuffer& buffer);
    // Takes the pending buffers into the history, or into Held while the display is held.
    void UpdateIntBuffers();
    // Applies what a hold deferred: a clear, replacements, then the held buffers in order.
    void PopulateDrawBuffers();
    // Replaces buffer index (0 = oldest) with a copy, or the held buffer past the history's end
    // that index names; false, and nothing replaced, when it names none. While held the
    // replacement waits for the hold to end.
    bool SetBufferInt(uint32_t index, const IKSRealBuffer& buffer);
    // As SetBufferInt; an index that names no buffer throws ERangeError ("Index out of range = N").
    void SetBuffer(uint32_t index, const IKSRealBuffer& buffer);
    // Drops every buffer; while held only Held and the replacements go, and the history is
    // emptied when the hold ends.
    void Clear();

    // Copies of the history with the held changes: replacements in place, and the held buffers
    // appended while the history is not full. Takes the pending buffers in first.
    TKSRealBufferArray GetIntData();
    // Copies of the history as displayed.
    TKSRealBufferArray GetDrawData() const;

    // The history in place; the caller holds the data section.
    const TGVRealBufferList& GetHistory() const { return History; }
    TPWCriticalSection& GetDataSection() const { return DataSection; }

    // Size of the oldest history buffer (the history must not be empty: EListError).
    int32_t GetBufferSize() const;
    int32_t GetBuffersCount() const;
    // Buffers that entered the history since the image last took them.
    int32_t GetNewBuffersCount() const;
    void ResetNewBuffersCount();

    // Running extremes over the history's buffers that have numbers (0 and 0 while none does).
    double GetMinValue() const;
    double GetMaxValue() const;
    // The colour range: the running extremes while autoscaling and some buffer has a number,
    // else the level axis's own Min (Max).
    double GetCurrentMinLevel(bool autoscale, double axisMin) const;
    double GetCurrentMaxLevel(bool autoscale, double axisMax) const;

    TKSWaterfallDrawnLevels GetDrawnLevels() const;
    void SetDrawnLevels(const TKSWaterfallDrawnLevels& levels);

    // Set when a buffer is delivered (data changed) or enters the history (history changed);
    // each answers whether it was set and clears it (the refresh timer's test).
    bool TestAndClearDataChanged() { return DataChanged.exchange(false, std::memory_order_acq_rel); }
    bool TestAndClearHistoryChanged() { return HistoryChanged.exchange(false, std::memory_order_acq_rel); }

private:
    // Extremes of the values of a window that gains values at its new end and loses them at its
    // old end, by sequence number: only values that no newer value beats are kept, so each value
    // enters and leaves once and the extreme is always at the front.
    template <class Beats> class TSlidingExtreme {
    public:
        void Push(uint64_t sequence, double value) {
            while (!Items.empty() && !Beats()(Items.back().second, value))
                Items.pop_back();
            Items.emplace_back(sequence, value);
        }
        // The window's oldest value, sequence, leaves.
        void Leave(uint64_t sequence) {
            if (!Items.empty() && Items.front().first == sequence)
                Items.pop_front();
        }
        bool IsEmpty() const { return Items.empty(); }
        double GetValue() const { return Items.front().second; }
        void Clear() { Items.clear(); }

    private:
        std::deque<std::pair<uint64_t, double>> Items;
    };

    bool IsHeld() const { return Host.IsHeld && Host.IsHeld(); }
    TGVRealBufferList TakePending();
    void AddHoldBuffer(IKSRealBuffer buffer);
    void ReplaceHoldBuffer(int32_t index, IKSRealBuffer buffer);
    void DropOldest();
    void ClearHistory();
    void MarkAllNew();

    void PushWindows(uint64_t sequence, double low, double high);
    void RebuildWindows();
    void TakeWindowExtremes();
    void Widen(double low, double high);
    void SetExtremes(double low, double high, bool has);

    const TKSWaterfallBuffersHost Host;
    std::atomic<int32_t> Capacity;
    std::atomic<bool> DataChanged = false;
    std::atomic<bool> HistoryChanged = false;

    mutable TPWCriticalSection DataSection;
    TKSTypedDataQueue<double> MaxQueue;
    TKSTypedDataQueue<double> MinQueue;
    TPWCriticalSection PendingLock;
    TGVRealBufferList Pending;
    TGVRealBufferList Held;
    TGVRealBufferList HoldReplacements;
    TGVRealBufferList History;
    int32_t NewCount = 0;
    double MaxValue = 0.0;
    double MinValue = 0.0;
    bool HasExtremes = false;
    bool ClearPending = false;
    TKSWaterfallDrawnLevels DrawnLevels;

    // History item i has sequence number FrontSequence + i; the windows hold the numbers of the
    // queues in that numbering. A replacement leaves them stale until the oldest next leaves.
    uint64_t FrontSequence = 0;
    TSlidingExtreme<std::greater<double>> MaxWindow;
    TSlidingExtreme<std::less<double>> MinWindow;
    bool WindowsStale = false;
};
