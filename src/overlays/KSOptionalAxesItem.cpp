/*
 * Keeps an overlay item in the element lists of the axes its bindings resolve to, and publishes
 * the items' properties. The constructor gives the bindings Relink as their callback and links
 * once itself; the destructor leaves both lists. Each Relink finds the display's axis for a bound
 * view and moves the binding only when that axis differs from the one linked. RemoveAxis clears
 * the links before the bindings drop the axis. Each property table is a function-local static
 * built on first use.
 */
#include "KSOptionalAxesItem.h"

#include "axes/KSDisplayAxis.h"
#include "display/KSDataDisplay.h"

#include <algorithm>

TKSAxisElementBinding::TKSAxisElementBinding(TKSDataDisplay& display, IDKLock& lock)
    : Display(display), Axes(display, lock, [this] { Relink(); }) {
    // The first link is made here; later ones come through the callback given to Axes.
    Relink();
}

TKSAxisElementBinding::~TKSAxisElementBinding() {
    // Leaving both lists means no axis keeps a pointer to this destroyed binding.
    Relink(LinkedX, nullptr);
    Relink(LinkedY, nullptr);
}

void TKSAxisElementBinding::SetXAxis(TKSDisplayAxis* axis) {
    Axes.SetAxis(TKSAxisBindings::adX, axis);
}

void TKSAxisElementBinding::SetYAxis(TKSDisplayAxis* axis) {
    Axes.SetAxis(TKSAxisBindings::adY, axis);
}

void TKSAxisElementBinding::RemoveAxis(TKSDisplayAxis& axis) {
    // The axis is half destroyed: it leaves the lists here, not through a call into it.
    if (LinkedX == &axis)
        LinkedX = nullptr;
    if (LinkedY == &axis)
        LinkedY = nullptr;
    // If this call leads back to Relink, the dying axis is no longer linked, so RemoveElement is
    // not called on it.
    Axes.RemoveAxis(&axis);
}

void TKSAxisElementBinding::Relink() {
    Relink(LinkedX, Axes.GetAxis(TKSAxisBindings::adX));
    Relink(LinkedY, Axes.GetAxis(TKSAxisBindings::adY));
}

// The binding holds views; the element list belongs to the display's axis that view is.
void TKSAxisElementBinding::Relink(TKSDisplayAxis*& linked, TKSDisplayView* bound) {
    TKSDisplayAxis* axis = Display.GetAxes().Find(bound);
    // An unchanged axis returns early, which also keeps AddElement from adding this binding twice
    // to the same list.
    if (axis == linked)
        return;
    if (linked)
        linked->RemoveElement(this);
    linked = axis;
    if (axis)
        axis->AddElement(this);
}

TKSOptionalAxesDisplayCollectionItem::TKSOptionalAxesDisplayCollectionItem(TDKCollection& collection)
    : TKSOptionalDisplayCollectionItem(collection), Binding(GetDisplay(), GetLock()) {}

TKSOptionalAxesDisplayCollectionItem::~TKSOptionalAxesDisplayCollectionItem() = default;

const TDKClassProperties& TKSOptionalAxesDisplayCollectionItem::Properties() {
    using T = TKSOptionalAxesDisplayCollectionItem;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSOptionalDisplayCollectionItem>("TKSOptionalAxesDisplayCollectionItem")
            .DefineIntegers("AxisIndex_", &T::ReadAxisIndices, &T::WriteAxisIndices);
    return table;
}

const TDKClassProperties& TKSOptionalAxesCursorDisplayCollectionItem::Properties() {
    using T = TKSOptionalAxesCursorDisplayCollectionItem;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSOptionalAxesDisplayCollectionItem>("TKSOptionalAxesCursorDisplayCollectionItem")
            .Cursor("MouseCursor", &T::GetMouseCursor, &T::SetMouseCursor, 0);
    return table;
}

const TDKClassProperties& TKSDisplayElementPosition::Properties() {
    using T = TKSDisplayElementPosition;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSDisplayElementPosition")
            .Double("X", &T::GetX, &T::SetX, 0.0)
            .Double("Y", &T::GetY, &T::SetY, 0.0);
    return table;
}
