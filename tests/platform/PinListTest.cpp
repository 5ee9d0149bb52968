/*
 * Tests TPWPinList, a named, indexable list of pins with categories, and TPWExtCollection, which
 * gives each collection item pins and lists them in one pin list per slot. The list keeps each pin
 * only once, throws EListError on a bad index, and drops a pin that is destroyed while listed. The
 * collection keeps list order, names and connections matched to its items through add, insert,
 * move, rename and delete.
 */
#include "KSPWStreamPins.h"
#include "PWExtCollection.h"
#include "PWPinList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

// Collects the names in list order so they can be compared with a V.
V Names(const TPWPinList& list) {
    V names;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetName(i));
    return names;
}

TEST(PinListTest, AddRenameSwapRemove) {
    TPWPinList list(nullptr, nullptr, {"Data"});
    TKSPWSinkPin a(nullptr, {dtReal}), b(nullptr, {dtReal}), c(nullptr, {dtReal});
    EXPECT_EQ(list.Add("a", a), 0);
    EXPECT_EQ(list.Add("b", b), 1);
    EXPECT_EQ(list.Add("c", c), 2);
    // Adding a listed pin returns its existing index and keeps its first name, as the later "a"
    // shows.
    EXPECT_EQ(list.Add("again", a), 0) << "a pin is listed once";
    EXPECT_EQ(list.GetCategories(), V{"Data"});

    list.SetName(1, "B");
    // After the rename the names are a, B, c; swapping 0 and 2 gives c, B, a.
    list.Swap(0, 2);
    EXPECT_EQ(Names(list), (V{"c", "B", "a"}));
    EXPECT_EQ(list.IndexOf(&a), 2);
    EXPECT_EQ(list.GetPin(0), &c);

    EXPECT_TRUE(list.Remove(b));
    EXPECT_FALSE(list.Remove(b));
    EXPECT_EQ(Names(list), (V{"c", "a"}));
    EXPECT_EQ(list.IndexOf(&b), -1);

    // After the removal two pins remain, so -1 and 2 are the indexes just outside the range.
    for (auto bad : {-1, 2}) {
        EXPECT_THROW(list.GetPin(bad), EListError);
        EXPECT_THROW(list.SetName(bad, "x"), EListError);
        EXPECT_THROW(list.Swap(0, bad), EListError);
    }
    try {
        list.GetName(5);
        ADD_FAILURE() << "no EListError";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "Index out of range : 5");
    }
}

TEST(PinListTest, DisconnectAndDestroyedPins) {
    TPWPinList list;
    TKSPWRealSourcePin source;
    auto a = std::make_unique<TKSPWSinkPin>(nullptr, std::initializer_list<TPWDataType>{dtReal});
    TKSPWSinkPin b(nullptr, {dtReal});
    list.Add("a", *a);
    list.Add("b", b);
    source.Connect(*a);
    source.Connect(b);

    // Disconnect on the list drops the peers of every listed pin, so the source is left with none.
    list.Disconnect();
    EXPECT_FALSE(source.IsConnected());

    a.reset();
    EXPECT_EQ(Names(list), V{"b"}) << "a destroyed pin leaves the list";

    auto shortList = std::make_unique<TPWPinList>();
    shortList->Add("b", b);
    shortList.reset(); // b must not tell a freed list when it goes
}

// An item with two pins; pin i of each item goes into the i-th pin list given to the collection.
class TChannel : public TDKCollectionItem, public TPWExtCollectionItem {
public:
    using TDKCollectionItem::TDKCollectionItem;
    std::string Name;
    void SetName(const std::string& name) {
        Name = name;
        Changed();
    }
    std::string GetDisplayName() const override { return Name; }

protected:
    std::vector<std::unique_ptr<TPWPin>> CreatePins() override {
        std::vector<std::unique_ptr<TPWPin>> pins;
        pins.push_back(std::make_unique<TKSPWComboRealIntComplexPairedQueuedSinkPin>(this));
        pins.push_back(std::make_unique<TKSPWQueuedIntegerRealSinkPin>(this));
        return pins;
    }
};

class TChannels : public TPWExtCollection {
public:
    // With {&y, &x}, each item's pin 0 is listed in y and pin 1 in x.
    TChannels(TPWPinList& y, TPWPinList& x) : TPWExtCollection(nullptr, {&y, &x}), Y(y) {}
    TChannel* Add() { return static_cast<TChannel*>(TPWExtCollection::Add()); }
    TChannel* Get(int32_t i) { return static_cast<TChannel*>(GetItem(i)); }

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override { return std::make_unique<TChannel>(*this); }
    // Named before its pins are made, after the pins already listed.
    void AfterNewItemCreated(TDKCollectionItem* item) override {
        // The number comes from y's count at this point; e.g. with three channels already listed,
        // the new one is "Channel3".
        static_cast<TChannel*>(item)->Name = "Channel" + std::to_string(Y.GetCount());
        TPWExtCollection::AfterNewItemCreated(item);
    }

private:
    TPWPinList& Y;
};

TEST(ExtCollectionTest, ItemsPinsFollowTheItems) {
    TPWPinList y, x;
    TChannels channels(y, x);
    for (int i = 0; i < 3; ++i)
        channels.Add();
    EXPECT_EQ(Names(y), (V{"Channel0", "Channel1", "Channel2"}));
    EXPECT_EQ(Names(x), Names(y));
    EXPECT_EQ(y.GetPin(1), channels.Get(1)->GetPin(0));
    EXPECT_EQ(x.GetPin(1), channels.Get(1)->GetPin(1));

    // SetName calls Changed, which the test expects to rename the item's entries in the pin lists.
    channels.Get(2)->SetName("Last");
    EXPECT_EQ(Names(x), (V{"Channel0", "Channel1", "Last"}));

    // Move(2, 0) turns Channel0, Channel1, Last into Last, Channel0, Channel1, and both lists
    // follow.
    channels.Move(2, 0);
    EXPECT_EQ(Names(y), (V{"Last", "Channel0", "Channel1"}));
    EXPECT_EQ(Names(x), Names(y));
    channels.Insert(1);
    // y holds three pins at the insert, so the item inserted at index 1 is named Channel3.
    EXPECT_EQ(Names(y), (V{"Last", "Channel3", "Channel0", "Channel1"}));
    for (int32_t k = 0; k < channels.GetCount(); ++k)
        EXPECT_EQ(x.GetPin(k), channels.Get(k)->GetPin(1)) << k;

    TKSPWRealSourcePin source;
    source.Connect(*channels.Get(0)->GetPin(0));
    channels.Delete(0);
    EXPECT_FALSE(source.IsConnected()) << "a deleted item's pins disconnect";
    EXPECT_EQ(Names(y), (V{"Channel3", "Channel0", "Channel1"}));
    channels.Add();
    // After the delete three pins are listed, so the new item is named Channel3 again, duplicating
    // index 0.
    EXPECT_EQ(y.GetName(3), "Channel3") << "names count the listed pins, so they may repeat";
}

} // namespace
