#include "DemoWindow.h"

#include "overlays/KSCursorChannelLink.h"
#include "overlays/KSCursorLink.h"

#include <QAction>
#include <QCoreApplication>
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

void SetUpLook(TKSScope& scope, const char* title, const char* subtitle) {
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

void SetUpLive(TKSScope& scope, TDemoSignalGenerator& generator) {
    SetUpLook(scope, "KScope demo", "4 channels x 100,000 samples/s: sine, square, noise, chirp");
    // The newest two seconds of each channel; Y follows the data.
    scope.SetSizeLimit(200'000);
    scope.GetYAxis()->GetAutoScaling()->SetEnabled(true);
    TKSScopeChannels& channels = *scope.GetChannels();
    const char* names[] = {"Sine", "Square", "Noise", "Chirp"};
    for (size_t i = 0; i < TDemoSignalGenerator::Count; ++i) {
        TKSScopeChannel& channel = *channels.Add();
        channel.SetName(names[i]);
        generator.GetPin(i).Connect(*channel.GetInputPin());
    }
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
        if (std::fmod(t, 1.0) >= 0.5 && std::fmod(t, 1.0) < 0.502)
            v += 0.5 * std::sin(TwoPi * 20'000.0 * t);
        if (t >= 7.3)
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

// Two vertical cursors on the record's trace, joined by a measurement line above the trace and
// a shaded band between them; RecordLoaded places them.
std::pair<TKSScopeCursor*, TKSScopeCursor*> AddRecordCursors(TKSScope& scope, TKSScopeChannel& channel) {
    const auto add = [&] {
        TKSScopeCursor* cursor = scope.GetCursors()->Add();
        MarkCrossings(*cursor, &channel);
        return cursor;
    };
    TKSScopeCursor* begin = add();
    TKSScopeCursor* end = add();
    TKSScopeCursorLink& link = *scope.GetCursorLinks()->Add();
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
    : Tabs(new QTabWidget(this)), Live(new TKSScope), Record(new TKSScope), Readout(new QLabel) {
    setWindowTitle("KScope demo");
    SetUpLive(*Live, Generator);
    AddLiveCrossHair(*Live);
    RecordChannel = SetUpRecord(*Record);
    std::tie(SpanBegin, SpanEnd) = AddRecordCursors(*Record, *RecordChannel);
    Record->GetCursors()->OnPositionChange = [this](TKSDataDisplay*, int32_t, TKSRealPoint, TKSRealPoint) {
        ShowSpanReadout();
    };
    Tabs->addTab(Live, "Live");
    Tabs->addTab(Record, QString());
    LoadRecord(SmallRecord);
    setCentralWidget(Tabs);
    statusBar()->addWidget(Readout, 1);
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
    connect(Tabs, &QTabWidget::currentChanged, this, [this] { UpdateActions(); });
    resize(1000, 640);
    Generator.Start();
}

TDemoWindow::~TDemoWindow() = default;

// The record is written from a thread of its own, block by block, as an acquisition would; the
// scope shows it growing and stays responsive while 800 MB arrive. Its cursors are hidden until
// the record is there: their X follows the axis's time unit, which changes with the length.
void TDemoWindow::LoadRecord(uint32_t samples) {
    RecordWriter = {}; // stops and joins a load under way
    Tabs->setTabText(Tabs->indexOf(Record), RecordTitle(samples));
    Record->ZoomOff();
    for (TKSScopeCursor* cursor : {SpanBegin, SpanEnd})
        cursor->SetVisible(false);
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

TKSScope* TDemoWindow::CurrentScope() const {
    return Tabs->currentWidget() == Record ? Record : Live;
}

void TDemoWindow::AddActions() {
    QToolBar* bar = addToolBar("Navigation");
    Undo = bar->addAction("Undo zoom", [this] { CurrentScope()->UndoZoom(); });
    Redo = bar->addAction("Redo zoom", [this] { CurrentScope()->RedoZoom(); });
    ZoomOff = bar->addAction("Zoom off", [this] { CurrentScope()->ZoomOff(); });
    bar->addSeparator();
    Pan = bar->addAction("Pan", [this](bool on) { CurrentScope()->SetNavigateMode(on ? nmPan : nmZoom); });
    Pan->setCheckable(true);
    Hold = bar->addAction("Hold", [this](bool on) { CurrentScope()->SetHold(on); });
    Hold->setCheckable(true);
    bar->addSeparator();
    QAction* huge = bar->addAction("100,000,000-sample record (800 MB)",
                                   [this](bool on) { LoadRecord(on ? HugeRecord : SmallRecord); });
    huge->setCheckable(true);
    UpdateActions();
}

// The actions show the state of the scope on the current tab.
void TDemoWindow::UpdateActions() {
    const TKSScope& scope = *CurrentScope();
    Undo->setEnabled(scope.GetCanUndoZoom());
    Redo->setEnabled(scope.GetCanRedoZoom());
    ZoomOff->setEnabled(scope.IsZoomed());
    Pan->setChecked(scope.GetNavigateMode() == nmPan);
    Hold->setChecked(scope.GetHold());
}

void TDemoWindow::ShowReadout(TKSScope& scope, int32_t channel, double x, double y) {
    const std::string text = scope.GetChannels()->GetItem(channel)->GetName() + ":  " + XText(scope, x) +
                             ",  " + scope.GetYValueText(y) + " V";
    Readout->setText(QString::fromStdString(text));
}
