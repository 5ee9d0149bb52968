#include "KSPlotStages.h"

#include "KSPlotM4.h"
#include "KSVector.h"
#include "axes/KSAxisMath.h"

#include <algorithm>
#include <cmath>

namespace ks::detail {
namespace {

void SLogInPlace(double* values, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        values[i] = KSSlog(values[i]);
}

// Rounds halves to even, like every pixel and index of the plot.
double RoundEven(double v) {
    return std::nearbyint(v);
}

// A sample index computed in doubles, limited to 0 ... count (NaN, from empty ranges, gives 0).
int64_t IndexIn(double v, uint32_t count) {
    if (!(v > 0.0))
        return 0;
    return v >= double(count) ? int64_t(count) : int64_t(v);
}

// Scaled, offset values to clamped pixels; NaN marks a point without a position.
void ToPixels(double offset, double* scratch, uint32_t count, int32_t* dest) {
    ks::SubtractFrom(offset, scratch, scratch, count);
    ks::Clamp(scratch, scratch, count, -KSPixelLimit, KSPixelLimit);
    ks::RoundToInt32(scratch, dest, count);
    for (uint32_t i = 0; i < count; ++i)
        dest[i] = scratch[i] != scratch[i] ? KSNoPixel : dest[i];
}

// Answers "does the line break before point i" for non-decreasing i, walking the plot gaps once.
class TGapWalk {
public:
    explicit TGapWalk(const std::vector<int32_t>& gaps) : Gaps(gaps) {}
    bool BreaksBefore(size_t i) {
        while (Next < Gaps.size() && size_t(Gaps[Next]) < i)
            ++Next;
        return Next < Gaps.size() && size_t(Gaps[Next]) == i;
    }

private:
    const std::vector<int32_t>& Gaps;
    size_t Next = 0;
};

} // namespace
} // namespace ks::detail

using namespace ks::detail;

TKSPlotExtents KSPlotExtents(const TRect& rect, bool vertical) {
    if (vertical)
        return {rect.Height(), rect.Top, rect.Width(), double(rect.Right) - 1.0};
    return {rect.Width(), rect.Left, rect.Height(), double(rect.Bottom)};
}

std::pair<double, double> KSPlotXRange(const TKSPlotData& data) {
    if (data.Count == 0)
        return {0.0, 0.0};
    if (!data.X)
        return {data.XRampStart, data.XRampStart + (data.Count - 1)};
    double min, max;
    data.X.MinMax(0, std::min(data.Count, data.XCount), min, max);
    if (min > max)
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    return {min, max};
}

int32_t KSPlotDataWidth(int32_t width, double dmin, double dmax, double xdmin, double xdmax) {
    if (!(xdmax < dmax || dmin < xdmin))
        return width;
    if (dmax == dmin)
        return 0;
    const double covered = std::min(xdmax, dmax) - std::max(xdmin, dmin);
    return std::max(0, ks::RoundToInt32(width * covered / (dmax - dmin)));
}

TKSPlotWindow KSPlotWindow(uint32_t count, bool ramp, bool xlog, int32_t dataWidth, double dmin, double dmax,
                           double xdmin, double xdmax) {
    const int64_t n = count;
    const int64_t twiceD = 2 * int64_t(dataWidth);
    int64_t start = 0;
    int64_t length = n;
    if (ramp) {
        const double span = xdmax - xdmin;
        if (dmin > xdmin) {
            start = IndexIn(n * (dmin - xdmin) / span, count);
            length = xdmax <= dmax ? n - start : IndexIn(RoundEven(n * (dmax - dmin) / span), count);
        } else if (dmax < xdmax) {
            length = IndexIn(RoundEven(n * (dmax - xdmin) / span), count);
        }
        if (xlog || length - 8 <= twiceD)
            start = std::max<int64_t>(0, start - 4);
        length = std::max<int64_t>(0, std::min(n - start, length + 8));
    }
    TKSPlotWindow window{uint32_t(start), uint32_t(length), dataWidth, uint32_t(length)};
    if (!xlog && ramp && twiceD < length - 8)
        window.OutputSize = uint32_t(twiceD);
    return window;
}

void KSMapXPixels(const TKSPlotData& data, uint32_t from, uint32_t count, const TKSPlotAxes& axes,
                  int32_t* dest, double* scratch) {
    if (data.X) {
        const uint32_t held = from < data.XCount ? std::min(count, data.XCount - from) : 0;
        data.X.ForEachSpan(from, held, [&](const double* x, uint32_t n, uint32_t done) {
            ks::Scale(x, scratch + done, n, axes.Ratio);
        });
        std::fill(scratch + held, scratch + count, std::numeric_limits<double>::quiet_NaN());
    } else {
        for (uint32_t i = 0; i < count; ++i)
            scratch[i] = data.XRampStart + (from + i);
        ks::Scale(scratch, scratch, count, axes.Ratio);
    }
    if (axes.XLog)
        SLogInPlace(scratch, count);
    ks::Scale(scratch, scratch, count, axes.ScaleX);
    const TKSPlotExtents extents = KSPlotExtents(axes.Rect, axes.Vertical);
    ToPixels(extents.XOrigin + (extents.Width - 1) - axes.OffsetX, scratch, count, dest);
}

void KSMapYPixels(const double* values, uint32_t count, const TKSPlotAxes& axes, int32_t* dest,
                  double* scratch) {
    // The largest finite samples need no exception: scaled past the double range they become
    // infinite, and the clamp gives the same pixel as the unscaled value would.
    if (axes.YLog) {
        std::copy(values, values + count, scratch);
        SLogInPlace(scratch, count);
        ks::Scale(scratch, scratch, count, axes.ScaleY);
    } else {
        ks::Scale(values, scratch, count, axes.ScaleY);
    }
    ToPixels(KSPlotExtents(axes.Rect, axes.Vertical).YOrigin - axes.OffsetY, scratch, count, dest);
}

void KSMapYPixels(const TKSSampleView& y, uint32_t from, uint32_t count, const TKSPlotAxes& axes,
                  int32_t* dest, double* scratch) {
    y.ForEachSpan(from, count, [&](const double* values, uint32_t n, uint32_t done) {
        KSMapYPixels(values, n, axes, dest + done, scratch + done);
    });
}

void KSPlotColumns(uint32_t count, int32_t columns, const int32_t* gaps, uint32_t gapCount, uint32_t* first,
                   uint32_t* last) {
    if (columns <= 0)
        return;
    // Border k (1 <= k < columns) is the sample columns k - 1 and k share before any gap moves it.
    const auto border = [&](int64_t k) { return int64_t((uint64_t(k) * count) / uint32_t(columns)) - 1; };
    for (int32_t j = 0; j < columns; ++j) {
        last[j] = j == columns - 1 ? count - 1 : uint32_t(border(j + 1));
        first[j] = j == 0 ? 0 : last[j - 1];
    }
    const auto split = [&](int32_t k) { return first[k] != last[k - 1]; };
    int32_t j = 0; // the column holding the pair (g - 1, g) before any border moved
    int64_t previous = 0;
    for (uint32_t k = 0; k < gapCount; ++k) {
        const int64_t g = gaps[k];
        if (g <= previous || g >= int64_t(count))
            continue;
        previous = g;
        while (j + 1 < columns && border(j + 1) < g)
            ++j;
        // A border moves only inside the column holding the gap, so no column drifts further than
        // one column; the left border cannot move once the right one broke earlier in the column.
        const bool right = j + 1 < columns && !split(j + 1);
        const bool left = j > 0 && !split(j) && (j + 1 == columns || !split(j + 1));
        if (left && (!right || g - border(j) <= border(j + 1) - g)) {
            last[j - 1] = uint32_t(g - 1);
            first[j] = uint32_t(g);
        } else if (right) {
            last[j] = uint32_t(g - 1);
            first[j + 1] = uint32_t(g);
        }
    }
}

bool KSReduceColumns(const TKSSampleView& y, uint32_t start, const uint32_t* first, const uint32_t* last,
                     int32_t columns, double* dest) {
    bool nan = false;
    for (int32_t j = 0; j < columns; ++j) {
        const uint32_t f = start + first[j];
        const uint32_t l = start + last[j];
        double* pair = dest + 2 * j;
        if (l - f == 1 && y[f] == y[f] && y[l] == y[l]) {
            pair[0] = y[f];
            pair[1] = y[l];
            continue;
        }
        nan |= y.MinMax(f, l - f + 1, pair[0], pair[1]);
        if (pair[0] > pair[1])
            pair[0] = pair[1] = std::numeric_limits<double>::quiet_NaN();
    }
    return nan;
}

TKSPlotRebuilt TKSPlotCache::Update(const TKSPlotData& data, const TKSPlotAxes& axes, bool renewed,
                                    bool reduceXY) {
    if (data.Count == 0) {
        Clear();
        return {};
    }
    const TKSPlotExtents extents = KSPlotExtents(axes.Rect, axes.Vertical);
    // The data's X range changes only with a new draw set; otherwise the key holds it.
    const auto [xdmin, xdmax] =
        renewed || !Key.Valid ? KSPlotXRange(data) : std::pair(Key.X.XDMin, Key.X.XDMax);
    const TKSPlotKey key{true,
                         {data.Count, data.Ramp, extents.Width, extents.XOrigin, xdmin, xdmax, axes.XMin,
                          axes.XMax, axes.DMin, axes.DMax, axes.OffsetX, axes.ScaleX, axes.Ratio, axes.XLog,
                          reduceXY && KSPlotM4Applies(data, axes)},
                         {data.Count, extents.Height, extents.YOrigin, axes.YMin, axes.YMax, axes.OffsetY,
                          axes.ScaleY, axes.YLog}};
    const bool unchangedX = !renewed && Key.Valid && Key.X == key.X;
    if (unchangedX && Key.Y == key.Y)
        return {};
    // A thinned plot left out points whose Y pixels a new Y mapping needs: it is rebuilt whole.
    const bool sameX = unchangedX && Thinning == 1;
    Key = key;
    if (!sameX)
        BuildX(data, axes, extents);
    BuildY(data, axes);
    ComputeBounds();
    Thinning = 1;
    if (!data.Ramp && !Window.IsReduced()) {
        const int64_t work = DrawingWork(axes);
        if (work > KSPlotXYDrawBudget)
            Thin(uint32_t(
                std::min<int64_t>((work + KSPlotXYDrawBudget - 1) / KSPlotXYDrawBudget, data.Count)));
    }
    return {!sameX, true};
}

void TKSPlotCache::Clear() {
    Key.Valid = false;
    Window = {};
    Shift = 0;
    Thinning = 1;
    PlotX.clear();
    PlotY.clear();
    PlotGaps.clear();
    ReducedY.clear();
    Bounds = {};
}

void TKSPlotCache::BuildX(const TKSPlotData& data, const TKSPlotAxes& axes, const TKSPlotExtents& extents) {
    if (Key.X.M4 && BuildM4X(data, axes, extents)) {
        FinishGaps();
        return;
    }
    const int32_t dataWidth = KSPlotDataWidth(extents.Width, axes.DMin, axes.DMax, Key.X.XDMin, Key.X.XDMax);
    Window = KSPlotWindow(data.Count, data.Ramp, axes.XLog, dataWidth, axes.DMin, axes.DMax, Key.X.XDMin,
                          Key.X.XDMax);
    PlotX.resize(Window.OutputSize);
    PlotY.resize(Window.OutputSize);
    CollectWindowGaps(data);
    if (Window.IsReduced())
        BuildReducedX(data, axes, extents);
    else
        BuildSampleX(data, axes);
    FinishGaps();
}

void TKSPlotCache::BuildReducedX(const TKSPlotData& data, const TKSPlotAxes& axes,
                                 const TKSPlotExtents& extents) {
    const int32_t columns = Window.DataWidth;
    ColumnFirst.resize(columns);
    ColumnLast.resize(columns);
    ReducedY.resize(Window.OutputSize);
    const auto reduce = [&] {
        KSPlotColumns(Window.Count, columns, WindowGaps.data(), uint32_t(WindowGaps.size()),
                      ColumnFirst.data(), ColumnLast.data());
        return KSReduceColumns(data.Y, Window.Start, ColumnFirst.data(), ColumnLast.data(), columns,
                               ReducedY.data());
    };
    // A NaN sample breaks the trace like a gap before and after it. The reducing pass notes that
    // there is one; only the blocks holding one are searched, then the columns are laid out again.
    if (reduce()) {
        AddWindowNaNGaps(data);
        std::sort(WindowGaps.begin(), WindowGaps.end());
        WindowGaps.erase(std::unique(WindowGaps.begin(), WindowGaps.end()), WindowGaps.end());
        reduce();
    }
    // Column 0 holds the window's lowest X: at the data's first pixel, or at the view's edge where
    // the axis starts (the right one on a reversed axis, whose scale is positive) when the data
    // begin beyond it. The columns run from there in the axis's direction.
    const bool reversed = axes.ScaleX > 0.0;
    const int32_t start = ks::RoundToInt32(extents.XOrigin + (extents.Width - 1) - axes.OffsetX);
    const int32_t first =
        reversed ? std::min(extents.XOrigin + extents.Width - 1, start) : std::max(extents.XOrigin, start);
    const int32_t step = reversed ? -1 : 1;
    Shift = extents.XOrigin - first;
    for (int32_t j = 0; j < columns; ++j)
        PlotX[2 * j] = PlotX[2 * j + 1] = first + step * j;
    // The plot breaks where the samples' gaps split a column border, and around empty columns.
    WindowGaps.clear();
    for (int32_t j = 1; j < columns; ++j)
        if (ColumnFirst[j] > ColumnLast[j - 1])
            WindowGaps.push_back(2 * j);
    AddNaNGaps(ReducedY.data(), Window.OutputSize, 0);
}

// The M4 points of the samples on the view's columns (with the margin); false, with nothing built,
// when they would be no fewer than the samples.
bool TKSPlotCache::BuildM4X(const TKSPlotData& data, const TKSPlotAxes& axes, const TKSPlotExtents& extents) {
    const TKSSortedXPixels pixels(data, axes);
    const TKSSortedXSpan span = KSSortedXSpan(pixels, int64_t(extents.XOrigin) - KSPlotM4Margin,
                                              int64_t(extents.XOrigin) + extents.Width - 1 + KSPlotM4Margin);
    SampleBreaks.clear();
    for (uint32_t k = 0; k < data.GapCount; ++k)
        if (data.Gaps[k] > int64_t(span.First) && data.Gaps[k] < int64_t(span.End))
            SampleBreaks.push_back(uint32_t(data.Gaps[k]));
    data.Y.ForEachNaN(span.First, span.End - span.First, [&](uint32_t i) {
        SampleBreaks.push_back(i);
        SampleBreaks.push_back(i + 1);
    });
    std::sort(SampleBreaks.begin(), SampleBreaks.end());
    SampleBreaks.erase(std::unique(SampleBreaks.begin(), SampleBreaks.end()), SampleBreaks.end());
    KSReduceM4(data, pixels, span, SampleBreaks, PlotX, ReducedY, WindowGaps);
    if (PlotX.size() >= data.Count)
        return false;
    Shift = 0;
    Window = {0, data.Count, extents.Width, uint32_t(PlotX.size())};
    PlotY.resize(PlotX.size());
    return true;
}

void TKSPlotCache::BuildSampleX(const TKSPlotData& data, const TKSPlotAxes& axes) {
    Shift = 0;
    Scratch.resize(Window.Count);
    KSMapXPixels(data, Window.Start, Window.Count, axes, PlotX.data(), Scratch.data());
    AddWindowNaNGaps(data);
    for (uint32_t i = 0; i < Window.Count; ++i)
        if (PlotX[i] == KSNoPixel)
            AddBreaksAround(i);
}

void TKSPlotCache::BuildY(const TKSPlotData& data, const TKSPlotAxes& axes) {
    Scratch.resize(Window.OutputSize);
    if (Window.IsReduced())
        KSMapYPixels(ReducedY.data(), Window.OutputSize, axes, PlotY.data(), Scratch.data());
    else
        KSMapYPixels(data.Y, Window.Start, Window.Count, axes, PlotY.data(), Scratch.data());
}

// Window-relative indices of the draw gaps inside the window (a gap at the window's first sample
// breaks nothing in it), in order even if the list was not.
void TKSPlotCache::CollectWindowGaps(const TKSPlotData& data) {
    WindowGaps.clear();
    const int64_t start = Window.Start;
    const int64_t end = start + Window.Count;
    for (uint32_t k = 0; k < data.GapCount; ++k)
        if (data.Gaps[k] > start && data.Gaps[k] < end)
            WindowGaps.push_back(int32_t(data.Gaps[k] - start));
    std::sort(WindowGaps.begin(), WindowGaps.end());
}

// Points without a value (values[0] is point `first`) break the line before and after them.
void TKSPlotCache::AddNaNGaps(const double* values, uint32_t count, uint32_t first) {
    for (uint32_t i = 0; i < count; ++i)
        if (values[i] != values[i])
            AddBreaksAround(first + i);
}

// The window's NaN samples, found through the pyramids without reading NaN-free blocks.
void TKSPlotCache::AddWindowNaNGaps(const TKSPlotData& data) {
    data.Y.ForEachNaN(Window.Start, Window.Count, [&](uint32_t i) { AddBreaksAround(i - Window.Start); });
}

void TKSPlotCache::AddBreaksAround(uint32_t point) {
    WindowGaps.push_back(int32_t(point));
    WindowGaps.push_back(int32_t(point + 1));
}

// Plot gaps: sorted, unique, and only where they break a line (1 ... point count - 1).
void TKSPlotCache::FinishGaps() {
    std::sort(WindowGaps.begin(), WindowGaps.end());
    PlotGaps.clear();
    const int32_t points = int32_t(Window.OutputSize);
    for (int32_t g : WindowGaps)
        if (g >= 1 && g < points && (PlotGaps.empty() || PlotGaps.back() != g))
            PlotGaps.push_back(g);
}

void TKSPlotCache::ComputeBounds() {
    Bounds = {};
    for (size_t i = 0; i < PlotX.size(); ++i) {
        if (!HasPoint(i))
            continue;
        Bounds.MinX = std::min(Bounds.MinX, PlotX[i]);
        Bounds.MaxX = std::max(Bounds.MaxX, PlotX[i]);
        Bounds.MinY = std::min(Bounds.MinY, PlotY[i]);
        Bounds.MaxY = std::max(Bounds.MaxY, PlotY[i]);
    }
}

// What drawing the plot's line costs: the pixel steps of each segment drawn, its ends clamped to
// the view (the canvas skips what lies outside in constant time), plus KSPlotSegmentSteps each.
int64_t TKSPlotCache::DrawingWork(const TKSPlotAxes& axes) const {
    const TRect& r = axes.Rect;
    const TRect plot = axes.Vertical ? TRect{r.Top, r.Left, r.Bottom, r.Right} : r;
    const auto along = [&](int32_t x) { return std::clamp(x, plot.Left - 1, plot.Right); };
    const auto across = [&](int32_t y) { return std::clamp(y, plot.Top - 1, plot.Bottom); };
    int64_t work = 0;
    TGapWalk gaps(PlotGaps);
    for (size_t i = 1; i < PlotX.size(); ++i) {
        if (gaps.BreaksBefore(i) || !HasPoint(i - 1) || !HasPoint(i))
            continue;
        const int64_t dx = std::abs(int64_t(along(PlotX[i])) - along(PlotX[i - 1]));
        const int64_t dy = std::abs(int64_t(across(PlotY[i])) - across(PlotY[i - 1]));
        work += std::max(dx, dy) + KSPlotSegmentSteps;
    }
    return work;
}

// Keeps every k-th point, the last one and both points at each break, so the breaks stay where
// they were; the plot gaps are renumbered.
void TKSPlotCache::Thin(uint32_t k) {
    Thinning = k;
    const size_t count = PlotX.size();
    size_t kept = 0;
    TGapWalk gaps(PlotGaps);
    WindowGaps.clear();
    for (size_t i = 0; i < count; ++i) {
        const bool breaksBefore = gaps.BreaksBefore(i);
        if (i % k != 0 && i + 1 != count && !breaksBefore && !gaps.BreaksBefore(i + 1))
            continue;
        if (breaksBefore && kept > 0)
            WindowGaps.push_back(int32_t(kept));
        PlotX[kept] = PlotX[i];
        PlotY[kept] = PlotY[i];
        ++kept;
    }
    PlotX.resize(kept);
    PlotY.resize(kept);
    PlotGaps.swap(WindowGaps);
    Window.OutputSize = uint32_t(kept);
}
