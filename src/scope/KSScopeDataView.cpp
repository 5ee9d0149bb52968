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

#include <QToolTip>

#include <array>

namespace ks::detail {

const TDKPenData BorderPen{0xFF008000, 1, sdSolid, bkSolid};
// The stored x once the mouse left the control: no point of the view.
constexpr int32_t MouseGone = -1000;
// Half the size of the hit point's marker, and how far its label and the tool tip keep from it.
constexpr int32_t HitMarkerRadius = 3;
constexpr int32_t LabelDistance = 6;
constexpr int32_t ToolTipDistance = 12;
const char* const DefaultValueFormat = "%X : %Y";

} // namespace ks::detail

using namespace ks::detail;

TKSScopeDataView::TKSScopeDataView(TKSScope& scope)
    : TKSCustomColorDisplayView(scope), Scope(scope),
      Border(std::make_unique<TKSDisplayGridLineSettings>(this, BorderPen)) {
    Border->OnChange = [this](TDKPersistentNotify*) { GetDisplay().InvalidateRefresh(); };
}

TKSScopeDataView::~TKSScopeDataView() = default;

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

void TKSScopeDataView::HitTests() {
    const TDKPersistent* item = Info.Item;
    const TDKPersistent* subItem = Info.SubItem;
    IntHitTests();
    if (Info.Item != item || Info.SubItem != subItem)
        InvalidateView();
}

void TKSScopeDataView::IntHitTests() {
    Hit = {};
    TDKPersistent* previous = Info.Item;
    // A dragged cursor or link keeps the highlight until it is released.
    if (Info.DragCursor || Info.DragCursorLink)
        return;
    Info.Item = Info.SubItem = nullptr;
    OverlayPointer = false;
    if (!GetDrawRect().Contains(MousePoint) || MouseIsDown) {
        ChangeItem(previous, nullptr);
        return;
    }
    // The overlay kinds come before the channels, each collection from its last item to its
    // first (the item drawn on top wins): cursors, cursor links, marker groups, zones, elliptic
    // zones, text labels. A channel marker being dragged leaves only its channel.
    const bool overlays = !Info.DragChannelMarker;
    if ((overlays && (HitTestCursors(previous) || HitTestCursorLinks(previous) || HitTestMarkers(previous) ||
                      HitTestZones(previous, *Scope.GetZones(), *Scope.GetHighlighting()->GetZones()) ||
                      HitTestZones(previous, *Scope.GetEllipses(), *Scope.GetHighlighting()->GetEllipses()) ||
                      HitTestLabels(previous))) ||
        HitTestChannels(previous))
        return;
    ChangeItem(previous, nullptr);
    // An overlay that does not take the highlight still shows its pointer.
    if (!OverlayPointer)
        GetDisplay().RestoreCursor(coItem);
}

bool TKSScopeDataView::HitTestCursors(TDKPersistent* previous) {
    const TKSDisplayItemHighlighting& kind = *Scope.GetHighlighting()->GetCursors();
    if (!kind.GetMouseHighlighting())
        return false;
    TKSDisplayCursor* cursor =
        Scope.GetCursors()->HitTest(Info, MousePoint.X, MousePoint.Y, Scope.GetOverlayRect());
    return cursor && TakeHit(previous, cursor, cursor->GetMouseCursorFor(Info), kind);
}

bool TKSScopeDataView::HitTestCursorLinks(TDKPersistent* previous) {
    TKSDisplayCursorLink* link =
        Scope.GetCursorLinks()->HitTest(Info, MousePoint.X, MousePoint.Y, Scope.GetOverlayRect());
    return link &&
           TakeHit(previous, link, link->GetMouseCursor(), *Scope.GetHighlighting()->GetCursorLinks());
}

// The group takes the highlight; the marker under the mouse is its SubItem when markers are
// highlighted from the mouse.
bool TKSScopeDataView::HitTestMarkers(TDKPersistent* previous) {
    TKSBasicDisplayMarker* marker = nullptr;
    TKSDisplayMarkerGroup* group = Scope.GetMarkerGroups()->HitTest(MousePoint.X, MousePoint.Y, marker);
    const TKSDisplayItemHighlighting& kind = *Scope.GetHighlighting()->GetMarkers();
    if (!group || !TakeHit(previous, group, group->GetMouseCursor(), kind))
        return false;
    if (kind.GetHiglightFromMouse())
        Info.SubItem = marker;
    return true;
}

bool TKSScopeDataView::HitTestZones(TDKPersistent* previous, const TKSBasicDisplayZones& zones,
                                    const TKSDisplayItemHighlighting& kind) {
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
    TKSDisplayTextLabel* label =
        Scope.GetLabels()->HitTest(MousePoint.X, MousePoint.Y, Scope.GetOverlayRect());
    return label && TakeHit(previous, label, label->GetMouseCursor(), *Scope.GetHighlighting()->GetLabels());
}

// An overlay item under the mouse shows its pointer; it takes the highlight (and ends the hit
// test) only while its kind is highlighted from the mouse, else the items below are tested.
bool TKSScopeDataView::TakeHit(TDKPersistent* previous, TDKPersistent* item, TCursor cursor,
                               const TKSDisplayItemHighlighting& kind) {
    ShowItemCursor(cursor);
    OverlayPointer = true;
    if (!kind.GetMouseHighlighting())
        return false;
    Info.Item = item;
    ChangeItem(previous, item);
    return true;
}

bool TKSScopeDataView::HitTestChannels(TDKPersistent* previous) {
    TChannelHit hit;
    if (!FindChannel(MousePoint, hit))
        return false;
    ShowItemCursor(hit.Channel->GetMouseCursor());
    if (!Scope.GetHighlighting()->GetChannels()->GetMouseHighlighting()) {
        ChangeItem(previous, nullptr);
        return true;
    }
    Hit = hit;
    Info.Item = hit.Channel;
    ChangeItem(previous, hit.Channel);
    if (Scope.OnOverChannel)
        Scope.OnOverChannel(&Scope, hit.Index, hit.Begin, hit.End, hit.Values);
    if (Scope.GetHighlighting()->GetMouseHitPoint()->GetEnabled())
        GetDisplay().InvalidateRefresh();
    return true;
}

bool TKSScopeDataView::FindChannel(TPoint p, TChannelHit& hit) const {
    TKSScopeChannels& channels = *Scope.GetChannels();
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
    const TKSDisplayAxis* xAxis = hit.Channel->GetAxisXAxis();
    const TKSDisplayAxis* yAxis = hit.Channel->GetAxisYAxis();
    double bx = 0.0, by = 0.0, ex = 0.0, ey = 0.0;
    if (!xAxis || !yAxis || !hit.Channel->GetDrawSample(hit.Begin, bx, by) ||
        !hit.Channel->GetDrawSample(hit.End, ex, ey))
        return {};
    const bool xLog = xAxis->GetScaleMode() != smLinear;
    const bool yLog = yAxis->GetScaleMode() != smLinear;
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
    if (hit.Begin == hit.End)
        return {xLog ? xAtMouse() : tick(bx), yLog ? yAtMouse() : by * (1.0 - hit.Ratio)};
    if (hit.Direction == hddPoint)
        return {tick(ex), by};
    TKSRealPoint values;
    if (hit.Direction == hddVertical)
        values.X = tick(ex);
    else
        values.X = xLog ? xAtMouse() : tick(bx + hit.Ratio * (ex - bx));
    if (hit.Direction == hddHorizontal)
        values.Y = by;
    else
        values.Y = yLog ? yAtMouse() : by + hit.Ratio * (ey - by);
    return values;
}

// Leaving a channel is reported whenever the highlight moves off it (to another item, to nothing,
// out of the view or out of the control), so every OnOverChannel run ends with OnLeaveChannel.
void TKSScopeDataView::ChangeItem(TDKPersistent* previous, TDKPersistent* next) {
    if (previous == next)
        return;
    if (auto* item = dynamic_cast<TKSDisplaySelectableCollectionItem*>(previous))
        item->MouseLeave();
    if (auto* item = dynamic_cast<TKSDisplaySelectableCollectionItem*>(next))
        item->MouseEnter();
    if (dynamic_cast<TKSScopeChannel*>(previous) && Scope.OnLeaveChannel)
        Scope.OnLeaveChannel(&Scope);
}

void TKSScopeDataView::ShowItemCursor(TCursor cursor) {
    TKSDataDisplay& display = GetDisplay();
    if (cursor != display.GetCursor() || display.GetCursorOverridden(coItem))
        display.ShowOverrideCursor(coItem, cursor);
}

bool TKSScopeDataView::HoldsMouseHit(const TDKPersistent* item) const {
    return item && Hit.Channel == item;
}

// The marker is a small disc; the label, when visible, stands above and to the right of it.
void TKSScopeDataView::DrawMouseHitPoint(TDKCanvas& canvas) {
    if (!Hit.Channel)
        return;
    const TPoint c = Hit.Point;
    canvas.Ellipse(
        {c.X - HitMarkerRadius, c.Y - HitMarkerRadius, c.X + HitMarkerRadius + 1, c.Y + HitMarkerRadius + 1});
    const TKSOptionalLabel& label = *Scope.GetHighlighting()->GetMouseHitPoint()->GetPointLabel();
    if (!label.GetVisible())
        return;
    const std::string text =
        Scope.GetFormatLabelText(c, Hit.Values.X, Hit.Values.Y, label.GetText(), DefaultValueFormat);
    canvas.SelectFont(*label.GetFont());
    canvas.SetBrushKind(bkClear);
    canvas.TextOut(c.X + LabelDistance, c.Y - LabelDistance - canvas.TextHeight(text), text);
}

bool TKSScopeDataView::GetTrackingPoint(TPoint& point) const {
    if (!GetDrawRect().Contains(MousePoint))
        return false;
    point = MousePoint;
    return true;
}

void TKSScopeDataView::ItemDestroyed(const TDKPersistent* item) {
    Info.Forget(item);
    if (Hit.Channel == item)
        Hit = {};
}

// ---------------------------------------------------------------------------------------------
// Mouse input

bool TKSScopeDataView::InMouseZooming() const {
    return MouseIsDown && Scope.GetZooming()->GetMouseZoom();
}

void TKSScopeDataView::MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled) {
    TKSCustomColorDisplayView::MouseMove(Shift, X, Y, Handled);
    const TPoint p{X, Y};
    InvalidateTrackingMarks(p);
    MousePoint = p;
    if (MouseIsDown)
        FollowGesture(p);
    if (Dragging)
        FollowMarkerDrag(p);
    if (MouseIsDown || Dragging)
        GetDisplay().InvalidateRefresh();
    HitTests();
    ShowDataToolTip();
}

// An axis's mark moves with the mouse coordinate along it.
void TKSScopeDataView::InvalidateTrackingMarks(TPoint p) {
    for (TKSDisplayAxis* axis : GetDisplay().GetAxes()) {
        const bool moved = axis->GetIsVertical() ? p.Y != MousePoint.Y : p.X != MousePoint.X;
        if (moved && axis->GetTrackCursor())
            axis->InvalidateView();
    }
}

void TKSScopeDataView::FollowGesture(TPoint p) {
    if (Scope.GetNavigateMode() == nmPan) {
        for (TKSDisplayAxis* axis : GetDisplay().GetAxes())
            axis->MouseMoveScale(DownPoint, p);
    } else {
        SetSelection(true, DownPoint, p);
    }
}

void TKSScopeDataView::ShowDataToolTip() {
    if (!Scope.OnDataToolTip)
        return;
    double x = 0.0, y = 0.0;
    std::string text;
    if (Scope.GetAxisValueAt(MousePoint.X, MousePoint.Y, x, y))
        Scope.OnDataToolTip(&Scope, {double(MousePoint.X), double(MousePoint.Y)}, {x, y}, text);
    if (text.empty()) {
        QToolTip::hideText();
        return;
    }
    const QPoint at(MousePoint.X + ToolTipDistance, MousePoint.Y + ToolTipDistance);
    QToolTip::showText(Scope.mapToGlobal(at), QString::fromStdString(text), &Scope);
}

void TKSScopeDataView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect,
                                 bool& Handled) {
    TKSCustomColorDisplayView::MouseDown(Button, Shift, X, Y, InRect, Handled);
    if (Button != mbLeft || !InRect || Handled)
        return;
    Handled = true;
    const TPoint p{X, Y};
    for (TKSDisplayAxis* axis : GetDisplay().GetAxes())
        axis->SetPanAnchor(p);
    DownPoint = p;
    if (StartDrag(Button, Shift, p) || PressMarker(Button, Shift, p))
        return;
    PressZone(Button, Shift, p);
    if (ClickChannel(p))
        return;
    MouseIsDown = true;
}

bool TKSScopeDataView::StartDrag(TMouseButton button, TShiftState shift, TPoint p) {
    const TRect rect = Scope.GetOverlayRect();
    TKSDisplaySelectableCollectionItem* item = nullptr;
    if (TKSDisplayCursor* cursor = Scope.GetCursors()->HitTest(Info, p.X, p.Y, rect)) {
        Info.DragCursor = cursor;
        item = cursor;
    } else if (TKSDisplayCursorLink* link = Scope.GetCursorLinks()->HitTest(Info, p.X, p.Y, rect)) {
        Info.DragCursorLink = link;
        item = link;
    } else {
        return false;
    }
    item->MouseDown(button, shift, p.X, p.Y);
    Dragging = true;
    GetDisplay().InvalidateRefresh();
    return true;
}

bool TKSScopeDataView::EndDrag(TMouseButton button, TShiftState shift, TPoint p) {
    if (!Dragging)
        return false;
    Dragging = false;
    if (EndMarkerDrag())
        return true;
    const TRect rect = Scope.GetOverlayRect();
    TKSDisplaySelectableCollectionItem* item = nullptr;
    if (auto* cursor = static_cast<TKSDisplayCursor*>(Info.DragCursor)) {
        cursor->MoveTo(Info, p.X, p.Y, rect);
        item = cursor;
    } else if (auto* link = static_cast<TKSDisplayCursorLink*>(Info.DragCursorLink)) {
        link->MoveTo(Info, p.X, p.Y, rect);
        item = link;
    }
    Info.DragCursor = Info.DragCursorLink = nullptr;
    // The dragged item may have gone while the button was down (ItemDestroyed cleared it).
    if (item)
        item->MouseUp(button, shift, p.X, p.Y);
    GetDisplay().InvalidateRefresh();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Markers

bool TKSScopeDataView::PressMarker(TMouseButton button, TShiftState shift, TPoint p) {
    if (!Scope.GetMarkerGroups()->GetNeedsMouseEvents())
        return false;
    return PressChannelMarker(button, shift, p) || PressFreeMarker(button, shift, p);
}

bool TKSScopeDataView::PressChannelMarker(TMouseButton button, TShiftState shift, TPoint p) {
    TKSScopeChannels& channels = *Scope.GetChannels();
    TKSScopeMarkerGroups& groups = *Scope.GetMarkerGroups();
    for (int32_t c = channels.GetCount() - 1; c >= 0; --c) {
        TKSScopeChannel& channel = *channels.GetItem(c);
        TKSScopeChannelMarker* marker = channel.GetMarkers()->HitTest(p.X, p.Y);
        if (!marker)
            continue;
        bool handled = false;
        if (groups.OnChannelMarkerClick) {
            const int32_t sample =
                int32_t(std::lround(marker->GetDrawPosition(channel.GetDrawScrolledOut())));
            double x = 0.0, y = 0.0;
            if (channel.GetDrawSample(sample, x, y) && channel.GetAxisXAxis())
                x = channel.GetAxisXAxis()->DataToScaleTick(x);
            groups.OnChannelMarkerClick(&groups, c, marker->GetIndex(), {x, y}, handled);
        }
        PressMarkerItems(*marker, button, shift, p, handled);
        if (!handled && marker->GetGroup() && marker->GetGroup()->GetCanDrag()) {
            Info.DragChannelMarker = marker;
            Info.DragPosition = marker->GetPosition();
            Dragging = true;
        }
        return true;
    }
    return false;
}

bool TKSScopeDataView::PressFreeMarker(TMouseButton button, TShiftState shift, TPoint p) {
    TKSScopeMarkerGroups& groups = *Scope.GetMarkerGroups();
    for (int32_t g = groups.GetCount() - 1; g >= 0; --g) {
        TKSScopeMarkerGroup& group = *groups.GetItem(g);
        const TKSScopeMarkers& markers = *group.GetMarkers();
        for (int32_t m = markers.GetCount() - 1; m >= 0; --m) {
            TKSScopeMarker& marker = *markers.GetItem(m);
            if (!group.GetVisible() || !marker.HitTest(p.X, p.Y))
                continue;
            bool handled = false;
            const TKSRealPoint position = marker.GetPosition()->GetPoint();
            if (groups.OnClick)
                groups.OnClick(&groups, g, m, position, handled);
            PressMarkerItems(marker, button, shift, p, handled);
            if (!handled && group.GetCanDrag()) {
                Info.DragMarker = &marker;
                Info.DragX = position.X;
                Info.DragY = position.Y;
                Dragging = true;
            }
            return true;
        }
    }
    return false;
}

void TKSScopeDataView::PressMarkerItems(TKSBasicDisplayMarker& marker, TMouseButton button, TShiftState shift,
                                        TPoint p, bool handled) {
    if (handled)
        return;
    TKSDisplayMarkerGroup* group = marker.GetGroup();
    marker.MouseDown(button, shift, p.X, p.Y);
    // The marker's handler may have deleted the group (ItemDestroyed cleared what named it).
    if (group && marker.GetGroup() == group)
        group->MouseDown(button, shift, p.X, p.Y);
    GetDisplay().InvalidateRefresh();
}

// A channel marker moves only where the mouse meets its own channel's trace; there a snapping
// marker takes the nearer sample.
void TKSScopeDataView::FollowMarkerDrag(TPoint p) {
    if (auto* marker = static_cast<TKSScopeMarker*>(Info.DragMarker)) {
        const TKSRealPoint position = marker->PixelPosition(p);
        Info.DragX = position.X;
        Info.DragY = position.Y;
        return;
    }
    auto* marker = static_cast<TKSScopeChannelMarker*>(Info.DragChannelMarker);
    if (!marker)
        return;
    TKSScopeChannel& channel = marker->GetChannel();
    TPoint point;
    TKSHitDetectDirection direction = hddBoth;
    double ratio = 0.0;
    int32_t begin = 0, end = 0;
    if (!(channel.HitTest(p.X, p.Y, point, direction, ratio, begin, end) < KSHitThreshold))
        return;
    const auto* group = dynamic_cast<const TKSScopeMarkerGroup*>(marker->GetGroup());
    const double drawn =
        group && group->GetSnapToSample() ? (ratio > 0.5 ? end : begin) : begin + (end - begin) * ratio;
    // The hit counts over the draw set; the marker's position over the data, which may differ by
    // samples scrolled out since.
    Info.DragPosition =
        drawn - (marker->GetDrawPosition(channel.GetDrawScrolledOut()) - marker->GetPosition());
}

bool TKSScopeDataView::EndMarkerDrag() {
    if (auto* marker = static_cast<TKSScopeMarker*>(Info.DragMarker)) {
        Info.DragMarker = nullptr;
        marker->EndDrag({Info.DragX, Info.DragY});
    } else if (auto* channelMarker = static_cast<TKSScopeChannelMarker*>(Info.DragChannelMarker)) {
        Info.DragChannelMarker = nullptr;
        channelMarker->EndDrag(Info.DragPosition);
    } else {
        return false;
    }
    GetDisplay().InvalidateRefresh();
    return true;
}

std::array<const TKSBasicDisplayZones*, 2> TKSScopeDataView::ZoneCollections() const {
    return {Scope.GetZones(), Scope.GetEllipses()};
}

void TKSScopeDataView::PressZone(TMouseButton button, TShiftState shift, TPoint p) {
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
    for (const TKSBasicDisplayZones* zones : ZoneCollections())
        for (int32_t i = 0; i < zones->GetCount(); ++i)
            zones->GetItem(i)->MouseUp(button, shift, p.X, p.Y);
    for (TKSScopeChannel* channel : *Scope.GetChannels())
        for (TKSScopeChannelMarker* marker : *channel->GetMarkers())
            marker->MouseUp(button, shift, p.X, p.Y);
    TKSScopeMarkerGroups& groups = *Scope.GetMarkerGroups();
    for (int32_t g = 0; g < groups.GetCount(); ++g) {
        TKSScopeMarkerGroup& group = *groups.GetItem(g);
        for (TKSScopeMarker* marker : *group.GetMarkers())
            marker->MouseUp(button, shift, p.X, p.Y);
        group.MouseUp(button, shift, p.X, p.Y);
    }
}

// The dragged free marker at its drag position, while that differs from where it stands.
void TKSScopeDataView::DrawMarkerDrag(TDKCanvas& canvas) {
    auto* marker = static_cast<TKSScopeMarker*>(Info.DragMarker);
    if (!marker)
        return;
    const TKSRealPoint drag{Info.DragX, Info.DragY};
    const TKSRealPoint position = marker->GetPosition()->GetPoint();
    TPoint pixel;
    if ((drag.X != position.X || drag.Y != position.Y) && marker->PositionPixel(drag, pixel))
        marker->DrawDrag(canvas, Scope.GetOverlayRect(), pixel, drag);
}

// Answers whether the click handler took the click.
bool TKSScopeDataView::ClickChannel(TPoint p) {
    TKSScopeChannels& channels = *Scope.GetChannels();
    TChannelHit hit;
    if (!channels.OnClick || !FindChannel(p, hit))
        return false;
    bool handled = false;
    channels.OnClick(&channels, hit.Index, hit.Begin, hit.End, hit.Values, handled);
    return handled;
}

void TKSScopeDataView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect) {
    TKSCustomColorDisplayView::MouseUp(Button, Shift, X, Y, InRect);
    OverlaysMouseUp(Button, Shift, {X, Y});
    if (Button != mbLeft) {
        if (auto* item = dynamic_cast<TKSDisplaySelectableCollectionItem*>(Info.CaptureItem))
            item->MouseUp(Button, Shift, X, Y);
        Info.CaptureItem = nullptr;
        return;
    }
    if (EndDrag(Button, Shift, {X, Y}) || !MouseIsDown)
        return;
    const bool zoom = InMouseZooming() && Scope.GetNavigateMode() == nmZoom;
    MouseIsDown = false;
    SetSelection(false, {}, {});
    GetDisplay().InvalidateRefresh();
    // The pan reported its changes while the mouse moved.
    if (zoom)
        Scope.RubberBandZoom(DownPoint, {X, Y});
}

void TKSScopeDataView::MouseEnter() {
    TKSCustomColorDisplayView::MouseEnter();
    MousePoint = GetDisplay().GetIntegerMouseCursorPos();
}

void TKSScopeDataView::MouseLeave() {
    TKSCustomColorDisplayView::MouseLeave();
    TDKPersistent* previous = Info.Item;
    Info.MouseLeave();
    ChangeItem(previous, nullptr);
    Hit = {};
    InvalidateTrackingMarks({MouseGone, MouseGone});
    MousePoint = {MouseGone, MousePoint.Y};
    QToolTip::hideText();
    GetDisplay().InvalidateRefresh();
}

void TKSScopeDataView::WheelZoom(TPoint point, double factor) {
    Scope.MouseWheelZoom(point, factor, factor);
}

void TKSScopeDataView::MouseWheelUp(TShiftState, int32_t X, int32_t Y) {
    WheelZoom({X, Y}, KSWheelUpFactor);
}

void TKSScopeDataView::MouseWheelDown(TShiftState, int32_t X, int32_t Y) {
    WheelZoom({X, Y}, KSWheelDownFactor);
}

const TDKClassProperties& TKSScopeDataView::Properties() {
    using T = TKSScopeDataView;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSCustomColorDisplayView>("TKSScopeDataView").Object("Border", &T::GetBorder);
    return table;
}
