/*
 * Implements the look and the range of a level axis as persistent settings. Each setter goes
 * through the owner's setter helper with a change action, and the font's own changes are forwarded
 * the same way. Assign copies field by field through those setters, so the usual notifications
 * fire. The property tables register each setting with a default equal to its field initialiser.
 * TKSLevelAxis adds the fixed range and lets an OnCustomLabel handler replace tick text.
 */
#include "KSLevelAxis.h"

#include "axes/KSDisplayAxis.h"

namespace ks::detail {

const TDKFontData LevelAxisFont{"Arial", 8, 0, 0xFFFFFFFF};

} // namespace ks::detail

using namespace ks::detail;

TKSBasicLevelAxis::TKSBasicLevelAxis(TDKPersistent* owner)
    : TDKPersistentNotify(owner), Font(std::make_unique<TKSDisplayFont>(this, LevelAxisFont)) {
    // Edits to the font reach the axis's Changed, so the owner hears of them as of any other
    // setting.
    Font->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSBasicLevelAxis::~TKSBasicLevelAxis() = default;

void TKSBasicLevelAxis::SetFont(const TKSDisplayFont* value) {
    // A null font is ignored. Otherwise the values are copied into the axis's own font object, so
    // the pointer returned by GetFont stays the same.
    if (value)
        Font->Assign(*value);
}

void TKSBasicLevelAxis::SetScaleMode(TKSScaleMode value) {
    GetSetter().Setter(ScaleMode, value, [this] {
        Changed();
        if (OnScaleModeChange)
            OnScaleModeChange();
    });
}

void TKSBasicLevelAxis::Assign(const TDKPersistent& source) {
    auto* axis = dynamic_cast<const TKSBasicLevelAxis*>(&source);
    // A source that is not a level axis falls back to the base class's copy.
    if (!axis) {
        TDKPersistentNotify::Assign(source);
        return;
    }
    SetColor(axis->Color);
    Font->Assign(*axis->Font);
    SetPrecision(axis->Precision);
    SetFixedPrecision(axis->FixedPrecision);
    SetVisible(axis->Visible);
    SetScaleMode(axis->ScaleMode);
}

const TDKClassProperties& TKSBasicLevelAxis::Properties() {
    using T = TKSBasicLevelAxis;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSBasicLevelAxis")
            .Color("Color", &T::GetColor, &T::SetColor, 0xFFFFFFFFu)
            .Object("Font", &T::GetFont)
            .Int32("Precision", &T::GetPrecision, &T::SetPrecision, 3)
            .Bool("FixedPrecision", &T::GetFixedPrecision, &T::SetFixedPrecision, false)
            .Bool("Visible", &T::GetVisible, &T::SetVisible, true)
            .Enum("ScaleMode", &T::GetScaleMode, &T::SetScaleMode, smLinear, KSScaleModeNames);
    return table;
}

std::string TKSLevelAxis::CustomTickText(TKSTrackingOptionalAxis* sender, double value, std::string text) {
    if (!OnCustomLabel)
        return text;
    // Cleared first, so text set during an earlier label cannot carry over. If the handler calls
    // SetNewTickText, that text wins; otherwise the handler's edits to the local copy are
    // returned.
    NewTickText.reset();
    OnCustomLabel(sender, value, text);
    return NewTickText ? *NewTickText : text;
}

void TKSLevelAxis::Assign(const TDKPersistent& source) {
    // The base copies the look; the range is copied only from another TKSLevelAxis.
    TKSBasicLevelAxis::Assign(source);
    if (auto* axis = dynamic_cast<const TKSLevelAxis*>(&source)) {
        SetAutoscale(axis->Autoscale);
        SetMin(axis->Min);
        SetMax(axis->Max);
    }
}

const TDKClassProperties& TKSLevelAxis::Properties() {
    using T = TKSLevelAxis;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSBasicLevelAxis>("TKSLevelAxis")
                                                .Bool("Autoscale", &T::GetAutoscale, &T::SetAutoscale, true)
                                                .Double("Min", &T::GetMin, &T::SetMin, 0.0)
                                                .Double("Max", &T::GetMax, &T::SetMax, 1000.0);
    return table;
}
