/*
 * Implements the scope display's Y and X axes and, on top of them, a templated family of main and
 * additional axes for each. The Y axis builds its auto-scaled range from the enabled channels
 * linked to it, scanning only the samples inside its channel's X window. It keeps CalcScale and
 * AutoRange until InvalidateMinMaxCache clears them. The X axis derives its full, tick and zoomed
 * ranges from sample counts, channel X extents, the domain (samples, time or frequency) and the
 * MaxSample and UnitScale settings, caching XExtent and SampleRate in the same way. A main axis
 * owns a collection of additional axes whose views are kept right before its own view, and older
 * stored layouts are read positionally through ReadList.
 */
#include "KSScopeAxes.h"

#include "display/KSDataDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

// Names for the TicksMode enum property registered in TKSBasicScopeXAxis::Properties, where
// atmAuto is the default.
const TDKIdentifiers KSAxisTicksModeNames = {"atmAuto",      "atmAxis", "atmBufferSamples", "atmFrequency",
                                             "atmIntensity", "atmTime", "atmManual"};

namespace ks::detail {

// Marks a channel whose extremes are not known: it has fewer than two samples, or GetAxisYMinMax
// reported failure.
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
// Sample positions are rounded and kept where 64-bit indices hold them.
constexpr double LargestSampleIndex = 4611686018427387904.0; // 2^62

// Uses nearbyint under the current rounding mode (2.5 gives 2 by default), then clamps to plus or
// minus 2^62 so the int64 cast stays in range; 1e30 becomes 2^62.
int64_t RoundSample(double position) {
    return int64_t(std::clamp(std::nearbyint(position), -LargestSampleIndex, LargestSampleIndex));
}

// Throws a logic_error when the collection has no owning display, so no item is built in a
// detached collection.
TKSDataDisplay& OwnerDisplay(TDKCollection& collection) {
    if (TKSDataDisplay* display = KSFindOwnerDisplay(&collection))
        return *display;
    throw std::logic_error("An additional axis needs a collection that belongs to a display");
}

// The older layouts' lists set values one after the other and may end early.
void ReadList(const std::vector<double>& values, std::initializer_list<std::function<void(double)>> targets) {
    // Hands values[i] to the i-th target and stops when either list runs out; three values against
    // eight targets set only the first three, and surplus values are ignored.
    size_t i = 0;
    for (const auto& target : targets) {
        if (i >= values.size())
            return;
        target(values[i++]);
    }
}

// Moves the additional axes' views right before the main axis, in collection order.
template <class C> void PlaceBefore(TKSDisplayView& mainAxis, const C& collection) {
    // Each view is removed and then inserted before the main axis, so it is repositioned; items A
    // then B end up ordered A, B, main.
    TKSDisplayViews& views = mainAxis.GetDisplay().GetViews();
    for (auto* item : collection) {
        views.Remove(item->GetAxis());
        views.AddBefore(&mainAxis, item->GetAxis());
    }
}

} // namespace ks::detail

using namespace ks::detail;

// --- TKSBasicScopeYAxis ---

TKSBasicScopeYAxis::TKSBasicScopeYAxis(TKSDataDisplay& display, TDKPersistent* owner)
    : TKSDisplayYAxis(display, owner), AutoScaling(std::make_unique<TKSScopeAutoScaling>(this)),
      CursorSettings(std::make_unique<TKSDisplayAxisCursorSettings>(this)),
      DataView(std::make_unique<TKSDisplayGridDirectionalLinesSettings>(this)) {
    // Auto-scaling settings change the computed range, so a change goes through RangeChanged
    // rather than a plain redraw.
    AutoScaling->OnChange = [this](TDKPersistentNotify*) { RangeChanged(); };
    // DataView only affects drawing, so a repaint is enough.
    DataView->OnChange = [this](TDKPersistentNotify*) { GetDisplay().InvalidateRefresh(); };
    GetAxisLabel()->SetTextDefault("Y Axis");
}

TKSBasicScopeYAxis::~TKSBasicScopeYAxis() = default;

// Returns the cached scale if present; otherwise builds one TKSChannelScale per enabled channel
// linked to this axis and combines them in KSGetCalcScale with the fallback range. The result
// stays cached until InvalidateMinMaxCache.
TKSValuePair TKSBasicScopeYAxis::GetCalcScale() const {
    if (CalcScale)
        return *CalcScale;
    std::vector<TKSChannelScale> scales;
    for (IKSAxisChannel* channel : GetChannelLinks()) {
        if (!channel->GetAxisEnabled() || channel->GetAxisYAxis() != this)
            continue;
        // Channels with zero or one sample still contribute their count, but with NaN extremes.
        TKSChannelScale scale{channel->GetAxisSampleCount(), NoValue, NoValue};
        if (scale.SampleCount > 1) {
            int64_t first = 0;
            // The default window covers every sample; for 1000 samples it is 0 .. 999.
            int64_t last = int64_t(scale.SampleCount) - 1;
            const TKSDisplayAxis* x = channel->GetAxisXAxis();
            // The window is scanned as sample indices; when every X of the channel lies inside it
            // (XY data, X values that are no indices) all samples are in view.
            if (x && !KSWindowHoldsExtent(x->GetMinSample(), x->GetMaxSample(), channel->GetAxisXExtent())) {
                // The window ends are rounded to indices, so an X window of 10.4 .. 250.6 scans
                // samples 10 .. 251.
                first = RoundSample(x->GetMinSample());
                last = RoundSample(x->GetMaxSample());
            }
            // On failure both ends are reset together, so neither keeps a partial value.
            if (!channel->GetAxisYMinMax(first, last, scale.Min, scale.Max))
                scale.Min = scale.Max = NoValue;
        }
        scales.push_back(scale);
    }
    // With auto-scaling the fallback is Min/Max as they stand; otherwise it is their finite ends,
    // widened when the range is empty.
    const double min = GetMin()->GetValue();
    const double max = GetMax()->GetValue();
    CalcScale = KSGetCalcScale(scales, AutoScaling->GetEnabled() ? TKSValuePair{min, max}
                                                                 : KSWidenEmptyRange(KSFiniteEnds(min, max)));
    return *CalcScale;
}

// A fixed Min/Max is used only when auto-scaling is off and the pair is showable; every other case
// falls back to the channel scale.
TKSValuePair TKSBasicScopeYAxis::GetFullRange() const {
    const double min = GetMin()->GetValue();
    const double max = GetMax()->GetValue();
    if (!AutoScaling->GetEnabled() && KSIsShowableRange(min, max))
        return {min, max};
    return GetCalcScale();
}

// Uses the same "more than one sample" test that decides whether GetCalcScale scans a channel's
// extremes.
bool TKSBasicScopeYAxis::FollowsData() const {
    if (!AutoScaling->GetEnabled())
        return false;
    return std::any_of(GetChannelLinks().begin(), GetChannelLinks().end(), [this](IKSAxisChannel* channel) {
        return channel->GetAxisEnabled() && channel->GetAxisYAxis() == this &&
               channel->GetAxisSampleCount() > 1;
    });
}

// Unlike FollowsData, a single sample is enough here.
bool TKSBasicScopeYAxis::AnyChannelHoldsData() const {
    return std::any_of(GetChannelLinks().begin(), GetChannelLinks().end(), [this](IKSAxisChannel* channel) {
        return channel->GetAxisEnabled() && channel->GetAxisYAxis() == this &&
               channel->GetAxisSampleCount() > 0;
    });
}

// Skipped when no history is kept or no linked enabled channel has samples.
void TKSBasicScopeYAxis::PopulateScaleHistory() {
    if (AutoScaling->GetMaxHistory() == 0 || !AnyChannelHoldsData())
        return;
    // The new history changes the range; the extremes of the channels stay what they are.
    const TKSValuePair scale = GetCalcScale();
    InvalidateMinMaxCache();
    CalcScale = scale;
    AutoScaling->GetHistory().Populate(scale);
}

// The history is invalidated before the caches, so a later AutoRange is not rebuilt from stale
// history.
void TKSBasicScopeYAxis::InvalidateHistory() {
    AutoScaling->GetHistory().Invalidate();
    InvalidateMinMaxCache();
}

// Clears the base caches and then this axis's own, so the next read recomputes AutoRange and
// CalcScale.
void TKSBasicScopeYAxis::InvalidateMinMaxCache() {
    TKSDisplayYAxis::InvalidateMinMaxCache();
    AutoRange.reset();
    CalcScale.reset();
}

double TKSBasicScopeYAxis::GetDataFullMin() const {
    return GetFullRange().Min;
}

double TKSBasicScopeYAxis::GetDataFullMax() const {
    return GetFullRange().Max;
}

// Built lazily from the full data range, the scale history and the space-below and space-above
// margins, and cached until InvalidateMinMaxCache.
TKSValuePair TKSBasicScopeYAxis::GetAutoRange() const {
    if (!AutoRange)
        AutoRange = KSAutoScaleZoomedRange(FollowsData(), GetDataFull(), AutoScaling->GetHistory(),
                                           AutoScaling->GetSpaceBelow()->GetData(),
                                           AutoScaling->GetSpaceAbove()->GetData(), PreviousEdges);
    return *AutoRange;
}

// A zoom end is clamped to the Min value's allowed range; without zoom the auto range applies.
double TKSBasicScopeYAxis::GetDataZoomedMin() const {
    return IsZoomed() ? GetMin()->GetRange()->Limit(GetZoomMin()) : GetAutoRange().Min;
}

double TKSBasicScopeYAxis::GetDataZoomedMax() const {
    return IsZoomed() ? GetMax()->GetRange()->Limit(GetZoomMax()) : GetAutoRange().Max;
}

// The list order is Min, Max, Min range low and high, Max range low and high, then zoom range low
// and high; a shorter list leaves the rest unchanged.
void TKSBasicScopeYAxis::ReadMinMax(const std::vector<double>& values) {
    TKSDisplayValueRange* minRange = GetMin()->GetRange();
    TKSDisplayValueRange* maxRange = GetMax()->GetRange();
    TKSDisplayValueRange* zoomRange = GetZooming()->GetRange();
    ReadList(values,
             {[this](double v) { GetMin()->SetValue(v); }, [this](double v) { GetMax()->SetValue(v); },
              [&](double v) { minRange->GetLow()->SetValue(v); },
              [&](double v) { minRange->GetHigh()->SetValue(v); },
              [&](double v) { maxRange->GetLow()->SetValue(v); },
              [&](double v) { maxRange->GetHigh()->SetValue(v); },
              [&](double v) { zoomRange->GetLow()->SetValue(v); },
              [&](double v) { zoomRange->GetHigh()->SetValue(v); }});
}

// The table is built once on first use; MinMax is a define that only reads older layouts through
// ReadMinMax.
const TDKClassProperties& TKSBasicScopeYAxis::Properties() {
    using T = TKSBasicScopeYAxis;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSDisplayYAxis>("TKSBasicScopeYAxis")
                                                .Object("AutoScaling", &T::GetAutoScaling)
                                                .Bool("Reversed", &T::GetReversed, &T::SetReversed, false)
                                                .Object("CursorSettings", &T::GetCursorSettings)
                                                .Object("DataView", &T::GetDataView)
                                                .DefineReals("MinMax", &T::ReadMinMax);
    return table;
}

// --- TKSBasicScopeXAxis ---

TKSBasicScopeXAxis::TKSBasicScopeXAxis(TKSDataDisplay& display, TDKPersistent* owner)
    : TKSDisplayXAxis(display, owner), CursorSettings(std::make_unique<TKSDisplayAxisCursorSettings>(this)),
      MaxSample(std::make_unique<TKSScopeMaxSample>(this)),
      UnitScale(std::make_unique<TKSScopeXAxisUnitScale>(this)),
      DataView(std::make_unique<TKSDisplayGridDirectionalLinesSettings>(this)) {
    // The zoomed data and tick pairs follow the scrolling start of the range at every read.
    SetZoomedCaching(false);
    // Reapplying the current count runs SetSamples again, so the stored count follows the new
    // MaxSample settings.
    MaxSample->OnChange = [this](TDKPersistentNotify*) { SetSamples(GetSamples()); };
    UnitScale->OnChange = [this](TDKPersistentNotify*) { UnitScaleRefresh(); };
    DataView->OnChange = [this](TDKPersistentNotify*) { GetDisplay().InvalidateRefresh(); };
}

TKSBasicScopeXAxis::~TKSBasicScopeXAxis() = default;

void TKSBasicScopeXAxis::SetTicksMode(TKSDisplayAxisTicksMode value) {
    // TicksMode feeds GetDomain, so the range is recomputed when it changes.
    GetSetter().Setter(TicksMode, value, [this] { RangeChanged(); });
}

// Domain flags are ORed across enabled channels, so one frequency channel marks the whole set as
// frequency; TicksMode then decides the domain.
TKSXAxisDomain TKSBasicScopeXAxis::GetDomain() const {
    TKSChannelDomains domains;
    for (IKSAxisChannel* channel : GetChannelLinks()) {
        if (!channel->GetAxisEnabled())
            continue;
        const TKSChannelDomains own = channel->GetAxisDomains();
        domains.Frequency = domains.Frequency || own.Frequency;
        domains.Intensity = domains.Intensity || own.Intensity;
        domains.Axis = domains.Axis || own.Axis;
    }
    return KSGetXAxisDomain(TicksMode, domains);
}

// The rate is derived from enabled channels only and cached until InvalidateMinMaxCache.
double TKSBasicScopeXAxis::GetSampleRate() const {
    if (!SampleRate) {
        std::vector<double> rates;
        for (IKSAxisChannel* channel : GetChannelLinks())
            if (channel->GetAxisEnabled())
                rates.push_back(channel->GetAxisSampleRate());
        SampleRate = KSGetSampleRate(rates);
    }
    return *SampleRate;
}

// GetDomain is not cached, so the exponent is worked out again on each call from the domain, unit
// scale, sample rate and Max data value.
int32_t TKSBasicScopeXAxis::GetUnitExponent() const {
    return KSGetUnitExponent(GetDomain(), UnitScale->GetData(), GetSampleRate(), GetMax()->GetDataValue());
}

double TKSBasicScopeXAxis::ConvertToTime(double sample) const {
    return KSConvertToTime(sample, GetSampleRate(), GetUnitExponent());
}

double TKSBasicScopeXAxis::GetMaxFrequency() const {
    return KSGetMaxFrequency(GetSampleRate(), GetUnitExponent());
}

std::string TKSBasicScopeXAxis::GetAxisLabelText() const {
    return KSGetScopeXAxisLabelText(GetAxisLabel()->GetText(), TicksMode, GetDisplay().IsDesigning(),
                                    GetDomain(), GetUnitExponent());
}

// With Autosize the incoming count is stored. Otherwise the MaxSample value is capped at
// INT32_MAX, so 3e9 is stored as 2147483647.
void TKSBasicScopeXAxis::SetSamples(int32_t count) {
    StoreSamples(MaxSample->GetAutosize() ? count
                                          : int32_t(std::min<uint32_t>(MaxSample->GetValue(), INT32_MAX)));
}

// Combines the extents of every linked channel, enabled or not, with the sample count and the Max
// data value, and caches the result.
const TKSXExtent& TKSBasicScopeXAxis::GetXExtent() const {
    if (!XExtent) {
        std::vector<TKSXExtent> extents;
        for (IKSAxisChannel* channel : GetChannelLinks())
            extents.push_back(channel->GetAxisXExtent());
        XExtent =
            KSCombineChannelXExtents(extents, uint32_t(std::max(0, GetSamples())), GetMax()->GetDataValue());
        // No channel and no sample count would give 0 .. -1: a time or frequency axis would run
        // backwards. Stand in with the data span, as for channels that are all empty.
        if (XExtent->MaxX < XExtent->MinX)
            XExtent->MaxX = GetMax()->GetDataValue() - 1.0;
    }
    return *XExtent;
}

double TKSBasicScopeXAxis::GetMinXValue() const {
    return GetXExtent().MinX;
}

double TKSBasicScopeXAxis::GetMaxXValue() const {
    return GetXExtent().MaxX;
}

// The window the channels are scanned over for auto-scaling: the zoomed data range, or Min.Value
// kept inside the full range when the start is fixed.
double TKSBasicScopeXAxis::GetMinSample() const {
    // With a fixed start, Min.Value is kept inside the full range; a value of -5 over 0 .. 99
    // gives 0.
    if (GetMin()->GetAutoScale())
        return GetDataZoomed().Min;
    const TKSValuePair full = GetDataFull();
    return std::clamp(GetMin()->GetValue(), full.Min, full.Max);
}

double TKSBasicScopeXAxis::GetMaxSample() const {
    return GetDataZoomed().Max;
}

// Maps a sample into the tick range, using the current sample window as the source span.
double TKSBasicScopeXAxis::SampleToScale(double sample) const {
    return KSSampleToScale(sample, GetTickFull(), GetMinSample(), GetMaxSample());
}

double TKSBasicScopeXAxis::SampleToScaleRange(double sample) const {
    return KSSampleToScaleRange(sample, GetTickFull(), GetMinSample(), GetMaxSample());
}

// The reverse mapping uses the stored sample count, the real full range and the Min/Max data
// values.
double TKSBasicScopeXAxis::ScaleToSample(double value) const {
    return KSScaleToSample(value, GetSamples(), GetRealFull(),
                           {GetMin()->GetDataValue(), GetMax()->GetDataValue()});
}

// Also drops XExtent and SampleRate, which the extent and unit getters rebuild on demand.
void TKSBasicScopeXAxis::InvalidateMinMaxCache() {
    TKSDisplayXAxis::InvalidateMinMaxCache();
    XExtent.reset();
    SampleRate.reset();
}

// An auto start follows the channels' X extent; a fixed start uses Min's data value.
double TKSBasicScopeXAxis::GetDataFullMin() const {
    return GetMin()->GetAutoScale() ? GetMinXValue() : GetMin()->GetDataValue();
}

// With a fixed Max, mamValue treats it as an absolute end. Other modes treat it as a length from
// the data start, so a start of 200 and a value of 50 give 250.
double TKSBasicScopeXAxis::GetDataFullMax() const {
    const TKSMaxAxisValue& max = *GetMax();
    if (!max.GetAutoScale())
        return max.GetMode() == mamValue ? max.GetDataValue() : GetDataFullMin() + max.GetValue();
    const int32_t count = GetSamples();
    // Two or more samples use the combined channel extent.
    if (count >= 2)
        return GetMaxXValue();
    // With fewer than two samples and Max at or below Min, the end is Min's sample plus count - 1;
    // otherwise it is Max's data value - 1.
    if (max.GetValue() <= GetMin()->GetValue())
        return ScaleToSample(GetMin()->GetValue()) + count - 1;
    return max.GetDataValue() - 1.0;
}

// For ticks, a manual mode or a fixed Min tick returns the tick value. Otherwise a manual mode or
// a fixed Min returns Min.Value, and an auto Min depends on the domain.
double TKSBasicScopeXAxis::AutoMin(bool tick) const {
    const TKSAxisValue& min = *GetMin();
    if (tick && (TicksMode == atmManual || !min.GetTick()->GetAutoScale()))
        return min.GetTick()->GetValue();
    if (TicksMode == atmManual || !min.GetAutoScale())
        return min.GetValue();
    switch (GetDomain()) {
    case xdTime:
        return GetMinTime();
    case xdFrequency:
        return 0.0;
    default:
        // With fewer than two samples there is no channel extent to use, so Min.Value stands in.
        return GetSamples() < 2 ? min.GetValue() : GetMinXValue();
    }
}

// Follows AutoMin's precedence. A fixed Max in a mode other than mamValue is a length added to the
// data start, converted to time on a time axis.
double TKSBasicScopeXAxis::AutoMax(bool tick) const {
    const TKSMaxAxisValue& max = *GetMax();
    if (tick && (TicksMode == atmManual || !max.GetTick()->GetAutoScale()))
        return max.GetTick()->GetValue();
    if (TicksMode == atmManual)
        return max.GetValue();
    const TKSXAxisDomain domain = GetDomain();
    if (!max.GetAutoScale()) {
        if (max.GetMode() == mamValue)
            return max.GetValue();
        const double dataMin = GetDataFullMin();
        return domain == xdTime ? ConvertToTime(max.GetValue()) + ConvertToTime(dataMin)
                                : max.GetValue() + dataMin;
    }
    const int32_t count = GetSamples();
    double value;
    // Auto ends come from the time or frequency limit, or the channel extent; with fewer than two
    // samples they follow the same Min/Max fallback as GetDataFullMax.
    if (domain == xdTime)
        value = GetMaxTime();
    else if (domain == xdFrequency)
        value = GetMaxFrequency();
    else if (count >= 2)
        value = GetMaxXValue();
    else
        value = max.GetValue() <= GetMin()->GetValue() ? GetMin()->GetValue() + count - 1
                                                       : max.GetDataValue() - 1.0;
    // A fixed Min tick shifts the tick end by that tick value; a Min tick of 5 and an auto end of
    // 99 give 104.
    if (tick && !GetMin()->GetTick()->GetAutoScale())
        value += GetScaleFullTickMin();
    return value;
}

// The real range bypasses the tick settings; the tick getters below pass true.
double TKSBasicScopeXAxis::GetScaleFullRealMin() const {
    return AutoMin(false);
}
double TKSBasicScopeXAxis::GetScaleFullRealMax() const {
    return AutoMax(false);
}
double TKSBasicScopeXAxis::GetScaleFullTickMin() const {
    return AutoMin(true);
}
double TKSBasicScopeXAxis::GetScaleFullTickMax() const {
    return AutoMax(true);
}

// Only a zoomed window moves with the start, and a zero, infinite or NaN change is ignored.
void TKSBasicScopeXAxis::ScaleMinChange(double change) {
    if (IsZoomed() && change != 0.0 && std::isfinite(change))
        ShiftZoomWindow(change);
}

// Older X layouts stored only the Min and Max tick values, in that order.
void TKSBasicScopeXAxis::ReadMinMax(const std::vector<double>& values) {
    ReadList(values, {[this](double v) { GetMin()->GetTick()->SetValue(v); },
                      [this](double v) { GetMax()->GetTick()->SetValue(v); }});
}

// The order is Min range low and high, Max range low and high, then zoom range low and high.
void TKSBasicScopeXAxis::ReadMinMaxRange(const std::vector<double>& values) {
    TKSDisplayValueRange* minRange = GetMin()->GetRange();
    TKSDisplayValueRange* maxRange = GetMax()->GetRange();
    TKSDisplayValueRange* zoomRange = GetZooming()->GetRange();
    ReadList(values, {[&](double v) { minRange->GetLow()->SetValue(v); },
                      [&](double v) { minRange->GetHigh()->SetValue(v); },
                      [&](double v) { maxRange->GetLow()->SetValue(v); },
                      [&](double v) { maxRange->GetHigh()->SetValue(v); },
                      [&](double v) { zoomRange->GetLow()->SetValue(v); },
                      [&](double v) { zoomRange->GetHigh()->SetValue(v); }});
}

// MinMax and MinMaxRange are defines that only read older layouts.
const TDKClassProperties& TKSBasicScopeXAxis::Properties() {
    using T = TKSBasicScopeXAxis;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayXAxis>("TKSBasicScopeXAxis")
            .Enum("TicksMode", &T::GetTicksMode, &T::SetTicksMode, atmAuto, KSAxisTicksModeNames)
            .Object("CursorSettings", &T::GetCursorSettings)
            .Object("MaxSample", &T::GetMaxSampleSettings)
            .Object("UnitScale", &T::GetUnitScale)
            .Object("DataView", &T::GetDataView)
            .DefineReals("MinMax", &T::ReadMinMax)
            .DefineReals("MinMaxRange", &T::ReadMinMaxRange);
    return table;
}

// --- additional axes ---

template <class TBasic> const TDKClassProperties& TKSAdditionalScopeAxis<TBasic>::Properties() {
    // An additional axis adds no properties and only registers under its family's additional-axis
    // name.
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSAdditionalScopeAxis, TBasic>(TKSScopeAxisFamily<TBasic>::AdditionalAxis);
    return table;
}

// OwnerDisplay throws when the collection has no display, and it does so before the axis is
// created.
template <class TBasic>
TKSScopeAxesCollectionItem<TBasic>::TKSScopeAxesCollectionItem(TDKCollection& collection)
    : TDKCollectionItem(collection),
      Axis(std::make_unique<TKSAdditionalScopeAxis<TBasic>>(OwnerDisplay(collection), *this)) {}

template <class TBasic> TKSScopeAxesCollectionItem<TBasic>::~TKSScopeAxesCollectionItem() = default;

template <class TBasic> const TDKClassProperties& TKSScopeAxesCollectionItem<TBasic>::Properties() {
    using T = TKSScopeAxesCollectionItem;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKCollectionItem>(TKSScopeAxisFamily<TBasic>::Item).Object("Axis", &T::GetAxis);
    return table;
}

template <class TBasic>
TKSScopeAxesCollection<TBasic>::TKSScopeAxesCollection(TKSScopeMainAxis<TBasic>& mainAxis)
    : TDKTypedCollection<TKSScopeAxesCollectionItem<TBasic>>(&mainAxis), MainAxis(mainAxis) {}

// The default title is the family's new-axis title followed by the collection's count at this
// point.
template <class TBasic> void TKSScopeAxesCollection<TBasic>::NewItemCreated(TDKCollectionItem* item) {
    static_cast<TKSScopeAxesCollectionItem<TBasic>*>(item)->GetAxis()->GetAxisLabel()->SetTextDefault(
        TKSScopeAxisFamily<TBasic>::NewAxisTitle + std::to_string(this->GetCount()));
}

// A null item means the whole collection changed, so views are reordered and a recalc is requested
// before the base update runs.
template <class TBasic> void TKSScopeAxesCollection<TBasic>::Update(TDKCollectionItem* item) {
    if (!item) {
        PlaceBefore(MainAxis, *this);
        MainAxis.GetDisplay().InvalidateRecalc();
    }
    TDKTypedCollection<TKSScopeAxesCollectionItem<TBasic>>::Update(item);
}

// The main axis owns its collection of additional axes, which keeps a reference back to it for
// view placement.
template <class TBasic>
TKSScopeMainAxis<TBasic>::TKSScopeMainAxis(TKSDataDisplay& display)
    : TBasic(display), AdditionalAxes(std::make_unique<TKSScopeAxesCollection<TBasic>>(*this)) {}

template <class TBasic> TKSScopeMainAxis<TBasic>::~TKSScopeMainAxis() = default;

template <class TBasic> const TDKClassProperties& TKSScopeMainAxis<TBasic>::Properties() {
    using T = TKSScopeMainAxis;
    static const TDKClassProperties table = TDKPropertiesOf<T, TBasic>(TKSScopeAxisFamily<TBasic>::MainAxis)
                                                .Collection("AdditionalAxes", &T::GetAdditionalAxes);
    return table;
}

// Instantiates the templated axis family for the Y and X basic axes, whose members are defined
// only in this file.
#define KS_SCOPE_AXIS_FAMILY(TBasic)                                                                         \
    template class TKSAdditionalScopeAxis<TBasic>;                                                           \
    template class TKSScopeAxesCollectionItem<TBasic>;                                                       \
    template class TKSScopeAxesCollection<TBasic>;                                                           \
    template class TKSScopeMainAxis<TBasic>;
KS_SCOPE_AXIS_FAMILY(TKSBasicScopeYAxis)
KS_SCOPE_AXIS_FAMILY(TKSBasicScopeXAxis)
#undef KS_SCOPE_AXIS_FAMILY
