// Text labels: the Name centred on a point given in axis values, hit where it is written,
// highlighted from the legend and the mouse, stored in forms.
#include "DKCanvas.h"
#include "DKForm.h"
#include "common/TestImage.h"
#include "common/TestScope.h"
#include "display/KSDisplayHighlighting.h"
#include "overlays/KSDisplayCursor.h"
#include "overlays/KSDisplayTextLabel.h"
#include "scope/KSScopeDataView.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr TAlphaColor TextColor = 0xFFFFFF00;

// X spans 0 ... 10 and Y spans 0 ... 100, so label positions are given in those units.
struct TLabelScope : TTestScope {
    TLabelScope() : TTestScope(400, 300) {
        FixX(0.0, 10.0);
        FixY(0.0, 100.0);
    }
    TKSScopeTextLabel* AddLabel(const std::string& text, double x, double y) {
        TKSScopeTextLabel* label = Scope.GetLabels()->Add();
        label->SetName(text);
        label->GetPosition()->SetX(x);
        label->GetPosition()->SetY(y);
        label->GetFont()->SetColor(TextColor);
        label->GetFont()->SetSize(14);
        return label;
    }
    // The overlay rectangle is the view that the label's position, text rect and hit tests are all
    // computed against.
    TRect R() const { return Scope.GetOverlayRect(); }
    // Light pixels of the (smoothed) text in a rectangle.
    static int32_t TextPixels(const QImage& image, const TRect& r) {
        int32_t count = 0;
        for (int32_t y = std::max(0, r.Top); y < std::min(image.height(), r.Bottom); ++y)
            for (int32_t x = std::max(0, r.Left); x < std::min(image.width(), r.Right); ++x)
                count += qRed(image.pixel(x, y)) > 128 && qGreen(image.pixel(x, y)) > 128 &&
                         qBlue(image.pixel(x, y)) < 100;
        return count;
    }
};

} // namespace

TEST(TextLabel, CentredOnItsPositionAndHitThere) {
    TLabelScope s;
    TKSScopeTextLabel* label = s.AddLabel("Peak", 5.0, 50.0);
    // The draw position must match the cursor pixel helpers for the same axis values.
    const TPoint p = label->GetDrawPosition(s.R());
    EXPECT_EQ(p.X, KSCursorVPixel(KSCursorAxisScale(*s.Scope.GetXAxis(), true), 5.0, s.R(), false));
    EXPECT_EQ(p.Y, KSCursorHPixel(KSCursorAxisScale(*s.Scope.GetYAxis(), false), 50.0, s.R(), false));
    const TRect cell = label->GetTextRect(s.Scope.GetBitmapCanvas(), s.R());
    EXPECT_GT(cell.Width(), 10);
    // The text cell is centred on the point: half its width to the left and half its height above.
    EXPECT_EQ(cell.Left, p.X - cell.Width() / 2);
    EXPECT_EQ(cell.Top, p.Y - cell.Height() / 2);
    const QImage image = s.Render();
    EXPECT_GT(TLabelScope::TextPixels(image, cell), 10);
    // Every text pixel in the whole view lies inside the cell.
    EXPECT_EQ(TLabelScope::TextPixels(image, s.R()), TLabelScope::TextPixels(image, cell));

    EXPECT_TRUE(label->HitTest(p.X, p.Y, s.R()));
    // The left and top edges are inside the hit box; the right edge column and the row above the
    // top are outside it.
    EXPECT_TRUE(label->HitTest(cell.Left, cell.Top, s.R()));
    EXPECT_FALSE(label->HitTest(cell.Right, p.Y, s.R()));
    EXPECT_FALSE(label->HitTest(p.X, cell.Top - 1, s.R()));
    label->SetVisible(false);
    EXPECT_FALSE(label->HitTest(p.X, p.Y, s.R()));
    EXPECT_EQ(TLabelScope::TextPixels(s.Render(), s.R()), 0);
}

TEST(TextLabel, EmptyNameAndOutsideTheRange) {
    TLabelScope s;
    TKSScopeTextLabel* label = s.AddLabel("", 5.0, 50.0);
    // An empty name gives an empty text rect, so there is nothing to hit and nothing is drawn.
    EXPECT_TRUE(label->GetTextRect(s.Scope.GetBitmapCanvas(), s.R()).IsEmpty());
    const TPoint p = label->GetDrawPosition(s.R());
    EXPECT_FALSE(label->HitTest(p.X, p.Y, s.R()));
    EXPECT_EQ(TLabelScope::TextPixels(s.Render(), s.R()), 0);
    // Beyond the visible range the position lies outside the view, as computed.
    label->SetName("Far");
    label->GetPosition()->SetX(30.0);
    // X 30 is far beyond the 0 ... 10 range, so the pixel lands more than 100 pixels right of the
    // view, and nothing shows inside the data view.
    EXPECT_GT(label->GetDrawPosition(s.R()).X, s.R().Right + 100);
    EXPECT_EQ(TLabelScope::TextPixels(s.Render(), s.Scope.GetDataViewRect()), 0);
}

// The mouse over a label highlights it ahead of the channel below; with label highlighting off
// it only shows the label's pointer.
TEST(TextLabel, MouseAndLegendHighlight) {
    TLabelScope s;
    s.Scope.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.Scope));
    s.Layout();
    TKSScopeTextLabel* label = s.AddLabel("Peak", 5.0, 50.0);
    label->SetMouseCursor(crCross);
    s.Scope.RefreshView();
    const TPoint p = label->GetDrawPosition(s.R());
    // Hovering the label's centre makes it the highlight item and switches the widget cursor to
    // the label's crCross.
    QTest::mouseMove(&s.Scope, QPoint(p.X, p.Y));
    TKSHighlightInfo& info = s.Scope.GetDataView()->GetHighlightInfo();
    EXPECT_EQ(info.Item, label);
    EXPECT_TRUE(label->GetHighlighted());
    EXPECT_EQ(s.Scope.cursor().shape(), Qt::CrossCursor);
    // 40 pixels lower the mouse is off the label, and its highlight clears.
    QTest::mouseMove(&s.Scope, QPoint(p.X, p.Y + 40));
    EXPECT_EQ(info.Item, nullptr);
    EXPECT_FALSE(label->GetHighlighted());
    // Highlighting from the legend is tracked separately in LegendLabel.
    label->SetHighlighted(true);
    EXPECT_EQ(info.LegendLabel, label);
    EXPECT_TRUE(label->GetHighlighted());
    label->SetHighlighted(false);
    EXPECT_EQ(info.LegendLabel, nullptr);
    // With both label highlighting switches off, hovering the label no longer makes it the
    // highlight item, but the cross cursor still shows.
    s.Scope.GetHighlighting()->GetLabels()->SetHiglightFromMouse(false);
    s.Scope.GetHighlighting()->GetLabels()->SetHiglightLegendButton(false);
    QTest::mouseMove(&s.Scope, QPoint(p.X, p.Y));
    EXPECT_EQ(info.Item, nullptr);
    EXPECT_EQ(s.Scope.cursor().shape(), Qt::CrossCursor);
}

TEST(TextLabel, FormRoundTripWithAnAdditionalAxis) {
    TLabelScope s;
    s.X().GetAdditionalAxes()->Add();
    TKSScopeTextLabel* label = s.AddLabel("Peak", 2.5, 75.0);
    // Binds the label to the additional X axis, which the form must keep.
    label->SetXAxisIndex(1);
    label->SetMouseCursor(crCross);
    const std::string form = DKWriteForm(s.Scope, "Scope1");
    EXPECT_NE(form.find("Labels = <"), std::string::npos) << form;
    TKSScope copy;
    DKReadForm(form, copy);
    EXPECT_EQ(DKWriteForm(copy, "Scope1"), form);
    TKSScopeTextLabel* read = copy.GetLabels()->GetItem(0);
    EXPECT_EQ(read->GetName(), "Peak");
    EXPECT_EQ(read->GetXAxis(), copy.GetXAxes().GetItem(1));
    EXPECT_EQ(read->GetPosition()->GetY(), 75.0);
    // The axis going away sends the label back to the main axis.
    s.X().GetAdditionalAxes()->Delete(0);
    EXPECT_EQ(label->GetXAxis(), s.Scope.GetXAxis());
}
