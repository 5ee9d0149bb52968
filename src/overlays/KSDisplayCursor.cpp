/*
 * Maps axis values to pixels and back for cursor lines, on linear or logarithmic axes, reversed or
 * not, in a display laid out horizontally or vertically. The cursor builds a TLineGeometry from
 * the view and its two axes, and drawing, highlighting, the drag ghost and hit testing all use it.
 * TKSDisplayCursorPosition stores X and Y: X is read clamped to the X axis's full range, and Y is
 * aligned by the Y axis when it is set. Each cursor keeps the links that use it and detaches from
 * them when it is destroyed. The collection draws its cursors first to last, hit-tests them last
 * to first, and gives each new cursor the least-used colour.
 */
#include "KSDisplayCursor.h"

#include "KSCursorLink.h"
#include "axes/KSAxisMath.h"
#include "axes/KSDisplayAxis.h"
#include "display/KSDefaultColors.h"
#include "display/KSDisplayHighlighting.h"
#include "display/KSDisplayPersistent.h"

#include <algorithm>
#include <cmath>

namespace ks::detail {
namespace {

// Stands in for an empty range, so a line on it still has a pixel.
constexpr double EmptyRangeWidth = 0.00001;
// A line is hit strictly within this many pixels.
constexpr int32_t HitDistance = 3;
// Pen width of the highlight drawn under a cursor line.
constexpr int32_t HighlightWidth = 3;
// How far the ghost's distance keeps from the view's right edge, beside a line across y.
constexpr int32_t GhostLabelGap = 5;
constexpr TAlphaColor DragHighlightColor = KSOpaque(0x8080);
constexpr TAlphaColor PartHighlightColor = KSOpaque(0x8000);

// A non-finite offset leaves start unchanged. Other offsets are clamped to ±1e7 before rounding so
// the int32_t conversion cannot overflow: an offset of 3e9 gives start + 10000000.
int32_t AddOffset(int32_t start, double offset) {
    if (!std::isfinite(offset))
        return start;
    return start + int32_t(std::lround(std::clamp(offset, -1e7, 1e7)));
}

// Ties cursors to the LegendCursor and DragCursor fields of the highlight info and to the cursor
// settings of the display's highlighting; every highlight helper below is given this.
const TKSItemHighlightKind CursorHighlight{&TKSHighlightInfo::LegendCursor, &TKSHighlightInfo::DragCursor,
                                           &TKSDisplayHighlighting::GetCursors};

} // namespace
} // namespace ks::detail

using namespace ks::detail;

const TDKIdentifiers KSDisplayCursorKindNames = {"ckVertical", "ckHorizontal", "ckBoth"};

// Linear case: the pixel is start + (extent - 1) * (v - Min) / range, so Max lands on the last
// pixel. With Left 0, Right 101, a range of 0 ... 10 and v = 5, the pixel is 100 * 5 / 10 = 50.
// Logarithmic axes use the KSSlog distance from Min times -Factor.
int32_t KSCursorVPixel(const TKSCursorScale& x, double v, const TRect& rect, bool vertical) {
    // A zero-width range is replaced by EmptyRangeWidth so the division below never divides by
    // zero.
    const double r = x.Max - x.Min == 0.0 ? EmptyRangeWidth : x.Max - x.Min;
    const int32_t start = vertical ? rect.Top : rect.Left;
    if (x.Log)
        return AddOffset(start, (KSSlog(v) - KSSlog(x.Min)) * -x.Factor);
    const int32_t extent = vertical ? rect.Bottom - rect.Top : rect.Right - rect.Left;
    return AddOffset(start, (extent - 1) * (v - x.Min) / r);
}

// When not reversed, the distance is measured down from Max, so Max sits at start; the full extent
// is used, not extent - 1. With Top 0, Bottom 100, a range of 0 ... 10 and v = 2.5, the pixel is
// 100 * 7.5 / 10 = 75.
int32_t KSCursorHPixel(const TKSCursorScale& y, double v, const TRect& rect, bool vertical) {
    const double r = y.Max - y.Min == 0.0 ? EmptyRangeWidth : y.Max - y.Min;
    const int32_t start = vertical ? rect.Left : rect.Top;
    if (y.Log)
        return AddOffset(start, y.Reversed ? (KSSlog(v) - KSSlog(y.Min)) * -y.Factor
                                           : (KSSlog(y.Max) - KSSlog(v)) * y.Factor);
    const int32_t extent = vertical ? rect.Right - rect.Left : rect.Bottom - rect.Top;
    return AddOffset(start, y.Reversed ? extent * (v - y.Min) / r : extent * (y.Max - v) / r);
}

// Inverse of KSCursorVPixel: with an extent of 101 and a range of 0 ... 10, pixel 50 gives 5.
// std::max keeps the divisor at least 1 for views one pixel wide or less.
double KSCursorVValue(const TKSCursorScale& x, int32_t pixel, const TRect& rect, bool vertical) {
    const double r = x.Max - x.Min == 0.0 ? EmptyRangeWidth : x.Max - x.Min;
    const double offset = pixel - (vertical ? rect.Top : rect.Left);
    if (x.Log)
        return KSSlogInverse(KSSlog(x.Min) + offset / -x.Factor);
    const int32_t extent = vertical ? rect.Bottom - rect.Top : rect.Right - rect.Left;
    return x.Min + offset * r / std::max(1, extent - 1);
}

// Inverse of KSCursorHPixel, measured from Max, or from Min when the axis is reversed; the extent
// is kept at least 1 for the same reason.
double KSCursorHValue(const TKSCursorScale& y, int32_t pixel, const TRect& rect, bool vertical) {
    const double r = y.Max - y.Min == 0.0 ? EmptyRangeWidth : y.Max - y.Min;
    const double offset = pixel - (vertical ? rect.Left : rect.Top);
    if (y.Log)
        return KSSlogInverse(y.Reversed ? KSSlog(y.Min) - offset / y.Factor
                                        : KSSlog(y.Max) - offset / y.Factor);
    const int32_t extent = std::max(1, vertical ? rect.Right - rect.Left : rect.Bottom - rect.Top);
    return y.Reversed ? y.Min + offset * r / extent : y.Max - offset * r / extent;
}

// Built from the axis's zoomed tick window. An X axis whose ends are equal is widened by one on
// each side, so 3 ... 3 becomes 2 ... 4; a Y axis is left as is, and the conversions then fall
// back to EmptyRangeWidth.
TKSCursorScale KSCursorAxisScale(const TKSDisplayAxis& axis, bool isX) {
    TKSCursorScale scale;
    const TKSValuePair zoomed = axis.GetTickZoomed();
    scale.Min = zoomed.Min;
    scale.Max = zoomed.Max;
    if (isX && scale.Min == scale.Max) {
        scale.Min -= 1.0;
        scale.Max += 1.0;
    }
    scale.Log = KSIsLogScale(axis.GetScaleMode());
    scale.Factor = axis.GetScaleInfo(scale.Min, scale.Max).Scale;
    scale.Reversed = axis.GetIsReversed();
    return scale;
}

// ---------------------------------------------------------------------------------------------
// Position

TKSDisplayCursorPosition::TKSDisplayCursorPosition(TKSDisplayCursor& cursor)
    : TDKPersistentNotify(&cursor), Cursor(cursor) {}

double TKSDisplayCursorPosition::GetX() const {
    const TKSDisplayAxis* axis = Cursor.GetXAxis();
    if (!axis)
        return X;
    const TKSValuePair full = axis->GetTickFull();
    // std::min and std::max order the full range, so the clamp still works when the axis's Min is
    // greater than its Max; the stored X itself stays unclamped.
    return std::clamp(X, std::min(full.Min, full.Max), std::max(full.Min, full.Max));
}

void TKSDisplayCursorPosition::SetY(double value) {
    if (const TKSDisplayAxis* axis = Cursor.GetYAxis())
        axis->AlignValue(value);
    GetSetter().Setter(Y, value, ChangeAction());
}

const TDKClassProperties& TKSDisplayCursorPosition::Properties() {
    using T = TKSDisplayCursorPosition;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayCursorPosition")
            .Double("X", &T::GetStoredX, &T::SetX, 0.0)
            .Double("Y", &T::GetY, &T::SetY, 0.0);
    return table;
}

const TDKClassProperties& TKSDisplayCursorMouseCursor::Properties() {
    using T = TKSDisplayCursorMouseCursor;
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistent>("TKSDisplayCursorMouseCursor")
                                                .Cursor("Horizontal", &T::GetHorizontal, &T::SetHorizontal, 0)
                                                .Cursor("Vertical", &T::GetVertical, &T::SetVertical, 0)
                                                .Cursor("Both", &T::GetBoth, &T::SetBoth, 0);
    return table;
}

// ---------------------------------------------------------------------------------------------
// Cursor

// What drawing and hit testing share: the view, the orientation and both axes' scales.
struct TKSDisplayCursor::TLineGeometry {
    TRect Rect;
    bool Vertical = false;
    bool StayInView = false;
    TKSCursorScale X;
    TKSCursorScale Y;

    // A vertical line is placed by the X scale, a horizontal line by the Y scale.
    int32_t Pixel(bool vLine, double value) const {
        return vLine ? KSCursorVPixel(X, value, Rect, Vertical) : KSCursorHPixel(Y, value, Rect, Vertical);
    }
    // Whether the line's pixel is an x coordinate.
    bool AcrossX(bool vLine) const { return vLine != Vertical; }
    // The pixels a line may take when it stays in the view.
    std::pair<int32_t, int32_t> Span(bool vLine) const {
        // The range is inclusive. A vertical line in a horizontal display may use Left ...
        // Right-1; a horizontal line may use Top ... Bottom-1; a vertical line in a vertical
        // display may use Top ... Bottom.
        if (vLine)
            return Vertical ? std::pair{Rect.Top, Rect.Bottom} : std::pair{Rect.Left, Rect.Right - 1};
        return Vertical ? std::pair{Rect.Left, Rect.Right - 1} : std::pair{Rect.Top, Rect.Bottom - 1};
    }
    // The pixel, clamped into the view when cursors stay in it; clamped tells whether it was.
    int32_t ViewPixel(bool vLine, double value, bool& clamped) const {
        const int32_t p = Pixel(vLine, value);
        const auto [lo, hi] = Span(vLine);
        // With a span of 0 ... 99 and StayInView set, pixel 130 becomes 99 and clamped is true;
        // with StayInView cleared, 130 is returned and clamped stays false.
        clamped = StayInView && (p < lo || p > hi);
        return clamped ? std::clamp(p, lo, hi) : p;
    }
    // The line across the view at pixel p.
    void Line(TDKCanvas& canvas, bool vLine, int32_t p) const {
        // The line starts one pixel inside the view's top or left edge; its far end depends on
        // which kind of line is drawn.
        if (AcrossX(vLine))
            canvas.Line(p, Rect.Top + 1, p, vLine ? Rect.Bottom : Rect.Bottom - 1);
        else
            canvas.Line(Rect.Left + 1, p, vLine ? Rect.Right - 1 : Rect.Right, p);
    }
    // The mouse coordinate across a line.
    int32_t Across(bool vLine, TPoint mouse) const { return AcrossX(vLine) ? mouse.X : mouse.Y; }
};

TKSDisplayCursor::TKSDisplayCursor(TDKCollection& collection)
    : TKSOptionalAxesDisplayCollectionItem(collection),
      Position(std::make_unique<TKSDisplayCursorPosition>(*this)),
      MouseCursors(std::make_unique<TKSDisplayCursorMouseCursor>(this)) {
    // A change to the position is reported as a change of the cursor itself.
    Position->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

// Links lose this end, and the interaction state forgets the cursor.
TKSDisplayCursor::~TKSDisplayCursor() {
    // The loop walks a copy of Links, so it is unaffected if RemoveCursor changes the list.
    for (TKSDisplayCursorLink* link : std::vector<TKSDisplayCursorLink*>(Links))
        link->RemoveCursor(this);
    GetDisplay().ItemDestroyed(this);
}

TKSDisplayCursors& TKSDisplayCursor::GetCursors() const {
    return static_cast<TKSDisplayCursors&>(*GetCollection());
}

void TKSDisplayCursor::InitColor(TAlphaColor value) {
    // Colour and default colour are set together, under the display lock's change token, so the
    // cursor starts on its default colour.
    TDKLockToken token = GetLock().ChangeToken();
    Color = DefaultColor = value;
}

void TKSDisplayCursor::AddLink(TKSDisplayCursorLink* link) {
    // Adding the same link twice keeps a single entry.
    if (std::find(Links.begin(), Links.end(), link) == Links.end())
        Links.push_back(link);
}

void TKSDisplayCursor::RemoveLink(TKSDisplayCursorLink* link) {
    std::erase(Links, link);
}

TKSDisplayCursor::TLineGeometry TKSDisplayCursor::Geometry(const TRect& rect, bool vertical) const {
    TLineGeometry g;
    g.Rect = rect;
    g.Vertical = vertical;
    // Read on each build, so a change to the display's setting takes effect at the next draw or
    // hit test.
    g.StayInView = GetDisplay().GetCursorsStayInView();
    if (const TKSDisplayAxis* axis = GetXAxis())
        g.X = KSCursorAxisScale(*axis, true);
    if (const TKSDisplayAxis* axis = GetYAxis())
        g.Y = KSCursorAxisScale(*axis, false);
    return g;
}

bool TKSDisplayCursor::IsHighlightTarget(const TKSHighlightInfo& info) const {
    return KSIsHighlightTarget(info, this, CursorHighlight);
}

// Gives 0 without the relevant axis. The value is aligned by the axis the same way SetY aligns Y,
// so a dragged value is one the axis accepts.
double TKSDisplayCursor::ValueAtMouse(bool vLine, TPoint mouse, const TRect& rect) const {
    const TKSDisplayAxis* axis = vLine ? GetXAxis() : GetYAxis();
    if (!axis)
        return 0.0;
    const bool vertical = GetDisplay().IsVertical();
    const TKSCursorScale scale = KSCursorAxisScale(*axis, vLine);
    const int32_t across = vLine != vertical ? mouse.X : mouse.Y;
    double value =
        vLine ? KSCursorVValue(scale, across, rect, vertical) : KSCursorHValue(scale, across, rect, vertical);
    axis->AlignValue(value);
    return value;
}

void TKSDisplayCursor::Draw(TDKCanvas& canvas, const TRect& rect) {
    // Nothing is drawn unless both axes are present, because the geometry needs both scales.
    if (!IsVisible() || !GetXAxis() || !GetYAxis())
        return;
    const TLineGeometry g = Geometry(rect, GetDisplay().IsVertical());
    TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    TDKCanvasSave save(canvas);
    // Hovering the cursor's legend entry highlights both of its lines.
    if (info && info->LegendCursor == this)
        info->XHit = info->YHit = true;
    if (info && IsHighlightTarget(*info)) {
        // The part being hit is highlighted last, over the other.
        const bool vFirst = !info->XHit;
        for (bool vLine : {vFirst, !vFirst})
            if (vLine ? HasVertical() : HasHorizontal())
                DrawHighlight(canvas, g, *info, vLine);
    }
    canvas.SetPenDash(sdSolid);
    if (HasVertical())
        DrawLine(canvas, g, info, true);
    if (HasHorizontal())
        DrawLine(canvas, g, info, false);
}

void TKSDisplayCursor::DrawHighlight(TDKCanvas& canvas, const TLineGeometry& g, const TKSHighlightInfo& info,
                                     bool vLine) const {
    const bool partHit = vLine ? info.XHit : info.YHit;
    // A dragged cursor gets the drag colour, any other the part colour; the part actually hit uses
    // the highlighting's cursor colour when the display has highlighting.
    TAlphaColor color = info.DragCursor == this ? DragHighlightColor : PartHighlightColor;
    if (partHit)
        if (const TKSDataDisplayHighlighting* highlighting = GetDisplay().GetHighlighting())
            color = highlighting->GetCursors()->GetColor();
    bool clamped = false;
    const int32_t p = g.ViewPixel(vLine, vLine ? Position->GetX() : Position->GetY(), clamped);
    canvas.SetPen({color, HighlightWidth, sdSolid, bkSolid});
    g.Line(canvas, vLine, p);
    // Back to a 1-pixel pen for the cursor lines that follow.
    canvas.SetPenWidth(1);
}

void TKSDisplayCursor::DrawLine(TDKCanvas& canvas, const TLineGeometry& g, const TKSHighlightInfo* info,
                                bool vLine) {
    canvas.SetPen({Color, 1, sdSolid, bkSolid});
    canvas.SetBrushKind(bkSolid);
    const double value = vLine ? Position->GetX() : Position->GetY();
    bool clamped = false;
    const int32_t p = g.ViewPixel(vLine, value, clamped);
    // A line pinned to the view's edge is drawn dotted and gets no channel intersections, since
    // its pixel no longer matches its value.
    if (clamped)
        canvas.SetPenDash(sdDot);
    g.Line(canvas, vLine, p);
    canvas.SetPenDash(sdSolid);
    if (!clamped) {
        if (vLine)
            DrawVChannelIntersections(canvas, value, p, false);
        else
            DrawHChannelIntersections(canvas, value, p, false);
    }
    // The ghost is drawn only for the line of the part being dragged.
    if (info && info->DragCursor == this && (vLine ? info->XHit : info->YHit))
        DrawGhost(canvas, g, *info, vLine);
}

// The dotted line at the mouse and, when it moved, the distance from the cursor beside the view's
// edge (bottom for a line across x, right for a line across y).
void TKSDisplayCursor::DrawGhost(TDKCanvas& canvas, const TLineGeometry& g, const TKSHighlightInfo& info,
                                 bool vLine) {
    const TPoint mouse = GetDisplay().GetDataViewMousePoint();
    if (mouse.X <= -1000)
        return;
    TKSDisplayAxis* axis = vLine ? GetXAxis() : GetYAxis();
    const double value = vLine ? Position->GetX() : Position->GetY();
    // The ghost's pixel is not clamped into the view, unlike the cursor line.
    const double ghost = ValueAtMouse(vLine, mouse, g.Rect);
    const int32_t p = g.Pixel(vLine, ghost);
    const TDKFontData& trailsFont = GetDisplay().GetTrails()->GetFont()->GetData();
    const TAlphaColor trails = GetDisplay().GetTrails()->GetColor();
    canvas.SetPen({trails, 1, sdDot, bkSolid});
    g.Line(canvas, vLine, p);
    if (vLine)
        DrawVChannelIntersections(canvas, ghost, p, true);
    else
        DrawHChannelIntersections(canvas, ghost, p, true);
    canvas.SetPenDash(sdSolid);
    // When the mouse is at the cursor's own value, there is no distance to show.
    if (ghost == value)
        return;
    const int32_t old = g.Pixel(vLine, value);
    const TRect& r = g.Rect;
    const bool acrossX = g.AcrossX(vLine);
    // When both parts are dragged together, the connecting stroke along the edge is left out.
    if (!(info.XHit && info.YHit)) {
        canvas.SetPenColor(trails);
        if (acrossX)
            canvas.Line(old, r.Bottom, p, r.Bottom);
        else
            canvas.Line(r.Right - 1, old, r.Right - 1, p);
    }
    // The distance is the tick text of the difference: a cursor at 2 and a ghost at 5 give the
    // text for 3.
    const std::string text = axis->GetTickText(ghost - value);
    canvas.SetFont(trailsFont);
    canvas.SetBrush({GetDisplay().GetColor(), bkSolid});
    const int32_t w = canvas.TextWidth(text);
    const int32_t h = canvas.TextHeight(text);
    const int32_t centre = (old + p) / 2;
    // Kept inside the data view, whose clip the cursors are drawn in.
    if (acrossX)
        canvas.TextOut(std::clamp(centre - w / 2, r.Left, std::max(r.Left, r.Right - w)), r.Bottom - h, text);
    else
        canvas.TextOut(std::max(r.Left, r.Right - w - GhostLabelGap),
                       std::clamp(centre - h / 2, r.Top, std::max(r.Top, r.Bottom - h)), text);
}

bool TKSDisplayCursor::HitTest(TKSHighlightInfo& info, int32_t x, int32_t y, const TRect& rect) const {
    // Both flags are cleared first, so every early return leaves them false.
    info.XHit = info.YHit = false;
    if (!IsVisible() || !CanDrag || !GetXAxis() || !GetYAxis())
        return false;
    const TLineGeometry g = Geometry(rect, GetDisplay().IsVertical());
    const auto hit = [&](bool vLine) {
        bool clamped = false;
        const int32_t p = g.ViewPixel(vLine, vLine ? Position->GetX() : Position->GetY(), clamped);
        const int32_t m = g.Across(vLine, {x, y});
        // The test is strict: for a line at pixel 50, the mouse hits from 48 to 52, but not at 47
        // or 53.
        return p - HitDistance < m && m < p + HitDistance;
    };
    info.XHit = HasVertical() && hit(true);
    info.YHit = HasHorizontal() && hit(false);
    return info.XHit || info.YHit;
}

void TKSDisplayCursor::MoveTo(const TKSHighlightInfo& info, int32_t x, int32_t y, const TRect& rect) {
    const TKSRealPoint old = Position->GetPoint();
    // A part not hit keeps its stored value (X is read clamped).
    const double newX = info.XHit ? ValueAtMouse(true, {x, y}, rect) : Position->GetStoredX();
    const double newY = info.YHit ? ValueAtMouse(false, {x, y}, rect) : Position->GetY();
    // Returning when nothing changed means OnPositionChange fires only for real moves; the old
    // point is read before the setters run.
    if (newX == Position->GetStoredX() && newY == Position->GetY())
        return;
    Position->SetX(newX);
    Position->SetY(newY);
    if (GetCursors().OnPositionChange)
        GetCursors().OnPositionChange(&GetDisplay(), GetIndex(), old, Position->GetPoint());
}

TCursor TKSDisplayCursor::GetMouseCursorFor(const TKSHighlightInfo& info) const {
    // When only YHit is set, or neither flag is set, the horizontal mouse cursor is returned.
    if (info.XHit && info.YHit)
        return MouseCursors->GetBoth();
    return info.XHit ? MouseCursors->GetVertical() : MouseCursors->GetHorizontal();
}

bool TKSDisplayCursor::GetHighlighted() const {
    return KSGetItemHighlighted(GetDisplay(), this, CursorHighlight);
}

void TKSDisplayCursor::SetHighlighted(bool value) {
    // The item is repainted only when the highlight state actually changed.
    if (KSSetItemHighlighted(GetDisplay(), this, CursorHighlight, value))
        InvalidateItem();
}

bool TKSDisplayCursor::GetMouseDown() const {
    return KSIsItemDragged(GetDisplay(), this, CursorHighlight);
}

const TDKClassProperties& TKSDisplayCursor::Properties() {
    using T = TKSDisplayCursor;
    // The Color property's default is read through GetDefaultColor, so a colour equal to the
    // assigned default is treated as the default.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSOptionalAxesDisplayCollectionItem>("TKSDisplayCursor")
            .Object("Position", &T::GetPosition)
            .Color("Color", &T::GetColor, &T::SetColor, &T::GetDefaultColor)
            .Bool("CanDrag", &T::GetCanDrag, &T::SetCanDrag, true)
            .Enum("Kind", &T::GetKind, &T::SetKind, ckVertical, KSDisplayCursorKindNames)
            .Object("MouseCursors", &T::GetMouseCursors);
    return table;
}

// ---------------------------------------------------------------------------------------------
// Collection

TKSDisplayCursors::TKSDisplayCursors(TKSDataDisplay& display)
    : TKSOptionalDisplayCollection(display, &display) {}

// Cursors reach their collection (and their links) while they are destroyed.
TKSDisplayCursors::~TKSDisplayCursors() {
    // Destroying the items here means each cursor's destructor still reaches this collection and
    // its links.
    DestroyItems();
}

std::unique_ptr<TDKCollectionItem> TKSDisplayCursors::CreateItem() {
    return std::make_unique<TKSDisplayCursor>(*this);
}

void TKSDisplayCursors::AfterNewItemCreated(TDKCollectionItem* item) {
    auto& cursor = static_cast<TKSDisplayCursor&>(*item);
    // The base class runs first; the cursor then takes the colour least used among the other
    // cursors.
    TKSOptionalDisplayCollection::AfterNewItemCreated(item);
    cursor.InitColor(
        KSLeastUsedColorBesides(*this, cursor, [](const TKSDisplayCursor& c) { return c.GetColor(); }));
    GetDisplay().InvalidateRefresh();
}

TKSDisplayCursor* TKSDisplayCursors::HitTest(TKSHighlightInfo& info, int32_t x, int32_t y,
                                             const TRect& rect) const {
    // Walked last to first, so the cursor drawn on top is the one reported.
    for (TKSDisplayCursor* cursor : GetReverse())
        if (cursor->HitTest(info, x, y, rect))
            return cursor;
    return nullptr;
}

void TKSDisplayCursors::Draw(TDKCanvas& canvas, const TRect& rect) {
    for (TKSDisplayCursor* cursor : *this)
        cursor->Draw(canvas, rect);
}

void TKSDisplayCursors::PopulateLinks() {
    for (TKSDisplayCursor* cursor : *this)
        cursor->PopulateLink();
}
