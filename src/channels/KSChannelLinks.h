#pragma once
// Channel links: the space between two channels of a scope filled as one polygon along the first
// trace and back along the second (clmZone), or as bars from each plot point of the first trace to
// the matching point of the second (clmBar). Drawn just before the channels, from the same plot
// points the channels draw (reduced when they are), so a link costs about what its traces cost:
// between reduced traces the zone is the band of each pixel column (KSChannelLinkEnvelope).
// Thread contract: UI thread; setters take the display lock.

#include "KSScopeChannel.h"
#include "display/KSDisplayCollection.h"

#include <memory>
#include <vector>

class TKSScopeChannels;

enum TKSScopeChannelLinkMode : int32_t { clmZone, clmBar };
extern const TDKIdentifiers KSScopeChannelLinkModeNames;

// The zone's outline: the first trace's points in order, then the second's in reverse.
std::vector<TPoint> KSChannelLinkOutline(const std::vector<TPoint>& first, const std::vector<TPoint>& second);
// Between reduced traces (up to two points per pixel column, a noisy trace zig-zagging between
// them) the outline above would cross itself at every column and fill slowly; the zone is filled
// instead as the band each column spans over both traces: the top edge forward, the bottom edge
// back. Points in plot coordinates (x along the X axis); empty when the traces span more columns
// than a view can have.
std::vector<TPoint> KSChannelLinkEnvelope(const std::vector<TPoint>& first,
                                          const std::vector<TPoint>& second);
// The bars: for each i below both counts, from the first trace's point i (centred on its x, width
// wide) to the height of the second trace's point i.
std::vector<TRect> KSChannelLinkBars(const std::vector<TPoint>& first, const std::vector<TPoint>& second,
                                     int32_t width);

// An area or bars between two channels, drawn just before the channels.
class TKSDisplayChannelLink : public TKSOptionalDisplayCollectionItem, public IKSChannelElementLink {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSDisplayChannelLink(TDKCollection& collection, TKSScopeChannels& channels);
    ~TKSDisplayChannelLink() override;

    TKSScopeChannel* GetFirstChannel() const { return First; }
    TKSScopeChannel* GetSecondChannel() const { return Second; }
    void SetFirstChannel(TKSScopeChannel* channel) { Bind(First, PendingFirst, channel); }
    void SetSecondChannel(TKSScopeChannel* channel) { Bind(Second, PendingSecond, channel); }
    // -1 when none is bound; writing an index the channels do not have changes nothing.
    int32_t GetFirstChannelIndex() const;
    void SetFirstChannelIndex(int32_t value);
    int32_t GetSecondChannelIndex() const;
    void SetSecondChannelIndex(int32_t value);
    TKSDisplayBrush* GetBrush() const { return Brush.get(); }
    // Bar width in pixels, clamped to 1 ... 2000.
    int32_t GetWidth() const { return Width; }
    void SetWidth(int32_t value) { GetSetter().SetterMinMax(Width, value, 1, 2000, InvalidateAction()); }
    TKSScopeChannelLinkMode GetChannelLinkMode() const { return Mode; }
    void SetChannelLinkMode(TKSScopeChannelLinkMode value) {
        GetSetter().Setter(Mode, value, InvalidateAction());
    }

    // Both channels bound and visible, and the link visible.
    bool IsVisible() const override;
    void Draw(TDKCanvas& canvas, const TRect& rect, bool ForImage);
    bool CustomLegendDraw(TDKCanvas& canvas, int32_t x, int32_t y) override;
    bool GetHighlighted() const override;
    void SetHighlighted(bool value) override;

    // A bound channel is going away: that end is left empty until ChannelDeleted names its index.
    void ChannelRemoved(TKSScopeChannel& channel) override;
    // The channel at index went away: an end it left takes the first channel after it that is not
    // the other end, else the first before it.
    void ChannelDeleted(int32_t index);
    // After a form was read: binds the channels it named before they existed.
    void PopulateLink();

private:
    void Bind(TKSScopeChannel*& end, int32_t& pending, TKSScopeChannel* channel);
    void Replace(TKSScopeChannel*& end, bool& lost, int32_t index);
    void ReadChannelIndices(const std::vector<int32_t>& indices);
    std::optional<std::vector<int32_t>> WriteChannelIndices() const;

    TKSScopeChannels& Channels;
    TKSScopeChannel* First = nullptr;
    TKSScopeChannel* Second = nullptr;
    int32_t PendingFirst = -1;
    int32_t PendingSecond = -1;
    bool FirstLost = false;
    bool SecondLost = false;
    std::unique_ptr<TKSDisplayBrush> Brush;
    int32_t Width = 5;
    TKSScopeChannelLinkMode Mode = clmZone;
    std::vector<TPoint> FirstPoints;
    std::vector<TPoint> SecondPoints;
};

// The scope's ChannelLinks; a new link is named "Link" and the count of links.
class TKSDisplayChannelLinks : public TKSOptionalDisplayCollection<TKSDisplayChannelLink> {
public:
    TKSDisplayChannelLinks(TKSDataDisplay& display, TKSScopeChannels& channels);
    ~TKSDisplayChannelLinks() override;

    void Draw(TDKCanvas& canvas, const TRect& rect, bool ForImage);
    void ChannelDeleted(int32_t index);
    void PopulateLinks();

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;
    void AfterNewItemCreated(TDKCollectionItem* item) override;

private:
    TKSScopeChannels& Channels;
};
