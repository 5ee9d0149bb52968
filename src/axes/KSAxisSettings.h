#pragma once
// Settings objects of axes: tick settings, label format, grid lines, cursor snapping, axis zoom
// limits, the X axis's sample count and unit scale, and the Y axes' auto-scaling.
// Thread contract: UI thread; setters take the owner's lock and notify the owner through OnChange.

#include "KSAxisAutoScale.h"
#include "KSAxisTicks.h"
#include "KSAxisValues.h"
#include "KSXAxisDomain.h"
#include "display/KSDisplayPersistent.h"

#include <memory>

// The mode shared by the major tick settings and their start.
class TKSMajorTicksParam : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKPersistentNotify::TDKPersistentNotify;

    TKSMajorTicksMode GetMode() const { return Mode; }
    void SetMode(TKSMajorTicksMode value) { GetSetter().Setter(Mode, value, ChangeAction()); }

private:
    TKSMajorTicksMode Mode = mtmAuto;
};

// Where the tick sequence starts: automatically, or at StartFrom.
class TKSTicksStart : public TKSMajorTicksParam {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSMajorTicksParam::TKSMajorTicksParam;

    double GetStartFrom() const { return StartFrom; }
    void SetStartFrom(double value) { GetSetter().Setter(StartFrom, value, ChangeAction()); }

private:
    double StartFrom = 0.0;
};

// The major step: automatic, or Step (mtmCustom, mtmOverride).
class TKSMajorTicks : public TKSMajorTicksParam {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSMajorTicks(TDKPersistent* owner);
    ~TKSMajorTicks() override;

    double GetStep() const { return Step; }
    // A step not above 0 (or NaN) is stored as 1.
    void SetStep(double value);
    TKSTicksStart* GetStartFrom() const { return StartFrom.get(); }

private:
    double Step = 1.0; // 0 would count as 1 wherever it is used
    std::unique_ptr<TKSTicksStart> StartFrom;
};

class TKSMinorTicks : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKPersistentNotify::TDKPersistentNotify;

    int32_t GetCount() const { return Count; }
    // Below 0 is stored as 0.
    void SetCount(int32_t value) { GetSetter().SetterMin(Count, value, 0, ChangeAction()); }

private:
    int32_t Count = 0;
};

enum TKSPrecisionMode : int32_t { dpmGeneral, dpmScientific };

// How tick labels write their values.
class TKSAxisFormat : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKPersistentNotify::TDKPersistentNotify;

    TKSPrecisionMode GetPrecisionMode() const { return PrecisionMode; }
    void SetPrecisionMode(TKSPrecisionMode value) {
        GetSetter().Setter(PrecisionMode, value, ChangeAction());
    }
    int32_t GetPrecision() const { return Precision; }
    // Clamped to 0 .. 18.
    void SetPrecision(int32_t value) { GetSetter().SetterMinMax(Precision, value, 0, 18, ChangeAction()); }
    bool GetFixedPrecision() const { return FixedPrecision; }
    void SetFixedPrecision(bool value) { GetSetter().Setter(FixedPrecision, value, ChangeAction()); }

private:
    TKSPrecisionMode PrecisionMode = dpmGeneral;
    int32_t Precision = 0;
    bool FixedPrecision = false;
};

// The grid lines an axis draws across the data view: at its ticks, and at zero.
class TKSDisplayGridDirectionalLinesSettings : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayGridDirectionalLinesSettings(TDKPersistent* owner);
    ~TKSDisplayGridDirectionalLinesSettings() override;

    TKSDisplayGridLineSettings* GetLines() const { return Lines.get(); }
    TKSDisplayGridLineSettings* GetZeroLine() const { return ZeroLine.get(); }

private:
    std::unique_ptr<TKSDisplayGridLineSettings> Lines;
    std::unique_ptr<TKSDisplayGridLineSettings> ZeroLine;
};

// Whether cursors on an axis snap to samples.
class TKSDisplayAxisCursorSettings : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKPersistentNotify::TDKPersistentNotify;

    bool GetSnapToSample() const { return SnapToSample; }
    void SetSnapToSample(bool value) { GetSetter().Setter(SnapToSample, value, ChangeAction()); }

private:
    bool SnapToSample = false;
};

// An axis's zoom settings: panning by dragging the axis, and the limits of the window width.
class TKSDisplayAxisZoom : public TKSBasicDisplayZoom {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayAxisZoom(TKSDataDisplay& display);
    ~TKSDisplayAxisZoom() override;

    bool GetMousePan() const { return MousePan; }
    void SetMousePan(bool value) { GetSetter().Setter(MousePan, value); }
    TKSDisplayValueRange* GetRange() const { return Range.get(); }

private:
    bool MousePan = true;
    std::unique_ptr<TKSDisplayValueRange> Range;
};

// The sample count of a scope X axis: from its longest channel (Autosize) or fixed at Value.
class TKSScopeMaxSample : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKPersistentNotify::TDKPersistentNotify;

    bool GetAutosize() const { return Autosize; }
    void SetAutosize(bool value) { GetSetter().Setter(Autosize, value, ChangeAction()); }
    uint32_t GetValue() const { return Value; }
    void SetValue(uint32_t value) { GetSetter().Setter(Value, value, ChangeAction()); }

private:
    bool Autosize = true;
    uint32_t Value = 1024;
};

// The power of ten time and frequency values are written in: automatic, or Exponent.
class TKSScopeXAxisUnitScale : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKPersistentNotify::TDKPersistentNotify;

    bool GetAutoScale() const { return AutoScale; }
    void SetAutoScale(bool value) { GetSetter().Setter(AutoScale, value, ChangeAction()); }
    int32_t GetExponent() const { return Exponent; }
    void SetExponent(int32_t value) { GetSetter().Setter(Exponent, value, ChangeAction()); }
    TKSUnitScale GetData() const { return {AutoScale, Exponent}; }

private:
    bool AutoScale = true;
    int32_t Exponent = 0;
};

// Space added beyond one end of an auto-scaled range, and the threshold that holds that end.
class TKSScopeAutoScalingSpace : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKPersistentNotify::TDKPersistentNotify;

    uint32_t GetSpace() const { return Space; }
    void SetSpace(uint32_t value) { GetSetter().Setter(Space, value, ChangeAction()); }
    uint32_t GetThreshold() const { return Threshold; }
    void SetThreshold(uint32_t value) { GetSetter().Setter(Threshold, value, ChangeAction()); }
    TKSAutoScaleSpace GetData() const { return {Space, Threshold}; }

private:
    uint32_t Space = 20;
    uint32_t Threshold = 10;
};

// How a scope Y axis follows its data: on or off, spaces and thresholds, and the history of past
// ranges that damps it.
class TKSScopeAutoScaling : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeAutoScaling(TDKPersistent* owner);
    ~TKSScopeAutoScaling() override;

    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool value) { GetSetter().Setter(Enabled, value, ChangeAction()); }
    TKSScopeAutoScalingSpace* GetSpaceAbove() const { return SpaceAbove.get(); }
    TKSScopeAutoScalingSpace* GetSpaceBelow() const { return SpaceBelow.get(); }
    uint32_t GetMaxHistory() const { return MaxHistory; }
    // New, empty history buffers of the new length; 0 switches the history off.
    void SetMaxHistory(uint32_t value);

    TKSAutoScaleHistory& GetHistory() { return History; }
    const TKSAutoScaleHistory& GetHistory() const { return History; }

private:
    bool Enabled = true;
    std::unique_ptr<TKSScopeAutoScalingSpace> SpaceAbove;
    std::unique_ptr<TKSScopeAutoScalingSpace> SpaceBelow;
    uint32_t MaxHistory = 20;
    TKSAutoScaleHistory History{MaxHistory};
};
