#pragma once
// The waterfall's axes: X counts buffers (the oldest at 0; Samples is how many the waterfall
// keeps), Y counts the samples of a buffer (sample 0 at the bottom, or at the left when the
// display is vertical) and writes them as frequencies, intensities or sample numbers. Neither
// zooms narrower than 2 buffers or samples, so the picture never shows less than two lines.
// Thread contract: UI thread; setters take the display lock's change token.

#include "axes/KSDisplayAxis.h"
#include "axes/KSXAxisDomain.h"

#include <functional>

class TKSWaterfall;

// The waterfall's X axis: it counts buffers, the oldest at 0.
class TKSWaterfallXAxis : public TKSBasicDisplayXAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    // samplesChanged: the waterfall's history follows Samples; reversedChanged: its picture is
    // made again.
    TKSWaterfallXAxis(TKSDataDisplay& display, std::function<void()> samplesChanged,
                      std::function<void()> reversedChanged);

    // The number of buffers kept and shown; below 1 counts as 1.
    void SetSamples(int32_t count) override;
    void SetReversed(bool value) override;

    // The buffer at a scale-tick value (0 when the full scale-tick pair has no width).
    double ScaleToSample(double value) const;
    // The visible buffer window: every buffer, or while zoomed the part of them in the window.
    double GetMinSample() const override;
    double GetMaxSample() const override;
    // A pan (drag on the axis) starts from the visible buffer window.
    TKSValuePair GetPanStartWindow() const override;

    // Never a step finer than one buffer.
    double GetStep() override;
    void AdjustZoomFactor(double range, double& factor) override;
    // Not in a window of 2 buffers or fewer.
    bool GetCanZoomIn() const override;
    // Only while the window hides some buffer.
    bool GetCanZoomOut() const override;

protected:
    // The last buffer, Samples - 1, while Max scales itself.
    double GetDataFullMax() const override;
    double GetScaleFullTickMin() const override;
    double GetScaleFullTickMax() const override;

private:
    std::function<void()> SamplesChanged;
    std::function<void()> ReversedChanged;
};

// The waterfall's Y axis: it counts the samples of a buffer.
class TKSWaterfallYAxis : public TKSBasicDisplayYAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSWaterfallYAxis(TKSDataDisplay& display);

    // The waterfall whose stream decides frequency and intensity ticks (none: sample numbers).
    void SetWaterfall(const TKSWaterfall* waterfall);
    // Re-lays out when the stream's kind or frequency range changed since the last call; the
    // waterfall calls it at each paint, as streams start on other threads.
    void FollowStream();

    TKSDisplayAxisTicksMode GetTicksMode() const { return TicksMode; }
    void SetTicksMode(TKSDisplayAxisTicksMode value);
    // The samples of a buffer (the oldest buffer's size); 0 counts as 512.
    int32_t GetSamples() const { return Samples; }
    void SetSamples(int32_t count);

    // The ticks write frequencies (a spectrum stream under atmAuto) or intensities.
    bool InFreqAxis() const;
    bool InIntensityAxis() const;

    // The samples the full data range spans (its last less its first).
    double GetFullDataSamples() const;
    // Samples and scale-tick values through the full pairs (0 when the scale-tick pair has no
    // width).
    double ScaleToSample(double value) const;
    double SampleToScale(double sample) const;
    double SampleToScaleRange(double sample) const override;
    // The visible sample window: the zoomed data pair.
    double GetMinSample() const override;
    double GetMaxSample() const override;

    // Never a step finer than one sample.
    double GetStep() override;
    void AdjustZoomFactor(double range, double& factor) override;
    // Ticks are spaced over the frequencies (scale-tick values) they write, not over the samples.
    TKSValuePair GetStepRange() const override { return GetTickZoomed(); }
    // Sample 0 stays at the bottom, or at the left when the display is vertical.
    bool GetIsReversedDirect() const override;
    TKSAxisDirection GetDefaultVertDir() const override { return adToUp; }
    // AxisLabel.Text; else the unit of the ticks: the frequency unit, "Intensity" or "Samples"
    // ("Y Axis" at design time under atmAuto, where no stream runs).
    std::string GetAxisLabelText() const override;

protected:
    // The last sample, Samples - 1, while Max scales itself.
    double GetDataFullMax() const override;
    double GetDataZoomedMin() const override;
    double GetDataZoomedMax() const override;
    double GetScaleFullTickMin() const override;
    double GetScaleFullTickMax() const override;

private:
    // What the scale-tick range was laid out for.
    struct TStreamKey {
        bool Frequency = false;
        bool Intensity = false;
        double MaxFreq = 0.0;
        friend bool operator==(const TStreamKey&, const TStreamKey&) = default;
    };
    TStreamKey GetStreamKey() const;
    // Half the sample rate in the unit the ticks write, and that unit's power of ten (0 without a
    // waterfall).
    double CalcMaxFreq() const;
    int32_t GetFreqExponent() const;

    const TKSWaterfall* Waterfall = nullptr;
    TKSDisplayAxisTicksMode TicksMode = atmAuto;
    int32_t Samples = 500;
    TStreamKey StreamKey;
};
