#pragma once
// The demo's "Spectrum" tab: the spectrogram of the spectrum source as a waterfall, and beside it
// a small scope, turned so its X runs up the screen as the waterfall's bins do, showing the
// spectrum under the waterfall's cursor: the cursor's output pin feeds the scope's channel. A
// relative marker group flags the 5 kHz tone once a second; its markers, joined by a line, scroll
// away with the spectra they were placed on.
// Thread contract: UI thread; the spectrum source's worker feeds the waterfall's pin.

#include "DemoSpectrumSource.h"

#include <QTimer>
#include <QWidget>

class TKSScope;
class TKSWaterfall;
class TKSWaterfallMarkerGroup;

class TDemoSpectrumTab : public QWidget {
public:
    explicit TDemoSpectrumTab(QWidget* parent = nullptr);

    TKSWaterfall& GetWaterfall() const { return *Waterfall; }
    TKSScope& GetSlice() const { return *Slice; }
    // Starts the spectrum source and the tone markers.
    void Start();
    // The tab as it shows now.
    QImage RenderImage();

private:
    void MarkTone();

    TKSWaterfall* Waterfall;
    TKSScope* Slice;
    TKSWaterfallMarkerGroup* Tone = nullptr;
    QTimer ToneTimer;
    TDemoSpectrumSource Source; // last: stops feeding before the displays go
};
