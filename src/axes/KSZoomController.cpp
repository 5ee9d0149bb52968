#include "KSZoomController.h"

#include "KSDisplayAxis.h"
#include "KSZoomPin.h"
#include "KSZoomWindow.h"
#include "display/KSDisplayPersistent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace ks::detail {

// The main axis of a direction (the first made), null when there is none.
TKSDisplayAxis* MainAxis(const TKSDisplayAxisList& axes) {
    return axes.GetCount() > 0 ? axes.GetItem(0) : nullptr;
}

// Zooms the main axis to min .. max and the others by the same relative change. The relative
// change is taken against the main axis's zoomed data range; the window ends are brought into data
// units first, so axes whose data and tick spaces differ move alike.
void ZoomAxesTo(const TKSDisplayAxisList& axes, double min, double max) {
    TKSDisplayAxis* main = MainAxis(axes);
    if (!main || !KSZoomRequest(min, max))
        return;
    const double dMin = main->GetCurrentMin();
    const double dMax = main->GetCurrentMax();
    const double width = dMax - dMin;
    const double a = width == 0.0 ? 1.0 : (dMin - main->ScaleTickToData(std::min(min, max))) / width;
    const double b = width == 0.0 ? 1.0 : (dMax - main->ScaleTickToData(std::max(min, max))) / width;
    main->IntZoomToScale(min, max, zoZoom, true);
    for (int32_t i = 1; i < axes.GetCount(); ++i) {
        TKSDisplayAxis* axis = axes.GetItem(i);
        const double lo = axis->GetCurrentMin();
        const double hi = axis->GetCurrentMax();
        const double w = hi - lo;
        axis->IntZoomToScale(axis->DataToScaleTick(lo - w * a), axis->DataToScaleTick(hi - w * b), zoZoom,
                             true);
    }
}

// Limits a shift on the main axis, then on every other axis scaled by its window width over the
// main axis's, keeping the smallest.
void AdjustAxesOffset(const TKSDisplayAxisList& axes, double& delta) {
    if (axes.GetCount() == 0)
        return;
    const TKSDisplayAxis* main = axes.GetItem(0);
    main->AdjustOffset(delta);
    const TKSValuePair mainWindow = main->GetTickZoomed();
    const double mainWidth = mainWindow.Max - mainWindow.Min;
    for (int32_t i = 1; i < axes.GetCount(); ++i) {
        const TKSValuePair window = axes.GetItem(i)->GetTickZoomed();
        const double ratio = (window.Max - window.Min) / mainWidth;
        if (!std::isfinite(ratio) || ratio == 0.0)
            continue;
        double shift = delta * ratio;
        axes.GetItem(i)->AdjustOffset(shift);
        if (std::abs(shift / ratio) < std::abs(delta))
            delta = shift / ratio;
    }
}

// The window an axis zooms to under a rubber band spanning pixels a .. b of start .. end.
TKSValuePair BandWindow(const TKSDisplayAxis& axis, int32_t a, int32_t b, int32_t start, int32_t end,
                        TKSBandMapping mapping) {
    return KSRubberBandWindow(axis.GetTickZoomed(), KSIsLogScale(axis.GetIntScaleMode()), a, b, start, end,
                              mapping);
}

// The shift of an axis's window that moves the view `right` of its width and `up` of its height
// across the screen: along the axis's own orientation, signed by the way its values grow there.
// Axes kept inside their full range stay there, as a drag-pan keeps them.
double ScreenPanShift(const TKSDisplayAxis& axis, double right, double up) {
    const TKSValuePair window = axis.GetTickZoomed();
    const TKSAxisDirection direction = axis.GetDirection();
    const double fraction =
        axis.GetIsVertical() ? (direction == adToUp ? up : -up) : (direction == adToRight ? right : -right);
    const double shift = fraction * (window.Max - window.Min);
    // The drag-pan's clamp takes the shift the content follows, the opposite of the window's.
    return axis.GetRestrictMinMax() ? -KSClampPanShift(-shift, window, axis.GetTickFull()) : shift;
}

} // namespace ks::detail

using namespace ks::detail;

TKSZoomController::TKSZoomController(TKSDataDisplay& display, const TKSZoomChangedEvent& onZoomChanged)
    : Display(display), OnZoomChanged(onZoomChanged) {}

TKSZoomController::~TKSZoomController() = default;

bool TKSZoomController::IsZoomed() const {
    const TKSDisplayAxis* x = MainAxis(Display.GetXAxes());
    const TKSDisplayAxis* y = MainAxis(Display.GetYAxes());
    return (x && x->IsZoomed()) || (y && y->IsZoomed());
}

void TKSZoomController::GetZoomedRanges(double& xMin, double& xMax, double& yMin, double& yMax) const {
    if (const TKSDisplayAxis* x = MainAxis(Display.GetXAxes())) {
        xMin = x->GetCurrentMin();
        xMax = x->GetCurrentMax();
    }
    if (const TKSDisplayAxis* y = MainAxis(Display.GetYAxes())) {
        yMin = y->GetCurrentMin();
        yMax = y->GetCurrentMax();
    }
}

TKSRealRanges TKSZoomController::OldRanges() const {
    TKSRealRanges ranges;
    GetZoomedRanges(ranges.XOldMin, ranges.XOldMax, ranges.YOldMin, ranges.YOldMax);
    return ranges;
}

// --- the transaction ---

void TKSZoomController::Change(TKSZoomChange change, const std::function<bool()>& apply) {
    // Unreported changes do not read the ranges: a read can move a following Y axis's edges.
    TKSRealRanges ranges = change.Report ? OldRanges() : TKSRealRanges{};
    {
        TDKLockToken token = Display.GetLock().ChangeToken();
        if (change.Undo != TKSZoomUndo::None)
            SaveUndo(change.Undo == TKSZoomUndo::Hold);
        if (!apply())
            return;
    }
    if (change.Report)
        Report(ranges, *change.Report);
    else
        Display.InvalidateRecalc();
}

void TKSZoomController::Report(TKSRealRanges& ranges, TKSZoomOperation op) {
    Display.InvalidateRecalc();
    if (!OnZoomChanged)
        return;
    GetZoomedRanges(ranges.XMin, ranges.XMax, ranges.YMin, ranges.YMax);
    OnZoomChanged(&Display, op, ranges);
}

// --- display-level operations ---

void TKSZoomController::ZoomBy(double xFactor, double yFactor, bool saveUndo) {
    Change({saveUndo ? TKSZoomUndo::Save : TKSZoomUndo::None, zoZoom}, [&] {
        for (TKSDisplayAxis* axis : Display.GetYAxes())
            axis->IntZoom(yFactor, zoZoom);
        for (TKSDisplayAxis* axis : Display.GetXAxes())
            axis->IntZoom(xFactor, zoZoom);
        return true;
    });
}

void TKSZoomController::ZoomTo(double xMin, double xMax, double yMin, double yMax, bool saveUndo) {
    // A request with no finite pair changes nothing, so it neither saves undo nor reports.
    if (!KSZoomRequest(xMin, xMax) && !KSZoomRequest(yMin, yMax))
        return;
    Change({saveUndo ? TKSZoomUndo::Save : TKSZoomUndo::None, zoZoom}, [&] {
        if (Display.GetZooming()->GetHoldOnZoom())
            Display.SetHold(true);
        ZoomAxesTo(Display.GetXAxes(), xMin, xMax);
        ZoomAxesTo(Display.GetYAxes(), yMin, yMax);
        return true;
    });
}

void TKSZoomController::ZoomToData(double xMin, double xMax, double yMin, double yMax, bool saveUndo) {
    if (const TKSDisplayAxis* x = MainAxis(Display.GetXAxes())) {
        xMin = x->DataToScaleTick(xMin);
        xMax = x->DataToScaleTick(xMax);
    }
    if (const TKSDisplayAxis* y = MainAxis(Display.GetYAxes())) {
        yMin = y->DataToScaleTick(yMin);
        yMax = y->DataToScaleTick(yMax);
    }
    ZoomTo(xMin, xMax, yMin, yMax, saveUndo);
}

void TKSZoomController::ZoomOff() {
    Change({TKSZoomUndo::Save, zoZoomOff}, [&] {
        for (TKSDisplayAxis* axis : Display.GetAxes())
            axis->IntZoomOff();
        return true;
    });
}

bool TKSZoomController::GetCanZoomIn() const {
    const TKSDisplayAxis* x = MainAxis(Display.GetXAxes());
    const TKSDisplayAxis* y = MainAxis(Display.GetYAxes());
    return (x && x->GetCanZoomIn()) || (y && y->GetCanZoomIn());
}

bool TKSZoomController::GetCanZoomOut() const {
    const TKSDisplayAxis* x = MainAxis(Display.GetXAxes());
    const TKSDisplayAxis* y = MainAxis(Display.GetYAxes());
    return (x && x->GetCanZoomOut()) || (y && y->GetCanZoomOut());
}

void TKSZoomController::Wheel(TPoint point, double xFactor, double yFactor) {
    const TKSDisplayZoom& zooming = *Display.GetZooming();
    if (!zooming.GetMouseWheelEnabled())
        return;
    if (zooming.GetMode() == zmXAxis)
        yFactor = 1.0;
    else if (zooming.GetMode() == zmYAxis)
        xFactor = 1.0;
    Change({TKSZoomUndo::Hold, zoMouseWheel}, [&] {
        for (TKSDisplayAxis* axis : Display.GetXAxes())
            axis->MouseWheelZoomInt(point, xFactor);
        for (TKSDisplayAxis* axis : Display.GetYAxes())
            axis->MouseWheelZoomInt(point, yFactor);
        return true;
    });
}

void TKSZoomController::WheelAxis(TKSDisplayAxis& axis, TPoint point, double factor) {
    Change({TKSZoomUndo::Hold, zoMouseWheel}, [&] {
        axis.MouseWheelZoomInt(point, factor);
        return true;
    });
}

void TKSZoomController::RubberBand(TPoint down, TPoint up) {
    constexpr int32_t MinRubberBand = 5;
    TKSDisplayAxis* x = MainAxis(Display.GetXAxes());
    TKSDisplayAxis* y = MainAxis(Display.GetYAxes());
    const TRect view = Display.GetDataViewRect();
    const bool vertical = Display.IsVertical();
    // With Vertical the rows take the X role and the columns the Y role.
    const auto [xa, xb] = std::minmax(vertical ? down.Y : down.X, vertical ? up.Y : up.X);
    const auto [ya, yb] = std::minmax(vertical ? down.X : down.Y, vertical ? up.X : up.Y);
    const int32_t left = vertical ? view.Top : view.Left;
    const int32_t right = vertical ? view.Bottom : view.Right;
    const int32_t top = vertical ? view.Left : view.Top;
    const int32_t bottom = vertical ? view.Right : view.Bottom;
    const bool tooSmall = std::abs(up.X - down.X) < MinRubberBand && std::abs(up.Y - down.Y) < MinRubberBand;
    if (tooSmall || !x || !y || right <= left || bottom <= top) {
        Display.InvalidateRecalc();
        return;
    }
    const TKSDisplayZoomMode mode = Display.GetZooming()->GetMode();
    const TKSValuePair xWindow =
        mode == zmYAxis ? x->GetTickZoomed() : BandWindow(*x, xa, xb, left, right, TKSBandMapping::Ascending);
    const TKSBandMapping yMapping =
        y->GetIsReversedDirect() ? TKSBandMapping::Reversed : TKSBandMapping::Descending;
    const TKSValuePair yWindow =
        mode == zmXAxis ? y->GetTickZoomed() : BandWindow(*y, ya, yb, top, bottom, yMapping);
    ZoomTo(xWindow.Min, xWindow.Max, yWindow.Min, yWindow.Max, true);
}

void TKSZoomController::Pan(double right, double up) {
    std::vector<std::pair<TKSDisplayAxis*, double>> shifts;
    for (TKSDisplayAxis* axis : Display.GetAxes())
        if (axis->IsZoomed())
            if (const double shift = ScreenPanShift(*axis, right, up); shift != 0.0)
                shifts.emplace_back(axis, shift);
    if (shifts.empty())
        return;
    Change({TKSZoomUndo::Save, zoMousePan}, [&] {
        for (const auto& [axis, shift] : shifts) {
            const TKSValuePair window = axis->GetTickZoomed();
            axis->SetZoomWindow(window.Min + shift, window.Max + shift);
            axis->GetZoomPin()->SendZoom(zoMousePan);
        }
        return true;
    });
}

void TKSZoomController::AdjustOffsets(double& dx, double& dy) const {
    AdjustAxesOffset(Display.GetXAxes(), dx);
    AdjustAxesOffset(Display.GetYAxes(), dy);
}

// --- history ---

std::unique_ptr<TKSAxisZoomList> TKSZoomController::Snapshot() const {
    auto list = std::make_unique<TKSAxisZoomList>();
    for (TKSDisplayAxis* axis : Display.GetAxes())
        list->Add(*axis);
    return list;
}

void TKSZoomController::SaveUndo(bool hold) {
    TDKLockToken token = Display.GetLock().ChangeToken();
    if (LastSaveHold && hold)
        return;
    LastSaveHold = hold;
    UndoList.Add(Snapshot());
    RedoList.Clear();
}

void TKSZoomController::ApplySnapshot(const TKSAxisZoomList& list, TKSZoomOperation op) {
    for (const TKSAxisZoomListItem& item : list) {
        // An axis deleted since the snapshot is skipped (only its address is compared).
        if (Display.GetAxes().IndexOf(item.GetAxis()) < 0)
            continue;
        if (item.GetZoomed())
            item.GetAxis()->IntZoomToScale(item.GetMin(), item.GetMax(), op, true);
        else
            item.GetAxis()->IntZoomOff();
    }
}

// Stepping back or forth with nothing to step to still leaves the present state on the other
// stack, and reports nothing.
void TKSZoomController::Restore(TKSDisplayZoomList& from, TKSDisplayZoomList& to, TKSZoomOperation op) {
    Change({TKSZoomUndo::None, op}, [&] {
        to.Add(Snapshot());
        std::unique_ptr<TKSAxisZoomList> entry;
        if (!from.Get(entry))
            return false;
        ApplySnapshot(*entry, op);
        return true;
    });
}

void TKSZoomController::Undo() {
    {
        TDKLockToken token = Display.GetLock().ChangeToken();
        LastSaveHold = false;
    }
    Restore(UndoList, RedoList, zoUndo);
}

void TKSZoomController::Redo() {
    Restore(RedoList, UndoList, zoRedo);
}

void TKSZoomController::ClearHistory() {
    TDKLockToken token = Display.GetLock().ChangeToken();
    UndoList.Clear();
    RedoList.Clear();
    LastSaveHold = false;
}
