#include "DemoWindow.h"

#include "KSWaterfall.h"
#include "channels/KSChannelLinks.h"
#include "overlays/KSCursorChannelLink.h"
#include "overlays/KSCursorLink.h"
#include "overlays/KSDisplayTextLabel.h"
#include "overlays/KSDisplayZone.h"
#include "overlays/KSScopeMarkers.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr double RecordRate = 1'000'000.0;
constexpr uint32_t RecordBlock = 1'000'000;
// Where FillRecord puts its features, in seconds.
constexpr double BurstOffset = 0.5;
constexpr double StepTime = 7.3;

void SetUpLook(TKSScope& scope, const char* title, const char* subtitle) {
    // A new scope holds one channel; the demo makes its own, named, so the legend lists only those.
    scope.GetChannels()->Delete(0);
    scope.SetColor(0xFF101820);
    scope.GetTitle()->SetText(title);
    TKSAdditionalDisplayTitle* sub = scope.GetTitle()->GetAdditionalTitles()->Add()->GetTitle();
    sub->SetText(subtitle);
    sub->GetFont()->SetSize(10);
    sub->GetFont()->SetStyle(0);
    sub->GetFont()->SetColor(0xFFB0C4DE);
    TKSScopeYAxis* y = scope.GetYAxis();
    y->GetAxisLabel()->SetText("Amplitude (V)");
    y->GetMinorTicks()->SetCount(4);
    TKSScopeXAxis* x = scope.GetXAxis();
    x->SetTicksMode(atmTime);
    x->GetMinorTicks()->SetCount(4);
    x->GetDataView()->GetLines()->GetPen()->SetColor(0xFF305030);
    TKSScopeDataView* view = scope.GetDataView();
    view->GetBackground()->SetUseControlColor(false);
    view->GetBackground()->SetColor(0xFF000000);
    // The trace under the mouse is drawn highlighted, with its hit point and values.
    scope.GetHighlighting()->GetChannels()->SetHiglightFromMouse(true);
    scope.GetHighlighting()->GetMouseHitPoint()->GetPointLabel()->SetVisible(true);
    scope.OnDataToolTip = [](TKSDataDisplay* sender, TKSRealPoint, TKSRealPoint value, std::string& text) {
        const auto& chart = static_cast<const TKSScope&>(*sender);
        text = chart.GetXValueText(value.X) + " " + chart.GetXAxis()->GetAxisLabelText() + "\n" +
               chart.GetYValueText(value.Y) + " V";
    };
}

// Returns the generator's channels, after the scope's own first one.
std::vector<TKSScopeChannel*> SetUpLive(TKSScope& scope, TDemoSignalGenerator& generator) {
    SetUpLook(scope, "KScope demo", "4 channels x 100,000 samples/s: sine, square, noise, chirp");
    // The newest two seconds of each channel; Y follows the data.
    scope.SetSizeLimit(200'000);
    scope.GetYAxis()->GetAutoScaling()->SetEnabled(true);
    TKSScopeChannels& channels = *scope.GetChannels();
    const char* names[] = {"Sine", "Square", "Noise", "Chirp"};
    std::vector<TKSScopeChannel*> added;
    for (size_t i = 0; i < TDemoSignalGenerator::Count; ++i) {
        TKSScopeChannel& channel = *channels.Add();
        channel.SetName(names[i]);
        generator.GetPin(i).Connect(*channel.GetInputPin());
        added.push_back(&channel);
    }
    return added;
}

// Crossings as white rings filled black: the traces' own colours would hide them on the dense
// record and on the noise.
void MarkCrossings(TKSScopeCursor& cursor, TKSScopeChannel* channel) {
    TKSDisplayCursorChannelLink& link = *cursor.GetChannels()->Add(channel);
    link.SetUseChannelColor(false);
    link.SetSize(4);
    link.GetPen()->SetColor(0xFFFFFFFF);
    link.GetBrush()->SetColor(0xFF000000);
    link.GetBrush()->SetKind(bkSolid);
}

// A cross-hair over the stacked traces: its vertical line marks all four, its horizontal line only
// the sine (the noise trace would be crossed at every other sample).
void AddLiveCrossHair(TKSScope& scope) {
    TKSScopeCursor& cursor = *scope.GetCursors()->Add();
    cursor.SetName("Cross-hair");
    cursor.SetKind(ckBoth);
    cursor.GetPosition()->SetX(1000.0); // ms: the middle of the two-second window
    cursor.GetPosition()->SetY(3.4);
    for (TKSScopeChannel* channel : *scope.GetChannels())
        MarkCrossings(cursor, channel);
}

// Samples first … first + count - 1 of the record at 1 MHz: a 50 Hz hum whose level drifts, a
// little noise, once a second a 2 ms burst of a 20 kHz tone (a band at full view, a sine when
// zoomed in) and a step at 7.3 s. Each block is made on its own, so a writer thread can stream it.
void FillRecord(double* y, uint64_t first, uint32_t count) {
    constexpr double TwoPi = 2.0 * std::numbers::pi;
    std::mt19937 random(uint32_t(first / RecordBlock) + 7);
    std::normal_distribution<double> noise(0.0, 0.02);
    for (uint32_t k = 0; k < count; ++k) {
        const double t = double(first + k) / RecordRate;
        double v = 0.6 * std::sin(TwoPi * 50.0 * t) * (1.0 + 0.3 * std::sin(TwoPi * 0.2 * t)) + noise(random);
        if (std::fmod(t, 1.0) >= BurstOffset && std::fmod(t, 1.0) < BurstOffset + 0.002)
            v += 0.5 * std::sin(TwoPi * 20'000.0 * t);
        if (t >= StepTime)
            v += 0.25;
        y[k] = v;
    }
}

QString RecordTitle(uint32_t samples) {
    return QLocale(QLocale::English).toString(samples) + " samples";
}

TKSScopeChannel* SetUpRecord(TKSScope& scope) {
    SetUpLook(scope, "Recorded trace", "1 MHz: drag to zoom, wheel to zoom, undo to go back");
    TKSScopeChannel& channel = *scope.GetChannels()->Add();
    channel.SetName("Record");
    channel.SetColor(0xFF40C0FF); // apart from the green of the highlight
    channel.GetData()->SetSampleRate(RecordRate);
    return &channel;
}

// A live channel link: the space between the sine and the square shaded, faint so that the traces
// stay in front.
void AddLiveLink(TKSScope& scope, TKSScopeChannel& sine, TKSScopeChannel& square) {
    TKSDisplayChannelLink& link = *scope.GetChannelLinks()->Add();
    link.SetName("Sine to square"); // its legend line
    link.SetFirstChannel(&sine);
    link.SetSecondChannel(&square);
    link.SetChannelLinkMode(clmZone);
    link.GetBrush()->SetColor(0x4000A0A0);
}

// The record's overlays, placed by PlaceRecordOverlays (their X follows the axis's time unit): a group
// of down-pointing flags over the bursts, labelled with their time and draggable; an ellipse
// around the step that highlights the record's samples inside it; a label naming the step.
TKSScopeMarkerGroup* AddBurstMarkers(TKSScope& scope) {
    TKSScopeMarkerGroup* group = scope.GetMarkerGroups()->Add();
    group->SetName("Bursts");
    group->SetShape(msTriangleAbove);
    group->GetPen()->SetColor(0xFFFFFFFF);
    group->GetBrush()->SetColor(0xFFFF8C00);
    group->SetCanDrag(true);
    TKSMarkerGroupLabel& label = *group->GetLabels();
    label.GetPosition()->SetCoordinateMode(cmoCenterTop);
    label.GetPosition()->SetCX(0);
    label.GetFont()->SetColor(0xFFFFD080);
    label.GetFont()->SetSize(8);
    return group;
}

TKSDisplayEllipticZone* AddStepZone(TKSScope& scope, TKSScopeChannel& channel) {
    TKSDisplayEllipticZone& zone = *scope.GetEllipses()->Add();
    zone.SetName("Step");
    zone.GetPen()->SetColor(0xFFFFD000);
    zone.GetBrush()->SetColor(0x30FFD000);
    TKSDisplayZoneChannelLink& link = *zone.GetChannels()->Add(&channel);
    link.GetHighlighting()->SetEnabled(true);
    link.GetHighlighting()->SetColor(0xFFFFD000);
    return &zone;
}

TKSScopeTextLabel* AddStepLabel(TKSScope& scope) {
    TKSScopeTextLabel& label = *scope.GetLabels()->Add();
    label.SetName("step");
    label.GetFont()->SetColor(0xFFFFD000);
    label.GetFont()->SetSize(11);
    return &label;
}

// Two vertical cursors on the record's trace, joined by a measurement line above the trace and
// a shaded band between them; RecordLoaded places them.
std::pair<TKSScopeCursor*, TKSScopeCursor*> AddRecordCursors(TKSScope& scope, TKSScopeChannel& channel) {
    const auto add = [&](const char* name) {
        TKSScopeCursor* cursor = scope.GetCursors()->Add();
        cursor->SetName(name);
        MarkCrossings(*cursor, &channel);
        return cursor;
    };
    TKSScopeCursor* begin = add("Begin");
    TKSScopeCursor* end = add("End");
    TKSScopeCursorLink& link = *scope.GetCursorLinks()->Add();
    link.SetName("Span");
    link.SetBeginCursor(begin);
    link.SetEndCursor(end);
    link.GetMeasurementLine()->SetY(85.0);
    link.GetSelection()->SetVisible(true);
    return {begin, end};
}

std::string XText(const TKSScope& scope, double x) {
    return scope.GetXValueText(x) + " " + scope.GetXAxis()->GetAxisLabelText();
}

} // namespace

TDemoWindow::TDemoWindow()
    : Tabs(new QTabWidget(this)), Live(new TKSScope), Record(new TKSScope), Spectrum(new TDemoSpectrumTab),
      Elements(new TDemoElementsTab), Readout(new QLabel), ZoneReadout(new QLabel) {
    setWindowTitle("KScope demo");
    const std::vector<TKSScopeChannel*> sources = SetUpLive(*Live, Generator);
    AddLiveLink(*Live, *sources[0], *sources[1]);
    AddLiveCrossHair(*Live);
    RecordChannel = SetUpRecord(*Record);
    std::tie(SpanBegin, SpanEnd) = AddRecordCursors(*Record, *RecordChannel);
    Bursts = AddBurstMarkers(*Record);
    StepZone = AddStepZone(*Record, *RecordChannel);
    StepLabel = AddStepLabel(*Record);
    Record->GetCursors()->OnPositionChange = [this](TKSDataDisplay*, int32_t, TKSRealPoint, TKSRealPoint) {
        ShowSpanReadout();
    };
    Tabs->addTab(Live, "Live");
    Tabs->addTab(Record, QString());
    Tabs->addTab(Spectrum, "Spectrum");
    Tabs->addTab(Elements, "Elements");
    LoadRecord(SmallRecord);
    setCentralWidget(Tabs);
    statusBar()->addWidget(Readout, 1);
    statusBar()->addPermanentWidget(ZoneReadout);
    // A zoom may also put the display on hold (Zooming.HoldOnZoom).
    Spectrum->GetWaterfall().OnZoomChanged = [this](TKSDataDisplay*, TKSZoomOperation, const TKSRealRanges&) {
        UpdateActions();
    };
    for (TKSScope* scope : {Live, Record}) {
        scope->OnOverChannel = [this, scope](TKSDataDisplay*, int32_t channel, int32_t, int32_t,
                                             TKSRealPoint value) {
            ShowReadout(*scope, channel, value.X, value.Y);
        };
        scope->OnLeaveChannel = [this](TKSDataDisplay*) { Readout->clear(); };
        // A zoom may also put the display on hold (Zooming.HoldOnZoom).
        scope->OnZoomChanged = [this](TKSDataDisplay*, TKSZoomOperation, const TKSRealRanges&) {
            UpdateActions();
        };
    }
    AddActions();
    // The ellipse's count belongs to the record.
    ZoneReadout->setVisible(false);
    connect(Tabs, &QTabWidget::currentChanged, this, [this] {
        UpdateActions();
        ZoneReadout->setVisible(Tabs->currentWidget() == Record);
    });
    resize(1000, 640);
    Generator.Start();
    Spectrum->Start();
}

TDemoWindow::~TDemoWindow() = default;

// The record is written from a thread of its own, block by block, as an acquisition would; the
// scope shows it growing and stays responsive while 800 MB arrive. Its cursors are hidden until
// the record is there: their X follows the axis's time unit, which changes with the length. So do
// the other overlays of the record.
void TDemoWindow::LoadRecord(uint32_t samples) {
    RecordWriter = {}; // stops and joins a load under way
    Tabs->setTabText(Tabs->indexOf(Record), RecordTitle(samples));
    Record->ZoomOff();
    for (TKSScopeCursor* cursor : {SpanBegin, SpanEnd})
        cursor->SetVisible(false);
    Bursts->SetVisible(false);
    StepZone->SetVisible(false);
    StepLabel->SetVisible(false);
    ZoneReadout->clear();
    TKSChannelDataHandle data = RecordChannel->GetDataHandle();
    data.Use([](TKSChannelData& d) { d.Clear(); });
    RecordWriter = std::jthread([this, data, samples](std::stop_token stop) {
        std::vector<double> block(RecordBlock);
        for (uint64_t first = 0; first < samples; first += RecordBlock) {
            if (stop.stop_requested())
                return;
            const uint32_t count = uint32_t(std::min<uint64_t>(RecordBlock, samples - first));
            FillRecord(block.data(), first, count);
            if (!data.Use([&](TKSChannelData& d) { d.AddYData(block.data(), count); }))
                return;
        }
        // Queued to the UI thread; dropped when the window has gone by then.
        QMetaObject::invokeMethod(
            this, [this, samples] { RecordLoaded(samples); }, Qt::QueuedConnection);
    });
}

void TDemoWindow::RecordLoaded(uint32_t samples) {
    // A newer load is under way.
    if (RecordChannel->GetData()->GetSize() != samples)
        return;
    // The X axis takes in the whole record.
    Record->RefreshView();
    const TKSScopeXAxis& x = *Record->GetXAxis();
    SpanBegin->GetPosition()->SetX(x.DataToScaleTick(samples / 3.0));
    SpanEnd->GetPosition()->SetX(x.DataToScaleTick(samples * 2.0 / 3.0));
    for (TKSScopeCursor* cursor : {SpanBegin, SpanEnd})
        cursor->SetVisible(true);
    ShowSpanReadout();
    PlaceRecordOverlays(samples);
}

void TDemoWindow::PlaceRecordOverlays(uint32_t samples) {
    const TKSScopeXAxis& x = *Record->GetXAxis();
    const auto tick = [&](double seconds) { return x.DataToScaleTick(seconds * RecordRate); };
    // The flags' tips just over the highest burst peak, where no trace runs.
    double low = 0.0, high = 0.0;
    RecordChannel->GetDrawYMinMax(0, samples - 1, low, high);
    TKSScopeMarkers& flags = *Bursts->GetMarkers();
    flags.Clear();
    for (double t = BurstOffset; t * RecordRate < samples; t += 1.0) {
        TKSScopeMarker& flag = *flags.Add();
        flag.GetPosition()->SetX(tick(t));
        flag.GetPosition()->SetY(high + 0.03 * (high - low));
    }
    // A hundred flags over the long record stand a few pixels apart: smaller, and without labels
    // (zoomed in, the axis tells the time).
    const bool roomy = flags.GetCount() <= 20;
    Bursts->SetSize(roomy ? 5 : 3);
    Bursts->GetLabels()->GetPosition()->SetCY(2 * int32_t(Bursts->GetSize()) + 2); // clear of the triangle
    Bursts->GetLabels()->SetVisible(roomy);
    Bursts->GetLabels()->SetText("%X " + x.GetAxisLabelText());
    Bursts->SetVisible(true);

    // 150 ms either side of the step, from under the trace's lowest to over its highest values
    // there; the label under the ellipse.
    StepZone->GetPoint1()->SetX(tick(StepTime - 0.15));
    StepZone->GetPoint1()->SetY(-0.9);
    StepZone->GetPoint2()->SetX(tick(StepTime + 0.15));
    StepZone->GetPoint2()->SetY(1.05);
    StepZone->SetVisible(true);
    StepLabel->GetPosition()->SetX(tick(StepTime));
    StepLabel->GetPosition()->SetY(-0.97);
    StepLabel->SetVisible(true);

    const uint32_t inside = StepZone->GetChannels()->GetItem(0)->GetData()->GetSize();
    ZoneReadout->setText("Ellipse: " + QLocale().toString(qulonglong(inside)) + " samples");
}

void TDemoWindow::WaitForRecord() {
    if (RecordWriter.joinable())
        RecordWriter.join();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall); // RecordLoaded
}

// Where the record's cursors stand, how far apart they are, and what the samples between them
// measure (computed on every stored sample, not on the drawn trace).
void TDemoWindow::ShowSpanReadout() {
    const double begin = SpanBegin->GetPosition()->GetX();
    const double end = SpanEnd->GetPosition()->GetX();
    const TKSSpanStatistics stats = Record->GetCursorLinks()->GetItem(0)->GetSpanStatistics(*RecordChannel);
    const auto volts = [&](double v) { return Record->GetYValueText(v) + " V"; };
    const std::string text = "Cursors:  " + XText(*Record, begin) + "  to  " + XText(*Record, end) +
                             ",  span " + XText(*Record, std::fabs(end - begin)) + "  |  " +
                             QLocale().toString(qulonglong(stats.Count)).toStdString() + " samples,  min " +
                             volts(stats.Min) + ",  max " + volts(stats.Max) + ",  mean " +
                             volts(stats.Mean) + ",  RMS " + volts(stats.Rms);
    Readout->setText(QString::fromStdString(text));
}

void TDemoWindow::ShowRecord() {
    Tabs->setCurrentWidget(Record);
}

void TDemoWindow::ShowSpectrum() {
    Tabs->setCurrentWidget(Spectrum);
}

void TDemoWindow::ShowElements() {
    Tabs->setCurrentWidget(Elements);
}

TKSDataChart* TDemoWindow::CurrentChart() const {
    return dynamic_cast<TKSDataChart*>(CurrentDisplay());
}

TKSDataDisplay* TDemoWindow::CurrentDisplay() const {
    QWidget* current = Tabs->currentWidget();
    if (current == Spectrum)
        return &Spectrum->GetWaterfall();
    return dynamic_cast<TKSDataDisplay*>(current);
}

void TDemoWindow::AddActions() {
    QToolBar* bar = addToolBar("Navigation");
    // The zoom actions are disabled where no chart shows, so CurrentChart is one when they run.
    Undo = bar->addAction("Undo zoom", [this] { CurrentChart()->UndoZoom(); });
    Redo = bar->addAction("Redo zoom", [this] { CurrentChart()->RedoZoom(); });
    ZoomOff = bar->addAction("Zoom off", [this] { CurrentChart()->ZoomOff(); });
    bar->addSeparator();
    Pan = bar->addAction("Pan", [this](bool on) { CurrentChart()->SetNavigateMode(on ? nmPan : nmZoom); });
    Pan->setCheckable(true);
    // Hold is disabled where no display shows (the elements' host), so CurrentDisplay is one then.
    Hold = bar->addAction("Hold", [this](bool on) { CurrentDisplay()->SetHold(on); });
    Hold->setCheckable(true);
    // The same dialog as the display toolbar's Setup button, at its first page.
    Settings = bar->addAction("Settings...", [this] { CurrentDisplay()->DoLegendClick(0, 0); });
    Settings->setShortcut(QKeySequence("Ctrl+,"));
    bar->addSeparator();
    QAction* huge = bar->addAction("100,000,000-sample record (800 MB)",
                                   [this](bool on) { LoadRecord(on ? HugeRecord : SmallRecord); });
    huge->setCheckable(true);
    UpdateActions();
}

// The actions show the state of the display on the current tab.
void TDemoWindow::UpdateActions() {
    const TKSDataChart* chart = CurrentChart();
    Undo->setEnabled(chart && chart->GetCanUndoZoom());
    Redo->setEnabled(chart && chart->GetCanRedoZoom());
    ZoomOff->setEnabled(chart && chart->IsZoomed());
    Pan->setEnabled(chart);
    Pan->setChecked(chart && chart->GetNavigateMode() == nmPan);
    const TKSDataDisplay* display = CurrentDisplay();
    Hold->setEnabled(display);
    Hold->setChecked(display && display->GetHold());
    Settings->setEnabled(display);
}

void TDemoWindow::ShowReadout(TKSScope& scope, int32_t channel, double x, double y) {
    const std::string text = scope.GetChannels()->GetItem(channel)->GetName() + ":  " + XText(scope, x) +
                             ",  " + scope.GetYValueText(y) + " V";
    Readout->setText(QString::fromStdString(text));
}
