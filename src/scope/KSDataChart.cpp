/*
 * Answers axis and highlight queries for the chart, expands label formats and drives every kind of
 * zoom over its X and Y axis lists, whose first items are the main axes. Most zoom paths keep one
 * order: read the old ranges, change the axes under the change token (saving an undo snapshot
 * first where asked), then report through ZoomChanged, which also invalidates for recalculation.
 * Undo and redo keep snapshots of every axis in two lists, and each pushes the current state onto
 * the opposite list first.
 */
#include "KSDataChart.h"

#include "axes/KSDisplayAxis.h"
#include "axes/KSZoomHistory.h"

#include "KSScopeDataView.h"
#include "KSTickText.h"
#include "display/KSDisplayHighlighting.h"
#include "display/KSDisplayPersistent.h"
#include "display/KSDisplayTitle.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace ks::detail {

// The range the axes show until they are given one: tick texts are written for it.
constexpr double DefaultAxisMin = -1.0;
constexpr double DefaultAxisMax = 1.0;

} // namespace ks::detail

TKSDataChart::TKSDataChart(QWidget* parent)
    : TKSDataDisplay(parent), Highlighting(std::make_unique<TKSDataDisplayHighlighting>(*this)),
      UndoList(std::make_unique<TKSDisplayZoomList>()), RedoList(std::make_unique<TKSDisplayZoomList>()) {
    GetTitle()->SetTextDefault("Scope");
}

TKSDataChart::~TKSDataChart() = default;

TRect TKSDataChart::GetDataViewRect() const {
    // The chart may have no data view, and each forwarding method below then answers a neutral
    // result: null, false or nothing done.
    return DataView ? DataView->GetDrawRect() : TRect{};
}

namespace ks::detail {
TKSDisplayView* AxisAt(const TKSDisplayAxisList& axes, int32_t index) {
    // Any index outside 0..count-1, negative ones included, answers null instead of throwing.
    return index >= 0 && index < axes.GetCount() ? axes.GetItem(index) : nullptr;
}
} // namespace ks::detail

TKSDisplayView* TKSDataChart::GetXAxisAt(int32_t index) const {
    return ks::detail::AxisAt(GetXAxes(), index);
}

TKSDisplayView* TKSDataChart::GetYAxisAt(int32_t index) const {
    return ks::detail::AxisAt(GetYAxes(), index);
}

int32_t TKSDataChart::IndexOfAxis(const TKSDisplayView* axis) const {
    // X axes are searched before Y axes, and the answer is the position inside whichever list
    // matched, so X axis 1 and Y axis 1 both answer 1.
    for (const TKSDisplayAxisList* list : {&GetXAxes(), &GetYAxes()})
        for (int32_t i = 0; i < list->GetCount(); ++i)
            if (list->GetItem(i) == axis)
                return i;
    return -1;
}

void TKSDataChart::SetCursorsStayInView(bool value) {
    GetSetter().Setter(CursorsStayInView, value, [this] { InvalidateRefresh(); });
}

std::string TKSDataChart::GetXValueText(double value) const {
    // Formatted against the fixed default range -1..1, with max passed before min, and not against
    // any axis's current window; Y does the same.
    return KSGetScaleTickText(value, ks::detail::DefaultAxisMax, ks::detail::DefaultAxisMin, false, 0, false);
}

std::string TKSDataChart::GetYValueText(double value) const {
    return KSGetScaleTickText(value, ks::detail::DefaultAxisMax, ks::detail::DefaultAxisMin, false, 0, false);
}

bool TKSDataChart::GetAxisValueAt(int32_t x, int32_t y, double& xValue, double& yValue) const {
    // Only the first X and Y axes are asked and both must succeed; && skips the Y lookup once the
    // X lookup fails, so yValue is then left untouched.
    if (GetXAxes().GetCount() == 0 || GetYAxes().GetCount() == 0)
        return false;
    return GetXAxes().GetItem(0)->GetValueAt(x, y, xValue) && GetYAxes().GetItem(0)->GetValueAt(x, y, yValue);
}

TKSHighlightInfo* TKSDataChart::GetHighlightInfo() const {
    return DataView ? &DataView->GetHighlightInfo() : nullptr;
}

bool TKSDataChart::HoldsMouseHit(const TDKPersistent* item) const {
    return DataView && DataView->HoldsMouseHit(item);
}

void TKSDataChart::DrawMouseHitPoint(TDKCanvas& canvas) {
    if (DataView)
        DataView->DrawMouseHitPoint(canvas);
}

bool TKSDataChart::GetTrackingPoint(TPoint& point) const {
    return DataView && DataView->GetTrackingPoint(point);
}

void TKSDataChart::ItemDestroyed(const TDKPersistent* item) {
    if (DataView)
        DataView->ItemDestroyed(item);
}

std::string TKSDataChart::GetFormatLabelText(TPoint, double X, double Y, const std::string& format,
                                             const std::string& defaultFormat) const {
    // An empty format falls back to the default format, which is also passed on so that %D can
    // expand it.
    return ExpandLabelFormat(format.empty() ? defaultFormat : format, X, Y, defaultFormat, false);
}

// "%D" inside the default format expands to nothing, so a default format naming itself ends.
std::string TKSDataChart::ExpandLabelFormat(std::string_view format, double X, double Y,
                                            const std::string& defaultFormat, bool inDefault) const {
    std::string result;
    // Each pass copies the text up to the next '%', consumes it, then acts on the one character
    // after it: 'a%xb%%' gives 'a', the X text, 'b' and '%'.
    for (size_t percent = format.find('%'); percent != std::string_view::npos; percent = format.find('%')) {
        result.append(format.substr(0, percent));
        format.remove_prefix(percent + 1);
        // A lone '%' at the very end is dropped: '50%' yields '50'.
        if (format.empty())
            return result;
        // Letters match in either case; the cast keeps toupper defined for bytes above 127.
        switch (std::toupper(static_cast<unsigned char>(format.front()))) {
        case '%':
            result += '%';
            break;
        case 'X':
            result += GetXValueText(X);
            break;
        case 'Y':
            result += GetYValueText(Y);
            break;
        case 'D':
            if (!inDefault)
                result += ExpandLabelFormat(defaultFormat, X, Y, defaultFormat, true);
            break;
        // An unknown letter is consumed and adds nothing, so '%Q' vanishes.
        default:
            break;
        }
        format.remove_prefix(1);
    }
    result.append(format);
    return result;
}

// --- zoom ---

TKSDisplayAxis* TKSDataChart::MainAxis(const TKSDisplayAxisList& axes) {
    // An empty list gives null, and each caller tests for it before use.
    return axes.GetCount() > 0 ? axes.GetItem(0) : nullptr;
}

bool TKSDataChart::IsZoomed() const {
    const TKSDisplayAxis* x = MainAxis(GetXAxes());
    const TKSDisplayAxis* y = MainAxis(GetYAxes());
    // Only the main axes count: a zoomed secondary axis on its own does not make the chart zoomed.
    return (x && x->IsZoomed()) || (y && y->IsZoomed());
}

// An output whose main axis is missing keeps the value the caller passed in.
void TKSDataChart::GetZoomedRanges(double& xMin, double& xMax, double& yMin, double& yMax) const {
    if (const TKSDisplayAxis* x = MainAxis(GetXAxes())) {
        xMin = x->GetCurrentMin();
        xMax = x->GetCurrentMax();
    }
    if (const TKSDisplayAxis* y = MainAxis(GetYAxes())) {
        yMin = y->GetCurrentMin();
        yMax = y->GetCurrentMax();
    }
}

bool TKSDataChart::GetCanZoomIn() const {
    const TKSDisplayAxis* x = MainAxis(GetXAxes());
    const TKSDisplayAxis* y = MainAxis(GetYAxes());
    return (x && x->GetCanZoomIn()) || (y && y->GetCanZoomIn());
}

bool TKSDataChart::GetCanZoomOut() const {
    const TKSDisplayAxis* x = MainAxis(GetXAxes());
    const TKSDisplayAxis* y = MainAxis(GetYAxes());
    return (x && x->GetCanZoomOut()) || (y && y->GetCanZoomOut());
}

void TKSDataChart::ZoomChanged(TKSRealRanges& ranges, TKSZoomOperation op) {
    InvalidateRecalc();
    // Recalculation is invalidated even when there is no listener.
    if (!OnZoomChanged)
        return;
    // Overwrites the old ranges with the new zoomed ones, except those of an empty axis list,
    // which keep their old values.
    GetZoomedRanges(ranges.XMin, ranges.XMax, ranges.YMin, ranges.YMax);
    OnZoomChanged(this, op, ranges);
}

void TKSDataChart::ZoomBy(double xFactor, double yFactor, bool saveUndo) {
    TKSRealRanges ranges = GetOldZoomRanges();
    {
        TDKLockToken token = GetLock().ChangeToken();
        if (saveUndo)
            SaveUndoZoom(false);
        // Every axis of each list is zoomed by the same factor, Y axes before X axes.
        for (TKSDisplayAxis* axis : GetYAxes())
            axis->IntZoom(yFactor, zoZoom);
        for (TKSDisplayAxis* axis : GetXAxes())
            axis->IntZoom(xFactor, zoZoom);
    }
    // Invalidate and the listener run after the token's scope ends, so OnZoomChanged is not called
    // under the change token.
    Invalidate();
    ZoomChanged(ranges, zoZoom);
}

// The relative change is taken against the main axis's zoomed data range; the window ends are
// brought into data units first, so axes whose data and tick spaces differ move alike.
void TKSDataChart::ZoomAxesTo(const TKSDisplayAxisList& axes, double min, double max) {
    TKSDisplayAxis* main = MainAxis(axes);
    if (!main)
        return;
    const double dMin = main->GetCurrentMin();
    const double dMax = main->GetCurrentMax();
    const double width = dMax - dMin;
    // a and b are the shifts of the low and high edges in units of the main window's width.
    // Example: data window 0..10 zoomed to 2..8 on a linear axis gives a = -0.2 and b = 0.2, so a
    // secondary axis at 100..200 goes to 120..180. A zero-width main window gives a = b = 1.
    const double a = width == 0.0 ? 1.0 : (dMin - main->ScaleTickToData(std::min(min, max))) / width;
    const double b = width == 0.0 ? 1.0 : (dMax - main->ScaleTickToData(std::max(min, max))) / width;
    // a and b are read before this call, so they describe the main window as it was before the
    // zoom.
    main->IntZoomToScale(min, max, zoZoom, true);
    for (int32_t i = 1; i < axes.GetCount(); ++i) {
        TKSDisplayAxis* axis = axes.GetItem(i);
        const double lo = axis->GetCurrentMin();
        const double hi = axis->GetCurrentMax();
        const double w = hi - lo;
        // Secondary axes are shifted in data units and converted back to tick units, so each keeps
        // its own scale.
        axis->IntZoomToScale(axis->DataToScaleTick(lo - w * a), axis->DataToScaleTick(hi - w * b), zoZoom,
                             true);
    }
}

void TKSDataChart::ZoomTo(double xMin, double xMax, double yMin, double yMax, bool saveUndo) {
    TKSRealRanges ranges = GetOldZoomRanges();
    {
        TDKLockToken token = GetLock().ChangeToken();
        if (saveUndo)
            SaveUndoZoom(false);
        // With hold-on-zoom set, the display is held inside the same token before any axis moves.
        if (GetZooming()->GetHoldOnZoom())
            SetHold(true);
        ZoomAxesTo(GetXAxes(), xMin, xMax);
        ZoomAxesTo(GetYAxes(), yMin, yMax);
    }
    Invalidate();
    ZoomChanged(ranges, zoZoom);
}

void TKSDataChart::ZoomToData(double xMin, double xMax, double yMin, double yMax, bool saveUndo) {
    const TKSDisplayAxis* x = MainAxis(GetXAxes());
    const TKSDisplayAxis* y = MainAxis(GetYAxes());
    // Only the main axes convert data units to tick units; for a missing main axis the values pass
    // on unconverted, and ZoomAxesTo returns early for that empty list.
    if (x) {
        xMin = x->DataToScaleTick(xMin);
        xMax = x->DataToScaleTick(xMax);
    }
    if (y) {
        yMin = y->DataToScaleTick(yMin);
        yMax = y->DataToScaleTick(yMax);
    }
    ZoomTo(xMin, xMax, yMin, yMax, saveUndo);
}

void TKSDataChart::ZoomOff() {
    TKSRealRanges ranges = GetOldZoomRanges();
    {
        TDKLockToken token = GetLock().ChangeToken();
        // Zooming off always saves an undo snapshot.
        SaveUndoZoom(false);
        for (TKSDisplayAxis* axis : GetAxes())
            axis->IntZoomOff();
    }
    // Unlike ZoomBy and ZoomTo there is no separate Invalidate; InvalidateRecalc in ZoomChanged is
    // the only invalidation.
    ZoomChanged(ranges, zoZoomOff);
}

std::unique_ptr<TKSAxisZoomList> TKSDataChart::GetAxisUndoList() const {
    auto list = std::make_unique<TKSAxisZoomList>();
    for (TKSDisplayAxis* axis : GetAxes())
        list->Add(*axis);
    return list;
}

void TKSDataChart::SaveUndoZoom(bool hold) {
    // Callers such as ZoomBy already hold the change token, so this nested ChangeToken relies on
    // the lock letting its holder take it again.
    TDKLockToken token = GetLock().ChangeToken();
    // Of a run of hold saves, as mouse-wheel steps make, only the first is stored: three wheel
    // steps give one undo entry that returns to the state before the first step. A save without
    // hold, an undo or ClearZoomUndo ends the run.
    if (LastSaveHold && hold)
        return;
    LastSaveHold = hold;
    UndoList->Add(GetAxisUndoList());
    RedoList->Clear();
}

void TKSDataChart::IntZoomToList(const TKSAxisZoomList& list, TKSZoomOperation op) {
    for (const TKSAxisZoomListItem& item : list) {
        // An axis deleted since the snapshot is skipped (only its address is compared).
        if (GetAxes().IndexOf(item.GetAxis()) < 0)
            continue;
        // A snapshot of an unzoomed axis turns zoom off instead of restoring a range.
        if (item.GetZoomed())
            item.GetAxis()->IntZoomToScale(item.GetMin(), item.GetMax(), op, true);
        else
            item.GetAxis()->IntZoomOff();
    }
    Invalidate();
}

void TKSDataChart::UndoZoom() {
    TKSRealRanges ranges = GetOldZoomRanges();
    std::unique_ptr<TKSAxisZoomList> entry;
    {
        TDKLockToken token = GetLock().ChangeToken();
        // Undo ends a wheel run, so the next wheel step saves a fresh entry.
        LastSaveHold = false;
        // The current state goes onto the redo list before the undo entry is applied, so RedoZoom
        // can return to it.
        RedoList->Add(GetAxisUndoList());
        // With nothing to undo, the method returns inside the token scope and ZoomChanged is not
        // called.
        if (!UndoList->Get(entry))
            return;
        IntZoomToList(*entry, zoUndo);
    }
    ZoomChanged(ranges, zoUndo);
}

void TKSDataChart::RedoZoom() {
    TKSRealRanges ranges = GetOldZoomRanges();
    std::unique_ptr<TKSAxisZoomList> entry;
    {
        TDKLockToken token = GetLock().ChangeToken();
        UndoList->Add(GetAxisUndoList());
        if (!RedoList->Get(entry))
            return;
        IntZoomToList(*entry, zoRedo);
    }
    ZoomChanged(ranges, zoRedo);
}

void TKSDataChart::ClearZoomUndo() {
    TDKLockToken token = GetLock().ChangeToken();
    UndoList->Clear();
    RedoList->Clear();
    LastSaveHold = false;
}

bool TKSDataChart::GetCanUndoZoom() const {
    return UndoList->HasItems();
}

bool TKSDataChart::GetCanRedoZoom() const {
    return RedoList->HasItems();
}

void TKSDataChart::MouseWheelZoom(TPoint point, double xFactor, double yFactor) {
    if (!GetZooming()->GetMouseWheelEnabled())
        return;
    // In X-only or Y-only mode the other direction gets factor 1.0.
    if (GetZooming()->GetMode() == zmXAxis)
        yFactor = 1.0;
    else if (GetZooming()->GetMode() == zmYAxis)
        xFactor = 1.0;
    TKSRealRanges ranges = GetOldZoomRanges();
    {
        TDKLockToken token = GetLock().ChangeToken();
        SaveUndoZoom(true);
        for (TKSDisplayAxis* axis : GetXAxes())
            axis->MouseWheelZoomInt(point, xFactor);
        for (TKSDisplayAxis* axis : GetYAxes())
            axis->MouseWheelZoomInt(point, yFactor);
    }
    ZoomChanged(ranges, zoMouseWheel);
}

void TKSDataChart::MouseWheelZoomAxis(TKSDisplayAxis& axis, TPoint point, double factor) {
    TKSRealRanges ranges = GetOldZoomRanges();
    {
        TDKLockToken token = GetLock().ChangeToken();
        SaveUndoZoom(true);
        axis.MouseWheelZoomInt(point, factor);
    }
    Invalidate();
    ZoomChanged(ranges, zoMouseWheel);
}

namespace ks::detail {

// How a rubber band's pixels meet an axis's values: growing with the pixels (X), against them
// (Y, values upwards), or a reversed Y axis.
enum class TBandMapping { Ascending, Descending, Reversed };

// The window an axis zooms to when the rubber band spans pixels a .. b of a view from start to
// end (end exclusive); a logarithmic axis works on slog values, so each edge takes the value the
// mapping gives at its pixel.
TKSValuePair RubberBandWindow(const TKSDisplayAxis& axis, int32_t a, int32_t b, int32_t start, int32_t end,
                              TBandMapping mapping) {
    const TKSValuePair window = axis.GetTickZoomed();
    const bool log = KSIsLogScale(axis.GetIntScaleMode());
    const double lo = log ? KSSlog(window.Min) : window.Min;
    const double hi = log ? KSSlog(window.Max) : window.Max;
    // d is the value per pixel; end - start is positive because RubberBandZoom returns before
    // calling this otherwise.
    const double d = (hi - lo) / (end - start);
    TKSValuePair result;
    switch (mapping) {
    case TBandMapping::Ascending:
        // With lo 0 and hi 100 over pixels 0..100 (d = 1), a band over pixels 20..59 gives the
        // window 20..60.
        result = {lo + d * (a - start), hi + d * (b - end + 1)};
        break;
    case TBandMapping::Descending:
        // Values grow upwards, so the low edge comes from b, the lower row: the same band 20..59
        // gives 40..80.
        result = {lo - d * (b - start - (end - start) + 1), hi - d * (a - start)};
        break;
    case TBandMapping::Reversed:
        // A reversed axis grows downwards again: the band 20..59 gives 20..59.
        result = {hi - d * (end - a), lo + d * (b - start)};
        break;
    }
    if (log)
        result = {KSSlogInverse(result.Min), KSSlogInverse(result.Max)};
    return KSFiniteRange(result.Min, result.Max);
}

} // namespace ks::detail

void TKSDataChart::RubberBandZoom(TPoint down, TPoint up) {
    // A band under 5 pixels in both directions counts as a click: a 3 by 40 drag zooms, a 3 by 4
    // drag does not.
    constexpr int32_t MinRubberBand = 5;
    TKSDisplayAxis* x = MainAxis(GetXAxes());
    TKSDisplayAxis* y = MainAxis(GetYAxes());
    const TRect view = GetDataViewRect();
    const bool vertical = IsVertical();
    // With Vertical the rows take the X role and the columns the Y role.
    const auto [xa, xb] = std::minmax(vertical ? down.Y : down.X, vertical ? up.Y : up.X);
    const auto [ya, yb] = std::minmax(vertical ? down.X : down.Y, vertical ? up.X : up.Y);
    const int32_t left = vertical ? view.Top : view.Left;
    const int32_t right = vertical ? view.Bottom : view.Right;
    const int32_t top = vertical ? view.Left : view.Top;
    const int32_t bottom = vertical ? view.Right : view.Bottom;
    const bool tooSmall = std::abs(up.X - down.X) < MinRubberBand && std::abs(up.Y - down.Y) < MinRubberBand;
    // A click, a missing main axis or an empty view only refreshes; nothing zooms and no undo
    // entry is saved.
    if (tooSmall || !x || !y || right <= left || bottom <= top) {
        InvalidateRecalc();
        return;
    }
    const TKSDisplayZoomMode mode = GetZooming()->GetMode();
    using ks::detail::TBandMapping;
    const TKSValuePair xWindow =
        mode == zmYAxis ? x->GetTickZoomed()
                        : ks::detail::RubberBandWindow(*x, xa, xb, left, right, TBandMapping::Ascending);
    const TBandMapping yMapping =
        y->GetIsReversedDirect() ? TBandMapping::Reversed : TBandMapping::Descending;
    const TKSValuePair yWindow = mode == zmXAxis
                                     ? y->GetTickZoomed()
                                     : ks::detail::RubberBandWindow(*y, ya, yb, top, bottom, yMapping);
    // The windows are in tick units, as ZoomTo expects, and each band zoom saves one undo entry.
    ZoomTo(xWindow.Min, xWindow.Max, yWindow.Min, yWindow.Max, true);
}

namespace ks::detail {

// Limits a shift on the main axis, then on every other axis scaled by its window width over the
// main axis's, keeping the smallest.
void AdjustAxesOffset(const TKSDisplayAxisList& axes, double& delta) {
    // Example: the main axis allows a delta of 10 in full; an axis twice as wide is asked for 20,
    // and its AdjustOffset cuts that to 8. delta becomes 4, and later axes are asked for 4 times
    // their own ratio.
    if (axes.GetCount() == 0)
        return;
    const TKSDisplayAxis* main = axes.GetItem(0);
    main->AdjustOffset(delta);
    const TKSValuePair mainWindow = main->GetTickZoomed();
    const double mainWidth = mainWindow.Max - mainWindow.Min;
    for (int32_t i = 1; i < axes.GetCount(); ++i) {
        const TKSValuePair window = axes.GetItem(i)->GetTickZoomed();
        const double ratio = (window.Max - window.Min) / mainWidth;
        // A zero-width window, or a non-finite ratio from a zero-width main window, makes the loop
        // skip the axis.
        if (!std::isfinite(ratio) || ratio == 0.0)
            continue;
        double shift = delta * ratio;
        axes.GetItem(i)->AdjustOffset(shift);
        if (std::abs(shift / ratio) < std::abs(delta))
            delta = shift / ratio;
    }
}

} // namespace ks::detail

void TKSDataChart::AdjustOffsets(double& dx, double& dy) const {
    // X and Y are limited independently; the axes are only asked, which keeps the method const.
    ks::detail::AdjustAxesOffset(GetXAxes(), dx);
    ks::detail::AdjustAxesOffset(GetYAxes(), dy);
}

const TDKClassProperties& TKSDataChart::Properties() {
    using T = TKSDataChart;
    // Built once, on the first call; C++ runs this static initialisation only once, even when
    // callers arrive at the same time.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDataDisplay>("TKSDataChart")
            .Object("DataView", &T::GetDataView)
            .Object("Highlighting", &T::GetHighlighting)
            .Bool("CursorsStayInView", &T::GetCursorsStayInView, &T::SetCursorsStayInView, true);
    return table;
}
