/*
 * Reads the last plot for a trace view: checks that the caches still match the draw set, gives
 * window sample X, and maps pixels from the cached points or on demand.
 */
#include "KSChannelTrace.h"

#include <algorithm>
#include <limits>

bool TKSTrace::IsPlotted() const {
    const TKSPlotWindow& w = Cache.GetWindow();
    // The sum is widened to 64 bits so a large Start plus Count cannot wrap past the check.
    return w.Count > 0 && !Cache.GetPlotY().empty() && Cache.GetKey().X.Count == Data.Count &&
           uint64_t(w.Start) + w.Count <= Data.Count;
}

double TKSTrace::WindowX(uint32_t i) const {
    const uint32_t s = GetStart() + i;
    // No X array means a ramp draw X, so X is the ramp start plus the sample index.
    if (!Data.X)
        return Data.XRampStart + s;
    return s < Data.XCount ? Data.X[s] : std::numeric_limits<double>::quiet_NaN();
}

TPoint TKSTrace::SamplePixel(uint32_t i) const {
    if (HasSamplePixels())
        return {Cache.GetPlotX()[i], Cache.GetPlotY()[i]};
    TPoint p;
    double scratch;
    MapSamplePixels(i, 1, &p.X, &p.Y, &scratch);
    return p;
}

void TKSTrace::MapSamplePixels(uint32_t first, uint32_t count, int32_t* x, int32_t* y,
                               double* scratch) const {
    KSMapXPixels(Data, GetStart() + first, count, Axes, x, scratch);
    KSMapYPixels(Data.Y, GetStart() + first, count, Axes, y, scratch);
}

void TKSTrace::CollectBreaks(uint32_t first, uint32_t last, std::vector<uint32_t>& dest) const {
    dest.clear();
    const int64_t low = int64_t(GetStart()) + first;
    const int64_t high = int64_t(GetStart()) + last;
    // A gap equal to low would break the segment before first, so it is skipped; with Start 10,
    // first 0 and last 3, gaps 11 to 13 give breaks 1 to 3.
    for (uint32_t k = 0; k < Data.GapCount; ++k)
        if (Data.Gaps[k] > low && Data.Gaps[k] <= high)
            dest.push_back(uint32_t(Data.Gaps[k] - GetStart()));
    // The gap list may be unordered or hold repeats.
    std::sort(dest.begin(), dest.end());
    dest.erase(std::unique(dest.begin(), dest.end()), dest.end());
}
