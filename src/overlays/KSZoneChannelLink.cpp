/*
 * Links a zone to channels, one link per channel: each link keeps its channel's zone-link
 * registration in step with whether its point shapes are visible, hands the channel the zone's
 * data area on request, and reads back which samples fall inside that area. Read-back takes the
 * zone's area first, then runs KSSamplesInZone inside the channel's data-set or draw-set reader.
 * Snapshots wrap those indexes in an integer buffer held by a shared pointer. A link deletes
 * itself from its collection when its own channel is removed.
 */
#include "KSZoneChannelLink.h"

#include "KSDisplayZone.h"
#include "channels/KSChannelData.h"

TKSZoneChannelDataSnapshot::TKSZoneChannelDataSnapshot(const std::vector<int32_t>& indexes)
    : Indexes(std::make_shared<TKSIntegerBuffer>(indexes.data(), uint32_t(indexes.size()))) {}

// ---------------------------------------------------------------------------------------------
// Read-back

// The zone's area is read here (UI thread); the samples under the channel's data lock.
std::vector<int32_t> TKSDisplayZoneChannelLinkData::GetDataIndexes() const {
    std::vector<int32_t> indexes;
    if (TKSScopeChannel* channel = Link.GetChannel()) {
        // The area is fetched before the reader is entered, so only the sample scan runs inside
        // the channel's reader.
        const TKSZoneShape area = Link.GetZone().GetDataArea(*channel);
        channel->GetData()->ReadDataSet(
            [&](const TKSPlotData& data) { indexes = KSSamplesInZone(data, area); });
    }
    return indexes;
}

std::vector<int32_t> TKSDisplayZoneChannelLinkData::GetDrawDataIndexes() const {
    std::vector<int32_t> indexes;
    if (TKSScopeChannel* channel = Link.GetChannel()) {
        const TKSZoneShape area = Link.GetZone().GetDataArea(*channel);
        channel->ReadDrawSet([&](const TKSPlotData& data) { indexes = KSSamplesInZone(data, area); });
    }
    return indexes;
}

IKSZoneChannelDataSnapshot TKSDisplayZoneChannelLinkData::GetDataSnapshot() const {
    // Every call runs a full read-back, so two snapshots taken at different moments may hold
    // different indexes.
    return std::make_shared<TKSZoneChannelDataSnapshot>(GetDataIndexes());
}

IKSZoneChannelDataSnapshot TKSDisplayZoneChannelLinkData::GetDrawDataSnapshot() const {
    return std::make_shared<TKSZoneChannelDataSnapshot>(GetDrawDataIndexes());
}

// ---------------------------------------------------------------------------------------------
// Link

TKSDisplayZoneChannelLink::TKSDisplayZoneChannelLink(TDKCollection& collection, TKSScopeChannels& channels,
                                                     TKSBasicDisplayZone& zone)
    : TKSDisplayElementChannelLink(collection, channels), Zone(zone),
      Highlighting(std::make_unique<TKSDisplayOptionalHighlighting>(GetDisplay())),
      Points(std::make_unique<TKSScopeZonePoints>(GetDisplay())),
      Data(std::make_unique<TKSDisplayZoneChannelLinkData>(*this)) {
    // Showing or hiding the points re-registers the link, so the channel has it only while its
    // points are visible.
    Points->OnVisibleChange = [this] { Register(); };
}

// The base leaves the channel's element links; the zone links are this class's to leave.
TKSDisplayZoneChannelLink::~TKSDisplayZoneChannelLink() {
    if (TKSScopeChannel* channel = GetChannel())
        channel->RemoveZoneLink(this);
}

// Nothing of the link may be touched after the delete.
void TKSDisplayZoneChannelLink::ChannelRemoved(TKSScopeChannel& channel) {
    // A removal of any other channel leaves this link in place.
    if (GetChannel() == &channel)
        GetCollection()->Delete(GetIndex());
}

void TKSDisplayZoneChannelLink::ChannelChanged(TKSScopeChannel* old) {
    // Leaving the old channel first means a link moved between channels stays registered with the
    // new one only.
    if (old)
        old->RemoveZoneLink(this);
    Register();
}

void TKSDisplayZoneChannelLink::Register() {
    TKSScopeChannel* channel = GetChannel();
    if (!channel)
        return;
    // Both branches act, so the channel's registration follows the points' current visibility
    // whichever way it last changed.
    if (Points->GetVisible())
        channel->AddZoneLink(this);
    else
        channel->RemoveZoneLink(this);
}

bool TKSDisplayZoneChannelLink::GetZoneArea(const TKSScopeChannel& channel, TKSZoneShape& area) const {
    // With no visible area, false tells the channel that this zone contributes nothing.
    if (!Zone.GetVisible() || !Zone.HasArea())
        return false;
    area = Zone.GetDataArea(channel);
    return true;
}

const TDKClassProperties& TKSDisplayZoneChannelLink::Properties() {
    using T = TKSDisplayZoneChannelLink;
    // Built on the first call; Highlighting and Points are added as sub-objects on top of the base
    // link's properties.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayElementChannelLink>("TKSDisplayZoneChannelLink")
            .Object("Highlighting", &T::GetHighlighting)
            .Object("Points", &T::GetPoints);
    return table;
}

// ---------------------------------------------------------------------------------------------
// Collection

TKSDisplayZoneChannelLinks::TKSDisplayZoneChannelLinks(TKSDataDisplay& display, TKSScopeChannels& channels,
                                                       TKSBasicDisplayZone& zone)
    : TKSDisplayCollection(display, &zone), Channels(channels), Zone(zone) {}

// Links unregister from their channels while they are destroyed.
TKSDisplayZoneChannelLinks::~TKSDisplayZoneChannelLinks() {
    DestroyItems();
}

std::unique_ptr<TDKCollectionItem> TKSDisplayZoneChannelLinks::CreateItem() {
    // Every link made here shares the zone's channel list and the zone itself.
    return std::make_unique<TKSDisplayZoneChannelLink>(*this, Channels, Zone);
}

TKSDisplayZoneChannelLink* TKSDisplayZoneChannelLinks::Add(TKSScopeChannel* channel) {
    // The link is added first and given its channel only afterwards.
    TKSDisplayZoneChannelLink* link = Add();
    link->SetChannel(channel);
    return link;
}
