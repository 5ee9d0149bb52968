/*
 * Defines the persistent settings of an axis: tick step and start, minor tick count, label format,
 * grid line pens, zoom, sample count, X unit scale, and auto-scaling spaces and history. Each
 * composite creates its children with itself as owner and forwards each child's OnChange to its
 * own Changed, so an edit to a child reaches its owner. The Properties tables list each streamed
 * property with its getter, setter and default, and each table is built once, on the first call.
 */
#include "KSAxisSettings.h"

#include <cmath>

namespace ks::detail {

// Ticks lines are dotted and the zero line solid, in the data view border's green.
const TDKPenData GridLinePen{0xFF008000, 1, sdDot, bkSolid};
const TDKPenData GridZeroLinePen{0xFF008000, 1, sdSolid, bkSolid};

} // namespace ks::detail

namespace {
// Streamed names of the Mode and PrecisionMode enum properties registered below.
const TDKIdentifiers MajorTicksModeNames = {"mtmAuto", "mtmCustom", "mtmOverride"};
const TDKIdentifiers PrecisionModeNames = {"dpmGeneral", "dpmScientific"};
} // namespace

TKSMajorTicks::TKSMajorTicks(TDKPersistent* owner)
    : TKSMajorTicksParam(owner), StartFrom(std::make_unique<TKSTicksStart>(this)) {
    // Forwarding makes an edit to StartFrom count as a change of the major ticks themselves.
    StartFrom->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSMajorTicks::~TKSMajorTicks() = default;

void TKSMajorTicks::SetStep(double value) {
    // A step of zero or below is stored as 1, so Step stays positive; for example, SetStep(-2)
    // stores 1.
    GetSetter().Setter(Step, value > 0.0 ? value : 1.0, ChangeAction());
}

// The two children start from different pens: dotted for the tick lines, solid for the zero line.
TKSDisplayGridDirectionalLinesSettings::TKSDisplayGridDirectionalLinesSettings(TDKPersistent* owner)
    : TDKPersistentNotify(owner),
      Lines(std::make_unique<TKSDisplayGridLineSettings>(this, ks::detail::GridLinePen)),
      ZeroLine(std::make_unique<TKSDisplayGridLineSettings>(this, ks::detail::GridZeroLinePen)) {
    Lines->OnChange = [this](TDKPersistentNotify*) { Changed(); };
    ZeroLine->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSDisplayGridDirectionalLinesSettings::~TKSDisplayGridDirectionalLinesSettings() = default;

// The zoom is built on the display it belongs to and owns its Range, which it creates with itself
// as owner.
TKSDisplayAxisZoom::TKSDisplayAxisZoom(TKSDataDisplay& display)
    : TKSBasicDisplayZoom(display), Range(std::make_unique<TKSDisplayValueRange>(this)) {}

TKSDisplayAxisZoom::~TKSDisplayAxisZoom() = default;

TKSScopeAutoScaling::TKSScopeAutoScaling(TDKPersistent* owner)
    : TDKPersistentNotify(owner), SpaceAbove(std::make_unique<TKSScopeAutoScalingSpace>(this)),
      SpaceBelow(std::make_unique<TKSScopeAutoScalingSpace>(this)) {
    // Both spaces report through one handler, so a listener learns that auto-scaling changed but
    // not which side did.
    SpaceAbove->OnChange = [this](TDKPersistentNotify*) { Changed(); };
    SpaceBelow->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSScopeAutoScaling::~TKSScopeAutoScaling() = default;

void TKSScopeAutoScaling::SetMaxHistory(uint32_t value) {
    // The new length is applied to History, which drops every remembered pair, and only then is
    // Changed raised.
    GetSetter().Setter(MaxHistory, value, [this] {
        History.SetMaxHistory(MaxHistory);
        Changed();
    });
}

const TDKClassProperties& TKSMajorTicksParam::Properties() {
    using T = TKSMajorTicksParam;
    // mtmAuto is the default Mode.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSMajorTicksParam")
            .Enum("Mode", &T::GetMode, &T::SetMode, mtmAuto, MajorTicksModeNames);
    return table;
}

const TDKClassProperties& TKSTicksStart::Properties() {
    using T = TKSTicksStart;
    // The table is listed with TKSMajorTicksParam as its base; StartFrom defaults to 0.
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSMajorTicksParam>("TKSTicksStart")
                                                .Double("StartFrom", &T::GetStartFrom, &T::SetStartFrom, 0.0);
    return table;
}

// Step's default 0 is never stored back (the setter makes it 1), so 1 counts as the default too.
const TDKClassProperties& TKSMajorTicks::Properties() {
    using T = TKSMajorTicks;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSMajorTicksParam>("TKSMajorTicks")
                                                .Double("Step", &T::GetStep, &T::SetStep, 1.0)
                                                .Object("StartFrom", &T::GetStartFrom);
    return table;
}

const TDKClassProperties& TKSMinorTicks::Properties() {
    using T = TKSMinorTicks;
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistentNotify>("TKSMinorTicks")
                                                .Int32("Count", &T::GetCount, &T::SetCount, 0);
    return table;
}

const TDKClassProperties& TKSAxisFormat::Properties() {
    using T = TKSAxisFormat;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSAxisFormat")
            .Enum("PrecisionMode", &T::GetPrecisionMode, &T::SetPrecisionMode, dpmGeneral, PrecisionModeNames)
            .Int32("Precision", &T::GetPrecision, &T::SetPrecision, 0)
            .Bool("FixedPrecision", &T::GetFixedPrecision, &T::SetFixedPrecision, false);
    return table;
}

const TDKClassProperties& TKSDisplayGridDirectionalLinesSettings::Properties() {
    using T = TKSDisplayGridDirectionalLinesSettings;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayGridDirectionalLinesSettings")
            .Object("Lines", &T::GetLines)
            .Object("ZeroLine", &T::GetZeroLine);
    return table;
}

const TDKClassProperties& TKSDisplayAxisCursorSettings::Properties() {
    using T = TKSDisplayAxisCursorSettings;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayAxisCursorSettings")
            .Bool("SnapToSample", &T::GetSnapToSample, &T::SetSnapToSample, false);
    return table;
}

const TDKClassProperties& TKSDisplayAxisZoom::Properties() {
    using T = TKSDisplayAxisZoom;
    // MousePan defaults to true; Range is streamed as a nested object, not as a value.
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSBasicDisplayZoom>("TKSDisplayAxisZoom")
                                                .Bool("MousePan", &T::GetMousePan, &T::SetMousePan, true)
                                                .Object("Range", &T::GetRange);
    return table;
}

const TDKClassProperties& TKSScopeMaxSample::Properties() {
    using T = TKSScopeMaxSample;
    // Autosize on and 1024 samples are the defaults.
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistentNotify>("TKSScopeMaxSample")
                                                .Bool("Autosize", &T::GetAutosize, &T::SetAutosize, true)
                                                .UInt32("Value", &T::GetValue, &T::SetValue, 1024u);
    return table;
}

const TDKClassProperties& TKSScopeXAxisUnitScale::Properties() {
    using T = TKSScopeXAxisUnitScale;
    // AutoScale on and exponent 0 are the defaults of the X unit scale.
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistentNotify>("TKSScopeXAxisUnitScale")
                                                .Bool("AutoScale", &T::GetAutoScale, &T::SetAutoScale, true)
                                                .Int32("Exponent", &T::GetExponent, &T::SetExponent, 0);
    return table;
}

const TDKClassProperties& TKSScopeAutoScalingSpace::Properties() {
    using T = TKSScopeAutoScalingSpace;
    // The defaults 20 and 10 match the member defaults of TKSAutoScaleSpace, so a fresh settings
    // object and a fresh space agree.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSScopeAutoScalingSpace")
            .UInt32("Space", &T::GetSpace, &T::SetSpace, 20u)
            .UInt32("Threshold", &T::GetThreshold, &T::SetThreshold, 10u);
    return table;
}

const TDKClassProperties& TKSScopeAutoScaling::Properties() {
    using T = TKSScopeAutoScaling;
    // The default of 20 for MaxHistory matches the default length of TKSAutoScaleHistory.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSScopeAutoScaling")
            .Bool("Enabled", &T::GetEnabled, &T::SetEnabled, true)
            .Object("SpaceAbove", &T::GetSpaceAbove)
            .Object("SpaceBelow", &T::GetSpaceBelow)
            .UInt32("MaxHistory", &T::GetMaxHistory, &T::SetMaxHistory, 20u);
    return table;
}
