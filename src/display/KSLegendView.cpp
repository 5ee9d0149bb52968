/*
 * Lays out, draws and hit-tests the legend: groups of named lines stacked down one side of the
 * plot, with optional scroll buttons. TKSLegendView keeps an ordered list of group pointers and
 * walks it for height, width, drawing, hovering and clicking; each group's WalkLines visits its
 * visible items and advances a y shared across groups, so they stack in list order. Size changes
 * go to the display's recalc through InvalidateLayout. Scrolling keeps ScrollOffset, the scroll
 * button under the mouse (0 none, 1 up, 2 down) and a repeat timer started on left mouse down and
 * stopped on left mouse up or when the mouse leaves. User groups come from a collection whose
 * items add their group to the legend when built and remove it when destroyed.
 */
#include "KSLegendView.h"

#include "KSDataDisplay.h"
#include "KSDisplayKeyboard.h"

#include <algorithm>
#include <optional>

namespace ks::detail {
namespace {

const TDKFontData LegendFont{"Arial", 8.0, 0, 0xFFFFFFFF};
const TDKFontData CaptionFont{"Arial", 10.0, fsBold, 0xFFFFFFFF};
const char* const Probe = "Xg"; // the text whose height sets a line's
// Lower bound on a line's height, so a very small font still gives lines at least 6 pixels apart.
constexpr int32_t MinLine = 6;
constexpr int32_t CaptionRaise = 6;   // a caption line starts this much higher and is this much shorter
constexpr int32_t CaptionMargin = 23; // caption width beyond its text
constexpr int32_t ItemMargin = 30;    // line width beyond the item's name
constexpr int32_t TextLeft = 23;      // a name's left, from the legend's left
constexpr int32_t CaptionLeft = 4;
constexpr int32_t SampleLeft = 6; // the sample's left, from the legend's left
constexpr int32_t SampleWidth = 13;
constexpr int32_t ButtonMargin = 3; // the scroll buttons' distance from the right and bottom
// ScrollOffset changes by this many pixels per step.
constexpr int32_t ScrollStep = 10;
// The first repeat waits RepeatDelay; RepeatScroll then switches the timer to RepeatInterval for
// every later step.
constexpr uint32_t RepeatDelay = 400;
constexpr uint32_t RepeatInterval = 50;
constexpr int32_t NoPointX = -100; // a point that no line holds

// Text height of the probe plus one, floored at MinLine: a text height of 13 gives 14, a text
// height of 3 gives 6.
int32_t LineHeight(TDKCanvas& canvas) {
    return std::max(canvas.TextHeight(Probe) + 1, MinLine);
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

// ---------------------------------------------------------------------------------------------
// Button settings

TKSButtonColors TKSLegendViewButtonSettings::GetButtonColors() const {
    // Gathers the settings into the colour set that the legend hands to Images.ReassignColors; the
    // hover and pressed colours come from the base class getters.
    TKSButtonColors c;
    c.Glyph = GlyphColor;
    c.Border = BorderColor;
    c.Face = ButtonColor;
    c.OverBorder = GetMouseOverBorderColor();
    c.OverFace = GetMouseOverColor();
    c.DownBorder = GetMouseDownBorderColor();
    c.DownFace = GetMouseDownColor();
    c.Disabled = DisabledColor;
    return c;
}

// ---------------------------------------------------------------------------------------------
// Groups

TKSBasicLegendGroup::TKSBasicLegendGroup(TKSLegendView& legend, TDKPersistent* owner,
                                         const std::string& defaultCaption)
    : TDKPersistent(owner ? owner : &legend), Legend(legend),
      Caption(std::make_unique<TKSDisplayLabel>(this, true, CaptionFont)), DefaultCaption(defaultCaption) {
    // A caption's text or font changes the legend's width and height, so the layout is
    // recalculated.
    Caption->OnChange = [this](TDKPersistentNotify*) { Legend.InvalidateLayout(); };
}

TKSBasicLegendGroup::~TKSBasicLegendGroup() = default;

void TKSBasicLegendGroup::SetVisible(bool value) {
    // The callback invalidates the layout, since hiding a group removes its lines and the height
    // they took.
    GetSetter().Setter(Visible, value, [this] { Legend.InvalidateLayout(); });
}

// The layout, drawing and hit-test methods below return early when this is false, so a hidden
// group, or one with no visible item, takes no space and no gap.
bool TKSBasicLegendGroup::HasLines() const {
    if (!Visible)
        return false;
    for (int32_t i = 0; i < GetItemsCount(); ++i)
        if (GetItemVisible(i))
            return true;
    return false;
}

std::string TKSBasicLegendGroup::CaptionText() const {
    // An empty caption text falls back to the name given when the group was built.
    return Caption->GetText().empty() ? DefaultCaption : Caption->GetText();
}

// Caption width plus 23 when the caption shows, and each visible name's width plus 30 in the
// legend font; the widest wins. A 60 pixel caption and names of 40 and 70 give max(83, 70, 100) =
// 100.
int32_t TKSBasicLegendGroup::GetDefaultWidth(TDKCanvas& canvas) const {
    if (!HasLines())
        return 0;
    int32_t width = 0;
    if (Caption->GetVisible()) {
        TDKFontScope font(canvas, *Caption->GetFont());
        width = canvas.TextWidth(CaptionText()) + CaptionMargin;
    }
    TDKFontScope font(canvas, *Legend.GetFont());
    for (int32_t i = 0; i < GetItemsCount(); ++i)
        if (GetItemVisible(i))
            width = std::max(width, canvas.TextWidth(GetItemName(i)) + ItemMargin);
    return width;
}

int32_t TKSBasicLegendGroup::GetHeight(const TKSLegendMetrics& m, bool& cameBefore) const {
    if (!HasLines())
        return 0;
    int32_t height = Caption->GetVisible() ? m.CaptionLine - CaptionRaise : 0;
    for (int32_t i = 0; i < GetItemsCount(); ++i)
        if (GetItemVisible(i))
            height += m.Line;
    if (cameBefore)
        height += m.Line;
    cameBefore = true;
    return height;
}

// y is read and advanced: the caption's height is skipped, line gets each visible item's index and
// y, and a trailing gap line is added, matching the gap GetHeight counts before the next group.
void TKSBasicLegendGroup::WalkLines(const TKSLegendMetrics& m, int32_t& y,
                                    const std::function<void(int32_t, int32_t)>& line) const {
    if (!HasLines())
        return;
    if (Caption->GetVisible())
        y += m.CaptionLine - CaptionRaise;
    for (int32_t i = 0; i < GetItemsCount(); ++i) {
        if (!GetItemVisible(i))
            continue;
        line(i, y);
        y += m.Line;
    }
    y += m.Line;
}

// One line's box, its top half a text height above y, inset 4 pixels on the left and 2 on the
// right.
TRect TKSBasicLegendGroup::LineRect(const TRect& rect, const TKSLegendMetrics& m, int32_t y) {
    return {rect.Left + 4, y - m.Half, rect.Right - 2, y - m.Half + m.Line};
}

// Returns the y of the group's last line, taking back the trailing gap WalkLines added, so the
// caller can stop once a group reaches the plot's bottom. ForImage leaves out highlights;
// focusedItem is -1 when no line has the keyboard focus.
int32_t TKSBasicLegendGroup::Draw(TDKCanvas& canvas, const TRect& rect, const TKSLegendMetrics& m, int32_t& y,
                                  bool ForImage, int32_t focusedItem) {
    if (!HasLines())
        return y;
    canvas.SetPenDash(sdSolid);
    if (Caption->GetVisible()) {
        TDKFontScope font(canvas, *Caption->GetFont());
        canvas.SetBrushKind(bkClear);
        // The caption sits above the first line's y, raised by CaptionRaise and by half its own
        // text height.
        canvas.TextOut(rect.Left + CaptionLeft, y - CaptionRaise - m.CaptionHalf, CaptionText());
    }
    canvas.SelectFont(*Legend.GetFont());
    WalkLines(m, y, [&](int32_t i, int32_t lineY) {
        if (!ForImage && (i == Hovered || GetItemHighlighted(i)))
            DrawLineHighlight(canvas, rect, m, i, lineY);
        canvas.SetBrushKind(bkSolid);
        DrawSample(canvas, i, rect.Left + SampleLeft, lineY);
        canvas.SetBrushKind(bkClear);
        canvas.TextOut(rect.Left + TextLeft, lineY - m.Half, GetItemName(i));
        if (i == focusedItem)
            KSDrawFocusRect(canvas, LineRect(rect, m, lineY - 1));
    });
    canvas.SetPenWidth(1);
    return y - m.Line;
}

// A framed bar behind the line, with its corners cut.
void TKSBasicLegendGroup::DrawLineHighlight(TDKCanvas& canvas, const TRect& rect, const TKSLegendMetrics& m,
                                            int32_t index, int32_t y) const {
    const TKSLegendViewButtonSettings& b = *Legend.GetButtons();
    // Pressed colours while this line is being clicked or the item itself reports the mouse down;
    // hover colours otherwise.
    const bool down = index == Pressed || GetItemMouseDown(index);
    const TAlphaColor fill = down ? b.GetMouseDownColor() : b.GetMouseOverColor();
    const TAlphaColor border = down ? b.GetMouseDownBorderColor() : b.GetMouseOverBorderColor();
    // The bar sits one pixel above the line's y, as the lines are hit one pixel higher (see
    // ButtonHitTest).
    --y;
    const int32_t top = y - m.Half;
    const int32_t bottom = top + m.Line;
    const int32_t left = rect.Left + 5;
    const int32_t right = rect.Right - 5;
    canvas.SetBrush({fill, bkSolid});
    canvas.FillRect({left, top, right, bottom});
    canvas.SetPen({border, 1, sdSolid, bkSolid});
    // The top and bottom edges run the full width and the sides start one pixel below the top; the
    // four pixels set next fill in just inside each corner.
    canvas.Line(left, top, right, top);
    canvas.Line(left - 1, top + 1, left - 1, bottom);
    canvas.Line(left, bottom, right, bottom);
    canvas.Line(right, top + 1, right, bottom);
    for (const TPoint p : {TPoint{left, top + 1}, TPoint{left, bottom - 1}, TPoint{right - 1, top + 1},
                           TPoint{right - 1, bottom - 1}})
        canvas.SetPixel(p.X, p.Y, border);
}

// The item's own sample, or a 13 x 3 bar in its legend pen and brush.
void TKSBasicLegendGroup::DrawSample(TDKCanvas& canvas, int32_t index, int32_t x, int32_t y) {
    // An item that draws its own sample returns true and nothing else is drawn.
    if (ItemCustomLegendDraw(index, canvas, x, y))
        return;
    // Without its own pen or brush, the item's legend pen colour serves for both; the rectangle is
    // 13 wide and 3 tall, from y - 1 to y + 2.
    const TAlphaColor colour = GetItemLegendPenColor(index);
    canvas.SetPen(GetItemHasPen(index) ? GetItemLegendPen(index) : TDKPenData{colour});
    canvas.SetBrush(GetItemHasBrush(index) ? GetItemLegendBrush(index) : TDKBrushData{colour, bkSolid});
    canvas.Rectangle({x, y - 1, x + SampleWidth, y + 2});
}

// Recomputes Hovered from scratch on each call: lines whose y is above the legend's top (scrolled
// away) cannot be hit, and when boxes overlap the last line wins. Returns true, after
// HoverChanged, only when the hovered line changed; y advances as in WalkLines whatever the
// result.
bool TKSBasicLegendGroup::HitTest(const TRect& rect, const TKSLegendMetrics& m, int32_t& y, TPoint point) {
    const int32_t previous = Hovered;
    Hovered = -1;
    WalkLines(m, y, [&](int32_t i, int32_t lineY) {
        if (lineY >= rect.Top && LineRect(rect, m, lineY).Contains(point))
            Hovered = i;
    });
    if (Hovered == previous)
        return false;
    HoverChanged(previous);
    return true;
}

// The display's pointer follows the hovered line; the item under it is highlighted in the plot,
// and leaving the group ends the highlight of its kind.
void TKSBasicLegendGroup::HoverChanged(int32_t previous) {
    TKSDataDisplay& display = Legend.GetDisplay();
    if (Hovered >= 0) {
        display.ShowOverrideCursor(coView, Cursor);
        SetItemHighlighted(Hovered, true);
    } else {
        display.RestoreCursor(coView);
        // The bounds check guards against a previous index that no longer names an item.
        if (previous >= 0 && previous < GetItemsCount())
            SetItemHighlighted(previous, false);
    }
}

// Uses the hover from the last hit test; groupIndex is only passed on to the display.
bool TKSBasicLegendGroup::Click(int32_t groupIndex) {
    if (Hovered < 0)
        return false;
    ClickItem(groupIndex, Hovered);
    return true;
}

void TKSBasicLegendGroup::ClickItem(int32_t groupIndex, int32_t index) {
    // Pressed stays set while the handler runs, so a redraw meanwhile shows the line in its
    // pressed colours; it is -1 again afterwards.
    Pressed = index;
    bool handled = false;
    if (OnItemClick)
        OnItemClick(this, index, handled);
    // A handler that sets handled keeps the display from opening its dialog; groups without a
    // dialog page open none.
    if (!handled && HasDialogPage())
        Legend.GetDisplay().DoLegendClick(groupIndex, index);
    Pressed = -1;
}

// Clears the hover as if the mouse had moved off every line, restoring the pointer and the item's
// highlight through HoverChanged.
void TKSBasicLegendGroup::ForgetHovered() {
    if (Hovered < 0)
        return;
    const int32_t previous = Hovered;
    Hovered = -1;
    HoverChanged(previous);
}

TKSLegendGroup::TKSLegendGroup(TKSLegendView& legend, TDKPersistent* owner, const std::string& defaultCaption,
                               TDKCollection* items)
    : TKSBasicLegendGroup(legend, owner, defaultCaption), Items(items) {}

TKSDisplayCollectionItem& TKSLegendGroup::Item(int32_t index) const {
    // A group built without a collection throws on any item access; the cast expects the
    // collection to hold display collection items.
    if (!Items)
        throw EListError(index);
    return static_cast<TKSDisplayCollectionItem&>(*Items->GetItem(index));
}

// ---------------------------------------------------------------------------------------------
// User groups

TKSCustomLegendItem::TKSCustomLegendItem(TDKCollection& collection)
    : TKSDisplayCollectionItem(collection), Brush(std::make_unique<TKSDisplayBrush>(this)),
      Pen(std::make_unique<TKSDisplayPen>(this)) {
    // A change to either the sample's brush or pen invalidates this item.
    const auto changed = [this](TDKPersistentNotify*) { InvalidateItem(); };
    Brush->OnChange = changed;
    Pen->OnChange = changed;
    // The default name is built from the collection's current count plus one.
    SetName("Item" + std::to_string(collection.GetCount() + 1));
}

TKSCustomLegendItem::~TKSCustomLegendItem() = default;

std::unique_ptr<TDKCollectionItem> TKSCustomLegendItems::CreateItem() {
    return std::make_unique<TKSCustomLegendItem>(*this);
}

void TKSCustomLegendItems::AfterNewItemCreated(TDKCollectionItem* item) {
    TKSDisplayCollection::AfterNewItemCreated(item);
    // Adding or removing an item changes the legend's layout, so the display recalculates.
    GetDisplay().InvalidateRecalc();
}

void TKSCustomLegendItems::AfterNewItemDestroyed(int32_t index) {
    TKSDisplayCollection::AfterNewItemDestroyed(index);
    GetDisplay().InvalidateRecalc();
}

TKSLegendGroupCollectionItem::TKSLegendGroupCollectionItem(TDKCollection& collection)
    : TDKCollectionItem(collection),
      Items(std::make_unique<TKSCustomLegendItems>(GetLegend().GetDisplay(), this)),
      LegendGroup(std::make_unique<TKSCustomLegendGroup>(GetLegend(), this, "Custom", Items.get())) {
    GetLegend().AddGroup(LegendGroup.get());
}

TKSLegendGroupCollectionItem::~TKSLegendGroupCollectionItem() {
    // Takes the group out of the legend's list before it is destroyed, so the legend holds no
    // pointer to it.
    GetLegend().RemoveGroup(LegendGroup.get());
}

TKSLegendView& TKSLegendGroupCollectionItem::GetLegend() const {
    return static_cast<const TKSLegendGroupCollection*>(GetCollection())->GetLegend();
}

std::string TKSLegendGroupCollectionItem::GetDisplayName() const {
    const std::string& text = LegendGroup->GetCaption()->GetText();
    // The group's caption text names the item, or the collection item's default name when the
    // caption is empty.
    return text.empty() ? TDKCollectionItem::GetDisplayName() : text;
}

TKSLegendGroupCollection::TKSLegendGroupCollection(TKSLegendView& legend)
    : TDKTypedCollection(&legend), Legend(legend) {}

// Groups leave the legend's list while the collection is whole.
TKSLegendGroupCollection::~TKSLegendGroupCollection() {
    // Running DestroyItems here, while Legend is still reachable, lets each item's destructor call
    // RemoveGroup on the legend.
    DestroyItems();
}

std::unique_ptr<TDKCollectionItem> TKSLegendGroupCollection::CreateItem() {
    return std::make_unique<TKSLegendGroupCollectionItem>(*this);
}

// ---------------------------------------------------------------------------------------------
// Legend

TKSLegendView::TKSLegendView(TKSDataDisplay& display)
    : TKSOptionalView(display, vaRight), Font(std::make_unique<TKSDisplayFont>(this, LegendFont)),
      Buttons(std::make_unique<TKSLegendViewButtonSettings>(this)) {
    Font->OnChange = [this](TDKPersistentNotify*) { InvalidateLayout(); };
    // New button colours are pushed into the button images and the display is refreshed; the same
    // colours are applied once at construction.
    Buttons->OnChange = [this](TDKPersistentNotify*) {
        Images.ReassignColors(Buttons->GetButtonColors());
        GetDisplay().InvalidateRefresh();
    };
    Images.ReassignColors(Buttons->GetButtonColors());
    // The timer stays off until a left press on a scroll button.
    RepeatTimer.SetEnabled(false);
    RepeatTimer.OnTimer = [this] { RepeatScroll(); };
}

TKSLegendView::~TKSLegendView() = default;

void TKSLegendView::AddGroup(TKSBasicLegendGroup* group) {
    Groups.push_back(group);
    InvalidateLayout();
}

void TKSLegendView::RemoveGroup(TKSBasicLegendGroup* group) {
    // Removes every occurrence of the pointer, then relayouts.
    std::erase(Groups, group);
    InvalidateLayout();
}

void TKSLegendView::InvalidateLayout() {
    GetDisplay().InvalidateRecalc();
}

// Line and half height come from the legend's font, the caption ones from the first group's
// caption font; with no groups the caption fields keep their default values.
TKSLegendMetrics TKSLegendView::GetMetrics(TDKCanvas& canvas) const {
    TKSLegendMetrics m;
    {
        TDKFontScope font(canvas, *Font);
        m.Line = LineHeight(canvas);
        m.Half = canvas.TextHeight(Probe) / 2;
    }
    // Captions share one font look per group; the first group's sets the caption line.
    if (!Groups.empty()) {
        TDKFontScope font(canvas, *Groups.front()->GetCaption()->GetFont());
        m.CaptionLine = LineHeight(canvas);
        m.CaptionHalf = canvas.TextHeight(Probe) / 2;
    }
    return m;
}

int32_t TKSLegendView::GetViewHeight() const {
    const TKSLegendMetrics m = GetMetrics(GetDisplay().GetBitmapCanvas());
    // Starts false, so the first group with lines adds no leading gap.
    bool cameBefore = false;
    int32_t height = 0;
    for (const TKSBasicLegendGroup* group : Groups)
        height += group->GetHeight(m, cameBefore);
    return height;
}

bool TKSLegendView::Overflows() const {
    // True when the content's bottom, after scrolling, lies below the plot. A height of 300,
    // offset 20 and top 10 give 290, which overflows a plot 250 high.
    return GetViewHeight() - ScrollOffset + GetDrawRect().Top > GetDisplay().PlotHeight();
}

// Finds the line's box (one pixel up, as lines are hit) and scrolls just enough to show it, never
// above offset 0. A line bottom of 270 against a bottom of 250 adds 20 to the offset; a line is
// left alone when it is already inside or not found.
void TKSLegendView::ShowLine(int32_t groupIndex, int32_t itemIndex) {
    const TKSLegendMetrics m = GetMetrics(GetDisplay().GetBitmapCanvas());
    int32_t y = FirstLineY(m) - 1;
    std::optional<TRect> line;
    for (size_t g = 0; g < Groups.size(); ++g)
        Groups[g]->WalkLines(m, y, [&](int32_t i, int32_t lineY) {
            if (int32_t(g) == groupIndex && i == itemIndex)
                line = TKSBasicLegendGroup::LineRect(GetDrawRect(), m, lineY);
        });
    if (!line)
        return;
    const int32_t top = GetDrawRect().Top;
    const int32_t bottom = std::min(GetDrawRect().Bottom, GetDisplay().PlotHeight());
    const int32_t previous = ScrollOffset;
    if (line->Bottom > bottom)
        ScrollOffset += line->Bottom - bottom;
    if (line->Top < top)
        ScrollOffset = std::max(0, ScrollOffset - (top - line->Top));
    if (ScrollOffset != previous)
        InvalidateView();
}

// Half a line and 2 pixels below the top, or lower when a caption's text (raised by 6 pixels)
// would reach above the legend.
int32_t TKSLegendView::FirstLineY(const TKSLegendMetrics& m) const {
    return GetDrawRect().Top + std::max(m.Line / 2 + 2, CaptionRaise + m.CaptionHalf) - ScrollOffset;
}

TPoint TKSLegendView::GetDefaultSize() const {
    // A fixed size ignores the groups; -1 leaves the height to the display.
    if (!GetViewSize()->GetAutoSize())
        return {int32_t(GetViewSize()->GetSize()), -1};
    TDKCanvas& canvas = GetDisplay().GetBitmapCanvas();
    int32_t width = 0;
    for (const TKSBasicLegendGroup* group : Groups)
        width = std::max(width, group->GetDefaultWidth(canvas));
    return {width, -1};
}

// Everything is clipped to the legend; printing shows no focus rectangle, no highlights and no
// scroll buttons.
void TKSLegendView::Draw(TKSDisplayDrawPart, TDKCanvas& canvas, bool, bool print) {
    const TRect r = GetDrawRect();
    TDKCanvasSave save(canvas);
    canvas.IntersectClipRect(r);
    FillBackground(canvas, r);
    const TKSLegendMetrics m = GetMetrics(canvas);
    int32_t y = FirstLineY(m);
    int32_t bottom = y;
    const int32_t height = GetDisplay().PlotHeight();
    const TKSKeyFocus& focus = GetDisplay().GetKeyFocus();
    // Stops at the first group whose last line reaches the plot's height; later groups are not
    // drawn.
    for (size_t g = 0; g < Groups.size() && bottom < height; ++g) {
        const bool focused = !print && focus.Legend == this && focus.Group == int32_t(g);
        bottom = Groups[g]->Draw(canvas, r, m, y, print, focused ? focus.Item : -1);
    }
    if (!print && GetMouseIn() && CanScroll())
        DrawScrollButtons(canvas, r);
}

// Each button drawn disabled where it cannot scroll; the one under the mouse pressed while it
// repeats, hovered otherwise.
void TKSLegendView::DrawScrollButtons(TDKCanvas& canvas, const TRect&) {
    // Indexed by button number; slot 0 (no button) is never read.
    const bool enabled[3] = {false, ScrollOffset != 0, Overflows()};
    for (const int32_t button : {1, 2}) {
        TKSDisplayButtonImages::TKind kind = TKSDisplayButtonImages::bikNormal;
        if (!enabled[button])
            kind = TKSDisplayButtonImages::bikDisabled;
        else if (button == ScrollButton)
            kind = RepeatTimer.GetEnabled() ? TKSDisplayButtonImages::bikPressed
                                            : TKSDisplayButtonImages::bikHover;
        const TRect rect = ScrollButtonRect(button);
        Images.Draw(canvas, kind, button == 1 ? bgUp : bgDown, rect.Left, rect.Top);
    }
}

// Button 1 is at the top right, button 2 at the bottom right, each ButtonMargin from the right;
// only the bottom one keeps the margin from the edge.
TRect TKSLegendView::ScrollButtonRect(int32_t button) const {
    const TRect r = GetDrawRect();
    const int32_t left = r.Right - ButtonMargin - Images.GetWidth();
    const int32_t top = button == 1 ? r.Top : r.Bottom - Images.GetHeight() - ButtonMargin;
    return {left, top, left + Images.GetWidth(), top + Images.GetHeight()};
}

void TKSLegendView::ButtonHitTest(TPoint point) {
    // With the buttons turned off, nothing is hit-tested, lines included.
    if (!Buttons->GetEnabled())
        return;
    const int32_t previous = ScrollButton;
    ScrollButton = 0;
    if (CanScroll())
        for (const int32_t button : {1, 2})
            if (ScrollButtonRect(button).Contains(point))
                ScrollButton = button;
    // A button that cannot scroll does not count as under the mouse.
    if ((ScrollButton == 2 && !Overflows()) || (ScrollButton == 1 && ScrollOffset == 0))
        ScrollButton = 0;
    if (ScrollButton != previous)
        InvalidateView();
    if (ScrollButton != 0)
        point.X = NoPointX;
    const TRect r = GetDrawRect();
    const TKSLegendMetrics m = GetMetrics(GetDisplay().GetBitmapCanvas());
    // One pixel above the drawn line, as the lines are hit.
    int32_t y = FirstLineY(m) - 1;
    bool changed = false;
    for (TKSBasicLegendGroup* group : Groups)
        changed = group->HitTest(r, m, y, point) || changed;
    if (changed)
        InvalidateView();
}

void TKSLegendView::MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled) {
    TKSOptionalView::MouseMove(Shift, X, Y, Handled);
    // Hit-testing only while the mouse is inside the legend.
    if (GetMouseIn())
        ButtonHitTest({X, Y});
}

void TKSLegendView::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect,
                              bool& Handled) {
    TKSOptionalView::MouseDown(Button, Shift, X, Y, InRect, Handled);
    if (Button != mbLeft || !InRect)
        return;
    ButtonHitTest({X, Y});
    // A press on a scroll button scrolls once at once, then repeats after the longer first delay
    // until the button is released.
    if (ScrollButton != 0) {
        Handled = true;
        Scroll(ScrollButton);
        RepeatTimer.SetInterval(RepeatDelay);
        RepeatTimer.SetEnabled(true);
        return;
    }
    // Every group is asked; only one with a hovered line acts on the click.
    for (size_t g = 0; g < Groups.size(); ++g)
        if (Groups[g]->Click(int32_t(g)))
            Handled = true;
}

void TKSLegendView::Scroll(int32_t button) {
    // Up stops at offset 0; down stops once the content no longer overflows. The view is redrawn
    // either way.
    if (button == 1)
        ScrollOffset = std::max(0, ScrollOffset - ScrollStep);
    else if (button == 2 && Overflows())
        ScrollOffset += ScrollStep;
    InvalidateView();
}

void TKSLegendView::RepeatScroll() {
    // Every tick after the first repeats at the shorter interval.
    RepeatTimer.SetInterval(RepeatInterval);
    Scroll(ScrollButton);
}

void TKSLegendView::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect) {
    TKSOptionalView::MouseUp(Button, Shift, X, Y, InRect);
    if (Button != mbLeft)
        return;
    // Ending the repeat redraws the button from pressed to hover.
    if (RepeatTimer.GetEnabled()) {
        RepeatTimer.SetEnabled(false);
        InvalidateView();
    }
    // Each group's Release is called on every left button release, whether or not it was clicked.
    for (TKSBasicLegendGroup* group : Groups)
        group->Release();
}

void TKSLegendView::MouseLeaveView() {
    // Leaving stops any repeat, clears the hovered button and every group's hover, and redraws.
    RepeatTimer.SetEnabled(false);
    ScrollButton = 0;
    for (TKSBasicLegendGroup* group : Groups)
        group->ForgetHovered();
    InvalidateView();
}

// ---------------------------------------------------------------------------------------------
// Data display legend

TKSDataDisplayLegendView::TKSDataDisplayLegendView(TKSDataDisplay& display)
    : TKSLegendView(display), MarkerGroups(std::make_unique<TKSLegendGroup>(*this, this, "Marker Groups")),
      Cursors(std::make_unique<TKSLegendGroup>(*this, this, "Cursors")),
      CursorLinks(std::make_unique<TKSLegendGroup>(*this, this, "Cursor Links")),
      Labels(std::make_unique<TKSLegendGroup>(*this, this, "Labels")),
      CustomGroups(std::make_unique<TKSLegendGroupCollection>(*this)) {}

TKSDataDisplayLegendView::~TKSDataDisplayLegendView() = default;

// ---------------------------------------------------------------------------------------------
// Published properties

const TDKClassProperties& TKSLegendViewButtonSettings::Properties() {
    using T = TKSLegendViewButtonSettings;
    // Each properties table is built once, on the first call, and lists the setting's name,
    // getter, setter and default.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSBasicViewButtonSettings>("TKSLegendViewButtonSettings")
            .Color("GlyphColor", &T::GetGlyphColor, &T::SetGlyphColor, 0xFFFFFF00)
            .Color("BorderColor", &T::GetBorderColor, &T::SetBorderColor, 0xFF008000)
            .Color("ButtonColor", &T::GetButtonColor, &T::SetButtonColor, 0xFF000000)
            .Color("DisabledColor", &T::GetDisabledColor, &T::SetDisabledColor, 0xFF008000);
    return table;
}

const TDKClassProperties& TKSBasicLegendGroup::Properties() {
    using T = TKSBasicLegendGroup;
    // Groups are visible by default, and crHandPoint is the default pointer HoverChanged shows
    // over a line.
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistent>("TKSBasicLegendGroup")
                                                .Object("Caption", &T::GetCaption)
                                                .Bool("Visible", &T::GetVisible, &T::SetVisible, true)
                                                .Cursor("Cursor", &T::GetCursor, &T::SetCursor, crHandPoint);
    return table;
}

const TDKClassProperties& TKSLegendGroup::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSLegendGroup, TKSBasicLegendGroup>("TKSLegendGroup");
    return table;
}

const TDKClassProperties& TKSCustomLegendGroup::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSCustomLegendGroup, TKSLegendGroup>("TKSCustomLegendGroup");
    return table;
}

const TDKClassProperties& TKSCustomLegendItem::Properties() {
    using T = TKSCustomLegendItem;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayCollectionItem>("TKSCustomLegendItem")
            .Object("Brush", &T::GetBrush)
            .Object("Pen", &T::GetPen);
    return table;
}

const TDKClassProperties& TKSLegendGroupCollectionItem::Properties() {
    using T = TKSLegendGroupCollectionItem;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKCollectionItem>("TKSLegendGroupCollectionItem")
            .Collection("Items", &T::GetItems)
            .Object("LegendGroup", &T::GetLegendGroup);
    return table;
}

const TDKClassProperties& TKSLegendView::Properties() {
    using T = TKSLegendView;
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSOptionalView>("TKSLegendView")
                                                .Object("Font", &T::GetFont)
                                                .Object("Buttons", &T::GetButtons);
    return table;
}

const TDKClassProperties& TKSDataDisplayLegendView::Properties() {
    using T = TKSDataDisplayLegendView;
    // Publishes the four built-in groups and the collection of user groups.
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSLegendView>("TKSDataDisplayLegendView")
                                                .Object("MarkerGroups", &T::GetMarkerGroups)
                                                .Object("Cursors", &T::GetCursors)
                                                .Object("CursorLinks", &T::GetCursorLinks)
                                                .Object("Labels", &T::GetLabels)
                                                .Collection("CustomGroups", &T::GetCustomGroups);
    return table;
}
