#pragma once
// The scope's axes: Y axes that follow their data (auto-scaling) and X axes that show samples,
// time, frequency, intensity or axis values; the main axes own collections of additional axes.
// Thread contract: UI thread; setters take the display lock; painting holds its read token.

#include "DKCollection.h"
#include "KSDisplayAxis.h"

#include <memory>
#include <optional>

class TKSScopeYAxesCollection;
class TKSScopeXAxesCollection;
class TKSScopeYAxesCollectionItem;
class TKSScopeXAxesCollectionItem;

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
    // no channel contributes).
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

// An extra Y axis, held by an item of the main Y axis's AdditionalAxes.
class TKSAdditionalScopeYAxis : public TKSBasicScopeYAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSAdditionalScopeYAxis(TKSDataDisplay& display, TKSScopeYAxesCollectionItem& item);
};

class TKSScopeYAxesCollectionItem : public TDKCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeYAxesCollectionItem(TDKCollection& collection);
    ~TKSScopeYAxesCollectionItem() override;

    TKSAdditionalScopeYAxis* GetAxis() const { return Axis.get(); }
    std::string GetDisplayName() const override { return Axis->GetAxisLabelText(); }

private:
    std::unique_ptr<TKSAdditionalScopeYAxis> Axis;
};

class TKSScopeYAxis;

// The additional Y axes: their views stand right before the main Y axis, in collection order.
class TKSScopeYAxesCollection : public TDKTypedCollection<TKSScopeYAxesCollectionItem> {
public:
    explicit TKSScopeYAxesCollection(TKSScopeYAxis& mainAxis);
    void Update(TDKCollectionItem* item) override;

protected:
    void NewItemCreated(TDKCollectionItem* item) override;

private:
    TKSScopeYAxis& MainAxis;
};

// The scope's main Y axis.
class TKSScopeYAxis : public TKSBasicScopeYAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeYAxis(TKSDataDisplay& display);
    ~TKSScopeYAxis() override;

    TKSScopeYAxesCollection* GetAdditionalAxes() const { return AdditionalAxes.get(); }

private:
    std::unique_ptr<TKSScopeYAxesCollection> AdditionalAxes;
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
    double SampleToScaleRange(double sample) const;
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

// An extra X axis, held by an item of the main X axis's AdditionalAxes.
class TKSAdditionalScopeXAxis : public TKSBasicScopeXAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSAdditionalScopeXAxis(TKSDataDisplay& display, TKSScopeXAxesCollectionItem& item);
};

class TKSScopeXAxesCollectionItem : public TDKCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeXAxesCollectionItem(TDKCollection& collection);
    ~TKSScopeXAxesCollectionItem() override;

    TKSAdditionalScopeXAxis* GetAxis() const { return Axis.get(); }
    std::string GetDisplayName() const override { return Axis->GetAxisLabelText(); }

private:
    std::unique_ptr<TKSAdditionalScopeXAxis> Axis;
};

class TKSScopeXAxis;

// The additional X axes: their views stand right before the main X axis, in collection order.
class TKSScopeXAxesCollection : public TDKTypedCollection<TKSScopeXAxesCollectionItem> {
public:
    explicit TKSScopeXAxesCollection(TKSScopeXAxis& mainAxis);
    void Update(TDKCollectionItem* item) override;

protected:
    void NewItemCreated(TDKCollectionItem* item) override;

private:
    TKSScopeXAxis& MainAxis;
};

// The scope's main X axis.
class TKSScopeXAxis : public TKSBasicScopeXAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeXAxis(TKSDataDisplay& display);
    ~TKSScopeXAxis() override;

    TKSScopeXAxesCollection* GetAdditionalAxes() const { return AdditionalAxes.get(); }

private:
    std::unique_ptr<TKSScopeXAxesCollection> AdditionalAxes;
};

extern const TDKIdentifiers KSAxisTicksModeNames;
