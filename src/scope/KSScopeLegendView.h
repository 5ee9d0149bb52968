#pragma once
// The scope's legend: the groups of its channels, channel links, zones and ellipses beside the
// groups every chart has, in the order that numbers them for clicks (channels, channel links,
// marker groups, zones, ellipses, cursors, cursor links, labels), then the user groups.
// Thread contract: UI thread; setters take the display lock.

#include "display/KSLegendView.h"

#include <memory>

class TKSScope;

class TKSScopeLegendView : public TKSDataDisplayLegendView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    // The scope's collections must exist; the legend lists them from now on.
    explicit TKSScopeLegendView(TKSScope& scope);
    ~TKSScopeLegendView() override;

    TKSLegendGroup* GetChannels() const { return Channels.get(); }
    TKSLegendGroup* GetChannelLinks() const { return ChannelLinks.get(); }
    TKSLegendGroup* GetZones() const { return Zones.get(); }
    TKSLegendGroup* GetEllipses() const { return Ellipses.get(); }

private:
    std::unique_ptr<TKSLegendGroup> Channels;
    std::unique_ptr<TKSLegendGroup> ChannelLinks;
    std::unique_ptr<TKSLegendGroup> Zones;
    std::unique_ptr<TKSLegendGroup> Ellipses;
};
