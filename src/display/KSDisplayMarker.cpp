/*
 * Implements marker groups and their markers. Each group owns a pen, a brush, four cross-hair
 * lines and label settings, and keeps a list of the markers that joined it. Each marker points
 * back to its group and records the pixel it was last drawn at. JoinGroup keeps both sides in
 * step, and a group's destructor clears the back-pointers of its markers. A marker is drawn in
 * this order: highlight pass, cross-hair lines, symbol, label. Hit testing uses the recorded pixel
 * and a shape-dependent box. The group collection hit-tests from the last group to the first, and
 * gives each new group a colour picked from its palette.
 */
#include "KSDisplayMarker.h"

#include "KSDataDisplay.h"
#include "KSDefaultColors.h"
#include "KSDisplayHighlighting.h"
#include "KSDisplayPersistent.h"
#include "KSHighlightInfo.h"

#include <algorithm>
#include <utility>

namespace ks::detail {
namespace {

// Default pen colour of every cross-hair line.
constexpr TAlphaColor CrosshairColor = 0xFFFFFF00;
// Published names of the four lines, in the same order as the Lines array and as the ends table in
// TKSDisplayMarkerCrosshairLines::Draw.
const char* const CrosshairNames[4] = {"Left", "Top", "Right", "Bottom"};
// A marker is hit at least this far around its pixel, whatever its size.
constexpr int32_t MinHitSize = 3;

// Shapes drawn with lines only (plus, cross, star, strokes) get a wider pen when highlighted.
bool IsStrokeShape(TKSDisplayMarkerShape shape) {
    return shape == msPlus || shape == msCross || shape == msStar || shape == msHorizontalStroke ||
           shape == msVerticalStroke;
}

// The hit box of a shape around its pixel, as offsets (left, top, right, bottom) in an upright
// display; the right and bottom edges belong to it.
TRect HitBox(TKSDisplayMarkerShape shape, int32_t s) {
    // Example: msTriangleBelow with s = 5 spans x -5..5 and y 0..10, wholly below its pixel.
    // Strokes keep only MinHitSize across their thin side.
    switch (shape) {
    case msEllipse:
    case msRectangle:
    case msDiamond:
    case msStar:
        return {-s, -s, s, s};
    case msTriangleBelow:
        return {-s, 0, s, 2 * s};
    case msTriangleAbove:
        return {-s, -2 * s, s, 0};
    case msTriangleRight:
        return {0, -s, 2 * s, s};
    case msTriangleLeft:
        return {-2 * s, -s, 0, s};
    case msHorizontalStroke:
        return {-s, -MinHitSize, s, MinHitSize};
    case msVerticalStroke:
        return {-MinHitSize, -s, MinHitSize, s};
    default: // the point, plus, cross and unknown shapes
        return {-MinHitSize, -MinHitSize, MinHitSize, MinHitSize};
    }
}

// Ties a group's highlight to the highlight info's LegendMarkerGroup field and to the markers'
// highlight settings, for SetHighlighted.
const TKSItemHighlightKind MarkerGroupHighlight{&TKSHighlightInfo::LegendMarkerGroup, nullptr,
                                                &TKSDisplayHighlighting::GetMarkers};

} // namespace
} // namespace ks::detail

using namespace ks::detail;

// ---------------------------------------------------------------------------------------------
// Cross-hair lines, label

TKSDisplayMarkerCrosshairLine::TKSDisplayMarkerCrosshairLine(TDKPersistent* owner)
    : TDKPersistentNotify(owner), Pen(std::make_unique<TKSDisplayPen>(this, TDKPenData{CrosshairColor})) {
    // A pen change is reported as a change of the line, which TKSDisplayMarkerCrosshairLines
    // forwards on to the group.
    Pen->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSDisplayMarkerCrosshairLine::~TKSDisplayMarkerCrosshairLine() = default;

TKSDisplayMarkerCrosshairLines::TKSDisplayMarkerCrosshairLines(TDKPersistent* owner)
    : TDKPersistentNotify(owner) {
    // All four lines exist from construction on, so the getters and Draw never meet a null line.
    // Each line forwards its changes to this object.
    for (auto& line : Lines) {
        line = std::make_unique<TKSDisplayMarkerCrosshairLine>(this);
        line->OnChange = [this](TDKPersistentNotify*) { Changed(); };
    }
}

TKSDisplayMarkerCrosshairLines::~TKSDisplayMarkerCrosshairLines() = default;

void TKSDisplayMarkerCrosshairLines::Draw(TDKCanvas& canvas, const TRect& rect, TPoint pixel, int32_t widen,
                                          const TAlphaColor* color) const {
    // Far end of each line, in CrosshairNames order: the left edge on the marker's row, the top
    // edge on its column, then right and bottom.
    const TPoint ends[4] = {
        {rect.Left, pixel.Y}, {pixel.X, rect.Top}, {rect.Right, pixel.Y}, {pixel.X, rect.Bottom}};
    for (int32_t i = 0; i < 4; ++i) {
        if (!Lines[i]->GetVisible())
            continue;
        // Works on a copy of the pen data, so widening or recolouring for a highlight or a ghost
        // never changes the stored pen.
        TDKPenData pen = Lines[i]->GetPen()->GetData();
        pen.Width += widen;
        if (color) {
            pen.Color = *color;
            // An override colour also forces a solid stroke, whatever dash the line's own pen has.
            pen.StrokeDash = sdSolid;
        }
        canvas.SetPen(pen);
        canvas.Line(ends[i].X, ends[i].Y, pixel.X, pixel.Y);
    }
}

TKSDisplayMarkerLabelPosition::TKSDisplayMarkerLabelPosition(TDKPersistent* owner)
    : TKSCoordinateOffset(owner) {
    InitDefaults();
}

TKSMarkerGroupLabel::TKSMarkerGroupLabel(TDKPersistent* owner)
    : TKSOptionalLabel(owner), Position(std::make_unique<TKSDisplayMarkerLabelPosition>(this)) {
    Position->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSMarkerGroupLabel::~TKSMarkerGroupLabel() = default;

// ---------------------------------------------------------------------------------------------
// Marker

TKSBasicDisplayMarker::TKSBasicDisplayMarker(TDKCollection& collection)
    : TKSDisplaySelectableCollectionItem(collection) {}

TKSBasicDisplayMarker::~TKSBasicDisplayMarker() {
    // Leaves the group first, so the group's list keeps no pointer to this marker. Then reports
    // itself to the display.
    JoinGroup(nullptr);
    GetDisplay().ItemDestroyed(this);
}

void TKSBasicDisplayMarker::JoinGroup(TKSDisplayMarkerGroup* group) {
    // Rejoining the same group does nothing. Leaving comes before joining, so a marker sits in at
    // most one group's list.
    if (group == Group)
        return;
    if (Group)
        Group->RemoveMarker(this);
    Group = group;
    if (Group)
        Group->AddMarker(this);
}

void TKSBasicDisplayMarker::Draw(TDKCanvas& canvas, const TRect& rect, TPoint pixel, TKSRealPoint values,
                                 bool ghost) {
    // A marker without a group is not drawn, and Drawn keeps its old value. HitTest still fails
    // because Group is null.
    if (!Group)
        return;
    TDKCanvasSave save(canvas);
    // The highlight goes down first, so the lines and symbol paint over it. A ghost never gets
    // one.
    if (!ghost && (GetHighlighted() || IsDragged()))
        DrawHighlight(canvas, rect, pixel);
    const TAlphaColor trails = GetDisplay().GetTrails()->GetColor();
    // Ghost lines take the trail colour. Normal lines keep their own pens.
    Group->GetCrosshairLines()->Draw(canvas, rect, pixel, 0, ghost ? &trails : nullptr);
    if (ghost) {
        canvas.SetPen({trails, 1, sdDot, bkSolid});
        canvas.SetBrushKind(bkClear);
    } else {
        canvas.SelectBrush(*Group->GetBrush());
        canvas.SelectPen(*Group->GetPen());
        // Only a real draw records the pixel, so a drag ghost at the mouse does not move the place
        // where the marker is hit.
        Drawn = pixel;
    }
    const bool vertical = GetDisplay().IsVertical();
    KSDisplayMarkerDrawSize(canvas, pixel.X, pixel.Y, Group->GetShape(), Group->GetSize(), false, vertical);
    // The label follows the Labels visibility and is drawn for a ghost too.
    if (Group->GetLabels()->GetVisible())
        DrawTextOut(canvas, pixel, values);
}

// Under the symbol, in the markers' highlight colour: the cross-hair lines 2 pixels wider and the
// symbol grown, line shapes with a wider pen.
void TKSBasicDisplayMarker::DrawHighlight(TDKCanvas& canvas, const TRect& rect, TPoint pixel) const {
    // Without highlight settings on the display there is no highlight colour, so nothing is drawn.
    const TKSDataDisplayHighlighting* highlighting = GetDisplay().GetHighlighting();
    if (!highlighting)
        return;
    const TAlphaColor color = highlighting->GetMarkers()->GetColor();
    Group->GetCrosshairLines()->Draw(canvas, rect, pixel, 2, &color);
    const TKSDisplayMarkerShape shape = Group->GetShape();
    // Example: a plus with pen width 1 is highlighted at width 3, while an ellipse with width 1
    // stays at 1.
    const int32_t width = Group->GetPen()->GetWidth() + (IsStrokeShape(shape) ? 2 : 0);
    canvas.SetPen({color, width, sdSolid, bkSolid});
    canvas.SetBrush({color, bkSolid});
    KSDisplayMarkerDrawSize(canvas, pixel.X, pixel.Y, shape, Group->GetSize(), true,
                            GetDisplay().IsVertical());
}

void TKSBasicDisplayMarker::DrawDrag(TDKCanvas& canvas, const TRect& rect, TPoint pixel,
                                     TKSRealPoint values) {
    Draw(canvas, rect, pixel, values, true);
}

// The label's top-left corner by its coordinate mode, from the marker pixel (row and column
// exchanged in a vertical display).
void TKSBasicDisplayMarker::DrawTextOut(TDKCanvas& canvas, TPoint pixel, TKSRealPoint values) {
    const TKSMarkerGroupLabel& label = *Group->GetLabels();
    // The display formats the text from the pixel, the X and Y values and the label's format text.
    // An empty result draws nothing.
    const std::string text = GetDisplay().GetFormatLabelText(pixel, values.X, values.Y, label.GetText(), {});
    if (text.empty())
        return;
    TDKCanvasSave save(canvas);
    canvas.SelectFont(*label.GetFont());
    canvas.SetBrushKind(bkClear);
    canvas.SetTextAngle(label.GetAngle());
    const TKSDisplayMarkerLabelPosition& place = *label.GetPosition();
    const TPoint anchor = GetDisplay().IsVertical() ? TPoint{pixel.Y, pixel.X} : pixel;
    // The top-left corner comes from the coordinate mode, the anchor, the text's measured size and
    // the CX, CY offset (4 and 0 by default).
    const TPoint origin = KSCoordinateModeOrigin(place.GetCoordinateMode(), anchor, canvas.TextExtent(text),
                                                 place.GetCX(), place.GetCY());
    canvas.TextOut(origin.X, origin.Y, text);
    canvas.SetTextAngle(0);
}

bool TKSBasicDisplayMarker::HitTest(int32_t x, int32_t y) const {
    // A negative Drawn coordinate means the marker was never drawn or was cleared, so nothing hits
    // it.
    if (!Group || Drawn.X < 0 || Drawn.Y < 0)
        return false;
    // The box is given upright; a vertical display turns the shape, so the offsets turn with it.
    TPoint d{x - Drawn.X, y - Drawn.Y};
    // Example: in a vertical display, a point 4 pixels right of the marker becomes offset (0, 4).
    // That lies inside msTriangleBelow's box for size 3 (y 0..6).
    if (GetDisplay().IsVertical())
        std::swap(d.X, d.Y);
    // The half-size used is at least MinHitSize: an ellipse of Size 1 is still hit from -3 to 3.
    const TRect box = HitBox(Group->GetShape(), std::max<int32_t>(MinHitSize, int32_t(Group->GetSize())));
    // All four edges are inclusive, so a box from -3 to 3 is 7 pixels wide.
    return d.X >= box.Left && d.X <= box.Right && d.Y >= box.Top && d.Y <= box.Bottom;
}

bool TKSBasicDisplayMarker::GetHighlighted() const {
    const TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    // Needs highlight info on the display. Then either the whole group is lit from the legend, or
    // this marker is the info's sub-item.
    return info && ((Group && Group->IsLegendHighlighted()) || info->SubItem == this);
}

// ---------------------------------------------------------------------------------------------
// Group

TKSDisplayMarkerGroup::TKSDisplayMarkerGroup(TDKCollection& collection)
    : TKSOptionalDisplayCollectionItem(collection), Brush(std::make_unique<TKSDisplayBrush>(this)),
      Pen(std::make_unique<TKSDisplayPen>(this)),
      CrosshairLines(std::make_unique<TKSDisplayMarkerCrosshairLines>(this)),
      Labels(std::make_unique<TKSMarkerGroupLabel>(this)) {
    // One forwarding lambda for all four parts: a change in the brush, pen, cross-hair lines or
    // label becomes a change of the group.
    const auto changed = [this](TDKPersistentNotify*) { Changed(); };
    Brush->OnChange = changed;
    Pen->OnChange = changed;
    CrosshairLines->OnChange = changed;
    Labels->OnChange = changed;
}

// Markers of other collections (channel markers) keep no pointer to a group that is gone.
TKSDisplayMarkerGroup::~TKSDisplayMarkerGroup() {
    // Clearing each marker's Group means that a marker's later JoinGroup or destructor never calls
    // back into this group.
    for (TKSBasicDisplayMarker* marker : AllMarkers)
        marker->GroupDestroyed();
    GetDisplay().ItemDestroyed(this);
}

void TKSDisplayMarkerGroup::InitColor(TAlphaColor value) {
    // Pen and brush get the same colour, set as their default.
    Pen->SetDefaultColor(value);
    Brush->SetDefaultColor(value);
}

void TKSDisplayMarkerGroup::AddMarker(TKSBasicDisplayMarker* marker) {
    // Duplicates are ignored, so a marker is listed once however often it is added.
    if (std::find(AllMarkers.begin(), AllMarkers.end(), marker) == AllMarkers.end())
        AllMarkers.push_back(marker);
}

void TKSDisplayMarkerGroup::RemoveMarker(TKSBasicDisplayMarker* marker) {
    // Erases every copy. A marker not in the list leaves the list unchanged.
    std::erase(AllMarkers, marker);
}

TKSBasicDisplayMarker* TKSDisplayMarkerGroup::HitTest(int32_t x, int32_t y) const {
    // When markers overlap, the earliest-joined marker wins.
    for (TKSBasicDisplayMarker* marker : AllMarkers)
        if (marker->HitTest(x, y))
            return marker;
    return nullptr;
}

bool TKSDisplayMarkerGroup::HitTestGroup(int32_t x, int32_t y, TKSBasicDisplayMarker*& marker) const {
    marker = HitTest(x, y);
    return marker != nullptr;
}

bool TKSDisplayMarkerGroup::GetNeedsMouseEvents() const {
    // CanDrag alone is enough to need the mouse, even with no handler set.
    return CanDrag || OnMouseDown || OnMouseUp || OnClick;
}

// The shape small (half-size 3) around (X + 6, Y); the point shape as a small square in the pen
// colour.
bool TKSDisplayMarkerGroup::CustomLegendDraw(TDKCanvas& canvas, int32_t X, int32_t Y) {
    // The pen width is forced to 1, so the legend symbol is drawn thin whatever the group pen's
    // width.
    TDKCanvasSave save(canvas);
    canvas.SelectPen(*Pen);
    canvas.SelectBrush(*Brush);
    canvas.SetPenWidth(1);
    if (Shape == msPoint) {
        canvas.SetBrush({Pen->GetColor(), bkSolid});
        // The square spans X+5 to X+8 and Y-1 to Y+2 around (X+6, Y), the centre the other shapes
        // use. Both branches return true.
        canvas.FillRect({X + 5, Y - 1, X + 8, Y + 2});
        return true;
    }
    // Half-size 3 whatever the group's Size, so every group's legend symbol has the same size.
    KSDisplayMarkerDrawSize(canvas, X + 6, Y, Shape, 3, false, GetDisplay().IsVertical());
    return true;
}

bool TKSDisplayMarkerGroup::GetHighlighted() const {
    const TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    const TKSDataDisplayHighlighting* highlighting = GetDisplay().GetHighlighting();
    // Both the info and the settings must exist. The group is highlighted when it is the info's
    // item or its legend marker group, and only if the markers' settings turn on the legend button
    // highlight.
    return info && highlighting && (info->Item == this || info->LegendMarkerGroup == this) &&
           highlighting->GetMarkers()->GetHiglightLegendButton();
}

void TKSDisplayMarkerGroup::SetHighlighted(bool value) {
    // Repaints only when KSSetItemHighlighted returns true, so setting the same value again need
    // not cause a redraw.
    if (KSSetItemHighlighted(GetDisplay(), this, MarkerGroupHighlight, value))
        GetDisplay().InvalidateRefresh();
}

bool TKSDisplayMarkerGroup::IsLegendHighlighted() const {
    const TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    // Unlike GetHighlighted, this ignores the info's Item and the legend-button setting, and needs
    // no highlight settings.
    return info && info->LegendMarkerGroup == this;
}

// ---------------------------------------------------------------------------------------------
// Groups

TKSDisplayMarkerGroups::TKSDisplayMarkerGroups(TKSDataDisplay& display)
    : TKSOptionalDisplayCollection(display, &display) {}

// Groups tell their markers and the display they go while the collection is whole.
TKSDisplayMarkerGroups::~TKSDisplayMarkerGroups() {
    DestroyItems();
}

TKSDisplayMarkerGroup* TKSDisplayMarkerGroups::GetLastMarkerGroup() {
    // Never returns null: an empty collection gets one group from Add, and index 0 is returned.
    if (GetCount() == 0)
        Add();
    return GetItem(GetCount() - 1);
}

bool TKSDisplayMarkerGroups::GetNeedsMouseEvents() const {
    // A collection-level click handler is enough. Otherwise it takes a group that needs the mouse
    // itself.
    if (OnChannelMarkerClick || OnClick)
        return true;
    return std::any_of(begin(), end(),
                       [](const TKSDisplayMarkerGroup* group) { return group->GetNeedsMouseEvents(); });
}

TKSDisplayMarkerGroup* TKSDisplayMarkerGroups::HitTest(int32_t x, int32_t y,
                                                       TKSBasicDisplayMarker*& marker) const {
    // Groups are tried from last to first and hidden groups are skipped. On a hit, HitTestGroup
    // has already set marker; otherwise marker is reset to null.
    for (TKSDisplayMarkerGroup* group : GetReverse())
        if (group->GetVisible() && group->HitTestGroup(x, y, marker))
            return group;
    marker = nullptr;
    return nullptr;
}

void TKSDisplayMarkerGroups::Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect, bool ghost) {
    // Hidden groups are skipped. The part and ghost flags pass through to each group unchanged.
    for (TKSDisplayMarkerGroup* group : *this)
        if (group->GetVisible())
            group->Draw(part, canvas, rect, ghost);
}

void TKSDisplayMarkerGroups::PopulateLinks() {
    for (TKSDisplayMarkerGroup* group : *this)
        group->PopulateLinks();
}

std::unique_ptr<TDKCollectionItem> TKSDisplayMarkerGroups::CreateItem() {
    return std::make_unique<TKSDisplayMarkerGroup>(*this);
}

void TKSDisplayMarkerGroups::AfterNewItemCreated(TDKCollectionItem* item) {
    auto& group = static_cast<TKSDisplayMarkerGroup&>(*item);
    // The base class's handling runs first. The colour is then picked from GetPalette by the
    // collection's pen colours, with the new group passed separately, and set as the group's
    // default.
    TKSOptionalDisplayCollection::AfterNewItemCreated(item);
    group.InitColor(KSLeastUsedColorBesides(
        *this, group, [](const TKSDisplayMarkerGroup& g) { return g.GetPen()->GetColor(); }, GetPalette()));
    GetDisplay().InvalidateRefresh();
}

const std::vector<TAlphaColor>& TKSDisplayMarkerGroups::GetPalette() const {
    // The shared default colours. A derived collection can override GetPalette to offer another
    // set.
    return GLGetDefaultColors();
}

// ---------------------------------------------------------------------------------------------
// Published properties

const TDKClassProperties& TKSDisplayMarkerCrosshairLine::Properties() {
    using T = TKSDisplayMarkerCrosshairLine;
    // Cross-hair lines are hidden by default, matching the field's initial value.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayMarkerCrosshairLine")
            .Bool("Visible", &T::GetVisible, &T::SetVisible, false)
            .Object("Pen", &T::GetPen);
    return table;
}

const TDKClassProperties& TKSDisplayMarkerCrosshairLines::Properties() {
    using T = TKSDisplayMarkerCrosshairLines;
    // The names come from CrosshairNames, in the same order as the Lines array that the getters
    // and Draw use.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayMarkerCrosshairLines")
            .Object(CrosshairNames[0], &T::GetLeft)
            .Object(CrosshairNames[1], &T::GetTop)
            .Object(CrosshairNames[2], &T::GetRight)
            .Object(CrosshairNames[3], &T::GetBottom);
    return table;
}

const TDKClassProperties& TKSDisplayMarkerLabelPosition::Properties() {
    using T = TKSDisplayMarkerLabelPosition;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSCoordinateOffset>("TKSDisplayMarkerLabelPosition")
            .Default("CX", 4)
            .Default("CY", 0);
    return table;
}

const TDKClassProperties& TKSMarkerGroupLabel::Properties() {
    using T = TKSMarkerGroupLabel;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSOptionalLabel>("TKSMarkerGroupLabel")
                                                .Object("Position", &T::GetPosition)
                                                .Int32("Angle", &T::GetAngle, &T::SetAngle, 0);
    return table;
}

const TDKClassProperties& TKSDisplayMarkerGroup::Properties() {
    using T = TKSDisplayMarkerGroup;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSOptionalDisplayCollectionItem>("TKSDisplayMarkerGroup")
            .Object("Brush", &T::GetBrush)
            .Object("Pen", &T::GetPen)
            .Enum("Shape", &T::GetShape, &T::SetShape, msPlus, KSDisplayMarkerShapeNames)
            .Object("CrosshairLines", &T::GetCrosshairLines)
            .UInt32("Size", &T::GetSize, &T::SetSize, 3u)
            .Object("Labels", &T::GetLabels)
            .Bool("CanDrag", &T::GetCanDrag, &T::SetCanDrag, false)
            .Cursor("MouseCursor", &T::GetMouseCursor, &T::SetMouseCursor, 0);
    return table;
}
