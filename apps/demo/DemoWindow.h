#pragma once
// The demo's main window: a live scope fed by the signal generator and a recorded trace of
// 10,000,000 or 100,000,000 samples to explore, each on its own tab, with navigation actions and a
// readout of the trace under the mouse in the status bar. The live scope has a cross-hair cursor,
// the record two cursors joined by a measurement line, their span read out in the status bar.
// The live sine and square are joined by a shaded channel link; the record flags its bursts with
// markers and rings its step with an ellipse whose contained samples are counted in the status bar.
// A third tab shows a live spectrogram: spectra of a chirp, tones and noise as a waterfall, with
// the spectrum under its cursor in a small scope beside it; a fourth
// a scope and a waterfall drawn as elements of a plain host control.
// Thread contract: UI thread; the generator's worker feeds the live scope's pins, the record's
// writer thread its channel, the spectrum source's worker the waterfall's pin.

#include "DemoElementsTab.h"
#include "DemoSignalGenerator.h"
#include "DemoSpectrumTab.h"

#include <QMainWindow>

#include <cstdint>
#include <thread>

class QAction;
class QLabel;
class QTabWidget;
class TKSDataChart;
class TKSDisplayEllipticZone;
class TKSScopeCursor;
class TKSScopeMarkerGroup;
class TKSScopeTextLabel;
class TKSWaterfall;

class TDemoWindow : public QMainWindow {
public:
    TDemoWindow();
    ~TDemoWindow() override;

    TKSScope& GetLiveScope() const { return *Live; }
    TKSScope& GetRecordScope() const { return *Record; }
    TKSWaterfall& GetSpectrum() const { return Spectrum->GetWaterfall(); }
    TDemoSpectrumTab& GetSpectrumTab() const { return *Spectrum; }
    // Brings the spectrum to the front.
    void ShowSpectrum();
    // Brings the recorded trace to the front.
    void ShowRecord();
    TDemoElementsTab& GetElementsTab() const { return *Elements; }
    // Brings the hosted elements to the front.
    void ShowElements();

    static constexpr uint32_t SmallRecord = 10'000'000;
    static constexpr uint32_t HugeRecord = 100'000'000;
    // Starts writing a record of the given length into the record scope (from a thread).
    void LoadRecord(uint32_t samples);
    // Returns once the record has been written and its cursors placed.
    void WaitForRecord();
    // Writes the span between the record's two cursors into the status bar.
    void ShowSpanReadout();

private:
    // The scope on the current tab; null on the spectrum's and the elements'.
    TKSDataChart* CurrentChart() const;
    // The display on the current tab; null on the elements' host.
    TKSDataDisplay* CurrentDisplay() const;
    void AddActions();
    void UpdateActions();
    void ShowReadout(TKSScope& scope, int32_t channel, double x, double y);
    // The end of a load: places the record's cursors at a third and two thirds of it and shows them.
    void RecordLoaded(uint32_t samples);
    // Flags each burst, rings the step and labels it, and counts the samples in the ring.
    void PlaceRecordOverlays(uint32_t samples);

    QTabWidget* Tabs;
    TKSScope* Live;
    TKSScope* Record;
    TDemoSpectrumTab* Spectrum;
    TDemoElementsTab* Elements;
    QLabel* Readout;
    QLabel* ZoneReadout;
    TKSScopeChannel* RecordChannel = nullptr;
    TKSScopeCursor* SpanBegin = nullptr;
    TKSScopeCursor* SpanEnd = nullptr;
    TKSScopeMarkerGroup* Bursts = nullptr;
    TKSDisplayEllipticZone* StepZone = nullptr;
    TKSScopeTextLabel* StepLabel = nullptr;
    QAction* Undo = nullptr;
    QAction* Redo = nullptr;
    QAction* ZoomOff = nullptr;
    QAction* Pan = nullptr;
    QAction* Hold = nullptr;
    QAction* Settings = nullptr;
    // Members, so that they stop before the scopes (children of the window) go.
    TDemoSignalGenerator Generator;
    std::jthread RecordWriter;
};
