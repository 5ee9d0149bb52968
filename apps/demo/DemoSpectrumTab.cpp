#include "DemoSpectrumTab.h"

#include "KSScope.h"
#include "KSWaterfall.h"

#include <QHBoxLayout>

namespace {

constexpr double ToneHz = 5'000.0;
constexpr double BinHz = TDemoSpectrumSource::Rate / TDemoSpectrumSource::Window;

// The spectrogram: the newest 512 spectra, coloured over the levels they reach, with a cursor
// halfway along the history.
void SetUpWaterfall(TKSWaterfall& waterfall) {
    waterfall.SetColor(0xFF101820);
    waterfall.GetTitle()->SetText("Spectrum");
    TKSAdditionalDisplayTitle* sub = waterfall.GetTitle()->GetAdditionalTitles()->Add()->GetTitle();
    sub->SetText("51,200 samples/s, 100 spectra/s of 1,024 bins in dB: a chirp from 1 to 20 kHz, 5 kHz, "
                 "pulses at 12.5 kHz");
    sub->GetFont()->SetSize(10);
    sub->GetFont()->SetStyle(0);
    sub->GetFont()->SetColor(0xFFB0C4DE);
    waterfall.GetXAxis()->SetSamples(512);
    waterfall.GetXAxis()->GetAxisLabel()->SetText("Spectra (oldest at the left)");
    waterfall.GetLevels()->GetLevelLabel()->SetText("Level (dB)");
    TKSWaterfallCursor* cursor = waterfall.GetCursors()->Add();
    cursor->SetName("Slice");
    cursor->SetColor(0xFFFFFFFF);
    cursor->GetPosition()->SetX(128.0);
}

// The spectrum under the cursor: X (the bins, up the screen beside the waterfall's) against level.
void SetUpSlice(TKSScope& slice) {
    slice.SetVertical(true);
    // Each paint of the waterfall sends one spectrum: the trace keeps the newest.
    slice.SetSizeLimit(TDemoSpectrumSource::Bins);
    slice.SetColor(0xFF101820);
    slice.GetTitle()->SetText("At the cursor");
    // Bin 0 at the bottom and the levels rising to the right, as beside the waterfall.
    slice.GetXAxis()->SetReversed(true);
    slice.GetXAxis()->GetAxisLabel()->SetText("Bin");
    TKSScopeYAxis& level = *slice.GetYAxis();
    level.GetAxisLabel()->SetText("dB");
    level.GetAutoScaling()->SetEnabled(false);
    level.GetMin()->SetValue(-120.0);
    level.GetMax()->SetValue(0.0);
    level.SetReversed(true);
    TKSScopeChannel& channel = *slice.GetChannels()->GetItem(0);
    channel.SetName("Slice");
    channel.SetColor(0xFFFFFF00);
}

} // namespace

TDemoSpectrumTab::TDemoSpectrumTab(QWidget* parent)
    : QWidget(parent), Waterfall(new TKSWaterfall), Slice(new TKSScope) {
    SetUpWaterfall(*Waterfall);
    SetUpSlice(*Slice);
    Waterfall->GetCursors()->GetItem(0)->GetXOutputPin()->Connect(
        *Slice->GetChannels()->GetItem(0)->GetInputPin());
    Tone = Waterfall->GetMarkerGroups()->Add();
    Tone->SetName("5 kHz tone");
    Tone->GetLine()->SetVisible(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Waterfall, 3);
    layout->addWidget(Slice, 1);
    Source.GetPin().Connect(*Waterfall->GetInputPin());
    connect(&ToneTimer, &QTimer::timeout, this, [this] { MarkTone(); });
}

void TDemoSpectrumTab::Start() {
    Source.Start();
    ToneTimer.start(1000);
}

// A marker on the newest spectrum at the tone's bin.
void TDemoSpectrumTab::MarkTone() {
    const int32_t newest = Waterfall->GetBuffersCount() - 1;
    if (newest < 0)
        return;
    TKSWaterfallMarker* marker = Tone->GetMarkers()->Add();
    marker->GetPosition()->SetPoint({Waterfall->GetXAxis()->DataToScaleTick(double(newest)),
                                     Waterfall->GetYAxis()->SampleToScale(ToneHz / BinHz)});
}

QImage TDemoSpectrumTab::RenderImage() {
    return grab().toImage();
}
