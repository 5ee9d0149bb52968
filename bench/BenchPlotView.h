#pragma once
// The plot the channel benchmarks map into: a sample X axis over the whole channel on a
// width x 600 view, Y axis -1000 ... 1000.

#include "channels/KSPlotStages.h"
#include "channels/KSSampleSequence.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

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

// A sine of amplitude 800 with uniform noise of ±100, the Y of the channel benchmarks.
inline std::vector<double> NoisySine(uint32_t samples) {
    std::vector<double> y(samples);
    std::mt19937 random(1);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    for (uint32_t i = 0; i < samples; ++i)
        y[i] = 800.0 * std::sin(i * 1e-5) + 100.0 * noise(random);
    return y;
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
