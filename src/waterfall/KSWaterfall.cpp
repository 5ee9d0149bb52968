/*
 * Implements the waterfall chart. TKSBasicWaterfall owns the axes and the Vertical setting;
 * TKSWaterfall adds the history buffers, the input pin, markers, cursors, labels, the legend, the
 * level bar and the data view. Input reaches SinkDispatch through the pin: a stream start clears
 * the history, and buffers or matrix rows join it. A paint updates the buffers, draws the views
 * and overlays, then feeds the cursors from the buffers. Lookups by axis values lock the buffers'
 * data section and map scale values to buffer and sample indexes, while Held, FrequencyDomain,
 * IntensityDomain and PictureReset are atomics.
 */
#include "KSWaterfall.h"

#include "KSPWStreamPins.h"
#include "KSWaterfallAxes.h"
#include "KSWaterfallCursors.h"
#include "KSWaterfallDataView.h"
#include "KSWaterfallLegendView.h"
#include "KSWaterfallLevelView.h"
#include "KSWaterfallMarkers.h"
#include "display/KSDataCsv.h"
#include "display/KSDisplayTitle.h"
#include "leveldisplay/KSLevelColors.h"

#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <limits>

// --- TKSBasicWaterfall ---

// The views enter the layout in the order made: (title,) X axis, Y axis; the data view follows.
TKSBasicWaterfall::TKSBasicWaterfall(QWidget* parent) : TKSDataChart(parent) {
    GetTitle()->SetTextDefault("Waterfall");
    // The X axis calls back when its sample count or its reversal changes.
    XAxis = std::make_unique<TKSWaterfallXAxis>(
        *this, [this] { SamplesChanged(); }, [this] { ReversedChanged(); });
    YAxis = std::make_unique<TKSWaterfallYAxis>(*this);
}

TKSBasicWaterfall::~TKSBasicWaterfall() = default;

void TKSBasicWaterfall::SetVertical(bool value) {
    // A new value repopulates the view and requests a recalc.
    GetSetter().Setter(Vertical, value, [this] {
        RepopulateView();
        InvalidateRecalc();
    });
}

const TDKClassProperties& TKSBasicWaterfall::Properties() {
    using T = TKSBasicWaterfall;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSDataChart>("TKSBasicWaterfall")
                                                .Object("XAxis", &T::GetXAxis)
                                                .Object("YAxis", &T::GetYAxis)
                                                .Bool("Vertical", &T::GetVertical, &T::SetVertical, false);
    return table;
}

// --- TKSWaterfall ---

TKSWaterfall::TKSWaterfall(QWidget* parent) : TKSBasicWaterfall(parent) {
    Data = std::make_unique<TKSWaterfallData>(*this);
    // The pin hands each operation to SinkDispatch and returns false whatever SinkDispatch
    // answers.
    InputPin = std::make_unique<TKSPWComboRealIntMatrixSinkPin>(
        this, [this](TPWBasicPin&, TPWDataType, const IPWNotifyOperation& op, TPWNotifyStates) {
            SinkDispatch(op);
            return false;
        });
    MarkerGroups = std::make_unique<TKSWaterfallMarkerGroups>(*this);
    Cursors = std::make_unique<TKSWaterfallCursors>(*this);
    CursorLinks = std::make_unique<TKSWaterfallCursorLinks>(*this, *Cursors);
    Labels = std::make_unique<TKSWaterfallTextLabels>(*this);
    // The layout gives the views their room in the order made: after the axes the legend, then
    // the level bar, then the data view, which takes what is left.
    Legend = std::make_unique<TKSWaterfallLegendView>(*this);
    Levels = std::make_unique<TKSWaterfallDisplayLevelView>(*this);
    DataView = std::make_unique<TKSWaterfallDataView>(*this);
    // The buffers see the hold state only through IsHeld, which reads the Held atomic that
    // UpdateHeld writes. Their capacity starts at the X axis's sample count.
    TKSWaterfallBuffersHost host;
    host.IsHeld = [this] { return Held.load(std::memory_order_acquire); };
    Buffers = std::make_unique<TKSWaterfallBuffers>(std::move(host), GetXAxis()->GetSamples());
    GetYAxis()->SetWaterfall(this);
}

// No delivery starts once the pin is detached; the level bar asks the buffers for its levels, so
// it goes before them.
TKSWaterfall::~TKSWaterfall() {
    InputPin->Detach();
    InputPin.reset();
    Levels.reset();
    // The legend lists the collections and links name cursors: each goes before what it names.
    Legend.reset();
    Labels.reset();
    MarkerGroups.reset();
    CursorLinks.reset();
    Cursors.reset();
    // Buffers go last here; the remaining members are destroyed after this body, in reverse order
    // of declaration.
    Buffers.reset();
}

TKSDisplayMarkerGroups* TKSWaterfall::GetDisplayMarkerGroups() const {
    return MarkerGroups.get();
}

TKSDisplayCursors* TKSWaterfall::GetDisplayCursors() const {
    return Cursors.get();
}

TKSDisplayCursorLinks* TKSWaterfall::GetDisplayCursorLinks() const {
    return CursorLinks.get();
}

void TKSWaterfall::PictureScrolled(uint32_t shift) {
    // A large shift is clamped to INT32_MAX before the int32 conversion; a zero shift does
    // nothing.
    if (shift > 0)
        MarkerGroups->ScrollBy(int32_t(std::min<uint32_t>(shift, INT32_MAX)));
}

void TKSWaterfall::Loaded() {
    TKSBasicWaterfall::Loaded();
    // After the base load, each collection rebuilds its links, with cursor links after cursors and
    // labels last.
    MarkerGroups->PopulateLinks();
    Cursors->PopulateLinks();
    CursorLinks->PopulateLinks();
    for (TKSDisplayTextLabel* label : *Labels)
        label->PopulateLink();
}

TKSWaterfallDataView* TKSWaterfall::GetDataView() const {
    return static_cast<TKSWaterfallDataView*>(DataView.get());
}

void TKSWaterfall::Clear() {
    Buffers->Clear();
    // Flags PictureReset with a release store after the buffers are cleared.
    PictureReset.store(true, std::memory_order_release);
}

double TKSWaterfall::GetSampleRate() const {
    const double rate = GetStoredSampleRate();
    // A stored rate of zero falls back to 10000.0, the same rate a stream start without a rate
    // stores.
    return rate == 0.0 ? 10000.0 : rate;
}

double TKSWaterfall::CalcMaxFreq() const {
    const double rate = GetSampleRate();
    // The value is cached: the maximum frequency is recomputed only when the rate differs from the
    // one it was last computed for.
    if (rate != MaxFreqRate) {
        MaxFreqRate = rate;
        MaxFreq = KSGetMaxFrequency(rate, KSGetUnitExponent(xdFrequency, {}, rate, 0.0));
    }
    return MaxFreq;
}

double TKSWaterfall::GetCurrentMinLevel() const {
    const TKSWaterfallLevelSettings levels = GetLook().Levels;
    // The buffers choose the current minimum from the autoscale flag and the level axis's minimum.
    return Buffers->GetCurrentMinLevel(levels.Autoscale, levels.AxisMin);
}

double TKSWaterfall::GetCurrentMaxLevel() const {
    const TKSWaterfallLevelSettings levels = GetLook().Levels;
    return Buffers->GetCurrentMaxLevel(levels.Autoscale, levels.AxisMax);
}

TKSWaterfallLook TKSWaterfall::GetLook() const {
    TKSWaterfallLook look;
    look.Vertical = IsVertical();
    look.Reversed = GetXAxis()->GetIsReversedDirect();
    look.Background = GetColor();
    // The level bar is made after the data view, which may ask before it exists.
    if (Levels) {
        const TKSLevelAxis& axis = *Levels->GetAxis();
        // A level axis with any scale mode other than smLinear counts as logarithmic.
        look.Levels = {axis.GetAutoscale(), axis.GetMin(), axis.GetMax(), axis.GetScaleMode() != smLinear};
    }
    return look;
}

TAlphaColor TKSWaterfall::ValueToColorGBR(double value, double range) const {
    // Until the level bar exists, colours come from the default palette.
    return Levels ? Levels->ValueToColorGBR(value, range) : KSDefaultPaletteColor(value, range);
}

void TKSWaterfall::RepopulateView() {
    // Held is refreshed before the picture is forced to redraw. The redraw is skipped while no
    // data view exists yet.
    UpdateHeld();
    if (DataView)
        GetDataView()->GetPicture().ForceFullRedraw();
}

bool TKSWaterfall::GetHold() const {
    // Mouse zooming in the data view holds the display, just as the hold setting does.
    return TKSDataDisplay::GetHold() || (DataView && DataView->InMouseZooming());
}

void TKSWaterfall::UpdateHeld() {
    Held.store(GetHold(), std::memory_order_release);
}

TAlphaColor TKSWaterfall::LevelColorOf(double value) const {
    const bool log = Levels->GetAxis()->GetScaleMode() != smLinear;
    const auto scaled = [log](double v) { return log ? KSSlog(v) : v; };
    const double lo = scaled(GetCurrentMinLevel());
    const double hi = scaled(GetCurrentMaxLevel());
    // A range that is not positive becomes 1. For example, linear levels 0 to 100 with value 150
    // clamp to 100 and give ValueToColor(100, 100).
    const double range = hi > lo ? hi - lo : 1.0;
    return Levels->ValueToColor(std::clamp(scaled(value), lo, lo + range) - lo, range);
}

void TKSWaterfall::DoAxisClick(bool xAxis, int32_t) {
    DoLegendClick(wpspAxis, xAxis ? 0 : 1); // the Axes page lists the X axis, then the Y axis
}

std::string TKSWaterfall::GetLabelCodeText(char code, TPoint point, double X, double Y) const {
    // Only code 'Z' is handled here: it gives the level at the point as the level bar's tick text.
    if (code != 'Z')
        return TKSBasicWaterfall::GetLabelCodeText(code, point, X, Y);
    bool valid = false;
    return Levels->GetTickText(GetDataView()->GetIntValueAt(point.X, point.Y, valid));
}

// --- lookups by axis values ---

namespace ks::detail {

// Returned by GetValueAtScale for a position outside either axis's full range, or past the end of
// a buffer's samples.
constexpr double NoValue = -100000.0;

// The index of a position along an axis, or -1 outside the axis's full data range.
int64_t IndexInFull(const TKSDisplayAxis& axis, double position) {
    const TKSValuePair full = axis.GetDataFull();
    // The test is negated so that a NaN position also falls outside, and full ranges in either
    // order are accepted. Inside the range the position rounds to the nearest index, so 3.6 gives
    // 4.
    if (!(position >= std::min(full.Min, full.Max) && position <= std::max(full.Min, full.Max)))
        return -1;
    return std::llrint(position);
}

// The whole positions first ... end - 1 in lo ... hi that index one of count items.
std::pair<int64_t, int64_t> WholePositions(double lo, double hi, int64_t count) {
    if (!(lo <= hi)) // also NaN
        return {0, 0};
    // For example, lo = 2.3, hi = 5.8 and count = 5 give first 3 and end 5, that is positions 3
    // and 4. Both bounds are clamped to 0..count, and end never falls below first.
    const auto first = int64_t(std::clamp(std::ceil(lo), 0.0, double(count)));
    const auto end = int64_t(std::clamp(std::floor(hi) + 1.0, 0.0, double(count)));
    return {first, std::max(first, end)};
}

} // namespace ks::detail

double TKSWaterfall::GetValueAtScale(double x, double y, double defaultValue) const {
    // The data section is held across the whole lookup, so the history cannot change under it.
    // defaultValue answers an X inside the full range but beyond the buffers held so far.
    TPWCriticalSectionLock data(Buffers->GetDataSection());
    const TGVRealBufferList& history = Buffers->GetHistory();
    const int64_t buffer = ks::detail::IndexInFull(*GetXAxis(), GetXAxis()->ScaleToSample(x));
    if (buffer < 0)
        return ks::detail::NoValue;
    if (buffer >= history.GetCount())
        return defaultValue;
    const TKSRealBuffer& samples = *history.GetItem(int32_t(buffer));
    const int64_t sample = ks::detail::IndexInFull(*GetYAxis(), GetYAxis()->ScaleToSample(y));
    return sample >= 0 && sample < int64_t(samples.GetCount()) ? samples.GetItem(uint32_t(sample))
                                                               : ks::detail::NoValue;
}

IKSRealBuffer TKSWaterfall::GetBufferAtXScale(double x) const {
    TPWCriticalSectionLock data(Buffers->GetDataSection());
    const TGVRealBufferList& history = Buffers->GetHistory();
    const int64_t buffer = ks::detail::IndexInFull(*GetXAxis(), GetXAxis()->ScaleToSample(x));
    if (buffer < 0 || buffer >= history.GetCount())
        return nullptr;
    // Copy-constructs the buffer, so the caller keeps its samples after the section is released.
    return std::make_shared<TKSRealBuffer>(*history.GetItem(int32_t(buffer)));
}

IKSRealBuffer TKSWaterfall::GetBufferAtYScale(double y) const {
    TPWCriticalSectionLock data(Buffers->GetDataSection());
    const TGVRealBufferList& history = Buffers->GetHistory();
    const int64_t sample = ks::detail::IndexInFull(*GetYAxis(), GetYAxis()->ScaleToSample(y));
    // Out of range, or with no history, the result is an empty buffer rather than null. A buffer
    // too short for the sample index contributes NaN.
    if (sample < 0 || history.GetCount() == 0)
        return std::make_shared<TKSRealBuffer>();
    auto course = std::make_shared<TKSRealBuffer>(uint32_t(history.GetCount()));
    for (int32_t k = 0; k < history.GetCount(); ++k) {
        const TKSRealBuffer& samples = *history.GetItem(k);
        course->SetItem(uint32_t(k), sample < int64_t(samples.GetCount())
                                         ? samples.GetItem(uint32_t(sample))
                                         : std::numeric_limits<double>::quiet_NaN());
    }
    return course;
}

// Copied under the data section, formatted after it: a producer waits for the copy only.
std::optional<std::string> TKSWaterfall::GetVisibleDataCsv() const {
    TKSCsvGrid grid;
    grid.Corner = "Sample \\ Buffer";
    {
        TPWCriticalSectionLock data(Buffers->GetDataSection());
        const TGVRealBufferList& history = Buffers->GetHistory();
        const TKSWaterfallXAxis& x = *GetXAxis();
        // Columns come from the X axis's sample window. Rows come from the Y axis's zoomed window,
        // cut to the longest buffer among those columns.
        const auto [first, end] =
            ks::detail::WholePositions(x.GetMinSample(), x.GetMaxSample(), history.GetCount());
        uint32_t longest = 0;
        for (int64_t k = first; k < end; ++k)
            longest = std::max(longest, history.GetItem(int32_t(k))->GetCount());
        const TKSValuePair window = GetYAxis()->GetDataZoomed();
        const auto [row, rowEnd] = ks::detail::WholePositions(std::min(window.Min, window.Max),
                                                              std::max(window.Min, window.Max), longest);
        for (int64_t j = row; j < rowEnd; ++j)
            grid.Rows.push_back(double(j));
        for (int64_t k = first; k < end; ++k) {
            const TKSRealBuffer& buffer = *history.GetItem(int32_t(k));
            // A buffer shorter than the window gives a shorter column. The start is capped at
            // stop, so the copied range never runs backwards.
            const int64_t stop = std::min<int64_t>(rowEnd, buffer.GetCount());
            grid.Columns.push_back(double(k));
            grid.Values.emplace_back(buffer.GetRead() + std::min(row, stop), buffer.GetRead() + stop);
        }
    }
    return KSFormatCsv(grid);
}

void TKSWaterfall::SamplesChanged() {
    // The buffers' capacity follows the X axis's sample count.
    Buffers->SetCapacity(GetXAxis()->GetSamples());
    InvalidateRefresh();
}

void TKSWaterfall::ReversedChanged() {
    RepopulateView();
    InvalidateRefresh();
}

// A stream's start takes its rate and kind and clears; a buffer, integer buffer or matrix row
// joins the history (a matrix overwrites from the oldest buffer on and appends what lies beyond).
bool TKSWaterfall::SinkDispatch(const IPWNotifyOperation& operation) {
    if (operation.Is<TPWStartOperation>()) {
        // A start without a rate stores 10000.0. Spectrum and intensity starts set their domain
        // flags, and every start clears the history.
        const auto* rated = operation.As<TPWStartRateOperation>();
        SetStoredSampleRate(rated ? rated->GetRate() : 10000.0);
        FrequencyDomain.store(operation.Is<TPWStartSpectrumOperation>(), std::memory_order_release);
        IntensityDomain.store(operation.Is<TPWStartIntensityOperation>(), std::memory_order_release);
        Clear();
        return true;
    }
    const auto* supplied = operation.As<TPWSuppliedBufferOperation>();
    // Any operation that is neither a start nor a supplied buffer is left unhandled.
    if (!supplied)
        return false;
    const IKSData& data = supplied->GetData();
    if (const auto* matrix = std::get_if<IKSRealMatrix>(&data)) {
        // Each matrix row is copied into its own buffer and passed to AddMatrixRow.
        for (uint32_t row = 0; row < (*matrix)->GetRows(); ++row)
            AddMatrixRow(row,
                         std::make_shared<TKSRealBuffer>((*matrix)->GetRow(row), (*matrix)->GetColumns()));
        return true;
    }
    // Data that KSDataToReal cannot convert is dropped, but the operation still counts as handled.
    if (const IKSRealBuffer buffer = KSDataToReal(data))
        AddBuffer(buffer);
    return true;
}

void TKSWaterfall::AddMatrixRow(uint32_t row, const IKSRealBuffer& buffer) {
    // A row that SetBufferInt does not take is appended as a new buffer.
    if (!SetBufferInt(row, buffer))
        AddBuffer(buffer);
}

// The picture follows the history as it stands when the paint begins. Over the views: inside
// the data view the dragged marker, the rubber band, the cursors and their links, then the hit
// point; the cursors' pins then send what lies under them. The toolbar and the focus frame last.
void TKSWaterfall::PaintToCanvasRgn(QImage&, TDKCanvas& canvas, const TRect&, const TDKRegion& region,
                                    bool ForImage) {
    // The integer buffers are updated and the Y axis takes the buffer size before anything is
    // drawn. With no buffers, the Y axis keeps its sample count.
    Buffers->UpdateIntBuffers();
    if (Buffers->GetBuffersCount() > 0)
        GetYAxis()->SetSamples(Buffers->GetBufferSize());
    GetYAxis()->FollowStream();
    // The change flag is read and cleared once per paint, so the level refresh and the hit test
    // below both see the same answer.
    const bool historyChanged = Buffers->TestAndClearHistoryChanged();
    // The level under the mouse follows new buffers and new levels.
    if (historyChanged)
        Levels->MainViewScrolled(false);
    BeginPaint(canvas, region, ForImage);
    DrawViews(canvas, region, ForImage);
    // What lies under the mouse moved with the history.
    if (historyChanged)
        GetDataView()->HitTests();
    {
        TDKCanvasSave clip(canvas);
        // The overlays are clipped to the data view rect.
        canvas.IntersectClipRect(GetDataViewRect());
        const TRect overlay = GetOverlayRect();
        if (MarkerGroups->GetCount() > 0)
            MarkerGroups->Draw(ddpForeground, canvas, overlay, false);
        GetDataView()->Draw(ddpForeground, canvas, IsVertical(), ForImage);
        Labels->Draw(canvas, overlay);
        // Mouse selections and the hit point are left out of images.
        if (!ForImage)
            DrawMouseSelections(canvas, region);
        Cursors->Draw(canvas, overlay);
        CursorLinks->Draw(ddpFeatures, canvas, overlay);
        if (!ForImage)
            GetDataView()->DrawMouseHitPoint(canvas);
    }
    // Runs after the overlays, from the history as updated at the start of this paint.
    UpdateCursorsData();
    DrawToolBar(canvas, region, ForImage);
    DrawFocusFrame(canvas);
}

void TKSWaterfall::UpdateCursorsData() {
    Cursors->UpdateCursorsData([this](double x) { return GetBufferAtXScale(x); },
                               [this](double y) { return GetBufferAtYScale(y); });
}

// One consistent picture on the page: nothing new enters while printing.
void TKSWaterfall::Print(QPrinter& printer) {
    TKSDisplayHoldScope hold(*this);
    TKSBasicWaterfall::Print(printer);
}

const TDKClassProperties& TKSWaterfall::Properties() {
    using T = TKSWaterfall;
    // The views are published as objects and the overlays as collections.
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSBasicWaterfall>("TKSWaterfall")
                                                .Object("DataView", &T::GetDataView)
                                                .Object("Legend", &T::GetLegend)
                                                .Object("Levels", &T::GetLevels)
                                                .Collection("MarkerGroups", &T::GetMarkerGroups)
                                                .Collection("Cursors", &T::GetCursors)
                                                .Collection("CursorLinks", &T::GetCursorLinks)
                                                .Collection("Labels", &T::GetLabels);
    return table;
}
