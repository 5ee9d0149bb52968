#pragma once
// The waterfall's data view: the plot area, where the picture of the buffer history is scaled into
// the axes' visible windows, and the lookups of the value under a point.
// Thread contract: UI thread (painting); the lookups take the buffers' data section.

#include "KSWaterfallPicture.h"
#include "overlays/KSChartDataView.h"

#include <QImage>

class TKSWaterfall;

// The waterfall's plot area (its DataView).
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

    // Looks up the value under the last mouse position and keeps it; false where none lies.
    bool GetCurrentMouseValue();
    // The value the last lookup under the mouse found.
    double GetMouseValue() const { return MouseValue; }
    // The hit point: where it stands and its X and Y (the axes' scale values); valid while the
    // mouse points at a value.
    bool GetHitPoint(TPoint& point, TKSRealPoint& values) const;
    // The hit point's label: its format (or "%X : %Y : %Z") with the values under the mouse.
    std::string GetFormatedLabelText() const;
    void DrawMouseHitPoint(TDKCanvas& canvas) override;

protected:
    // The hit point follows the mouse over the picture; it takes no highlight.
    bool HitTestData(TDKPersistent* previous) override;
    void ForgetMouseHit() override { ValidHit = false; }
    // The history holds still under a rubber band.
    void GestureChanged() override;

private:
    TKSWaterfall& Waterfall;
    TKSWaterfallPicture Picture;
    QImage Frame; // the view's pixels, reused by every paint
    bool PastTheEnd = false;
    double MouseValue = 0.0;
    TPoint HitPoint{-10000, -10000};
    TKSRealPoint HitValues;
    bool ValidHit = false;
};
