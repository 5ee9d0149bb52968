/*
 * Tests form writing and reading for owned pen, brush and label sub-objects. A TStyledItem gives
 * each sub-object its own defaults when it is built. DKWriteForm writes only the values that
 * differ from those defaults. DKReadForm resets to the defaults before it applies the values it
 * reads. Properties registers the three sub-objects by name, which is why forms address them as
 * dotted paths such as Pen.StrokeDash.
 */
#include "DKForm.h"
#include "KSOptionalLabel.h"

#include <gtest/gtest.h>

namespace {

// An owner whose pen, brush and label get defaults of their own at creation, as display items do.
class TStyledItem : public TDKPersistent {
public:
    // These values, not the classes' own defaults, are what the form compares against and resets
    // to.
    TStyledItem()
        : Pen(std::make_unique<TKSDisplayPen>(this, TDKPenData{0xFFFF0000, 2, sdDot, bkSolid})),
          Brush(std::make_unique<TKSDisplayBrush>(this, TDKBrushData{0xFF0000FF, bkClear})),
          Label(std::make_unique<TKSOptionalLabel>(this, false, TDKFontData{"Arial", 10, fsBold, 0xFFFFFFFF},
                                                   "Y Axis")) {}

    static const TDKClassProperties& Properties() {
        // A function-local static, so the table is built once on first use and shared by every
        // instance; each Object call registers a getter under a property name.
        static const TDKClassProperties table = TDKPropertiesOf<TStyledItem, TDKPersistent>("TStyledItem")
                                                    .Object("Pen", &TStyledItem::GetPen)
                                                    .Object("Brush", &TStyledItem::GetBrush)
                                                    .Object("Label", &TStyledItem::GetLabel);
        return table;
    }
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSDisplayPen* GetPen() const { return Pen.get(); }
    TKSDisplayBrush* GetBrush() const { return Brush.get(); }
    TKSOptionalLabel* GetLabel() const { return Label.get(); }

private:
    std::unique_ptr<TKSDisplayPen> Pen;
    std::unique_ptr<TKSDisplayBrush> Brush;
    std::unique_ptr<TKSOptionalLabel> Label;
};

TEST(PenFormTest, OwnerGivenDefaultsAreNotWritten) {
    TStyledItem item;
    // Nothing differs from the owner's defaults, so the object body is empty.
    EXPECT_EQ(DKWriteForm(item, "Item1"), "object Item1: TStyledItem\nend\n");
}

TEST(PenFormTest, ChangedValuesRoundTrip) {
    TStyledItem item;
    item.GetPen()->SetColor(0xFF00FF00);
    item.GetPen()->SetStrokeDash(sdDashDot);
    item.GetBrush()->SetKind(bkDiagCross);
    item.GetLabel()->SetVisible(true);
    item.GetLabel()->SetText("Volts 'AC'");
    item.GetLabel()->GetFont()->SetStyle(fsBold | fsItalic);
    item.GetLabel()->GetFont()->SetSize(12.5);
    // The changes cover an enum, a set, text with quotes and a fractional size, so each value kind
    // passes through the writer and the reader.
    const std::string text = DKWriteForm(item, "Item1");

    TStyledItem copy;
    DKReadForm(text, copy);
    EXPECT_EQ(copy.GetPen()->GetData(), item.GetPen()->GetData());
    EXPECT_EQ(copy.GetBrush()->GetData(), item.GetBrush()->GetData());
    EXPECT_EQ(copy.GetLabel()->GetText(), "Volts 'AC'");
    EXPECT_TRUE(copy.GetLabel()->GetVisible());
    EXPECT_EQ(copy.GetLabel()->GetFont()->GetData(), item.GetLabel()->GetFont()->GetData());
    // Writing the copy yields the same text, so the round trip is stable.
    EXPECT_EQ(DKWriteForm(copy, "Item1"), text);
    EXPECT_NE(text.find("Pen.StrokeDash = sdDashDot"), std::string::npos) << text;
    EXPECT_NE(text.find("Label.Font.Style = [fsBold, fsItalic]"), std::string::npos) << text;
}

TEST(PenFormTest, ReadingResetsToTheOwnersDefaults) {
    TStyledItem item;
    item.GetPen()->SetWidth(7);
    // An empty object body still resets every property, so width 7 returns to 2.
    DKReadForm("object Item1: TStyledItem\nend\n", item);
    EXPECT_EQ(item.GetPen()->GetWidth(), 2) << "the owner's default, not the class's";
    EXPECT_EQ(item.GetPen()->GetColor(), 0xFFFF0000u);
}

} // namespace
