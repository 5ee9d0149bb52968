/*
 * Wires the base level view to the waterfall: the current level limits and the value lookup are
 * lambdas reading the waterfall, clicks open its colour channel 0, and a forced redraw recolours
 * the picture before invalidating.
 */
#include "KSWaterfallLevelView.h"

#include "KSWaterfall.h"
#include "KSWaterfallDataView.h"

TKSWaterfallDisplayLevelView::TKSWaterfallDisplayLevelView(TKSWaterfall& waterfall)
    : TKSDisplayLevelView(
          waterfall, [&waterfall] { return waterfall.GetCurrentMinLevel(); },
          [&waterfall] { return waterfall.GetCurrentMaxLevel(); },
          [&waterfall](int32_t x, int32_t y) {
              bool valid = false;
              TKSWaterfallDataView* view = waterfall.GetDataView();
              // Without a data view the lookup answers 0.0; the validity flag is dropped.
              return view ? view->GetIntValueAt(x, y, valid) : 0.0;
          }),
      Waterfall(waterfall), Button(std::make_unique<TKSViewButtonSettings>(this)) {
    // A button setting change only repaints this view.
    Button->OnChange = [this](TDKPersistentNotify*) { InvalidateView(); };
}

TKSWaterfallDisplayLevelView::~TKSWaterfallDisplayLevelView() = default;

void TKSWaterfallDisplayLevelView::DoLevelsClick() {
    Waterfall.DoColorChannelClick(0);
}

void TKSWaterfallDisplayLevelView::ForceOwnerRedraw() {
    // Recolour first so the invalidated refresh paints the new colours.
    Waterfall.RepopulateView();
    Waterfall.InvalidateRefresh();
}

const TDKClassProperties& TKSWaterfallDisplayLevelView::Properties() {
    using T = TKSWaterfallDisplayLevelView;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayLevelView>("TKSWaterfallDisplayLevelView")
            .Object("Button", &T::GetButton);
    return table;
}
