#pragma once
// The value objects of an axis (its ends, their tick overrides and the limits zooming keeps to) and the
// cached limit pairs through which the axis reads its three value spaces.
// Thread contract: UI thread; setters take the owner's lock and notify the owner through OnChange.

#include "DKProperties.h"

#include <functional>
#include <memory>

// A limit that can be switched on.
class TKSDisplayOptionalValue : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayOptionalValue(TDKPersistent* owner) : TDKPersistentNotify(owner) {}

    double GetValue() const { return Value; }
    void SetValue(double value) { GetSetter().Setter(Value, value, ChangeAction()); }
    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool value) { GetSetter().Setter(Enabled, value, ChangeAction()); }
    void Assign(const TDKPersistent& source) override;

    // The value raised to this limit as a lower bound (when enabled).
    double RaiseTo(double value) const { return Enabled && value < Value ? Value : value; }
    // The value lowered to this limit as an upper bound (when enabled).
    double LowerTo(double value) const { return Enabled && value > Value ? Value : value; }

private:
    double Value = 0.0;
    bool Enabled = false;
};

// A pair of optional limits, Low and High.
class TKSDisplayValueRange : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayValueRange(TDKPersistent* owner);
    ~TKSDisplayValueRange() override;

    TKSDisplayOptionalValue* GetHigh() const { return High.get(); }
    TKSDisplayOptionalValue* GetLow() const { return Low.get(); }
    void Assign(const TDKPersistent& source) override;

    // The value kept within Low .. High (each bound only when enabled).
    double Limit(double value) const { return High->LowerTo(Low->RaiseTo(value)); }

private:
    std::unique_ptr<TKSDisplayOptionalValue> High;
    std::unique_ptr<TKSDisplayOptionalValue> Low;
};

// One end of an axis range: taken from the data (AutoScale) or given as Value. The axis gives the
// default of Value, so a form stores only what differs from that axis's default.
class TKSBasicAxisValue : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSBasicAxisValue(TDKPersistent* owner, double defaultValue);

    bool GetAutoScale() const { return AutoScale; }
    void SetAutoScale(bool value) { GetSetter().Setter(AutoScale, value, ChangeAction()); }
    double GetValue() const { return Value; }
    void SetValue(double value) { GetSetter().Setter(Value, value, ChangeAction()); }
    double GetDefaultValue() const { return DefaultValue; }
    void Assign(const TDKPersistent& source) override;

private:
    bool AutoScale = true;
    double Value;
    double DefaultValue;
};

// An end with its value in data units and the limits zooming keeps that end within.
class TKSBasicRangedAxisValue : public TKSBasicAxisValue {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSBasicRangedAxisValue(TDKPersistent* owner, double defaultValue, double defaultDataValue);
    ~TKSBasicRangedAxisValue() override;

    double GetDataValue() const { return DataValue; }
    void SetDataValue(double value) { GetSetter().Setter(DataValue, value, ChangeAction()); }
    double GetDefaultDataValue() const { return DefaultDataValue; }
    TKSDisplayValueRange* GetRange() const { return Range.get(); }
    void Assign(const TDKPersistent& source) override;

private:
    double DataValue;
    double DefaultDataValue;
    std::unique_ptr<TKSDisplayValueRange> Range;
};

// An end with an override of the tick-label range (Tick).
class TKSAxisValue : public TKSBasicRangedAxisValue {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSAxisValue(TDKPersistent* owner, double defaultValue, double defaultDataValue, double defaultTick);
    ~TKSAxisValue() override;

    TKSBasicAxisValue* GetTick() const { return Tick.get(); }
    void Assign(const TDKPersistent& source) override;

private:
    std::unique_ptr<TKSBasicAxisValue> Tick;
};

enum TKSMaxAxisMode : int32_t { mamValue, mamOffset };

// The upper end: Value is the end itself (mamValue) or the width above the lower end (mamOffset).
class TKSMaxAxisValue : public TKSAxisValue {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSAxisValue::TKSAxisValue;

    TKSMaxAxisMode GetMode() const { return Mode; }
    void SetMode(TKSMaxAxisMode value) { GetSetter().Setter(Mode, value, ChangeAction()); }
    void Assign(const TDKPersistent& source) override;

private:
    TKSMaxAxisMode Mode = mamValue;
};

// One value computed on demand and kept until invalidated. With a change handler every recomputation
// reports the difference to the value before. Thread contract: owned by its axis; UI thread.
class TKSDisplayCachedValue {
public:
    using TGetter = std::function<double()>;
    using TChangeHandler = std::function<void(double change)>;

    explicit TKSDisplayCachedValue(TGetter getter, TChangeHandler onChange = nullptr)
        : Getter(std::move(getter)), OnChange(std::move(onChange)) {}

    double Get();
    void Invalidate() { Valid = false; }
    bool GetCaching() const { return Caching; }
    // Off: every read recomputes (values that follow state the cache cannot see).
    void SetCaching(bool value) { Caching = value; }

private:
    TGetter Getter;
    TChangeHandler OnChange;
    double Value = 0.0;
    bool Valid = false;
    bool Caching = true;
};

// The min and max of one range.
struct TKSScaleCachedMinMaxValue {
    TKSDisplayCachedValue Min;
    TKSDisplayCachedValue Max;
    void Invalidate() {
        Min.Invalidate();
        Max.Invalidate();
    }
    void SetCaching(bool value) {
        Min.SetCaching(value);
        Max.SetCaching(value);
    }
};

// A value space of an axis: its full (limit) range, then its zoomed range.
struct TKSLimitCachedMinMaxValue {
    TKSScaleCachedMinMaxValue Full;
    TKSScaleCachedMinMaxValue Zoomed;
    void Invalidate() {
        Full.Invalidate();
        Zoomed.Invalidate();
    }
};
