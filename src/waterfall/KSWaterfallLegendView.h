#pragma once
// The waterfall's legend: the groups every chart has (marker groups, cursors, cursor links,
// labels) in that order, which numbers them for clicks, then the user groups.
// Thread contract: UI thread; setters take the display lock.

#include "display/KSLegendView.h"

class TKSWaterfall;

// The waterfall's legend (its Legend).
class TKSWaterfallLegendView : public TKSDataDisplayLegendView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    // The waterfall's collections must exist; the legend lists them from now on.
    explicit TKSWaterfallLegendView(TKSWaterfall& waterfall);
};
