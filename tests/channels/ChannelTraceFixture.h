#pragma once
// A plotted trace for hit-test and intersection tests: a draw set run through the first plot stage
// with axes that put sample X = x at pixel column x and value y at row 100 - y, so expected pixels
// can be read off the data.

#include "channels/KSChannelTrace.h"
#include "channels/KSPlotStages.h"
#include "channels/KSSampleSequence.h"

#include <cstdint>
#include <optional>
#include <vector>

// Axes over a view of `rect`: X 0 ... L - 1 on the L pixels along the X axis (pixel = origin + x),
// value 0 on the row (column when vertical) 100, growing upwards (leftwards when vertical).
inline TKSPlotAxes PixelAxes(TRect rect = {0, 0, 200, 200}, bool vertical = false) {
    TKSPlotAxes a;
    const int32_t along = vertical ? rect.Height() : rect.Width();
    a.XMin = a.DMin = 0.0;
    a.XMax = a.DMax = along - 1;
    a.OffsetX = along - 1;
    a.ScaleX = -1.0;
    a.YMin = -100.0;
    a.YMax = 100.0;
    a.OffsetY = (vertical ? rect.Right - 1 : rect.Bottom) - 100.0;
    a.ScaleY = 1.0;
    a.Rect = rect;
    a.Vertical = vertical;
    return a;
}

// PixelAxes with X zoomed to first ... last on the view's width (pixel = (x - first) * (W - 1) / span).
inline TKSPlotAxes ZoomedAxes(TRect rect, double first, double last) {
    TKSPlotAxes a = PixelAxes(rect);
    a.XMin = a.DMin = first;
    a.XMax = a.DMax = last;
    a.ScaleX = -(rect.Width() - 1) / (last - first);
    a.OffsetX = (rect.Width() - 1) - a.ScaleX * first;
    return a;
}

struct TestTrace {
    std::vector<double> Y;
    std::vector<double> X; // empty: X is the index ramp 0, 1, 2, ...
    std::vector<int32_t> Gaps;
    bool XSorted = false;  // the draw set's flag (the caller sees that X is sorted)
    bool ReduceXY = false; // sorted X may be M4-reduced
    bool Chunked = false;  // Y held as a draw set holds it: in chunks with their min/max pyramids
    TKSPlotAxes Axes = PixelAxes();
    std::optional<TKSSampleArray> YView, XView;
    TKSSampleSet YChunks;
    TKSPlotData Data;
    TKSPlotCache Cache;
    TKSTraceScratch Scratch;

    // XY samples at (xs[i], ys[i]).
    static TestTrace XY(std::vector<double> xs, std::vector<double> ys) {
        TestTrace t;
        t.X = std::move(xs);
        t.Y = std::move(ys);
        return t;
    }
    static TestTrace Ramp(std::vector<double> ys) {
        TestTrace t;
        t.Y = std::move(ys);
        return t;
    }

    // Runs the first stage; call after changing the samples, gaps or axes.
    TestTrace& Plot() {
        Data = {};
        YView.emplace(Y.data(), uint32_t(Y.size()));
        XView.emplace(X.data(), uint32_t(X.size()));
        Data.Y = YView->GetView();
        if (Chunked) {
            TKSSampleSequence chunks;
            chunks.Append(Y.data(), uint32_t(Y.size()));
            chunks.ShareInto(YChunks);
            Data.Y = YChunks.GetView();
        }
        Data.Count = uint32_t(Y.size());
        Data.X = X.empty() ? TKSSampleView() : XView->GetView();
        Data.XCount = uint32_t(X.size());
        Data.Ramp = X.empty();
        Data.Gaps = Gaps.data();
        Data.GapCount = uint32_t(Gaps.size());
        Data.XSorted = XSorted;
        Cache.Update(Data, Axes, true, ReduceXY);
        return *this;
    }

    TKSTrace View() const { return {Data, Cache, Axes}; }
};
