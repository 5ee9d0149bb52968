#pragma once
// The first stage of a channel's plot, as functions over arrays: the draw set's window that can be
// visible, its pixels, and the reduction to two points per pixel column. TKSPlotCache keeps their
// results under the key of their inputs, so a frame without new data or zoom reuses them.
// Data flow, never revisited backwards: draw set -> window -> pixels -> reduction -> plot points.

#include "DKTypes.h"
#include "KSSampleChunks.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

// Pixel coordinates are clamped to +-KSPixelLimit, so the difference of two always fits in 32 bits.
inline constexpr int32_t KSPixelLimit = 10'000'000;
// The pixel of a point that has no position (a NaN sample, or a column with no number in it).
inline constexpr int32_t KSNoPixel = std::numeric_limits<int32_t>::max();

// The draw set as the first stage reads it, without copying: Y, and X either held or the index
// ramp held as its first value. Thread contract: the caller holds the draw lock.
struct TKSPlotData {
    TKSSampleView Y;
    uint32_t Count = 0; // the sample count is Y's
    // Empty (false) when X is held as a ramp: X[i] = XRampStart + i.
    TKSSampleView X;
    uint32_t XCount = 0; // samples past X's own count have no X and plot nowhere
    double XRampStart = 0.0;
    // The draw set's ramp flag: X is the evenly spaced ascending index, so windowing and reduction apply.
    bool Ramp = false;
    // Ascending sample indices; a gap at i breaks the trace between samples i - 1 and i.
    const int32_t* Gaps = nullptr;
    uint32_t GapCount = 0;
    // X holds numbers only, none below the one before (a ramp always does).
    bool XSorted = false;
};

// What the first stage takes from the channel's axes and the data view. Thread contract: a value.
struct TKSPlotAxes {
    double XMin = 0.0, XMax = 1.0;      // zoomed scale-real range of the X axis, its ends already apart
    double DMin = 0.0, DMax = 1.0;      // the same range in data units
    double OffsetX = 0.0, ScaleX = 1.0; // the X axis's scale info over (XMin, XMax)
    double Ratio = 1.0;                 // full scale-real span / full data span of the X axis
    bool XLog = false;
    double YMin = 0.0, YMax = 1.0;      // zoomed data range of the Y axis
    double OffsetY = 0.0, ScaleY = 1.0; // the Y axis's scale info over (YMin, YMax)
    bool YLog = false;
    TRect Rect; // the data view
    bool Vertical = false;
};

// The view's extents along the X axis (W, origin) and across it (H, the row or column of Y offset 0).
struct TKSPlotExtents {
    int32_t Width = 0;
    int32_t XOrigin = 0;
    int32_t Height = 0;
    double YOrigin = 0.0;
};
TKSPlotExtents KSPlotExtents(const TRect& rect, bool vertical);

// Smallest and largest X of the draw set (NaN skipped; NaN twice when X holds no number).
std::pair<double, double> KSPlotXRange(const TKSPlotData& data);

// The pixel columns the data cover: width, or the covered share of it when the data end inside the view.
int32_t KSPlotDataWidth(int32_t width, double dmin, double dmax, double xdmin, double xdmax);

// The samples the stage works on and the number of points it plots.
struct TKSPlotWindow {
    uint32_t Start = 0;
    uint32_t Count = 0;
    int32_t DataWidth = 0;
    // Count, or the points of a reduced window: 2 x DataWidth on a ramp, the M4 points of XY data.
    uint32_t OutputSize = 0;
    bool IsReduced() const { return OutputSize < Count; }
};
// On a ramp the window holds the samples inside the view plus a margin (4 before, 8 after);
// otherwise the whole draw set. Reduction applies on a linear X ramp with more than 2 x D + 8 samples.
TKSPlotWindow KSPlotWindow(uint32_t count, bool ramp, bool xlog, int32_t dataWidth, double dmin, double dmax,
                           double xdmin, double xdmax);

// X pixels of samples [from, from + count): round(xo + (W - 1) - OffsetX - ScaleX * T(x * Ratio)),
// T the signed logarithm on a log axis. scratch holds count doubles.
void KSMapXPixels(const TKSPlotData& data, uint32_t from, uint32_t count, const TKSPlotAxes& axes,
                  int32_t* dest, double* scratch);
// Y pixels of count values: round(YOrigin - OffsetY - ScaleY * T(y)). scratch holds count doubles.
// Both mappings clamp to +-KSPixelLimit and give KSNoPixel for NaN.
void KSMapYPixels(const double* values, uint32_t count, const TKSPlotAxes& axes, int32_t* dest,
                  double* scratch);
// The same for samples [from, from + count) of y.
void KSMapYPixels(const TKSSampleView& y, uint32_t from, uint32_t count, const TKSPlotAxes& axes,
                  int32_t* dest, double* scratch);

// Column j of a reduced window covers samples First[j] ... Last[j]; neighbours share their border
// sample, except where a gap splits the border: then the left column ends before the gap and the
// right one starts at it, so no column spans the gap. Each gap moves the nearer free border of the
// column holding it (a border moves at most one column); a gap that finds neither border free stays
// inside its column. gaps: ascending window indices. first and last hold columns entries.
void KSPlotColumns(uint32_t count, int32_t columns, const int32_t* gaps, uint32_t gapCount, uint32_t* first,
                   uint32_t* last);
// Two values per column into dest[2 j], dest[2 j + 1]: a column of two samples gives them in order,
// any other its minimum then its maximum. Column j covers samples start + first[j] … start + last[j]
// of y. NaN is skipped; a column without a number gives NaN twice. Returns true when some column
// held a NaN.
bool KSReduceColumns(const TKSSampleView& y, uint32_t start, const uint32_t* first, const uint32_t* last,
                     int32_t columns, double* dest);

// The columns past each end of the view whose samples an M4-reduced plot keeps: the clip may hold
// one more row than the mapped range (a vertical scope's last row), and a hit test reaches a few
// pixels past the pointer.
inline constexpr int32_t KSPlotM4Margin = 8;

// The drawing work an unreduced XY plot may cost, in pixel steps of its segments (each clipped to
// the view) with every segment counted as KSPlotSegmentSteps more: about 0.1 s of line drawing on
// the development machine (docs/benchmarks.md). A plot of more work is thinned to every k-th point
// (k = work / budget, rounded up), keeping both points at every break, so that a huge unsorted
// channel never stalls a repaint; its picture is then an approximation.
inline constexpr int64_t KSPlotXYDrawBudget = 40'000'000;
inline constexpr int64_t KSPlotSegmentSteps = 40;

// Which pixel sets the last call of TKSPlotCache::Update rebuilt.
struct TKSPlotRebuilt {
    bool X = false;
    bool Y = false;
};

// Minimum and maximum of the plot pixels over the points that have a position.
struct TKSPlotBounds {
    int32_t MinX = KSNoPixel, MaxX = -KSNoPixel, MinY = KSNoPixel, MaxY = -KSNoPixel;
    bool IsEmpty() const { return MinX > MaxX; }
};

// The inputs of the last rebuild. Every input the pixels depend on is in it: the X part decides
// the window, the X pixels and the reduction; the Y part only the Y pixels.
struct TKSPlotXKey {
    uint32_t Count = 0;
    bool Ramp = false;
    int32_t Width = 0, XOrigin = 0;
    double XDMin = 0.0, XDMax = 0.0;
    double XMin = 0.0, XMax = 0.0, DMin = 0.0, DMax = 0.0, OffsetX = 0.0, ScaleX = 0.0, Ratio = 0.0;
    bool XLog = false;
    bool M4 = false; // XY samples reduced to their M4 points (KSPlotM4.h)
    bool operator==(const TKSPlotXKey&) const = default;
};

struct TKSPlotYKey {
    uint32_t Count = 0;
    int32_t Height = 0;
    double YOrigin = 0.0, YMin = 0.0, YMax = 0.0, OffsetY = 0.0, ScaleY = 0.0;
    bool YLog = false;
    bool operator==(const TKSPlotYKey&) const = default;
};

struct TKSPlotKey {
    bool Valid = false;
    TKSPlotXKey X;
    TKSPlotYKey Y;
};

// A channel's pixel caches: the first stage's results and the buffers it reuses from frame to frame
// (steady-state frames allocate nothing). Thread contract: not locked; the channel runs it on the
// UI thread under its draw lock.
class TKSPlotCache {
public:
    // Runs the first stage, rebuilding only what the key says has changed; renewed says the draw
    // set was taken anew since the last call. An empty draw set empties the caches. reduceXY says
    // the drawing keeps its pixels when XY samples are reduced to their M4 points
    // (KSPlotLineReducible); they are, where KSPlotM4Applies, over the view's columns and
    // KSPlotM4Margin more on each side.
    TKSPlotRebuilt Update(const TKSPlotData& data, const TKSPlotAxes& axes, bool renewed,
                          bool reduceXY = false);
    // Forces a rebuild at the next Update without new data.
    void Invalidate() { Key.Valid = false; }
    // Empties every cache (an empty draw set).
    void Clear();

    const TKSPlotWindow& GetWindow() const { return Window; }
    // The plot points: one per window sample, or those of the reduction.
    const std::vector<int32_t>& GetPlotX() const { return PlotX; }
    const std::vector<int32_t>& GetPlotY() const { return PlotY; }
    // Ascending plot point indices i (1 <= i < point count) before which the line breaks:
    // no line joins point i - 1 to point i.
    const std::vector<int32_t>& GetPlotGaps() const { return PlotGaps; }
    const TKSPlotBounds& GetBounds() const { return Bounds; }
    // Every k-th point of an unreduced XY plot is kept (KSPlotXYDrawBudget); 1 when none was left out.
    uint32_t GetThinning() const { return Thinning; }
    // The reduced columns' shift s (0 without reduction): column 0 lies at x = xo - s, and column j
    // j pixels on in the X axis's direction (toward xo on a reversed axis).
    int32_t GetShift() const { return Shift; }
    const TKSPlotKey& GetKey() const { return Key; }

    // True when point i has a position (a NaN sample or an empty column has none).
    bool HasPoint(size_t i) const { return PlotX[i] != KSNoPixel && PlotY[i] != KSNoPixel; }

private:
    void BuildX(const TKSPlotData& data, const TKSPlotAxes& axes, const TKSPlotExtents& extents);
    void BuildReducedX(const TKSPlotData& data, const TKSPlotAxes& axes, const TKSPlotExtents& extents);
    void BuildSampleX(const TKSPlotData& data, const TKSPlotAxes& axes);
    bool BuildM4X(const TKSPlotData& data, const TKSPlotAxes& axes, const TKSPlotExtents& extents);
    void BuildY(const TKSPlotData& data, const TKSPlotAxes& axes);
    void CollectWindowGaps(const TKSPlotData& data);
    void AddNaNGaps(const double* values, uint32_t count, uint32_t first);
    void AddWindowNaNGaps(const TKSPlotData& data);
    void AddBreaksAround(uint32_t point);
    void FinishGaps();
    void ComputeBounds();
    int64_t DrawingWork(const TKSPlotAxes& axes) const;
    void Thin(uint32_t k);

    TKSPlotKey Key;
    TKSPlotWindow Window;
    int32_t Shift = 0;
    uint32_t Thinning = 1;
    std::vector<int32_t> PlotX;
    std::vector<int32_t> PlotY;
    std::vector<int32_t> PlotGaps;
    TKSPlotBounds Bounds;

    // Reused working storage.
    std::vector<int32_t> WindowGaps;
    std::vector<uint32_t> SampleBreaks;
    std::vector<uint32_t> ColumnFirst;
    std::vector<uint32_t> ColumnLast;
    std::vector<double> ReducedY;
    std::vector<double> Scratch;
};
