/*
 * Holds a channel's samples twice: a data set written under DataLock by the add, size-limit and
 * gap calls, and a draw set read under DrawLock by plotting. PopulateDrawBuffers shares the data
 * set into the draw set, sets DrawSetRenewed and clears DataChanged. PlotDrawSet hands the renewed
 * flag to one plot and then clears it. Gaps are kept as absolute indices above GapBase, so
 * dropping samples from the front only moves the base. Handles reach the data through the shared
 * DataLink, and CloseDataHandles detaches it under its mutex.
 */
#include "KSChannelStore.h"

#include "DKTypes.h"
#include "KSChannelData.h"
#include "KSVector.h"

#include <algorithm>
#include <limits>
#include <mutex>

// With no host given, the store owns a standalone host and Host refers to it.
TKSChannelStore::TKSChannelStore(IKSChannelHost* host)
    : OwnHost(host ? nullptr : std::make_unique<TKSStandaloneChannelHost>()), Host(host ? *host : *OwnHost),
      Data(std::make_unique<TKSChannelData>(*this)), DrawGaps(std::make_shared<TKSIntegerBuffer>()) {
    DataLink->Data = Data.get();
}

TKSChannelStore::~TKSChannelStore() {
    CloseDataHandles();
}

TKSChannelDataHandle TKSChannelStore::GetDataHandle() const {
    return TKSChannelDataHandle(DataLink);
}

// Waits for the handles' calls under way; later ones find no data.
void TKSChannelStore::CloseDataHandles() {
    std::unique_lock hold(DataLink->Mutex);
    DataLink->Data = nullptr;
}

// AppendGap ignores an index of 0 or below.
void TKSChannelStore::AddGapAt(int32_t index) {
    DataLock.Execute([&] { AppendGap(index); });
}

void TKSChannelStore::ShiftGaps(uint32_t count) {
    DataLock.Execute([&] { LeftFront(count); });
}

IKSIntegerBuffer TKSChannelStore::GetGaps() const {
    return DataLock.Execute([&] { return CopyGaps(); });
}

uint64_t TKSChannelStore::GetScrolledOut() const {
    return DataLock.Execute([&] { return ScrolledOut; });
}

uint64_t TKSChannelStore::GetDrawScrolledOut() const {
    return DrawLock.Execute([&] { return DrawScrolledOut; });
}

bool TKSChannelStore::GetRamp() const {
    return DataLock.Execute([&] { return Ramp; });
}

// A limit of 0 means none. For example, limit 100 with 150 Y and 120 X samples drops 20 X and 50
// Y. The gaps and ScrolledOut advance by Y's 50 only.
void TKSChannelStore::ApplySizeLimit() {
    DataLock.Execute([&] {
        const uint32_t limit = Host.GetSizeLimit();
        if (limit == 0 || (Y.GetCount() <= limit && X.GetCount() <= limit))
            return;
        const uint32_t dropped = Y.GetCount() > limit ? Y.GetCount() - limit : 0;
        if (X.GetCount() > limit)
            X.DropFront(X.GetCount() - limit);
        Y.DropFront(dropped);
        LeftFront(dropped);
        MarkDataChanged();
    });
}

// A buffer that KSDataToReal cannot convert is ignored. With a limit, a buffer smaller than it is
// appended and a larger one replaces the samples; with no limit each buffer replaces them. X
// becomes the ramp 0 ... count - 1.
void TKSChannelStore::AddBuffer(const IKSData& buffer) {
    const IKSRealBuffer values = KSDataToReal(buffer);
    if (!values)
        return;
    // One action, so the size limit tested is the one the write applies. X restarts at 0, so a
    // scrolling trace stays on the same X range.
    DataLock.Execute([&] {
        const uint32_t limit = Host.GetSizeLimit();
        if (limit > 0 && values->GetCount() < limit)
            Data->AddYData(values);
        else
            Data->SetYData(values);
        X.SetRamp(0.0, Y.GetCount());
        Ramp = true;
    });
}

// Only the pairs both buffers have are taken. With a size limit the pairs are appended; without
// one they replace the samples.
void TKSChannelStore::AddBuffers(const IKSData& xbuffer, const IKSData& ybuffer) {
    const IKSRealBuffer x = KSDataToReal(xbuffer);
    const IKSRealBuffer y = KSDataToReal(ybuffer);
    if (!x || !y)
        return;
    const uint32_t count = std::min(x->GetCount(), y->GetCount());
    DataLock.Execute([&] {
        if (Host.GetSizeLimit() > 0)
            Data->AddXYData(x->GetRead(), y->GetRead(), count);
        else
            Data->SetXYData(x->GetRead(), y->GetRead(), count);
    });
}

// Assigning a store to itself does nothing. Both sets are copied, and a ramp X is rebuilt as a
// ramp from its first value instead of as stored values.
void TKSChannelStore::AssignSamples(const TKSChannelStore& source) {
    if (&source == this)
        return;
    // Copied out under the source's locks, put in under ours: never two channels' locks at once.
    IKSChannelDataSnapshot data;
    IKSIntegerBuffer gaps;
    bool ramp = false;
    double rate = 0.0;
    source.DataLock.Execute([&] {
        data = source.Data->GetDataSnapshot();
        gaps = source.CopyGaps();
        ramp = source.Ramp;
        rate = source.SampleRate;
    });
    IKSChannelDataSnapshot draw;
    IKSIntegerBuffer drawGaps;
    bool drawRamp = false;
    source.DrawLock.Execute([&] {
        draw = source.Data->GetDrawDataSnapshot();
        drawGaps = std::make_shared<TKSIntegerBuffer>(*source.DrawGaps);
        drawRamp = source.DrawRamp;
    });
    {
        // DataLock before DrawLock, the same order as PopulateDrawBuffers.
        TPWCriticalSectionLock dataLock(DataLock);
        TPWCriticalSectionLock drawLock(DrawLock);
        const TKSRealBuffer& x = *data->GetXData();
        X.Clear();
        if (ramp && x.GetCount() > 0)
            X.SetRamp(x.GetItem(0), x.GetCount());
        else
            X.Append(x.GetRead(), x.GetCount());
        Y.Clear();
        Y.Append(data->GetYData()->GetRead(), data->GetYData()->GetCount());
        Gaps.assign(gaps->GetRead(), gaps->GetRead() + gaps->GetCount());
        // The copied gaps are already relative to the first sample, so the base restarts at 0.
        GapBase = 0;
        Ramp = ramp;
        SampleRate = rate;

        const TKSRealBuffer& drawX = *draw->GetXData();
        TKSSampleSequence drawXSamples(true);
        if (drawRamp && drawX.GetCount() > 0)
            drawXSamples.SetRamp(drawX.GetItem(0), drawX.GetCount());
        else
            drawXSamples.Append(drawX.GetRead(), drawX.GetCount());
        TakeDrawX(drawXSamples);
        TKSSampleSequence drawY;
        drawY.Append(draw->GetYData()->GetRead(), draw->GetYData()->GetCount());
        drawY.ShareInto(DrawY);
        DrawGaps = drawGaps;
        DrawRamp = drawRamp;
        DrawSetRenewed = true;
    }
    // The host is told after both locks are released.
    Host.InvalidateMinMaxCache(*this);
}

// The display's read token is held through the copy and the host's cache invalidation.
void TKSChannelStore::PopulateDrawBuffers() {
    TDKLockToken token = Host.GetDisplayLock().ReadToken();
    {
        TPWCriticalSectionLock data(DataLock);
        TPWCriticalSectionLock draw(DrawLock);
        TakeDrawX(X);
        Y.ShareInto(DrawY);
        DrawGaps = CopyGaps();
        DrawRamp = Ramp;
        DrawScrolledOut = ScrolledOut;
        DrawSetRenewed = true;
        // Cleared inside the data lock: a write that lands after the copy is never lost.
        DataChanged.store(false, std::memory_order_release);
    }
    Host.InvalidateMinMaxCache(*this);
}

// For a ramp, min and max are the start and start + size - 1: start 0 with 1000 samples gives 0
// and 999. When MinMax leaves min above max, both are NaN.
void TKSChannelStore::GetMinMaxSize(double& min, double& max, uint32_t& size) const {
    TPWCriticalSectionLock draw(DrawLock);
    size = DrawXCount();
    if (size == 0) {
        min = max = 0.0;
    } else if (DrawXRamp) {
        min = DrawXRampStart;
        max = DrawXRampStart + (size - 1);
    } else {
        DrawX.GetView().MinMax(0, size, min, max);
        if (min > max)
            min = max = std::numeric_limits<double>::quiet_NaN();
    }
}

bool TKSChannelStore::GetDrawRamp() const {
    TPWCriticalSectionLock draw(DrawLock);
    return DrawRamp;
}

IKSIntegerBuffer TKSChannelStore::GetDrawGaps() const {
    TPWCriticalSectionLock draw(DrawLock);
    return std::make_shared<TKSIntegerBuffer>(*DrawGaps);
}

bool TKSChannelStore::GetDrawSetRenewed() const {
    TPWCriticalSectionLock draw(DrawLock);
    return DrawSetRenewed;
}

void TKSChannelStore::ClearDrawSetRenewed() {
    TPWCriticalSectionLock draw(DrawLock);
    DrawSetRenewed = false;
}

// The range is clamped to the samples. With 10 samples, -3 to 20 becomes 0 to 9, and a first of 12
// becomes 10, beyond last, so the call returns false.
bool TKSChannelStore::GetDrawYMinMax(int64_t first, int64_t last, double& min, double& max) const {
    TPWCriticalSectionLock draw(DrawLock);
    const int64_t count = DrawY.GetCount();
    first = std::clamp<int64_t>(first, 0, count);
    last = std::clamp<int64_t>(last, -1, count - 1);
    if (first > last)
        return false;
    return DrawY.GetView().FiniteMinMax(uint32_t(first), uint32_t(last - first + 1), min, max);
}

// The views are only valid while DrawLock is held, which PlotDrawSet and ReadDrawSet do. A ramp X
// gives an empty view, so readers use XCount and XRampStart.
TKSPlotData TKSChannelStore::DrawData() const {
    TKSPlotData data;
    data.Y = DrawY.GetView();
    data.Count = DrawY.GetCount();
    data.X = DrawXRamp ? TKSSampleView() : DrawX.GetView();
    data.XCount = DrawXCount();
    data.XRampStart = DrawXRampStart;
    data.XSorted = DrawXSorted;
    data.Ramp = DrawRamp;
    data.Gaps = DrawGaps->GetRead();
    data.GapCount = DrawGaps->GetCount();
    return data;
}

// The renewed flag reaches one plot and is then cleared.
void TKSChannelStore::PlotDrawSet(const std::function<void(const TKSPlotData& data, bool renewed)>& plot) {
    TPWCriticalSectionLock draw(DrawLock);
    plot(DrawData(), DrawSetRenewed);
    DrawSetRenewed = false;
}

void TKSChannelStore::ReadDrawSet(const std::function<void(const TKSPlotData& data)>& read) const {
    TPWCriticalSectionLock draw(DrawLock);
    read(DrawData());
}

// The index counts from the current first sample and is stored absolute by adding GapBase.
void TKSChannelStore::AppendGap(int32_t index) {
    if (index > 0)
        Gaps.push_back(GapBase + index);
}

// For example, gaps {5, 12} with base 0 and count 8 give base 8: 5 is popped and 12 stays, read
// back as 4. With no gaps the base is left alone, which is harmless because new gaps are stored
// relative to it.
void TKSChannelStore::LeftFront(uint32_t count) {
    ScrolledOut += count;
    if (Gaps.empty())
        return;
    GapBase += count;
    while (!Gaps.empty() && Gaps.front() < GapBase)
        Gaps.pop_front();
}

IKSIntegerBuffer TKSChannelStore::CopyGaps() const {
    auto gaps = std::make_shared<TKSIntegerBuffer>();
    gaps->Resize(static_cast<uint32_t>(Gaps.size()));
    uint32_t kept = 0;
    // An entry behind a larger one (a gap list made non-ascending by replacing the samples)
    // may have fallen off the front without being popped; it names no sample any more.
    for (int64_t gap : Gaps)
        if (gap >= GapBase)
            gaps->GetWrite()[kept++] = static_cast<int32_t>(gap - GapBase);
    gaps->Resize(kept);
    return gaps;
}

// The release store pairs with the clear in PopulateDrawBuffers.
void TKSChannelStore::MarkDataChanged() {
    DataChanged.store(true, std::memory_order_release);
    Host.SetDataChanged();
}

// Throws ERangeError at or beyond the draw set's X count.
double TKSChannelStore::DrawXItem(uint32_t index) const {
    if (index >= DrawXCount())
        throw ERangeError(index);
    return DrawXRamp ? DrawXRampStart + index : DrawX.GetView()[index];
}

void TKSChannelStore::CopyDrawX(double* dest, uint32_t count) const {
    if (!DrawXRamp) {
        DrawX.GetView().CopyTo(dest, 0, count);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
        dest[i] = DrawXRampStart + i;
}

// A ramp X keeps only its start and count and empties DrawX; any other X is shared into DrawX.
// Sortedness is recorded for readers of DrawData.
void TKSChannelStore::TakeDrawX(TKSSampleSequence& x) {
    DrawXRamp = x.IsRamp();
    DrawXSorted = x.IsNonDecreasing();
    DrawXRampStart = DrawXRamp ? x.GetRampStart() : 0.0;
    DrawXRampCount = DrawXRamp ? x.GetCount() : 0;
    if (DrawXRamp)
        DrawX.Clear();
    else
        x.ShareInto(DrawX);
}
