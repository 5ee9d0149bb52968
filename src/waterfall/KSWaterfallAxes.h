#pragma once
// The waterfall's axes: X counts buffers (the oldest at 0; Samples is how many the waterfall
// keeps), Y counts the samples of a buffer (sample 0 at the bottom, or at the left when the
// display is vertical).
// Thread contract: UI thread; setters take the display lock's change token.

#include "axes/KSDisplayAxis.h"
#include "axes/KSXAxisDomain.h"

#include <functional>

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
    // The last buffer, Samples - 1, while Max scales itself.
    double GetDataFullMax() const override;

private:
    std::function<void()> SamplesChanged;
    std::function<void()> ReversedChanged;
};

class TKSWaterfallYAxis : public TKSBasicDisplayYAxis {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSWaterfallYAxis(TKSDataDisplay& display);

    TKSDisplayAxisTicksMode GetTicksMode() const { return TicksMode; }
    void SetTicksMode(TKSDisplayAxisTicksMode value);
    // The samples of a buffer (the oldest buffer's size); 0 counts as 512.
    int32_t GetSamples() const { return Samples; }
    void SetSamples(int32_t count);
    // The last sample, Samples - 1, while Max scales itself.
    double GetDataFullMax() const override;
    TKSAxisDirection GetDefaultVertDir() const override { return adToUp; }
    // AxisLabel.Text, or "Samples" when empty.
    std::string GetAxisLabelText() const override;

private:
    TKSDisplayAxisTicksMode TicksMode = atmAuto;
    int32_t Samples = 500;
};
