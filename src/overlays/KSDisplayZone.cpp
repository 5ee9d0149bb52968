/*
 * Zones are regions of the plot, a polygon of points or an ellipse between two corners, given in
 * axis values and mapped to pixels through the zone's X and Y axes on every call. The basic zone
 * holds the shared parts: channel links, brush, pen, highlighting and the drawing steps. Each
 * shape supplies its own pixel distance, outline and clip. Hit testing measures the mouse's
 * distance to the outline; the collection picks the zone with the smallest distance and accepts it
 * under KSZoneHitDistance. A new zone gets the pen colour its siblings use least, and
 * PopulateLinks binds axes and channels after a form is read.
 */
#include "KSDisplayZone.h"

#include "axes/KSDisplayAxis.h"
#include "display/KSDefaultColors.h"
#include "display/KSDisplayHighlighting.h"
#include "display/KSHighlightInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ks::detail {
namespace {

// An edge, or a single point, is looked at only within this many pixels of its extent.
constexpr int32_t NearPixels = 3;
// Width in pixels of the highlight pen drawn beneath the normal outline.
constexpr int32_t HighlightWidth = 3;
const TDKBrushData ZoneBrush{0xFF808080, bkClear};

// Whether v lies more than NearPixels beyond both ends of lo … hi.
bool Beyond(int32_t v, int32_t a, int32_t b) {
    // With ends 10 and 20, v = 24 is beyond (24 > 23) while v = 23 is not, so an edge is measured
    // only when the mouse is within its box widened by 3 pixels.
    return v < std::min(a, b) - NearPixels || v > std::max(a, b) + NearPixels;
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

// Projects p onto the segment: dot at or below 0 keeps a, dot at or above length2 takes b,
// otherwise the point at t = dot / length2, rounded to a whole pixel. A zero-length segment gives
// dot 0 and so measures to a. Example: a (0, 0), b (10, 0), p (4, 3) gives t 0.4, nearest (4, 0),
// distance 3.
double KSSegmentDistance(TPoint p, TPoint a, TPoint b) {
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double dot = (p.X - a.X) * dx + (p.Y - a.Y) * dy;
    const double length2 = dx * dx + dy * dy;
    TPoint nearest = a;
    if (dot >= length2 && dot > 0.0)
        nearest = b;
    else if (dot > 0.0) {
        const double t = dot / length2;
        nearest = {a.X + int32_t(std::lround(t * dx)), a.Y + int32_t(std::lround(t * dy))};
    }
    return std::hypot(p.X - nearest.X, p.Y - nearest.Y);
}

double KSPolygonHitDistance(std::span<const TPoint> polygon, TPoint mouse) {
    if (polygon.empty())
        return KSNoZoneHit;
    // A single point is hit only when the mouse is strictly within 3 pixels of it on both axes,
    // and then counts as distance 0.
    if (polygon.size() == 1)
        return std::abs(mouse.X - polygon[0].X) < NearPixels && std::abs(mouse.Y - polygon[0].Y) < NearPixels
                   ? 0.0
                   : KSNoZoneHit;
    double best = KSNoZoneHit;
    // Running i up to size and taking i % size adds the closing edge from the last point back to
    // the first.
    for (size_t i = 1; i <= polygon.size(); ++i) {
        const TPoint a = polygon[i - 1];
        const TPoint b = polygon[i % polygon.size()];
        // Edges far from the mouse are skipped; when every edge is skipped the result stays
        // KSNoZoneHit, even with the mouse inside the polygon.
        if (Beyond(mouse.X, a.X, b.X) || Beyond(mouse.Y, a.Y, b.Y))
            continue;
        best = std::min(best, KSSegmentDistance(mouse, a, b));
    }
    return best;
}

double KSEllipseHitDistance(TPoint corner1, TPoint corner2, TPoint mouse) {
    const int32_t left = std::min(corner1.X, corner2.X);
    const int32_t right = std::max(corner1.X, corner2.X);
    const int32_t top = std::min(corner1.Y, corner2.Y);
    const int32_t bottom = std::max(corner1.Y, corner2.Y);
    // Half sizes use integer division before becoming double: left 0 and right 11 give centre X 5
    // and a = 5.
    const TPoint c{left + (right - left) / 2, top + (bottom - top) / 2};
    const double a = (right - left) / 2;
    const double b = (bottom - top) / 2;
    const double px = mouse.X - c.X;
    const double py = mouse.Y - c.Y;
    // A mouse on the centre is given the shorter half axis as its distance to the outline.
    if (px == 0.0 && py == 0.0)
        return std::min(a, b);
    if (a == 0.0 && b == 0.0)
        return std::max(std::abs(px), std::abs(py));
    // A flat ellipse is the segment along its other axis; the ray rule would measure to the centre.
    if (a == 0.0 || b == 0.0)
        return KSSegmentDistance(mouse, {c.X - int32_t(a), c.Y - int32_t(b)},
                                 {c.X + int32_t(a), c.Y + int32_t(b)});
    // The outline point on the ray from the centre through the mouse is (px, py) scaled by a * b /
    // s. With a 10, b 5 and the mouse 20 pixels right of the centre, s is 100, the point lies at
    // (10, 0) and the distance is 10.
    const double s = std::hypot(b * px, a * py);
    return std::hypot(px - a * b * px / s, py - a * b * py / s);
}

// ---------------------------------------------------------------------------------------------
// Basic zone

TKSBasicDisplayZone::TKSBasicDisplayZone(TDKCollection& collection, TKSScopeChannels& channels)
    : TKSOptionalAxesCursorDisplayCollectionItem(collection),
      Channels(std::make_unique<TKSDisplayZoneChannelLinks>(GetDisplay(), channels, *this)),
      Brush(std::make_unique<TKSDisplayBrush>(this, ZoneBrush)),
      Pen(std::make_unique<TKSDisplayPen>(this, TDKPenData{})) {
    // Edits to the brush or the pen are passed on as a change of the zone itself.
    const auto changed = [this](TDKPersistentNotify*) { Changed(); };
    Brush->OnChange = changed;
    Pen->OnChange = changed;
}

// The links go first: they reach this zone while they leave their channels.
TKSBasicDisplayZone::~TKSBasicDisplayZone() {
    Channels.reset();
    GetDisplay().ItemDestroyed(this);
}

// Each channel may have its own axes, so the area is turned from scale-tick values into that
// channel's data values; a coordinate whose axis is missing is left as it is.
TKSZoneShape TKSBasicDisplayZone::GetDataArea(const TKSScopeChannel& channel) const {
    const TKSDisplayAxis* x = channel.GetAxisXAxis();
    const TKSDisplayAxis* y = channel.GetAxisYAxis();
    return GetArea().Mapped([x, y](TKSRealPoint p) {
        return TKSRealPoint{x ? x->ScaleTickToData(p.X) : p.X, y ? y->ScaleTickToData(p.Y) : p.Y};
    });
}

// Callers must have checked that both axes exist. In a vertical display the X axis gives the row,
// so the two positions swap.
TPoint TKSBasicDisplayZone::ToPixel(TKSRealPoint value) const {
    const int32_t x = GetXAxis()->GetPosFromValue(value.X);
    const int32_t y = GetYAxis()->GetPosFromValue(value.Y);
    return GetDisplay().IsVertical() ? TPoint{y, x} : TPoint{x, y};
}

double TKSBasicDisplayZone::HitTest(int32_t x, int32_t y) const {
    // Hidden zones, zones without an area and zones missing an axis are never hit.
    if (!GetVisible() || !HasArea() || !GetXAxis() || !GetYAxis())
        return KSNoZoneHit;
    return PixelDistance({x, y});
}

void TKSBasicDisplayZone::Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect, bool ForImage) {
    if (!GetVisible() || !HasArea() || !GetXAxis() || !GetYAxis())
        return;
    // The save restores brush, pen and clip once the zone is done.
    TDKCanvasSave save(canvas);
    // The foreground pass draws only the linked channels inside the zone, never its outline.
    if (part == ddpForeground) {
        DrawLinkedChannels(canvas, rect, ForImage);
        return;
    }
    // The features pass outlines without filling; every other pass fills with the zone's brush.
    if (part == ddpFeatures)
        canvas.SetBrushKind(bkClear);
    else
        canvas.SelectBrush(*Brush);
    const TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    const TKSDisplayItemHighlighting* kind = GetHighlightKind();
    // When the mouse or the legend points at this zone, or it is being pressed, a wider outline in
    // the highlight colour is drawn first, so the normal outline drawn over it leaves the
    // highlight showing as a border.
    if (kind && ((info && (info->Item == this || info->LegendItem == this)) || GetMouseDown())) {
        canvas.SetPen({kind->GetColor(), HighlightWidth, sdSolid, bkSolid});
        DrawOutline(canvas);
    }
    canvas.SelectPen(*Pen);
    DrawOutline(canvas);
}

// Only channels on the zone's X axis: the zone's area is where their samples are drawn.
void TKSBasicDisplayZone::DrawLinkedChannels(TDKCanvas& canvas, const TRect& rect, bool ForImage) const {
    for (const TKSDisplayZoneChannelLink* link : *Channels) {
        TKSScopeChannel* channel = link->GetChannel();
        if (!channel || !channel->GetVisible() || !link->GetHighlighting()->GetEnabled() ||
            channel->GetAxisXAxis() != GetXAxis())
            continue;
        // A save for each channel undoes its clip, so the clips of successive channels do not
        // narrow one another.
        TDKCanvasSave clip(canvas);
        ClipTo(canvas);
        channel->ZoneDraw(canvas, link->GetHighlighting()->GetColor(), rect, ForImage);
    }
}

void TKSBasicDisplayZone::PopulateLink() {
    // The base binds the zone's axes first, then each link binds its channel.
    TKSOptionalAxesCursorDisplayCollectionItem::PopulateLink();
    for (TKSDisplayZoneChannelLink* link : *Channels)
        link->PopulateLink();
}

bool TKSBasicDisplayZone::GetHighlighted() const {
    const TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    const TKSDisplayItemHighlighting* kind = GetHighlightKind();
    if (!info || !kind)
        return false;
    // True for mouse highlighting only when the legend button setting allows it, and for legend
    // highlighting only when highlighting from the legend is on.
    return (info->Item == this && kind->GetHiglightLegendButton()) ||
           (info->LegendItem == this && kind->GetHiglightFromLegend());
}

void TKSBasicDisplayZone::SetHighlighted(bool value) {
    TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    const TKSDisplayItemHighlighting* kind = GetHighlightKind();
    if (!info || !kind)
        return;
    // Setting takes effect only when highlighting from the legend is on, and clearing only when
    // this zone is the legend item; in every other case the call returns without repainting.
    if (value && kind->GetHiglightFromLegend())
        info->LegendItem = this;
    else if (!value && info->LegendItem == this)
        info->LegendItem = nullptr;
    else
        return;
    InvalidateItem();
}

const TDKClassProperties& TKSBasicDisplayZone::Properties() {
    using T = TKSBasicDisplayZone;
    // Axis indices are published for editing but never written under these names.
    const auto never = [](const T&) { return false; };
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSOptionalAxesCursorDisplayCollectionItem>("TKSBasicDisplayZone")
            .Collection("Channels", &T::GetChannels)
            .Object("Brush", &T::GetBrush)
            .Object("Pen", &T::GetPen)
            .Int32("XAxisIndex", &T::GetXAxisIndex, &T::SetXAxisIndex, 0)
            .StoredWhen(never)
            .Int32("YAxisIndex", &T::GetYAxisIndex, &T::SetYAxisIndex, 0)
            .StoredWhen(never);
    return table;
}

// ---------------------------------------------------------------------------------------------
// Polygon zone

const TDKClassProperties& TKSDisplayZonePoint::Properties() {
    using T = TKSDisplayZonePoint;
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistent>("TKSDisplayZonePoint")
                                                .Double("X", &T::GetX, &T::SetX, 0.0)
                                                .Double("Y", &T::GetY, &T::SetY, 0.0);
    return table;
}

std::unique_ptr<TDKCollectionItem> TKSDisplayZonePoints::CreateItem() {
    return std::make_unique<TKSDisplayZonePoint>(*this);
}

// X and Y are set one after the other, so the point is reported as changed twice.
TKSDisplayZonePoint* TKSDisplayZonePoints::Add(double x, double y) {
    TKSDisplayZonePoint* point = Add();
    point->SetX(x);
    point->SetY(y);
    return point;
}

TKSDisplayZone::TKSDisplayZone(TDKCollection& collection, TKSScopeChannels& channels)
    : TKSBasicDisplayZone(collection, channels),
      Points(std::make_unique<TKSDisplayZonePoints>(GetDisplay(), this)) {}

TKSDisplayZone::~TKSDisplayZone() = default;

// Points are taken in collection order, which is the order of the polygon's edges.
TKSZoneShape TKSDisplayZone::GetArea() const {
    std::vector<TKSRealPoint> points;
    for (const TKSDisplayZonePoint* point : *Points)
        points.push_back({point->GetX(), point->GetY()});
    return TKSZoneShape::Polygon(std::move(points));
}

// Pixels are worked out again on each call, so outline, clip and hit test follow any zoom or
// scroll.
std::vector<TPoint> TKSDisplayZone::PixelPoints() const {
    std::vector<TPoint> pixels;
    for (const TKSDisplayZonePoint* point : *Points)
        pixels.push_back(ToPixel({point->GetX(), point->GetY()}));
    return pixels;
}

double TKSDisplayZone::PixelDistance(TPoint mouse) const {
    return KSPolygonHitDistance(PixelPoints(), mouse);
}

void TKSDisplayZone::DrawOutline(TDKCanvas& canvas) const {
    canvas.Polygon(PixelPoints());
}

void TKSDisplayZone::ClipTo(TDKCanvas& canvas) const {
    canvas.IntersectClipPolygon(PixelPoints());
}

TKSDisplayItemHighlighting* TKSDisplayZone::GetHighlightKind() const {
    const TKSDataDisplayHighlighting* highlighting = GetDisplay().GetHighlighting();
    return highlighting ? highlighting->GetZones() : nullptr;
}

const TDKClassProperties& TKSDisplayZone::Properties() {
    using T = TKSDisplayZone;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSBasicDisplayZone>("TKSDisplayZone").Collection("Points", &T::GetPoints);
    return table;
}

// ---------------------------------------------------------------------------------------------
// Elliptic zone

TKSDisplayEllipticZone::TKSDisplayEllipticZone(TDKCollection& collection, TKSScopeChannels& channels)
    : TKSBasicDisplayZone(collection, channels), Point1(std::make_unique<TKSDisplayElementPosition>(this)),
      Point2(std::make_unique<TKSDisplayElementPosition>(this)) {
    const auto changed = [this](TDKPersistentNotify*) { Changed(); };
    Point1->OnChange = changed;
    Point2->OnChange = changed;
}

TKSDisplayEllipticZone::~TKSDisplayEllipticZone() = default;

TKSZoneShape TKSDisplayEllipticZone::GetArea() const {
    return TKSZoneShape::Ellipse({Point1->GetX(), Point1->GetY()}, {Point2->GetX(), Point2->GetY()});
}

// The canvas fills Left … Right - 1: one more pixel takes in both corners.
TRect TKSDisplayEllipticZone::PixelRect() const {
    const TPoint a = ToPixel({Point1->GetX(), Point1->GetY()});
    const TPoint b = ToPixel({Point2->GetX(), Point2->GetY()});
    // Example: corners at pixels (10, 20) and (4, 30) give the rect {4, 20, 11, 31}.
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1, std::max(a.Y, b.Y) + 1};
}

double TKSDisplayEllipticZone::PixelDistance(TPoint mouse) const {
    const TRect r = PixelRect();
    // Right - 1 and Bottom - 1 turn the drawing rect back into the corner pixels, so the distance
    // is measured to the ellipse that is drawn.
    return KSEllipseHitDistance({r.Left, r.Top}, {r.Right - 1, r.Bottom - 1}, mouse);
}

void TKSDisplayEllipticZone::DrawOutline(TDKCanvas& canvas) const {
    canvas.Ellipse(PixelRect());
}

void TKSDisplayEllipticZone::ClipTo(TDKCanvas& canvas) const {
    canvas.IntersectClipEllipse(PixelRect());
}

TKSDisplayItemHighlighting* TKSDisplayEllipticZone::GetHighlightKind() const {
    const TKSDataDisplayHighlighting* highlighting = GetDisplay().GetHighlighting();
    return highlighting ? highlighting->GetEllipses() : nullptr;
}

const TDKClassProperties& TKSDisplayEllipticZone::Properties() {
    using T = TKSDisplayEllipticZone;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSBasicDisplayZone>("TKSDisplayEllipticZone")
                                                .Object("Point1", &T::GetPoint1)
                                                .Object("Point2", &T::GetPoint2);
    return table;
}

// ---------------------------------------------------------------------------------------------
// Collections

TKSBasicDisplayZones::TKSBasicDisplayZones(TKSDataDisplay& display, TKSScopeChannels& channels)
    : TKSOptionalDisplayCollection(display, &display), Channels(channels) {}

// Zones tell the display they go, and their links leave the channels, while the collection is whole.
TKSBasicDisplayZones::~TKSBasicDisplayZones() {
    DestroyItems();
}

void TKSBasicDisplayZones::AfterNewItemCreated(TDKCollectionItem* item) {
    auto& zone = static_cast<TKSBasicDisplayZone&>(*item);
    TKSOptionalDisplayCollection::AfterNewItemCreated(item);
    // The base step runs first; then the default pen colour is the palette colour least used by
    // the other zones' pens, leaving out this zone's own.
    zone.GetPen()->SetDefaultColor(KSLeastUsedColorBesides(
        *this, zone, [](const TKSBasicDisplayZone& z) { return z.GetPen()->GetColor(); }));
    GetDisplay().InvalidateRefresh();
}

void TKSBasicDisplayZones::Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect,
                                bool ForImage) {
    // Zones paint in collection order, so later zones lie over earlier ones.
    for (TKSBasicDisplayZone* zone : *this)
        zone->Draw(part, canvas, rect, ForImage);
}

bool TKSBasicDisplayZones::HitTest(int32_t x, int32_t y, int32_t& index) const {
    // Index is always set, to -1 on an empty collection and otherwise to the nearest zone even
    // when it is too far to count as a hit.
    index = GetCount() - 1;
    if (index < 0)
        return false;
    double best = GetItem(index)->HitTest(x, y);
    // The search starts from the topmost zone and stops once a distance of 0 is found; the strict
    // < keeps the later zone on a tie. Distances 7, 2, 2 for zones 0, 1, 2 give index 2.
    for (int32_t i = index - 1; i >= 0 && best > 0.0; --i) {
        const double d = GetItem(i)->HitTest(x, y);
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return best < KSZoneHitDistance;
}

// Called after a form is read, so each zone and its channel links bind what they named.
void TKSBasicDisplayZones::PopulateLinks() {
    for (TKSBasicDisplayZone* zone : *this)
        zone->PopulateLink();
}

std::unique_ptr<TDKCollectionItem> TKSDisplayZones::CreateItem() {
    // Each new zone gets the scope's channels so its links can reach them.
    return std::make_unique<TKSDisplayZone>(*this, GetScopeChannels());
}

std::unique_ptr<TDKCollectionItem> TKSDisplayEllipticZones::CreateItem() {
    return std::make_unique<TKSDisplayEllipticZone>(*this, GetScopeChannels());
}
