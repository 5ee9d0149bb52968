#include "KSScopeChannels.h"

#include "display/KSDefaultColors.h"

#include <string>

TKSScopeChannels::TKSScopeChannels(TKSDataDisplay& display, IKSScopeChannelsHost& host)
    : TKSOptionalDisplayCollection(display, &display,
                                   std::vector<TPWPinList*>{host.GetInputPins(), host.GetXInputPins()}),
      Host(host) {}

// Channels reach their collection (and through it the scope) while they are destroyed.
TKSScopeChannels::~TKSScopeChannels() {
    DestroyItems();
}

// Named after the pins already listed (so names may repeat after deletions), before its own
// pins are made under that name; then coloured with the least-used palette colour.
void TKSScopeChannels::AfterNewItemCreated(TDKCollectionItem* item) {
    auto& channel = static_cast<TKSScopeChannel&>(*item);
    channel.SetName("Channel" + std::to_string(Host.GetInputPins()->GetCount()));
    TKSOptionalDisplayCollection::AfterNewItemCreated(item);
    std::vector<TAlphaColor> used;
    for (const TKSScopeChannel* other : *this)
        if (other != &channel)
            used.push_back(other->GetColor());
    channel.InitColor(KSLeastUsedColor(used));
    GetDisplay().InvalidateRecalc();
}

void TKSScopeChannels::Update(TDKCollectionItem* item) {
    TKSOptionalDisplayCollection::Update(item);
    if (item)
        GetDisplay().InvalidateRecalc();
}

void TKSScopeChannels::CollectActiveChannels() {
    for (TKSScopeChannel* channel : *this)
        channel->CollectConnections();
}

bool TKSScopeChannels::ProcessEnoughChannelData(const TKSScopeChannel& channel, uint32_t count, double rate) {
    for (const TKSScopeChannel* other : *this)
        if (other != &channel && !other->HasEnoughData(count, rate))
            return false;
    for (TKSScopeChannel* other : *this)
        if (other != &channel)
            other->ProcessQueuedData(count, rate);
    return true;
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
