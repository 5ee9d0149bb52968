/*
 * Text labels write an item's Name centred on a point given in axis values, turning that point
 * into pixels by the cursor line rules. GetTextRect gives one text cell for both drawing and hit
 * testing, so the box that is painted is the box the mouse finds. The collection draws labels
 * first to last and hit tests last to first, so the label painted on top is the one found. The
 * scope classes differ only in their property table and the item type they create.
 */
#include "KSDisplayTextLabel.h"

#include "KSDisplayCursor.h"
#include "axes/KSDisplayAxis.h"
#include "display/KSDisplayHighlighting.h"

namespace ks::detail {
namespace {

const TDKFontData LabelFont{"Arial", 8.0, 0, 0xFFFFFFFF};
// Labels are highlighted from the legend and the mouse; they are never dragged.
const TKSItemHighlightKind LabelHighlight{&TKSHighlightInfo::LegendLabel, nullptr,
                                          &TKSDisplayHighlighting::GetLabels};

} // namespace
} // namespace ks::detail

using namespace ks::detail;

TKSDisplayTextLabel::TKSDisplayTextLabel(TDKCollection& collection)
    : TKSOptionalAxesCursorDisplayCollectionItem(collection),
      Position(std::make_unique<TKSDisplayElementPosition>(this)),
      Font(std::make_unique<TKSDisplayFont>(this, LabelFont)) {
    // Edits to the position or the font are passed on as a change of the label itself.
    const auto changed = [this](TDKPersistentNotify*) { Changed(); };
    Position->OnChange = changed;
    Font->OnChange = changed;
}

TKSDisplayTextLabel::~TKSDisplayTextLabel() {
    GetDisplay().ItemDestroyed(this);
}

TPoint TKSDisplayTextLabel::GetDrawPosition(const TRect& rect) const {
    const TKSDisplayAxis* x = GetXAxis();
    const TKSDisplayAxis* y = GetYAxis();
    // Without both axes there is no scale to place the label by, so it sits at the view's top-left
    // corner.
    if (!x || !y)
        return {rect.Left, rect.Top};
    const bool vertical = GetDisplay().IsVertical();
    const int32_t across = KSCursorVPixel(KSCursorAxisScale(*x, true), Position->GetX(), rect, vertical);
    const int32_t down = KSCursorHPixel(KSCursorAxisScale(*y, false), Position->GetY(), rect, vertical);
    // In a vertical display the X value picks a row and the Y value a column, so the two pixels
    // swap: across 40 and down 120 give the point (120, 40).
    return vertical ? TPoint{down, across} : TPoint{across, down};
}

TRect TKSDisplayTextLabel::GetTextRect(TDKCanvas& canvas, const TRect& rect) const {
    const TPoint p = GetDrawPosition(rect);
    if (GetName().empty())
        return {p.X, p.Y, p.X, p.Y};
    // The label's own font is selected for measuring, so the cell matches the text that Draw
    // writes with the same font.
    TDKFontScope font(canvas, *Font);
    const int32_t w = canvas.TextWidth(GetName());
    const int32_t h = canvas.TextHeight(GetName());
    // Integer halving centres the cell: position (100, 50) with text 41 by 13 gives Left 80, Top
    // 44, Right 121, Bottom 57, so an odd width leaves its extra pixel on the right.
    return {p.X - w / 2, p.Y - h / 2, p.X - w / 2 + w, p.Y - h / 2 + h};
}

void TKSDisplayTextLabel::Draw(TDKCanvas& canvas, const TRect& rect) {
    if (!GetVisible() || GetName().empty())
        return;
    const TRect cell = GetTextRect(canvas, rect);
    TDKCanvasSave save(canvas);
    canvas.SelectFont(*Font);
    canvas.SetBrushKind(bkClear);
    canvas.TextOut(cell.Left, cell.Top, GetName());
}

bool TKSDisplayTextLabel::HitTest(int32_t x, int32_t y, const TRect& rect) const {
    // HitTest has no canvas of its own, so the cell is measured on the display's bitmap canvas;
    // rect must be the view used for drawing for the boxes to agree.
    return GetVisible() && GetTextRect(GetDisplay().GetBitmapCanvas(), rect).Contains({x, y});
}

bool TKSDisplayTextLabel::GetHighlighted() const {
    return KSGetItemHighlighted(GetDisplay(), this, LabelHighlight);
}

void TKSDisplayTextLabel::SetHighlighted(bool value) {
    // The label is repainted only when KSSetItemHighlighted returns true.
    if (KSSetItemHighlighted(GetDisplay(), this, LabelHighlight, value))
        InvalidateItem();
}

const TDKClassProperties& TKSDisplayTextLabel::Properties() {
    using T = TKSDisplayTextLabel;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSOptionalAxesCursorDisplayCollectionItem>("TKSDisplayTextLabel")
            .Object("Position", &T::GetPosition)
            .Object("Font", &T::GetFont);
    return table;
}

const TDKClassProperties& TKSScopeTextLabel::Properties() {
    using T = TKSScopeTextLabel;
    // The scope label publishes its axis indices for editing but never writes them under these
    // names.
    const auto never = [](const T&) { return false; };
    static const TDKClassProperties table = TDKPropertiesOf<T, TKSDisplayTextLabel>("TKSScopeTextLabel")
                                                .Int32("XAxisIndex", &T::GetXAxisIndex, &T::SetXAxisIndex, 0)
                                                .StoredWhen(never)
                                                .Int32("YAxisIndex", &T::GetYAxisIndex, &T::SetYAxisIndex, 0)
                                                .StoredWhen(never);
    return table;
}

TKSDisplayTextLabels::TKSDisplayTextLabels(TKSDataDisplay& display)
    : TKSOptionalDisplayCollection(display, &display) {}

// Labels tell the display they go while the collection is whole.
TKSDisplayTextLabels::~TKSDisplayTextLabels() {
    DestroyItems();
}

std::unique_ptr<TDKCollectionItem> TKSDisplayTextLabels::CreateItem() {
    return std::make_unique<TKSDisplayTextLabel>(*this);
}

void TKSDisplayTextLabels::Draw(TDKCanvas& canvas, const TRect& rect) {
    for (TKSDisplayTextLabel* label : *this)
        label->Draw(canvas, rect);
}

TKSDisplayTextLabel* TKSDisplayTextLabels::HitTest(int32_t x, int32_t y, const TRect& rect) const {
    // Searching in reverse finds the label drawn last, which lies on top.
    for (TKSDisplayTextLabel* label : GetReverse())
        if (label->HitTest(x, y, rect))
            return label;
    return nullptr;
}

std::unique_ptr<TDKCollectionItem> TKSScopeTextLabels::CreateItem() {
    return std::make_unique<TKSScopeTextLabel>(*this);
}
