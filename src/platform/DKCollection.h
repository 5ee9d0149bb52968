#pragma once
// Owned, ordered collections of persistent items.
// Thread contract: structural changes on the UI thread under the change token; item access by
// index takes the read token (GetNoLockItem does not).

#include "DKPersistent.h"
#include "DKTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDKCollection;

// An item of a collection: owned by it, which knows its index and hears its changes.
class TDKCollectionItem : public TDKPersistent {
public:
    explicit TDKCollectionItem(TDKCollection& collection);

    TDKCollection* GetCollection() const { return Collection; }
    int32_t GetIndex() const;
    // Moves the item to another position of its collection.
    void SetIndex(int32_t index);
    virtual std::string GetDisplayName() const { return {}; }

protected:
    // The change action of item setters: tells the collection which item changed.
    void Changed();
    auto ChangeAction() {
        return [this] { Changed(); };
    }

private:
    TDKCollection* Collection;
};

// An item with a Name, the text its collection lists it by.
class TDKNamedCollectionItem : public TDKCollectionItem {
public:
    using TDKCollectionItem::TDKCollectionItem;

    // Publishes Name (default empty).
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    const std::string& GetName() const { return Name; }
    void SetName(const std::string& value) { GetSetter().Setter(Name, value, ChangeAction()); }
    std::string GetDisplayName() const override { return Name; }
    void Assign(const TDKPersistent& source) override;

private:
    std::string Name;
};

// The ordered items a collection owns (Add, GetItem, Delete, Clear); changes notify the owner.
class TDKCollection : public TDKPersistent {
public:
    explicit TDKCollection(TDKPersistent* owner = nullptr, IDKLock* lock = nullptr);
    ~TDKCollection() override;

    int32_t GetCount() const { return static_cast<int32_t>(Items.size()); }
    TDKCollectionItem* GetItem(int32_t index) const;
    TDKCollectionItem* GetNoLockItem(int32_t index) const;
    int32_t IndexOf(const TDKCollectionItem* item) const;

    TDKCollectionItem* Add();
    TDKCollectionItem* Insert(int32_t index);
    void Delete(int32_t index);
    void Move(int32_t from, int32_t to);
    void Clear();

    // Makes this collection hold items like those of the source, in the same order.
    void Assign(const TDKPersistent& source) override;

    // Called by an item's change action; null means the whole collection changed.
    virtual void Update(TDKCollectionItem* item);

protected:
    virtual std::unique_ptr<TDKCollectionItem> CreateItem() = 0;

    // Notifications, in order: the item exists and is in the list; then the reaction hook that
    // derived collections (pins, palettes) use; after removal, the item is already destroyed.
    virtual void NewItemCreated(TDKCollectionItem* /*item*/) {}
    virtual void AfterNewItemCreated(TDKCollectionItem* /*item*/) {}
    virtual void AfterNewItemDestroyed(int32_t /*index*/) {}

    const std::vector<std::unique_ptr<TDKCollectionItem>>& GetItems() const { return Items; }
    // Destroys the items, last first, without notifications. A derived collection whose items
    // reach it from their destructors calls this in its own destructor, while it is still whole.
    void DestroyItems();

private:
    void CheckIndex(int32_t index, int32_t limit) const;

    std::vector<std::unique_ptr<TDKCollectionItem>> Items;
};

// A collection of items of one class T (T is constructed from the collection). Base is
// TDKCollection or a collection class derived from it that adds behaviour (pins that follow items).
template <class T, class Base = TDKCollection> class TDKTypedCollection : public Base {
public:
    using Base::Base;
    using ItemType = T;

    // The items as T*, for range-for over the collection.
    template <class ListIterator> class Iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(ListIterator it) : It(it) {}
        T* operator*() const { return static_cast<T*>(It->get()); }
        Iterator& operator++() {
            ++It;
            return *this;
        }
        Iterator operator++(int) {
            Iterator copy = *this;
            ++It;
            return copy;
        }
        bool operator==(const Iterator&) const = default;

    private:
        ListIterator It{};
    };
    using iterator = Iterator<std::vector<std::unique_ptr<TDKCollectionItem>>::const_iterator>;
    using reverse_iterator =
        Iterator<std::vector<std::unique_ptr<TDKCollectionItem>>::const_reverse_iterator>;

    // The items from the last to the first (Reversed()).
    struct ReverseRange {
        const TDKTypedCollection* Collection;
        reverse_iterator begin() const { return reverse_iterator(Collection->GetItems().crbegin()); }
        reverse_iterator end() const { return reverse_iterator(Collection->GetItems().crend()); }
    };

    T* Add() { return static_cast<T*>(TDKCollection::Add()); }
    T* Insert(int32_t index) { return static_cast<T*>(TDKCollection::Insert(index)); }
    T* GetItem(int32_t index) const { return static_cast<T*>(TDKCollection::GetItem(index)); }
    T* GetNoLockItem(int32_t index) const { return static_cast<T*>(TDKCollection::GetNoLockItem(index)); }

    iterator begin() const { return iterator(this->GetItems().cbegin()); }
    iterator end() const { return iterator(this->GetItems().cend()); }
    ReverseRange GetReverse() const { return {this}; }

    template <class F> void ForEach(F&& action) const {
        for (T* item : *this)
            action(item);
    }
    template <class F> void ForEachBack(F&& action) const {
        for (T* item : GetReverse())
            action(item);
    }

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override {
        if constexpr (std::is_constructible_v<T, TDKCollection&>)
            return std::make_unique<T>(*this);
        else
            throw std::logic_error("This collection's item class needs its own CreateItem");
    }
};
