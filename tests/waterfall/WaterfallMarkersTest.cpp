// The waterfall's marker groups: relative markers scrolling with their buffer, the group palette,
// the polyline through a group's markers (drawn, highlighted and hit), and forms.
#include "DKCanvas.h"
#include "DKForm.h"
#include "KSWaterfall.h"
#include "common/TestImage.h"
#include "display/KSDisplayHighlighting.h"
#include "waterfall/KSWaterfallMarkers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TAlphaColor Black = 0xFF000000;

// Marker groups on a laid-out waterfall, drawn into an image of their own.
struct TMarkerWaterfall {
    TMarkerWaterfall() {
        Waterfall.SetBounds(0, 0, 400, 300);
        QImage image = DKMakeBitmap(400, 300);
        Waterfall.CopyToBitmap(image);
    }
    TKSWaterfallMarkerGroup* AddGroup(std::initializer_list<TKSRealPoint> points) {
        TKSWaterfallMarkerGroup* group = Groups.Add();
        for (TKSRealPoint p : points)
            group->GetMarkers()->Add()->GetPosition()->SetPoint(p);
        return group;
    }
    QImage Draw() {
        QImage image = DKMakeBitmap(400, 300);
        image.fill(Black);
        TDKCanvasImpl canvas(image);
        Groups.Draw(ddpForeground, canvas, Waterfall.GetOverlayRect(), false);
        return image;
    }
    std::vector<double> Xs(const TKSWaterfallMarkerGroup& group) {
        std::vector<double> xs;
        for (const TKSWaterfallMarker* marker : *group.GetMarkers())
            xs.push_back(marker->GetPosition()->GetX());
        return xs;
    }

    TKSWaterfall Waterfall;
    TKSWaterfallMarkerGroups Groups{Waterfall};
};

// Two markers on one row of samples, far apart: a horizontal polyline between them.
struct TLineWaterfall : TMarkerWaterfall {
    TLineWaterfall() {
        Group = AddGroup({{100.0, 250.0}, {400.0, 250.0}});
        Group->GetLine()->SetVisible(true);
        Draw();
        const TPoint a = Group->GetMarkers()->GetItem(0)->GetDrawnPixel();
        const TPoint b = Group->GetMarkers()->GetItem(1)->GetDrawnPixel();
        EXPECT_EQ(a.Y, b.Y);
        EXPECT_GT(b.X - a.X, 40);
        Middle = {(a.X + b.X) / 2, a.Y};
    }
    TKSWaterfallMarkerGroup* Group = nullptr;
    TPoint Middle;
};

} // namespace

// With the history full, every new buffer moves the old ones back by one: a relative marker at
// X = 3 sits on buffer 0 after 3 new buffers and is gone after 4; an absolute one stays.
TEST(WaterfallMarkers, RelativeMarkersScrollWithTheirBufferAbsoluteOnesStay) {
    struct TCase {
        int32_t Shift;
        std::vector<double> Xs, Ys; // of the relative group's markers
    };
    const TCase cases[] = {{3, {0.0, 7.0}, {20.0, 30.0}}, {4, {6.0}, {30.0}}, {0, {3.0, 10.0}, {20.0, 30.0}}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shift);
        TMarkerWaterfall w;
        TKSWaterfallMarkerGroup* relative = w.AddGroup({{3.0, 20.0}, {10.0, 30.0}});
        TKSWaterfallMarkerGroup* absolute = w.AddGroup({{3.0, 20.0}});
        absolute->SetMode(mmAbsolute);
        EXPECT_EQ(relative->GetMode(), mmRelative);
        w.Groups.ScrollBy(c.Shift);
        EXPECT_EQ(w.Xs(*relative), c.Xs);
        std::vector<double> ys;
        for (const TKSWaterfallMarker* marker : *relative->GetMarkers())
            ys.push_back(marker->GetPosition()->GetY());
        EXPECT_EQ(ys, c.Ys);
        EXPECT_EQ(relative->GetAllMarkers().size(), c.Xs.size()) << "a deleted marker left its group";
        EXPECT_EQ(w.Xs(*absolute), std::vector<double>{3.0});
    }
}

TEST(WaterfallMarkers, ClearAllMarkersEmptiesEveryGroup) {
    TMarkerWaterfall w;
    w.AddGroup({{1.0, 1.0}, {2.0, 2.0}});
    w.AddGroup({{3.0, 3.0}});
    w.Groups.ClearAllMarkers();
    ASSERT_EQ(w.Groups.GetCount(), 2);
    EXPECT_EQ(w.Groups.GetItem(0)->GetMarkers()->GetCount(), 0);
    EXPECT_EQ(w.Groups.GetItem(1)->GetMarkers()->GetCount(), 0);
    EXPECT_TRUE(w.Groups.GetItem(0)->GetAllMarkers().empty());
}

// $FF00FFFF stands twice in the palette; it counts as used once it is, so the 14th group takes
// white again. A colour given up is the least used one again.
TEST(WaterfallMarkers, NewGroupsTakeTheLeastUsedPaletteColour) {
    TMarkerWaterfall w;
    const TAlphaColor expected[] = {0xFFFFFFFF, 0xFFD3D3D3, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                    0xFF00FFFF, 0xFFF0FBFF, 0xFF808000, 0xFF800080, 0xFFFF00FF,
                                    0xFF008080, 0xFF000080, 0xFFFF0000, 0xFFFFFFFF};
    for (TAlphaColor colour : expected) {
        TKSWaterfallMarkerGroup* group = w.Groups.Add();
        EXPECT_EQ(group->GetPen()->GetColor(), colour);
        EXPECT_EQ(group->GetBrush()->GetColor(), colour);
    }
    w.Groups.GetItem(1)->GetPen()->SetColor(0xFF0000FF);
    EXPECT_EQ(w.Groups.Add()->GetPen()->GetColor(), 0xFFD3D3D3u);
}

// The polyline is hit within 3 pixels; the group answers without a marker then. A marker keeps
// answering as itself; a hidden line or group is not hit.
TEST(WaterfallMarkers, PolylineHitWithinThreePixels) {
    TLineWaterfall w;
    TKSBasicDisplayMarker* marker = nullptr;
    struct TCase {
        TPoint Offset;
        bool Hit;
    };
    const TCase cases[] = {
        {{0, 0}, true}, {{0, -3}, true}, {{0, 3}, true}, {{0, -4}, false}, {{0, 4}, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Offset.Y);
        const TKSDisplayMarkerGroup* hit =
            w.Groups.HitTest(w.Middle.X + c.Offset.X, w.Middle.Y + c.Offset.Y, marker);
        EXPECT_EQ(hit, c.Hit ? w.Group : nullptr);
        EXPECT_EQ(marker, nullptr);
    }
    // The line does not go on beyond the last marker.
    const TPoint end = w.Group->GetMarkers()->GetItem(1)->GetDrawnPixel();
    EXPECT_EQ(w.Groups.HitTest(end.X + 10, end.Y, marker), nullptr);

    EXPECT_EQ(w.Groups.HitTest(end.X, end.Y, marker), w.Group);
    EXPECT_EQ(marker, w.Group->GetMarkers()->GetItem(1));

    w.Group->GetLine()->SetVisible(false);
    EXPECT_EQ(w.Groups.HitTest(w.Middle.X, w.Middle.Y, marker), nullptr);
    w.Group->GetLine()->SetVisible(true);
    w.Group->SetVisible(false);
    EXPECT_EQ(w.Groups.HitTest(w.Middle.X, w.Middle.Y, marker), nullptr);
}

// The line in the group's colour or its own, with its width; highlighted, a 3-pixel band in the
// markers' highlight colour lies under it.
TEST(WaterfallMarkers, PolylineDrawnInItsColourOverTheHighlight) {
    TLineWaterfall w;
    const TPoint m = w.Middle;
    const TAlphaColor points = w.Group->GetPen()->GetColor();
    const auto column = [&](const QImage& image) {
        return std::vector<TAlphaColor>{
            TAlphaColor(image.pixel(m.X, m.Y - 2)), TAlphaColor(image.pixel(m.X, m.Y - 1)),
            TAlphaColor(image.pixel(m.X, m.Y)), TAlphaColor(image.pixel(m.X, m.Y + 1)),
            TAlphaColor(image.pixel(m.X, m.Y + 2))};
    };
    using C = std::vector<TAlphaColor>;
    EXPECT_EQ(column(w.Draw()), (C{Black, Black, points, Black, Black}));

    w.Group->GetLine()->SetUsePointsColor(false);
    w.Group->GetLine()->SetColor(0xFF0000FF);
    EXPECT_EQ(column(w.Draw()), (C{Black, Black, 0xFF0000FF, Black, Black}));

    const TAlphaColor highlight = w.Waterfall.GetHighlighting()->GetMarkers()->GetColor();
    ASSERT_NE(highlight, 0xFF0000FFu);
    w.Group->SetHighlighted(true);
    ASSERT_TRUE(w.Group->GetHighlighted());
    EXPECT_EQ(column(w.Draw()), (C{Black, highlight, 0xFF0000FF, highlight, Black}));

    w.Group->SetHighlighted(false);
    w.Group->GetLine()->SetWidth(3);
    EXPECT_EQ(column(w.Draw()), (C{Black, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, Black}));

    w.Group->GetLine()->SetVisible(false);
    EXPECT_EQ(column(w.Draw()), (C{Black, Black, Black, Black, Black}));
}

namespace {

// A form root that holds marker groups, as the waterfall will publish them.
class TGroupsForm : public TDKPersistent {
public:
    static const TDKClassProperties& Properties() {
        static const TDKClassProperties table = TDKPropertiesOf<TGroupsForm, TDKPersistent>("TGroupsForm")
                                                    .Collection("MarkerGroups", &TGroupsForm::GetGroups);
        return table;
    }
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TGroupsForm(TKSWaterfallMarkerGroups& groups) : Groups(groups) {}
    TKSWaterfallMarkerGroups* GetGroups() const { return &Groups; }

private:
    TKSWaterfallMarkerGroups& Groups;
};

} // namespace

TEST(WaterfallMarkers, FormRoundTripWithLineModeAndMarkers) {
    TMarkerWaterfall w;
    TKSWaterfallMarkerGroup* first = w.AddGroup({{3.0, 20.0}, {10.5, 30.0}});
    first->SetMode(mmAbsolute);
    first->GetLine()->SetVisible(true);
    first->GetLine()->SetUsePointsColor(false);
    first->GetLine()->SetColor(0xFF123456);
    first->GetLine()->SetWidth(2);
    w.AddGroup({{7.0, 8.0}});
    const std::string form = DKWriteForm(TGroupsForm(w.Groups), "Groups1");
    EXPECT_NE(form.find("mmAbsolute"), std::string::npos) << form;

    TMarkerWaterfall copy;
    TGroupsForm root(copy.Groups);
    DKReadForm(form, root);
    copy.Groups.PopulateLinks();
    EXPECT_EQ(DKWriteForm(root, "Groups1"), form);
    ASSERT_EQ(copy.Groups.GetCount(), 2);
    const TKSWaterfallMarkerGroup& read = *copy.Groups.GetItem(0);
    EXPECT_EQ(read.GetMode(), mmAbsolute);
    EXPECT_TRUE(read.GetLine()->GetVisible());
    EXPECT_FALSE(read.GetLine()->GetUsePointsColor());
    EXPECT_EQ(read.GetLine()->GetColor(), 0xFF123456u);
    EXPECT_EQ(read.GetLine()->GetWidth(), 2);
    EXPECT_EQ(copy.Xs(read), (std::vector<double>{3.0, 10.5}));
    EXPECT_EQ(read.GetMarkers()->GetItem(1)->GetXAxis(), copy.Waterfall.GetXAxisAt(0));
    EXPECT_EQ(copy.Groups.GetItem(1)->GetMode(), mmRelative);
    EXPECT_EQ(copy.Groups.GetItem(1)->GetPen()->GetColor(), 0xFFD3D3D3u);
}
