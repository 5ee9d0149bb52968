/*
 * Makes a scope channel a display item that owns its samples (through the TKSChannelStore base,
 * with the channel as the store's host), its input pins and its markers. It keeps LinkedX and
 * LinkedY on the display axes found for its bound views, and it answers those axes' questions from
 * the draw set. Painting goes through UpdatePlot, which refreshes the plot Cache and records
 * PlotAxes and Plotted. Markers, hit tests, crossings and sample lookups later read that same
 * cache and those same axes, so they return nothing until a plot has been made. Any thread may
 * write data, but axis caches and repaints are touched only on the display's thread.
 */
#include "KSScopeChannel.h"

#include "KSChannelData.h"
#include "KSScopeChannels.h"
#include "axes/KSDisplayAxis.h"
#include "display/KSDataDisplay.h"
#include "display/KSDisplayHighlighting.h"
#include "display/KSHighlightInfo.h"

#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace ks::detail {
namespace {

// X of draw-set sample i: the ramp's, or the X array's (NaN where X is shorter than Y).
double SampleX(const TKSPlotData& data, uint32_t i) {
    // A ramp X needs no array: with XRampStart 10, sample 3 has X 13.
    return data.X ? (i < data.XCount ? data.X[i] : NAN) : data.XRampStart + i;
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

TKSScopeChannel::TKSScopeChannel(TKSScopeChannels& collection)
    : TKSDisplayChannel(collection), TKSChannelStore(static_cast<IKSChannelHost*>(this)),
      Channels(collection), Input(std::make_unique<TKSChannelInput>(*this, collection)),
      Markers(std::make_unique<TKSScopeChannelMarkers>(GetDisplay(), *this)) {
    // Links the new channel to the axes that match its bound views at once, so axis queries reach
    // it before any rebinding.
    AxesRebound();
}

// Deliveries and handle writes stop first, while the whole channel still stands: they use
// everything below, and a handler must never meet a pin or channel half destroyed.
TKSScopeChannel::~TKSScopeChannel() {
    Input->Detach();
    CloseDataHandles();
    DestroyPins();
    Markers.reset();
    // Walks a copy of the list, so a link may leave ElementLinks during ChannelRemoved without
    // disturbing the loop.
    for (IKSChannelElementLink* link : std::vector<IKSChannelElementLink*>(ElementLinks))
        link->ChannelRemoved(*this);
    GetDisplay().ItemDestroyed(this);
    Relink(LinkedX, nullptr);
    Relink(LinkedY, nullptr);
    // Told last, once the channel has left the display and its axes, so whatever the host
    // recomputes no longer counts this channel.
    Channels.GetHost().SetChannelDataChanged();
}

void TKSScopeChannel::AxesRebound() {
    Relink(LinkedX, GetXAxis());
    Relink(LinkedY, GetYAxis());
}

// Keeps the linked pointer and the axis's own channel list in step: the old axis drops this
// channel before the new one adds it, and an unchanged axis is left alone.
void TKSScopeChannel::Relink(TKSDisplayAxis*& linked, TKSDisplayView* bound) {
    TKSDisplayAxis* axis = GetDisplay().GetAxes().Find(bound);
    if (axis == linked)
        return;
    if (linked)
        linked->RemoveChannelLink(this);
    linked = axis;
    if (axis)
        axis->AddChannelLink(this);
}

void TKSScopeChannel::AddElementLink(IKSChannelElementLink* link) {
    // A link is kept once however often it is added; std::erase in the remove methods takes out
    // every copy.
    if (std::find(ElementLinks.begin(), ElementLinks.end(), link) == ElementLinks.end())
        ElementLinks.push_back(link);
}

void TKSScopeChannel::RemoveElementLink(IKSChannelElementLink* link) {
    std::erase(ElementLinks, link);
}

void TKSScopeChannel::AddZoneLink(IKSChannelZoneLink* link) {
    if (std::find(ZoneLinks.begin(), ZoneLinks.end(), link) == ZoneLinks.end())
        ZoneLinks.push_back(link);
}

void TKSScopeChannel::RemoveZoneLink(IKSChannelZoneLink* link) {
    std::erase(ZoneLinks, link);
}

std::vector<std::unique_ptr<TPWPin>> TKSScopeChannel::CreatePins() {
    return Input->CreatePins(&GetDisplay());
}

void TKSScopeChannel::Assign(const TDKPersistent& source) {
    const auto* other = dynamic_cast<const TKSScopeChannel*>(&source);
    // Any other kind of source is handled by the base class alone.
    if (!other)
        return TKSDisplayChannel::Assign(source);
    CopyProperties(*other, Properties());
    // The samples are copied inside the host's channel section, while the properties are copied
    // outside it.
    Channels.GetHost().GetChannelSection().Execute([&] { AssignSamples(*other); });
}

// ---------------------------------------------------------------------------------------------
// What the bound axes read

uint32_t TKSScopeChannel::GetAxisSampleCount() const {
    return GetData()->GetDrawSize();
}

TKSXExtent TKSScopeChannel::GetAxisXExtent() const {
    TKSXExtent extent;
    GetMinMaxSize(extent.MinX, extent.MaxX, extent.Count);
    return extent;
}

bool TKSScopeChannel::GetAxisYMinMax(int64_t first, int64_t last, double& min, double& max) const {
    return GetDrawYMinMax(first, last, min, max);
}

double TKSScopeChannel::GetAxisSampleRate() const {
    return GetData()->GetSampleRate();
}

TKSChannelDomains TKSScopeChannel::GetAxisDomains() const {
    return {Input->GetFrequencyDomain(), Input->GetIntensityDomain(), Input->GetAxisDomain()};
}

// The draw set changes only on the UI thread, where the axes ask, so size and copy agree.
void TKSScopeChannel::GetAxisSamples(bool x, std::vector<double>& samples) const {
    // Sized to the draw size first, then cut back to the count the copy reports as written.
    samples.resize(GetData()->GetDrawSize());
    samples.resize(x ? GetData()->GetDrawXData(samples.data()) : GetData()->GetDrawYData(samples.data()));
}

void TKSScopeChannel::RemoveAxis(TKSDisplayAxis& axis) {
    TKSDisplayChannel::RemoveAxis(&axis);
}

// ---------------------------------------------------------------------------------------------
// What the storage reaches of the scope

uint32_t TKSScopeChannel::GetSizeLimit() const {
    return Channels.GetHost().GetSizeLimit();
}

void TKSScopeChannel::SetDataChanged() {
    Channels.GetHost().SetChannelDataChanged();
}

void TKSScopeChannel::InvalidateHistory() {
    Channels.GetHost().InvalidateHistory();
}

// Only the UI thread may repaint a widget; from other threads the next refresh tick repaints.
void TKSScopeChannel::RequestRepaint(TKSChannelStore&) {
    if (QThread::currentThread() == GetDisplay().thread())
        InvalidateItem();
}

void TKSScopeChannel::SetIntVisible(bool value) {
    // Returns early when nothing changes. Otherwise the change reaches this channel's axes at once
    // and, through InvalidateAxesLater, the host's deferred axis work as well.
    if (value == GetVisible())
        return;
    TKSDisplayChannel::SetIntVisible(value);
    InvalidateAxes({GetAxisXAxis(), GetAxisYAxis()});
    Channels.GetHost().InvalidateAxesLater();
}

void TKSScopeChannel::InvalidateMinMaxCache(TKSChannelStore&) {
    InvalidateAxes({GetAxisXAxis(), GetAxisYAxis()});
}

// The X axis derives its time and frequency ranges from the rate.
void TKSScopeChannel::InvalidateFreq(TKSChannelStore&) {
    InvalidateAxes({GetAxisXAxis()});
}

// Axis caches are the UI thread's; a writer thread leaves the work to the next refresh.
void TKSScopeChannel::InvalidateAxes(std::initializer_list<TKSDisplayAxis*> axes) {
    // Compares against the display widget's thread, the one that owns the axis caches.
    if (QThread::currentThread() != GetDisplay().thread()) {
        Channels.GetHost().InvalidateAxesLater();
        return;
    }
    for (TKSDisplayAxis* axis : axes)
        if (axis)
            axis->InvalidateMinMaxCache();
    // Runs after the axis caches are dropped, so the display's recalculation sees the new ranges.
    GetDisplay().InvalidateRecalc();
}

IDKLock& TKSScopeChannel::GetDisplayLock() {
    return GetDisplay().GetLock();
}

// ---------------------------------------------------------------------------------------------
// Plotting

TKSPlotStyle TKSScopeChannel::GetPlotStyle() const {
    TKSPlotStyle style = TKSDisplayChannel::GetPlotStyle();
    // The channel's own shade mode replaces whatever the base style carried.
    style.ShadeMode = ShadeMode;
    return style;
}

void TKSScopeChannel::Draw(TDKCanvas& canvas, const TRect& rect, bool ForImage) {
    const bool highlighted = !ForImage && IsDrawnHighlighted();
    const TKSPlotPass highlight = highlighted ? GetHighlightPass() : TKSPlotPass{};
    // The highlight pass is drawn first and the plain pass over it, so the normal trace stays on
    // top of the highlight. The markers follow after both.
    UpdatePlot(
        rect, highlighted ? &highlight : nullptr, true,
        [&](const TKSPlotStyle& style, const TKSPlotHooks& hooks) {
            const TKSPlotView view = GetPlotView(PlotAxes);
            if (highlighted)
                KSPlotChannelData(canvas, style, highlight, KSPlotPointsOf(Cache), view, Scratch, hooks);
            KSPlotChannelData(canvas, style, TKSPlotPass{}, KSPlotPointsOf(Cache), view, Scratch, hooks);
        });
    DrawMarkers(canvas, rect, ForImage);
}

void TKSScopeChannel::ZoneDraw(TDKCanvas& canvas, TAlphaColor color, const TRect& rect, bool) {
    TKSPlotPass pass;
    pass.UseGivenColor = true;
    pass.GivenColor = color;
    // Passing own as false means a draw set renewed during this zone plot is saved and reported at
    // the channel's next own plot.
    UpdatePlot(rect, &pass, false, [&](const TKSPlotStyle& style, const TKSPlotHooks& hooks) {
        KSPlotChannelData(canvas, style, pass, KSPlotPointsOf(Cache), GetPlotView(PlotAxes), Scratch, hooks);
    });
}

void TKSScopeChannel::DrawMarkers(TDKCanvas& canvas, const TRect& rect, bool ForImage) {
    // A hidden or never-plotted channel clears every marker's drawing, so no stale mark is left on
    // screen.
    if (!Plotted || !GetVisible()) {
        for (TKSScopeChannelMarker* marker : *Markers)
            marker->ClearDrawing();
        return;
    }
    if (Markers->GetCount() == 0)
        return;
    const TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    auto* dragged =
        info && !ForImage ? dynamic_cast<TKSScopeChannelMarker*>(info->DragChannelMarker) : nullptr;
    // A dragged marker counts only when it belongs to this channel and is still being dragged.
    if (dragged && (&dragged->GetChannel() != this || !dragged->IsDragged()))
        dragged = nullptr;
    // The scrolled-out count turns each marker's stored position into a position within the
    // current draw set.
    const uint64_t scrolledOut = GetDrawScrolledOut();
    ReadDrawSet([&](const TKSPlotData& data) {
        const TKSPlotWindow& window = Cache.GetWindow();
        TPoint pixel;
        TKSRealPoint values;
        for (TKSScopeChannelMarker* marker : *Markers) {
            const double position = marker->GetDrawPosition(scrolledOut);
            // The window is half-open: with Start 100 and Count 50, position 149.5 is shown but
            // 150 is not.
            const bool shown = marker->GetGroup() && marker->GetGroup()->GetVisible() &&
                               position >= window.Start && position < double(window.Start) + window.Count;
            if (shown && MarkerPixel(data, position, pixel, values))
                marker->Draw(canvas, rect, pixel, values, false);
            else
                marker->ClearDrawing();
        }
        if (dragged &&
            MarkerPixel(data,
                        dragged->GetDrawPosition(scrolledOut) + info->DragPosition - dragged->GetPosition(),
                        pixel, values))
            dragged->DrawDrag(canvas, rect, pixel, values);
    });
}

// Between two samples the pixel and the values are interpolated, as the trace runs between them.
bool TKSScopeChannel::MarkerPixel(const TKSPlotData& data, double position, TPoint& pixel,
                                  TKSRealPoint& values) {
    // Written as !(position >= 0.0) so that NaN fails too; without an X axis no pixel can be
    // mapped.
    if (!(position >= 0.0) || position >= data.Count || !LinkedX)
        return false;
    const uint32_t first = uint32_t(position);
    // At the last sample only one point exists, so last becomes 0 and both ends of the
    // interpolation are that point.
    const uint32_t count = first + 1 < data.Count ? 2 : 1;
    const double f = position - first;
    int32_t px[2] = {}, py[2] = {};
    double scratch[2];
    KSMapXPixels(data, first, count, PlotAxes, px, scratch);
    KSMapYPixels(data.Y, first, count, PlotAxes, py, scratch);
    const uint32_t last = count - 1;
    if (px[0] == KSNoPixel || py[0] == KSNoPixel || px[last] == KSNoPixel || py[last] == KSNoPixel)
        return false;
    const auto lerp = [f](double a, double b) { return a + f * (b - a); };
    // Example: position 3.25 gives first 3 and f 0.25; pixels 100 and 120 give 100 + 0.25 * 20 =
    // 105.
    const int32_t along = int32_t(std::lround(lerp(px[0], px[last])));
    const int32_t across = int32_t(std::lround(lerp(py[0], py[last])));
    // Pixels are mapped along the X axis and across the Y axis, so a vertical display swaps them
    // to get screen coordinates.
    pixel = PlotAxes.Vertical ? TPoint{across, along} : TPoint{along, across};
    // X is interpolated in data and then converted by the X axis into scale units; Y is
    // interpolated as stored.
    values = {LinkedX->DataToScaleTick(lerp(SampleX(data, first), SampleX(data, first + last))),
              lerp(data.Y[first], data.Y[first + last])};
    return true;
}

void TKSScopeChannel::GetPlotPoints(const TRect& rect, bool ForImage, std::vector<TPoint>& points) {
    points.clear();
    const bool highlighted = !ForImage && IsDrawnHighlighted();
    const TKSPlotPass highlight = highlighted ? GetHighlightPass() : TKSPlotPass{};
    UpdatePlot(rect, highlighted ? &highlight : nullptr, false,
               [&](const TKSPlotStyle&, const TKSPlotHooks&) {
                   const std::vector<int32_t>& x = Cache.GetPlotX();
                   const std::vector<int32_t>& y = Cache.GetPlotY();
                   // Only the entries the cache marks as present become points; the others are
                   // skipped.
                   for (size_t i = 0; i < x.size(); ++i)
                       if (Cache.HasPoint(i))
                           points.push_back({x[i], y[i]});
               });
}

// A plot made for someone else (a channel link) takes the news of a new draw set; the channel's
// own next plot still reports it to OnChannelDraw.
void TKSScopeChannel::UpdatePlot(const TRect& rect, const TKSPlotPass* extra, bool own,
                                 const std::function<void(const TKSPlotStyle&, const TKSPlotHooks&)>& use) {
    // Returns without touching Plotted or the cache, so a channel never plotted stays unplotted.
    if (!GetVisible() || !LinkedX || !LinkedY)
        return;
    const TKSPlotAxes axes = GetPlotAxes(rect);
    PlotDrawSet([&](const TKSPlotData& data, bool renewed) {
        // An empty draw set empties the cache but leaves PlotAxes and Plotted as they were.
        if (data.Count == 0) {
            Cache.Clear();
            return;
        }
        if (own) {
            FireChannelDraw(data, renewed || RenewedUnreported);
            RenewedUnreported = false;
        } else {
            RenewedUnreported = RenewedUnreported || renewed;
        }
        const TKSPlotStyle style = GetPlotStyle();
        const TKSPlotHooks hooks = GetPlotHooks(data);
        // Every pass drawn from the cache must keep its pixels under M4 reduction.
        const bool reducible = KSPlotLineReducible(style, TKSPlotPass{}, hooks) &&
                               (!extra || KSPlotLineReducible(style, *extra, hooks));
        // The cache is told whether the draw set was renewed and whether M4 column reduction keeps
        // every pass drawn from it correct.
        Cache.Update(data, axes, renewed, reducible);
        // Saved for markers, hit tests and crossings, which must match the pixels last drawn.
        PlotAxes = axes;
        Plotted = true;
        use(style, hooks);
    });
}

// ---------------------------------------------------------------------------------------------
// Highlighting, hit testing and crossings

bool TKSScopeChannel::GetHighlighted() const {
    const TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    const TKSDataDisplayHighlighting* highlighting = GetDisplay().GetHighlighting();
    if (!info || !highlighting)
        return false;
    // True when the mouse is over this channel, or its legend entry is hovered and legend
    // highlighting is on.
    return info->Item == this ||
           (info->LegendItem == this && highlighting->GetChannels()->GetHiglightFromLegend());
}

void TKSScopeChannel::SetHighlighted(bool value) {
    TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    const TKSDataDisplayHighlighting* highlighting = GetDisplay().GetHighlighting();
    if (!info || !highlighting)
        return;
    // Sets the legend item only when legend highlighting is on. Clearing happens only while some
    // legend item is set, and every other case returns before the repaint.
    if (value && highlighting->GetChannels()->GetHiglightFromLegend())
        info->LegendItem = this;
    else if (!value && info->LegendItem)
        info->LegendItem = nullptr;
    else
        return;
    InvalidateItem();
}

// Hovering draws the highlight only where Highlighting asks for it; legend highlighting likewise.
bool TKSScopeChannel::IsDrawnHighlighted() const {
    const TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    const TKSDataDisplayHighlighting* highlighting = GetDisplay().GetHighlighting();
    if (!info || !highlighting)
        return false;
    const TKSChannelItemHighlighting& channels = *highlighting->GetChannels();
    return (info->LegendItem == this && channels.GetHiglightFromLegend()) ||
           (info->Item == this && channels.GetHiglightFromMouse());
}

TKSPlotPass TKSScopeChannel::GetHighlightPass() const {
    TKSPlotPass pass;
    pass.Highlighted = true;
    pass.HighlightColor = GetDisplay().GetHighlighting()->GetChannels()->GetColor();
    return pass;
}

void TKSScopeChannel::DrawHitPoint(TDKCanvas& canvas) {
    TKSDataDisplay& display = GetDisplay();
    const TKSHighlightInfo* info = display.GetHighlightInfo();
    const TKSDataDisplayHighlighting* highlighting = display.GetHighlighting();
    if (!info || !highlighting || !highlighting->GetMouseHitPoint()->GetEnabled())
        return;
    // Drawn for the channel under the mouse, or for one the display still holds as the mouse hit.
    if (info->Item != this && !display.HoldsMouseHit(this))
        return;
    const TKSChannelMouseHitPoint& hitPoint = *highlighting->GetMouseHitPoint();
    const TAlphaColor fill = hitPoint.GetUseChannelColor() ? GetColor() : hitPoint.GetColor();
    // The save restores the canvas pen and brush when this method returns.
    TDKCanvasSave save(canvas);
    canvas.SetPen(TDKPenData{display.GetColor(), 1, sdSolid, bkSolid});
    canvas.SetBrush(TDKBrushData{fill, bkSolid});
    display.DrawMouseHitPoint(canvas);
}

TKSTraceStyle TKSScopeChannel::GetTraceStyle() const {
    TKSTraceStyle style;
    style.Mode = GetChannelMode();
    style.Width = GetWidth();
    style.PointsVisible = GetPoints()->GetVisible();
    style.PointsSize = GetPoints()->GetSize();
    style.ShadeMode = ShadeMode;
    // Without a Y axis the trace counts as not reversed.
    style.YReversed = LinkedY && LinkedY->GetIsReversed();
    return style;
}

void TKSScopeChannel::UseTrace(const std::function<void(const TKSTrace& trace)>& use) const {
    // Before the first plot there are no axes or cache to build a trace from, so use is never
    // called.
    if (!Plotted)
        return;
    ReadDrawSet([&](const TKSPlotData& data) { use(TKSTrace(data, Cache, PlotAxes)); });
}

double TKSScopeChannel::HitTest(int32_t x, int32_t y, TPoint& hitPoint, TKSHitDetectDirection& direction,
                                double& ratio, int32_t& begin, int32_t& end) {
    // With no trace yet, the outputs are the fields of a default TKSHitResult.
    TKSHitResult hit;
    UseTrace(
        [&](const TKSTrace& trace) { hit = KSHitTestTrace(trace, GetTraceStyle(), x, y, TraceScratch); });
    hitPoint = hit.HitPoint;
    direction = hit.Direction;
    ratio = hit.Ratio;
    begin = hit.BeginIndex;
    end = hit.EndIndex;
    return hit.Distance;
}

// The axes as they are now: crossings are asked between paints, which leave the axes unchanged.
TKSIntersectionAxes TKSScopeChannel::GetIntersectionAxes() const {
    TKSIntersectionAxes axes;
    // Only a non-linear Y axis gets a pixel-to-value mapping; for a linear one the function is
    // left empty.
    if (LinkedY && LinkedY->GetScaleMode() != smLinear) {
        const TKSDisplayAxis* y = LinkedY;
        const TRect rect = PlotAxes.Rect;
        // The axis pointer and a copy of the rect are captured, and the zoom range is read on each
        // call rather than now.
        axes.YValueAtPixel = [y, rect](int32_t pixel) {
            const TKSValuePair range = y->GetDataZoomed();
            return y->GetPositionFromMouse(pixel, range.Min, range.Max, rect);
        };
    }
    if (const TKSDisplayAxis* x = LinkedX)
        axes.SampleToScaleRange = [x](double sample) { return x->SampleToScaleRange(sample); };
    return axes;
}

void TKSScopeChannel::CalcIntersections(TCrossingSearch search, const TKSChannelIntersectionEvent& callback,
                                        double value) {
    // Read once, so every crossing reported by the search carries the same orientation.
    const bool vertical = GetDisplay().IsVertical();
    UseTrace([&](const TKSTrace& trace) {
        search(
            trace, GetChannelMode(), GetIntersectionAxes(), value,
            [&](const TKSIntersection& crossing) { callback(crossing, vertical); }, TraceScratch);
    });
}

void TKSScopeChannel::CalcVIntersections(const TKSChannelIntersectionEvent& callback, double x) {
    // The four crossing queries differ only in which search function runs over the trace.
    CalcIntersections(KSCalcVIntersections, callback, x);
}

void TKSScopeChannel::CalcHIntersections(const TKSChannelIntersectionEvent& callback, double y) {
    CalcIntersections(KSCalcHIntersections, callback, y);
}

void TKSScopeChannel::CalcDrawnVIntersections(const TKSChannelIntersectionEvent& callback, double x) {
    CalcIntersections(KSCalcDrawnVIntersections, callback, x);
}

void TKSScopeChannel::CalcDrawnHIntersections(const TKSChannelIntersectionEvent& callback, double y) {
    CalcIntersections(KSCalcDrawnHIntersections, callback, y);
}

TKSScopeRealPoints TKSScopeChannel::GetYPointsAtValue(double x) {
    TKSScopeRealPoints points;
    UseTrace([&](const TKSTrace& trace) {
        points = KSGetYPointsAtValue(trace, GetChannelMode(), GetIntersectionAxes(), x, TraceScratch);
    });
    return points;
}

TKSScopeRealPoints TKSScopeChannel::GetXPointsAtValue(double y) {
    TKSScopeRealPoints points;
    UseTrace([&](const TKSTrace& trace) {
        points = KSGetXPointsAtValue(trace, GetChannelMode(), GetIntersectionAxes(), y, TraceScratch);
    });
    return points;
}

bool TKSScopeChannel::GetDrawSample(int32_t index, double& x, double& y) const {
    bool found = false;
    ReadDrawSet([&](const TKSPlotData& data) {
        // A negative or out-of-range index leaves x and y untouched and returns false.
        if (index < 0 || uint32_t(index) >= data.Count)
            return;
        const uint32_t i = uint32_t(index);
        x = SampleX(data, i);
        y = data.Y[i];
        found = true;
    });
    return found;
}

// Equal X ends are widened by one on each side, so the mapping never divides by a zero span.
TKSPlotAxes TKSScopeChannel::GetPlotAxes(const TRect& rect) const {
    TKSPlotAxes a;
    TKSValuePair x = LinkedX->GetRealZoomed();
    if (x.Min == x.Max)
        x = {x.Min - 1.0, x.Max + 1.0};
    a.XMin = x.Min;
    a.XMax = x.Max;
    a.DMin = LinkedX->ScaleRealToData(x.Min);
    a.DMax = LinkedX->ScaleRealToData(x.Max);
    const TKSScaleInfo xinfo = LinkedX->GetScaleInfo(x.Min, x.Max);
    a.OffsetX = xinfo.Offset;
    a.ScaleX = xinfo.Scale;
    const TKSValuePair realFull = LinkedX->GetRealFull();
    const TKSValuePair dataFull = LinkedX->GetDataFull();
    const double dataSpan = dataFull.Max - dataFull.Min;
    // Example: a real range of 0 to 10 over a data range of 0 to 1000 gives a ratio of 0.01; a
    // zero data span gives 1.
    a.Ratio = dataSpan == 0.0 ? 1.0 : (realFull.Max - realFull.Min) / dataSpan;
    a.XLog = LinkedX->GetScaleMode() != smLinear;
    // Y takes the zoomed data range as it stands, with no widening of equal ends.
    const TKSValuePair y = LinkedY->GetDataZoomed();
    const TKSScaleInfo yinfo = LinkedY->GetScaleInfo(y.Min, y.Max);
    a.YMin = y.Min;
    a.YMax = y.Max;
    a.OffsetY = yinfo.Offset;
    a.ScaleY = yinfo.Scale;
    a.YLog = LinkedY->GetScaleMode() != smLinear;
    a.Rect = rect;
    a.Vertical = GetDisplay().IsVertical();
    return a;
}

TKSPlotView TKSScopeChannel::GetPlotView(const TKSPlotAxes& axes) const {
    return {axes.Rect, axes.OffsetY, axes.Vertical, LinkedY->GetIsReversed()};
}

void TKSScopeChannel::FireChannelDraw(const TKSPlotData& data, bool renewed) {
    if (!OnChannelDraw)
        return;
    IKSScopeChannelsHost& host = Channels.GetHost();
    const bool suppressed = host.GetEventsSuppressed();
    // Events stay suppressed while the handler runs, so anything it changes fires no further
    // events.
    host.SetEventsSuppressed(true);
    // Restored also when the handler throws.
    const auto restore = qScopeGuard([&host, suppressed] { host.SetEventsSuppressed(suppressed); });
    // The handler reads one array; the draw set's chunks are joined for it only when it is set.
    EventSamples.resize(data.Count);
    // The Y values are joined from the draw set's chunks into one contiguous array.
    data.Y.CopyTo(EventSamples.data(), 0, data.Count);
    OnChannelDraw(&GetDisplay(), GetIndex(), EventSamples.data(), int32_t(data.Count), renewed);
}

// A bar of a reduced plot stands for its column; the handler gets the column's first sample.
uint32_t TKSScopeChannel::SampleOfPoint(uint32_t point) const {
    const TKSPlotWindow& window = Cache.GetWindow();
    // Example: Start 1000, Count 5000 reduced to 500 columns; point 10 gives offset 10 * 5000 /
    // 500 = 100, which is sample 1100.
    const uint64_t offset = window.IsReduced() ? uint64_t(point) * window.Count / window.OutputSize : point;
    // The offset is clamped to the window's last sample.
    return window.Start + uint32_t(std::min<uint64_t>(offset, window.Count - 1));
}

TKSPlotHooks TKSScopeChannel::GetPlotHooks(const TKSPlotData& data) {
    TKSPlotHooks hooks;
    if (OnSampleDraw)
        hooks.SampleDraw = [this, &data](uint32_t point, TDKCanvas& canvas, bool highlighted,
                                         bool& defaultDraw) {
            const uint32_t i = SampleOfPoint(point);
            OnSampleDraw(this, SampleX(data, i), data.Y[i], canvas, highlighted, defaultDraw);
        };
    std::vector<TZonePoints> zones = GetZonePoints();
    // Without zones the PointsAt hook stays empty.
    if (zones.empty())
        return hooks;
    // The last zone linked is tried first; the settings live in the hook, which outlives the drawing.
    hooks.PointsAt = [this, &data, zones = std::move(zones)](uint32_t point) -> const TKSPlotPointsStyle* {
        const uint32_t i = SampleOfPoint(point);
        const double x = SampleX(data, i);
        const double y = data.Y[i];
        for (auto zone = zones.rbegin(); zone != zones.rend(); ++zone)
            if (zone->Area.Contains(x, y))
                return &zone->Points;
        return nullptr;
    };
    return hooks;
}

std::vector<TKSScopeChannel::TZonePoints> TKSScopeChannel::GetZonePoints() const {
    std::vector<TZonePoints> zones;
    TKSZoneShape area;
    // Links that report no area are skipped; the area object is reused for each link and copied
    // into each entry pushed.
    for (const IKSChannelZoneLink* link : ZoneLinks)
        if (link->GetZoneArea(*this, area))
            zones.push_back({area, link->GetZonePoints()});
    return zones;
}

const TDKClassProperties& TKSScopeChannel::Properties() {
    using T = TKSScopeChannel;
    // Built once on first use. ShadeMode defaults to csmZero and Synchronize to true, and Markers
    // is exposed as a collection.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayChannel>("TKSScopeChannel")
            .Enum("ShadeMode", &T::GetShadeMode, &T::SetShadeMode, csmZero, KSChannelShadeModeNames)
            .Bool("Synchronize", &T::GetSynchronize, &T::SetSynchronize, true)
            .Collection("Markers", &T::GetMarkers);
    return table;
}
