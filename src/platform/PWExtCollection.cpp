/*
 * Keeps each collection item's pins in the collection's pin lists, one pin per list, named after
 * the item and ordered as the items are. A new item gets its pins from CreatePins, and they are
 * appended to every list. Update then either renames an item's pins or, for a null item, swaps the
 * pins into the items' positions.
 */
#include "PWExtCollection.h"

#include <stdexcept>

TPWPin* TPWExtCollectionItem::GetPin(int32_t listIndex) const {
    // Out-of-range indices, including any index before the pins exist, give null.
    if (listIndex < 0 || listIndex >= static_cast<int32_t>(Pins.size()))
        return nullptr;
    return Pins[size_t(listIndex)].get();
}

TPWExtCollection::TPWExtCollection(TDKPersistent* owner, std::vector<TPWPinList*> pinLists, IDKLock* lock)
    : TDKCollection(owner, lock), PinLists(std::move(pinLists)) {}

TPWExtCollectionItem& TPWExtCollection::PinSide(TDKCollectionItem& item) {
    if (auto* ext = dynamic_cast<TPWExtCollectionItem*>(&item))
        return *ext;
    throw std::logic_error("The items of a TPWExtCollection must derive from TPWExtCollectionItem");
}

// The pins are appended; the Update(nullptr) that every insertion ends with moves them into place.
void TPWExtCollection::AfterNewItemCreated(TDKCollectionItem* item) {
    TPWExtCollectionItem& ext = PinSide(*item);
    ext.Pins = ext.CreatePins();
    // The count check keeps Pins[i] paired with PinLists[i] in RenamePins and OrderPins.
    if (ext.Pins.size() != PinLists.size())
        throw std::logic_error("TPWExtCollectionItem::CreatePins must make one pin per pin list");
    for (size_t i = 0; i < PinLists.size(); ++i)
        PinLists[i]->Add(item->GetDisplayName(), *ext.Pins[i]);
}

void TPWExtCollection::Update(TDKCollectionItem* item) {
    if (item)
        RenamePins(*item);
    else
        OrderPins();
}

void TPWExtCollection::RenamePins(TDKCollectionItem& item) {
    const TPWExtCollectionItem& ext = PinSide(item);
    for (size_t i = 0; i < ext.Pins.size(); ++i) {
        TPWPinList& list = *PinLists[i];
        // A pin missing from its list is skipped.
        const int32_t index = list.IndexOf(ext.Pins[i].get());
        if (index >= 0)
            list.SetName(index, item.GetDisplayName());
    }
}

void TPWExtCollection::OrderPins() {
    // Items are walked in order, and each pin is swapped to position k. Positions below k are
    // already settled, so one pass orders each list. Example: if items A and B have pins at
    // positions 1 and 0, k = 0 swaps them.
    for (int32_t k = 0; k < GetCount(); ++k) {
        const TPWExtCollectionItem& item = PinSide(*GetNoLockItem(k));
        for (size_t i = 0; i < item.Pins.size(); ++i) {
            const int32_t at = PinLists[i]->IndexOf(item.Pins[i].get());
            if (at >= 0 && at != k)
                PinLists[i]->Swap(at, k);
        }
    }
}
