/*
 * Tests a typed collection of named items: ordering under add, insert, delete and move, the
 * notification hooks and the order they fire in, range errors, enumeration both ways, the shared
 * lock, and clear and assign. Two helpers do the recording. A collection subclass logs every hook
 * call together with the item's index at that moment. An item subclass logs its own name into a
 * test-owned vector when it is destroyed.
 */
#include "DKCollection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An item that reports its own destruction. It does so only for tests that point DestroyedLog at a
// vector.
class TTestItem : public TDKNamedCollectionItem {
public:
    explicit TTestItem(TDKCollection& c) : TDKNamedCollectionItem(c) {}
    // This runs before the base destructor, so GetName still returns the item's name.
    ~TTestItem() override {
        if (DestroyedLog)
            DestroyedLog->push_back(GetName());
    }
    // Null means the item records nothing. A vector it points to must outlive the item.
    std::vector<std::string>* DestroyedLog = nullptr;
};

// Records every notification with the item's position at that moment.
class TTestCollection : public TDKTypedCollection<TTestItem> {
public:
    using TDKTypedCollection::TDKTypedCollection;
    std::vector<std::string> Log;

protected:
    void NewItemCreated(TDKCollectionItem* item) override {
        Log.push_back("new@" + std::to_string(item->GetIndex()));
    }
    void AfterNewItemCreated(TDKCollectionItem* item) override {
        Log.push_back("after@" + std::to_string(item->GetIndex()));
    }
    void AfterNewItemDestroyed(int32_t index) override {
        Log.push_back("destroyed@" + std::to_string(index));
    }
    void Update(TDKCollectionItem* item) override {
        // A null item is logged as a bare "update". An item is logged with its display name, so
        // the log shows which SetName caused the update.
        Log.push_back(item ? "update:" + item->GetDisplayName() : "update");
    }
};

// Walks the collection with range-for, which yields TTestItem pointers in index order.
std::vector<std::string> Names(const TTestCollection& c) {
    std::vector<std::string> names;
    for (TTestItem* item : c)
        names.push_back(item->GetName());
    return names;
}

// Each Add and SetName here also writes to Log.
void FillABCD(TTestCollection& c) {
    for (const char* name : {"a", "b", "c", "d"})
        c.Add()->SetName(name);
}

using V = std::vector<std::string>;

TEST(CollectionTest, AddInsertDeleteKeepOrderAndNotify) {
    TTestCollection c;
    c.Add()->SetName("a");
    c.Add()->SetName("c");
    c.Insert(1)->SetName("b");
    EXPECT_EQ(Names(c), (V{"a", "b", "c"}));
    // Each Add logs new, after and a bare update, then SetName logs a named update. Insert(1) logs
    // new@1, so the hooks already see the item at its final index.
    EXPECT_EQ(c.Log, (V{"new@0", "after@0", "update", "update:a", "new@1", "after@1", "update", "update:c",
                        "new@1", "after@1", "update", "update:b"}));

    // Clears the log so that only what Delete causes is checked below.
    c.Log.clear();
    std::vector<std::string> destroyed;
    c.GetItem(1)->DestroyedLog = &destroyed;
    c.Delete(1);
    EXPECT_EQ(Names(c), (V{"a", "c"}));
    EXPECT_EQ(destroyed, (V{"b"}));
    // The destroyed hook receives the index the item had, here 1, followed by a bare update.
    EXPECT_EQ(c.Log, (V{"destroyed@1", "update"}));
}

TEST(CollectionTest, MoveAndSetIndex) {
    struct Case {
        int32_t from, to;
        V expected;
    };
    // Move takes the item out and puts it back at the target index. For 0 to 3, taking a out
    // leaves b c d, and placing it at 3 gives b c d a. For 2 to 2 nothing changes.
    const Case cases[] = {
        {0, 3, {"b", "c", "d", "a"}},
        {3, 0, {"d", "a", "b", "c"}},
        {1, 2, {"a", "c", "b", "d"}},
        {2, 2, {"a", "b", "c", "d"}},
    };
    for (const Case& k : cases) {
        TTestCollection c;
        FillABCD(c);
        c.Move(k.from, k.to);
        EXPECT_EQ(Names(c), k.expected) << k.from << "->" << k.to;
    }
    TTestCollection c;
    FillABCD(c);
    TTestItem* a = c.GetItem(0);
    // SetIndex(2) acts like Move(0, 2): taking a out leaves b c d, and placing it at 2 gives b c a
    // d.
    a->SetIndex(2);
    EXPECT_EQ(a->GetIndex(), 2);
    EXPECT_EQ(c.IndexOf(a), 2);
    EXPECT_EQ(Names(c), (V{"b", "c", "a", "d"}));
}

TEST(CollectionTest, IndexThatNamesNothingThrowsListError) {
    TTestCollection c;
    FillABCD(c);
    const int32_t count = c.GetCount();
    // The bad indexes are -1, the count 4 and 14. The message carries the bad value, for example
    // "Index out of range : 4".
    for (int32_t bad : {-1, count, count + 10}) {
        try {
            c.GetItem(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(std::string(e.what()), "Index out of range : " + std::to_string(bad));
        }
        EXPECT_THROW(c.GetNoLockItem(bad), EListError);
        EXPECT_THROW(c.Delete(bad), EListError);
        // Move checks the destination index as well as the source.
        EXPECT_THROW(c.Move(0, bad), EListError);
    }
    // Insert accepts the count, which appends, but rejects anything past it.
    EXPECT_THROW(c.Insert(count + 1), EListError);
    EXPECT_NO_THROW(c.Insert(count));
    EXPECT_EQ(c.GetCount(), count + 1);
    EXPECT_EQ(c.IndexOf(nullptr), -1);
}

TEST(CollectionTest, EnumerationBothWays) {
    TTestCollection c;
    FillABCD(c);
    V back;
    for (TTestItem* item : c.GetReverse())
        back.push_back(item->GetName());
    EXPECT_EQ(back, (V{"d", "c", "b", "a"}));

    V forward, backward;
    c.ForEach([&](TTestItem* item) { forward.push_back(item->GetName()); });
    c.ForEachBack([&](TTestItem* item) { backward.push_back(item->GetName()); });
    EXPECT_EQ(forward, (V{"a", "b", "c", "d"}));
    EXPECT_EQ(backward, back);
}

TEST(CollectionTest, ItemsShareTheCollectionsLockAndClearDestroysAll) {
    TDKLock lock;
    TTestCollection c(nullptr, &lock);
    TTestItem* item = c.Add();
    EXPECT_EQ(&item->GetLock(), &lock);
    EXPECT_EQ(item->GetCollection(), &c);

    std::vector<std::string> destroyed;
    for (const char* name : {"x", "y"}) {
        TTestItem* added = c.Add();
        added->SetName(name);
        added->DestroyedLog = &destroyed;
    }
    // Only x and y log destruction, and in reverse order. Clear destroys items from the last index
    // back.
    c.Clear();
    EXPECT_EQ(c.GetCount(), 0);
    EXPECT_EQ(destroyed, (V{"y", "x"}));
}

TEST(CollectionTest, AssignCopiesItemsInOrder) {
    TTestCollection source;
    FillABCD(source);
    TTestCollection target;
    target.Add()->SetName("old");
    // Assign replaces the target's items, so "old" is gone and the names match the source in
    // order.
    target.Assign(source);
    EXPECT_EQ(Names(target), Names(source));
}

} // namespace
