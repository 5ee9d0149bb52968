/*
 * Turns an X axis's ticks mode and its channels' facts into a domain, a sample rate and a unit
 * exponent, converts samples to time, frequency and scale units, names the units in the title, and
 * merges the channels' X extents. Every function works only from its arguments and keeps no state
 * between calls.
 */
#include "KSXAxisDomain.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ks::detail {
namespace {

// 3 * trunc(log10(x) / 3): the engineering exponent below x; 0 where the logarithm is not finite.
int32_t EngineeringExponent(double x) {
    // Truncation goes toward zero: x = 2500 gives log10 3.40, divided by 3 is 1.13, so 3; x = 1e-4
    // gives -1.33, so -3.
    const double exponent = std::trunc(std::log10(x) / 3.0);
    // A zero, negative or infinite x makes the logarithm non-finite, and that yields 0.
    if (!std::isfinite(exponent) || std::fabs(exponent) > 1000.0)
        return 0;
    return 3 * int32_t(exponent);
}

std::string ExponentSuffix(int32_t exponent) {
    // The suffix shows the negated exponent, so 12 becomes " (E-12)". Negating in 64 bits cannot
    // overflow.
    return " (E" + std::to_string(-int64_t(exponent)) + ")";
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

// An explicit mode always wins. Under atmAuto, frequency beats intensity, which beats axis; time
// is never chosen this way.
TKSXAxisDomain KSGetXAxisDomain(TKSDisplayAxisTicksMode mode, TKSChannelDomains channels) {
    switch (mode) {
    case atmTime:
        return xdTime;
    case atmFrequency:
        return xdFrequency;
    case atmIntensity:
        return xdIntensity;
    case atmAxis:
        return xdAxis;
    case atmAuto:
        if (channels.Frequency)
            return xdFrequency;
        if (channels.Intensity)
            return xdIntensity;
        if (channels.Axis)
            return xdAxis;
        return xdSamples;
    case atmBufferSamples:
    case atmManual:
        return xdSamples;
    }
    // An enum value outside the listed cases falls back to samples.
    return xdSamples;
}

double KSGetSampleRate(std::span<const double> channelRates) {
    double rate = 0.0;
    // Non-finite rates are skipped. Rates of zero or below never exceed the starting 0, so they
    // fall through to the default. For example, {NaN, 500, 2000} gives 2000.
    for (double channelRate : channelRates)
        if (std::isfinite(channelRate))
            rate = std::max(rate, channelRate);
    return rate > 0.0 ? rate : KSDefaultSampleRate;
}

int32_t KSGetUnitExponent(TKSXAxisDomain domain, TKSUnitScale unitScale, double rate, double base) {
    if (!unitScale.AutoScale)
        return unitScale.Exponent;
    if (domain == xdTime)
        return EngineeringExponent(rate / (base == 0.0 ? 1.0 : base) * 1000.0);
    if (domain == xdFrequency)
        return EngineeringExponent(rate);
    return 0;
}

double KSConvertToTime(double sample, double rate, int32_t exponent) {
    // Sample 500 at rate 1000 with exponent 3 gives 0.5 s times 1000, which is 500 mSec.
    return sample / rate * std::pow(10.0, exponent);
}

double KSGetMaxFrequency(double rate, int32_t exponent) {
    // Rate 20000 with exponent 3 gives 10, read as kHz.
    return rate / 2.0 / std::pow(10.0, exponent);
}

std::string KSGetFrequencyUnitName(int32_t exponent) {
    switch (exponent) {
    case 0:
        return "Hz";
    case -9:
        return "nHz";
    case -6:
        return "uHz";
    case -3:
        return "mHz";
    case 3:
        return "kHz";
    case 6:
        return "MHz";
    case 9:
        return "GHz";
    default:
        return "Hz" + ExponentSuffix(exponent);
    }
}

std::string KSGetTimeUnitName(int32_t exponent) {
    switch (exponent) {
    case 0:
        return "Sec";
    case 3:
        return "mSec";
    case 6:
        return "uSec";
    case 9:
        return "nSec";
    default:
        return "Sec" + ExponentSuffix(exponent);
    }
}

std::string KSGetScopeXAxisLabelText(const std::string& text, TKSDisplayAxisTicksMode mode, bool designing,
                                     TKSXAxisDomain domain, int32_t exponent) {
    if (!text.empty())
        return text;
    // Manual mode, and auto mode while designing, show a generic title instead of a unit name.
    if (mode == atmManual || (mode == atmAuto && designing))
        return "X Axis";
    switch (domain) {
    case xdTime:
        return KSGetTimeUnitName(exponent);
    case xdFrequency:
        return KSGetFrequencyUnitName(exponent);
    case xdIntensity:
        return "Intensity";
    case xdAxis:
        return "X Axis";
    case xdSamples:
        break;
    }
    return "Samples";
}

double KSSampleToScale(double sample, TKSValuePair tick, double minSample, double maxSample) {
    const double samples = maxSample - minSample;
    // An empty sample span divides by 1. Tick 0..10 over samples 0..100 turns sample 25 into 2.5.
    return (tick.Max - tick.Min) * sample / (samples == 0.0 ? 1.0 : samples);
}

double KSSampleToScaleRange(double sample, TKSValuePair tick, double minSample, double maxSample) {
    // Unlike the function above, an empty span here yields 0 instead of a scaled value.
    return maxSample == minSample ? 0.0 : KSSampleToScale(sample, tick, minSample, maxSample);
}

double KSScaleToSample(double value, int32_t sampleCount, TKSValuePair real, TKSValuePair dataValues) {
    const double samples = sampleCount >= 1 ? double(sampleCount) : dataValues.Max - dataValues.Min;
    const double width = real.Max - real.Min;
    return value * samples / (width == 0.0 ? 1.0 : width);
}

TKSXExtent KSCombineChannelXExtents(std::span<const TKSXExtent> channels, uint32_t sampleCount,
                                    double maxDataValue) {
    // With sampleCount 0 this gives 0 .. -1.
    if (channels.empty())
        return {0.0, double(sampleCount) - 1.0, sampleCount};
    std::optional<double> minX;
    std::optional<double> maxX;
    uint32_t count = 0;
    for (const TKSXExtent& channel : channels) {
        // Empty channels add neither their count nor their ends.
        if (channel.Count == 0)
            continue;
        count = std::max(count, channel.Count);
        if (std::isfinite(channel.MinX))
            minX = std::min(minX.value_or(channel.MinX), channel.MinX);
        if (std::isfinite(channel.MaxX))
            maxX = std::max(maxX.value_or(channel.MaxX), channel.MaxX);
    }
    if (count == 0)
        return {0.0, maxDataValue - 1.0, sampleCount};
    // Channels that hold samples but no finite X still span their sample indices.
    TKSValuePair span{minX.value_or(0.0), maxX.value_or(double(count) - 1.0)};
    // A single sample keeps its one point; only two or more are widened.
    if (count >= 2)
        span = KSWidenEmptyRange(span);
    return {span.Min, span.Max, count};
}

bool KSWindowHoldsExtent(double first, double last, const TKSXExtent& extent) {
    // An empty extent is never held, whatever its ends.
    return extent.Count > 0 && extent.MinX >= first && extent.MaxX <= last;
}
