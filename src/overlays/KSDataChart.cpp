/*
 * Answers data-view queries through the chart's DataView when there is one, and returns empty or
 * neutral results when there is none. It writes X and Y values through the first axis of each
 * list, or through the default axis range before any axis exists. It expands value-label formats,
 * following "%D" into the default format one level deep. Every zoom and zoom-history call is
 * forwarded to the TKSZoomController built in the constructor. The class property table publishes
 * Highlighting and CursorsStayInView.
 */
#include "KSDataChart.h"

#include "axes/KSDisplayAxis.h"
#include "axes/KSZoomController.h"

#include "KSChartDataView.h"
#include "KSTickText.h"
#include "display/KSDisplayHighlighting.h"
#include "display/KSDisplayPersistent.h"
#include "display/KSDisplayTitle.h"

#include <cctype>

namespace ks::detail {

// The range the axes show until they are given one: tick texts are written for it.
constexpr double DefaultAxisMin = -1.0;
constexpr double DefaultAxisMax = 1.0;

} // namespace ks::detail

// OnZoomChanged is declared before Zoom, so the event member already exists when it is passed to
// the controller's constructor.
TKSDataChart::TKSDataChart(QWidget* parent)
    : TKSDataDisplay(parent), Highlighting(std::make_unique<TKSDataDisplayHighlighting>(*this)),
      Zoom(std::make_unique<TKSZoomController>(*this, OnZoomChanged)) {
    GetTitle()->SetTextDefault("Scope");
}

TKSDataChart::~TKSDataChart() = default;

TRect TKSDataChart::GetDataViewRect() const {
    return DataView ? DataView->GetDrawRect() : TRect{};
}

// Only the bottom edge moves in: a view of {0, 0, 200, 100} gives {0, 0, 200, 99}.
TRect TKSDataChart::GetOverlayRect() const {
    const TRect view = GetDataViewRect();
    return {view.Left, view.Top, view.Right, view.Bottom - 1};
}

namespace ks::detail {
// Any index outside 0 ... count-1, negative ones included, gives null instead of reaching GetItem.
TKSDisplayView* AxisAt(const TKSDisplayAxisList& axes, int32_t index) {
    return index >= 0 && index < axes.GetCount() ? axes.GetItem(index) : nullptr;
}
} // namespace ks::detail

TKSDisplayView* TKSDataChart::GetXAxisAt(int32_t index) const {
    return ks::detail::AxisAt(GetXAxes(), index);
}

TKSDisplayView* TKSDataChart::GetYAxisAt(int32_t index) const {
    return ks::detail::AxisAt(GetYAxes(), index);
}

// X axes are searched before Y axes, and the index is the position within the axis's own list, so
// the first X axis and the first Y axis both give 0; -1 when the axis is in neither list.
int32_t TKSDataChart::IndexOfAxis(const TKSDisplayView* axis) const {
    for (const TKSDisplayAxisList* list : {&GetXAxes(), &GetYAxes()})
        for (int32_t i = 0; i < list->GetCount(); ++i)
            if (list->GetItem(i) == axis)
                return i;
    return -1;
}

void TKSDataChart::SetCursorsStayInView(bool value) {
    GetSetter().Setter(CursorsStayInView, value, [this] { InvalidateRefresh(); });
}

// Before the axes exist, values are written for the range the axes show until given one.
std::string TKSDataChart::GetXValueText(double value) const {
    if (GetXAxes().GetCount() > 0)
        return GetXAxes().GetItem(0)->GetTickText(value);
    // The default range is passed maximum first, then minimum, matching the parameter order
    // KSGetScaleTickText is called with elsewhere.
    return KSGetScaleTickText(value, ks::detail::DefaultAxisMax, ks::detail::DefaultAxisMin, false, 0, false);
}

std::string TKSDataChart::GetYValueText(double value) const {
    if (GetYAxes().GetCount() > 0)
        return GetYAxes().GetItem(0)->GetTickText(value);
    return KSGetScaleTickText(value, ks::detail::DefaultAxisMax, ks::detail::DefaultAxisMin, false, 0, false);
}

// Needs at least one axis in each list; when the X axis maps the point but the Y axis does not,
// xValue has already been written although false is returned.
bool TKSDataChart::GetAxisValueAt(int32_t x, int32_t y, double& xValue, double& yValue) const {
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

TPoint TKSDataChart::GetDataViewMousePoint() const {
    // Without a data view, the base display's mouse point is used.
    return DataView ? DataView->GetMousePoint() : TKSDataDisplay::GetDataViewMousePoint();
}

std::string TKSDataChart::GetFormatLabelText(TPoint point, double X, double Y, const std::string& format,
                                             const std::string& defaultFormat) const {
    // The top-level call runs with inDefault false, so one "%D" in the format can still pull in
    // the default format.
    return ExpandLabelFormat(format.empty() ? defaultFormat : format, point, X, Y, defaultFormat, false);
}

// Codes arrive upper-cased from ExpandLabelFormat, so "%x" and "%X" both reach the 'X' case.
std::string TKSDataChart::GetLabelCodeText(char code, TPoint, double X, double Y) const {
    switch (code) {
    case 'X':
        return GetXValueText(X);
    case 'Y':
        return GetYValueText(Y);
    default:
        return {};
    }
}

// "%D" inside the default format expands to nothing, so a default format naming itself ends.
std::string TKSDataChart::ExpandLabelFormat(std::string_view format, TPoint point, double X, double Y,
                                            const std::string& defaultFormat, bool inDefault) const {
    std::string result;
    // Each pass copies the text before the next "%", then consumes the "%" and its code. With the
    // default "%Y", the format "A%x%%%D" gives "A", the X text, "%" and then the Y text.
    for (size_t percent = format.find('%'); percent != std::string_view::npos; percent = format.find('%')) {
        result.append(format.substr(0, percent));
        format.remove_prefix(percent + 1);
        // A "%" with nothing after it ends the text, and the "%" itself is dropped.
        if (format.empty())
            return result;
        // The char is cast to unsigned char before std::toupper, which keeps negative char values
        // out of its domain.
        const char code = char(std::toupper(static_cast<unsigned char>(format.front())));
        if (code == '%')
            result += '%';
        else if (code == 'D' && !inDefault)
            result += ExpandLabelFormat(defaultFormat, point, X, Y, defaultFormat, true);
        else if (code != 'D')
            result += GetLabelCodeText(code, point, X, Y);
        format.remove_prefix(1);
    }
    // The tail after the last "%" code is copied as it stands.
    result.append(format);
    return result;
}

// --- zoom: forwards to the controller ---

IKSZoomControl* TKSDataChart::GetZoomControl() const {
    return Zoom.get();
}

bool TKSDataChart::IsZoomed() const {
    // Every forwarder from here on dereferences Zoom without a check; the constructor always
    // creates it.
    return Zoom->IsZoomed();
}

void TKSDataChart::GetZoomedRanges(double& xMin, double& xMax, double& yMin, double& yMax) const {
    Zoom->GetZoomedRanges(xMin, xMax, yMin, yMax);
}

bool TKSDataChart::GetCanZoomIn() const {
    return Zoom->GetCanZoomIn();
}

bool TKSDataChart::GetCanZoomOut() const {
    return Zoom->GetCanZoomOut();
}

void TKSDataChart::ZoomBy(double xFactor, double yFactor, bool saveUndo) {
    Zoom->ZoomBy(xFactor, yFactor, saveUndo);
}

void TKSDataChart::ZoomTo(double xMin, double xMax, double yMin, double yMax, bool saveUndo) {
    Zoom->ZoomTo(xMin, xMax, yMin, yMax, saveUndo);
}

void TKSDataChart::ZoomToData(double xMin, double xMax, double yMin, double yMax, bool saveUndo) {
    Zoom->ZoomToData(xMin, xMax, yMin, yMax, saveUndo);
}

void TKSDataChart::ZoomOff() {
    Zoom->ZoomOff();
}

std::unique_ptr<TKSAxisZoomList> TKSDataChart::GetAxisUndoList() const {
    // The caller owns the returned snapshot.
    return Zoom->Snapshot();
}

void TKSDataChart::SaveUndoZoom(bool hold) {
    Zoom->SaveUndo(hold);
}

void TKSDataChart::UndoZoom() {
    Zoom->Undo();
}

void TKSDataChart::RedoZoom() {
    Zoom->Redo();
}

void TKSDataChart::ClearZoomUndo() {
    Zoom->ClearHistory();
}

bool TKSDataChart::GetCanUndoZoom() const {
    return Zoom->GetCanUndo();
}

bool TKSDataChart::GetCanRedoZoom() const {
    return Zoom->GetCanRedo();
}

void TKSDataChart::MouseWheelZoom(TPoint point, double xFactor, double yFactor) {
    Zoom->Wheel(point, xFactor, yFactor);
}

void TKSDataChart::RubberBandZoom(TPoint down, TPoint up) {
    Zoom->RubberBand(down, up);
}

void TKSDataChart::AdjustOffsets(double& dx, double& dy) const {
    Zoom->AdjustOffsets(dx, dy);
}

const TDKClassProperties& TKSDataChart::Properties() {
    using T = TKSDataChart;
    // The table is built once, on the first call; the true default of CursorsStayInView matches
    // the member's initializer.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDataDisplay>("TKSDataChart")
            .Object("Highlighting", &T::GetHighlighting)
            .Bool("CursorsStayInView", &T::GetCursorsStayInView, &T::SetCursorsStayInView, true);
    return table;
}
