#pragma once
// The waterfall's data view: the plot area, where the picture of the buffer history is scaled into
// the axes' visible windows, and the lookups of the value under a point.
// Thread contract: UI thread (painting); the lookups take the buffers' data section.

#include "KSWaterfallPicture.h"
#include "overlays/KSChartDataView.h"

#include <QImage>

class TKSWaterfall;

class TKSWaterfallDataView : public TKSChartDataView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSWaterfallDataView(TKSWaterfall& waterfall);

    // The picture, brought in step with the history, in the view.
    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, bool vertical, bool print) override;

    // The value under a control pixel: the current lowest level (valid false) where no buffer has
    // arrived yet, -100000 outside the picture.
    double GetIntValueAt(int32_t x, int32_t y, bool& valid);
    // The picture's windows as the axes show them now.
    TKSWaterfallWindow GetWindow() const;
    TKSWaterfallPicture& GetPicture() { return Picture; }
    // A value lookup pointed past the last buffer (the level view refreshes its marker when the
    // next buffer arrives).
    bool GetPastTheEnd() const { return PastTheEnd; }

private:
    TKSWaterfall& Waterfall;
    TKSWaterfallPicture Picture;
    QImage Frame; // the view's pixels, reused by every paint
    bool PastTheEnd = false;
};
