/*
 * Implements the waterfall's marker groups: scrolling relative markers with the history, drawing
 * and hit-testing a polyline through each group's markers, clearing every group under one lock,
 * and publishing the line and mode properties. Drawing walks the markers in order and joins each
 * pair of consecutive shown markers; the polyline hit test walks the pixels recorded by the last
 * draw, so it reflects only what was painted.
 */
#include "KSWaterfallMarkers.h"

#include "display/KSDisplayHighlighting.h"
#include "overlays/KSDisplayZone.h"

#include <optional>

namespace ks::detail {
namespace {

// The polyline is hit this close to a segment.
constexpr double LineHitDistance = 3.0;
constexpr int32_t HighlightLineWidth = 3;

} // namespace
} // namespace ks::detail

using namespace ks::detail;

const TDKIdentifiers KSWaterfallMarkerModeNames = {"mmRelative", "mmAbsolute"};

// ---------------------------------------------------------------------------------------------
// Group

TKSWaterfallMarkerGroup::TKSWaterfallMarkerGroup(TDKCollection& collection)
    : TKSFreeMarkerGroup(collection), Line(std::make_unique<TKSWaterfallMarkerGroupLine>(this)) {
    // Any change of the line counts as a change of the group, so it is repainted.
    Line->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSWaterfallMarkerGroup::~TKSWaterfallMarkerGroup() = default;

// From the last marker, so deleting one leaves the indices still to visit in place.
void TKSWaterfallMarkerGroup::ScrollBy(int32_t n) {
    // Absolute markers keep their axis position through scrolling.
    if (Mode != mmRelative)
        return;
    TKSWaterfallMarkers& markers = *GetMarkers();
    // One change token spans every move and deletion of the loop.
    TDKLockToken token = GetLock().ChangeToken();
    for (int32_t i = markers.GetCount() - 1; i >= 0; --i) {
        TKSDisplayMarkerPosition& position = *markers.GetItem(i)->GetPosition();
        // With n 5, a marker at X 7 moves to 2 and one at X 3 would reach -2, so it is deleted.
        const double x = position.GetX() - n;
        if (x < 0.0)
            markers.Delete(i);
        else
            position.SetX(x);
    }
}

// A ghost is the markers dotted in the trail colour, without the line.
void TKSWaterfallMarkerGroup::Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect,
                                   bool ghost) {
    // Ghosts and groups with a hidden line draw as plain free markers.
    if (ghost || !Line->GetVisible()) {
        TKSFreeMarkerGroup::Draw(part, canvas, rect, ghost);
        return;
    }
    std::optional<TPoint> previous;
    for (TKSWaterfallMarker* marker : *GetMarkers()) {
        TPoint pixel;
        const bool shown = marker->PositionPixel(marker->GetPosition()->GetPoint(), pixel);
        if (shown && previous)
            DrawSegment(canvas, *previous, pixel);
        // A marker not shown clears previous, so no segment bridges the gap around it.
        previous = shown ? std::optional<TPoint>(pixel) : std::nullopt;
        marker->Draw(canvas, rect, false);
    }
}

// The highlight goes under the line, in the markers' highlight colour.
void TKSWaterfallMarkerGroup::DrawSegment(TDKCanvas& canvas, TPoint from, TPoint to) const {
    // The save restores the canvas pen when the segment is done.
    TDKCanvasSave save(canvas);
    const TKSDataDisplayHighlighting* highlighting = GetDisplay().GetHighlighting();
    // Drawn first and 3 pixels wide, so the line on top leaves the highlight showing at both
    // sides.
    if (highlighting && GetHighlighted()) {
        canvas.SetPen({highlighting->GetMarkers()->GetColor(), HighlightLineWidth, sdSolid, bkSolid});
        canvas.Line(from.X, from.Y, to.X, to.Y);
    }
    const TAlphaColor color = Line->GetUsePointsColor() ? GetPen()->GetColor() : Line->GetColor();
    canvas.SetPen({color, Line->GetWidth(), sdSolid, bkSolid});
    canvas.Line(from.X, from.Y, to.X, to.Y);
}

bool TKSWaterfallMarkerGroup::HitTestGroup(int32_t x, int32_t y, TKSBasicDisplayMarker*& marker) const {
    // The polyline is tested only when no marker is hit.
    return TKSFreeMarkerGroup::HitTestGroup(x, y, marker) || PolylineHit({x, y});
}

// Against the segments as last drawn; a marker not drawn breaks the line there.
bool TKSWaterfallMarkerGroup::PolylineHit(TPoint p) const {
    if (!Line->GetVisible())
        return false;
    std::optional<TPoint> previous;
    for (const TKSWaterfallMarker* marker : *GetMarkers()) {
        const TPoint drawn = marker->GetDrawnPixel();
        // A negative coordinate marks a marker the last draw did not place.
        if (drawn.X < 0 || drawn.Y < 0) {
            previous.reset();
            continue;
        }
        // Within LineHitDistance (3 pixels) of any segment counts as a hit.
        if (previous && KSSegmentDistance(p, *previous, drawn) <= LineHitDistance)
            return true;
        previous = drawn;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Groups

void TKSWaterfallMarkerGroups::ScrollBy(int32_t n) {
    // Each group decides for itself whether its mode lets the markers move.
    for (int32_t i = 0; i < GetCount(); ++i)
        GetItem(i)->ScrollBy(n);
}

void TKSWaterfallMarkerGroups::ClearAllMarkers() {
    // The display lock's token makes emptying every group a single change.
    TDKLockToken token = GetDisplay().GetLock().ChangeToken();
    for (int32_t i = 0; i < GetCount(); ++i)
        GetItem(i)->GetMarkers()->Clear();
}

std::unique_ptr<TDKCollectionItem> TKSWaterfallMarkerGroups::CreateItem() {
    // Each new item of the collection is a waterfall marker group.
    return std::make_unique<TKSWaterfallMarkerGroup>(*this);
}

// $FF00FFFF twice, as in the default palette: it comes round again only after the others.
const std::vector<TAlphaColor>& TKSWaterfallMarkerGroups::GetPalette() const {
    static const std::vector<TAlphaColor> colors = {
        0xFFFFFFFF, 0xFFD3D3D3, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFF0FBFF,
        0xFF808000, 0xFF800080, 0xFFFF00FF, 0xFF00FFFF, 0xFF008080, 0xFF000080, 0xFFFF0000};
    return colors;
}

// ---------------------------------------------------------------------------------------------
// Published properties

const TDKClassProperties& TKSWaterfallMarkerGroupLine::Properties() {
    using T = TKSWaterfallMarkerGroupLine;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSWaterfallMarkerGroupLine")
            .Bool("Visible", &T::GetVisible, &T::SetVisible, false)
            .Bool("UsePointsColor", &T::GetUsePointsColor, &T::SetUsePointsColor, true)
            .Color("Color", &T::GetColor, &T::SetColor, TAlphaColor(0xFFFF0000))
            .Int32("Width", &T::GetWidth, &T::SetWidth, 1);
    return table;
}

const TDKClassProperties& TKSWaterfallMarkerGroup::Properties() {
    using T = TKSWaterfallMarkerGroup;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSFreeMarkerGroup>("TKSWaterfallMarkerGroup")
            .Object("Line", &T::GetLine)
            .Enum("Mode", &T::GetMode, &T::SetMode, mmRelative, KSWaterfallMarkerModeNames);
    return table;
}
