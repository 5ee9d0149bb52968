/*
 * Keeps the waterfall's buffer history and the running extremes of its values, which set the
 * colour levels. Producers put copies into Pending under PendingLock. UpdateIntBuffers, holding
 * DataSection, swaps them out and moves them into History, or into Held while the display is held.
 * When the hold ends, PopulateDrawBuffers applies the deferred clear, the replacements and the
 * held buffers. Each buffer's finite min and max sit in MinQueue and MaxQueue, parallel to
 * History. MinWindow and MaxWindow track window extremes keyed by the sequence FrontSequence +
 * index, and are rebuilt when marked stale. DataSection is always taken before PendingLock.
 */
#include "KSWaterfallBuffers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

namespace ks::detail {
namespace {

const TKSRealBuffer& Checked(const IKSRealBuffer& buffer) {
    // A null buffer throws before anything is copied or queued.
    if (!buffer)
        throw std::invalid_argument("null waterfall buffer");
    return *buffer;
}

IKSRealBuffer CopyOf(const TKSRealBuffer& buffer) {
    // A new shared buffer is constructed from the caller's, so the history owns its own object.
    return std::make_shared<TKSRealBuffer>(buffer);
}

// The extremes of the buffer's finite values; NaN for both when it has none. Infinities (the dB of
// a zero) would stretch the level range over every colour, so they take the end colours instead.
std::pair<double, double> FiniteMinMax(const TKSRealBuffer& buffer) {
    // The bounds start at +inf and -inf. If no finite value is seen, low stays above high: {1,
    // inf, -3, NaN} gives (-3, 1), while {inf, NaN} gives NaN for both.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    const double* values = buffer.GetRead();
    for (uint32_t i = 0; i < buffer.GetCount(); ++i)
        if (std::isfinite(values[i])) {
            low = std::min(low, values[i]);
            high = std::max(high, values[i]);
        }
    if (low > high)
        return {std::nan(""), std::nan("")};
    return {low, high};
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

TKSWaterfallBuffers::TKSWaterfallBuffers(TKSWaterfallBuffersHost host, int32_t capacity)
    : Host(std::move(host)), Capacity(std::max(capacity, 1)) {}

void TKSWaterfallBuffers::SetCapacity(int32_t samples) {
    samples = std::max(samples, 1);
    // DataSection is taken first, and PendingLock later in this method, keeping the file's lock
    // order.
    TPWCriticalSectionLock data(DataSection);
    // exchange returns the previous capacity, so an unchanged capacity does no work.
    if (Capacity.exchange(samples, std::memory_order_acq_rel) == samples)
        return;
    // Trimming goes through DropOldest so the queues, windows and replacements stay aligned with
    // History.
    while (History.GetCount() > samples)
        DropOldest();
    while (Held.GetCount() > samples)
        Held.Delete(0);
    // After a capacity change every line is recoloured.
    MarkAllNew();
    TPWCriticalSectionLock pending(PendingLock);
    while (Pending.GetCount() > samples)
        Pending.Delete(0);
}

void TKSWaterfallBuffers::AddBuffer(const IKSRealBuffer& buffer) {
    // The copy is made before locking, so the pending lock is held only for the list operations.
    IKSRealBuffer copy = CopyOf(Checked(buffer));
    {
        TPWCriticalSectionLock pending(PendingLock);
        Pending.Add(std::move(copy));
        // Pending never exceeds capacity: with a capacity of 3, the fourth add drops the first.
        if (Pending.GetCount() > GetCapacity())
            Pending.Delete(0);
    }
    DataChanged.store(true, std::memory_order_release);
}

// Swapped out under the pending lock, so producers wait only for the swap, never for the history.
TGVRealBufferList TKSWaterfallBuffers::TakePending() {
    // The swap leaves Pending empty for the producers.
    TGVRealBufferList taken;
    TPWCriticalSectionLock pending(PendingLock);
    std::swap(taken, Pending);
    return taken;
}

void TKSWaterfallBuffers::UpdateIntBuffers() {
    // DataSection is held before TakePending takes the pending lock.
    TPWCriticalSectionLock data(DataSection);
    const TGVRealBufferList arrived = TakePending();
    if (arrived.GetCount() == 0)
        return;
    // While held, arrivals collect in Held, capped at capacity with the oldest dropped first.
    if (IsHeld()) {
        for (const IKSRealBuffer& buffer : arrived) {
            Held.Add(buffer);
            if (Held.GetCount() > GetCapacity())
                Held.Delete(0);
        }
        return;
    }
    // Deferred hold work is applied first, so held buffers enter History ahead of the ones that
    // just arrived.
    PopulateDrawBuffers();
    for (const IKSRealBuffer& buffer : arrived)
        AddHoldBuffer(buffer);
}

void TKSWaterfallBuffers::PopulateDrawBuffers() {
    TPWCriticalSectionLock data(DataSection);
    // The deferred clear comes before the held buffers, so those buffers start a fresh history.
    if (ClearPending) {
        ClearHistory();
        ClearPending = false;
    }
    // A clear during the hold may have emptied the history a replacement was made for.
    const int32_t replaceable = std::min(HoldReplacements.GetCount(), History.GetCount());
    // Replacement slots may be empty, because SetCount grows the list past unset indices; only
    // filled slots are applied.
    for (int32_t i = 0; i < replaceable; ++i)
        if (const IKSRealBuffer& replacement = HoldReplacements.GetItem(i))
            ReplaceHoldBuffer(i, replacement);
    HoldReplacements.Clear();
    for (const IKSRealBuffer& buffer : Held)
        AddHoldBuffer(buffer);
    Held.Clear();
}

void TKSWaterfallBuffers::AddHoldBuffer(IKSRealBuffer buffer) {
    // HistoryChanged is set for every buffer appended.
    HistoryChanged.store(true, std::memory_order_release);
    const auto [low, high] = FiniteMinMax(*buffer);
    History.Add(std::move(buffer));
    MaxQueue.Add(high);
    MinQueue.Add(low);
    // While the windows are stale, pushing is skipped; RebuildWindows later includes this buffer
    // from MaxQueue and MinQueue. Its sequence is the front's plus its index: a FrontSequence of
    // 10 and 3 buffers give 12.
    if (!WindowsStale)
        PushWindows(FrontSequence + static_cast<uint64_t>(History.GetCount() - 1), low, high);
    Widen(low, high);
    // Widen runs before the drop, so the extremes include the new buffer; DropOldest then
    // recomputes them from the windows, taking the dropped buffer out.
    if (History.GetCount() > GetCapacity())
        DropOldest();
    // NewCount counts the lines the picture still has to colour.
    ++NewCount;
}

void TKSWaterfallBuffers::ReplaceHoldBuffer(int32_t index, IKSRealBuffer buffer) {
    const auto [low, high] = FiniteMinMax(*buffer);
    // Whether the replaced buffer held a current extreme is tested before its queue entries are
    // overwritten. If it did, the extremes may narrow, so the windows are rebuilt and the extremes
    // taken again.
    const bool heldExtreme = MinQueue.GetItem(index) == MinValue || MaxQueue.GetItem(index) == MaxValue;
    History.SetItem(index, std::move(buffer));
    MaxQueue.SetItem(index, high);
    MinQueue.SetItem(index, low);
    if (heldExtreme) {
        RebuildWindows();
        TakeWindowExtremes();
    } else {
        // Rebuilt only when the oldest next leaves, so a run of replacements rescans once.
        WindowsStale = true;
        Widen(low, high);
    }
}

// Replacements follow their buffers: the oldest one's goes with it.
void TKSWaterfallBuffers::DropOldest() {
    // Entries leave the windows under the old front sequence, before it advances.
    MaxWindow.Leave(FrontSequence);
    MinWindow.Leave(FrontSequence);
    ++FrontSequence;
    History.Delete(0);
    MaxQueue.Remove();
    MinQueue.Remove();
    // HoldReplacements is indexed like History, so the front slot goes with the oldest buffer.
    if (HoldReplacements.GetCount() > 0)
        HoldReplacements.Delete(0);
    // The windows are rebuilt before the extremes are read, so stale entries never decide them.
    if (WindowsStale)
        RebuildWindows();
    TakeWindowExtremes();
}

void TKSWaterfallBuffers::ClearHistory() {
    History.Clear();
    MaxQueue.Clear();
    MinQueue.Clear();
    MaxWindow.Clear();
    MinWindow.Clear();
    WindowsStale = false;
    FrontSequence = 0;
    // Without extremes, GetCurrentMinLevel and GetCurrentMaxLevel fall back to the axis values.
    SetExtremes(0.0, 0.0, false);
}

// Every line counts as new, so the image recolours them all.
void TKSWaterfallBuffers::MarkAllNew() {
    // Held buffers are counted too, so they are coloured once they reach History.
    NewCount = History.GetCount() + Held.GetCount();
}

// FiniteMinMax gives NaN for both ends exactly when the buffer has no finite number: no extreme then.
void TKSWaterfallBuffers::PushWindows(uint64_t sequence, double low, double high) {
    // The buffer joins no window, but its NaN entries stay in the queues to keep indices aligned.
    if (std::isnan(high))
        return;
    MaxWindow.Push(sequence, high);
    MinWindow.Push(sequence, low);
}

void TKSWaterfallBuffers::RebuildWindows() {
    MaxWindow.Clear();
    MinWindow.Clear();
    const int32_t count = MaxQueue.GetCount();
    // Sequences restart from FrontSequence so they match what DropOldest passes to Leave.
    for (int32_t i = 0; i < count; ++i)
        PushWindows(FrontSequence + static_cast<uint64_t>(i), MinQueue.GetItem(i), MaxQueue.GetItem(i));
    WindowsStale = false;
}

void TKSWaterfallBuffers::TakeWindowExtremes() {
    if (MaxWindow.IsEmpty())
        SetExtremes(0.0, 0.0, false);
    else
        SetExtremes(MinWindow.GetValue(), MaxWindow.GetValue(), true);
}

void TKSWaterfallBuffers::Widen(double low, double high) {
    if (std::isnan(high))
        return;
    if (HasExtremes)
        SetExtremes(std::min(MinValue, low), std::max(MaxValue, high), true);
    else
        SetExtremes(low, high, true);
}

void TKSWaterfallBuffers::SetExtremes(double low, double high, bool has) {
    // The host is notified only when something changed.
    const bool changed = low != MinValue || high != MaxValue || has != HasExtremes;
    MinValue = low;
    MaxValue = high;
    HasExtremes = has;
    if (changed && Host.LevelsChanged)
        Host.LevelsChanged();
}

bool TKSWaterfallBuffers::SetBufferInt(uint32_t index, const IKSRealBuffer& buffer) {
    // The copy and the DataChanged flag are done before DataSection is taken.
    IKSRealBuffer copy = CopyOf(Checked(buffer));
    DataChanged.store(true, std::memory_order_release);
    TPWCriticalSectionLock data(DataSection);
    // Pending buffers are folded in first, so the index also counts buffers that arrived just
    // before.
    UpdateIntBuffers();
    // What a hold deferred is applied before the index is tested, so the index names the buffer
    // as it will be shown.
    const bool held = IsHeld();
    if (!held)
        PopulateDrawBuffers();
    const uint32_t count = static_cast<uint32_t>(History.GetCount());
    // Indices run through History, then Held. With 5 history buffers and 2 held, 0 to 4 are
    // history, 5 and 6 are held, and 7 returns false. While held, a history index is recorded as a
    // replacement to apply when the hold ends.
    if (index < count) {
        const int32_t at = static_cast<int32_t>(index);
        if (held) {
            HoldReplacements.SetCount(std::max(HoldReplacements.GetCount(), at + 1));
            HoldReplacements.SetItem(at, std::move(copy));
        } else {
            ReplaceHoldBuffer(at, std::move(copy));
        }
    } else if (index - count < static_cast<uint32_t>(Held.GetCount())) {
        Held.SetItem(static_cast<int32_t>(index - count), std::move(copy));
    } else {
        return false;
    }
    // Every line is marked new, because a replaced buffer anywhere must be recoloured.
    MarkAllNew();
    return true;
}

void TKSWaterfallBuffers::SetBuffer(uint32_t index, const IKSRealBuffer& buffer) {
    // SetBuffer turns SetBufferInt's false into ERangeError.
    if (!SetBufferInt(index, buffer))
        throw ERangeError(index);
}

void TKSWaterfallBuffers::Clear() {
    TPWCriticalSectionLock data(DataSection);
    // Pending buffers are folded in first, so they are cleared as well.
    UpdateIntBuffers();
    HoldReplacements.Clear();
    Held.Clear();
    NewCount = 0;
    // While held the picture stays until the hold ends.
    ClearPending = IsHeld();
    if (!ClearPending)
        ClearHistory();
}

TKSRealBufferArray TKSWaterfallBuffers::GetIntData() {
    TPWCriticalSectionLock data(DataSection);
    UpdateIntBuffers();
    const int32_t count = History.GetCount();
    TKSRealBufferArray result;
    result.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // A pending replacement is returned in place of its history buffer, so the caller sees the
        // data as it will be shown.
        const bool replaced = i < HoldReplacements.GetCount() && HoldReplacements.GetItem(i);
        result.push_back(CopyOf(*(replaced ? HoldReplacements : History).GetItem(i)));
    }
    // Held buffers are appended only while History holds fewer than Capacity.
    if (count < GetCapacity())
        for (const IKSRealBuffer& buffer : Held)
            result.push_back(CopyOf(*buffer));
    return result;
}

TKSRealBufferArray TKSWaterfallBuffers::GetDrawData() const {
    // Neither pending buffers nor replacements are folded in: only the History currently painted
    // is copied.
    TPWCriticalSectionLock data(DataSection);
    TKSRealBufferArray result;
    result.reserve(static_cast<size_t>(History.GetCount()));
    for (const IKSRealBuffer& buffer : History)
        result.push_back(CopyOf(*buffer));
    return result;
}

int32_t TKSWaterfallBuffers::GetBufferSize() const {
    TPWCriticalSectionLock data(DataSection);
    // The sample count of the oldest buffer.
    return static_cast<int32_t>(History.GetItem(0)->GetCount());
}

int32_t TKSWaterfallBuffers::GetBuffersCount() const {
    TPWCriticalSectionLock data(DataSection);
    return History.GetCount();
}

int32_t TKSWaterfallBuffers::GetNewBuffersCount() const {
    TPWCriticalSectionLock data(DataSection);
    return NewCount;
}

void TKSWaterfallBuffers::ResetNewBuffersCount() {
    TPWCriticalSectionLock data(DataSection);
    NewCount = 0;
}

double TKSWaterfallBuffers::GetMinValue() const {
    TPWCriticalSectionLock data(DataSection);
    return MinValue;
}

double TKSWaterfallBuffers::GetMaxValue() const {
    TPWCriticalSectionLock data(DataSection);
    return MaxValue;
}

double TKSWaterfallBuffers::GetCurrentMinLevel(bool autoscale, double axisMin) const {
    TPWCriticalSectionLock data(DataSection);
    // While autoscaling with extremes known, the running minimum applies; otherwise the axis value
    // does.
    return autoscale && HasExtremes ? MinValue : axisMin;
}

double TKSWaterfallBuffers::GetCurrentMaxLevel(bool autoscale, double axisMax) const {
    TPWCriticalSectionLock data(DataSection);
    return autoscale && HasExtremes ? MaxValue : axisMax;
}

TKSWaterfallDrawnLevels TKSWaterfallBuffers::GetDrawnLevels() const {
    TPWCriticalSectionLock data(DataSection);
    return DrawnLevels;
}

void TKSWaterfallBuffers::SetDrawnLevels(const TKSWaterfallDrawnLevels& levels) {
    // Stored under DataSection so the levels are read and written under one lock.
    TPWCriticalSectionLock data(DataSection);
    DrawnLevels = levels;
}
