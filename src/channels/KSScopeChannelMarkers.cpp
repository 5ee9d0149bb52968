/*
 * Keeps markers pinned to sample positions of one scope channel while samples scroll out at the
 * front. Each marker stores its position together with Base, the channel's scrolled-out count when
 * that position was set, so the offset between the two can be applied later. GetDrawPosition uses
 * this offset to map the position onto an older or newer draw set, and FollowScroll rebases the
 * marker onto the current data. A form stores a marker's group as an index, held in PendingGroup
 * until PopulateLink finds that group.
 */
#include "KSScopeChannelMarkers.h"

#include "KSChannelData.h"
#include "KSScopeChannel.h"
#include "display/KSDataDisplay.h"
#include "display/KSHighlightInfo.h"

#include <cmath>

TKSScopeChannelMarker::TKSScopeChannelMarker(TDKCollection& collection) : TKSBasicDisplayMarker(collection) {
    // A new marker's position counts from the samples already scrolled out when it is made.
    Base = GetChannel().GetScrolledOut();
    TKSDataDisplay& display = GetDisplay();
    TKSDisplayMarkerGroups* groups = display.GetDisplayMarkerGroups();
    if (groups && !display.GetFormLoading())
        JoinGroup(groups->GetLastMarkerGroup());
}

TKSScopeChannelMarkers& TKSScopeChannelMarker::GetMarkers() const {
    return static_cast<TKSScopeChannelMarkers&>(*GetCollection());
}

TKSScopeChannel& TKSScopeChannelMarker::GetChannel() const {
    return GetMarkers().GetChannel();
}

void TKSScopeChannelMarker::SetMarkerGroup(TKSDisplayMarkerGroup* group) {
    {
        // The pending index is cleared under the same lock as the join, so a later PopulateLink
        // cannot replace the group chosen here.
        TDKLockToken token = GetLock().ChangeToken();
        PendingGroup = -1;
        JoinGroup(group);
    }
    InvalidateItem();
}

// A position set now counts in the data as it is now.
void TKSScopeChannelMarker::SetPosition(double value) {
    // The count is read before the setter so that Base matches the data the new position refers
    // to.
    const uint64_t scrolledOut = GetChannel().GetScrolledOut();
    GetSetter().Setter(Position, value, InvalidateAction());
    Base = scrolledOut;
}

double TKSScopeChannelMarker::GetDrawPosition(uint64_t drawScrolledOut) const {
    // The signed cast lets a draw set that scrolled further than Base shift the position back. For
    // example, Position 10 with Base 100 gives 15 at drawScrolledOut 95 and 6 at 104.
    return Position + double(int64_t(Base - drawScrolledOut));
}

bool TKSScopeChannelMarker::FollowScroll(uint64_t scrolledOut) {
    // For example, Position 3 with Base 100 becomes -2 at scrolledOut 105, so this returns false
    // and the collection deletes the marker.
    Position -= double(scrolledOut - Base);
    Base = scrolledOut;
    return Position >= 0.0;
}

void TKSScopeChannelMarker::EndDrag(double position) {
    const double old = Position;
    // A drop at the starting position sets nothing and fires no OnDragged.
    if (position == old)
        return;
    SetPosition(position);
    if (OnDragged)
        OnDragged(this, old, position);
}

bool TKSScopeChannelMarker::IsDragged() const {
    const TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    return info && info->DragChannelMarker == this && info->DragPosition != Position;
}

void TKSScopeChannelMarker::PopulateLink() {
    TKSDisplayMarkerGroups* groups = GetDisplay().GetDisplayMarkerGroups();
    // An index outside the scope's groups stays pending, so a later call can still join the group
    // once it exists.
    if (PendingGroup < 0 || !groups || PendingGroup >= groups->GetCount())
        return;
    JoinGroup(groups->GetItem(PendingGroup));
    PendingGroup = -1;
}

void TKSScopeChannelMarker::ReadGroupIndex(const std::vector<int32_t>& indices) {
    JoinGroup(nullptr);
    // Only the first stored index counts, and an empty list means no group.
    PendingGroup = indices.empty() ? -1 : indices[0];
    PopulateLink();
}

// Written always, so a marker without a group reads back without one (-1).
std::optional<std::vector<int32_t>> TKSScopeChannelMarker::WriteGroupIndex() const {
    const TKSDisplayMarkerGroups* groups = GetDisplay().GetDisplayMarkerGroups();
    const int32_t index = GetGroup() && groups ? groups->IndexOf(GetGroup()) : PendingGroup;
    return std::vector<int32_t>{index};
}

const TDKClassProperties& TKSScopeChannelMarker::Properties() {
    using T = TKSScopeChannelMarker;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayCollectionItem>("TKSScopeChannelMarker")
            .Double("Position", &T::GetPosition, &T::SetPosition, 0.0)
            .DefineIntegers("MarkerGroup", &T::ReadGroupIndex, &T::WriteGroupIndex);
    return table;
}

// ---------------------------------------------------------------------------------------------
// Collection

TKSScopeChannelMarkers::TKSScopeChannelMarkers(TKSDataDisplay& display, TKSScopeChannel& channel)
    : TKSDisplayCollection(display, &channel), Channel(channel) {}

// Markers leave their groups while the collection is whole.
TKSScopeChannelMarkers::~TKSScopeChannelMarkers() {
    DestroyItems();
}

std::unique_ptr<TDKCollectionItem> TKSScopeChannelMarkers::CreateItem() {
    return std::make_unique<TKSScopeChannelMarker>(*this);
}

TKSScopeChannelMarker* TKSScopeChannelMarkers::AddMarkerAt(int32_t groupIndex, double position) {
    TKSDisplayMarkerGroups* groups = GetDisplay().GetDisplayMarkerGroups();
    // The group index is checked before Add, so a bad index throws without adding a marker.
    if (!groups || groupIndex < 0 || groupIndex >= groups->GetCount())
        throw EListError(groupIndex);
    TKSScopeChannelMarker* marker = Add();
    marker->SetMarkerGroup(groups->GetItem(groupIndex));
    marker->SetPosition(position);
    return marker;
}

TKSScopeChannelMarker* TKSScopeChannelMarkers::AddMarkerAtCurrentPos(int32_t groupIndex) {
    return AddMarkerAt(groupIndex, Channel.GetData()->GetSize());
}

void TKSScopeChannelMarkers::FollowScroll() {
    if (GetCount() == 0)
        return;
    const uint64_t scrolledOut = Channel.GetScrolledOut();
    // Walking backwards keeps the indices that remain to be visited valid after Delete(i).
    for (int32_t i = GetCount() - 1; i >= 0; --i)
        if (!GetItem(i)->FollowScroll(scrolledOut))
            Delete(i);
}

void TKSScopeChannelMarkers::PopulateLinks() {
    for (TKSScopeChannelMarker* marker : *this)
        marker->PopulateLink();
}

TKSScopeChannelMarker* TKSScopeChannelMarkers::HitTest(int32_t x, int32_t y) const {
    // The last marker is drawn on top, so it is tried first.
    for (TKSScopeChannelMarker* marker : GetReverse())
        if (marker->HitTest(x, y))
            return marker;
    return nullptr;
}
