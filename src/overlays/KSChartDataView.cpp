/*
 * Drives the chart's data view under the mouse: hit testing overlays and data to pick the
 * highlighted item, dragging cursors, cursor links and free markers, panning, rubber-band zooming,
 * wheel zoom and a data tool tip. All of it shares the Info record (Item, SubItem, drag targets,
 * drag position, capture item) with the flags MouseIsDown, Dragging and Panned, and MousePoint
 * holds the last pointer position. A press tries a cursor or link drag, then a free marker, then
 * the data, and otherwise starts a pan or selection gesture. The release ends whichever started
 * and hit tests again. ItemDestroyed makes Info forget an item that goes away.
 */
#include "KSChartDataView.h"

#include "DKCanvas.h"
#include "KSCursorLink.h"
#include "KSDataChart.h"
#include "KSDisplayCursor.h"
#include "KSScopeMarkers.h"
#include "axes/KSDisplayAxis.h"
#include "display/KSDisplayHighlighting.h"
#include "display/KSDisplayPersistent.h"

#include <QToolTip>

#include <utility>

namespace ks::detail {

// The stored x once the mouse left the control: no point of the view.
constexpr int32_t MouseGone = -1000;
// How far the data tool tip keeps from the pointer.
constexpr int32_t ToolTipDistance = 12;
// Half the size of the hit point's marker, and how far its label keeps from it.
constexpr int32_t HitMarkerRadius = 3;
constexpr int32_t LabelDistance = 6;

} // namespace ks::detail

using namespace ks::detail;

TKSChartDataView::TKSChartDataView(TKSDataChart& chart) : TKSCustomColorDisplayView(chart), Chart(chart) {}

TKSChartDataView::~TKSChartDataView() = default;

// ---------------------------------------------------------------------------------------------
// Hit testing

void TKSChartDataView::HitTests() {
    const TDKPersistent* item = Info.Item;
    const TDKPersistent* subItem = Info.SubItem;
    IntHitTests();
    // A repaint follows only when the highlighted item or sub-item changed.
    if (Info.Item != item || Info.SubItem != subItem)
        InvalidateView();
}

void TKSChartDataView::IntHitTests() {
    TDKPersistent* previous = Info.Item;
    // A dragged cursor or link keeps the highlight until it is released.
    if (Info.DragCursor || Info.DragCursorLink)
        return;
    // The highlight is reset before testing so that a miss leaves none. previous is kept so it can
    // still be sent MouseLeave.
    Info.Item = Info.SubItem = nullptr;
    OverlayPointer = false;
    // Outside the draw rect, or while the button holds a gesture, nothing is hit and the old item
    // loses the highlight.
    if (!GetDrawRect().Contains(MousePoint) || MouseIsDown) {
        ChangeItem(previous, nullptr);
        return;
    }
    // The overlay kinds come before the chart's data, each collection from its last item to its
    // first (the item drawn on top wins). A channel marker being dragged leaves only its channel.
    const bool overlays = !Info.DragChannelMarker;
    // Short-circuit order: the first kind that takes the hit ends the search. A cursor beats a
    // link, a link beats a marker, and any overlay beats the data.
    if ((overlays &&
         (HitTestCursors(previous) || HitTestCursorLinks(previous) || HitTestMarkers(previous))) ||
        HitTestData(previous))
        return;
    // Nothing took the highlight, so the previous item loses it.
    ChangeItem(previous, nullptr);
    // An overlay that does not take the highlight still shows its pointer.
    if (!OverlayPointer)
        GetDisplay().RestoreCursor(coItem);
}

bool TKSChartDataView::HitTestCursors(TDKPersistent* previous) {
    const TKSDisplayItemHighlighting& kind = *Chart.GetHighlighting()->GetCursors();
    TKSDisplayCursors* cursors = Chart.GetDisplayCursors();
    // With cursor mouse highlighting off the test is skipped altogether, so a cursor then shows no
    // pointer either.
    if (!cursors || !kind.GetMouseHighlighting())
        return false;
    TKSDisplayCursor* cursor = cursors->HitTest(Info, MousePoint.X, MousePoint.Y, Chart.GetOverlayRect());
    return cursor && TakeHit(previous, cursor, cursor->GetMouseCursorFor(Info), kind);
}

bool TKSChartDataView::HitTestCursorLinks(TDKPersistent* previous) {
    TKSDisplayCursorLinks* links = Chart.GetDisplayCursorLinks();
    // A link under the mouse always sets its pointer. With link highlighting off, TakeHit returns
    // false and the search goes on.
    TKSDisplayCursorLink* link =
        links ? links->HitTest(Info, MousePoint.X, MousePoint.Y, Chart.GetOverlayRect()) : nullptr;
    return link &&
           TakeHit(previous, link, link->GetMouseCursor(), *Chart.GetHighlighting()->GetCursorLinks());
}

// The group takes the highlight; the marker under the mouse is its SubItem when markers are
// highlighted from the mouse.
bool TKSChartDataView::HitTestMarkers(TDKPersistent* previous) {
    TKSDisplayMarkerGroups* groups = Chart.GetDisplayMarkerGroups();
    if (!groups)
        return false;
    TKSBasicDisplayMarker* marker = nullptr;
    TKSDisplayMarkerGroup* group = groups->HitTest(MousePoint.X, MousePoint.Y, marker);
    const TKSDisplayItemHighlighting& kind = *Chart.GetHighlighting()->GetMarkers();
    // A null group, or a kind without mouse highlighting, returns false after TakeHit has already
    // set the pointer.
    if (!group || !TakeHit(previous, group, group->GetMouseCursor(), kind))
        return false;
    // Otherwise SubItem keeps the null set in IntHitTests.
    if (kind.GetHiglightFromMouse())
        Info.SubItem = marker;
    return true;
}

bool TKSChartDataView::TakeHit(TDKPersistent* previous, TDKPersistent* item, TCursor cursor,
                               const TKSDisplayItemHighlighting& kind) {
    // The pointer and OverlayPointer are set before the highlight check. An overlay with
    // highlighting off still shows its pointer while the search continues past it.
    ShowItemCursor(cursor);
    OverlayPointer = true;
    if (!kind.GetMouseHighlighting())
        return false;
    Info.Item = item;
    ChangeItem(previous, item);
    return true;
}

void TKSChartDataView::ChangeItem(TDKPersistent* previous, TDKPersistent* next) {
    // Hitting the same item again sends no leave/enter pair. Items that are not selectable
    // collection items get no notification.
    if (previous == next)
        return;
    if (auto* item = dynamic_cast<TKSDisplaySelectableCollectionItem*>(previous))
        item->MouseLeave();
    if (auto* item = dynamic_cast<TKSDisplaySelectableCollectionItem*>(next))
        item->MouseEnter();
}

void TKSChartDataView::ShowItemCursor(TCursor cursor) {
    TKSDataDisplay& display = GetDisplay();
    // The override is reissued when the pointer differs or an item override is already active.
    if (cursor != display.GetCursor() || display.GetCursorOverridden(coItem))
        display.ShowOverrideCursor(coItem, cursor);
}

bool TKSChartDataView::GetTrackingPoint(TPoint& point) const {
    // Outside the draw rect the result is false and point is left untouched.
    if (!GetDrawRect().Contains(MousePoint))
        return false;
    point = MousePoint;
    return true;
}

void TKSChartDataView::DrawHitMarker(TDKCanvas& canvas, TPoint c) const {
    // The box runs from c - 3 to c + 4, 7 pixels across, centred on c.
    canvas.Ellipse(
        {c.X - HitMarkerRadius, c.Y - HitMarkerRadius, c.X + HitMarkerRadius + 1, c.Y + HitMarkerRadius + 1});
}

void TKSChartDataView::DrawHitLabel(TDKCanvas& canvas, TPoint c, const std::string& text) const {
    const TKSOptionalLabel& label = *Chart.GetHighlighting()->GetMouseHitPoint()->GetPointLabel();
    canvas.SelectFont(*label.GetFont());
    canvas.SetBrushKind(bkClear);
    // The label sits up and to the right: its left edge 6 pixels right of c, its bottom 6 pixels
    // above c.
    canvas.TextOut(c.X + LabelDistance, c.Y - LabelDistance - canvas.TextHeight(text), text);
}

void TKSChartDataView::ItemDestroyed(const TDKPersistent* item) {
    Info.Forget(item);
}

// ---------------------------------------------------------------------------------------------
// Mouse input

bool TKSChartDataView::InMouseZooming() const {
    // Mouse zoom only counts while the button is down.
    return MouseIsDown && Chart.GetZooming()->GetMouseZoom();
}

void TKSChartDataView::MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled) {
    TKSCustomColorDisplayView::MouseMove(Shift, X, Y, Handled);
    const TPoint p{X, Y};
    // Marks are compared against the old MousePoint, so it must be updated only after this call.
    InvalidateTrackingMarks(p);
    MousePoint = p;
    if (MouseIsDown)
        FollowGesture(p);
    if (Dragging)
        FollowMarkerDrag(p);
    // During a gesture or drag the whole display refreshes on each move.
    if (MouseIsDown || Dragging)
        GetDisplay().InvalidateRefresh();
    HitTests();
    ShowDataToolTip();
}

// An axis's mark moves with the mouse coordinate along it.
void TKSChartDataView::InvalidateTrackingMarks(TPoint p) {
    for (TKSDisplayAxis* axis : GetDisplay().GetAxes()) {
        // Vertical axes follow Y and horizontal ones X, and only a change in that coordinate
        // repaints an axis.
        const bool moved = axis->GetIsVertical() ? p.Y != MousePoint.Y : p.X != MousePoint.X;
        if (moved && axis->GetTrackCursor())
            axis->InvalidateView();
    }
}

// A pan is one undo entry, saved at its first move (and holds the display under HoldOnPan).
void TKSChartDataView::FollowGesture(TPoint p) {
    if (Chart.GetNavigateMode() == nmPan) {
        // std::exchange returns the old flag, so the undo save and the hold happen once per
        // gesture. MouseDown resets Panned.
        if (!std::exchange(Panned, true)) {
            Chart.SaveUndoZoom(false);
            if (Chart.GetZooming()->GetHoldOnPan())
                Chart.SetHold(true);
        }
        for (TKSDisplayAxis* axis : GetDisplay().GetAxes())
            axis->MouseMoveScale(DownPoint, p);
    } else {
        // Other navigate modes drag a selection rectangle from the press point.
        SetSelection(true, DownPoint, p);
    }
}

void TKSChartDataView::ShowDataToolTip() {
    if (!Chart.OnDataToolTip)
        return;
    double x = 0.0, y = 0.0;
    std::string text;
    // The handler runs only when the point maps to axis values. Otherwise text stays empty and the
    // tip hides.
    if (Chart.GetAxisValueAt(MousePoint.X, MousePoint.Y, x, y))
        Chart.OnDataToolTip(&Chart, {double(MousePoint.X), double(MousePoint.Y)}, {x, y}, text);
    if (text.empty()) {
        QToolTip::hideText();
        return;
    }
    const QPoint at(MousePoint.X + ToolTipDistance, MousePoint.Y + ToolTipDistance);
    // The tip sits 12 pixels right of and below the pointer, mapped to screen coordinates.
    QToolTip::showText(Chart.mapToGlobal(at), QString::fromStdString(text), &Chart);
}

void TKSChartDataView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect,
                                 bool& Handled) {
    TKSCustomColorDisplayView::MouseDown(Button, Shift, X, Y, InRect, Handled);
    // The base view may take the press first. Only an unhandled left press inside the view goes
    // on.
    if (Button != mbLeft || !InRect || Handled)
        return;
    Handled = true;
    const TPoint p{X, Y};
    for (TKSDisplayAxis* axis : GetDisplay().GetAxes())
        axis->SetPanAnchor(p);
    DownPoint = p;
    // The first taker wins. Only when none takes the press does a pan or zoom gesture start.
    if (StartDrag(Button, Shift, p) || PressMarker(Button, Shift, p) || PressData(Button, Shift, p))
        return;
    MouseIsDown = true;
    Panned = false;
    GestureChanged();
}

bool TKSChartDataView::StartDrag(TMouseButton button, TShiftState shift, TPoint p) {
    const TRect rect = Chart.GetOverlayRect();
    TKSDisplayCursors* cursors = Chart.GetDisplayCursors();
    TKSDisplayCursorLinks* links = Chart.GetDisplayCursorLinks();
    TKSDisplaySelectableCollectionItem* item = nullptr;
    // Cursors are tried before links, in the same order as the hit tests.
    if (TKSDisplayCursor* cursor = cursors ? cursors->HitTest(Info, p.X, p.Y, rect) : nullptr) {
        Info.DragCursor = cursor;
        item = cursor;
    } else if (TKSDisplayCursorLink* link = links ? links->HitTest(Info, p.X, p.Y, rect) : nullptr) {
        Info.DragCursorLink = link;
        item = link;
    } else {
        return false;
    }
    // The item gets its MouseDown. Dragging then sends moves to FollowMarkerDrag and the release
    // to EndDrag.
    item->MouseDown(button, shift, p.X, p.Y);
    Dragging = true;
    GetDisplay().InvalidateRefresh();
    return true;
}

bool TKSChartDataView::EndDrag(TMouseButton button, TShiftState shift, TPoint p) {
    if (!Dragging)
        return false;
    Dragging = false;
    // A marker drag shares the Dragging flag, and when one is active it is ended instead of a
    // cursor or link drag.
    if (EndMarkerDrag())
        return true;
    const TRect rect = Chart.GetOverlayRect();
    TKSDisplaySelectableCollectionItem* item = nullptr;
    // The static casts rely on StartDrag storing only a cursor in DragCursor and only a link in
    // DragCursorLink.
    if (auto* cursor = static_cast<TKSDisplayCursor*>(Info.DragCursor)) {
        cursor->MoveTo(Info, p.X, p.Y, rect);
        item = cursor;
    } else if (auto* link = static_cast<TKSDisplayCursorLink*>(Info.DragCursorLink)) {
        link->MoveTo(Info, p.X, p.Y, rect);
        item = link;
    }
    // Both targets are cleared before MouseUp so that IntHitTests stops holding the highlight.
    Info.DragCursor = Info.DragCursorLink = nullptr;
    // The dragged item may have gone while the button was down (ItemDestroyed cleared it).
    if (item)
        item->MouseUp(button, shift, p.X, p.Y);
    GetDisplay().InvalidateRefresh();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Markers

bool TKSChartDataView::PressMarker(TMouseButton button, TShiftState shift, TPoint p) {
    const TKSDisplayMarkerGroups* groups = Chart.GetDisplayMarkerGroups();
    // Free markers are tested only when some group asks for mouse events.
    return groups && groups->GetNeedsMouseEvents() && PressFreeMarker(button, shift, p);
}

bool TKSChartDataView::PressFreeMarker(TMouseButton button, TShiftState shift, TPoint p) {
    TKSDisplayMarkerGroups& groups = *Chart.GetDisplayMarkerGroups();
    // Groups and markers are scanned from last to first, so the one drawn on top wins.
    for (int32_t g = groups.GetCount() - 1; g >= 0; --g) {
        auto* group = dynamic_cast<TKSFreeMarkerGroup*>(groups.GetItem(g));
        if (!group || !group->GetVisible())
            continue;
        const TKSScopeMarkers& markers = *group->GetMarkers();
        for (int32_t m = markers.GetCount() - 1; m >= 0; --m) {
            TKSScopeMarker& marker = *markers.GetItem(m);
            if (!marker.HitTest(p.X, p.Y))
                continue;
            bool handled = false;
            const TKSRealPoint position = marker.GetPosition()->GetPoint();
            // OnClick gets the group and marker indices and the marker's position. Setting handled
            // skips the marker's own press handling and the drag.
            if (groups.OnClick)
                groups.OnClick(&groups, g, m, position, handled);
            PressMarkerItems(marker, button, shift, p, handled);
            if (!handled && group->GetCanDrag()) {
                Info.DragMarker = &marker;
                // The drag starts from the marker's current position, not from the pointer.
                Info.DragX = position.X;
                Info.DragY = position.Y;
                Dragging = true;
            }
            // A hit marker ends the search whether or not it was handled or draggable.
            return true;
        }
    }
    return false;
}

void TKSChartDataView::PressMarkerItems(TKSBasicDisplayMarker& marker, TMouseButton button, TShiftState shift,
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

void TKSChartDataView::FollowMarkerDrag(TPoint p) {
    if (auto* marker = static_cast<TKSScopeMarker*>(Info.DragMarker)) {
        // Only the drag position follows the pointer; the marker itself moves in EndMarkerDrag.
        const TKSRealPoint position = marker->PixelPosition(p);
        Info.DragX = position.X;
        Info.DragY = position.Y;
    }
}

bool TKSChartDataView::EndMarkerDrag() {
    auto* marker = static_cast<TKSScopeMarker*>(Info.DragMarker);
    if (!marker)
        return false;
    Info.DragMarker = nullptr;
    // The marker receives the last position FollowMarkerDrag tracked.
    marker->EndDrag({Info.DragX, Info.DragY});
    GetDisplay().InvalidateRefresh();
    return true;
}

void TKSChartDataView::OverlaysMouseUp(TMouseButton button, TShiftState shift, TPoint p) {
    TKSDisplayMarkerGroups* groups = Chart.GetDisplayMarkerGroups();
    if (!groups)
        return;
    for (int32_t g = 0; g < groups->GetCount(); ++g) {
        TKSDisplayMarkerGroup& group = *groups->GetItem(g);
        // Every group hears the release, and so does every marker of a free group, whichever of
        // them was pressed.
        if (auto* free = dynamic_cast<TKSFreeMarkerGroup*>(&group))
            for (TKSScopeMarker* marker : *free->GetMarkers())
                marker->MouseUp(button, shift, p.X, p.Y);
        group.MouseUp(button, shift, p.X, p.Y);
    }
}

void TKSChartDataView::DrawMarkerDrag(TDKCanvas& canvas) {
    auto* marker = static_cast<TKSScopeMarker*>(Info.DragMarker);
    if (!marker)
        return;
    const TKSRealPoint drag{Info.DragX, Info.DragY};
    const TKSRealPoint position = marker->GetPosition()->GetPoint();
    TPoint pixel;
    // The drag preview is drawn only once the drag has left the stored position and maps to a
    // pixel.
    if ((drag.X != position.X || drag.Y != position.Y) && marker->PositionPixel(drag, pixel))
        marker->DrawDrag(canvas, Chart.GetOverlayRect(), pixel, drag);
}

void TKSChartDataView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect) {
    TKSCustomColorDisplayView::MouseUp(Button, Shift, X, Y, InRect);
    OverlaysMouseUp(Button, Shift, {X, Y});
    // A non-left release goes to the capture item, if that item is selectable, and ends the
    // capture. Drags, gestures and zooms answer only the left button.
    if (Button != mbLeft) {
        if (auto* item = dynamic_cast<TKSDisplaySelectableCollectionItem*>(Info.CaptureItem))
            item->MouseUp(Button, Shift, X, Y);
        Info.CaptureItem = nullptr;
        return;
    }
    const bool dragged = EndDrag(Button, Shift, {X, Y});
    if (!dragged && MouseIsDown) {
        // zoom is read before MouseIsDown is cleared, because InMouseZooming needs the button
        // still down.
        const bool zoom = InMouseZooming() && Chart.GetNavigateMode() == nmZoom;
        MouseIsDown = false;
        GestureChanged();
        // This clears the selection rectangle left by a zoom or selection gesture.
        SetSelection(false, {}, {});
        GetDisplay().InvalidateRefresh();
        // The pan reported its changes while the mouse moved.
        if (zoom)
            Chart.RubberBandZoom(DownPoint, {X, Y});
    }
    // What lies under the mouse now that nothing is dragged (a released cursor, a zoomed view).
    HitTests();
}

void TKSChartDataView::MouseEnter() {
    TKSCustomColorDisplayView::MouseEnter();
    // Starting from the real pointer position, the first hit test is right even before any move.
    MousePoint = GetDisplay().GetIntegerMouseCursorPos();
}

void TKSChartDataView::MouseLeave() {
    TKSCustomColorDisplayView::MouseLeave();
    TDKPersistent* previous = Info.Item;
    // The item is saved before Info.MouseLeave clears it, so it still receives its leave.
    Info.MouseLeave();
    ChangeItem(previous, nullptr);
    ForgetMouseHit();
    // Axes are compared against the old point, so every tracking axis repaints. Storing x as
    // MouseGone then marks the pointer as away while Y is kept.
    InvalidateTrackingMarks({MouseGone, MouseGone});
    MousePoint = {MouseGone, MousePoint.Y};
    QToolTip::hideText();
    GetDisplay().InvalidateRefresh();
}

void TKSChartDataView::WheelZoom(TPoint point, double factor) {
    // Both axes zoom by the same factor around the point.
    Chart.MouseWheelZoom(point, factor, factor);
}

void TKSChartDataView::MouseWheelUp(TShiftState, int32_t X, int32_t Y) {
    WheelZoom({X, Y}, KSWheelUpFactor);
}

void TKSChartDataView::MouseWheelDown(TShiftState, int32_t X, int32_t Y) {
    WheelZoom({X, Y}, KSWheelDownFactor);
}
