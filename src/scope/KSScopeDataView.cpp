/*
 * Draws the scope's plot area and routes the mouse over it. Draw paints the background, the links'
 * selections, the zone and ellipse fills, the Border frame and every axis's grid in the features
 * pass, and the dragged marker in the foreground pass. HitTestData tries zones, ellipses, labels
 * and then channels, keeps a channel hit in Hit and reports entering and leaving channels through
 * the scope's events. DrawMouseHitPoint and HoldsMouseHit read that Hit, and ItemDestroyed and
 * ForgetMouseHit clear it. A channel-marker drag runs from PressChannelMarker through
 * FollowMarkerDrag to EndMarkerDrag, and all three share Info.DragChannelMarker and
 * Info.DragPosition.
 */
#include "KSScopeDataView.h"

#include "DKCanvas.h"
#include "KSScope.h"
#include "axes/KSDisplayAxis.h"
#include "display/KSDisplayHighlighting.h"
#include "overlays/KSCursorChannelLink.h"
#include "overlays/KSCursorLink.h"
#include "overlays/KSDisplayTextLabel.h"
#include "overlays/KSDisplayZone.h"
#include "overlays/KSScopeMarkers.h"

#include <array>

namespace ks::detail {

// The Border's default pen: width 1 and solid.
const TDKPenData BorderPen{0xFF008000, 1, sdSolid, bkSolid};
// Passed to GetFormatLabelText as the default format for the hit point label, which fills it from
// the hit's X and Y values.
const char* const DefaultValueFormat = "%X : %Y";

} // namespace ks::detail

using namespace ks::detail;

// The scope is held by reference, so it must outlive the view. The view reads the scope's
// collections, highlighting settings and events.
TKSScopeDataView::TKSScopeDataView(TKSScope& scope)
    : TKSChartDataView(scope), Scope(scope),
      Border(std::make_unique<TKSDisplayGridLineSettings>(this, BorderPen)) {
    // Any change to the border settings invalidates and refreshes the display, so the frame is
    // repainted with the new settings.
    Border->OnChange = [this](TDKPersistentNotify*) { GetDisplay().InvalidateRefresh(); };
}

TKSScopeDataView::~TKSScopeDataView() = default;

// Runs once for each draw part. The foreground pass draws only the marker being dragged, and skips
// it for images. Only the features pass paints the view itself; every other part draws nothing
// here.
void TKSScopeDataView::Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, bool, bool ForImage) {
    if (part == ddpForeground && !ForImage)
        DrawMarkerDrag(canvas);
    if (part != ddpFeatures)
        return;
    const TRect r = GetDrawRect();
    TDKCanvasSave save(canvas);
    FillBackground(canvas, r);
    // The links' selections and the zones' fills lie on the background, under the grid and the
    // traces (drawn before the views they would be covered by the background).
    Scope.GetCursorLinks()->Draw(ddpBackground, canvas, Scope.GetOverlayRect());
    // Zones come after the links' selections, so a fill lies over a selection. They come before
    // the frame and the grids, so those stay visible over the fills.
    DrawZones(canvas, ForImage);
    if (Border->GetVisible()) {
        canvas.SelectPen(*Border->GetPen());
        canvas.FrameRect(r);
    }
    // Each axis draws its grid lines; the last made lies lowest.
    const TKSDisplayAxisList& axes = GetDisplay().GetAxes();
    for (int32_t i = axes.GetCount() - 1; i >= 0; --i)
        axes.GetItem(i)->DrawGrid(canvas);
}

// ---------------------------------------------------------------------------------------------
// Hit testing

bool TKSScopeDataView::HitTestData(TDKPersistent* previous) {
    // Hit is cleared first, so a pass that finds no channel leaves no stale hit point for
    // DrawMouseHitPoint or HoldsMouseHit.
    Hit = {};
    // While a channel marker is dragged, zones, ellipses and labels are skipped and only channels
    // are tested. The || chain stops at the first kind that takes the hit: zones beat ellipses,
    // ellipses beat labels, and labels beat channels.
    const bool overlays = !Info.DragChannelMarker;
    return (overlays &&
            (HitTestZones(previous, *Scope.GetZones(), *Scope.GetHighlighting()->GetZones()) ||
             HitTestZones(previous, *Scope.GetEllipses(), *Scope.GetHighlighting()->GetEllipses()) ||
             HitTestLabels(previous))) ||
           HitTestChannels(previous);
}

bool TKSScopeDataView::HitTestZones(TDKPersistent* previous, const TKSBasicDisplayZones& zones,
                                    const TKSDisplayItemHighlighting& kind) {
    // HitTest fills index with the hit zone's place in the collection. The zone then goes to
    // TakeHit with its own mouse cursor and the highlighting settings for its kind.
    int32_t index = -1;
    if (!zones.HitTest(MousePoint.X, MousePoint.Y, index))
        return false;
    TKSBasicDisplayZone* zone = zones.GetItem(index);
    return TakeHit(previous, zone, zone->GetMouseCursor(), kind);
}

void TKSScopeDataView::DrawZones(TDKCanvas& canvas, bool ForImage) {
    TDKCanvasSave clip(canvas);
    canvas.IntersectClipRect(GetDrawRect());
    Scope.GetZones()->Draw(ddpBackground, canvas, Scope.GetOverlayRect(), ForImage);
    Scope.GetEllipses()->Draw(ddpBackground, canvas, Scope.GetOverlayRect(), ForImage);
}

bool TKSScopeDataView::HitTestLabels(TDKPersistent* previous) {
    // Labels are tested against the overlay rect; a null result means no label is under the mouse.
    TKSDisplayTextLabel* label =
        Scope.GetLabels()->HitTest(MousePoint.X, MousePoint.Y, Scope.GetOverlayRect());
    return label && TakeHit(previous, label, label->GetMouseCursor(), *Scope.GetHighlighting()->GetLabels());
}

bool TKSScopeDataView::HitTestChannels(TDKPersistent* previous) {
    TChannelHit hit;
    if (!FindChannel(MousePoint, hit))
        return false;
    // The channel's mouse cursor shows even when channel highlighting is off. In that case the
    // highlight moves to nothing, which still reports a leave if a channel was highlighted. The
    // hit still counts as taken, so nothing beneath is tested, and Hit stays empty, so no hit
    // point is drawn.
    ShowItemCursor(hit.Channel->GetMouseCursor());
    if (!Scope.GetHighlighting()->GetChannels()->GetMouseHighlighting()) {
        ChangeItem(previous, nullptr);
        return true;
    }
    // From here Hit, Info.Item and the highlight all name the channel. OnOverChannel then receives
    // its index, the sample span that was hit and the values there.
    Hit = hit;
    Info.Item = hit.Channel;
    ChangeItem(previous, hit.Channel);
    if (Scope.OnOverChannel)
        Scope.OnOverChannel(&Scope, hit.Index, hit.Begin, hit.End, hit.Values);
    // The hit point moves with the mouse even over the same channel, so the display is refreshed
    // whenever that point is shown.
    if (Scope.GetHighlighting()->GetMouseHitPoint()->GetEnabled())
        GetDisplay().InvalidateRefresh();
    return true;
}

bool TKSScopeDataView::FindChannel(TPoint p, TChannelHit& hit) const {
    TKSScopeChannels& channels = *Scope.GetChannels();
    // HitTest fills the index, pixel point, direction, ratio and sample span. Values are worked
    // out only after the index is checked against the current count.
    if (!channels.HitTest(p.X, p.Y, hit.Index, hit.Point, hit.Direction, hit.Ratio, hit.Begin, hit.End))
        return false;
    // A channel removed since the last plot is not reported.
    if (hit.Index < 0 || hit.Index >= channels.GetCount())
        return false;
    hit.Channel = channels.GetItem(hit.Index);
    hit.Values = HitValues(hit, p);
    return true;
}

// Values follow the part of the trace that was hit; on logarithmic axes, where values do not vary
// linearly along a segment, they are the axis's value at the mouse.
TKSRealPoint TKSScopeDataView::HitValues(const TChannelHit& hit, TPoint mouse) const {
    // Both axes and both end samples must be available; otherwise the result is a default-built
    // TKSRealPoint.
    const TKSDisplayAxis* xAxis = hit.Channel->GetAxisXAxis();
    const TKSDisplayAxis* yAxis = hit.Channel->GetAxisYAxis();
    double bx = 0.0, by = 0.0, ex = 0.0, ey = 0.0;
    if (!xAxis || !yAxis || !hit.Channel->GetDrawSample(hit.Begin, bx, by) ||
        !hit.Channel->GetDrawSample(hit.End, ex, ey))
        return {};
    // Any scale mode other than smLinear is treated as logarithmic here.
    const bool xLog = xAxis->GetScaleMode() != smLinear;
    const bool yLog = yAxis->GetScaleMode() != smLinear;
    // along picks the mouse coordinate that runs along the axis: Y for a vertical axis, X
    // otherwise. This lets the same code serve a vertical display.
    const auto along = [&](const TKSDisplayAxis* axis) {
        return double(axis->GetIsVertical() ? mouse.Y : mouse.X);
    };
    const auto xAtMouse = [&] { return xAxis->PixelToScale(along(xAxis)); };
    const auto yAtMouse = [&] {
        const TKSValuePair range = yAxis->GetDataZoomed();
        return yAxis->GetPositionFromMouse(along(yAxis), range.Min, range.Max,
                                           GetDisplay().GetDataViewRect());
    };
    const auto tick = [&](double x) { return xAxis->DataToScaleTick(x); };
    // A one-sample hit takes that sample's X, and its Y is scaled by the ratio. For example, by =
    // 4 and Ratio = 0.25 give Y = 3.
    if (hit.Begin == hit.End)
        return {xLog ? xAtMouse() : tick(bx), yLog ? yAtMouse() : by * (1.0 - hit.Ratio)};
    // A hit on a point takes the end sample's X with the begin sample's Y.
    if (hit.Direction == hddPoint)
        return {tick(ex), by};
    TKSRealPoint values;
    // On a vertical step, X is the end sample's. Otherwise a linear X interpolates: bx = 10, ex =
    // 20 and Ratio = 0.3 give tick(13).
    if (hit.Direction == hddVertical)
        values.X = tick(ex);
    else
        values.X = xLog ? xAtMouse() : tick(bx + hit.Ratio * (ex - bx));
    // On a horizontal step, Y stays at the begin sample's. Otherwise a linear Y interpolates: by =
    // 2, ey = 6 and Ratio = 0.5 give 4.
    if (hit.Direction == hddHorizontal)
        values.Y = by;
    else
        values.Y = yLog ? yAtMouse() : by + hit.Ratio * (ey - by);
    return values;
}

// Leaving a channel is reported whenever the highlight moves off it (to another item, to nothing,
// out of the view or out of the control), so every OnOverChannel run ends with OnLeaveChannel.
void TKSScopeDataView::ChangeItem(TDKPersistent* previous, TDKPersistent* next) {
    // When the item is unchanged, nothing happens and no leave is reported.
    if (previous == next)
        return;
    TKSChartDataView::ChangeItem(previous, next);
    // The base class updates the highlight first. A leave is raised only when the previous item
    // was a channel, not when moving between other kinds of item.
    if (dynamic_cast<TKSScopeChannel*>(previous) && Scope.OnLeaveChannel)
        Scope.OnLeaveChannel(&Scope);
}

bool TKSScopeDataView::HoldsMouseHit(const TDKPersistent* item) const {
    // Only the channel stored in Hit holds the hit point; a null item never does.
    return item && Hit.Channel == item;
}

void TKSScopeDataView::DrawMouseHitPoint(TDKCanvas& canvas) {
    // Nothing is drawn unless the last hit test stored a channel. The label is drawn only when
    // visible, and its text comes from the stored hit values.
    if (!Hit.Channel)
        return;
    DrawHitMarker(canvas, Hit.Point);
    const TKSOptionalLabel& label = *Scope.GetHighlighting()->GetMouseHitPoint()->GetPointLabel();
    if (label.GetVisible())
        DrawHitLabel(canvas, Hit.Point,
                     Scope.GetFormatLabelText(Hit.Point, Hit.Values.X, Hit.Values.Y, label.GetText(),
                                              DefaultValueFormat));
}

void TKSScopeDataView::ItemDestroyed(const TDKPersistent* item) {
    TKSChartDataView::ItemDestroyed(item);
    // A destroyed channel must not stay in Hit; otherwise the next paint would read it.
    if (Hit.Channel == item)
        Hit = {};
}

// ---------------------------------------------------------------------------------------------
// Mouse input

bool TKSScopeDataView::PressData(TMouseButton button, TShiftState shift, TPoint p) {
    // The zone hears the press whether or not a channel takes it. The result only says whether the
    // channels' click handler handled it.
    PressZone(button, shift, p);
    return ClickChannel(p);
}

// ---------------------------------------------------------------------------------------------
// Markers

bool TKSScopeDataView::PressMarker(TMouseButton button, TShiftState shift, TPoint p) {
    // When no marker group needs mouse events, markers never take the press.
    if (!Scope.GetMarkerGroups()->GetNeedsMouseEvents())
        return false;
    // Channel markers are tried before the base class's free markers.
    return PressChannelMarker(button, shift, p) || TKSChartDataView::PressMarker(button, shift, p);
}

bool TKSScopeDataView::PressChannelMarker(TMouseButton button, TShiftState shift, TPoint p) {
    TKSScopeChannels& channels = *Scope.GetChannels();
    TKSScopeMarkerGroups& groups = *Scope.GetMarkerGroups();
    // Channels are searched from last to first, and the first marker found under p takes the press
    // and ends the search.
    for (int32_t c = channels.GetCount() - 1; c >= 0; --c) {
        TKSScopeChannel& channel = *channels.GetItem(c);
        TKSScopeChannelMarker* marker = channel.GetMarkers()->HitTest(p.X, p.Y);
        if (!marker)
            continue;
        bool handled = false;
        if (groups.OnChannelMarkerClick) {
            // The marker's draw position is rounded to a sample, so 12.6 becomes 13. X is
            // converted to scale-tick units when the channel has an X axis. x and y start at 0 for
            // a sample that cannot be read.
            const int32_t sample =
                int32_t(std::lround(marker->GetDrawPosition(channel.GetDrawScrolledOut())));
            double x = 0.0, y = 0.0;
            if (channel.GetDrawSample(sample, x, y) && channel.GetAxisXAxis())
                x = channel.GetAxisXAxis()->DataToScaleTick(x);
            groups.OnChannelMarkerClick(&groups, c, marker->GetIndex(), {x, y}, handled);
        }
        // Marker items hear the press even when the handler set handled. A drag starts only if the
        // handler did not, and only if the marker's group allows dragging.
        PressMarkerItems(*marker, button, shift, p, handled);
        if (!handled && marker->GetGroup() && marker->GetGroup()->GetCanDrag()) {
            // A set Info.DragChannelMarker also stops zone, ellipse and label hit tests in
            // HitTestData until EndMarkerDrag clears it.
            Info.DragChannelMarker = marker;
            Info.DragPosition = marker->GetPosition();
            StartMarkerDrag();
        }
        return true;
    }
    return false;
}

// A channel marker moves only where the mouse meets its own channel's trace; there a snapping
// marker takes the nearer sample.
void TKSScopeDataView::FollowMarkerDrag(TPoint p) {
    // The base class runs first, for free-marker drags; the rest applies only while a channel
    // marker is dragged.
    TKSChartDataView::FollowMarkerDrag(p);
    auto* marker = static_cast<TKSScopeChannelMarker*>(Info.DragChannelMarker);
    if (!marker)
        return;
    TKSScopeChannel& channel = marker->GetChannel();
    TPoint point;
    TKSHitDetectDirection direction = hddBoth;
    double ratio = 0.0;
    int32_t begin = 0, end = 0;
    // Away from the marker's own trace, the drag position keeps its last value.
    if (!(channel.HitTest(p.X, p.Y, point, direction, ratio, begin, end) < KSHitThreshold))
        return;
    const auto* group = dynamic_cast<const TKSScopeMarkerGroup*>(marker->GetGroup());
    // With snapping, the marker takes the nearer end: ratio 0.7 over samples 40 to 41 gives 41.
    // Without snapping it takes the fractional position, 40.7.
    const double drawn =
        group && group->GetSnapToSample() ? (ratio > 0.5 ? end : begin) : begin + (end - begin) * ratio;
    // The hit counts over the draw set; the marker's position over the data, which may differ by
    // samples scrolled out since.
    Info.DragPosition =
        drawn - (marker->GetDrawPosition(channel.GetDrawScrolledOut()) - marker->GetPosition());
}

bool TKSScopeDataView::EndMarkerDrag() {
    // A free-marker drag is ended by the base class. Otherwise the channel marker's flag is
    // cleared and the marker receives its final drag position.
    if (TKSChartDataView::EndMarkerDrag())
        return true;
    auto* marker = static_cast<TKSScopeChannelMarker*>(Info.DragChannelMarker);
    if (!marker)
        return false;
    Info.DragChannelMarker = nullptr;
    marker->EndDrag(Info.DragPosition);
    GetDisplay().InvalidateRefresh();
    return true;
}

// Zones first, then ellipses: this is the order in which presses and releases reach them.
std::array<const TKSBasicDisplayZones*, 2> TKSScopeDataView::ZoneCollections() const {
    return {Scope.GetZones(), Scope.GetEllipses()};
}

void TKSScopeDataView::PressZone(TMouseButton button, TShiftState shift, TPoint p) {
    // Only the first zone hit, in the first collection that has one, hears the press.
    for (const TKSBasicDisplayZones* zones : ZoneCollections()) {
        int32_t index = -1;
        if (zones->HitTest(p.X, p.Y, index)) {
            zones->GetItem(index)->MouseDown(button, shift, p.X, p.Y);
            GetDisplay().InvalidateRefresh();
            return;
        }
    }
}

void TKSScopeDataView::OverlaysMouseUp(TMouseButton button, TShiftState shift, TPoint p) {
    // Every zone, ellipse and channel marker hears the release, whether or not it lies under p,
    // before the base class handles it.
    for (const TKSBasicDisplayZones* zones : ZoneCollections())
        for (int32_t i = 0; i < zones->GetCount(); ++i)
            zones->GetItem(i)->MouseUp(button, shift, p.X, p.Y);
    for (TKSScopeChannel* channel : *Scope.GetChannels())
        for (TKSScopeChannelMarker* marker : *channel->GetMarkers())
            marker->MouseUp(button, shift, p.X, p.Y);
    TKSChartDataView::OverlaysMouseUp(button, shift, p);
}

// Answers whether the click handler took the click.
bool TKSScopeDataView::ClickChannel(TPoint p) {
    TKSScopeChannels& channels = *Scope.GetChannels();
    TChannelHit hit;
    // With no handler, or no channel under p, the press counts as not handled and goes on.
    if (!channels.OnClick || !FindChannel(p, hit))
        return false;
    bool handled = false;
    channels.OnClick(&channels, hit.Index, hit.Begin, hit.End, hit.Values, handled);
    return handled;
}

// Adds Border as an object property on top of the chart data view's table; the static table is
// built once.
const TDKClassProperties& TKSScopeDataView::Properties() {
    using T = TKSScopeDataView;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSChartDataView>("TKSScopeDataView").Object("Border", &T::GetBorder);
    return table;
}
