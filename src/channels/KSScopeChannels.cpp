#include "KSScopeChannels.h"

#include "KSChannelData.h"
#include "display/KSDefaultColors.h"

#include <cmath>
#include <string>

namespace ks::detail {
namespace {

// How long the queue of a channel without a size limit waits for the other channels.
constexpr double QueueWaitSeconds = 1.0;

} // namespace
} // namespace ks::detail

using namespace ks::detail;

TKSScopeChannels::TKSScopeChannels(TKSDataDisplay& display, IKSScopeChannelsHost& host)
    : TKSOptionalDisplayCollection(display, &display,
                                   std::vector<TPWPinList*>{host.GetInputPins(), host.GetXInputPins()}),
      Host(host) {}

// Channels reach their collection (and through it the scope) while they are destroyed.
TKSScopeChannels::~TKSScopeChannels() {
    StopInput();
    DestroyItems();
}

void TKSScopeChannels::StopInput() {
    for (TKSScopeChannel* channel : *this)
        channel->GetInput().Detach();
}

std::unique_ptr<TDKCollectionItem> TKSScopeChannels::CreateItem() {
    return std::make_unique<TKSScopeChannel>(*this);
}

// Named after the pins already listed (so names may repeat after deletions), before its own
// pins are made under that name; then coloured with the least-used palette colour.
void TKSScopeChannels::AfterNewItemCreated(TDKCollectionItem* item) {
    auto& channel = static_cast<TKSScopeChannel&>(*item);
    channel.SetName("Channel" + std::to_string(Host.GetInputPins()->GetCount()));
    TKSOptionalDisplayCollection::AfterNewItemCreated(item);
    channel.InitColor(
        KSLeastUsedColorBesides(*this, channel, [](const TKSScopeChannel& c) { return c.GetColor(); }));
    GetDisplay().InvalidateRecalc();
}

void TKSScopeChannels::AfterNewItemDestroyed(int32_t index) {
    TKSOptionalDisplayCollection::AfterNewItemDestroyed(index);
    Host.ChannelDeleted(index);
}

void TKSScopeChannels::Update(TDKCollectionItem* item) {
    TKSOptionalDisplayCollection::Update(item);
    if (item)
        GetDisplay().InvalidateRecalc();
}

void TKSScopeChannels::CollectActiveChannels() {
    for (TKSScopeChannel* channel : *this)
        channel->GetInput().CollectConnections();
}

// More than the channel keeps would scroll out of view before it is drawn; a channel without a
// limit waits a time the eye takes for live.
uint64_t TKSScopeChannels::GetQueueBound(double rate) const {
    if (const uint32_t limit = Host.GetSizeLimit(); limit > 0)
        return limit;
    const double known = KSIsSampleRate(rate) ? rate : TKSChannelInput::UnratedSampleRate;
    return static_cast<uint64_t>(std::ceil(known * QueueWaitSeconds));
}

// ---------------------------------------------------------------------------------------------
// Synchronisation of the channels' input

void TKSScopeChannels::InvalidateHistory() {
    Host.InvalidateHistory();
}

// Tells the sources of every channel that a stream started, so they may look again.
void TKSScopeChannels::InputStarted(TKSChannelInput&) {
    TPWPinList& pins = *Host.GetInputPins();
    TDKLockToken token = GetDisplay().GetLock().ReadToken();
    for (int32_t i = 0; i < pins.GetCount(); ++i)
        pins.GetPin(i)->Send(dtReal, TPWNotifyOperation(), nsUpstream);
}

void TKSScopeChannels::InputBuffer(TKSChannelInput& input, const IKSData& buffer) {
    Synchronised([&] { AddSynchronised(input, buffer); });
}

// Runs every Y buffer the X data already cover, not only one per arrival, so that no buffer is
// left waiting for a Y buffer that may never come.
void TKSScopeChannels::InputQueued(TKSChannelInput& input) {
    Synchronised([&] {
        DrainQueue(input);
        ReleaseOverflow(input);
    });
}

// A stopped stream sends nothing more, so nothing may wait for it: its own queue goes to the
// store, and the other channels' buffers held back for its data go on.
void TKSScopeChannels::InputStopped(TKSChannelInput& input) {
    Synchronised([&] {
        while (input.StoreFirstBuffer()) {
        }
        for (TKSScopeChannel* other : *this)
            if (&other->GetInput() != &input)
                DrainQueue(other->GetInput());
    });
}

void TKSScopeChannels::Synchronised(const std::function<void()>& step) {
    TDKLockToken token = GetDisplay().GetLock().ReadToken();
    CollectActiveChannels();
    Host.GetChannelSection().Execute(step);
}

// A buffer that arrives while older ones wait joins the queue behind them (it is never
// dropped); then the queue drains as far as the other channels allow.
void TKSScopeChannels::AddSynchronised(TKSChannelInput& input, const IKSData& buffer) {
    if (input.GetFirstCount() == 0) {
        if (ProcessEnoughChannelData(input, KSDataGetCount(buffer), input.GetSampleRate())) {
            input.StoreBuffer(buffer);
            return;
        }
        input.QueueBuffer(buffer);
    } else {
        input.QueueBuffer(buffer);
        DrainQueue(input);
    }
    ReleaseOverflow(input);
}

void TKSScopeChannels::DrainQueue(TKSChannelInput& input) {
    while (input.GetFirstCount() > 0 &&
           ProcessEnoughChannelData(input, input.GetFirstCount(), input.GetSampleRate()) &&
           input.StoreFirstBuffer()) {
    }
}

// A stream that was started and sends nothing would hold the others back for good: past the
// bound their queue goes on without it, oldest first, so the data stay in order and none is lost.
// A paired queue whose other half never comes cannot go on: past the bound it is dropped, counted.
void TKSScopeChannels::ReleaseOverflow(TKSChannelInput& input) {
    const uint64_t bound = GetQueueBound(input.GetSampleRate());
    while (input.GetQueuedTotal() > bound && input.StoreFirstBuffer()) {
    }
    input.DropBeyond(bound, GetQueueBound(input.GetXRate()));
}

bool TKSScopeChannels::ProcessEnoughChannelData(const TKSChannelInput& input, uint32_t count, double rate) {
    for (const TKSScopeChannel* other : *this)
        if (&other->GetInput() != &input && !HasEnoughData(*other, count, rate))
            return false;
    for (TKSScopeChannel* other : *this)
        if (&other->GetInput() != &input)
            ProcessQueuedData(*other);
    return true;
}

// Hidden and unsynchronised channels, streams that are not listened to or stopped, other rates
// and other buffer sizes hold nobody back.
bool TKSScopeChannels::HasEnoughData(const TKSScopeChannel& other, uint32_t count, double rate) const {
    const TKSChannelInput& input = other.GetInput();
    if (!other.GetVisible() || !other.GetSynchronize() || !input.IsStreamActive() || input.IsStopped())
        return true;
    const double ownRate = input.GetSampleRate();
    const uint32_t first = input.GetFirstCount();
    if (ownRate != rate || (first != 0 && first != count))
        return true;
    const double sampleRate = ownRate == 0.0 ? 1.0 : ownRate;
    if (count > double(input.GetQueuedTotal()) * rate / sampleRate)
        return false;
    if (input.IsXStreamActive()) {
        const double xrate = input.GetXRate() == 0.0 ? 1.0 : input.GetXRate();
        if (count > double(input.GetXQueuedTotal()) * rate / xrate)
            return false;
    }
    return true;
}

void TKSScopeChannels::ProcessQueuedData(TKSScopeChannel& other) {
    TKSChannelInput& input = other.GetInput();
    if (other.GetVisible() && input.IsStreamActive() && input.GetFirstCount() > 0)
        input.StoreFirstBuffer();
}

// Hidden channels are not hit: the mouse finds only what the plot shows, though a hidden channel
// keeps the caches of its last plot.
bool TKSScopeChannels::HitTest(int32_t x, int32_t y, int32_t& channelIndex, TPoint& hitPoint,
                               TKSHitDetectDirection& direction, double& ratio, int32_t& begin,
                               int32_t& end) {
    TKSHitResult hit;
    const bool found = KSHitTestChannels(
        GetCount(),
        [&](int32_t i) {
            TKSHitResult r;
            TKSScopeChannel& channel = *GetItem(i);
            if (channel.GetVisible())
                r.Distance =
                    channel.HitTest(x, y, r.HitPoint, r.Direction, r.Ratio, r.BeginIndex, r.EndIndex);
            return r;
        },
        channelIndex, hit);
    hitPoint = hit.HitPoint;
    direction = hit.Direction;
    ratio = hit.Ratio;
    begin = hit.BeginIndex;
    end = hit.EndIndex;
    return found;
}
