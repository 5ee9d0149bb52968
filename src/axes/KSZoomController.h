#pragma once
// The zoom controller of a display: the zoom history (undo and redo stacks) and the one zoom
// transaction every zoom, pan, wheel, rubber-band and zoom-pin change runs through, plus the
// display-level operations over all axes. The chart owns it and forwards its zoom API here; axes
// reach it as the display's IKSZoomControl.
// Thread contract: the display's thread; changes and history take the display lock's change token.

#include "KSAxisMath.h"
#include "KSZoomHistory.h"
#include "display/KSDataDisplay.h"
#include "display/KSZoomControl.h"

#include <memory>

class TKSZoomController : public IKSZoomControl {
public:
    // onZoomChanged is the owner's event, read at each report.
    TKSZoomController(TKSDataDisplay& display, const TKSZoomChangedEvent& onZoomChanged);
    ~TKSZoomController() override;

    bool IsZoomed() const override;
    void GetZoomedRanges(double& xMin, double& xMax, double& yMin, double& yMax) const override;
    void Change(TKSZoomChange change, const std::function<bool()>& apply) override;
    void WheelAxis(TKSDisplayAxis& axis, TPoint point, double factor) override;

    // Every axis at once (scale-tick units unless named Data). ZoomTo sets the main axes' windows
    // and moves the additional axes by the same relative change.
    void ZoomBy(double xFactor, double yFactor, bool saveUndo) override;
    void ZoomTo(double xMin, double xMax, double yMin, double yMax, bool saveUndo);
    void ZoomToData(double xMin, double xMax, double yMin, double yMax, bool saveUndo);
    void ZoomOff() override;
    // Whether the main X or Y axis can zoom further.
    bool GetCanZoomIn() const override;
    bool GetCanZoomOut() const override;
    // The wheel over the data view (both factors, as Zooming.Mode allows).
    void Wheel(TPoint point, double xFactor, double yFactor);
    // The rubber band from down to up zooms the main axes onto it (as Zooming.Mode allows);
    // under 5 pixels both ways it only lays out again.
    void RubberBand(TPoint down, TPoint up);
    // Reduces a proposed shift of the windows so every axis stays within its ends' limits.
    void AdjustOffsets(double& dx, double& dy) const;
    // The view moved across the screen by fractions of its width (right) and height (up).
    void Pan(double right, double up) override;

    // History: a run of hold saves stores one entry; each stack keeps TKSDisplayZoomList::MaxEntries.
    void SaveUndo(bool hold);
    void Undo() override;
    void Redo() override;
    void ClearHistory();
    bool GetCanUndo() const override { return UndoList.HasItems(); }
    bool GetCanRedo() const override { return RedoList.HasItems(); }
    // A snapshot of every axis's zoom state.
    std::unique_ptr<TKSAxisZoomList> Snapshot() const;

private:
    TKSRealRanges OldRanges() const;
    // Lays out again and fires OnZoomChanged with the old ranges given and the new ones of now.
    void Report(TKSRealRanges& ranges, TKSZoomOperation op);
    // Undo and redo: the present state onto `to`, the top of `from` applied.
    void Restore(TKSDisplayZoomList& from, TKSDisplayZoomList& to, TKSZoomOperation op);
    void ApplySnapshot(const TKSAxisZoomList& list, TKSZoomOperation op);

    TKSDataDisplay& Display;
    const TKSZoomChangedEvent& OnZoomChanged;
    TKSDisplayZoomList UndoList;
    TKSDisplayZoomList RedoList;
    bool LastSaveHold = false;
};
