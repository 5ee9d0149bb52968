#include "KSWaterfallAxes.h"

#include "axes/KSScopeAxes.h"
#include "display/KSDataDisplay.h"

#include <algorithm>

TKSWaterfallXAxis::TKSWaterfallXAxis(TKSDataDisplay& display, std::function<void()> samplesChanged,
                                     std::function<void()> reversedChanged)
    : TKSBasicDisplayXAxis(display), SamplesChanged(std::move(samplesChanged)),
      ReversedChanged(std::move(reversedChanged)) {
    StoreSamples(512);
}

void TKSWaterfallXAxis::SetSamples(int32_t count) {
    const int32_t samples = std::max(count, 1);
    if (samples == GetSamples())
        return;
    StoreSamples(samples);
    if (SamplesChanged)
        SamplesChanged();
}

void TKSWaterfallXAxis::SetReversed(bool value) {
    if (value == GetIsReversedDirect())
        return;
    TKSBasicDisplayXAxis::SetReversed(value);
    if (ReversedChanged)
        ReversedChanged();
}

double TKSWaterfallXAxis::GetDataFullMax() const {
    return GetMax()->GetAutoScale() ? GetSamples() - 1.0 : TKSBasicDisplayXAxis::GetDataFullMax();
}

const TDKClassProperties& TKSWaterfallXAxis::Properties() {
    using T = TKSWaterfallXAxis;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayAxis>("TKSWaterfallXAxis")
            .Int32("Samples", &T::GetSamples, &T::SetSamples, 512)
            .Bool("Reversed", &T::GetIsReversedDirect, &T::SetReversed, false);
    return table;
}

TKSWaterfallYAxis::TKSWaterfallYAxis(TKSDataDisplay& display) : TKSBasicDisplayYAxis(display) {}

void TKSWaterfallYAxis::SetTicksMode(TKSDisplayAxisTicksMode value) {
    GetSetter().Setter(TicksMode, value, [this] { GetDisplay().InvalidateRecalc(); });
}

void TKSWaterfallYAxis::SetSamples(int32_t count) {
    GetSetter().Setter(Samples, count == 0 ? 512 : std::max(count, 1), [this] { RangeChanged(); });
}

double TKSWaterfallYAxis::GetDataFullMax() const {
    return GetMax()->GetAutoScale() ? Samples - 1.0 : TKSBasicDisplayYAxis::GetDataFullMax();
}

std::string TKSWaterfallYAxis::GetAxisLabelText() const {
    const std::string& text = GetAxisLabel()->GetText();
    return text.empty() ? "Samples" : text;
}

const TDKClassProperties& TKSWaterfallYAxis::Properties() {
    using T = TKSWaterfallYAxis;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayAxis>("TKSWaterfallYAxis")
            .Enum("TicksMode", &T::GetTicksMode, &T::SetTicksMode, atmAuto, KSAxisTicksModeNames);
    return table;
}
