#pragma once
// Statistics of a channel's stored samples between two X values (what two vertical cursors
// measure), computed on the samples themselves, never on plot pixels, in one vectorised pass.
// Thread contract: pure functions over views; the caller keeps the viewed chunks unchanged (the
// channel's data lock).
//
// NaN samples carry no value (a dropout) and are skipped, not counted. Infinite samples are
// counted: they are what the source reported (an overrange), and a measurement that silently
// left them out would show a clean extreme the signal never had. So Min or Max may be infinite,
// and then Mean, Rms and PeakToPeak are too (Mean is NaN when both infinities occur, PeakToPeak
// when every counted sample is the same infinity).

#include "KSSampleChunks.h"

#include <cstdint>
#include <limits>

struct TKSSpanStatistics {
    static constexpr double None = std::numeric_limits<double>::quiet_NaN();
    uint64_t Count = 0;
    // All NaN when Count is 0.
    double Min = None;
    double Max = None;
    double PeakToPeak = None;
    double Mean = None;
    double Rms = None;
};

// Samples First … End - 1 of a sequence.
struct TKSIndexSpan {
    uint32_t First = 0;
    uint32_t End = 0;
};

// The samples of an index ramp (X[i] = start + i, i < count) whose X lies in low … high: arithmetic,
// checked against the X values themselves.
TKSIndexSpan KSRampSpan(double start, uint32_t count, double low, double high);
// The same for stored X known to be non-decreasing (no NaN): two binary searches.
TKSIndexSpan KSSortedSpan(const TKSSampleView& x, uint32_t count, double low, double high);

// The statistics of y's samples from … from + count - 1. Where the pyramids show a block without
// NaN its samples are summed without a mask.
TKSSpanStatistics KSSpanStatistics(const TKSSampleView& y, uint32_t from, uint32_t count);
// The statistics of the samples i < count whose x[i] lies in low … high (NaN X never does): a pass
// that tests every X, for X in no known order.
TKSSpanStatistics KSSpanStatisticsWhere(const TKSSampleView& x, const TKSSampleView& y, uint32_t count,
                                        double low, double high);
