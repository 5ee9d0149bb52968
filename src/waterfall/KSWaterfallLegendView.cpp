/*
 * Binds four of the base legend's groups to the waterfall's marker groups, cursors, cursor links
 * and labels, then registers them in that fixed order.
 */
#include "KSWaterfallLegendView.h"

#include "KSWaterfall.h"
#include "KSWaterfallCursors.h"
#include "KSWaterfallMarkers.h"

TKSWaterfallLegendView::TKSWaterfallLegendView(TKSWaterfall& waterfall)
    : TKSDataDisplayLegendView(waterfall) {
    GetMarkerGroups()->SetItems(waterfall.GetMarkerGroups());
    GetCursors()->SetItems(waterfall.GetCursors());
    GetCursorLinks()->SetItems(waterfall.GetCursorLinks());
    GetLabels()->SetItems(waterfall.GetLabels());
    // The order of this list is the order AddGroup registers them in.
    for (TKSBasicLegendGroup* group : {static_cast<TKSBasicLegendGroup*>(GetMarkerGroups()),
                                       static_cast<TKSBasicLegendGroup*>(GetCursors()),
                                       static_cast<TKSBasicLegendGroup*>(GetCursorLinks()),
                                       static_cast<TKSBasicLegendGroup*>(GetLabels())})
        AddGroup(group);
}

const TDKClassProperties& TKSWaterfallLegendView::Properties() {
    // Built once on first call and shared by every instance.
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSWaterfallLegendView, TKSDataDisplayLegendView>("TKSWaterfallLegendView");
    return table;
}
