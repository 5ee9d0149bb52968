#include "KSScope.h"

#include "DKCanvas.h"
#include "KSScopeDataView.h"
#include "KSScopeLegendView.h"
#include "axes/KSScopeAxes.h"
#include "channels/KSChannelData.h"
#include "channels/KSChannelLinks.h"
#include "display/KSDataCsv.h"
#include "overlays/KSCursorChannelLink.h"
#include "overlays/KSCursorLink.h"
#include "overlays/KSDisplayTextLabel.h"
#include "overlays/KSDisplayZone.h"
#include "overlays/KSScopeMarkers.h"

#include <algorithm>
#include <cmath>

namespace {

// The channel's draw set, copied out under its draw lock (the data lock and so the producers
// are not held), cut to the samples whose X lies in its X axis's zoomed range.
TKSCsvSeries VisibleSeries(const TKSScopeChannel& channel, int32_t index) {
    TKSCsvSeries series;
    series.Name = channel.GetName().empty() ? "Channel " + std::to_string(index) : channel.GetName();
    const IKSChannelDataSnapshot snapshot = channel.GetData()->GetDrawDataSnapshot();
    const TKSRealBuffer& x = *snapshot->GetXData();
    const TKSRealBuffer& y = *snapshot->GetYData();
    const uint32_t count = std::min(x.GetCount(), y.GetCount());
    TKSValuePair range{-HUGE_VAL, HUGE_VAL};
    if (const TKSDisplayAxis* axis = channel.GetAxisXAxis())
        range = axis->GetDataZoomed();
    const double lo = std::min(range.Min, range.Max);
    const double hi = std::max(range.Min, range.Max);
    for (uint32_t i = 0; i < count; ++i) {
        const double value = x.GetRead()[i];
        if (value >= lo && value <= hi) {
            series.X.push_back(value);
            series.Y.push_back(y.GetRead()[i]);
        }
    }
    return series;
}

} // namespace

// The pin lists come before the channels, whose collection keeps its pins in them.
TKSScope::TKSScope(QWidget* parent) : TKSDataChart(parent) {
    InputPins = std::make_unique<TPWPinList>(this);
    XInputPins = std::make_unique<TPWPinList>(this);
    Channels = std::make_unique<TKSScopeChannels>(*this, *this);
    ChannelLinks = std::make_unique<TKSDisplayChannelLinks>(*this, *Channels);
    Cursors = std::make_unique<TKSScopeCursors>(*this, *Channels);
    Zones = std::make_unique<TKSDisplayZones>(*this, *Channels);
    Ellipses = std::make_unique<TKSDisplayEllipticZones>(*this, *Channels);
    CursorLinks = std::make_unique<TKSScopeCursorLinks>(*this, *Cursors);
    MarkerGroups = std::make_unique<TKSScopeMarkerGroups>(*this);
    Labels = std::make_unique<TKSScopeTextLabels>(*this);
    // The views enter the layout in the order made: (title,) legend, X axis, Y axis, data view.
    Legend = std::make_unique<TKSScopeLegendView>(*this);
    XAxis = std::make_unique<TKSScopeXAxis>(*this);
    YAxis = std::make_unique<TKSScopeYAxis>(*this);
    DataView = std::make_unique<TKSScopeDataView>(*this);
    Channels->Add();
}

// No more deliveries start, then the channels go with their pins (waiting for deliveries under
// way, which may need the display lock: none is held here).
TKSScope::~TKSScope() {
    InputPins->Disconnect();
    XInputPins->Disconnect();
    // The legend lists the collections; links name cursors, cursors and zones name channels: each goes before
    // what it names. Channel markers name groups but are told when a group goes.
    Legend.reset();
    Labels.reset();
    MarkerGroups.reset();
    CursorLinks.reset();
    Ellipses.reset();
    Zones.reset();
    Cursors.reset();
    ChannelLinks.reset();
    Channels.reset();
}

void TKSScope::SetSizeLimit(uint32_t value) {
    GetSetter().Setter(SizeLimit, value, [this] {
        for (TKSScopeChannel* channel : *Channels)
            channel->ApplySizeLimit();
    });
}

bool TKSScope::PopulateDrawBuffers() {
    if (GetHold())
        return false;
    // Cleared before the channels are looked at: a write landing meanwhile sets it again.
    if (!ChannelDataChanged.exchange(false, std::memory_order_acq_rel))
        return GetRecalcPending();
    const bool changed = ChannelSection.Execute([this] {
        bool any = false;
        for (TKSScopeChannel* channel : *Channels)
            if (channel->GetDataChanged()) {
                any = true;
                InvalidateRecalc();
                channel->PopulateDrawBuffers();
            }
        return any;
    });
    if (changed)
        MarkersFollowScroll();
    if (changed || AxesStale.exchange(false, std::memory_order_acq_rel))
        AxesDataChanged();
    return GetRecalcPending();
}

void TKSScope::MarkersFollowScroll() {
    for (TKSScopeChannel* channel : *Channels)
        channel->GetMarkers()->FollowScroll();
}

TKSDisplayMarkerGroups* TKSScope::GetDisplayMarkerGroups() const {
    return MarkerGroups.get();
}

void TKSScope::Loaded() {
    TKSDataChart::Loaded();
    for (TKSScopeChannel* channel : *Channels) {
        channel->PopulateLink();
        channel->GetMarkers()->PopulateLinks();
    }
    MarkerGroups->PopulateLinks();
    ChannelLinks->PopulateLinks();
    Cursors->PopulateLinks();
    CursorLinks->PopulateLinks();
    Zones->PopulateLinks();
    Ellipses->PopulateLinks();
    for (TKSDisplayTextLabel* label : *Labels)
        label->PopulateLink();
}

void TKSScope::SetVertical(bool value) {
    // A vertical flip always lays out again, also while events are suppressed.
    GetSetter().Setter(Vertical, value, [this] { TKSDataChart::InvalidateRecalc(); });
}

void TKSScope::AxesDataChanged() {
    for (TKSDisplayAxis* axis : GetXAxes())
        axis->PopulateMaxSample();
    for (TKSDisplayAxis* axis : GetAxes()) {
        axis->InvalidateMinMaxCache();
        axis->InvalidateStep();
    }
    for (TKSDisplayAxis* axis : GetYAxes())
        axis->PopulateScaleHistory();
}

void TKSScope::InvalidateHistory() {
    for (TKSDisplayAxis* axis : GetYAxes())
        axis->InvalidateHistory();
}

void TKSScope::InvalidateAxesLater() {
    AxesStale.store(true, std::memory_order_release);
    SetChannelDataChanged();
}

void TKSScope::Invalidate() {
    if (!EventsSuppressed)
        TKSDataChart::Invalidate();
}

void TKSScope::InvalidateRecalc() {
    if (!EventsSuppressed)
        TKSDataChart::InvalidateRecalc();
}

// The layers from bottom to top: background, views with their features (the data view's holds the
// links' selections and the zones' fills), then inside the data view the zones' highlights of their
// channels, its foreground, the channels, the rubber band, the cursors with their links' measurement
// lines, the zones' outlines and the mouse hit point; then the toolbar and the focus frame last.
void TKSScope::PaintToCanvasRgn(QImage&, TDKCanvas& canvas, const TRect&, const TDKRegion& region,
                                bool ForImage) {
    BeginPaint(canvas, region, ForImage);
    DrawViews(canvas, region, ForImage);
    {
        TDKCanvasSave clip(canvas);
        canvas.IntersectClipRect(DataView->GetDrawRect());
        canvas.SetBrushColor(GetColor());
        Zones->Draw(ddpForeground, canvas, GetOverlayRect(), ForImage);
        Ellipses->Draw(ddpForeground, canvas, GetOverlayRect(), ForImage);
        DataView->Draw(ddpForeground, canvas, IsVertical(), ForImage);
        DrawChannels(canvas, region, ForImage);
        MarkerGroups->Draw(ddpForeground, canvas, GetOverlayRect(), false);
        Labels->Draw(canvas, GetOverlayRect());
        if (!ForImage)
            DrawMouseSelections(canvas, region);
        Cursors->Draw(canvas, GetOverlayRect());
        CursorLinks->Draw(ddpFeatures, canvas, GetOverlayRect());
        Zones->Draw(ddpFeatures, canvas, GetOverlayRect(), ForImage);
        Ellipses->Draw(ddpFeatures, canvas, GetOverlayRect(), ForImage);
        if (!ForImage)
            DrawHitPoints(canvas);
    }
    DrawToolBar(canvas, region, ForImage);
    DrawFocusFrame(canvas);
}

TKSScopeDataView* TKSScope::GetDataView() const {
    return static_cast<TKSScopeDataView*>(DataView.get());
}

TKSDisplayCursors* TKSScope::GetDisplayCursors() const {
    return Cursors.get();
}

TKSDisplayCursorLinks* TKSScope::GetDisplayCursorLinks() const {
    return CursorLinks.get();
}

void TKSScope::DrawChannels(TDKCanvas& canvas, const TDKRegion& region, bool ForImage) {
    const TRect view = DataView->GetDrawRect();
    if (view.IsEmpty() || !Meets(view, region))
        return;
    const TRect rect = GetOverlayRect();
    ChannelLinks->Draw(canvas, rect, ForImage);
    // A hidden channel draws nothing but lets its markers know they are not shown.
    for (TKSScopeChannel* channel : *Channels)
        channel->Draw(canvas, rect, ForImage);
}

void TKSScope::DrawHitPoints(TDKCanvas& canvas) {
    for (TKSScopeChannel* channel : *Channels)
        if (channel->GetVisible())
            channel->DrawHitPoint(canvas);
}

void TKSScope::ChannelDeleted(int32_t index) {
    if (ChannelLinks)
        ChannelLinks->ChannelDeleted(index);
}

std::optional<std::string> TKSScope::GetVisibleDataCsv() const {
    std::vector<TKSCsvSeries> series;
    for (int32_t i = 0; i < Channels->GetCount(); ++i)
        if (const TKSScopeChannel* channel = Channels->GetItem(i); channel->GetVisible())
            series.push_back(VisibleSeries(*channel, i));
    return KSFormatCsv(series);
}

void TKSScope::Print(QPrinter& printer) {
    TKSDisplayHoldScope hold(*this);
    TKSDataChart::Print(printer);
}

const TDKClassProperties& TKSScope::Properties() {
    using T = TKSScope;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSDataChart>("TKSScope")
                                                .Object("DataView", &T::GetDataView)
                                                .Object("Legend", &T::GetLegend)
                                                .Object("XAxis", &T::GetXAxis)
                                                .Object("YAxis", &T::GetYAxis)
                                                .Collection("Channels", &T::GetChannels)
                                                .StoredWhen([](const T&) { return true; })
                                                .Collection("ChannelLinks", &T::GetChannelLinks)
                                                .Collection("Cursors", &T::GetCursors)
                                                .Collection("CursorLinks", &T::GetCursorLinks)
                                                .Collection("MarkerGroups", &T::GetMarkerGroups)
                                                .Collection("Zones", &T::GetZones)
                                                .Collection("Ellipses", &T::GetEllipses)
                                                .Collection("Labels", &T::GetLabels)
                                                .Bool("Vertical", &T::GetVertical, &T::SetVertical, false)
                                                .StoredWhen([](const T&) { return true; })
                                                .UInt32("SizeLimit", &T::GetSizeLimit, &T::SetSizeLimit, 0u)
                                                .StoredWhen([](const T&) { return true; });
    return table;
}
