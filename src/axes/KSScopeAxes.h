#pragma once
// The scope's axes: Y axes that follow their data (auto-scaling) and X axes that show samples,
// time, frequency, intensity or axis values; the main axes own collections of additional axes.
// Thread contract: UI thread; setters take the display lock; painting holds its read token.

#include "DKCollection.h"
#include "KSDisplayAxis.h"

#include <memory>
#include <optional>

// A scope Y axis: auto-scaling with history, cursor snapping, its grid, Reversed.
class TKSBasicScopeYAxis : public TKSDisplayYAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSBasicScopeYAxis(TKSDataDisplay& display, TDKPersistent* owner = nullptr);
    ~TKSBasicScopeYAxis() override;

    TKSScopeAutoScaling* GetAutoScaling() const { return AutoScaling.get(); }
    bool GetReversed() const { return GetIsReversed(); }
    TKSDisplayAxisCursorSettings* GetCursorSettings() const { return CursorSettings.get(); }
    TKSDisplayGridDirectionalLinesSettings* GetDataView() const { return DataView.get(); }
    TKSDisplayGridDirectionalLinesSettings* GetViewGridOptions() const override { return DataView.get(); }
    bool GetSnapToSample() const override { return CursorSettings->GetSnapToSample(); }
    std::string GetAxisLabelText() const override { return GetAxisLabel()->GetText(); }

    // The data extent of the linked channels in their X axes' windows (Min.Value, Max.Value when
    // no channel contributes; with auto-scaling off, their finite ends).
    double GetCalcMinCurrentScale() const { return GetCalcScale().Min; }
    double GetCalcMaxCurrentScale() const { return GetCalcScale().Max; }
    // Records the present extent in the history (when it is on and a channel holds data).
    void PopulateScaleHistory() override;
    void InvalidateHistory() override;
    void InvalidateMinMaxCache() override;

    // The older layout's "MinMax" list.
    void ReadMinMax(const std::vector<double>& values);

    // A Y axis may be zoomed and panned beyond the range its data gave it.
    bool GetRestrictMinMax() const override { return false; }

protected:
    void MouseOffsetBy(double delta) override { ShiftFromAnchor(delta); }
    double GetDataFullMin() const override;
    double GetDataFullMax() const override;
    double GetDataZoomedMin() const override;
    double GetDataZoomedMax() const override;

private:
    // The full data range: the channels' extent while auto-scaling, else Min.Value .. Max.Value
    // when those make a range. Fixed ends that make none (equal or nearly, the wrong way round, or
    // not finite) leave the range to the data as auto-scaling finds it (without spaces or
    // history); without data to the finite ends, ordered, and widened by one each way when equal
    // (as the mapping always drew them). So what is drawn always has a width, and GetDataFull, GetDataZoomed,
    // GetCurrentMin/Max tell it.
    TKSValuePair GetFullRange() const;
    TKSValuePair GetCalcScale() const;
    // Whether auto-scaling is on and some enabled linked channel holds more than one sample.
    bool FollowsData() const;
    bool AnyChannelHoldsData() const;
    TKSValuePair GetAutoRange() const;

    std::unique_ptr<TKSScopeAutoScaling> AutoScaling;
    std::unique_ptr<TKSDisplayAxisCursorSettings> CursorSettings;
    std::unique_ptr<TKSDisplayGridDirectionalLinesSettings> DataView;
    mutable TKSAutoScaleEdges PreviousEdges;
    // The not-zoomed range, computed once per cache generation (both edges move together).
    mutable std::optional<TKSValuePair> AutoRange;
    // The channels' extremes, likewise: finding them reads every visible sample.
    mutable std::optional<TKSValuePair> CalcScale;
};

// A scope X axis: value domains, sample count, unit scale, cursor snapping and its grid.
class TKSBasicScopeXAxis : public TKSDisplayXAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSBasicScopeXAxis(TKSDataDisplay& display, TDKPersistent* owner = nullptr);
    ~TKSBasicScopeXAxis() override;

    TKSDisplayAxisTicksMode GetTicksMode() const { return TicksMode; }
    void SetTicksMode(TKSDisplayAxisTicksMode value);
    TKSDisplayAxisCursorSettings* GetCursorSettings() const { return CursorSettings.get(); }
    // The published MaxSample (GetMaxSample is the last sample of the window).
    TKSScopeMaxSample* GetMaxSampleSettings() const { return MaxSample.get(); }
    TKSScopeXAxisUnitScale* GetUnitScale() const { return UnitScale.get(); }
    TKSDisplayGridDirectionalLinesSettings* GetDataView() const { return DataView.get(); }
    TKSDisplayGridDirectionalLinesSettings* GetViewGridOptions() const override { return DataView.get(); }
    bool GetSnapToSample() const override { return CursorSettings->GetSnapToSample(); }
    std::string GetAxisLabelText() const override;

    // Value domains.
    TKSXAxisDomain GetDomain() const;
    bool InTimeAxis() const { return GetDomain() == xdTime; }
    bool InFreqAxis() const { return GetDomain() == xdFrequency; }
    bool InIntensityAxis() const { return GetDomain() == xdIntensity; }
    bool InXModeAxis() const { return GetDomain() == xdAxis; }
    double GetSampleRate() const;
    // The power of ten time and frequency ticks are written in (and the title named by).
    int32_t GetUnitExponent() const;
    double ConvertToTime(double sample) const;
    double GetMaxTime() const { return ConvertToTime(GetMaxXValue()); }
    double GetMinTime() const { return ConvertToTime(GetMinXValue()); }
    double GetMaxFrequency() const;
    // The present unit scale takes effect (caches dropped, repaint).
    void UnitScaleRefresh() { RangeChanged(); }

    // Samples.
    void SetSamples(int32_t count) override;
    double GetMinSample() const override;
    double GetMaxSample() const override;
    double GetMinXValue() const;
    double GetMaxXValue() const;
    double SampleToScale(double sample) const;
    double SampleToScaleRange(double sample) const override;
    double ScaleToSample(double value) const;
    void InvalidateMinMaxCache() override;

    // The older layout's "MinMax" and "MinMaxRange" lists.
    void ReadMinMax(const std::vector<double>& values);
    void ReadMinMaxRange(const std::vector<double>& values);

protected:
    double GetDataFullMin() const override;
    double GetDataFullMax() const override;
    double GetScaleFullRealMin() const override;
    double GetScaleFullRealMax() const override;
    double GetScaleFullTickMin() const override;
    double GetScaleFullTickMax() const override;
    // A zoomed window moves along when the start of the full range moves (data scrolling in).
    void ScaleMinChange(double change) override;

private:
    double AutoMin(bool tick) const;
    double AutoMax(bool tick) const;
    const TKSXExtent& GetXExtent() const;

    TKSDisplayAxisTicksMode TicksMode = atmAuto;
    std::unique_ptr<TKSDisplayAxisCursorSettings> CursorSettings;
    std::unique_ptr<TKSScopeMaxSample> MaxSample;
    std::unique_ptr<TKSScopeXAxisUnitScale> UnitScale;
    std::unique_ptr<TKSDisplayGridDirectionalLinesSettings> DataView;
    // The X extent over the channels, kept until InvalidateMinMaxCache.
    mutable std::optional<TKSXExtent> XExtent;
    mutable std::optional<double> SampleRate;
};

template <class TBasic> class TKSScopeAxesCollectionItem;
template <class TBasic> class TKSScopeMainAxis;

// What tells the two families of additional axes apart: the class names they publish and the
// default title of a new axis.
template <class TBasic> struct TKSScopeAxisFamily;
// The Y axes' names.
template <> struct TKSScopeAxisFamily<TKSBasicScopeYAxis> {
    static constexpr const char* AdditionalAxis = "TKSAdditionalScopeYAxis";
    static constexpr const char* Item = "TKSScopeYAxesCollectionItem";
    static constexpr const char* MainAxis = "TKSScopeYAxis";
    static constexpr const char* NewAxisTitle = "Y Axis ";
};
// The X axes' names.
template <> struct TKSScopeAxisFamily<TKSBasicScopeXAxis> {
    static constexpr const char* AdditionalAxis = "TKSAdditionalScopeXAxis";
    static constexpr const char* Item = "TKSScopeXAxesCollectionItem";
    static constexpr const char* MainAxis = "TKSScopeXAxis";
    static constexpr const char* NewAxisTitle = "X Axis ";
};

// An extra axis, held by an item of the main axis's AdditionalAxes.
template <class TBasic> class TKSAdditionalScopeAxis : public TBasic {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSAdditionalScopeAxis(TKSDataDisplay& display, TKSScopeAxesCollectionItem<TBasic>& item)
        : TBasic(display, &item) {}
};

// An item of a scope's additional axes: it owns one additional axis.
template <class TBasic> class TKSScopeAxesCollectionItem : public TDKCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeAxesCollectionItem(TDKCollection& collection);
    ~TKSScopeAxesCollectionItem() override;

    TKSAdditionalScopeAxis<TBasic>* GetAxis() const { return Axis.get(); }
    std::string GetDisplayName() const override { return Axis->GetAxisLabelText(); }

private:
    std::unique_ptr<TKSAdditionalScopeAxis<TBasic>> Axis;
};

// The additional axes: their views stand right before the main axis, in collection order.
template <class TBasic>
class TKSScopeAxesCollection : public TDKTypedCollection<TKSScopeAxesCollectionItem<TBasic>> {
public:
    explicit TKSScopeAxesCollection(TKSScopeMainAxis<TBasic>& mainAxis);
    void Update(TDKCollectionItem* item) override;

protected:
    void NewItemCreated(TDKCollectionItem* item) override;

private:
    TKSScopeMainAxis<TBasic>& MainAxis;
};

// A scope's main axis of one direction: it owns that direction's additional axes.
template <class TBasic> class TKSScopeMainAxis : public TBasic {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeMainAxis(TKSDataDisplay& display);
    ~TKSScopeMainAxis() override;

    TKSScopeAxesCollection<TBasic>* GetAdditionalAxes() const { return AdditionalAxes.get(); }

private:
    std::unique_ptr<TKSScopeAxesCollection<TBasic>> AdditionalAxes;
};

#define KS_SCOPE_AXIS_FAMILY(TBasic)                                                                         \
    extern template class TKSAdditionalScopeAxis<TBasic>;                                                    \
    extern template class TKSScopeAxesCollectionItem<TBasic>;                                                \
    extern template class TKSScopeAxesCollection<TBasic>;                                                    \
    extern template class TKSScopeMainAxis<TBasic>;
KS_SCOPE_AXIS_FAMILY(TKSBasicScopeYAxis)
KS_SCOPE_AXIS_FAMILY(TKSBasicScopeXAxis)
#undef KS_SCOPE_AXIS_FAMILY

using TKSAdditionalScopeYAxis = TKSAdditionalScopeAxis<TKSBasicScopeYAxis>;
using TKSScopeYAxesCollectionItem = TKSScopeAxesCollectionItem<TKSBasicScopeYAxis>;
using TKSScopeYAxesCollection = TKSScopeAxesCollection<TKSBasicScopeYAxis>;
using TKSAdditionalScopeXAxis = TKSAdditionalScopeAxis<TKSBasicScopeXAxis>;
using TKSScopeXAxesCollectionItem = TKSScopeAxesCollectionItem<TKSBasicScopeXAxis>;
using TKSScopeXAxesCollection = TKSScopeAxesCollection<TKSBasicScopeXAxis>;

// The scope's main axes (classes, so that other headers may declare them ahead).
class TKSScopeYAxis final : public TKSScopeMainAxis<TKSBasicScopeYAxis> {
public:
    using TKSScopeMainAxis::TKSScopeMainAxis;
};

class TKSScopeXAxis final : public TKSScopeMainAxis<TKSBasicScopeXAxis> {
public:
    using TKSScopeMainAxis::TKSScopeMainAxis;
};

extern const TDKIdentifiers KSAxisTicksModeNames;
