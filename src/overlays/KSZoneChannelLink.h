#pragma once
// Channel links of zones: a zone names channels whose samples inside it are redrawn in a highlight
// colour, marked with the zone's own point shapes, and read back as sample indexes.
// Thread contract: UI thread; setters take the display lock. The read-back runs on any thread
// (it holds the channel's data or draw lock); a snapshot, once made, may be read anywhere.

#include "KSCursorChannelLink.h"
#include "channels/KSScopePoints.h"
#include "display/KSDisplayHighlighting.h"

#include <memory>
#include <vector>

class TKSBasicDisplayZone;
class TKSDisplayZoneChannelLink;

// The sample indexes of a channel inside a zone at one moment.
class TKSZoneChannelDataSnapshot {
public:
    explicit TKSZoneChannelDataSnapshot(const std::vector<int32_t>& indexes);
    IKSIntegerBuffer GetIndexData() const { return Indexes; }

private:
    IKSIntegerBuffer Indexes;
};
using IKSZoneChannelDataSnapshot = std::shared_ptr<const TKSZoneChannelDataSnapshot>;

// Reads which of the channel's samples lie inside the zone: over the data set (as written so far)
// or the draw set (as last taken for drawing). Empty without a channel.
class TKSDisplayZoneChannelLinkData {
public:
    explicit TKSDisplayZoneChannelLinkData(TKSDisplayZoneChannelLink& link) : Link(link) {}

    uint32_t GetSize() const { return uint32_t(GetDataIndexes().size()); }
    std::vector<int32_t> GetDataIndexes() const;
    uint32_t GetDrawSize() const { return uint32_t(GetDrawDataIndexes().size()); }
    std::vector<int32_t> GetDrawDataIndexes() const;
    IKSZoneChannelDataSnapshot GetDataSnapshot() const;
    IKSZoneChannelDataSnapshot GetDrawDataSnapshot() const;

private:
    TKSDisplayZoneChannelLink& Link;
};

class TKSDisplayZoneChannelLink : public TKSDisplayElementChannelLink, private IKSChannelZoneLink {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSDisplayZoneChannelLink(TDKCollection& collection, TKSScopeChannels& channels,
                              TKSBasicDisplayZone& zone);
    ~TKSDisplayZoneChannelLink() override;

    TKSBasicDisplayZone& GetZone() const { return Zone; }
    // The samples inside the zone redrawn in Color (when Enabled).
    TKSDisplayOptionalHighlighting* GetHighlighting() const { return Highlighting.get(); }
    // Point shapes at the samples inside the zone, over the channel's own (when Visible).
    TKSScopeZonePoints* GetPoints() const { return Points.get(); }
    TKSDisplayZoneChannelLinkData* GetData() const { return Data.get(); }
    // A link means nothing without its channel: it leaves its zone when the channel goes.
    void ChannelRemoved(TKSScopeChannel& channel) override;

protected:
    void ChannelChanged(TKSScopeChannel* old) override;

private:
    // The channel draws this link's points while they are visible.
    void Register();
    bool GetZoneArea(const TKSScopeChannel& channel, TKSZoneShape& area) const override;
    TKSPlotPointsStyle GetZonePoints() const override { return Points->GetStyle(); }

    TKSBasicDisplayZone& Zone;
    std::unique_ptr<TKSDisplayOptionalHighlighting> Highlighting;
    std::unique_ptr<TKSScopeZonePoints> Points;
    std::unique_ptr<TKSDisplayZoneChannelLinkData> Data;
};

// A zone's Channels.
class TKSDisplayZoneChannelLinks : public TKSDisplayCollection<TKSDisplayZoneChannelLink> {
public:
    TKSDisplayZoneChannelLinks(TKSDataDisplay& display, TKSScopeChannels& channels,
                               TKSBasicDisplayZone& zone);
    ~TKSDisplayZoneChannelLinks() override;

    // A new link on the channel.
    TKSDisplayZoneChannelLink* Add(TKSScopeChannel* channel);
    using TKSDisplayCollection::Add;

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;

private:
    TKSScopeChannels& Channels;
    TKSBasicDisplayZone& Zone;
};
