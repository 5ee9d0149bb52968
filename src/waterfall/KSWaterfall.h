#pragma once
// The waterfall: a stream of equal-sized buffers (spectra, typically) shown as a scrolling image,
// one line of colour per buffer, the newest at one edge. Buffers come from any thread through
// Data or the input pin; a refresh tick takes them into the history and repaints, so data never
// paints directly.
// Thread contract: Data's operations, AddBuffer, SetBuffer(Int), Clear, GetIntData, GetDrawData
// and pin deliveries from any thread; everything else on the UI thread. The buffers' data section
// is taken before their pending lock, never the other way round.

#include "KSWaterfallBuffers.h"
#include "KSWaterfallData.h"
#include "KSWaterfallPicture.h"
#include "overlays/KSDataChart.h"

#include <atomic>
#include <memory>

class TKSPWComboRealIntMatrixSinkPin;
class TKSWaterfallCursorLinks;
class TKSWaterfallCursors;
class TKSWaterfallLegendView;
class TKSWaterfallMarkerGroups;
class TKSWaterfallTextLabels;
class TKSWaterfallDataView;
class TKSWaterfallDisplayLevelView;
class TKSWaterfallXAxis;
class TKSWaterfallYAxis;
class IPWNotifyOperation;

// The pages of the waterfall's properties editor, where a click opens it.
enum TKSWaterfallPropertiesStartPage : int32_t {
    wpspMarkerGroups,
    wpspCursors,
    wpspCursorLinks,
    wpspLabels,
    wpspAxis,
    wpspLevels
};

// The display side: axes, orientation; the title reads "Waterfall". A chart, so it zooms, pans
// and takes the mouse as the scope does.
class TKSBasicWaterfall : public TKSDataChart {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSBasicWaterfall(QWidget* parent = nullptr);
    ~TKSBasicWaterfall() override;

    TKSWaterfallXAxis* GetXAxis() const { return XAxis.get(); }
    TKSWaterfallYAxis* GetYAxis() const { return YAxis.get(); }
    bool GetVertical() const { return Vertical; }
    void SetVertical(bool value);
    bool IsVertical() const override { return Vertical; }

protected:
    // The X axis's Samples and Reversed changed.
    virtual void SamplesChanged() {}
    virtual void ReversedChanged() {}

private:
    std::unique_ptr<TKSWaterfallXAxis> XAxis;
    std::unique_ptr<TKSWaterfallYAxis> YAxis;
    bool Vertical = false;
};

// The waterfall component: the display with its buffer history, data object, pins and overlays.
class TKSWaterfall : public TKSBasicWaterfall {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSWaterfall(QWidget* parent = nullptr);
    ~TKSWaterfall() override;

    TKSWaterfallData* GetData() const { return Data.get(); }
    TKSPWComboRealIntMatrixSinkPin* GetInputPin() const { return InputPin.get(); }
    TKSWaterfallDataView* GetDataView() const;
    // The level bar beside the data view, with the colours of the picture.
    TKSWaterfallDisplayLevelView* GetLevels() const { return Levels.get(); }
    TKSWaterfallLegendView* GetLegend() const { return Legend.get(); }
    // Markers at (buffer, sample) places: a relative group's markers scroll with the picture.
    TKSWaterfallMarkerGroups* GetMarkerGroups() const { return MarkerGroups.get(); }
    TKSDisplayMarkerGroups* GetDisplayMarkerGroups() const override;
    // Cursors send what lies under them through their output pins after each paint.
    TKSWaterfallCursors* GetCursors() const { return Cursors.get(); }
    TKSWaterfallCursorLinks* GetCursorLinks() const { return CursorLinks.get(); }
    TKSDisplayCursors* GetDisplayCursors() const override;
    TKSDisplayCursorLinks* GetDisplayCursorLinks() const override;
    TKSWaterfallTextLabels* GetLabels() const { return Labels.get(); }
    // The picture moved by shift buffers: relative markers follow their buffers.
    void PictureScrolled(uint32_t shift);
    // Cursors, cursor links, markers and labels bind the axes a form named.
    void Loaded() override;
    // The level caption's click its handler left unhandled: the properties at the levels page;
    // an axis title button's: at the axes page.
    void DoColorChannelClick(int32_t index) { DoLegendClick(wpspLevels, index); }
    void DoAxisClick(bool xAxis, int32_t index) override;
    TKSWaterfallBuffers& GetBuffers() const { return *Buffers; }

    // A copy of the buffer joins the newest; from any thread.
    void AddBuffer(const IKSRealBuffer& buffer) { Buffers->AddBuffer(buffer); }
    // Replaces buffer index (0 = the oldest); ERangeError ("Index out of range = N") where none is.
    void SetBuffer(uint32_t index, const IKSRealBuffer& buffer) { Buffers->SetBuffer(index, buffer); }
    bool SetBufferInt(uint32_t index, const IKSRealBuffer& buffer) {
        return Buffers->SetBufferInt(index, buffer);
    }
    // Drops every buffer (while held, when the hold ends); the picture starts over.
    void Clear();
    TKSRealBufferArray GetIntData() { return Buffers->GetIntData(); }
    TKSRealBufferArray GetDrawData() const { return Buffers->GetDrawData(); }
    int32_t GetBuffersCount() const { return Buffers->GetBuffersCount(); }

    // The rate the last stream announced, 10000 when none did.
    double GetSampleRate() const;
    double GetStoredSampleRate() const { return SampleRate.load(std::memory_order_acquire); }
    void SetStoredSampleRate(double value) { SampleRate.store(value, std::memory_order_release); }
    bool IsFrequencyDomain() const { return FrequencyDomain.load(std::memory_order_acquire); }
    bool IsIntensityDomain() const { return IntensityDomain.load(std::memory_order_acquire); }
    // Half the sample rate in units of 10^e Hz, e = 3 * trunc(log10(rate) / 3): the top of the Y
    // axis's frequency ticks. Kept for the rate it was computed for, so a stream of another rate
    // (or a new Data.SampleRate) is never shown with the old one. UI thread.
    double CalcMaxFreq() const;

    // The colour levels: the running extremes while autoscaling, else the fixed range.
    double GetCurrentMinLevel() const;
    double GetCurrentMaxLevel() const;
    // What the picture looks like besides its data.
    TKSWaterfallLook GetLook() const;
    // The colour of a value from the lowest level within the level range.
    TAlphaColor ValueToColorGBR(double value, double range) const;
    // Takes whether a clear asked the picture to start over.
    bool TakePictureReset() { return PictureReset.exchange(false, std::memory_order_acq_rel); }

    // The picture is coloured again at the next paint; also follows the display's Hold.
    void RepopulateView() override;
    // Held while the display's Hold is on or a rubber band is being drawn over the picture.
    bool GetHold() const override;
    // Tells the buffers (on any thread) whether the history is held.
    void UpdateHeld();
    // The colour of a level, clamped into the current level range, as the level bar shows it.
    TAlphaColor LevelColorOf(double value) const;

    // Lookups by the axes' values (X: buffers, Y: samples), under the buffers' data section.
    // The value at (x, y): -100000 outside the axes' full ranges, defaultValue past the newest
    // buffer.
    double GetValueAtScale(double x, double y, double defaultValue) const;
    // A copy of the buffer at x; null where no buffer lies.
    IKSRealBuffer GetBufferAtXScale(double x) const;
    // The time course of the sample at y, one value per buffer, oldest first (NaN where a buffer
    // is shorter); empty where no sample lies.
    IKSRealBuffer GetBufferAtYScale(double y) const;

    // The painted picture's values as a grid: a column per buffer in the X axis's window, a row
    // per sample in the Y axis's, both at their data positions (buffer and sample indices); the
    // corner cell is "Sample \ Buffer".
    std::optional<std::string> GetVisibleDataCsv() const override;

protected:
    void SamplesChanged() override;
    // The %Z of a label format: the level under the point, as the level axis writes it.
    std::string GetLabelCodeText(char code, TPoint point, double X, double Y) const override;
    void ReversedChanged() override;
    void PaintToCanvasRgn(QImage& bitmap, TDKCanvas& canvas, const TRect& rect, const TDKRegion& region,
                          bool ForImage) override;
    void Print(QPrinter& printer) override;

private:
    // Each cursor's pins send the buffer and the time course under it.
    void UpdateCursorsData();
    bool SinkDispatch(const IPWNotifyOperation& operation);
    void AddMatrixRow(uint32_t row, const IKSRealBuffer& buffer);

    std::unique_ptr<TKSWaterfallData> Data;
    std::unique_ptr<TKSPWComboRealIntMatrixSinkPin> InputPin;
    std::unique_ptr<TKSWaterfallMarkerGroups> MarkerGroups;
    std::unique_ptr<TKSWaterfallCursors> Cursors;
    std::unique_ptr<TKSWaterfallCursorLinks> CursorLinks;
    std::unique_ptr<TKSWaterfallTextLabels> Labels;
    std::unique_ptr<TKSWaterfallLegendView> Legend;
    std::unique_ptr<TKSWaterfallDisplayLevelView> Levels;
    std::atomic<double> SampleRate = 0.0;
    std::atomic<bool> FrequencyDomain = false;
    std::atomic<bool> IntensityDomain = false;
    mutable double MaxFreqRate = 0.0; // the rate MaxFreq was computed for (UI thread)
    mutable double MaxFreq = 0.0;
    std::atomic<bool> PictureReset = false;
    std::atomic<bool> Held = false;               // the display's Hold, for the buffers on other threads
    std::unique_ptr<TKSWaterfallBuffers> Buffers; // made last
};
