/*
 * Keeps an ordered list of owned items, each holding a pointer back to its collection that it uses
 * for its index, for moving and for reporting changes through Update. Insert, Delete and Move
 * change the list under the lock's change token, then run the hooks and Update(nullptr) after the
 * token is released, while GetItem reads under the read token. Clear and Assign are built from
 * Delete and Add, so their removals and additions pass the same hooks.
 */
#include "DKCollection.h"

#include "DKProperties.h"

#include <algorithm>

TDKCollectionItem::TDKCollectionItem(TDKCollection& collection)
    : TDKPersistent(&collection), Collection(&collection) {}

int32_t TDKCollectionItem::GetIndex() const {
    // A linear search by address; an item no longer in the list gets -1.
    return Collection->IndexOf(this);
}

void TDKCollectionItem::SetIndex(int32_t index) {
    Collection->Move(GetIndex(), index);
}

void TDKCollectionItem::Changed() {
    Collection->Update(this);
}

const TDKClassProperties& TDKNamedCollectionItem::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TDKNamedCollectionItem, TDKCollectionItem>("TDKNamedCollectionItem")
            .String("Name", &TDKNamedCollectionItem::GetName, &TDKNamedCollectionItem::SetName, "");
    return table;
}

void TDKNamedCollectionItem::Assign(const TDKPersistent& source) {
    const auto* named = dynamic_cast<const TDKNamedCollectionItem*>(&source);
    if (!named)
        return TDKCollectionItem::Assign(source);
    SetName(named->GetName());
}

TDKCollection::TDKCollection(TDKPersistent* owner, IDKLock* lock) : TDKPersistent(owner, lock) {}

// Items are destroyed while the collection is still whole, so their destructors may look it up.
TDKCollection::~TDKCollection() {
    DestroyItems();
}

void TDKCollection::DestroyItems() {
    // One pop at a time from the back fixes the order, last item first, and fires no hook or
    // Update.
    while (!Items.empty())
        Items.pop_back();
}

void TDKCollection::CheckIndex(int32_t index, int32_t limit) const {
    // The limit is exclusive: with 3 items, Delete and Move accept 0 to 2, while Insert passes
    // Count + 1 so that 3 appends.
    if (index < 0 || index >= limit)
        throw EListError(index);
}

TDKCollectionItem* TDKCollection::GetItem(int32_t index) const {
    TDKLockToken token = GetLock().ReadToken();
    return GetNoLockItem(index);
}

TDKCollectionItem* TDKCollection::GetNoLockItem(int32_t index) const {
    CheckIndex(index, GetCount());
    return Items[static_cast<size_t>(index)].get();
}

int32_t TDKCollection::IndexOf(const TDKCollectionItem* item) const {
    auto it = std::find_if(Items.begin(), Items.end(), [item](const auto& p) { return p.get() == item; });
    return it == Items.end() ? -1 : static_cast<int32_t>(it - Items.begin());
}

TDKCollectionItem* TDKCollection::Add() {
    return Insert(GetCount());
}

TDKCollectionItem* TDKCollection::Insert(int32_t index) {
    CheckIndex(index, GetCount() + 1);
    TDKCollectionItem* item;
    {
        TDKLockToken token = GetLock().ChangeToken();
        // If CreateItem throws, nothing is inserted and the token is released with the scope.
        std::unique_ptr<TDKCollectionItem> created = CreateItem();
        item = created.get();
        Items.insert(Items.begin() + index, std::move(created));
    }
    NewItemCreated(item);
    AfterNewItemCreated(item);
    Update(nullptr);
    return item;
}

void TDKCollection::Delete(int32_t index) {
    CheckIndex(index, GetCount());
    std::unique_ptr<TDKCollectionItem> removed;
    {
        TDKLockToken token = GetLock().ChangeToken();
        // Ownership leaves the list under the token, but the item is destroyed only after the
        // token is released.
        removed = std::move(Items[static_cast<size_t>(index)]);
        Items.erase(Items.begin() + index);
    }
    removed.reset();
    AfterNewItemDestroyed(index);
    Update(nullptr);
}

void TDKCollection::Move(int32_t from, int32_t to) {
    CheckIndex(from, GetCount());
    CheckIndex(to, GetCount());
    if (from == to)
        return;
    {
        TDKLockToken token = GetLock().ChangeToken();
        auto first = Items.begin();
        // For [a,b,c,d,e], Move(1, 3) rotates b to the end of positions 1 to 3, giving
        // [a,c,d,b,e]; Move(3, 1) gives [a,d,b,c,e].
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else
            std::rotate(first + to, first + from, first + from + 1);
    }
    Update(nullptr);
}

void TDKCollection::Clear() {
    while (GetCount() > 0)
        Delete(GetCount() - 1);
}

void TDKCollection::Assign(const TDKPersistent& source) {
    const auto* other = dynamic_cast<const TDKCollection*>(&source);
    if (!other)
        return TDKPersistent::Assign(source);
    // Without this, Clear would empty the source before its items were copied.
    if (other == this)
        return;
    Clear();
    for (const auto& item : other->Items)
        Add()->Assign(*item);
}

void TDKCollection::Update(TDKCollectionItem* /*item*/) {}
