/*
 * Carries out a channel's data operations on the shared channel record. Each writer checks its
 * input. Then, inside the data lock, it replaces or appends the X and Y sample sequences within
 * the host's size limit, keeps X in step with Y as a ramp or a continuation, records gaps and the
 * count dropped from the front, and marks the data changed. The data readers copy or view the
 * sequences under the data lock. The draw readers take the draw lock and read the draw copies
 * instead. The templates are instantiated at the end for each sample element type.
 */
#include "KSChannelData.h"

#include "DKTypes.h"
#include "KSChannelStore.h"
#include "KSVector.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace ks::detail {
namespace {

// Checks one input array; false when there is nothing to write.
template <class E> bool HasInput(const E* data, uint32_t count) {
    // A null array with a zero count counts as empty input. A null array with a non-zero count
    // throws before any lock is taken.
    if (count > 0 && data == nullptr)
        throw std::invalid_argument("null sample array with a non-zero count");
    return count > 0;
}

template <class B> const B& Checked(const std::shared_ptr<B>& buffer) {
    if (!buffer)
        throw std::invalid_argument("null sample buffer");
    return *buffer;
}

void CheckDest(const double* dest, uint32_t count) {
    if (count > 0 && dest == nullptr)
        throw std::invalid_argument("null destination array with a non-zero count");
}

// Old values a limit pushes out when added values join held ones (never more than are held).
uint32_t Overflow(uint32_t held, uint32_t added, uint32_t limit) {
    // The sum is done in 64 bits so held plus added cannot wrap, and a limit of 0 means no limit.
    // Example: held 90, added 20, limit 100 drop 10; held 5, added 200, limit 100 drop only the 5
    // that are held.
    const uint64_t total = uint64_t(held) + added;
    if (limit == 0 || total <= limit)
        return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(held, total - limit));
}

// Input elements a limit leaves out: only the newest limit of them can be kept.
uint32_t Skipped(uint32_t count, uint32_t limit) {
    // Example: 250 values under limit 100 skip the first 150 and keep the newest 100.
    return limit > 0 && count > limit ? count - limit : 0;
}

template <class E>
void ReplaceNewest(TKSSampleSequence& sequence, const E* data, uint32_t count, uint32_t limit) {
    const uint32_t skip = Skipped(count, limit);
    // Replacing keeps only the input: everything held is cleared, and only the newest limit input
    // values remain.
    sequence.Clear();
    sequence.Append(data + skip, count - skip);
}

// Appends keeping the newest values under the limit; returns how many old values were dropped.
template <class E>
uint32_t AppendNewest(TKSSampleSequence& sequence, const E* data, uint32_t count, uint32_t limit) {
    const uint32_t skip = Skipped(count, limit);
    const uint32_t dropped = Overflow(sequence.GetCount(), count - skip, limit);
    sequence.DropFront(dropped);
    sequence.Append(data + skip, count - skip);
    return dropped;
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

bool KSIsSampleRate(double value) {
    return std::isfinite(value) && value > 0.0;
}

template <class Action> void TKSChannelData::Write(Action action) {
    // Every writer runs its change here, so it sees a single size limit, and MarkDataChanged
    // follows the change while the same lock is held.
    Channel.DataLock.Execute([&] {
        action(Channel.Host.GetSizeLimit());
        Channel.MarkDataChanged();
    });
}

template <KSSampleElement T> void TKSChannelData::SetYData(const T* data, uint32_t count) {
    if (!HasInput(data, count))
        return;
    Write([&](uint32_t limit) {
        ReplaceNewest(Channel.Y, data, count, limit);
        // Y-only data gets an X ramp starting at 0 that is as long as Y.
        Channel.X.SetRamp(0.0, Channel.Y.GetCount());
        Channel.Ramp = true;
    });
}

void TKSChannelData::SetYData(const IKSRealBuffer& data) {
    // A null buffer throws invalid_argument; otherwise its element pointer and count go to the
    // template overload.
    const auto& buffer = Checked(data);
    SetYData(buffer.GetRead(), buffer.GetCount());
}

void TKSChannelData::SetYData(const IKSIntegerBuffer& data) {
    const auto& buffer = Checked(data);
    SetYData(buffer.GetRead(), buffer.GetCount());
}

template <KSSampleElement T> void TKSChannelData::SetXYData(const T* xdata, const T* ydata, uint32_t count) {
    SetXY(xdata, count, ydata, count);
}

void TKSChannelData::SetXYData(const IKSRealBuffer& xdata, const IKSRealBuffer& ydata) {
    const auto& x = Checked(xdata);
    const auto& y = Checked(ydata);
    SetXY(x.GetRead(), x.GetCount(), y.GetRead(), y.GetCount());
}

void TKSChannelData::SetXYData(const IKSIntegerBuffer& xdata, const IKSIntegerBuffer& ydata) {
    const auto& x = Checked(xdata);
    const auto& y = Checked(ydata);
    SetXY(x.GetRead(), x.GetCount(), y.GetRead(), y.GetCount());
}

template <class E>
void TKSChannelData::SetXY(const E* xdata, uint32_t xcount, const E* ydata, uint32_t ycount) {
    const bool hasX = HasInput(xdata, xcount);
    // The write goes ahead when either array has values. The empty one is cleared by
    // ReplaceNewest, so X and Y may differ in length, and readers such as GetXData use the shorter
    // length.
    if (!HasInput(ydata, ycount) && !hasX)
        return;
    Write([&](uint32_t limit) {
        ReplaceNewest(Channel.X, xdata, xcount, limit);
        ReplaceNewest(Channel.Y, ydata, ycount, limit);
        Channel.Ramp = false;
    });
}

template <KSSampleElement T> void TKSChannelData::AddYData(const T* data, uint32_t count, bool gap) {
    if (!HasInput(data, count))
        return;
    Write([&](uint32_t limit) {
        // The gap is recorded at the current Y count, which is the index the first new value takes
        // before any values are dropped.
        if (gap)
            Channel.AppendGap(static_cast<int32_t>(Channel.Y.GetCount()));
        const uint32_t dropped = AppendNewest(Channel.Y, data, count, limit);
        // skipped is worked out again so ContinueX can count the skipped values into X. Example:
        // empty X, limit 100 and 250 values: Y keeps 100, and X becomes a ramp from 150 with 100
        // values.
        const uint32_t skipped = Skipped(count, limit);
        if (ContinueX(skipped, count - skipped, limit))
            Channel.Ramp = true;
        Channel.LeftFront(dropped);
    });
}

void TKSChannelData::AddYData(const IKSRealBuffer& data, bool gap) {
    const auto& buffer = Checked(data);
    AddYData(buffer.GetRead(), buffer.GetCount(), gap);
}

void TKSChannelData::AddYData(const IKSIntegerBuffer& data, bool gap) {
    const auto& buffer = Checked(data);
    AddYData(buffer.GetRead(), buffer.GetCount(), gap);
}

template <KSSampleElement T>
void TKSChannelData::AddXYData(const T* xdata, const T* ydata, uint32_t count, bool gap) {
    AddXY(xdata, count, ydata, count, gap);
}

void TKSChannelData::AddXYData(const IKSRealBuffer& xdata, const IKSRealBuffer& ydata, bool gap) {
    const auto& x = Checked(xdata);
    const auto& y = Checked(ydata);
    AddXY(x.GetRead(), x.GetCount(), y.GetRead(), y.GetCount(), gap);
}

void TKSChannelData::AddXYData(const IKSIntegerBuffer& xdata, const IKSIntegerBuffer& ydata, bool gap) {
    const auto& x = Checked(xdata);
    const auto& y = Checked(ydata);
    AddXY(x.GetRead(), x.GetCount(), y.GetRead(), y.GetCount(), gap);
}

template <class E>
void TKSChannelData::AddXY(const E* xdata, uint32_t xcount, const E* ydata, uint32_t ycount, bool gap) {
    const bool hasX = HasInput(xdata, xcount);
    if (!HasInput(ydata, ycount) && !hasX)
        return;
    Write([&](uint32_t limit) {
        // Ramp is cleared before anything is appended, because X is now given explicitly.
        Channel.Ramp = false;
        if (gap)
            Channel.AppendGap(static_cast<int32_t>(Channel.Y.GetCount()));
        // X's dropped count is discarded; only Y's count is passed to LeftFront.
        AppendNewest(Channel.X, xdata, xcount, limit);
        Channel.LeftFront(AppendNewest(Channel.Y, ydata, ycount, limit));
    });
}

void TKSChannelData::AddYPoint(double y, bool gap) {
    Write([&](uint32_t limit) {
        AppendPointY(y, gap, limit);
        // Y is dropped, appended and given its gap first, so a ramp that ContinueX rebuilds takes
        // the new Y count.
        ContinueX(0, 1, limit);
    });
}

void TKSChannelData::AddXYPoint(double x, double y, bool gap) {
    Write([&](uint32_t limit) {
        TKSSampleSequence& xs = Channel.X;
        // X drops by the same overflow rule that AppendPointY applies to Y, so equal-length
        // sequences stay equal.
        xs.DropFront(Overflow(xs.GetCount(), 1, limit));
        xs.Append(&x, 1);
        Channel.Ramp = false;
        AppendPointY(y, gap, limit);
    });
}

void TKSChannelData::AppendPointY(double y, bool gap, uint32_t limit) {
    TKSSampleSequence& ys = Channel.Y;
    const uint32_t dropped = Overflow(ys.GetCount(), 1, limit);
    ys.DropFront(dropped);
    // LeftFront is told the dropped count before the new value is appended.
    Channel.LeftFront(dropped);
    ys.Append(&y, 1);
    if (gap)
        Channel.AppendGap(static_cast<int32_t>(ys.GetCount() - 1));
}

// X keeps Y's length: it drops what the limit pushes out and counts on from its newest value,
// skipped (too old to keep) values counted too, so a stream gets the same X however it is cut
// into blocks. When no old value is left X becomes a ramp still counting on (from 0 when X was
// empty) and true is returned.
bool TKSChannelData::ContinueX(uint32_t skipped, uint32_t added, uint32_t limit) {
    TKSSampleSequence& x = Channel.X;
    // next is taken before any drop. Example: X 5,6,7, limit 3 and 2 added: next is 8 and dropped
    // is 2. Since 2 is less than 3, 5 and 6 go, and the continuation of 2 is appended after 7.
    const double next = x.GetCount() > 0 ? x.GetLast() + 1.0 : 0.0;
    const uint32_t dropped = Overflow(x.GetCount(), added, limit);
    if (dropped < x.GetCount()) {
        x.DropFront(dropped);
        x.AppendContinuation(added);
        return false;
    }
    // Example: X 5,6,7, limit 3 and 3 added: all 3 are dropped, so X becomes a ramp from 8 plus
    // skipped, as long as Y.
    x.SetRamp(next + skipped, Channel.Y.GetCount());
    return true;
}

void TKSChannelData::Clear() {
    Channel.DataLock.Execute([&] {
        Channel.X.Clear();
        Channel.Y.Clear();
        Channel.Gaps.clear();
        Channel.GapBase = 0;
        Channel.MarkDataChanged();
    });
    // Outside the data lock: the display takes its own lock before any channel's.
    Channel.Host.InvalidateHistory();
    Channel.Host.RequestRepaint(Channel);
}

uint32_t TKSChannelData::GetSize() const {
    return Channel.DataLock.Execute([&] { return Channel.Y.GetCount(); });
}

uint32_t TKSChannelData::GetXData(double* dest) const {
    return Channel.DataLock.Execute([&] {
        // Only the length X and Y share is copied, and a null destination with a non-zero count
        // throws.
        const uint32_t count = std::min(Channel.X.GetCount(), Channel.Y.GetCount());
        CheckDest(dest, count);
        Channel.X.CopyTo(dest, 0, count);
        return count;
    });
}

uint32_t TKSChannelData::GetYData(double* dest) const {
    return Channel.DataLock.Execute([&] {
        const uint32_t count = Channel.Y.GetCount();
        CheckDest(dest, count);
        Channel.Y.CopyTo(dest, 0, count);
        return count;
    });
}

uint32_t TKSChannelData::GetXYData(double* xdest, double* ydest) const {
    return Channel.DataLock.Execute([&] {
        // Both copies are made within one hold of the data lock, so they come from the same state.
        // The count returned is Y's, which can exceed the number of X values written.
        GetXData(xdest);
        return GetYData(ydest);
    });
}

uint32_t TKSChannelData::GetDrawSize() const {
    TPWCriticalSectionLock draw(Channel.DrawLock);
    return Channel.DrawY.GetCount();
}

uint32_t TKSChannelData::GetDrawXData(double* dest) const {
    TPWCriticalSectionLock draw(Channel.DrawLock);
    const uint32_t count = std::min(Channel.DrawXCount(), Channel.DrawY.GetCount());
    CheckDest(dest, count);
    Channel.CopyDrawX(dest, count);
    return count;
}

uint32_t TKSChannelData::GetDrawYData(double* dest) const {
    TPWCriticalSectionLock draw(Channel.DrawLock);
    const uint32_t count = Channel.DrawY.GetCount();
    CheckDest(dest, count);
    Channel.DrawY.GetView().CopyTo(dest, 0, count);
    return count;
}

uint32_t TKSChannelData::GetDrawXYData(double* xdest, double* ydest) const {
    TPWCriticalSectionLock draw(Channel.DrawLock);
    // Both draw copies are made within one hold of the draw lock, so they match each other.
    GetDrawXData(xdest);
    return GetDrawYData(ydest);
}

double TKSChannelData::GetDrawSampleX(int32_t index) const {
    // A negative index throws before the draw lock is taken.
    if (index < 0)
        throw ERangeError(index);
    TPWCriticalSectionLock draw(Channel.DrawLock);
    return Channel.DrawXItem(static_cast<uint32_t>(index));
}

double TKSChannelData::GetDrawSampleY(int32_t index) const {
    if (index < 0)
        throw ERangeError(index);
    TPWCriticalSectionLock draw(Channel.DrawLock);
    // The bound is checked under the lock, since the draw copy can change between lock holds.
    if (uint32_t(index) >= Channel.DrawY.GetCount())
        throw ERangeError(index);
    return Channel.DrawY.GetView()[uint32_t(index)];
}

TKSSpanStatistics TKSChannelData::GetSpanStatistics(double x0, double x1) const {
    // Only NaN fails x != x, so a NaN bound gives empty statistics, while infinite bounds pass
    // through.
    if (x0 != x0 || x1 != x1)
        return {};
    const double low = std::min(x0, x1);
    const double high = std::max(x0, x1);
    std::vector<TKSChunkRef> xChunks, yChunks;
    return Channel.DataLock.Execute([&] {
        const TKSSampleSequence& x = Channel.X;
        const uint32_t count = std::min(x.GetCount(), Channel.Y.GetCount());
        const TKSSampleView y = Channel.Y.GetView(yChunks);
        const auto over = [&](TKSIndexSpan span) {
            return KSSpanStatistics(y, span.First, span.End - span.First);
        };
        // A ramp X gives its index span by arithmetic and a non-decreasing X by a sorted search;
        // otherwise every pair whose X lies in low..high is scanned.
        if (x.IsRamp())
            return over(KSRampSpan(x.GetRampStart(), count, low, high));
        const TKSSampleView xs = x.GetView(xChunks);
        if (x.IsNonDecreasing())
            return over(KSSortedSpan(xs, count, low, high));
        return KSSpanStatisticsWhere(xs, y, count, low, high);
    });
}

void TKSChannelData::ReadDataSet(const std::function<void(const TKSPlotData& data)>& read) const {
    std::vector<TKSChunkRef> xChunks, yChunks;
    Channel.DataLock.Execute([&] {
        const TKSSampleSequence& x = Channel.X;
        TKSPlotData data;
        data.Y = Channel.Y.GetView(yChunks);
        data.Count = Channel.Y.GetCount();
        // A ramp X is passed as its start and count with an empty view, so readers work out its
        // values themselves.
        data.X = x.IsRamp() ? TKSSampleView() : x.GetView(xChunks);
        data.XCount = x.GetCount();
        data.XRampStart = x.GetRampStart();
        data.XSorted = x.IsNonDecreasing();
        data.Ramp = Channel.Ramp;
        // read runs while the data lock is held, so it should not take the display's lock, which
        // is taken before any channel's.
        read(data);
    });
}

IKSChannelDataSnapshot TKSChannelData::GetDataSnapshot() const {
    return Channel.DataLock.Execute([&] {
        // The snapshot copies all of X and Y, keeping their lengths even when they differ.
        TKSRealBuffer x(Channel.X.GetCount());
        TKSRealBuffer y(Channel.Y.GetCount());
        Channel.X.CopyTo(x.GetWrite(), 0, x.GetCount());
        Channel.Y.CopyTo(y.GetWrite(), 0, y.GetCount());
        return std::make_shared<TKSChannelDataSnapshot>(std::move(x), std::move(y));
    });
}

IKSChannelDataSnapshot TKSChannelData::GetDrawDataSnapshot() const {
    TPWCriticalSectionLock draw(Channel.DrawLock);
    // The X length comes from DrawXCount and is not cut to DrawY's count, unlike in GetDrawXData.
    TKSRealBuffer x(Channel.DrawXCount());
    Channel.CopyDrawX(x.GetWrite(), x.GetCount());
    TKSRealBuffer y(Channel.DrawY.GetCount());
    Channel.DrawY.GetView().CopyTo(y.GetWrite(), 0, y.GetCount());
    return std::make_shared<TKSChannelDataSnapshot>(std::move(x), std::move(y));
}

double TKSChannelData::GetSampleRate() const {
    return Channel.DataLock.Execute([&] { return Channel.SampleRate; });
}

void TKSChannelData::SetSampleRate(double value) {
    // NaN, the infinities, zero and negative values are rejected, and the message gives the value.
    if (!KSIsSampleRate(value)) {
        std::ostringstream message;
        message << "sample rate must be finite and above 0, got " << value;
        throw std::invalid_argument(message.str());
    }
    Channel.DataLock.Execute([&] { Channel.SampleRate = value; });
    // InvalidateFreq runs after the data lock is released, which keeps the lock order that Clear
    // follows.
    Channel.Host.InvalidateFreq(Channel);
}

#define KS_SAMPLE_ELEMENT_OPERATIONS(T)                                                                      \
    template void TKSChannelData::SetYData<T>(const T*, uint32_t);                                           \
    template void TKSChannelData::SetXYData<T>(const T*, const T*, uint32_t);                                \
    template void TKSChannelData::AddYData<T>(const T*, uint32_t, bool);                                     \
    template void TKSChannelData::AddXYData<T>(const T*, const T*, uint32_t, bool);

// The templates are defined only in this file, so each element type that
// KS_FOR_EACH_SAMPLE_ELEMENT lists gets its explicit instantiations here.
KS_FOR_EACH_SAMPLE_ELEMENT(KS_SAMPLE_ELEMENT_OPERATIONS)
#undef KS_SAMPLE_ELEMENT_OPERATIONS
