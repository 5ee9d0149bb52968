/*
 * Implements copying and the published property tables of the axis value objects, and the
 * on-demand recomputation of a cached value. Each composite value forwards its children's OnChange
 * to its own Changed(), so an edit deep inside an end (for example the High limit of Max's Range)
 * reaches the top value and, from there, its owner. Assign copies field by field through the
 * public setters, base class first, so every copied field takes the same change path as a user
 * edit. A source of another type falls back to the base Assign.
 */
#include "KSAxisValues.h"

namespace {
// Names of the TKSMaxAxisMode values in enum order, used by the Mode property of TKSMaxAxisValue.
const TDKIdentifiers MaxAxisModeNames = {"mamValue", "mamOffset"};
} // namespace

void TKSDisplayOptionalValue::Assign(const TDKPersistent& source) {
    auto* other = dynamic_cast<const TKSDisplayOptionalValue*>(&source);
    // A source that is not an optional value is left to the base class to handle.
    if (!other)
        return TDKPersistentNotify::Assign(source);
    // Going through the setters rather than the fields runs the change action for each copied
    // field.
    SetValue(other->Value);
    SetEnabled(other->Enabled);
}

TKSDisplayValueRange::TKSDisplayValueRange(TDKPersistent* owner)
    : TDKPersistentNotify(owner), High(std::make_unique<TKSDisplayOptionalValue>(this)),
      Low(std::make_unique<TKSDisplayOptionalValue>(this)) {
    // Either limit changing reports as a change of the whole range, so an owner needs to listen to
    // the range alone.
    High->OnChange = [this](TDKPersistentNotify*) { Changed(); };
    Low->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSDisplayValueRange::~TKSDisplayValueRange() = default;

// Copies each limit into the existing child objects, so the children and their OnChange handlers
// stay in place.
void TKSDisplayValueRange::Assign(const TDKPersistent& source) {
    auto* other = dynamic_cast<const TKSDisplayValueRange*>(&source);
    if (!other)
        return TDKPersistentNotify::Assign(source);
    High->Assign(*other->High);
    Low->Assign(*other->Low);
}

TKSBasicAxisValue::TKSBasicAxisValue(TDKPersistent* owner, double defaultValue)
    : TDKPersistentNotify(owner), Value(defaultValue), DefaultValue(defaultValue) {}

void TKSBasicAxisValue::Assign(const TDKPersistent& source) {
    auto* other = dynamic_cast<const TKSBasicAxisValue*>(&source);
    if (!other)
        return TDKPersistentNotify::Assign(source);
    SetAutoScale(other->AutoScale);
    SetValue(other->Value);
}

TKSBasicRangedAxisValue::TKSBasicRangedAxisValue(TDKPersistent* owner, double defaultValue,
                                                 double defaultDataValue)
    : TKSBasicAxisValue(owner, defaultValue), DataValue(defaultDataValue), DefaultDataValue(defaultDataValue),
      Range(std::make_unique<TKSDisplayValueRange>(this)) {
    // Range edits report as a change of this end.
    Range->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSBasicRangedAxisValue::~TKSBasicRangedAxisValue() = default;

void TKSBasicRangedAxisValue::Assign(const TDKPersistent& source) {
    // The base copies AutoScale and Value from any basic axis value; the data value and range are
    // copied only when the source is a ranged value too.
    TKSBasicAxisValue::Assign(source);
    if (auto* other = dynamic_cast<const TKSBasicRangedAxisValue*>(&source)) {
        SetDataValue(other->DataValue);
        Range->Assign(*other->Range);
    }
}

TKSAxisValue::TKSAxisValue(TDKPersistent* owner, double defaultValue, double defaultDataValue,
                           double defaultTick)
    : TKSBasicRangedAxisValue(owner, defaultValue, defaultDataValue),
      Tick(std::make_unique<TKSBasicAxisValue>(this, defaultTick)) {
    // The Tick override reports its edits as a change of this end.
    Tick->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSAxisValue::~TKSAxisValue() = default;

void TKSAxisValue::Assign(const TDKPersistent& source) {
    // The order of Assign goes from the base class outward, so Tick is copied last, after the base
    // fields.
    TKSBasicRangedAxisValue::Assign(source);
    if (auto* other = dynamic_cast<const TKSAxisValue*>(&source))
        Tick->Assign(*other->Tick);
}

void TKSMaxAxisValue::Assign(const TDKPersistent& source) {
    TKSAxisValue::Assign(source);
    if (auto* other = dynamic_cast<const TKSMaxAxisValue*>(&source))
        SetMode(other->Mode);
}

double TKSDisplayCachedValue::Get() {
    // The stored value is returned only while it is both valid and caching is on; with caching off
    // every read runs the getter.
    if (Valid && Caching)
        return Value;
    Valid = true;
    // Example: with the value still at its initial 0.0 and a getter returning 10, the handler
    // receives 10. With caching off an unchanged value still calls the handler, with a change of
    // 0.
    const double previous = Value;
    Value = Getter();
    if (OnChange)
        OnChange(Value - previous);
    return Value;
}

const TDKClassProperties& TKSDisplayOptionalValue::Properties() {
    using T = TKSDisplayOptionalValue;
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayOptionalValue")
                                                .Double("Value", &T::GetValue, &T::SetValue, 0.0)
                                                .Bool("Enabled", &T::GetEnabled, &T::SetEnabled, false);
    return table;
}

const TDKClassProperties& TKSDisplayValueRange::Properties() {
    using T = TKSDisplayValueRange;
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayValueRange")
                                                .Object("High", &T::GetHigh)
                                                .Object("Low", &T::GetLow);
    return table;
}

const TDKClassProperties& TKSBasicAxisValue::Properties() {
    using T = TKSBasicAxisValue;
    // The default of Value is read per instance through GetDefaultValue, so it follows the default
    // the owning axis gave this end.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSBasicAxisValue")
            .Bool("AutoScale", &T::GetAutoScale, &T::SetAutoScale, true)
            .Double("Value", &T::GetValue, &T::SetValue, &T::GetDefaultValue);
    return table;
}

const TDKClassProperties& TKSBasicRangedAxisValue::Properties() {
    using T = TKSBasicRangedAxisValue;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSBasicAxisValue>("TKSBasicRangedAxisValue")
            .Double("DataValue", &T::GetDataValue, &T::SetDataValue, &T::GetDefaultDataValue)
            .Object("Range", &T::GetRange);
    return table;
}

const TDKClassProperties& TKSAxisValue::Properties() {
    using T = TKSAxisValue;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSBasicRangedAxisValue>("TKSAxisValue").Object("Tick", &T::GetTick);
    return table;
}

const TDKClassProperties& TKSMaxAxisValue::Properties() {
    using T = TKSMaxAxisValue;
    // Mode defaults to mamValue and is stored by the names in MaxAxisModeNames.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSAxisValue>("TKSMaxAxisValue")
            .Enum("Mode", &T::GetMode, &T::SetMode, mamValue, MaxAxisModeNames);
    return table;
}
