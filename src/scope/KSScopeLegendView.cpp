/*
 * Builds the scope's legend from the scope's own collections. The constructor makes groups for
 * channels, channel links, zones and ellipses. It points the inherited marker group, cursor,
 * cursor link and label groups at the scope's collections, then adds all eight through AddGroup.
 * Properties publishes the four new groups.
 */
#include "KSScopeLegendView.h"

#include "KSScope.h"
#include "channels/KSChannelLinks.h"
#include "overlays/KSCursorChannelLink.h"
#include "overlays/KSCursorLink.h"
#include "overlays/KSDisplayTextLabel.h"
#include "overlays/KSDisplayZone.h"
#include "overlays/KSScopeMarkers.h"

TKSScopeLegendView::TKSScopeLegendView(TKSScope& scope)
    : TKSDataDisplayLegendView(scope),
      Channels(std::make_unique<TKSLegendGroup>(*this, this, "Channels", scope.GetChannels())),
      ChannelLinks(std::make_unique<TKSLegendGroup>(*this, this, "Channel Links", scope.GetChannelLinks())),
      Zones(std::make_unique<TKSLegendGroup>(*this, this, "Zones", scope.GetZones())),
      Ellipses(std::make_unique<TKSLegendGroup>(*this, this, "Ellipses", scope.GetEllipses())) {
    GetMarkerGroups()->SetItems(scope.GetMarkerGroups());
    GetCursors()->SetItems(scope.GetCursors());
    GetCursorLinks()->SetItems(scope.GetCursorLinks());
    GetLabels()->SetItems(scope.GetLabels());
    // The casts give the initializer list a single element type. The new groups and the inherited
    // ones are interleaved in this list rather than appended after each other.
    for (TKSBasicLegendGroup* group :
         {static_cast<TKSBasicLegendGroup*>(Channels.get()),
          static_cast<TKSBasicLegendGroup*>(ChannelLinks.get()),
          static_cast<TKSBasicLegendGroup*>(GetMarkerGroups()),
          static_cast<TKSBasicLegendGroup*>(Zones.get()), static_cast<TKSBasicLegendGroup*>(Ellipses.get()),
          static_cast<TKSBasicLegendGroup*>(GetCursors()),
          static_cast<TKSBasicLegendGroup*>(GetCursorLinks()),
          static_cast<TKSBasicLegendGroup*>(GetLabels())})
        AddGroup(group);
}

TKSScopeLegendView::~TKSScopeLegendView() = default;

// Built once, on top of the data display legend's table.
const TDKClassProperties& TKSScopeLegendView::Properties() {
    using T = TKSScopeLegendView;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSDataDisplayLegendView>("TKSScopeLegendView")
                                                .Object("Channels", &T::GetChannels)
                                                .Object("ChannelLinks", &T::GetChannelLinks)
                                                .Object("Zones", &T::GetZones)
                                                .Object("Ellipses", &T::GetEllipses);
    return table;
}
