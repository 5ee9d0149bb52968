#pragma once
// Channel markers: markers fixed to a sample position of one channel, drawn by the channel at that
// sample and carried along when samples scroll out at the front (a marker whose sample left the
// channel goes with it). Each joins a marker group of the scope, stored by its index.
// Thread contract: UI thread; setters take the display lock.

#include "display/KSDisplayMarker.h"

#include <functional>
#include <optional>
#include <vector>

class TKSScopeChannel;
class TKSScopeChannelMarkers;

class TKSScopeChannelMarker : public TKSBasicDisplayMarker {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    // A marker dragged to a new sample position: the old and the new position.
    using TKSScopeMarkerDraggedEvent =
        std::function<void(TKSScopeChannelMarker* Sender, double AOldPosition, double ANewPosition)>;

    // Joins the scope's last marker group (making one when there is none), except while a form
    // is read: then the form names the group.
    explicit TKSScopeChannelMarker(TDKCollection& collection);

    TKSScopeChannelMarkers& GetMarkers() const;
    TKSScopeChannel& GetChannel() const;
    TKSDisplayMarkerGroup* GetMarkerGroup() const { return GetGroup(); }
    void SetMarkerGroup(TKSDisplayMarkerGroup* group);
    // The sample position in the channel's data (fractional between samples).
    double GetPosition() const { return Position; }
    void SetPosition(double value);
    TKSScopeMarkerDraggedEvent OnDragged;

    // The position over the draw set, which may lag or lead the data by samples scrolled out.
    double GetDrawPosition(uint64_t drawScrolledOut) const;
    // Brings the position up to the data after samples scrolled out; false once its sample left.
    bool FollowScroll(uint64_t scrolledOut);
    // Takes the drag position; fires OnDragged when it moved.
    void EndDrag(double position);
    bool IsDragged() const override;
    // After a form was read: joins the group it named.
    void PopulateLink();

private:
    void ReadGroupIndex(const std::vector<int32_t>& indices);
    std::optional<std::vector<int32_t>> WriteGroupIndex() const;

    double Position = 0.0;
    uint64_t Base = 0; // samples scrolled out when Position was last set or followed
    int32_t PendingGroup = -1;
};

class TKSScopeChannelMarkers : public TKSDisplayCollection<TKSScopeChannelMarker> {
public:
    using ItemType = TKSScopeChannelMarker;

    TKSScopeChannelMarkers(TKSDataDisplay& display, TKSScopeChannel& channel);
    ~TKSScopeChannelMarkers() override;

    TKSScopeChannel& GetChannel() const { return Channel; }
    // A marker of the group at that index at a sample position; EListError ("Index out of range :
    // ...") for a group index the scope does not have, and nothing added.
    TKSScopeChannelMarker* AddMarkerAt(int32_t groupIndex, double position);
    // The same at the channel's current data size: the next sample to arrive.
    TKSScopeChannelMarker* AddMarkerAtCurrentPos(int32_t groupIndex);
    // Positions follow the samples scrolled out; markers whose sample left are deleted.
    void FollowScroll();
    void PopulateLinks();
    // The topmost marker (last to first) hit at (x, y); null when none.
    TKSScopeChannelMarker* HitTest(int32_t x, int32_t y) const;

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;

private:
    TKSScopeChannel& Channel;
};
