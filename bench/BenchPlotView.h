#pragma once
// The plot the channel benchmarks map into: a sample X axis over the whole channel on a
// width x 600 view, Y axis -1000 ... 1000.

#include "channels/KSPlotStages.h"
#include "channels/KSSampleSequence.h"

#include <cstdint>

namespace ks::bench {

inline TKSPlotAxes FullView(uint32_t samples, int32_t width) {
    TKSPlotAxes axes;
    axes.XMax = axes.DMax = samples - 1;
    axes.OffsetX = width;
    axes.ScaleX = -double(width) / (samples - 1);
    axes.YMin = -1000;
    axes.YMax = 1000;
    axes.OffsetY = 300;
    axes.ScaleY = 600.0 / 2000.0;
    axes.Rect = {0, 0, width, 600};
    return axes;
}

// Samples as a channel's draw set holds them: in chunks, with their min/max pyramids.
inline TKSSampleSet ChunkedSamples(const double* values, uint32_t count) {
    TKSSampleSequence sequence;
    sequence.Append(values, count);
    TKSSampleSet set;
    sequence.ShareInto(set);
    return set;
}

} // namespace ks::bench
