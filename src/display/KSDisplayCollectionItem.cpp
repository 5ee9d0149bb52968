/*
 * Implements the base items of a display's collections. Each item finds its display once, at
 * construction, from the collection it joins, and later repaints and legend pens and brushes go
 * through that stored reference. Selectable items turn the display's mouse calls into their
 * callbacks, and they track a press so that only a release after a press reports. The property
 * tables add Tag and Visible, with their defaults, on top of the parents' tables.
 */
#include "KSDisplayCollectionItem.h"

#include "KSDataDisplay.h"

#include <stdexcept>

namespace {

// The lookup runs in the member initialiser, so a collection with no owning display stops the item
// being built at all.
TKSDataDisplay& CollectionDisplay(TDKCollection& collection) {
    if (TKSDataDisplay* display = KSFindOwnerDisplay(&collection))
        return *display;
    throw std::logic_error("A display item needs a collection that belongs to a display");
}

} // namespace

TKSDisplayCollectionItem::TKSDisplayCollectionItem(TDKCollection& collection)
    : TDKNamedCollectionItem(collection), Display(CollectionDisplay(collection)) {}

void TKSDisplayCollectionItem::InvalidateItem() {
    Display.InvalidateRefresh();
}

// An item without its own pen reports whatever pen the display's bitmap canvas holds at the time
// of the call.
TDKPenData TKSDisplayCollectionItem::GetLegendPen() const {
    return Display.GetBitmapCanvas().GetPen();
}

TDKBrushData TKSDisplayCollectionItem::GetLegendBrush() const {
    return Display.GetBitmapCanvas().GetBrush();
}

const TDKClassProperties& TKSDisplayCollectionItem::Properties() {
    using T = TKSDisplayCollectionItem;
    // The table is a function-local static, built once on the first call; Tag's default of 0
    // matches its initialiser.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKNamedCollectionItem>("TKSDisplayCollectionItem")
            .Int32("Tag", &T::GetTag, &T::SetTag, 0);
    return table;
}

void TKSDisplaySelectableCollectionItem::Assign(const TDKPersistent& source) {
    TKSDisplayCollectionItem::Assign(source);
    // When the source is only a plain display item, only the base properties are copied and
    // AddedInDialog keeps its value.
    if (const auto* item = dynamic_cast<const TKSDisplaySelectableCollectionItem*>(&source))
        AddedInDialog = item->AddedInDialog;
}

void TKSDisplaySelectableCollectionItem::MouseEnter() {
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TKSDisplaySelectableCollectionItem::MouseLeave() {
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TKSDisplaySelectableCollectionItem::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X,
                                                   int32_t Y) {
    // The press is marked before the callbacks run, so a callback that asks GetMouseDown already
    // sees true.
    MouseIsDown = true;
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, float(X), float(Y));
    if (Button == mbLeft && OnClick)
        OnClick(this);
}

void TKSDisplaySelectableCollectionItem::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X,
                                                 int32_t Y) {
    // A release with no press on this item, such as one pressed elsewhere and released here, fires
    // nothing.
    if (!MouseIsDown)
        return;
    MouseIsDown = false;
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, float(X), float(Y));
}

const TDKClassProperties& TKSOptionalDisplayCollectionItem::Properties() {
    using T = TKSOptionalDisplayCollectionItem;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplaySelectableCollectionItem>("TKSOptionalDisplayCollectionItem")
            .Bool("Visible", &T::GetVisible, &T::SetVisible, true);
    return table;
}
