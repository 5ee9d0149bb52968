/*
 * Tests for the title view. The band's default thickness is the font's text height plus 16, or a
 * fixed size. Text is centred on the plot and turned when the title sits on a side. Additional
 * titles are placed in the view collection directly after the main title and follow the
 * collection's order on delete, insert and move. The tests also cover Text storage at its default,
 * a form round trip, and label font defaults. ColourBox and TextHeight let the checks measure
 * drawn text and expected band sizes.
 */
#include "DisplayFixture.h"

#include "DKForm.h"
#include "display/KSDisplayLabel.h"
#include "display/KSDisplayTitle.h"
#include "scope/KSScopeDataView.h"

#include "scope/KSScopeLegendView.h"

#include <gtest/gtest.h>

namespace {

// The bounding box of the pixels of one colour in a rectangle of the image.
TRect ColourBox(const QImage& image, TAlphaColor colour, const TRect& area) {
    // The box starts inverted (right and bottom as its left and top), so the first match sets it;
    // if no pixel matches it stays inverted.
    TRect box{area.Right, area.Bottom, area.Left, area.Top};
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (PixelAt(image, x, y) == colour) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

int32_t TextHeight(const TKSDisplayFont& font) {
    QImage image = DKMakeBitmap(10, 10);
    TDKCanvasImpl canvas(image);
    canvas.SelectFont(font);
    // "Xg" spans both the ascender and the descender, giving the full line height used for the
    // band.
    return canvas.TextHeight("Xg");
}

TEST(TitleTest, SizeFollowsTheFontOrIsFixed) {
    TKSScope scope;
    HideSideViews(scope);
    TKSDisplayTitle& title = *scope.GetTitle();
    // For a top title the default size is {-1, height + 16}; aligned left the components swap, and
    // the band spans the 280-pixel default control height.
    const int32_t thickness = TextHeight(*title.GetFont()) + 16;
    EXPECT_EQ(title.GetDefaultSize(), (TPoint{-1, thickness}));
    title.SetAlign(vaLeft);
    EXPECT_EQ(title.GetDefaultSize(), (TPoint{thickness, -1}));
    scope.RecalculateViewRects();
    EXPECT_EQ(title.GetStoredRect(), (TRect{0, 0, thickness, 280}));
    EXPECT_EQ(scope.GetDataView()->GetStoredRect().Left, thickness);
    title.GetViewSize()->SetAutoSize(false);
    title.GetViewSize()->SetSize(40);
    title.GetFont()->SetSize(40);
    // With auto-size off the size stays 40 even after the font grows to 40.
    EXPECT_EQ(title.GetDefaultSize(), (TPoint{40, -1})) << "a fixed size whatever the font";
    title.SetText("");
    scope.RecalculateViewRects();
    EXPECT_EQ(title.GetStoredRect(), (TRect{0, 0, 40, 280})) << "an empty text still reserves the band";
}

TEST(TitleTest, TextIsCentredOnThePlotAndTurnedOnTheSides) {
    TKSScope scope;
    HideSideViews(scope);
    scope.SetBounds(0, 0, 300, 200);
    scope.GetDataView()->GetBorder()->SetVisible(false);
    TKSDisplayTitle& title = *scope.GetTitle();
    title.SetText("HHHH");
    title.GetFont()->SetColor(0xFFFFFF00);
    title.GetFont()->SetStyle(0);
    title.GetFont()->SetFamily("Liberation Sans");

    QImage image = PaintScreen(scope);
    TRect band = title.GetDrawRect();
    TRect box = ColourBox(image, 0xFFFFFF00, band);
    ASSERT_FALSE(box.IsEmpty());
    // Left + Right within 3 of 300 means the text's centre is at x = 150 of the 300-wide plot.
    EXPECT_LE(std::abs((box.Left + box.Right) - 300), 3) << "centred across";
    EXPECT_GT(box.Width(), box.Height());

    title.SetAlign(vaLeft);
    image = PaintScreen(scope);
    band = title.GetDrawRect();
    box = ColourBox(image, 0xFFFFFF00, band);
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_GT(box.Height(), box.Width()) << "turned";
    // Top + Bottom near 200 means the turned text is centred on the 200-pixel plot height.
    EXPECT_LE(std::abs((box.Top + box.Bottom) - 200), 3) << "centred on the plot height";

    title.SetAlign(vaRight);
    // The extra top view is made after the title, and with the title on the right its centre is
    // still at half of 200.
    TTestView legendLike(scope, vaTop, {-1, 60}); // a band above the data view narrows it
    image = PaintScreen(scope);
    band = title.GetDrawRect();
    EXPECT_EQ(band.Right, 300);
    box = ColourBox(image, 0xFFFFFF00, band);
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_GT(box.Height(), box.Width());
    EXPECT_LE(std::abs((box.Top + box.Bottom) - 200), 3) << "still the whole plot height";

    title.GetBackground()->SetUseControlColor(false);
    title.GetBackground()->SetColor(0xFF0000A0);
    image = PaintScreen(scope);
    // Row 3 of the title's band shows its own background colour once it no longer uses the control
    // colour.
    EXPECT_EQ(PixelAt(image, band.Left + 1, 3), 0xFF0000A0u);
}

std::vector<TKSDisplayView*> ViewOrder(TKSScope& scope) {
    // Copies the view collection in layout order so whole orders can be compared.
    return {scope.GetViews().begin(), scope.GetViews().end()};
}

TEST(TitleTest, AdditionalTitlesFollowTheMainTitleInCollectionOrder) {
    TKSScope scope;
    HideSideViews(scope);
    TKSDisplayTitleCollection& titles = *scope.GetTitle()->GetAdditionalTitles();
    TKSAdditionalDisplayTitle* a = titles.Add()->GetTitle();
    TKSAdditionalDisplayTitle* b = titles.Add()->GetTitle();
    TKSAdditionalDisplayTitle* c = titles.Add()->GetTitle();
    EXPECT_EQ(a->GetOwner(), titles.GetItem(0));
    using V = std::vector<TKSDisplayView*>;
    TKSDisplayView* data = scope.GetDataView();
    EXPECT_EQ(ViewOrder(scope),
              (V{scope.GetTitle(), a, b, c, scope.GetLegend(), scope.GetXAxis(), scope.GetYAxis(), data}));

    // Each additional title's top equals the previous title's bottom, so the bands stack in
    // collection order.
    scope.RecalculateViewRects();
    EXPECT_EQ(a->GetStoredRect().Top, scope.GetTitle()->GetStoredRect().Bottom);
    EXPECT_EQ(b->GetStoredRect().Top, a->GetStoredRect().Bottom);
    EXPECT_EQ(c->GetStoredRect().Top, b->GetStoredRect().Bottom);

    titles.Delete(1);
    EXPECT_EQ(ViewOrder(scope),
              (V{scope.GetTitle(), a, c, scope.GetLegend(), scope.GetXAxis(), scope.GetYAxis(), data}));
    // Deleting a title marks the layout pending.
    EXPECT_TRUE(scope.GetRecalcPending());
    TKSAdditionalDisplayTitle* d = titles.Insert(0)->GetTitle();
    EXPECT_EQ(ViewOrder(scope),
              (V{scope.GetTitle(), d, a, c, scope.GetLegend(), scope.GetXAxis(), scope.GetYAxis(), data}));
    // Move(0, 2) takes d from the front to index 2, after a and c.
    titles.Move(0, 2);
    EXPECT_EQ(ViewOrder(scope),
              (V{scope.GetTitle(), a, c, d, scope.GetLegend(), scope.GetXAxis(), scope.GetYAxis(), data}));
}

TEST(TitleTest, TextBackToTheDefaultIsNotStored) {
    TKSScope scope;
    HideSideViews(scope);
    const TDKPropertyInfo& text = *TKSDisplayTitle::Properties().Find("Text");
    // Text is not stored at its default "Scope", and setting it back to that default makes it
    // unstored again.
    EXPECT_FALSE(text.IsStored(*scope.GetTitle()));
    scope.GetTitle()->SetText("Volts");
    EXPECT_TRUE(text.IsStored(*scope.GetTitle()));
    scope.GetTitle()->SetText("Scope");
    EXPECT_FALSE(text.IsStored(*scope.GetTitle()));
}

TEST(TitleTest, FormRoundTripWithAdditionalTitles) {
    TKSScope scope;
    HideSideViews(scope);
    scope.GetTitle()->SetText("Main");
    TKSDisplayTitleCollection& titles = *scope.GetTitle()->GetAdditionalTitles();
    titles.Add()->GetTitle()->SetText("First 'quoted'");
    TKSAdditionalDisplayTitle* second = titles.Add()->GetTitle();
    second->SetText("Second");
    second->SetAlign(vaBottom);
    second->GetFont()->SetSize(9);
    second->GetViewSize()->SetAutoSize(false);
    // Reading the form into a scope that already has an additional title replaces it; writing the
    // copy again must give the same text, quotes included.
    const std::string text = DKWriteForm(scope, "Scope1");

    TKSScope copy;

    HideSideViews(copy);
    copy.GetTitle()->GetAdditionalTitles()->Add()->GetTitle()->SetText("replaced by the form");
    DKReadForm(text, copy);
    EXPECT_EQ(DKWriteForm(copy, "Scope1"), text);
    TKSDisplayTitleCollection& read = *copy.GetTitle()->GetAdditionalTitles();
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetItem(0)->GetDisplayName(), "First 'quoted'");
    EXPECT_EQ(read.GetItem(1)->GetTitle()->GetAlign(), vaBottom);
    EXPECT_EQ(read.GetItem(1)->GetTitle()->GetFont()->GetSize(), 9.0);
    using V = std::vector<TKSDisplayView*>;
    EXPECT_EQ(ViewOrder(copy), (V{copy.GetTitle(), read.GetItem(0)->GetTitle(), read.GetItem(1)->GetTitle(),
                                  copy.GetLegend(), copy.GetXAxis(), copy.GetYAxis(), copy.GetDataView()}));
    // The additional titles are written as a collection value.
    EXPECT_NE(text.find("AdditionalTitles = <"), std::string::npos) << text;
}

TEST(DisplayLabelTest, FontDefaultsAndTextDefault) {
    TKSDisplayLabel label;
    EXPECT_EQ(label.GetFont()->GetSize(), 10.0) << "2 over an optional label's 8";
    EXPECT_EQ(label.GetFont()->GetDefaultSize(), 10.0);

    // A title label is bold by default; SetTextDefault sets the text without making it stored, so
    // only an explicitly set text appears in the form.
    TKSDisplayTitleLabel title;
    EXPECT_EQ(title.GetFont()->GetSize(), 10.0);
    EXPECT_EQ(title.GetFont()->GetStyle(), fsBold);
    title.SetTextDefault("Time");
    EXPECT_EQ(title.GetText(), "Time");
    EXPECT_EQ(DKWriteForm(title, "L"), "object L: TKSDisplayTitleLabel\nend\n");
    title.SetText("Seconds");
    EXPECT_EQ(DKWriteForm(title, "L"), "object L: TKSDisplayTitleLabel\n  Text = 'Seconds'\nend\n");
}

} // namespace
