/*
 * Table-driven checks of RecalculateViewRects on a 400 x 300 scope. Each case builds TTestViews
 * with an alignment, default size, offsets, visibility and axis flag, moves the data view to the
 * end as client, and compares every stored rectangle. Views take their strip from the remaining
 * rectangle in collection order, and the data view gets what is left. The begin and end offsets of
 * an edge view can narrow the client further. In vertical mode, axis-like views switch edges and
 * use the other component of their size.
 */
#include "DisplayFixture.h"

#include "display/KSDisplayTitle.h"
#include "scope/KSScopeDataView.h"

#include "scope/KSScopeLegendView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Size holds a width and a height; -1 marks the component the edge does not use, and a -1 along
// the edge's own direction gives a strip of zero thickness.
struct TViewSetup {
    TKSViewAlign Align;
    TPoint Size;
    int32_t OffsetBegin = 0;
    int32_t OffsetEnd = 0;
    bool Visible = true;
    bool AxisLike = false;
};

struct TLayoutCase {
    const char* Name;
    std::vector<TViewSetup> Views; // placed before the data view, after the (hidden) title
    bool Vertical;
    // Example "all four edges": left 40 leaves x 40..400, right 30 leaves x 40..370, bottom 25
    // leaves y 0..275, so the client is {40, 0, 370, 275}.
    std::vector<TRect> Expected; // the views' stored rectangles, then the data view's
};

// A 400 x 300 scope without title band, with the given views made before its data view.
TEST(LayoutTest, ViewsDivideThePlot) {
    const std::vector<TLayoutCase> cases = {
        {"two top views stack, first nearest the edge",
         {{vaTop, {-1, 20}}, {vaTop, {-1, 30}}},
         false,
         {{0, 0, 400, 20}, {0, 20, 400, 50}, {0, 50, 400, 300}}},
        {"all four edges",
         {{vaLeft, {40, -1}}, {vaRight, {30, -1}}, {vaBottom, {-1, 25}}},
         false,
         {{0, 0, 40, 300}, {370, 0, 400, 300}, {40, 275, 370, 300}, {40, 0, 370, 275}}},
        {"a hidden view keeps the remaining rectangle and takes no room",
         {{vaTop, {-1, 20}, 0, 0, false}, {vaTop, {-1, 30}}},
         false,
         {{0, 0, 400, 300}, {0, 0, 400, 30}, {0, 30, 400, 300}}},
        {"a bottom axis's begin offset moves the client's left edge",
         {{vaBottom, {-1, 30}, 20, 15}},
         false,
         {{0, 270, 400, 300}, {20, 0, 385, 270}}},
        {"an offset smaller than a left view changes nothing",
         {{vaLeft, {50, -1}}, {vaBottom, {-1, 30}, 20, 0}},
         false,
         {{0, 0, 50, 300}, {50, 270, 400, 300}, {50, 0, 400, 270}}},
        {"left and right offsets limit the client's top and bottom",
         {{vaLeft, {50, -1}, 10, 12}},
         false,
         {{0, 0, 50, 300}, {50, 10, 400, 288}}},
        {"vertical: a bottom axis goes left, a left axis goes bottom",
         {{vaBottom, {35, 25}, 0, 0, true, true}, {vaLeft, {45, 55}, 0, 0, true, true}},
         true,
         {{0, 0, 35, 300}, {35, 245, 400, 300}, {35, 0, 400, 245}}},
        {"vertical: top and right axes go right and top",
         {{vaTop, {35, 25}, 0, 0, true, true}, {vaRight, {45, 55}, 0, 0, true, true}},
         true,
         {{365, 0, 400, 300}, {0, 0, 365, 55}, {0, 55, 365, 300}}},
        {"a sized view keeps its edge when vertical",
         {{vaTop, {35, 25}}},
         true,
         {{0, 0, 400, 25}, {0, 25, 400, 300}}},
        {"a height of -1 at the top takes no room",
         {{vaTop, {120, -1}}, {vaTop, {-1, 20}}},
         false,
         {{0, 0, 400, 0}, {0, 0, 400, 20}, {0, 20, 400, 300}}},
    };
    for (const TLayoutCase& c : cases) {
        TKSScope scope;
        HideSideViews(scope);
        scope.SetBounds(0, 0, 400, 300);
        scope.GetTitle()->SetVisible(false);
        scope.SetVertical(c.Vertical);
        std::vector<std::unique_ptr<TTestView>> views;
        for (const TViewSetup& setup : c.Views) {
            views.push_back(std::make_unique<TTestView>(scope, setup.Align, setup.Size, setup.AxisLike));
            views.back()->OffsetBegin = setup.OffsetBegin;
            views.back()->OffsetEnd = setup.OffsetEnd;
            views.back()->SetVisible(setup.Visible);
        }
        // The data view is the client and comes last, as in a scope made with these views.
        scope.GetViews().Reassign(scope.GetDataView());
        scope.RecalculateViewRects();
        // Asserted per case, so a malformed table row stops before indexing past Expected.
        ASSERT_EQ(c.Expected.size(), views.size() + 1) << c.Name;
        for (size_t i = 0; i < views.size(); ++i)
            EXPECT_EQ(views[i]->GetStoredRect(), c.Expected[i]) << c.Name << ", view " << i;
        EXPECT_EQ(scope.GetDataView()->GetStoredRect(), c.Expected.back()) << c.Name << ", data view";
    }
}

// A view made after the data view is laid out after the client, so neither its 60-pixel width nor
// its offset of 40 narrows the client; it still gets its full-height strip.
TEST(LayoutTest, ViewsAfterTheClientDoNotNarrowIt) {
    TKSScope scope;
    HideSideViews(scope);
    scope.SetBounds(0, 0, 400, 300);
    scope.GetTitle()->SetVisible(false);
    TTestView late(scope, vaLeft, {60, -1});
    late.OffsetBegin = 40;
    scope.RecalculateViewRects();
    EXPECT_EQ(scope.GetDataView()->GetStoredRect(), (TRect{0, 0, 400, 300}));
    EXPECT_EQ(late.GetStoredRect(), (TRect{0, 0, 60, 300}));
}

// PaintScreen lays out only when a recalc is pending: hiding the title sets the flag, the second
// paint moves the data view, and the flag is cleared afterwards.
TEST(LayoutTest, RunsOnlyWhenPending) {
    TKSScope scope;
    HideSideViews(scope);
    PaintScreen(scope);
    const TRect before = scope.GetDataView()->GetStoredRect();
    scope.GetTitle()->SetVisible(false); // pending again
    PaintScreen(scope);
    EXPECT_NE(scope.GetDataView()->GetStoredRect(), before);
    EXPECT_FALSE(scope.GetRecalcPending());
}

} // namespace
