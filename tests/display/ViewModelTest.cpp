/*
 * Checks how display views sit in view lists, enter and leave the scope's lists with their
 * lifetime, and derive size and visibility from their rectangle. It also checks collection items
 * owned by a display: which mouse calls reach their handlers, which properties are stored, and
 * that an item needs a display. Views and items are built against a fresh TKSScope, so every test
 * starts from the scope's own defaults.
 */
#include "DisplayFixture.h"

#include "display/KSDisplayCollectionItem.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayViewsTest, AddAfterAddBeforeAndReassign) {
    TKSScope scope;
    TTestView a(scope, vaTop, {-1, 10}), b(scope, vaTop, {-1, 10}), c(scope, vaTop, {-1, 10});
    TKSDisplayViews views; // a list of its own, so the scope's views stay out of the way
    views.Add(&a);
    views.Add(&b);
    // Spells the list as letters so that order checks read as one string.
    auto names = [&] {
        std::string s;
        for (TKSDisplayView* v : views)
            s += v == &a ? 'a' : v == &b ? 'b' : 'c';
        return s;
    };
    // AddAfter returns the index the new view takes: after a, at 0, it gets 1.
    EXPECT_EQ(views.AddAfter(&a, &c), 1);
    EXPECT_EQ(names(), "acb");
    views.Remove(&c);
    EXPECT_EQ(views.AddAfter(&b, &c), 2) << "after the last view: appended";
    views.Remove(&c);
    EXPECT_EQ(views.AddAfter(nullptr, &c), 2) << "an existing view not in the list: appended";
    views.Remove(&c);
    EXPECT_EQ(views.AddBefore(&b, &c), 1);
    EXPECT_EQ(names(), "acb");
    views.Remove(&c);
    // With a null anchor AddBefore appends too, at index 2, giving abc.
    EXPECT_EQ(views.AddBefore(nullptr, &c), 2);
    // Reassign moves a from the front to the back, so abc becomes bca.
    views.Reassign(&a);
    EXPECT_EQ(names(), "bca");
    // The list holds three views, so index 3 throws.
    EXPECT_THROW(views.GetItem(3), EListError);
}

TEST(DisplayViewsTest, ViewsEnterAndLeaveTheDisplayLists) {
    TKSScope scope;
    const int32_t views = scope.GetViews().GetCount();
    const int32_t components = scope.GetComponents().GetCount();
    {
        // Constructing a view appends it to both the view and component lists, and its end in the
        // block removes it from both.
        TTestView view(scope, vaLeft, {30, -1});
        EXPECT_EQ(scope.GetViews().GetItem(views), &view);
        EXPECT_EQ(scope.GetComponents().GetItem(components), &view);
    }
    EXPECT_EQ(scope.GetViews().GetCount(), views);
    EXPECT_EQ(scope.GetComponents().GetCount(), components);
}

TEST(DisplayViewTest, SizeAndVisibilityFollowTheRectangle) {
    TKSScope scope;
    TTestView view(scope, vaTop, {-1, 10});
    // Width and height are Right - Left - 1 and Bottom - Top - 1: 110 - 10 - 1 = 99 and 70 - 20 -
    // 1 = 49.
    view.SetDrawRect({10, 20, 110, 70});
    EXPECT_EQ(view.GetWidth(), 99);
    EXPECT_EQ(view.GetHeight(), 49);
    EXPECT_TRUE(view.IsVisible());
    // Left 10 and right 11 give width 0, which makes the view invisible, while the stored
    // rectangle keeps what was set.
    view.SetDrawRect({10, 20, 11, 70});
    EXPECT_EQ(view.GetWidth(), 0);
    EXPECT_FALSE(view.IsVisible());
    EXPECT_EQ(view.GetDrawRect(), TRect{}) << "an invisible view reports an empty rectangle";
    EXPECT_EQ(view.GetStoredRect(), (TRect{10, 20, 11, 70}));
    view.SetDrawRect({10, 20, 110, 70});
    view.SetVisible(false);
    EXPECT_FALSE(view.IsVisible());
    // Vertical swaps the directions: the direction width is the height, 49, and the direction left
    // is the top, 20.
    scope.SetVertical(true);
    EXPECT_EQ(view.GetDirectionWidth(), 49);
    EXPECT_EQ(view.GetDirectionLeft(), 20);
}

// A collection of selectable items owned by a display, as overlay collections are.
class TTestItem : public TKSOptionalDisplayCollectionItem {
public:
    using TKSOptionalDisplayCollectionItem::TKSOptionalDisplayCollectionItem;
};

class TTestItems : public TDKTypedCollection<TTestItem> {
public:
    using TDKTypedCollection::TDKTypedCollection;
};

TEST(DisplayCollectionItemTest, MouseDownFiresClickOnlyForTheLeftButton) {
    TKSScope scope;
    TTestItems items(&scope);
    TTestItem* item = items.Add();
    EXPECT_EQ(&item->GetDisplay(), &scope);
    std::vector<std::string> log;
    item->OnMouseDown = [&](auto* sender, TMouseButton button, TShiftState, float x, float y) {
        EXPECT_EQ(sender, item);
        log.push_back("down" + std::to_string(int(button)) + "@" + std::to_string(int(x)) + "," +
                      std::to_string(int(y)));
    };
    item->OnClick = [&](auto*) { log.push_back("click"); };
    item->OnMouseUp = [&](auto*, TMouseButton, TShiftState, float, float) { log.push_back("up"); };

    // An up with no down before it reaches no handler.
    item->MouseUp(mbLeft, 0, 1, 2);
    EXPECT_TRUE(log.empty()) << "no up without a down";
    item->MouseDown(mbLeft, 0, 3, 4);
    EXPECT_TRUE(item->GetMouseDown());
    item->MouseUp(mbLeft, 0, 3, 4);
    EXPECT_FALSE(item->GetMouseDown());
    // The right button reaches the down handler as button 1 but gives no click.
    item->MouseDown(mbRight, 0, 5, 6);
    EXPECT_EQ(log, (std::vector<std::string>{"down0@3,4", "click", "up", "down1@5,6"}));
}

TEST(DisplayCollectionItemTest, VisibleRepaintsAndDefaultsAreNotStored) {
    TKSScope scope;
    TTestItems items(&scope);
    TTestItem* item = items.Add();
    EXPECT_TRUE(item->IsVisible());
    // Defaults: visible, a red legend pen of 0xFFFF0000, and no pen.
    EXPECT_EQ(item->GetLegendPenColor(), 0xFFFF0000u);
    EXPECT_FALSE(item->GetHasPen());
    item->SetVisible(false);
    EXPECT_FALSE(item->IsVisible());
    // Once changed, Visible is stored; Tag, left at its default, is not.
    EXPECT_TRUE(TTestItem::Properties().Find("Visible")->IsStored(*item));
    EXPECT_FALSE(TTestItem::Properties().Find("Tag")->IsStored(*item));
}

TEST(DisplayCollectionItemTest, ACollectionWithoutDisplayIsRefused) {
    TTestItems items;
    // Add without a display throws and leaves the collection empty.
    EXPECT_THROW(items.Add(), std::logic_error);
    EXPECT_EQ(items.GetCount(), 0);
}

} // namespace
