#pragma once
// A collection whose items own pins that come and go with them: each item's pins are registered
// in the collection's pin lists (one pin per list) under the item's display name, at the item's
// position, and follow it when the item is moved, renamed or destroyed. Its items derive from
// TDKCollectionItem and TPWExtCollectionItem.
// Thread contract: that of TDKCollection (structural changes on the UI thread); the pins
// themselves may deliver on any thread.

#include "DKCollection.h"
#include "PWPinList.h"
#include "PWPins.h"

#include <memory>
#include <vector>

// The pin side of an item of a TPWExtCollection, mixed into a TDKCollectionItem class (so that
// items with other bases, such as display items, can own pins).
class TPWExtCollectionItem {
public:
    virtual ~TPWExtCollectionItem() = default;

    // The item's pin registered in the collection's pin list of that index; null before the
    // collection made the pins.
    TPWPin* GetPin(int32_t listIndex) const;

protected:
    TPWExtCollectionItem() = default;

    // Makes the item's pins, one for each pin list of the collection, in the lists' order.
    virtual std::vector<std::unique_ptr<TPWPin>> CreatePins() = 0;
    // Destroys the pins now (they disconnect, leave their lists and wait for deliveries under
    // way). An item whose handlers use its own members calls it first in its destructor.
    void DestroyPins() { Pins.clear(); }

private:
    friend class TPWExtCollection;
    // Destroyed with the item: each pin then disconnects and leaves its list.
    std::vector<std::unique_ptr<TPWPin>> Pins;
};

class TPWExtCollection : public TDKCollection {
public:
    // The pin lists hold only this collection's pins, so that position k of each list is item k's.
    TPWExtCollection(TDKPersistent* owner, std::vector<TPWPinList*> pinLists, IDKLock* lock = nullptr);

    // A changed item renames its pins; a structural change puts the pins in the items' order.
    void Update(TDKCollectionItem* item) override;

protected:
    void AfterNewItemCreated(TDKCollectionItem* item) override;

private:
    // The item's pin side; std::logic_error for an item without one.
    static TPWExtCollectionItem& PinSide(TDKCollectionItem& item);
    void RenamePins(TDKCollectionItem& item);
    void OrderPins();

    std::vector<TPWPinList*> PinLists;
};
