#pragma once
// M4 reduction of XY data whose X is sorted (Jugel et al., "M4: A Visualization-Oriented Time
// Series Data Aggregation", VLDB 2014): per pixel column, each unbroken run of samples keeps only
// its first, smallest, largest and last value. Drawn as a 1-pixel solid opaque line these points
// set exactly the pixels of every sample: the samples of a column share its X pixel, the line
// through them covers the rows between its extremes (Y's pixel rounding is monotone), and the
// lines between columns join the same last and first samples.
// Thread contract: pure functions over a draw set; the caller holds the draw lock.

#include "KSPlotStages.h"

#include <cstdint>
#include <vector>

// Whether a draw set's XY samples may be M4-reduced on these axes: X held (no ramp), sorted, on a
// linear X axis whose mapping turns no sorted X into a missing pixel.
bool KSPlotM4Applies(const TKSPlotData& data, const TKSPlotAxes& axes);

// The X pixels of a draw set with sorted X, read sample by sample through the plot's own mapping
// (KSMapXPixels), so they agree with it to the pixel; along the sample index they only grow or only
// shrink. Searches compare keys: the pixel turned so that keys never decrease with the index.
class TKSSortedXPixels {
public:
    TKSSortedXPixels(const TKSPlotData& data, const TKSPlotAxes& axes);

    // The samples that have an X: 0 ... GetCount() - 1.
    uint32_t GetCount() const { return Count; }
    int32_t At(uint32_t i) const;
    // The key of pixel p, and of sample i.
    int64_t KeyOf(int64_t pixel) const { return Direction * pixel; }
    int64_t Key(uint32_t i) const { return KeyOf(At(i)); }
    // The first sample in from ... to - 1 whose key is at least (LowerBound) or above (UpperBound)
    // key; to when there is none. O(log(to - from)) mappings.
    uint32_t LowerBound(uint32_t from, uint32_t to, int64_t key) const;
    uint32_t UpperBound(uint32_t from, uint32_t to, int64_t key) const;
    // The end of sample i's column within i ... to - 1: the first later sample on another pixel.
    // Galloping, so a column of m samples costs O(log m) mappings.
    uint32_t ColumnEnd(uint32_t i, uint32_t to) const;

private:
    const TKSPlotData& Data;
    const TKSPlotAxes& Axes;
    uint32_t Count = 0;
    int64_t Direction = 1;
};

// The samples whose X pixels lie in lowPixel ... highPixel (InsideFirst ... InsideEnd - 1), and the
// samples kept for them: those and one more on each side, which carries the line in from outside
// (First ... End - 1).
struct TKSSortedXSpan {
    uint32_t First = 0;
    uint32_t End = 0;
    uint32_t InsideFirst = 0;
    uint32_t InsideEnd = 0;
};
TKSSortedXSpan KSSortedXSpan(const TKSSortedXPixels& pixels, int64_t lowPixel, int64_t highPixel);

// The M4 points of the span's kept samples (each outer one alone in its column): X pixels into x,
// values into y and the point indices before which the line breaks into gaps, each cleared first.
// breaks: ascending sample indices b whose line from b - 1 breaks (the draw gaps, and both sides of
// every NaN sample). A run of NaN samples gives one point without a position; a run of up to 4
// samples keeps them all.
void KSReduceM4(const TKSPlotData& data, const TKSSortedXPixels& pixels, const TKSSortedXSpan& span,
                const std::vector<uint32_t>& breaks, std::vector<int32_t>& x, std::vector<double>& y,
                std::vector<int32_t>& gaps);
