#pragma once
// Channel links of cursors: a cursor names channels, and wherever its line crosses one of their
// traces a marker is drawn, with an optional value label; the crossings can be read back as data
// (IKSCursorChannelDataSnapshot). TKSScopeCursor is the scope's cursor with such links.
// Thread contract: UI thread; setters take the display lock. A snapshot, once made, may be read
// from any thread.

#include "KSDisplayCursor.h"
#include "KSMarkerShapes.h"
#include "channels/KSChannelDataSnapshot.h"
#include "channels/KSChannelIntersections.h"
#include "channels/KSScopeChannel.h"
#include "display/KSDisplayLabel.h"

#include <memory>
#include <vector>

class TKSScopeChannels;
class TKSScopeCursor;

// The crossings of the polyline through (along[i], other[i]) with along = v, in sample order: a
// sample equal to v is a crossing itself, a segment whose ends lie strictly on both sides of v is
// crossed at its interpolated point; segments touching a NaN are never crossed. Index gets the
// fractional sample position, Along v and Other the interpolated other value.
struct TKSSampleCrossings {
    std::vector<double> Index;
    std::vector<double> Along;
    std::vector<double> Other;
};
TKSSampleCrossings KSSampleCrossings(const double* along, const double* other, uint32_t count, double v);

// The crossings of one cursor with one channel at one moment, with the channel's data they were
// found in. Vertical crossings (of the cursor's vertical line) and horizontal ones are kept apart;
// either is empty when the cursor has no such line.
class TKSCursorChannelDataSnapshot {
public:
    TKSCursorChannelDataSnapshot(IKSChannelDataSnapshot channelData, TKSSampleCrossings vertical,
                                 TKSSampleCrossings horizontal);

    IKSChannelDataSnapshot GetChannelData() const { return ChannelData; }
    uint32_t GetVerticalCount() const { return VIndex->GetCount(); }
    uint32_t GetHorizontalCount() const { return HIndex->GetCount(); }
    // Fractional sample positions, and the X and Y values of the crossings.
    IKSRealBuffer GetVerticalIntersectIndexData() const { return VIndex; }
    IKSRealBuffer GetVerticalXIntersectData() const { return VX; }
    IKSRealBuffer GetVerticalYIntersectData() const { return VY; }
    IKSRealBuffer GetHorizontalIntersectIndexData() const { return HIndex; }
    IKSRealBuffer GetHorizontalXIntersectData() const { return HX; }
    IKSRealBuffer GetHorizontalYIntersectData() const { return HY; }

private:
    IKSChannelDataSnapshot ChannelData;
    IKSRealBuffer VIndex, VX, VY, HIndex, HX, HY;
};
using IKSCursorChannelDataSnapshot = std::shared_ptr<const TKSCursorChannelDataSnapshot>;

// An item that names one channel of the scope, stored as the defined property "ChannelIndex";
// a channel that goes away leaves it unbound.
class TKSDisplayElementChannelLink : public TKSDisplaySelectableCollectionItem, public IKSChannelElementLink {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSDisplayElementChannelLink(TDKCollection& collection, TKSScopeChannels& channels);
    ~TKSDisplayElementChannelLink() override;

    TKSScopeChannel* GetChannel() const { return Channel; }
    void SetChannel(TKSScopeChannel* channel);
    // -1 when none is bound; writing an index the channels do not have changes nothing.
    int32_t GetChannelIndex() const;
    void SetChannelIndex(int32_t value);
    // After a form was read: binds the channel it named before that channel existed.
    void PopulateLink();
    std::string GetDisplayName() const override;
    void ChannelRemoved(TKSScopeChannel& channel) override;

protected:
    // The link moved from old to the channel it names now (either may be null).
    virtual void ChannelChanged(TKSScopeChannel* /*old*/) {}

private:
    void ReadChannelIndex(const std::vector<int32_t>& indices);
    std::optional<std::vector<int32_t>> WriteChannelIndex() const;

    TKSScopeChannels& Channels;
    TKSScopeChannel* Channel = nullptr;
    int32_t Pending = -1;
};

class TKSDisplayCursorChannelLink;

// Reads a cursor's crossings with a channel back as data.
class TKSDisplayCursorChannelLinkData {
public:
    explicit TKSDisplayCursorChannelLinkData(TKSDisplayCursorChannelLink& link) : Link(link) {}
    // The crossings of the cursor's lines with the channel's samples (all of them, not only the
    // visible ones), found in a copy of the channel's data taken under its data lock. Null when
    // the link has no channel.
    IKSCursorChannelDataSnapshot GetDrawDataSnapshot() const;

private:
    TKSDisplayCursorChannelLink& Link;
};

// A marker (and an optional label) at each crossing of a cursor with a channel.
class TKSDisplayCursorChannelLink : public TKSDisplayElementChannelLink {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSDisplayCursorChannelLink(TDKCollection& collection, TKSScopeChannels& channels,
                                TKSScopeCursor& cursor);
    ~TKSDisplayCursorChannelLink() override;

    TKSScopeCursor& GetCursor() const { return Cursor; }
    // Marker outline and fill take the channel's colour (else Pen and Brush).
    bool GetUseChannelColor() const { return UseChannelColor; }
    void SetUseChannelColor(bool value) { GetSetter().Setter(UseChannelColor, value, InvalidateAction()); }
    // The marker's half size in pixels.
    uint32_t GetSize() const { return Size; }
    void SetSize(uint32_t value) { GetSetter().Setter(Size, value, InvalidateAction()); }
    TKSDisplayMarkerShape GetShape() const { return Shape; }
    void SetShape(TKSDisplayMarkerShape value) { GetSetter().Setter(Shape, value, InvalidateAction()); }
    TKSDisplayPen* GetPen() const { return Pen.get(); }
    TKSDisplayBrush* GetBrush() const { return Brush.get(); }
    // The value at each crossing: "%Y" for a vertical cursor's, "%X" for a horizontal one's.
    TKSDisplayLabel* GetChannelLabel() const { return ChannelLabel.get(); }
    TKSDisplayCursorChannelLinkData* GetData() const { return Data.get(); }

    // Draws the marker and label of one crossing of the cursor's vertical (vLine) or horizontal
    // line; a ghost's crossing keeps the canvas's pen and brush.
    void DrawCrossing(TDKCanvas& canvas, const TKSIntersection& crossing, bool vLine, bool ghost) const;

private:
    TKSScopeCursor& Cursor;
    bool UseChannelColor = true;
    uint32_t Size = 3;
    TKSDisplayMarkerShape Shape = msEllipse;
    std::unique_ptr<TKSDisplayPen> Pen;
    std::unique_ptr<TKSDisplayBrush> Brush;
    std::unique_ptr<TKSDisplayLabel> ChannelLabel;
    std::unique_ptr<TKSDisplayCursorChannelLinkData> Data;
};

// A scope cursor's channel links (its Channels).
class TKSDisplayCursorChannelLinks : public TKSDisplayCollection<TKSDisplayCursorChannelLink> {
public:
    TKSDisplayCursorChannelLinks(TKSDataDisplay& display, TKSScopeChannels& channels, TKSScopeCursor& cursor);
    ~TKSDisplayCursorChannelLinks() override;

    // A new link on the channel.
    TKSDisplayCursorChannelLink* Add(TKSScopeChannel* channel);
    using TKSDisplayCollection::Add;

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;

private:
    TKSScopeChannels& Channels;
    TKSScopeCursor& Cursor;
};

// The scope's cursor: draws where its lines cross the linked channels that share its axis.
class TKSScopeCursor : public TKSDisplayCursor {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSScopeCursor(TDKCollection& collection, TKSScopeChannels& channels);
    ~TKSScopeCursor() override;

    TKSDisplayCursorChannelLinks* GetChannels() const { return Channels.get(); }
    void PopulateLink() override;

    void DrawVChannelIntersections(TDKCanvas& canvas, double value, int32_t pixel, bool ghost) override;
    void DrawHChannelIntersections(TDKCanvas& canvas, double value, int32_t pixel, bool ghost) override;

private:
    std::unique_ptr<TKSDisplayCursorChannelLinks> Channels;
};

// The scope's Cursors.
class TKSScopeCursors : public TKSDisplayCursors {
public:
    using ItemType = TKSScopeCursor;
    TKSScopeCursors(TKSDataDisplay& display, TKSScopeChannels& channels);

    TKSScopeCursor* GetItem(int32_t index) const {
        return static_cast<TKSScopeCursor*>(TKSDisplayCursors::GetItem(index));
    }
    TKSScopeCursor* Add() { return static_cast<TKSScopeCursor*>(TKSDisplayCursors::Add()); }

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;

private:
    TKSScopeChannels& Channels;
};
