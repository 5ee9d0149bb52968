// Cursors: where their lines fall, how they are drawn, hit, dragged by real mouse input, stored in
// forms, bound to axes, and what happens to them when what they name goes away.
#include "DKCanvas.h"
#include "DKForm.h"
#include "axes/KSScopeAxes.h"
#include "channels/KSChannelData.h"
#include "common/TestImage.h"
#include "common/TestScope.h"
#include "display/KSDefaultColors.h"
#include "display/KSDisplayHighlighting.h"
#include "display/KSDisplayPersistent.h"
#include "overlays/KSCursorChannelLink.h"
#include "overlays/KSCursorLink.h"
#include "scope/KSScopeDataView.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TAlphaColor CursorColor = 0xFFFF00FF;

// A 400 x 300 scope with X fixed to 0 ... 10 and Y to 0 ... 100.
struct TCursorScope : TTestScope {
    TCursorScope() : TTestScope(400, 300) {
        FixX(0.0, 10.0);
        FixY(0.0, 100.0);
    }
    TKSScopeCursor* AddCursor(TKSDisplayCursorKind kind, double x, double y = 0.0) {
        TKSScopeCursor* cursor = Scope.GetCursors()->Add();
        cursor->SetKind(kind);
        cursor->SetColor(CursorColor);
        cursor->GetPosition()->SetX(x);
        cursor->GetPosition()->SetY(y);
        return cursor;
    }
    TRect Overlay() const { return Scope.GetOverlayRect(); }
    int32_t ColumnOf(double x) const {
        return KSCursorVPixel(KSCursorAxisScale(*Scope.GetXAxis(), true), x, Overlay(), false);
    }
    int32_t RowOf(double y) const {
        return KSCursorHPixel(KSCursorAxisScale(*Scope.GetYAxis(), false), y, Overlay(), false);
    }
};

// Column x, or row y, of the overlay rectangle r (its last row included).
int32_t CountInColumn(const QImage& image, int32_t x, const TRect& r, TAlphaColor colour) {
    return CountColour(image, {x, r.Top, x + 1, r.Bottom + 1}, colour);
}

int32_t CountInRow(const QImage& image, int32_t y, const TRect& r, TAlphaColor colour) {
    return CountColour(image, {r.Left, y, r.Right, y + 1}, colour);
}

} // namespace

TEST(CursorGeometry, ValueToPixel) {
    const TRect r{10, 20, 110, 220}; // 100 wide, 200 high
    struct TCase {
        const char* What;
        bool VLine;
        TKSCursorScale Scale;
        bool Vertical;
        double Value;
        int32_t Pixel;
    };
    const TCase cases[] = {
        {"linear X over width - 1", true, {0, 10, false, 1, false}, false, 5, 10 + 50},
        {"linear X in a vertical display runs down", true, {0, 10, false, 1, false}, true, 5, 20 + 100},
        {"log X: the axis factor is negated", true, {0, 99, true, -49.5, false}, false, 9, 10 + 50},
        {"empty X range counts 1e-5 wide", true, {3, 3, false, 1, false}, false, 3, 10},
        {"linear Y from the top", false, {0, 100, false, 1, false}, false, 25, 20 + 150},
        {"reversed Y from the top", false, {0, 100, false, 1, true}, false, 25, 20 + 50},
        {"Y in a vertical display runs across", false, {0, 100, false, 1, false}, true, 25, 10 + 75},
        {"log Y", false, {0, 99, true, 100, false}, false, 9, 20 + 100},
        {"empty Y range", false, {5, 5, false, 1, false}, false, 5, 20},
    };
    for (const TCase& c : cases) {
        const int32_t pixel = c.VLine ? KSCursorVPixel(c.Scale, c.Value, r, c.Vertical)
                                      : KSCursorHPixel(c.Scale, c.Value, r, c.Vertical);
        EXPECT_EQ(pixel, c.Pixel) << c.What;
    }
    // A line dropped at a pixel is drawn on it.
    for (const TCase& c : cases)
        for (int32_t p : {c.Pixel - 7, c.Pixel, c.Pixel + 5}) {
            const double v = c.VLine ? KSCursorVValue(c.Scale, p, r, c.Vertical)
                                     : KSCursorHValue(c.Scale, p, r, c.Vertical);
            EXPECT_EQ(c.VLine ? KSCursorVPixel(c.Scale, v, r, c.Vertical)
                              : KSCursorHPixel(c.Scale, v, r, c.Vertical),
                      p)
                << c.What;
        }
    // An empty X range is drawn over [min - 1, max + 1].
    TCursorScope s;
    s.FixX(4.0, 4.0);
    const TKSCursorScale x = KSCursorAxisScale(*s.Scope.GetXAxis(), true);
    EXPECT_LT(x.Min, x.Max);
}

TEST(CursorDrawing, LineStaysInViewDottedOrLeavesIt) {
    TCursorScope s;
    s.AddCursor(ckVertical, 5.0);
    TRect r = s.Overlay();
    QImage image = s.Render();
    // Solid from one below the top to the last row of the overlay rectangle.
    EXPECT_EQ(CountInColumn(image, s.ColumnOf(5.0), r, CursorColor), r.Bottom - r.Top - 1);

    // Beyond the zoomed window: dotted on the right edge, or not drawn at all.
    s.X().ZoomTo(0.0, 4.0);
    s.Layout();
    r = s.Overlay();
    image = s.Render();
    const int32_t dots = CountInColumn(image, r.Right - 1, r, CursorColor);
    EXPECT_GT(dots, 10);
    EXPECT_LT(dots, r.Bottom - r.Top - 10);
    s.Scope.SetCursorsStayInView(false);
    image = s.Render();
    EXPECT_EQ(CountColour(image, s.Scope.GetDataViewRect(), CursorColor), 0);
}

TEST(CursorDrawing, LegendHighlightShowsBothLinesOfACrossHair) {
    TCursorScope s;
    TKSScopeCursor* cursor = s.AddCursor(ckBoth, 5.0, 50.0);
    const TAlphaColor highlight = s.Scope.GetHighlighting()->GetCursors()->GetColor();
    const TRect r = s.Overlay();
    EXPECT_EQ(CountInColumn(s.Render(), s.ColumnOf(5.0) - 1, r, highlight), 0);
    cursor->SetHighlighted(true);
    EXPECT_TRUE(cursor->GetHighlighted());
    const QImage image = s.Render();
    // The 3-pixel highlight shows beside each 1-pixel line.
    EXPECT_GT(CountInColumn(image, s.ColumnOf(5.0) - 1, r, highlight), r.Bottom - r.Top - 10);
    EXPECT_GT(CountInRow(image, s.RowOf(50.0) - 1, r, highlight), r.Right - r.Left - 10);
    cursor->SetHighlighted(false);
    EXPECT_EQ(CountInColumn(s.Render(), s.ColumnOf(5.0) - 1, r, highlight), 0);
}

TEST(CursorHitTest, StrictlyWithinThreePixels) {
    TCursorScope s;
    TKSScopeCursor* cursor = s.AddCursor(ckBoth, 5.0, 50.0);
    const TRect r = s.Overlay();
    const int32_t col = s.ColumnOf(5.0);
    const int32_t row = s.RowOf(50.0);
    TKSHighlightInfo info;
    struct TCase {
        int32_t X, Y;
        bool XHit, YHit;
    };
    const TCase cases[] = {{col + 2, row + 40, true, false}, {col + 3, row + 40, false, false},
                           {col - 2, row + 40, true, false}, {col - 3, row + 40, false, false},
                           {col + 40, row - 2, false, true}, {col + 40, row + 3, false, false},
                           {col + 1, row + 1, true, true}};
    for (const TCase& c : cases) {
        EXPECT_EQ(cursor->HitTest(info, c.X, c.Y, r), c.XHit || c.YHit) << c.X << "," << c.Y;
        EXPECT_EQ(info.XHit, c.XHit) << c.X << "," << c.Y;
        EXPECT_EQ(info.YHit, c.YHit) << c.X << "," << c.Y;
    }
    cursor->SetCanDrag(false);
    EXPECT_FALSE(cursor->HitTest(info, col, row, r));
}

TEST(CursorPosition, XReadClampedStoredUnchanged) {
    TCursorScope s;
    TKSScopeCursor* cursor = s.AddCursor(ckVertical, 25.0);
    EXPECT_EQ(cursor->GetPosition()->GetX(), 10.0);
    EXPECT_EQ(cursor->GetPosition()->GetStoredX(), 25.0);
    cursor->GetPosition()->SetX(-3.0);
    EXPECT_EQ(cursor->GetPosition()->GetX(), 0.0);
    EXPECT_NE(DKWriteForm(s.Scope, "Scope1").find("Position.X = -3"), std::string::npos);
}

TEST(CursorColors, PaletteAndStoredOnlyWhenChanged) {
    TTestScope s;
    s.Scope.GetChannels()->Clear(); // a channel's colour is always stored
    TKSDisplayCursors& cursors = *s.Scope.GetCursors();
    for (int i = 0; i < 3; ++i)
        cursors.Add();
    const std::vector<TAlphaColor>& palette = GLGetDefaultColors();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cursors.GetItem(i)->GetColor(), palette[size_t(i)]);
    const auto colorStored = [&] {
        return DKWriteForm(s.Scope, "Scope1").find("Color = $FF") != std::string::npos;
    };
    EXPECT_FALSE(colorStored());
    cursors.GetItem(1)->SetColor(0xFF123456);
    EXPECT_TRUE(colorStored());
    cursors.GetItem(1)->SetColor(palette[1]);
    EXPECT_FALSE(colorStored());
    // A colour freed by a deletion is the next one given.
    cursors.Delete(0);
    EXPECT_EQ(cursors.Add()->GetColor(), palette[0]);
}

// Real mouse input: a cross-hair pressed on its horizontal line only moves in Y; while the button
// is down a ghost line follows the mouse; the release reports the move once.
TEST(CursorDrag, CrossHairHitOnItsHorizontalLineMovesOnlyInY) {
    TCursorScope s;
    s.Scope.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.Scope));
    s.Layout();
    TKSScopeCursor* cursor = s.AddCursor(ckBoth, 5.0, 50.0);
    std::vector<std::pair<TKSRealPoint, TKSRealPoint>> moves;
    s.Scope.GetCursors()->OnPositionChange = [&](TKSDataDisplay*, int32_t index, TKSRealPoint from,
                                                 TKSRealPoint to) {
        EXPECT_EQ(index, 0);
        moves.emplace_back(from, to);
    };
    s.Scope.GetTrails()->SetColor(0xFF00FFFF);
    const QPoint press(s.ColumnOf(5.0) + 60, s.RowOf(50.0) + 1);
    const QPoint release(press.x() + 30, s.RowOf(30.0));
    QTest::mouseMove(&s.Scope, press);
    QTest::mousePress(&s.Scope, Qt::LeftButton, {}, press);
    TKSHighlightInfo& info = s.Scope.GetDataView()->GetHighlightInfo();
    EXPECT_EQ(info.DragCursor, cursor);
    EXPECT_FALSE(info.XHit);
    EXPECT_TRUE(info.YHit);
    QTest::mouseMove(&s.Scope, release);
    s.Scope.RefreshView();
    s.Scope.repaint();
    const QImage& screen = s.Scope.GetBitmap();
    const TRect r = s.Overlay();
    EXPECT_GT(CountInRow(screen, release.y(), r, 0xFF00FFFF), 20) << "ghost line at the mouse";
    // The distance from the old row to the ghost along the right edge, written beside it.
    const TRect between{r.Right - 60, s.RowOf(50.0) + 1, r.Right, release.y()};
    EXPECT_EQ(CountInColumn(screen, r.Right - 1, between, 0xFF00FFFF), between.Bottom - between.Top + 1);
    // The (white, smoothed) text: light pixels other than the ghost's colour.
    int32_t light = 0;
    for (int32_t y = between.Top; y < between.Bottom; ++y)
        for (int32_t x = between.Left; x < between.Right - 1; ++x)
            light += qGray(screen.pixel(x, y)) > 160 && TAlphaColor(screen.pixel(x, y)) != 0xFF00FFFF;
    EXPECT_GT(light, 5);
    QTest::mouseRelease(&s.Scope, Qt::LeftButton, {}, release);
    EXPECT_EQ(info.DragCursor, nullptr);
    EXPECT_EQ(cursor->GetPosition()->GetX(), 5.0);
    EXPECT_NEAR(cursor->GetPosition()->GetY(), 30.0, 0.5);
    EXPECT_EQ(s.RowOf(cursor->GetPosition()->GetY()), release.y()) << "dropped under the mouse";
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].first, (TKSRealPoint{5.0, 50.0}));
    EXPECT_EQ(moves[0].second, cursor->GetPosition()->GetPoint());
}

TEST(CursorAxes, BindingByIndexPendingAndFallBack) {
    TTestScope s;
    s.Y().GetAdditionalAxes()->Add();
    TKSDisplayAxis* extra = s.Scope.GetYAxes().GetItem(1);
    TKSScopeCursor* cursor = s.Scope.GetCursors()->Add();
    cursor->SetYAxisIndex(-1);
    cursor->SetYAxisIndex(5);
    EXPECT_EQ(cursor->GetYAxis(), s.Scope.GetYAxis());
    cursor->SetYAxisIndex(1);
    EXPECT_EQ(cursor->GetYAxis(), extra);
    EXPECT_EQ(cursor->GetYAxisIndex(), 1);
    const std::string form = DKWriteForm(s.Scope, "Scope1");
    EXPECT_NE(form.find("AxisIndex_"), std::string::npos) << form;

    // Read back, and read with the cursors before the axis they name: bound after loading.
    TKSScope copy;
    DKReadForm(form, copy);
    EXPECT_EQ(copy.GetCursors()->GetItem(0)->GetYAxis(), copy.GetYAxes().GetItem(1));
    EXPECT_EQ(DKWriteForm(copy, "Scope1"), form);
    const size_t begin = form.find("  Cursors = <");
    const size_t end = form.find("end>", begin) + 5;
    std::string early = form;
    early.erase(begin, end - begin);
    early.insert(early.find('\n') + 1, form.substr(begin, end - begin));
    ASSERT_LT(early.find("Cursors"), early.find("AdditionalAxes"));
    TKSScope late;
    DKReadForm(early, late);
    EXPECT_EQ(late.GetCursors()->GetItem(0)->GetYAxis(), late.GetYAxes().GetItem(1));

    // An axis that goes away sends its cursors back to the main axis.
    s.Y().GetAdditionalAxes()->Delete(0);
    EXPECT_EQ(cursor->GetYAxis(), s.Scope.GetYAxis());
    EXPECT_EQ(cursor->GetYAxisIndex(), 0);
}
