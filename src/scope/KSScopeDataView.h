#pragma once
// The scope's plot area: the client view that takes what the other views leave, filled with its
// Background and framed by its Border. It owns the scope's mouse interaction: what lies under the
// mouse (the highlight state), the mouse cursor, clicks, the rubber band and the pan gesture, the
// hit point on a channel, the axes' tracking marks and the data tool tip.
// Thread contract: UI thread; setters take the display lock.

#include "channels/KSChannelHitTest.h"
#include "display/KSDisplayPersistent.h"
#include "display/KSDisplayView.h"
#include "display/KSHighlightInfo.h"

#include <array>
#include <memory>

class TKSBasicDisplayMarker;
class TKSBasicDisplayZones;
class TKSDisplayItemHighlighting;
class TKSScope;
class TKSScopeChannel;

class TKSScopeDataView : public TKSCustomColorDisplayView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeDataView(TKSScope& scope);
    ~TKSScopeDataView() override;

    TKSDisplayGridLineSettings* GetBorder() const { return Border.get(); }

    TPoint GetDefaultSize() const override { return {-1, -1}; }
    TKSViewScreenAlign GetScreenAlign() const override { return vsaClient; }
    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, bool vertical, bool print) override;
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
    // The mouse hit point on a channel: which channel holds it, and drawing its marker and label.
    bool HoldsMouseHit(const TDKPersistent* item) const;
    void DrawMouseHitPoint(TDKCanvas& canvas);
    // Forgets an item that is going away.
    void ItemDestroyed(const TDKPersistent* item);

    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect,
                   bool& Handled) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect) override;
    void MouseEnter() override;
    void MouseLeave() override;

private:
    // A channel under the mouse: where and what was hit, and the values there (X in the X axis's
    // scale-tick units, Y in the Y axis's units).
    struct TChannelHit {
        TKSScopeChannel* Channel = nullptr;
        int32_t Index = 0;
        TPoint Point;
        TKSHitDetectDirection Direction = hddBoth;
        double Ratio = 0.0;
        int32_t Begin = 0;
        int32_t End = 0;
        TKSRealPoint Values;
    };

    void IntHitTests();
    bool HitTestCursors(TDKPersistent* previous);
    bool HitTestCursorLinks(TDKPersistent* previous);
    bool HitTestMarkers(TDKPersistent* previous);
    bool HitTestZones(TDKPersistent* previous, const TKSBasicDisplayZones& zones,
                      const TKSDisplayItemHighlighting& kind);
    bool HitTestLabels(TDKPersistent* previous);
    // The zones' fills, within the view.
    void DrawZones(TDKCanvas& canvas, bool ForImage);
    bool TakeHit(TDKPersistent* previous, TDKPersistent* item, TCursor cursor,
                 const TKSDisplayItemHighlighting& kind);
    bool HitTestChannels(TDKPersistent* previous);
    // A press on a cursor or a cursor link starts dragging it.
    bool StartDrag(TMouseButton button, TShiftState shift, TPoint p);
    // The release ends a drag: the cursor or link moves to the release point, a marker to where
    // it was dragged.
    bool EndDrag(TMouseButton button, TShiftState shift, TPoint p);
    // A press on a marker, while markers take mouse input: channel markers (channels last to
    // first) before free markers; the click event, the mouse-down and, in a group that can drag,
    // the start of a drag. Answers whether a marker was hit.
    bool PressMarker(TMouseButton button, TShiftState shift, TPoint p);
    bool PressChannelMarker(TMouseButton button, TShiftState shift, TPoint p);
    bool PressFreeMarker(TMouseButton button, TShiftState shift, TPoint p);
    // The marker and its group get the mouse-down unless the click handler took the click.
    void PressMarkerItems(TKSBasicDisplayMarker& marker, TMouseButton button, TShiftState shift, TPoint p,
                          bool handled);
    // A dragged marker follows the mouse: a free one through its axes, a channel marker along its
    // channel's trace.
    void FollowMarkerDrag(TPoint p);
    bool EndMarkerDrag();
    // A press on a zone or an elliptic zone reaches it (its mouse-down and click, and its pressed
    // outline); the press goes on to the rubber band or pan.
    void PressZone(TMouseButton button, TShiftState shift, TPoint p);
    std::array<const TKSBasicDisplayZones*, 2> ZoneCollections() const;
    // Every marker, group and zone hears the release; only those pressed report it.
    void OverlaysMouseUp(TMouseButton button, TShiftState shift, TPoint p);
    void DrawMarkerDrag(TDKCanvas& canvas);
    bool FindChannel(TPoint p, TChannelHit& hit) const;
    TKSRealPoint HitValues(const TChannelHit& hit, TPoint mouse) const;
    bool ClickChannel(TPoint p);
    // The highlight moves from previous to next: each is told, and leaving a channel is reported.
    void ChangeItem(TDKPersistent* previous, TDKPersistent* next);
    void ShowItemCursor(TCursor cursor);
    void InvalidateTrackingMarks(TPoint p);
    void FollowGesture(TPoint p);
    void ShowDataToolTip();

    TKSScope& Scope;
    void WheelZoom(TPoint point, double factor);

    std::unique_ptr<TKSDisplayGridLineSettings> Border;
    TKSHighlightInfo Info;
    TPoint MousePoint{-1000, -1000};
    TPoint DownPoint;
    bool MouseIsDown = false;    // a rubber band or pan gesture is in progress
    bool Dragging = false;       // a cursor, cursor link or marker is being dragged
    bool OverlayPointer = false; // the last hit test showed an overlay item's pointer
    TChannelHit Hit;
};
