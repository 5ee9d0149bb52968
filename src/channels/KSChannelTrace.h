#pragma once
// A channel's last plot as hit testing and intersections read it: the draw set, the first stage's
// caches and the axes it was plotted with. Under reduction only the plot points are mapped, so
// the pixels of single samples are mapped on demand through the same formulas.

#include "KSPlotStages.h"

#include <cstdint>
#include <vector>

// Window samples first ... last (inclusive); empty when First > Last.
struct TKSSampleRange {
    int64_t First = 0;
    int64_t Last = -1;
    bool IsEmpty() const { return First > Last; }
};

// Reused working storage of hit tests and intersection walks, so that a mouse move allocates
// nothing once it has grown. Thread contract: one user at a time (the channel's UI thread).
struct TKSTraceScratch {
    std::vector<int32_t> X;
    std::vector<int32_t> Y;
    std::vector<double> Values;
    std::vector<uint32_t> Breaks;
};

// A view of one plotted trace. Points are in plot coordinates: x along the X axis, y across it
// (on a vertical scope, screen y and x). Thread contract: the caller holds the channel's draw lock,
// so the draw set and the caches stay as they are while the view is used.
class TKSTrace {
public:
    TKSTrace(const TKSPlotData& data, const TKSPlotCache& cache, const TKSPlotAxes& axes)
        : Data(data), Cache(cache), Axes(axes) {}

    // True when the caches hold a plot of this draw set: a window of samples inside it and plot
    // points. A draw set taken after the last plot (another sample count) counts as not plotted,
    // so nothing is read past its arrays.
    bool IsPlotted() const;

    const TKSPlotData& GetData() const { return Data; }
    const TKSPlotCache& GetCache() const { return Cache; }
    const TKSPlotAxes& GetAxes() const { return Axes; }
    uint32_t GetStart() const { return Cache.GetWindow().Start; }
    uint32_t GetCount() const { return Cache.GetWindow().Count; }
    // The cached plot points are the window samples' own pixels (no reduction).
    bool HasSamplePixels() const { return !Cache.GetWindow().IsReduced(); }

    // X and Y of window sample i (NaN where the sample has none).
    double WindowX(uint32_t i) const;
    double WindowY(uint32_t i) const { return Data.Y[GetStart() + i]; }
    // The pixel of window sample i (KSNoPixel where it has no position).
    TPoint SamplePixel(uint32_t i) const;
    // Pixels of window samples first ... first + count - 1 into x and y; scratch holds count doubles.
    void MapSamplePixels(uint32_t first, uint32_t count, int32_t* x, int32_t* y, double* scratch) const;

    // The draw gaps that break segments first ... last - 1, as ascending unique window indices g
    // (segment (g - 1, g) is broken). The gap list may be in any order.
    void CollectBreaks(uint32_t first, uint32_t last, std::vector<uint32_t>& dest) const;

private:
    const TKSPlotData& Data;
    const TKSPlotCache& Cache;
    const TKSPlotAxes& Axes;
};

// Answers "is segment (i, i + 1) broken by a gap" for ascending i, walking the sorted break list once.
class TKSBreakWalk {
public:
    explicit TKSBreakWalk(const std::vector<uint32_t>& breaks) : Breaks(breaks) {}
    bool IsBroken(uint32_t i) {
        while (Next < Breaks.size() && Breaks[Next] <= i)
            ++Next;
        return Next < Breaks.size() && Breaks[Next] == i + 1;
    }

private:
    const std::vector<uint32_t>& Breaks;
    size_t Next = 0;
};
