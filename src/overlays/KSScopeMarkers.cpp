/*
 * Free markers: a point in axis values that the mouse can drag, kept in marker groups. A
 * TKSDisplayMarker forwards its position's changes as its own and reports a finished drag through
 * OnDragged with the old and new point. A TKSScopeMarker adds an axis binding, joins the group of
 * its collection, and maps between position and pixel through its axes, swapping the coordinates
 * in a vertical display. A free marker group owns its markers, draws each of them and, after a
 * form is read, makes each bind the axes it named.
 */
#include "KSScopeMarkers.h"

#include "axes/KSDisplayAxis.h"
#include "display/KSDataDisplay.h"
#include "display/KSHighlightInfo.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Free markers

TKSDisplayMarker::TKSDisplayMarker(TDKCollection& collection)
    : TKSBasicDisplayMarker(collection), Position(std::make_unique<TKSDisplayMarkerPosition>(this)) {
    // A change of X or Y reaches the marker's own Changed.
    Position->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSDisplayMarker::~TKSDisplayMarker() = default;

void TKSDisplayMarker::EndDrag(TKSRealPoint position) {
    const TKSRealPoint old = Position->GetPoint();
    // Values are compared exactly; a drop on the old point changes nothing and fires no OnDragged.
    if (position.X == old.X && position.Y == old.Y)
        return;
    Position->SetPoint(position);
    if (OnDragged)
        OnDragged(this, old, position);
}

bool TKSDisplayMarker::IsDragged() const {
    // With no highlight info no marker counts as dragged.
    const TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    return info && info->DragMarker == this;
}

TKSScopeMarker::TKSScopeMarker(TDKCollection& collection)
    : TKSDisplayMarker(collection), Binding(GetDisplay(), GetLock()) {
    // GetMarkers casts the collection, so a TKSScopeMarker must live in a TKSScopeMarkers.
    JoinGroup(&GetMarkers().GetGroup());
}

TKSScopeMarkers& TKSScopeMarker::GetMarkers() const {
    return static_cast<TKSScopeMarkers&>(*GetCollection());
}

bool TKSScopeMarker::PositionPixel(TKSRealPoint position, TPoint& pixel) const {
    const TKSDisplayAxis* x = GetXAxis();
    const TKSDisplayAxis* y = GetYAxis();
    // With either axis missing there is no pixel, and Draw clears the marker's drawing.
    if (!x || !y)
        return false;
    const int32_t along = x->ScaleToPixel(position.X);
    const int32_t across = y->ScaleToPixel(position.Y);
    // X runs along the pixel's x, Y across it; vertically they swap: along 120 and across 40 give
    // (40, 120).
    pixel = GetDisplay().IsVertical() ? TPoint{across, along} : TPoint{along, across};
    return true;
}

// X stays within the X axis's full range, so a marker cannot be dropped beyond the data. The
// inverse of the drawing's mapping puts the marker under the mouse.
TKSRealPoint TKSScopeMarker::PixelPosition(TPoint pixel) const {
    const TKSDisplayAxis* x = GetXAxis();
    const TKSDisplayAxis* y = GetYAxis();
    // Without both axes the marker stays where it is.
    if (!x || !y)
        return GetPosition()->GetPoint();
    const bool vertical = GetDisplay().IsVertical();
    const TKSValuePair full = x->GetTickFull();
    const double along = x->PixelToScaleTick(vertical ? pixel.Y : pixel.X);
    // min and max make the bounds work for a reversed range too: Min 10, Max 0 clamps along 12 to
    // 10. Y is not clamped.
    return {std::clamp(along, std::min(full.Min, full.Max), std::max(full.Min, full.Max)),
            y->PixelToScaleTick(vertical ? pixel.X : pixel.Y)};
}

void TKSScopeMarker::Draw(TDKCanvas& canvas, const TRect& rect, bool ghost) {
    TPoint pixel;
    if (PositionPixel(GetPosition()->GetPoint(), pixel))
        TKSBasicDisplayMarker::Draw(canvas, rect, pixel, GetPosition()->GetPoint(), ghost);
    else
        ClearDrawing();
}

TKSScopeMarkers::TKSScopeMarkers(TKSDataDisplay& display, TKSFreeMarkerGroup& group)
    : TKSDisplayCollection(display, &group), Group(group) {}

TKSScopeMarkers::~TKSScopeMarkers() {
    // The markers are destroyed here while the collection and its Group reference are still whole.
    DestroyItems();
}

std::unique_ptr<TDKCollectionItem> TKSScopeMarkers::CreateItem() {
    return std::make_unique<TKSScopeMarker>(*this);
}

// ---------------------------------------------------------------------------------------------
// Groups

TKSFreeMarkerGroup::TKSFreeMarkerGroup(TDKCollection& collection)
    : TKSDisplayMarkerGroup(collection), Markers(std::make_unique<TKSScopeMarkers>(GetDisplay(), *this)) {}

// The free markers go while the group still stands: they leave its marker list.
TKSFreeMarkerGroup::~TKSFreeMarkerGroup() {
    Markers.reset();
}

// Drawn alike in every part the paint asks for.
void TKSFreeMarkerGroup::Draw(TKSDisplayDrawPart, TDKCanvas& canvas, const TRect& rect, bool ghost) {
    // Each marker gets the same ghost flag, whatever the part.
    for (TKSScopeMarker* marker : *Markers)
        marker->Draw(canvas, rect, ghost);
}

void TKSFreeMarkerGroup::PopulateLinks() {
    for (TKSScopeMarker* marker : *Markers)
        marker->GetAxisBinding().PopulateLink();
}

std::unique_ptr<TDKCollectionItem> TKSScopeMarkerGroups::CreateItem() {
    return std::make_unique<TKSScopeMarkerGroup>(*this);
}

// ---------------------------------------------------------------------------------------------
// Published properties

const TDKClassProperties& TKSDisplayMarkerPosition::Properties() {
    using T = TKSDisplayMarkerPosition;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayMarkerPosition")
            .Double("X", &T::GetX, &T::SetX, 0.0)
            .Double("Y", &T::GetY, &T::SetY, 0.0);
    return table;
}

const TDKClassProperties& TKSDisplayMarker::Properties() {
    using T = TKSDisplayMarker;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayCollectionItem>("TKSDisplayMarker").Object("Position", &T::GetPosition);
    return table;
}

const TDKClassProperties& TKSScopeMarker::Properties() {
    using T = TKSScopeMarker;
    // XAxisIndex and YAxisIndex are never written to a form; the indices persist only through
    // "AxisIndex_".
    const auto never = [](const T&) { return false; };
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayMarker>("TKSScopeMarker")
            .Int32("XAxisIndex", &T::GetXAxisIndex, &T::SetXAxisIndex, 0)
            .StoredWhen(never)
            .Int32("YAxisIndex", &T::GetYAxisIndex, &T::SetYAxisIndex, 0)
            .StoredWhen(never)
            .DefineIntegers("AxisIndex_", &T::ReadAxisIndices, &T::WriteAxisIndices);
    return table;
}

const TDKClassProperties& TKSFreeMarkerGroup::Properties() {
    using T = TKSFreeMarkerGroup;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayMarkerGroup>("TKSFreeMarkerGroup").Collection("Markers", &T::GetMarkers);
    return table;
}

const TDKClassProperties& TKSScopeMarkerGroup::Properties() {
    using T = TKSScopeMarkerGroup;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSFreeMarkerGroup>("TKSScopeMarkerGroup")
            .Bool("SnapToSample", &T::GetSnapToSample, &T::SetSnapToSample, true);
    return table;
}
