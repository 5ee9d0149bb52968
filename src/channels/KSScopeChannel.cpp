#include "KSScopeChannel.h"

#include "DKTypes.h"
#include "KSChannelData.h"
#include "KSVector.h"

namespace ks::detail {
namespace {

// Fills target with source's content, reusing target's memory unless someone else holds it.
void CopyInto(IKSRealBuffer& target, const TKSSampleSequence& source) {
    const uint32_t count = source.GetCount();
    if (!target || target.use_count() > 1)
        target = std::make_shared<TKSRealBuffer>(count);
    else
        target->Resize(count);
    source.CopyTo(target->GetWrite(), 0, count);
}

} // namespace
} // namespace ks::detail

TKSScopeChannel::TKSScopeChannel(IKSChannelHost* host)
    : OwnHost(host ? nullptr : std::make_unique<TKSStandaloneChannelHost>()), Host(host ? *host : *OwnHost),
      Data(std::make_unique<TKSChannelData>(*this)), DrawY(std::make_shared<TKSRealBuffer>()),
      DrawGaps(std::make_shared<TKSIntegerBuffer>()) {}

TKSScopeChannel::~TKSScopeChannel() = default;

void TKSScopeChannel::AddGapAt(int32_t index) {
    DataLock.Execute([&] { AppendGap(index); });
}

void TKSScopeChannel::ShiftGaps(uint32_t count) {
    DataLock.Execute([&] { DropGaps(count); });
}

IKSIntegerBuffer TKSScopeChannel::GetGaps() const {
    return DataLock.Execute([&] { return CopyGaps(); });
}

bool TKSScopeChannel::GetRamp() const {
    return DataLock.Execute([&] { return Ramp; });
}

void TKSScopeChannel::ApplySizeLimit() {
    DataLock.Execute([&] {
        const uint32_t limit = Host.GetSizeLimit();
        if (limit == 0 || (Y.GetCount() <= limit && X.GetCount() <= limit))
            return;
        const uint32_t dropped = Y.GetCount() > limit ? Y.GetCount() - limit : 0;
        if (X.GetCount() > limit)
            X.DropFront(X.GetCount() - limit);
        Y.DropFront(dropped);
        DropGaps(dropped);
        MarkDataChanged();
    });
}

void TKSScopeChannel::PopulateDrawBuffers() {
    TDKLockToken token = Host.GetDisplayLock().ReadToken();
    {
        TPWCriticalSectionLock data(DataLock);
        TPWCriticalSectionLock draw(DrawLock);
        // The draw copy of the channel's markers is taken here once channels carry markers.
        TakeDrawX();
        ks::detail::CopyInto(DrawY, Y);
        DrawGaps = CopyGaps();
        DrawRamp = Ramp;
        DrawXMinMax.reset();
        DrawSetRenewed = true;
        // Cleared inside the data lock: a write that lands after the copy is never lost.
        DataChanged.store(false, std::memory_order_release);
    }
    // The plot's pixel caches are emptied here for an empty draw set once channels plot.
    Host.InvalidateMinMaxCache(*this);
}

void TKSScopeChannel::GetMinMaxSize(double& min, double& max, uint32_t& size) const {
    TPWCriticalSectionLock draw(DrawLock);
    size = DrawXCount();
    if (size == 0) {
        min = max = 0.0;
    } else if (DrawXRamp) {
        min = DrawXRampStart;
        max = DrawXRampStart + (size - 1);
    } else {
        if (!DrawXMinMax)
            DrawXMinMax = DrawX->GetMinMax();
        std::tie(min, max) = *DrawXMinMax;
    }
}

bool TKSScopeChannel::GetDrawRamp() const {
    TPWCriticalSectionLock draw(DrawLock);
    return DrawRamp;
}

IKSIntegerBuffer TKSScopeChannel::GetDrawGaps() const {
    TPWCriticalSectionLock draw(DrawLock);
    return std::make_shared<TKSIntegerBuffer>(*DrawGaps);
}

bool TKSScopeChannel::GetDrawSetRenewed() const {
    TPWCriticalSectionLock draw(DrawLock);
    return DrawSetRenewed;
}

void TKSScopeChannel::ClearDrawSetRenewed() {
    TPWCriticalSectionLock draw(DrawLock);
    DrawSetRenewed = false;
}

void TKSScopeChannel::AppendGap(int32_t index) {
    if (index > 0)
        Gaps.push_back(GapBase + index);
}

void TKSScopeChannel::DropGaps(uint32_t count) {
    if (Gaps.empty())
        return;
    GapBase += count;
    while (!Gaps.empty() && Gaps.front() < GapBase)
        Gaps.pop_front();
}

IKSIntegerBuffer TKSScopeChannel::CopyGaps() const {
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

void TKSScopeChannel::MarkDataChanged() {
    DataChanged.store(true, std::memory_order_release);
    Host.SetDataChanged();
}

double TKSScopeChannel::DrawXItem(uint32_t index) const {
    if (!DrawXRamp)
        return DrawX->GetItem(index);
    if (index >= DrawXRampCount)
        throw ERangeError(index);
    return DrawXRampStart + index;
}

void TKSScopeChannel::CopyDrawX(double* dest, uint32_t count) const {
    if (!DrawXRamp) {
        ks::Copy(DrawX->GetRead(), dest, count);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
        dest[i] = DrawXRampStart + i;
}

void TKSScopeChannel::TakeDrawX() {
    DrawXRamp = X.IsRamp();
    if (DrawXRamp) {
        DrawX.reset();
        DrawXRampStart = X.GetRampStart();
        DrawXRampCount = X.GetCount();
    } else {
        ks::detail::CopyInto(DrawX, X);
    }
}
