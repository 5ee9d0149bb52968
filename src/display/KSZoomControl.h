#pragma once
// What the display and its axes reach of the zoom controller. The controller itself
// (TKSZoomController, src/axes) owns the zoom history and runs every zoom change as one
// transaction; a display hands it out through TKSDataDisplay::GetZoomControl, so the layers below
// the chart zoom without including it.
// Thread contract: the display's thread; a change takes the display lock's change token.

#include "DKTypes.h"
#include "KSDisplayTypes.h"

#include <functional>
#include <optional>

class TKSDataDisplay;
class TKSDisplayAxis;

// OnZoomChanged: Sender, ZoomOperation, ZoomValues (old and new zoomed ranges of the main axes).
using TKSZoomChangedEvent = std::function<void(TKSDataDisplay* Sender, TKSZoomOperation ZoomOperation,
                                               const TKSRealRanges& ZoomValues)>;

// What a zoom change does with the undo history before it applies: nothing, save the present
// state, or save it unless the last save was a hold save too (a run of wheel notches is one entry).
enum class TKSZoomUndo { None, Save, Hold };

// How one zoom change is framed: its undo save and the operation OnZoomChanged reports (none for
// the changes that are not reported: an axis's own ZoomOff and what a zoom pin received).
struct TKSZoomChange {
    TKSZoomUndo Undo = TKSZoomUndo::None;
    std::optional<TKSZoomOperation> Report;
};

class IKSZoomControl {
public:
    virtual ~IKSZoomControl() = default;

    // Whether the main X or Y axis is zoomed, and their zoomed data ranges (left alone where a
    // direction has no axis).
    virtual bool IsZoomed() const = 0;
    virtual void GetZoomedRanges(double& xMin, double& xMax, double& yMin, double& yMax) const = 0;

    // The one zoom transaction: the old ranges (when reported), then under the change token the
    // undo save and apply, then one new layout with a repaint and one OnZoomChanged. apply answers
    // whether it changed anything; false ends the change there, unreported.
    virtual void Change(TKSZoomChange change, const std::function<bool()>& apply) = 0;
    // A wheel notch over an axis's view: one hold-saved change that zooms the axis about the point.
    virtual void WheelAxis(TKSDisplayAxis& axis, TPoint point, double factor) = 0;

    // The display-level operations over every axis, as the toolbar's zoom buttons run them.
    virtual bool GetCanZoomIn() const = 0;
    virtual bool GetCanZoomOut() const = 0;
    virtual bool GetCanUndo() const = 0;
    virtual bool GetCanRedo() const = 0;
    virtual void ZoomBy(double xFactor, double yFactor, bool saveUndo) = 0;
    virtual void ZoomOff() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // Moves the view across the screen by fractions of its size: `right` of its width towards
    // what lies right of it, `up` of its height towards what lies above it. Every zoomed axis
    // along that direction shifts its window by that fraction of the window's width, kept within
    // its limits as a drag-pan keeps it. One change, saved in the undo history, reported as
    // zoMousePan; nothing (and no undo entry) when no axis would move.
    virtual void Pan(double right, double up) = 0;

    // Zoom in and Zoom out of the toolbar and the keyboard: every axis by half or double about its
    // centre, saving undo; nothing when the main axes cannot zoom further that way.
    void ZoomIn() {
        if (GetCanZoomIn())
            ZoomBy(0.5, 0.5, true);
    }
    void ZoomOut() {
        if (GetCanZoomOut())
            ZoomBy(2.0, 2.0, true);
    }
};
