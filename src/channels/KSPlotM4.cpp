/*
 * M4-reduces a draw set whose X is sorted. X pixels are read one sample at a time through the
 * plot's own X mapping and compared as keys, which makes binary and galloping searches possible
 * without mapping every sample. KSSortedXSpan finds the samples that fall on the view's pixels,
 * plus one neighbour on each side. KSReduceM4 then walks that span column by column, splitting
 * each column into runs at the sample breaks, and AddRun appends each run's points.
 */
#include "KSPlotM4.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ks::detail {
namespace {

// Appends one point of the column.
void AddPoint(int32_t pixel, double value, std::vector<int32_t>& x, std::vector<double>& y) {
    x.push_back(pixel);
    y.push_back(value);
}

// One unbroken run first ... end - 1 of a column: a NaN sample (alone in its run, as breaks fall
// on both sides of it) joins a NaN point just before it; up to 4 samples are kept as they are;
// longer runs give their first, smallest, largest and last value.
void AddRun(const TKSSampleView& values, uint32_t first, uint32_t end, int32_t pixel, std::vector<int32_t>& x,
            std::vector<double>& y) {
    const double head = values[first];
    // A self-inequality test for NaN. A NaN run adds a point only when the last point kept is not
    // already NaN, so consecutive NaN runs leave one missing point.
    if (head != head) {
        if (y.empty() || y.back() == y.back())
            AddPoint(pixel, head, x, y);
        return;
    }
    // A run this short would still give four points under M4, so keeping every sample costs
    // nothing.
    if (end - first <= 4) {
        for (uint32_t i = first; i < end; ++i)
            AddPoint(pixel, values[i], x, y);
        return;
    }
    double min, max;
    values.MinMax(first, end - first, min, max);
    AddPoint(pixel, head, x, y);
    AddPoint(pixel, min, x, y);
    AddPoint(pixel, max, x, y);
    AddPoint(pixel, values[end - 1], x, y);
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

bool KSPlotM4Applies(const TKSPlotData& data, const TKSPlotAxes& axes) {
    // A finite, non-zero slope keeps even infinite X on a clamped pixel.
    const double slope = axes.ScaleX * axes.Ratio;
    return !data.Ramp && data.XSorted && !axes.XLog && std::isfinite(slope) && slope != 0.0;
}

TKSSortedXPixels::TKSSortedXPixels(const TKSPlotData& data, const TKSPlotAxes& axes)
    : Data(data), Axes(axes), Count(std::min(data.Count, data.XCount)) {
    // Pixels that fall with the index (for example on a reversed axis) set Direction to -1, so
    // keys rise with the index and the searches still work.
    if (Count > 0 && At(Count - 1) < At(0))
        Direction = -1;
}

int32_t TKSSortedXPixels::At(uint32_t i) const {
    int32_t pixel;
    double scratch;
    // Maps exactly one sample, so a single double of scratch is enough.
    KSMapXPixels(Data, i, 1, Axes, &pixel, &scratch);
    return pixel;
}

uint32_t TKSSortedXPixels::LowerBound(uint32_t from, uint32_t to, int64_t key) const {
    while (from < to) {
        const uint32_t mid = from + (to - from) / 2;
        if (Key(mid) < key)
            from = mid + 1;
        else
            to = mid;
    }
    return from;
}

uint32_t TKSSortedXPixels::UpperBound(uint32_t from, uint32_t to, int64_t key) const {
    // Adding 1 to the largest key would overflow, and no key can lie above it, so the end of the
    // range is returned.
    return key == std::numeric_limits<int64_t>::max() ? to : LowerBound(from, to, key + 1);
}

uint32_t TKSSortedXPixels::ColumnEnd(uint32_t i, uint32_t to) const {
    const int64_t key = Key(i);
    uint32_t inside = i; // known to lie on i's pixel
    uint64_t step = 1;
    // The probes double in distance: for a column i ... i + 9 they check i + 1, i + 3, i + 7 and
    // then i + 15, which misses. UpperBound over i + 8 ... i + 14 then returns i + 10.
    while (to - inside > step && Key(uint32_t(inside + step)) == key) {
        inside += uint32_t(step);
        step *= 2;
    }
    return UpperBound(inside + 1, uint32_t(std::min<uint64_t>(to, inside + step)), key);
}

TKSSortedXSpan KSSortedXSpan(const TKSSortedXPixels& pixels, int64_t lowPixel, int64_t highPixel) {
    const int64_t a = pixels.KeyOf(lowPixel);
    const int64_t b = pixels.KeyOf(highPixel);
    TKSSortedXSpan span;
    // With Direction -1, the low pixel's key is the larger of the two, so the bounds are ordered
    // first.
    span.InsideFirst = pixels.LowerBound(0, pixels.GetCount(), std::min(a, b));
    span.InsideEnd = pixels.UpperBound(span.InsideFirst, pixels.GetCount(), std::max(a, b));
    span.First = span.InsideFirst - (span.InsideFirst > 0 ? 1 : 0);
    span.End = span.InsideEnd + (span.InsideEnd < pixels.GetCount() ? 1 : 0);
    return span;
}

void KSReduceM4(const TKSPlotData& data, const TKSSortedXPixels& pixels, const TKSSortedXSpan& span,
                const std::vector<uint32_t>& breaks, std::vector<int32_t>& x, std::vector<double>& y,
                std::vector<int32_t>& gaps) {
    x.clear();
    y.clear();
    gaps.clear();
    auto nextBreak = std::lower_bound(breaks.begin(), breaks.end(), span.First);
    for (uint32_t column = span.First; column < span.End;) {
        // The two outer samples each stand alone as their own column.
        const uint32_t columnEnd = column >= span.InsideFirst && column < span.InsideEnd
                                       ? pixels.ColumnEnd(column, span.InsideEnd)
                                       : column + 1;
        const int32_t pixel = pixels.At(column);
        for (uint32_t run = column; run < columnEnd;) {
            const bool broken = nextBreak != breaks.end() && *nextBreak == run;
            if (broken)
                ++nextBreak;
            const uint32_t runEnd = nextBreak != breaks.end() ? std::min(columnEnd, *nextBreak) : columnEnd;
            const size_t before = y.size();
            AddRun(data.Y, run, runEnd, pixel, x, y);
            // A break records a gap only when its run added a point and some point precedes it,
            // since a gap before point 0 breaks nothing.
            if (broken && before > 0 && y.size() > before)
                gaps.push_back(int32_t(before));
            run = runEnd;
        }
        column = columnEnd;
    }
}
