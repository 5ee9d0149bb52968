/*
 * Implements the waterfall's two axes on top of the basic display axes. The X axis counts buffers:
 * SetSamples and SetReversed store the value and then call back into the waterfall, and zoom
 * windows are mapped back to buffer indices through ScaleToSample and clamped into the full range.
 * The Y axis counts samples and follows the waterfall's stream. SetWaterfall links the waterfall,
 * and FollowStream compares a key of the frequency flag, the intensity flag and the maximum
 * frequency, re-laying out the axis only when that key changes. Both axes send zoom factors
 * through KeepZoomWide, so no zoom can narrow a window below MinZoomSamples data units.
 */
#include "KSWaterfallAxes.h"

#include "KSWaterfall.h"
#include "axes/KSScopeAxes.h"
#include "display/KSDataDisplay.h"

#include <algorithm>
#include <cmath>

namespace ks::detail {
namespace {

// The narrowest window, in buffers or samples: two lines of the picture.
constexpr double MinZoomSamples = 2.0;
// A window a zoom brought to MinZoomSamples may come out a rounding error wider; it counts as
// narrowest still.
constexpr double MinZoomSlack = 1.0 + 1e-9;

// The sample at a scale-tick value, the pair `tick` laid over `samples` samples from `first`.
double TickToSample(double value, TKSValuePair tick, double first, double samples) {
    // A scale-tick pair with no width gives nothing to map through, so the result is sample 0.
    if (tick.Min == tick.Max)
        return 0.0;
    return KSConvertValue(value, tick, {first, first + samples});
}

// A zoom of `range` (scale-tick units) by factor keeps its width, in data units, at least
// MinZoomSamples (a narrowing that would pass below it stops there).
void KeepZoomWide(const TKSDisplayAxis& axis, double range, double& factor) {
    // The factor is recomputed by dividing by range, so a zero range leaves it unchanged.
    if (range == 0.0)
        return;
    // NoOffset converts a width rather than a position, so the axis's offset plays no part in the
    // span.
    const double span = axis.ScaleTickToDataNoOffset(factor * range);
    // The sign is kept because a reversed axis gives a negative span. In either direction, a width
    // that would come out under 2 data units (1.2 buffers, say) is replaced by the factor whose
    // width is exactly 2.
    if (span > 0.0 && span < MinZoomSamples)
        factor = axis.DataToScaleTickNoOffset(MinZoomSamples) / range;
    else if (span < 0.0 && span > -MinZoomSamples)
        factor = axis.DataToScaleTickNoOffset(-MinZoomSamples) / range;
}

// The unit of frequency ticks written in units of 10^exponent Hz.
std::string FrequencyUnitName(int32_t exponent) {
    // Only exponents -3, 0, 3 and 6 have names. Any other exponent is written with its power
    // negated, so 9 gives "Hz (E-9)".
    switch (exponent) {
    case -3:
        return "mHz";
    case 0:
        return "Hz";
    case 3:
        return "kHz";
    case 6:
        return "Mhz";
    default:
        return "Hz (E" + std::to_string(-int64_t(exponent)) + ")";
    }
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

// --- TKSWaterfallXAxis ---

TKSWaterfallXAxis::TKSWaterfallXAxis(TKSDataDisplay& display, std::function<void()> samplesChanged,
                                     std::function<void()> reversedChanged)
    : TKSBasicDisplayXAxis(display), SamplesChanged(std::move(samplesChanged)),
      ReversedChanged(std::move(reversedChanged)) {
    // Stored directly rather than through SetSamples, which would call SamplesChanged on a value
    // change.
    StoreSamples(512);
}

void TKSWaterfallXAxis::SetSamples(int32_t count) {
    // A count of 0 or -5 becomes 1. An unchanged value returns before the callback, so the
    // waterfall reshapes its history only on a real change.
    const int32_t samples = std::max(count, 1);
    if (samples == GetSamples())
        return;
    StoreSamples(samples);
    if (SamplesChanged)
        SamplesChanged();
}

void TKSWaterfallXAxis::SetReversed(bool value) {
    // The same-value guard keeps ReversedChanged, which remakes the picture, from running when
    // nothing changed.
    if (value == GetIsReversedDirect())
        return;
    TKSBasicDisplayXAxis::SetReversed(value);
    if (ReversedChanged)
        ReversedChanged();
}

double TKSWaterfallXAxis::ScaleToSample(double value) const {
    // The last buffer index is Samples - 1, matching GetDataFullMax under autoscale: 512 buffers
    // span 0 to 511.
    return TickToSample(value, GetTickFull(), GetDataFull().Min, GetSamples() - 1.0);
}

double TKSWaterfallXAxis::GetMinSample() const {
    const double all = TKSBasicDisplayXAxis::GetMinSample();
    // While zoomed, the window is the zoom's buffer range clipped to the full range, so a zoom
    // reaching past the data never reports buffers that do not exist.
    return IsZoomed() ? std::max(all, ScaleToSample(GetZoomMin())) : all;
}

double TKSWaterfallXAxis::GetMaxSample() const {
    const double all = TKSBasicDisplayXAxis::GetMaxSample();
    return IsZoomed() ? std::min(all, ScaleToSample(GetZoomMax())) : all;
}

TKSValuePair TKSWaterfallXAxis::GetPanStartWindow() const {
    // The pan starts from the clipped buffer window converted back to ticks, not from the raw zoom
    // values.
    return {DataToScaleTick(GetMinSample()), DataToScaleTick(GetMaxSample())};
}

double TKSWaterfallXAxis::GetStep() {
    // DataToScaleTickNoOffset(1.0) is the tick width of one buffer.
    return std::max(TKSBasicDisplayXAxis::GetStep(), DataToScaleTickNoOffset(1.0));
}

void TKSWaterfallXAxis::AdjustZoomFactor(double range, double& factor) {
    KeepZoomWide(*this, range, factor);
}

// Not zoomed the window is the full range, which may hold 2 buffers or fewer as well.
bool TKSWaterfallXAxis::GetCanZoomIn() const {
    if (!TKSBasicDisplayXAxis::GetCanZoomIn())
        return false;
    const TKSValuePair full = GetTickFull();
    const double width = IsZoomed() ? GetZoomMax() - GetZoomMin() : full.Max - full.Min;
    // MinZoomSlack lets a width of 2.0000000001 buffers, left by rounding, still count as the
    // narrowest, so zoom-in stays disabled there.
    return ScaleTickToDataNoOffset(width) > MinZoomSamples * MinZoomSlack;
}

bool TKSWaterfallXAxis::GetCanZoomOut() const {
    // Zooming out is possible only while the base range reaches past the zoomed window on at least
    // one side.
    return TKSBasicDisplayXAxis::GetCanZoomOut() && (TKSBasicDisplayXAxis::GetMinSample() < GetMinSample() ||
                                                     TKSBasicDisplayXAxis::GetMaxSample() > GetMaxSample());
}

double TKSWaterfallXAxis::GetDataFullMax() const {
    const TKSMaxAxisValue& max = *GetMax();
    if (max.GetAutoScale())
        return GetSamples() - 1.0;
    // Under mamOffset, Max is relative to the minimum: a minimum of 10 and a value of 100 give
    // 110.
    return max.GetMode() == mamOffset ? GetDataFullMin() + max.GetValue() : max.GetDataValue();
}

double TKSWaterfallXAxis::GetScaleFullTickMin() const {
    const TKSBasicAxisValue& tick = *GetMin()->GetTick();
    return tick.GetAutoScale() ? TKSBasicDisplayXAxis::GetScaleFullTickMin() : tick.GetValue();
}

double TKSWaterfallXAxis::GetScaleFullTickMax() const {
    const TKSBasicAxisValue& tick = *GetMax()->GetTick();
    return tick.GetAutoScale() ? TKSBasicDisplayXAxis::GetScaleFullTickMax() : tick.GetValue();
}

const TDKClassProperties& TKSWaterfallXAxis::Properties() {
    using T = TKSWaterfallXAxis;
    // Reversed is read through GetIsReversedDirect and written through SetReversed, so a property
    // write triggers ReversedChanged like any other change.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayAxis>("TKSWaterfallXAxis")
            .Int32("Samples", &T::GetSamples, &T::SetSamples, 512)
            .Bool("Reversed", &T::GetIsReversedDirect, &T::SetReversed, false);
    return table;
}

// --- TKSWaterfallYAxis ---

TKSWaterfallYAxis::TKSWaterfallYAxis(TKSDataDisplay& display) : TKSBasicDisplayYAxis(display) {}

void TKSWaterfallYAxis::SetWaterfall(const TKSWaterfall* waterfall) {
    // The key is taken here so that the next FollowStream re-lays out only when the stream has
    // changed since this link was made; RangeChanged lays the axis out for the new waterfall now.
    Waterfall = waterfall;
    StreamKey = GetStreamKey();
    RangeChanged();
}

TKSWaterfallYAxis::TStreamKey TKSWaterfallYAxis::GetStreamKey() const {
    if (!Waterfall)
        return {};
    // CalcMaxFreq is part of the key, so a new sample rate alone is enough to change the key.
    return {Waterfall->IsFrequencyDomain(), Waterfall->IsIntensityDomain(), Waterfall->CalcMaxFreq()};
}

void TKSWaterfallYAxis::FollowStream() {
    const TStreamKey key = GetStreamKey();
    // The defaulted == compares the doubles exactly, so any change in MaxFreq counts.
    if (key == StreamKey)
        return;
    StreamKey = key;
    RangeChanged();
}

void TKSWaterfallYAxis::SetTicksMode(TKSDisplayAxisTicksMode value) {
    // The change goes through the display's setter, with RangeChanged as the action that follows
    // it.
    GetSetter().Setter(TicksMode, value, [this] { RangeChanged(); });
}

void TKSWaterfallYAxis::SetSamples(int32_t count) {
    // 0 becomes 512 and negative counts become 1.
    GetSetter().Setter(Samples, count == 0 ? 512 : std::max(count, 1), [this] { RangeChanged(); });
}

bool TKSWaterfallYAxis::InFreqAxis() const {
    // Under atmAuto the waterfall's stream decides the tick kind; with no waterfall linked, the
    // ticks are never frequencies.
    return TicksMode == atmFrequency || (TicksMode == atmAuto && Waterfall && Waterfall->IsFrequencyDomain());
}

bool TKSWaterfallYAxis::InIntensityAxis() const {
    return TicksMode == atmIntensity || (TicksMode == atmAuto && Waterfall && Waterfall->IsIntensityDomain());
}

double TKSWaterfallYAxis::CalcMaxFreq() const {
    return Waterfall ? Waterfall->CalcMaxFreq() : 0.0;
}

int32_t TKSWaterfallYAxis::GetFreqExponent() const {
    return Waterfall ? KSGetUnitExponent(xdFrequency, {}, Waterfall->GetSampleRate(), 0.0) : 0;
}

double TKSWaterfallYAxis::GetFullDataSamples() const {
    // Fixed ends are rounded to whole samples: a Max of 99.6 and a Min of 0.4 give 100 - 0 = 100
    // samples.
    const double last = GetMax()->GetAutoScale() ? Samples - 1.0 : std::nearbyint(GetMax()->GetValue());
    const double first = GetMin()->GetAutoScale() ? 0.0 : std::nearbyint(GetMin()->GetValue());
    return last - first;
}

double TKSWaterfallYAxis::ScaleToSample(double value) const {
    return TickToSample(value, GetTickFull(), GetDataFull().Min, GetFullDataSamples());
}

double TKSWaterfallYAxis::SampleToScale(double sample) const {
    const double first = GetDataFull().Min;
    return KSConvertValue(sample, {first, first + Samples - 1.0}, GetTickFull());
}

double TKSWaterfallYAxis::SampleToScaleRange(double sample) const {
    // A distance conversion: a count of samples becomes a width on the scale-tick pair.
    return KSConvertDistance(sample, {0.0, GetFullDataSamples()}, GetTickFull());
}

double TKSWaterfallYAxis::GetMinSample() const {
    return GetDataZoomed().Min;
}

double TKSWaterfallYAxis::GetMaxSample() const {
    return GetDataZoomed().Max;
}

double TKSWaterfallYAxis::GetStep() {
    // SampleToScaleRange(1.0) is the tick width of one sample, the finest step allowed.
    return std::max(TKSBasicDisplayYAxis::GetStep(), SampleToScaleRange(1.0));
}

void TKSWaterfallYAxis::AdjustZoomFactor(double range, double& factor) {
    KeepZoomWide(*this, range, factor);
}

bool TKSWaterfallYAxis::GetIsReversedDirect() const {
    // != acts as exclusive or here. A vertical display flips the base direction, so a base of
    // false on a vertical display gives true, which puts sample 0 on the left.
    return TKSBasicDisplayYAxis::GetIsReversedDirect() != GetDisplay().IsVertical();
}

std::string TKSWaterfallYAxis::GetAxisLabelText() const {
    // In order of precedence: the user's text, then the design-time placeholder, then the unit
    // implied by the tick kind.
    const std::string& text = GetAxisLabel()->GetText();
    if (!text.empty())
        return text;
    if (TicksMode == atmAuto && GetDisplay().IsDesigning())
        return "Y Axis";
    if (InFreqAxis())
        return FrequencyUnitName(GetFreqExponent());
    return InIntensityAxis() ? "Intensity" : "Samples";
}

double TKSWaterfallYAxis::GetDataFullMax() const {
    return GetMax()->GetAutoScale() ? Samples - 1.0 : TKSBasicDisplayYAxis::GetDataFullMax();
}

double TKSWaterfallYAxis::GetDataZoomedMin() const {
    const TKSValuePair full = GetDataFull();
    // The zoom values are mapped to samples and clamped into the full pair, so the zoomed window
    // never leaves the data.
    return IsZoomed() ? std::clamp(ScaleToSample(GetZoomMin()), full.Min, full.Max) : full.Min;
}

double TKSWaterfallYAxis::GetDataZoomedMax() const {
    const TKSValuePair full = GetDataFull();
    return IsZoomed() ? std::clamp(ScaleToSample(GetZoomMax()), full.Min, full.Max) : full.Max;
}

// Manual ticks and fixed tick ends write their own values; frequencies start at 0 Hz.
double TKSWaterfallYAxis::GetScaleFullTickMin() const {
    const TKSBasicAxisValue& tick = *GetMin()->GetTick();
    // Manual ticks and a fixed tick end both write the tick's own value.
    if (TicksMode == atmManual || !tick.GetAutoScale())
        return tick.GetValue();
    return InFreqAxis() ? 0.0 : GetDataFull().Min;
}

double TKSWaterfallYAxis::GetScaleFullTickMax() const {
    const TKSBasicAxisValue& tick = *GetMax()->GetTick();
    if (TicksMode == atmManual || !tick.GetAutoScale())
        return tick.GetValue();
    // A fixed data Max with an autoscaling tick end writes the Max value itself.
    if (!GetMax()->GetAutoScale())
        return GetMax()->GetValue();
    // A frequency axis ends at the waterfall's half-rate value, so it spans 0 to half the sample
    // rate in the chosen unit.
    return InFreqAxis() ? CalcMaxFreq() : GetDataFull().Max;
}

const TDKClassProperties& TKSWaterfallYAxis::Properties() {
    using T = TKSWaterfallYAxis;
    // Only TicksMode is added on top of the base axis's properties.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayAxis>("TKSWaterfallYAxis")
            .Enum("TicksMode", &T::GetTicksMode, &T::SetTicksMode, atmAuto, KSAxisTicksModeNames);
    return table;
}
