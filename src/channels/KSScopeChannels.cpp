#include "KSScopeChannels.h"

#include "display/KSDefaultColors.h"

#include <string>

TKSScopeChannels::TKSScopeChannels(TKSDataDisplay& display, IKSScopeChannelsHost& host)
    : TKSOptionalDisplayCollection(display, &display,
                                   std::vector<TPWPinList*>{host.GetInputPins(), host.GetXInputPins()}),
      Host(host) {}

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
