// The waterfall's axes: the Y axis's unit and range from the stream, sample and scale-tick
// conversions, the visible windows, and zooming never narrower than 2 buffers or samples.
#include "DKCanvas.h"
#include "KSPWStreamPins.h"
#include "KSWaterfall.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class TSource : public TPWBasicPin {
public:
    TSource() : TPWBasicPin(nullptr, pkSource) { AddType(dtReal, {}); }
    ~TSource() override { Detach(); }
};

// A waterfall fed through its input pin; streams start on the pin, and the axes follow at the
// next paint, as they do on the screen.
struct TAxesWaterfall {
    TAxesWaterfall() {
        Waterfall.SetBounds(0, 0, 400, 300);
        EXPECT_TRUE(Source.Connect(*Waterfall.GetInputPin()));
    }
    void Announce(const IPWNotifyOperation& start) {
        Source.Send(dtReal, start);
        Paint();
    }
    void Paint() {
        Waterfall.RefreshView();
        QImage image = DKMakeBitmap(400, 300);
        Waterfall.CopyToBitmap(image);
    }
    TKSWaterfallXAxis& X() { return *Waterfall.GetXAxis(); }
    TKSWaterfallYAxis& Y() { return *Waterfall.GetYAxis(); }
    double Width(const TKSValuePair& pair) { return pair.Max - pair.Min; }

    TKSWaterfall Waterfall;
    TSource Source;
};

} // namespace

// Spectra of one rate after another on the same waterfall: the Y axis names the unit of half the
// rate and runs from 0 to it (a unit or range kept from the rate before is a wrong label).
TEST(WaterfallAxes, SpectrumRangeAndUnitFollowTheRate) {
    struct TCase {
        double Rate;
        const char* Label;
        double MaxFreq;
    };
    const TCase cases[] = {{48000.0, "kHz", 24.0},  {44100.0, "kHz", 22.05},
                           {1000000.0, "Mhz", 0.5}, {5000000000.0, "Hz (E-9)", 2.5},
                           {500.0, "Hz", 250.0},    {0.0005, "mHz", 0.25},
                           {0.5, "Hz", 0.25},       {1e-7, "Hz (E6)", 0.05}};
    TAxesWaterfall w;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Rate);
        w.Announce(TPWStartSpectrumOperation(c.Rate));
        EXPECT_EQ(w.Y().GetAxisLabelText(), c.Label);
        EXPECT_TRUE(w.Y().InFreqAxis());
        EXPECT_EQ(w.Y().GetTickFull().Min, 0.0);
        EXPECT_DOUBLE_EQ(w.Y().GetTickFull().Max, c.MaxFreq);
        EXPECT_DOUBLE_EQ(w.Waterfall.CalcMaxFreq(), c.MaxFreq);
    }
}

// A rate set on Data without a new stream still moves the frequency range.
TEST(WaterfallAxes, DataSampleRateMovesTheFrequencyRange) {
    TAxesWaterfall w;
    w.Announce(TPWStartSpectrumOperation(48000.0));
    w.Waterfall.GetData()->SetSampleRate(2000000.0);
    w.Paint();
    EXPECT_EQ(w.Y().GetAxisLabelText(), "Mhz");
    EXPECT_DOUBLE_EQ(w.Y().GetTickFull().Max, 1.0);
}

// The stream's kind and TicksMode decide what the ticks write; a label text overrides all, and
// "Y Axis" stands at design time.
TEST(WaterfallAxes, KindOfStreamNamesTheYAxis) {
    TAxesWaterfall w;
    w.Announce(TPWStartIntensityOperation(48000.0));
    EXPECT_EQ(w.Y().GetAxisLabelText(), "Intensity");
    EXPECT_FALSE(w.Y().InFreqAxis());
    EXPECT_EQ(w.Y().GetTickFull(), (TKSValuePair{0.0, 499.0})) << "intensities count samples";

    w.Announce(TPWStartRateOperation(48000.0));
    EXPECT_EQ(w.Y().GetAxisLabelText(), "Samples");

    w.Announce(TPWStartSpectrumOperation(48000.0));
    ASSERT_EQ(w.Y().GetTickFull().Max, 24.0);
    w.Y().SetTicksMode(atmBufferSamples);
    EXPECT_EQ(w.Y().GetAxisLabelText(), "Samples");
    EXPECT_EQ(w.Y().GetTickFull().Max, 499.0) << "a new mode lays the range out at once";
    w.Y().SetTicksMode(atmIntensity);
    EXPECT_EQ(w.Y().GetAxisLabelText(), "Intensity");

    w.Announce(TPWStartRateOperation(1000000.0));
    w.Y().SetTicksMode(atmFrequency);
    EXPECT_EQ(w.Y().GetAxisLabelText(), "Mhz") << "frequency ticks on a plain stream";
    EXPECT_EQ(w.Y().GetTickFull().Max, 0.5);

    w.Y().GetAxisLabel()->SetText("Bins");
    EXPECT_EQ(w.Y().GetAxisLabelText(), "Bins");
    w.Y().GetAxisLabel()->SetText("");
    w.Y().SetTicksMode(atmAuto);
    w.Waterfall.SetComponentState(csDesigning);
    EXPECT_EQ(w.Y().GetAxisLabelText(), "Y Axis");
}

// Fixed tick ends and a fixed Max write their own values in place of the frequencies.
TEST(WaterfallAxes, FixedEndsOverrideTheFrequencies) {
    TAxesWaterfall w;
    w.Announce(TPWStartSpectrumOperation(48000.0));
    w.Y().GetMax()->GetTick()->SetAutoScale(false);
    w.Y().GetMax()->GetTick()->SetValue(10.0);
    EXPECT_EQ(w.Y().GetTickFull(), (TKSValuePair{0.0, 10.0}));
    w.Y().GetMax()->GetTick()->SetAutoScale(true);
    w.Y().GetMax()->SetAutoScale(false);
    w.Y().GetMax()->SetValue(300.0);
    w.Y().GetMax()->SetDataValue(300.0);
    EXPECT_EQ(w.Y().GetTickFull(), (TKSValuePair{0.0, 300.0}));
    EXPECT_EQ(w.Y().GetFullDataSamples(), 300.0);
}

// On a 48 kHz spectrum of 257 bins: 24 kHz over 256 sample steps, both ways.
TEST(WaterfallAxes, SamplesAndFrequenciesConvertBothWays) {
    TAxesWaterfall w;
    w.Announce(TPWStartSpectrumOperation(48000.0));
    w.Waterfall.AddBuffer(std::make_shared<TKSRealBuffer>(257));
    w.Paint();
    ASSERT_EQ(w.Y().GetSamples(), 257);
    EXPECT_DOUBLE_EQ(w.Y().SampleToScale(128.0), 12.0);
    EXPECT_DOUBLE_EQ(w.Y().SampleToScale(256.0), 24.0);
    EXPECT_DOUBLE_EQ(w.Y().SampleToScaleRange(1.0), 24.0 / 256.0);
    for (double sample : {0.0, 1.0, 37.5, 200.0, 256.0})
        EXPECT_NEAR(w.Y().ScaleToSample(w.Y().SampleToScale(sample)), sample, 1e-9) << sample;
    EXPECT_DOUBLE_EQ(w.Y().ScaleToSample(6.0), 64.0);
}

// Zoomed, each axis shows the samples of its window, kept within the ones there are, and the
// picture takes the same windows.
TEST(WaterfallAxes, ZoomedAxesShowTheSamplesOfTheirWindow) {
    TAxesWaterfall w;
    w.X().SetSamples(100);
    w.Announce(TPWStartSpectrumOperation(48000.0)); // 500 samples: 24 kHz over 499 steps
    EXPECT_EQ(w.X().GetMinSample(), 0.0);
    EXPECT_EQ(w.X().GetMaxSample(), 99.0);
    EXPECT_FALSE(w.X().GetCanZoomOut());

    w.X().ZoomTo(80.0, 150.0);
    w.Y().ZoomTo(6.0, 12.0);
    EXPECT_EQ(w.X().GetMinSample(), 80.0);
    EXPECT_EQ(w.X().GetMaxSample(), 99.0) << "kept within the buffers there are";
    EXPECT_DOUBLE_EQ(w.Y().GetMinSample(), 124.75);
    EXPECT_DOUBLE_EQ(w.Y().GetMaxSample(), 249.5);
    EXPECT_TRUE(w.X().GetCanZoomOut());
    const TKSWaterfallWindow window = w.Waterfall.GetDataView()->GetWindow();
    EXPECT_EQ(window.BufferLo, 80.0);
    EXPECT_EQ(window.BufferHi, 99.0);
    EXPECT_DOUBLE_EQ(window.SampleLo, 124.75);
    EXPECT_DOUBLE_EQ(window.SampleHi, 249.5);

    w.X().ZoomTo(-50.0, 200.0);
    EXPECT_FALSE(w.X().GetCanZoomOut()) << "a window that shows every buffer";
}

// X ticks of their own (0 to 1 over 100 buffers): the window is converted into buffers, and a
// step never falls below one buffer.
TEST(WaterfallAxes, XTicksOfTheirOwnMapOntoBuffers) {
    TAxesWaterfall w;
    w.X().SetSamples(100);
    w.X().GetMax()->GetTick()->SetAutoScale(false);
    w.X().GetMax()->GetTick()->SetValue(1.0);
    w.Paint();
    ASSERT_EQ(w.X().GetTickFull(), (TKSValuePair{0.0, 1.0}));
    w.X().ZoomTo(0.2, 0.4);
    EXPECT_DOUBLE_EQ(w.X().GetMinSample(), 19.8);
    EXPECT_DOUBLE_EQ(w.X().GetMaxSample(), 39.6);

    w.X().ZoomTo(0.5, 0.5 + 2.5 / 99.0);
    w.Paint();
    EXPECT_DOUBLE_EQ(w.X().GetStep(), 1.0 / 99.0);
}

// On a 48 kHz spectrum a Y step never spans less than one sample's frequency width.
TEST(WaterfallAxes, YStepCoversAtLeastOneSample) {
    TAxesWaterfall w;
    w.Announce(TPWStartSpectrumOperation(48000.0));
    w.Y().ZoomTo(1.0, 1.0 + 2.5 * 24.0 / 499.0);
    w.Paint();
    EXPECT_DOUBLE_EQ(w.Y().GetStep(), 24.0 / 499.0);
}

// A narrowing is kept at 2 buffers (or samples, counted in data units, whatever the ticks write);
// a widening and a narrowing that stays wider pass unchanged.
TEST(WaterfallAxes, ZoomFactorKeepsTwoSamples) {
    TAxesWaterfall w;
    w.Announce(TPWStartSpectrumOperation(48000.0));
    struct TCase {
        double Range, Factor, Expected;
    };
    for (const TCase& c : {TCase{10.0, 0.1, 0.2}, TCase{10.0, -0.1, -0.2}, TCase{10.0, 0.5, 0.5},
                           TCase{10.0, 2.0, 2.0}, TCase{1.0, 0.9, 2.0}}) {
        double factor = c.Factor;
        w.X().AdjustZoomFactor(c.Range, factor);
        EXPECT_DOUBLE_EQ(factor, c.Expected) << c.Range << " x " << c.Factor;
    }
    double factor = 0.001; // 24 kHz * 0.001: half a sample
    w.Y().AdjustZoomFactor(24.0, factor);
    EXPECT_DOUBLE_EQ(factor * 24.0, 2.0 * 24.0 / 499.0);
    factor = 0.1; // about 50 samples
    w.Y().AdjustZoomFactor(24.0, factor);
    EXPECT_EQ(factor, 0.1);
}

// Repeated zooming in, by the axis's ZoomIn or by wheel notches, stops at 2 buffers and then
// refuses to go on; also where the ticks write other values (0 to 1 over the 512 buffers).
TEST(WaterfallAxes, ZoomingInStopsAtTwoBuffers) {
    const std::vector<std::pair<const char*, std::function<void(TAxesWaterfall&)>>> ways = {
        {"ZoomIn", [](TAxesWaterfall& w) { w.X().ZoomIn(); }},
        {"wheel", [](TAxesWaterfall& w) {
             const TRect view = w.Waterfall.GetDataViewRect();
             w.X().MouseWheelZoomInt({view.Left + view.Width() / 3, view.Top + 5}, KSWheelUpFactor);
         }}};
    for (const bool ownTicks : {false, true})
        for (const auto& [name, zoomIn] : ways) {
            SCOPED_TRACE(std::string(name) + (ownTicks ? ", own ticks" : ""));
            TAxesWaterfall w;
            if (ownTicks) {
                w.X().GetMax()->GetTick()->SetAutoScale(false);
                w.X().GetMax()->GetTick()->SetValue(1.0);
            }
            w.Paint();
            ASSERT_TRUE(w.X().GetCanZoomIn());
            for (int i = 0; i < 200; ++i)
                zoomIn(w);
            EXPECT_NEAR(w.X().GetMaxSample() - w.X().GetMinSample(), 2.0, 1e-9);
            EXPECT_GE(w.X().GetMinSample(), 0.0);
            EXPECT_LE(w.X().GetMaxSample(), 511.0);
            EXPECT_FALSE(w.X().GetCanZoomIn());
        }
}

TEST(WaterfallAxes, CanZoomInOnlyAboveTwoBuffers) {
    TAxesWaterfall w;
    w.X().ZoomTo(10.0, 12.0);
    EXPECT_FALSE(w.X().GetCanZoomIn());
    w.X().ZoomTo(10.0, 12.5);
    EXPECT_TRUE(w.X().GetCanZoomIn());
    w.X().ZoomOff();
    w.X().SetSamples(3);
    EXPECT_FALSE(w.X().GetCanZoomIn()) << "a history of 3 buffers spans 2";
    w.X().SetSamples(4);
    EXPECT_TRUE(w.X().GetCanZoomIn());
}

// Where the ticks write other values, a window brought to 2 buffers comes out a rounding error off
// them; zooming in still ends there, off the centre of the history too.
TEST(WaterfallAxes, TwoBuffersAfterRoundingStillStopZooming) {
    for (const double ticks : {0.3, 0.77, 1.3, 2.9, 7.1, 1000.0 / 3.0})
        for (const double from : {0.0, 0.13, 0.41}) {
            SCOPED_TRACE(std::to_string(ticks) + " from " + std::to_string(from));
            TAxesWaterfall w;
            w.X().GetMax()->GetTick()->SetAutoScale(false);
            w.X().GetMax()->GetTick()->SetValue(ticks);
            w.X().ZoomTo(ticks * from, ticks * (from + 0.35));
            for (int i = 0; i < 60; ++i)
                w.X().ZoomIn();
            EXPECT_NEAR(w.X().GetMaxSample() - w.X().GetMinSample(), 2.0, 1e-9);
            EXPECT_FALSE(w.X().GetCanZoomIn());
        }
}

// A drag on the zoomed X axis moves the visible buffers with the mouse, and stops at the oldest.
TEST(WaterfallAxes, DragOnTheAxisPansTheBuffers) {
    TAxesWaterfall w;
    w.X().SetSamples(101);
    w.Paint();
    w.X().ZoomTo(40.0, 60.0);
    const TRect view = w.Waterfall.GetDataViewRect();
    const TRect axis = w.X().GetDrawRect();
    const int32_t y = (axis.Top + axis.Bottom) / 2;
    bool handled = false;
    w.X().MouseDown(mbLeft, {}, view.Left + 100, y, true, handled);
    EXPECT_TRUE(handled);
    const double buffersPerPixel = 20.0 / (view.Width() - 1);
    w.X().MouseMove({}, view.Left + 150, y, handled);
    EXPECT_NEAR(w.X().GetMinSample(), 40.0 - 50 * buffersPerPixel, 1e-9);
    EXPECT_NEAR(w.X().GetMaxSample(), 60.0 - 50 * buffersPerPixel, 1e-9);
    w.X().MouseMove({}, view.Right + 2 * view.Width(), y, handled); // beyond 40 buffers
    EXPECT_EQ(w.X().GetMinSample(), 0.0);
    EXPECT_NEAR(w.X().GetMaxSample(), 20.0, 1e-9);
    w.X().MouseUp(mbLeft, {}, view.Right + 2 * view.Width(), y, true);
}
