#pragma once
// The value domains of a scope X axis (samples, time, frequency, intensity, axis values): which one
// applies, the sample rate and unit exponent, sample/time/frequency conversions, the title's unit
// names, and the X extent over the bound channels.
//
// Pure functions; the X axis classes gather their channels' facts and call these. Thread contract:
// pure functions.

#include "KSAxisMath.h"

#include <cstdint>
#include <span>
#include <string>

enum TKSDisplayAxisTicksMode {
    atmAuto,
    atmAxis,
    atmBufferSamples,
    atmFrequency,
    atmIntensity,
    atmTime,
    atmManual
};

// The domain an X axis shows. Where several apply (atmAuto over channels of mixed domains) the first of
// time, frequency, intensity, axis wins, the order in which the title names them.
enum TKSXAxisDomain { xdSamples, xdTime, xdFrequency, xdIntensity, xdAxis };

// Domains found among the enabled linked channels (ObtainDomains).
struct TKSChannelDomains {
    bool Frequency = false;
    bool Intensity = false;
    bool Axis = false;
};

TKSXAxisDomain KSGetXAxisDomain(TKSDisplayAxisTicksMode mode, TKSChannelDomains channels);

// The largest finite rate above 0 among the channels; 10000 when there is none.
inline constexpr double KSDefaultSampleRate = 10000.0;
double KSGetSampleRate(std::span<const double> channelRates);

// `UnitScale` of a scope X axis.
struct TKSUnitScale {
    bool AutoScale = true;
    int32_t Exponent = 0;
};

// Unit exponent e of time and frequency values (values in units of 10^-e seconds or 10^e hertz).
// Automatic: time 3 * trunc(log10(rate / base * 1000) / 3) with base = Max.DataValue (0 counts as 1),
// frequency 3 * trunc(log10(rate) / 3); other domains 0. A logarithm of a non-positive or non-finite
// value gives 0.
//
// The title's unit name is made from this same exponent, so that the name always states the unit the
// tick values are in (for example 1000 samples per second over 1024 samples: values in seconds, title
// "Sec").
int32_t KSGetUnitExponent(TKSXAxisDomain domain, TKSUnitScale unitScale, double rate, double base);

// ConvertToTime: sample number to time in units of 10^-e seconds.
double KSConvertToTime(double sample, double rate, int32_t exponent);
// Maximum frequency (half the rate) in units of 10^e hertz.
double KSGetMaxFrequency(double rate, int32_t exponent);

std::string KSGetFrequencyUnitName(int32_t exponent);
std::string KSGetTimeUnitName(int32_t exponent);

// GetAxisLabelText of a scope X axis: `text` (AxisLabel.Text) when set, else the name of the domain.
std::string KSGetScopeXAxisLabelText(const std::string& text, TKSDisplayAxisTicksMode mode, bool designing,
                                     TKSXAxisDomain domain, int32_t exponent);

// SampleToScale / SampleToScaleRange: a sample distance in scale-tick units (`tick` is the full
// scale-tick pair, the sample span runs minSample..maxSample).
double KSSampleToScale(double sample, TKSValuePair tick, double minSample, double maxSample);
double KSSampleToScaleRange(double sample, TKSValuePair tick, double minSample, double maxSample);
// ScaleToSample: a scale-real distance in samples over `sampleCount` samples (below 1 the data span
// Max.DataValue - Min.DataValue stands in).
double KSScaleToSample(double value, int32_t sampleCount, TKSValuePair real, TKSValuePair dataValues);

// What GetMinMaxSize reports for one bound channel: smallest and largest draw X and the sample count.
struct TKSXExtent {
    double MinX = 0.0;
    double MaxX = 0.0;
    uint32_t Count = 0;
};

// CalculateCurentMinMax: the smallest and largest X over the bound channels and the sample count the
// axis adopts. No bound channel: 0 .. sampleCount - 1; all empty: 0 .. maxDataValue - 1 (both keep
// sampleCount). Non-finite channel ends take no part. Channels of two or more samples whose X are
// all equal span one unit each side of that X (KSWidenEmptyRange), so the axis has a width.
TKSXExtent KSCombineChannelXExtents(std::span<const TKSXExtent> channels, uint32_t sampleCount,
                                    double maxDataValue);
// Whether every X of a channel lies within first .. last.
bool KSWindowHoldsExtent(double first, double last, const TKSXExtent& extent);
