#pragma once
// The plot area of a chart (a scope or a waterfall) and the mouse protocol every chart shares:
// what lies under the mouse (the highlight state), the item's mouse pointer, pressing and dragging
// cursors, cursor links and free markers, the rubber band and the pan gesture, the wheel, and the
// axes' tracking marks. A chart's own data (channels, zones, the waterfall's values) joins
// through the virtual operations.
// Thread contract: UI thread.

#include "display/KSDisplayView.h"
#include "display/KSHighlightInfo.h"

class TKSBasicDisplayMarker;
class TKSDataChart;
class TKSDisplayItemHighlighting;

class TKSChartDataView : public TKSCustomColorDisplayView {
public:
    explicit TKSChartDataView(TKSDataChart& chart);
    ~TKSChartDataView() override;

    TPoint GetDefaultSize() const override { return {-1, -1}; }
    TKSViewScreenAlign GetScreenAlign() const override { return vsaClient; }
    // A wheel notch over the plot zooms the chart about the pointer.
    void MouseWheelUp(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseWheelDown(TShiftState Shift, int32_t X, int32_t Y) override;

    TKSHighlightInfo& GetHighlightInfo() { return Info; }
    // Runs the hit test at the last mouse position; repaints when the highlighted item changed.
    void HitTests();
    // A rubber band or pan gesture is in progress and the rubber band zooms.
    bool InMouseZooming() const;

    // The last mouse position (x is -1000 once the mouse left the control).
    TPoint GetMousePoint() const { return MousePoint; }
    // The mouse point while it lies in the view: where the axes draw their tracking marks.
    bool GetTrackingPoint(TPoint& point) const;
    // The mouse hit point: which item holds it, and drawing its marker and label.
    virtual bool HoldsMouseHit(const TDKPersistent* /*item*/) const { return false; }
    virtual void DrawMouseHitPoint(TDKCanvas& /*canvas*/) {}
    // Forgets an item that is going away.
    virtual void ItemDestroyed(const TDKPersistent* item);

    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect,
                   bool& Handled) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect) override;
    void MouseEnter() override;
    void MouseLeave() override;

protected:
    TKSDataChart& GetChart() const { return Chart; }
    // The chart's own items under the mouse, after cursors, cursor links and marker groups;
    // answers whether one took the highlight (or ended the test).
    virtual bool HitTestData(TDKPersistent* /*previous*/) { return false; }
    // What a press meets after cursors, cursor links and markers; true ends the press there (no
    // rubber band or pan starts).
    virtual bool PressData(TMouseButton /*button*/, TShiftState /*shift*/, TPoint /*p*/) { return false; }
    // A press on a marker, while markers take mouse input; answers whether a marker was hit.
    virtual bool PressMarker(TMouseButton button, TShiftState shift, TPoint p);
    // A dragged marker follows the mouse; the release puts it down (false: no marker dragged).
    virtual void FollowMarkerDrag(TPoint p);
    virtual bool EndMarkerDrag();
    // Every marker and group (and whatever else was pressed) hears the release.
    virtual void OverlaysMouseUp(TMouseButton button, TShiftState shift, TPoint p);
    // The highlight moves from previous to next: each is told.
    virtual void ChangeItem(TDKPersistent* previous, TDKPersistent* next);
    // The mouse left the control: the chart forgets what it showed under it.
    virtual void ForgetMouseHit() {}
    // A rubber band or pan gesture began or ended (InMouseZooming may have changed).
    virtual void GestureChanged() {}
    // An overlay item under the mouse shows its pointer; it takes the highlight (and ends the hit
    // test) only while its kind is highlighted from the mouse, else the items below are tested.
    bool TakeHit(TDKPersistent* previous, TDKPersistent* item, TCursor cursor,
                 const TKSDisplayItemHighlighting& kind);
    void ShowItemCursor(TCursor cursor);
    // The mouse hit point's marker, a small disc in the canvas's pen and brush, and its label
    // (when the hit point's label is visible) above and to the right of it.
    void DrawHitMarker(TDKCanvas& canvas, TPoint center) const;
    void DrawHitLabel(TDKCanvas& canvas, TPoint center, const std::string& text) const;
    // The dragged free marker at its drag position, while that differs from where it stands.
    void DrawMarkerDrag(TDKCanvas& canvas);
    // The marker and its group get the mouse-down unless the click handler took the click.
    void PressMarkerItems(TKSBasicDisplayMarker& marker, TMouseButton button, TShiftState shift, TPoint p,
                          bool handled);
    void StartMarkerDrag() { Dragging = true; }

    TKSHighlightInfo Info;
    TPoint MousePoint{-1000, -1000};
    TPoint DownPoint;

private:
    void IntHitTests();
    bool HitTestCursors(TDKPersistent* previous);
    bool HitTestCursorLinks(TDKPersistent* previous);
    bool HitTestMarkers(TDKPersistent* previous);
    // A press on a cursor or a cursor link starts dragging it.
    bool StartDrag(TMouseButton button, TShiftState shift, TPoint p);
    bool PressFreeMarker(TMouseButton button, TShiftState shift, TPoint p);
    // The release ends a drag: the cursor or link moves to the release point, a marker to where
    // it was dragged.
    bool EndDrag(TMouseButton button, TShiftState shift, TPoint p);
    void InvalidateTrackingMarks(TPoint p);
    void FollowGesture(TPoint p);
    void ShowDataToolTip();
    void WheelZoom(TPoint point, double factor);

    TKSDataChart& Chart;
    bool MouseIsDown = false;    // a rubber band or pan gesture is in progress
    bool Dragging = false;       // a cursor, cursor link or marker is being dragged
    bool OverlayPointer = false; // the last hit test showed an overlay item's pointer
    bool Panned = false;         // the pan gesture under way has moved (and saved its undo entry)
};
