/*
 * Tests of the form format against the demo hierarchy, each working on its own fresh TDemoScope.
 * FullForm and BuildFull describe the same scope, once as text and once through the setters, so a
 * test can build, write and compare with FullForm, or read FullForm and compare with the setters'
 * values. The tests cover writing only non-default values, reading through the setters into a
 * scope reset to its defaults, the round trip, errors with their line and column, the reader's
 * size limits, mistakes in property tables, and the fuzzer's seed corpus through CheckFormInput.
 */
#include "DKForm.h"
#include "FormDemo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// This must equal DKWriteForm's output for BuildFull byte for byte: the writer's property order,
// its two-space indentation and its final newline. A change to BuildFull therefore needs the
// matching change here. Caption doubles each quote inside the quoted string, and Left has no
// Pen.Color because it keeps its palette default.
const char* const FullForm = R"(object Scope1: TDemoScope
  Caption = 'Hello ''world'''
  Mode = dmFast
  Options = [doLegend, doToolBar]
  AxisCount = 3
  Max = 2.5
  Title.Text = 'Signals'
  Title.Font.Size = 10.5
  Title.Font.Style = [dfsBold, dfsUnderline]
  Highlight.FromMouse = True
  Channels = <
    item
      Name = 'Left'
      Pen.Width = 2
      Pen.Dash = ddDash
    end
    item
      Name = 'Right'
      Pen.Color = $FF123456
      Visible = False
      Cursor = -21
      AxisIndex_ = (2 1)
    end>
  Tree = <
    item
      Value = 1
      Children = <
        item
          Value = 2
        end>
    end
    item
      Value = 0
    end>
end
)";

// The scope FullForm describes, built through the setters.
void BuildFull(TDemoScope& scope) {
    // The single quotes here come out doubled in the text ('Hello ''world''').
    scope.SetCaption("Hello 'world'");
    scope.SetMode(dmFast);
    // 0b110 sets the second and third option bits, which the form names [doLegend, doToolBar] in
    // the order doGrid, doLegend, doToolBar given by the bad set member error.
    scope.SetOptions(0b110);
    scope.SetAxisCount(3);
    scope.SetMax(2.5);
    scope.GetTitle()->SetText("Signals");
    scope.GetTitle()->GetFont()->SetSize(10.5);
    scope.GetTitle()->GetFont()->SetStyle(dfsBold | dfsUnderline);
    scope.GetHighlight()->SetFromMouse(true);
    // Each Add gives the channel's pen its palette colour at creation, so Left writes no Pen.Color
    // while Right, set to another colour, does.
    TDemoChannel* left = scope.GetChannels()->Add();
    left->SetName("Left");
    left->GetPen()->SetWidth(2);
    left->GetPen()->SetDash(ddDash);
    TDemoChannel* right = scope.GetChannels()->Add();
    right->SetName("Right");
    right->GetPen()->SetColor(0xFF123456);
    right->SetVisible(false);
    right->SetCursor(-21);
    // Must come after SetAxisCount(3). With the default single axis, indices 2 and 1 name no axis
    // and SetAxisIndex ignores them, so AxisIndex_ would not be written.
    right->SetAxisIndex(2, 1);
    TDemoNode* node = scope.GetTree()->Add();
    node->SetValue(1);
    node->GetChildren()->Add()->SetValue(2);
    // An item left at its defaults is still written as item/end; its Value = 0 appears in FullForm
    // because 0 is not that property's declared default.
    scope.GetTree()->Add();
}

// The constructors apply the declared defaults of the property tables, which overwrite the field
// initializers: Mode becomes dmNormal though the field starts as dmExact, and AxisCount becomes 1
// rather than 0.
TEST(FormTest, NewObjectsTakeTheirDeclaredDefaultsAndWriteNoValues) {
    TDemoScope scope;
    EXPECT_EQ(scope.GetMode(), dmNormal);
    EXPECT_EQ(scope.GetAxisCount(), 1);
    EXPECT_EQ(scope.GetMax(), 1000.0);
    EXPECT_EQ(scope.GetTitle()->GetText(), "Scope");
    EXPECT_EQ(scope.GetTitle()->GetFont()->GetFamily(), "Arial");
    // The redeclared default of the derived class wins over its base's.
    EXPECT_FALSE(scope.GetHighlight()->GetFromMouse());
    // Built on its own with no owner, the base class keeps its own default of True.
    EXPECT_TRUE(TDemoHighlight(nullptr).GetFromMouse());
    // Changeable defaults: each channel's pen takes the palette colour given at creation.
    TDemoChannel* first = scope.GetChannels()->Add();
    TDemoChannel* second = scope.GetChannels()->Add();
    // Palette colours go by creation order: red for the first channel, green for the second.
    EXPECT_EQ(first->GetPen()->GetColor(), 0xFFFF0000u);
    EXPECT_EQ(second->GetPen()->GetColor(), 0xFF00FF00u);
    EXPECT_EQ(second->GetPen()->GetWidth(), 1);
    EXPECT_EQ(second->GetPen()->GetDash(), ddSolid);
    // Every value sits at its default, so only the collection survives, written as two empty
    // items, because the number of items is data.
    EXPECT_EQ(DKWriteForm(scope, "Scope1"), "object Scope1: TDemoScope\n"
                                            "  Channels = <\n"
                                            "    item\n"
                                            "    end\n"
                                            "    item\n"
                                            "    end>\n"
                                            "end\n");
}

TEST(FormTest, WritesOnlyWhatDiffersFromItsDefault) {
    TDemoScope scope;
    BuildFull(scope);
    EXPECT_EQ(DKWriteForm(scope, "Scope1"), FullForm);
    // Back at the (changeable) default, a value is no longer written.
    scope.GetTitle()->SetText("Scope");
    scope.GetChannels()->GetItem(1)->GetPen()->SetColor(0xFF00FF00);
    const std::string text = DKWriteForm(scope, "Scope1");
    EXPECT_EQ(text.find("Title.Text"), std::string::npos);
    EXPECT_EQ(text.find("Pen.Color"), std::string::npos);
}

TEST(FormTest, ReadsThroughTheSettersAndCreatesItems) {
    TDemoScope scope;
    int changes = 0;
    // The count comes to 2 because the form changes only Size and Style of this font, and each
    // setter call that changes a value notifies once.
    scope.GetTitle()->GetFont()->OnChange = [&changes](TDKPersistentNotify*) { ++changes; };
    // DKReadForm returns the root object's name from the form's header.
    EXPECT_EQ(DKReadForm(FullForm, scope), "Scope1");
    EXPECT_EQ(scope.GetCaption(), "Hello 'world'");
    EXPECT_EQ(scope.GetMode(), dmFast);
    EXPECT_EQ(scope.GetOptions(), 0b110u);
    EXPECT_EQ(scope.GetTitle()->GetFont()->GetSize(), 10.5);
    EXPECT_EQ(scope.GetTitle()->GetFont()->GetStyle(), uint32_t{dfsBold | dfsUnderline});
    EXPECT_EQ(changes, 2);
    ASSERT_EQ(scope.GetChannels()->GetCount(), 2);
    const TDemoChannel* right = scope.GetChannels()->GetItem(1);
    EXPECT_EQ(right->GetName(), "Right");
    EXPECT_EQ(right->GetPen()->GetColor(), 0xFF123456u);
    EXPECT_EQ(right->GetCursor(), -21);
    EXPECT_EQ(right->GetYAxisIndex(), 2);
    EXPECT_EQ(right->GetXAxisIndex(), 1);
    ASSERT_EQ(scope.GetTree()->GetCount(), 2);
    EXPECT_EQ(scope.GetTree()->GetItem(0)->GetChildren()->GetItem(0)->GetValue(), 2);
    // Loaded ran once on every object read, parts before their owner.
    EXPECT_EQ(scope.LoadedLog,
              (std::vector<std::string>{"Title", "Channel Left", "Channel Right", "Channels", "Scope"}));
}

TEST(FormTest, WriteReadWriteGivesTheSameText) {
    TDemoScope scope;
    // Reading and writing again gives the same text, so the reader keeps every value the writer
    // emitted.
    DKReadForm(FullForm, scope);
    EXPECT_EQ(DKWriteForm(scope, "Scope1"), FullForm);
}

TEST(FormTest, ReadingStartsFromTheDefaults) {
    TDemoScope scope;
    BuildFull(scope);
    // Properties missing from the form return to their defaults, and the collections are emptied,
    // rather than keeping what BuildFull set.
    DKReadForm("object Scope1: TDemoScope\n  Mode = dmExact\nend\n", scope);
    EXPECT_EQ(scope.GetMode(), dmExact);
    EXPECT_EQ(scope.GetCaption(), "");
    EXPECT_EQ(scope.GetTitle()->GetText(), "Scope");
    // 8.0 is the font's declared default size, restored although FullForm set 10.5.
    EXPECT_EQ(scope.GetTitle()->GetFont()->GetSize(), 8.0);
    EXPECT_EQ(scope.GetChannels()->GetCount(), 0);
    EXPECT_EQ(scope.GetTree()->GetCount(), 0);
}

TEST(FormTest, PendingIndicesResolveInLoadedWhateverTheOrder) {
    // The channel names axis 2 before the form has said that there are three axes.
    TDemoScope scope;
    // When AxisIndex_ is read the scope still has its default single axis. Each channel keeps the
    // indices pending and applies them in Loaded, after AxisCount = 3 has been read. (2) gives
    // only Y, so X stays 0; in (9 0) the 9 names none of axes 0 to 2.
    DKReadForm("object S: TDemoScope\n"
               "  Channels = < item AxisIndex_ = (2) end item AxisIndex_ = (9 0) end >\n"
               "  AxisCount = 3\n"
               "end",
               scope);
    EXPECT_EQ(scope.GetChannels()->GetItem(0)->GetYAxisIndex(), 2);
    EXPECT_EQ(scope.GetChannels()->GetItem(0)->GetXAxisIndex(), 0);
    EXPECT_EQ(scope.GetChannels()->GetItem(1)->GetYAxisIndex(), 0); // names nothing: ignored
}

TEST(FormTest, OlderLayoutIsReadButNeverWritten) {
    TDemoScope scope;
    // The older MinMax layout gives Min then Max in one list, so -5 goes to Min and 2.5e1 = 25
    // goes to Max.
    DKReadForm("object S: TDemoScope MinMax = (-5 2.5e1) end", scope);
    EXPECT_EQ(scope.GetMin(), -5.0);
    EXPECT_EQ(scope.GetMax(), 25.0);
    // The writer emits the two separate properties and never MinMax, which is why MinMax is read
    // only.
    EXPECT_EQ(DKWriteForm(scope, "S"), "object S: TDemoScope\n  Min = -5\n  Max = 25\nend\n");
}

TEST(FormTest, StringsAndRealsSurviveTheRoundTrip) {
    // These cover an empty string, lone and embedded quotes, control characters, an embedded NUL,
    // multi-byte UTF-8, and text that looks like the format's own #code and quote syntax.
    const std::string strings[] = {"",
                                   "'",
                                   "it's",
                                   "tab\there",
                                   "two\r\nlines",
                                   std::string("nul\0in", 6),
                                   "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC",
                                   "#1 'x'#2"};
    for (const std::string& s : strings) {
        TDemoScope scope, copy;
        scope.SetCaption(s);
        DKReadForm(DKWriteForm(scope, "S"), copy);
        EXPECT_EQ(copy.GetCaption(), s) << DKWriteForm(scope, "S");
    }
    TDemoScope lines;
    lines.SetCaption("a\nb");
    // A line break is written as a #10 code between quoted parts, which keeps each property on one
    // line.
    EXPECT_NE(DKWriteForm(lines, "S").find("Caption = 'a'#10'b'"), std::string::npos);

    // (-0.0 equals the default 0 as the setters see it, so it is not stored.)
    const double reals[] = {0.1,
                            1e300,
                            -1e-300,
                            5e-324,
                            123456789.125,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    // The values include the smallest subnormal, both infinities and NaN. SameValue is used
    // because NaN never compares equal to itself, and signbit checks the sign separately. The
    // second write must match the first, so the real formatting is stable.
    for (double r : reals) {
        TDemoScope scope, copy;
        scope.SetMin(r);
        const std::string text = DKWriteForm(scope, "S");
        DKReadForm(text, copy);
        EXPECT_TRUE(TDKBasicLock::SameValue(copy.GetMin(), r)) << text;
        EXPECT_EQ(std::signbit(copy.GetMin()), std::signbit(r)) << text;
        EXPECT_EQ(DKWriteForm(copy, "S"), text);
    }
}

TEST(FormTest, AcceptsTheFreeLayoutOfTheGrammar) {
    TDemoScope scope;
    // Spacing is free, hexadecimal $FF means 255, a leading + is accepted, [] is an empty set, and
    // 'A'#66 joins a quoted part with a character code to give "AB". Whitespace after the final
    // end is allowed.
    DKReadForm(
        "object S:TDemoScope Interval=$FF Min=+3 Options=[] Title.Font.Size=12 Title.Font.Family='A'#66 "
        "Channels=<item end> end  \r\n\t",
        scope);
    EXPECT_EQ(scope.GetInterval(), 255u);
    EXPECT_EQ(scope.GetMin(), 3.0);
    EXPECT_EQ(scope.GetOptions(), 0u);
    EXPECT_EQ(scope.GetTitle()->GetFont()->GetFamily(), "AB");
    EXPECT_EQ(scope.GetChannels()->GetCount(), 1);
}

// Line and column are 1-based and point at the offending token, or at the end of the text when the
// form stops early.
struct MalformedCase {
    const char* name;
    std::string text;
    int line, column;
    const char* reason;
};

TEST(FormTest, MalformedFormsGiveTheirErrorAndChangeNothing) {
    const std::string head = "object S: TDemoScope\n";
    // Worked column example: in "object S TDemoScope", "object S " takes 9 characters, so the
    // unexpected TDemoScope is at column 10. Likewise "  AxisCount = " is 14 characters, putting
    // the out-of-range number at column 15.
    const MalformedCase cases[] = {
        {"empty", "", 1, 1, "Expected 'object', found end of text"},
        {"not a form", "Caption = 'x'", 1, 1, "Expected 'object', found 'Caption'"},
        {"other class", "object S: TDemoPen\nend", 1, 11, "The form holds a TDemoPen, not a TDemoScope"},
        {"no colon", "object S TDemoScope end", 1, 10, "Expected ':', found 'TDemoScope'"},
        {"unknown property", head + "  Colour = 1\nend", 2, 3, "Unknown property 'Colour' of TDemoScope"},
        {"unknown nested", head + "  Title.Font.Sise = 1\nend", 2, 14,
         "Unknown property 'Sise' of TDemoFont"},
        {"dot into a value", head + "  Caption.Size = 1\nend", 2, 3, "'Caption' is not an object"},
        {"object given a value", head + "  Title = 1\nend", 2, 3,
         "'Title' is an object: give its properties as Title.<name>"},
        {"given twice", head + "  Mode = dmFast\n  Mode = dmExact\nend", 3, 3, "Property 'Mode' given twice"},
        {"no equals", head + "  Mode dmFast\nend", 2, 8, "Expected '=', found 'dmFast'"},
        {"bool", head + "  Title.Visible = 1\nend", 2, 19, "Expected True or False for 'Visible', found '1'"},
        {"int type", head + "  AxisCount = 'x'\nend", 2, 15,
         "Expected an integer for 'AxisCount', found a string"},
        {"int range", head + "  AxisCount = 2147483648\nend", 2, 15,
         "Value 2147483648 out of range for 'AxisCount' (-2147483648 to 2147483647)"},
        {"int64 overflow", head + "  AxisCount = -99999999999999999999\nend", 2, 15,
         "Value -99999999999999999999 out of range for 'AxisCount' (-2147483648 to 2147483647)"},
        {"uint negative", head + "  Interval = -1\nend", 2, 14,
         "Value -1 out of range for 'Interval' (0 to 4294967295)"},
        {"real for int", head + "  Interval = 1.5\nend", 2, 14,
         "Expected an integer for 'Interval', found '1.5'"},
        {"real range", head + "  Min = 1e999\nend", 2, 9, "Value 1e999 out of range for 'Min'"},
        {"malformed number", head + "  Min = 12abc\nend", 2, 9, "Malformed number"},
        {"bad enum", head + "  Mode = dmSlow\nend", 2, 10,
         "'dmSlow' is not a value of 'Mode' (dmNormal, dmFast, dmExact)"},
        {"bad set member", head + "  Options = [doGrid, doNone]\nend", 2, 22,
         "'doNone' is not a value of 'Options' (doGrid, doLegend, doToolBar)"},
        {"unclosed set", head + "  Options = [doGrid\nend", 3, 1,
         "Expected ',' or ']' in 'Options', found 'end'"},
        {"unterminated string", head + "  Caption = 'abc\nend", 2, 13, "Unterminated string"},
        {"char code", head + "  Caption = #200\nend", 2, 13, "Character code out of range (0 to 127)"},
        {"unterminated object", head + "  Mode = dmFast\n", 3, 1,
         "Unterminated object begun at line 1: 'end' expected"},
        {"unterminated item", head + "  Channels = <\n    item\n", 4, 1,
         "Unterminated item begun at line 3: 'end' expected"},
        {"unterminated collection", head + "  Channels = <\n    item end\n", 4, 1,
         "Unterminated collection begun at line 2: '>' expected"},
        {"item keyword", head + "  Channels = < object >\nend", 2, 16,
         "Expected 'item' or '>', found 'object'"},
        {"bad item property", head + "  Channels = <\n    item\n      Pen.Width = x\n    end>\nend", 4, 19,
         "Expected an integer for 'Width', found 'x'"},
        {"list value", head + "  Channels = < item AxisIndex_ = (1 x) end>\nend", 2, 37,
         "Expected an integer for 'AxisIndex_', found 'x'"},
        {"unterminated list", head + "  MinMax = (1 2\n", 3, 1,
         "Unterminated list begun at line 2: ')' expected"},
        {"stray character", head + "  Mode = dmFast;\nend", 2, 16, "Unexpected character ';'"},
        {"control character", head + "  \x01\nend", 2, 3, "Unexpected character #1"},
        {"text after end", head + "end\nend", 3, 1, "Text after the end of the form"},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDemoScope scope;
        // Each case starts from the full scope, so a refused form that still changed anything
        // would show up in the comparison below.
        BuildFull(scope);
        try {
            DKReadForm(c.text, scope);
            ADD_FAILURE() << "no error";
        } catch (const EFormError& e) {
            EXPECT_EQ(e.GetReason(), c.reason);
            EXPECT_EQ(e.GetLine(), c.line);
            EXPECT_EQ(e.GetColumn(), c.column);
        }
        // A refused form leaves every value and every collection item as it was, and runs no
        // Loaded.
        EXPECT_EQ(DKWriteForm(scope, "Scope1"), FullForm);
        EXPECT_TRUE(scope.LoadedLog.empty());
    }
}

TEST(FormTest, LimitsBoundHostileForms) {
    TDKFormLimits limits;
    limits.MaxInputSize = 200;
    limits.MaxDepth = 4;
    limits.MaxStringLength = 8;
    limits.MaxListCount = 3;
    limits.MaxItemCount = 4;
    // Builds the given number of nested Tree/Children collections around an innermost empty <>.
    // With MaxDepth 4, deepTree(5) is refused and deepTree(4) is read.
    auto deepTree = [](int levels) {
        std::string text = "object S: TDemoScope Tree = ";
        for (int i = 0; i < levels; ++i)
            text += "< item Children = ";
        text += "<>";
        for (int i = 0; i < levels; ++i)
            text += " end >";
        return text + " end";
    };
    // Worked columns: in the string case the opening quote is at column 32. In the list case the
    // fourth value 4 is at column 38. In the item case the items start at columns 34, 43, 52 and
    // 61, so the fifth, at column 70, exceeds MaxItemCount 4. The input size is checked before
    // parsing, so it reports 1,1.
    const MalformedCase cases[] = {
        {"input size", "object S: TDemoScope Caption = '" + std::string(300, 'x') + "' end", 1, 1,
         "Form larger than 200 bytes"},
        {"string length", "object S: TDemoScope Caption = 'abcdefghi' end", 1, 32,
         "String longer than 8 bytes"},
        {"list count", "object S: TDemoScope MinMax = (1 2 3 4) end", 1, 38,
         "More than 3 values in 'MinMax'"},
        {"item count", "object S: TDemoScope Channels = <item end item end item end item end item end> end",
         1, 70, "More than 4 collection items"},
        {"nesting", deepTree(5), 1, 103, "Nesting deeper than 4 levels"},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TDemoScope scope;
        try {
            DKReadForm(c.text, scope, limits);
            ADD_FAILURE() << "no error";
        } catch (const EFormError& e) {
            EXPECT_EQ(e.GetReason(), c.reason);
            EXPECT_EQ(e.GetLine(), c.line);
            EXPECT_EQ(e.GetColumn(), c.column);
        }
    }
    // Just inside every limit the same forms read.
    TDemoScope scope;
    // Four levels, an 8-byte string and 3 list values each sit exactly at their limit.
    EXPECT_NO_THROW(DKReadForm(deepTree(4), scope, limits));
    EXPECT_NO_THROW(
        DKReadForm("object S: TDemoScope Caption = 'abcdefgh' MinMax = (1 2 3) end", scope, limits));
    // A token cannot grow without bound either, whatever the limits.
    EXPECT_THROW(DKReadForm("object S: TDemoScope " + std::string(1000, 'a') + " = 1 end", scope),
                 EFormError);
}

// Mistakes in a class's table are found when the table is built, not when a form is read.
struct TBadTables : TDKPersistent {
    // This getter and setter pair exists only to feed the table declarations in the test below.
    int32_t GetX() const { return 0; }
    void SetX(int32_t) {}
};

// Declares its highlight with the base class while holding the derived one.
struct TWrongNested : TDKPersistent {
    // The table declares Highlight through the base-class getter, while the object holds the
    // derived class.
    TWrongNested() : Highlight(std::make_unique<TDemoChannelHighlight>(this)) {}
    static const TDKClassProperties& Properties() {
        static const TDKClassProperties table = TDKPropertiesOf<TWrongNested, TDKPersistent>("TWrongNested")
                                                    .Object("Highlight", &TWrongNested::GetHighlight);
        return table;
    }
    const TDKClassProperties& GetProperties() const override { return Properties(); }
    TDemoHighlight* GetHighlight() const { return Highlight.get(); }
    std::unique_ptr<TDemoChannelHighlight> Highlight;
};

TEST(FormTest, TableMistakesAreFoundAtOnce) {
    // Writing is the first use of this class's table, so the table is built there and the mismatch
    // is rejected inside DKWriteForm.
    EXPECT_THROW(DKWriteForm(TWrongNested(), "W"), std::logic_error);
    using Of = TDKPropertiesOf<TBadTables, TDKPersistent>;
    // The same property name twice in one table is refused.
    EXPECT_THROW(Of("T")
                     .Int32("X", &TBadTables::GetX, &TBadTables::SetX, 0)
                     .Int32("X", &TBadTables::GetX, &TBadTables::SetX, 0),
                 std::logic_error);
    // Dots are refused in a property name because the form uses them to reach nested objects, as
    // in Title.Font.Size.
    EXPECT_THROW(Of("T").Int32("Not.A.Name", &TBadTables::GetX, &TBadTables::SetX, 0), std::logic_error);
    // A redeclared default must name a property that the tables already hold, and this table
    // declares none.
    EXPECT_THROW(Of("T").Default("X", 1), std::logic_error);
    using HighlightOf = TDKPropertiesOf<TDemoChannelHighlight, TDemoHighlight>;
    EXPECT_THROW(HighlightOf("T").Default("FromMouse", 1), std::logic_error); // a bool given an int
    using ScopeOf = TDKPropertiesOf<TDemoScope, TDKPersistentNotify>;
    // An enumeration's identifiers must differ, or reading a name could not pick a single value.
    const TDKIdentifiers repeated{"dmNormal", "dmNormal"};
    EXPECT_THROW(ScopeOf("T").Enum("Mode", &TDemoScope::GetMode, &TDemoScope::SetMode, dmNormal, repeated),
                 std::logic_error);
    // The root name is written into the header, so a string with spaces is refused before anything
    // is written.
    EXPECT_THROW(DKWriteForm(TDemoScope(), "not a name"), std::invalid_argument);
}

// Each file of the fuzzer's seed corpus goes through the fuzzer's own oracle (a failure aborts).
TEST(FormTest, FuzzCorpusSmoke) {
    // KS_TESTS_DIR is supplied by the build. directory_iterator throws if the corpus folder is
    // missing.
    const auto corpus = std::filesystem::path(KS_TESTS_DIR) / "fuzz" / "corpus";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        CheckFormInput(text.str());
        ++files;
    }
    // Requiring at least five files keeps an empty or misplaced corpus from passing without
    // checking anything.
    EXPECT_GE(files, 5);
}

} // namespace
