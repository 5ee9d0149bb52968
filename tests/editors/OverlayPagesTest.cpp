// The overlay pages of the setup dialog (Cursor Links, Labels, Marker Groups) on the scope and the
// waterfall, through real keyboard and mouse input on the offscreen platform: what "Add" and
// "Remove" allow, the edits reaching the display's items, and the pages the dialog leaves out.

#include "common/TestScope.h"
#include "editors/KSCursorLinksPageForm.h"
#include "editors/KSLabelControls.h"
#include "editors/KSMarkerGroupsPageForm.h"
#include "editors/KSPenBrushForms.h"
#include "editors/KSSetupDialogs.h"
#include "editors/KSTextLabelsPageForm.h"
#include "overlays/KSCursorChannelLink.h"
#include "overlays/KSCursorLink.h"
#include "overlays/KSDisplayTextLabel.h"
#include "overlays/KSScopeMarkers.h"
#include "waterfall/KSWaterfallCursors.h"
#include "waterfall/KSWaterfallMarkers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A display's dialog at a start page, shown so that keys reach its controls.
template <class TForm, class TPage> struct TDialog {
    // Form is declared before Page, so it is built first and Page can bind to its active page; the
    // cast throws std::bad_cast if that page is of another class.
    TDialog(auto& display, auto startPage, int32_t item = 0)
        : Form(display, startPage, item), Page(dynamic_cast<TPage&>(*Form.GetActivePage())) {
        Form.show();
        Form.activateWindow();
        // Key clicks need the active window, or they never reach the focused control.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
    }
    bool AddEnabled() const { return Form.GetAddButton()->isEnabled(); }
    bool RemoveEnabled() const { return Form.GetRemoveButton()->isEnabled(); }
    void ClickAdd() { QTest::mouseClick(Form.GetAddButton(), Qt::LeftButton); }
    void ClickRemove() { QTest::mouseClick(Form.GetRemoveButton(), Qt::LeftButton); }
    // The dialog's page of that class (the pages are no meta-objects to look up).
    template <class T> T& PageOf() const {
        QTabWidget& tabs = *Form.GetPageControl();
        for (int i = 0; i < tabs.count(); ++i)
            if (auto* page = dynamic_cast<T*>(tabs.widget(i)))
                return *page;
        // The function returns a reference, so a missing page can only be reported by throwing.
        throw std::logic_error("no such page");
    }
    // Collects the tab captions in order, so the tests can check which pages the dialog includes
    // and where they sit.
    QStringList Tabs() const {
        QStringList tabs;
        for (int i = 0; i < Form.GetPageControl()->count(); ++i)
            tabs.append(Form.GetPageControl()->tabText(i));
        return tabs;
    }

    TForm Form;
    TPage& Page;
};

// Types into an edit after its text, as a user who clicked into it.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // End moves the caret past the existing text, so the typing appends; for example, "5" plus
    // ".5" becomes "5.5".
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, text);
}

void TypeAndEnter(QLineEdit* edit, const QString& text) {
    Type(edit, text);
    // Return commits the edit's pending value to the item.
    QTest::keyClick(edit, Qt::Key_Return);
}

// Focuses a control and presses a key on it (Down in a combo picks the next entry, Space
// toggles a check box).
void Press(QWidget* control, Qt::Key key) {
    control->setFocus();
    QTest::keyClick(control, key);
}

// Picks the "..." menu's entry of that caption (the menu runs modally when clicked).
void PickCode(const TKSFormatCodeButton& button, const QString& caption) {
    // Triggering the action directly avoids the modal menu run that a click would start.
    for (QAction* action : button.menu()->actions())
        if (action->text() == caption)
            return action->trigger();
    // ADD_FAILURE is non-fatal; the test goes on and its next check reports what was not written.
    ADD_FAILURE() << "no code " << caption.toStdString();
}

QStringList Captions(const TKSFormatCodeButton& button) {
    QStringList captions;
    for (const QAction* action : button.menu()->actions())
        captions.append(action->text());
    return captions;
}

QStringList Entries(const QComboBox& combo) {
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries.append(combo.itemText(i));
    return entries;
}

// Works the modal dialog of type T once it runs (the click that opens it returns when it closes);
// gives up after a second.
template <class T> void OnModal(std::function<void(T&)> work, int32_t tries = 100) {
    // The timer fires inside the modal dialog's own event loop, started by the click that blocks.
    // Each retry schedules a fresh poll 10 ms later with one try fewer. If no dialog of type T
    // appears, work never runs, and the test's later expectations fail. It must therefore be
    // called before the click.
    QTimer::singleShot(10, [work, tries] {
        if (auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget()))
            work(*dialog);
        else if (tries > 0)
            OnModal<T>(work, tries - 1);
    });
}

using TScopeLinksDialog = TDialog<TKSScopePropertiesForm, TKSCursorLinksPageForm>;

// Appends cursors under those names after any the scope already has.
void AddCursors(TKSScope& scope, std::initializer_list<const char*> names) {
    for (const char* name : names)
        scope.GetCursors()->Add()->SetName(name);
}

TEST(SetupCursorLinksPage, AddNeedsTwoCursors) {
    TTestScope s;
    AddCursors(s.Scope, {"Only"});
    TScopeLinksDialog d(s.Scope, spspCursorLinks);
    // The dialog opens at the Cursor Links page.
    EXPECT_EQ(d.Form.GetPageControl()->tabText(d.Form.GetPageControl()->currentIndex()), "Cursor Links");
    EXPECT_FALSE(d.AddEnabled()) << "one cursor is nothing to link";
    // A click on the disabled button does nothing, so no link appears.
    d.ClickAdd();
    EXPECT_EQ(s.Scope.GetCursorLinks()->GetCount(), 0);

    AddCursors(s.Scope, {"Second"});
    // Re-running the page's activation is what makes it see a cursor added while the dialog was
    // open.
    d.Form.ActivatePage(d.Form.GetPageControl()->currentIndex());
    EXPECT_TRUE(d.AddEnabled()) << "activation looks at the cursors again";
}

// The cursors may change on the Cursors page: activation lists them again and loads the link,
// and neither the refill nor the load writes the link's cursors.
TEST(SetupCursorLinksPage, ActivationRefillsTheCursorChoices) {
    TTestScope s;
    AddCursors(s.Scope, {"A", "B"});
    TKSScopeCursorLink* link = s.Scope.GetCursorLinks()->Add();
    // Begin 1 and end 0 are reversed, so the combos cannot show them by chance at their first
    // entries.
    link->SetBeginCursorIndex(1);
    link->SetEndCursorIndex(0);
    TScopeLinksDialog d(s.Scope, spspCursorLinks);
    EXPECT_EQ(Entries(*d.Page.GetBeginCombo()), QStringList({"A", "B"}));
    EXPECT_EQ(d.Page.GetBeginCombo()->currentIndex(), 1);
    EXPECT_EQ(d.Page.GetEndCombo()->currentIndex(), 0);

    s.Scope.GetCursors()->GetItem(0)->SetName("Renamed");
    AddCursors(s.Scope, {"C"});
    // Activation after the rename and the added cursor must refill both combos from the scope's
    // cursors.
    d.Form.ActivatePage(d.Form.GetPageControl()->currentIndex());
    EXPECT_EQ(Entries(*d.Page.GetBeginCombo()), QStringList({"Renamed", "B", "C"}));
    EXPECT_EQ(Entries(*d.Page.GetEndCombo()), QStringList({"Renamed", "B", "C"}));
    // After the refill the combos still show the link's indices 1 and 0.
    EXPECT_EQ(d.Page.GetBeginCombo()->currentIndex(), 1);
    EXPECT_EQ(d.Page.GetEndCombo()->currentIndex(), 0);
    // Neither the refill nor the reload may write the link's cursor indices.
    EXPECT_EQ(link->GetBeginCursorIndex(), 1);
    EXPECT_EQ(link->GetEndCursorIndex(), 0);
}

TEST(SetupCursorLinksPage, RemoveOnlyWhatTheDialogAdded) {
    TTestScope s;
    AddCursors(s.Scope, {"A", "B"});
    // This link existed before the dialog, so it is not marked AddedInDialog and must not be
    // removable.
    s.Scope.GetCursorLinks()->Add()->SetName("Application");
    TScopeLinksDialog d(s.Scope, spspCursorLinks);
    EXPECT_TRUE(d.AddEnabled());
    EXPECT_FALSE(d.RemoveEnabled());
    d.ClickAdd();
    ASSERT_EQ(s.Scope.GetCursorLinks()->GetCount(), 2);
    // The dialog marks the links it adds, and the test expects Remove to be enabled only for
    // these.
    EXPECT_TRUE(s.Scope.GetCursorLinks()->GetItem(1)->GetAddedInDialog());
    EXPECT_EQ(d.Page.GetList()->currentRow(), 1);
    for (int row : {0, 1}) // a link has no Visible of its own: its entry has no check box
        EXPECT_FALSE(d.Page.GetList()->item(row)->data(Qt::CheckStateRole).isValid());
    EXPECT_TRUE(d.RemoveEnabled());
    // Removing row 1 moves the selection back to "Application", which the name edit then shows,
    // and Remove greys again.
    d.ClickRemove();
    ASSERT_EQ(s.Scope.GetCursorLinks()->GetCount(), 1);
    EXPECT_EQ(d.Page.GetNameEdit()->text(), "Application");
    EXPECT_FALSE(d.RemoveEnabled());
}

// Each control writes its property of the selected link at once.
TEST(SetupCursorLinksPage, EditsReachTheLink) {
    TTestScope s;
    AddCursors(s.Scope, {"A", "B", "C"});
    // This first link stays at its defaults, so the last check can prove that edits to link 1
    // never leaked into it.
    s.Scope.GetCursorLinks()->Add();
    TKSScopeCursorLink* link = s.Scope.GetCursorLinks()->Add();
    link->SetBeginCursorIndex(0);
    link->SetEndCursorIndex(1);
    // Start item 1 opens the page with the second link selected.
    TScopeLinksDialog d(s.Scope, spspCursorLinks, 1);
    ASSERT_EQ(d.Page.GetList()->currentRow(), 1);
    EXPECT_FALSE(d.Page.GetSelectionGroup()->isHidden());
    // The base-class reference reaches IsOKDefault.
    TKSPropertyPageForm& page = d.Page;
    const TKSScopeMeasurementLine& line = *link->GetMeasurementLine();
    const TKSLabelGroup& label = *d.Page.GetLabelGroup();

    struct TCase {
        const char* What;
        std::function<void()> Input;
        std::function<bool()> Written;
    };
    // The cases run in order and share state. "Begin" moves with Down from 0 to 1. "End" jumps to
    // the last of three cursors, 2. "Label code" appends "%V" after the "d = " typed in the case
    // before it.
    const TCase cases[] = {
        {"begin", [&] { Press(d.Page.GetBeginCombo(), Qt::Key_Down); },
         [&] { return link->GetBeginCursorIndex() == 1; }},
        {"end", [&] { Press(d.Page.GetEndCombo(), Qt::Key_End); },
         [&] { return link->GetEndCursorIndex() == 2; }},
        {"measurement visible", [&] { Press(d.Page.GetMeasurementVisibleCheck(), Qt::Key_Space); },
         [&] { return !line.GetVisible(); }},
        {"style", [&] { Press(d.Page.GetStyleCombo(), Qt::Key_Home); },
         [&] { return line.GetStrokeDash() == sdSolid; }},
        {"mode", [&] { Press(d.Page.GetModeCombo(), Qt::Key_Down); },
         [&] { return line.GetKind() == bkClear; }},
        {"label visible", [&] { Press(label.GetVisibleCheck(), Qt::Key_Space); },
         [&] { return !line.GetMeasurementLabel()->GetVisible(); }},
        {"label text", [&] { TypeAndEnter(label.GetTextEdit(), "d = "); },
         [&] { return line.GetMeasurementLabel()->GetText() == "d = "; }},
        {"label code", [&] { PickCode(*label.GetCodeButton(), "Value"); },
         [&] { return line.GetMeasurementLabel()->GetText() == "d = %V"; }},
        {"selection visible", [&] { Press(d.Page.GetSelectionVisibleCheck(), Qt::Key_Space); },
         [&] { return link->GetSelection()->GetVisible(); }},
        {"name", [&] { TypeAndEnter(d.Page.GetNameEdit(), "Span"); },
         [&] { return link->GetName() == "Span" && d.Page.GetList()->item(1)->text() == "Span"; }},
    };
    for (const TCase& c : cases) {
        EXPECT_FALSE(c.Written()) << c.What << " before";
        c.Input();
        EXPECT_TRUE(c.Written()) << c.What;
        // IsOKDefault holding after each input means no control keeps an uncommitted value.
        EXPECT_TRUE(page.IsOKDefault()) << c.What << ": nothing left uncommitted";
    }
    // An index of -1 is the untouched link's begin cursor, showing that no edit reached it.
    EXPECT_EQ(s.Scope.GetCursorLinks()->GetItem(0)->GetBeginCursorIndex(), -1) << "the other link kept";
}

// The measurement line is drawn between the link's cursors, so its visibility shows at once.
TEST(SetupCursorLinksPage, TheDisplayShowsTheChange) {
    TTestScope s;
    // With the X range fixed to 0..10, both cursors at 2 and 8 fall inside the plot, so the line
    // between them is drawn.
    s.FixX(0, 10);
    AddCursors(s.Scope, {"A", "B"});
    s.Scope.GetCursors()->GetItem(0)->GetPosition()->SetX(2);
    s.Scope.GetCursors()->GetItem(1)->GetPosition()->SetX(8);
    TKSScopeCursorLink* link = s.Scope.GetCursorLinks()->Add();
    link->SetBeginCursorIndex(0);
    link->SetEndCursorIndex(1);
    TScopeLinksDialog d(s.Scope, spspCursorLinks);
    const QImage shown = s.Render();
    Press(d.Page.GetMeasurementVisibleCheck(), Qt::Key_Space);
    const QImage hidden = s.Render();
    // Hiding the measurement line must change the rendered pixels at once, without closing the
    // dialog.
    EXPECT_NE(hidden, shown);
    Press(d.Page.GetMeasurementVisibleCheck(), Qt::Key_Space);
    // Showing the line again must give back an image identical to the first render.
    EXPECT_EQ(s.Render(), shown);
}

TEST(SetupCursorLinksPage, WaterfallLinksHaveNoSelection) {
    TKSWaterfall waterfall;
    // The waterfall gets a size here, as the TTestScope setup presumably does for the scope.
    waterfall.SetBounds(0, 0, 500, 300);
    for (const char* name : {"A", "B"})
        waterfall.GetCursors()->Add()->SetName(name);
    TDialog<TKSWaterfallPropertiesForm, TKSCursorLinksPageForm> d(waterfall, wpspCursorLinks);
    // The selection group is hidden for the waterfall's links.
    EXPECT_TRUE(d.Page.GetSelectionGroup()->isHidden());
    EXPECT_TRUE(d.AddEnabled());
    d.ClickAdd();
    ASSERT_EQ(waterfall.GetCursorLinks()->GetCount(), 1);
    TKSDisplayCursorLink* link = waterfall.GetCursorLinks()->GetItem(0);
    EXPECT_TRUE(d.Page.GetMeasurementVisibleCheck()->isEnabled());
    // End picks the last of the two cursors, index 1.
    Press(d.Page.GetEndCombo(), Qt::Key_End);
    EXPECT_EQ(link->GetEndCursorIndex(), 1);
    EXPECT_EQ(Captions(*d.Page.GetLabelGroup()->GetCodeButton()),
              QStringList({"X Axis", "Y Axis", "Default", "%", "Value"}));
}

using TScopeLabelsDialog = TDialog<TKSScopePropertiesForm, TKSTextLabelsPageForm>;

// Each control writes its property of the selected label, and the label moves on the display.
TEST(SetupLabelsPage, EditsReachTheLabel) {
    TTestScope s;
    s.FixX(0, 10);
    s.FixY(0, 10);
    // An additional Y axis gives the axis combo a second entry for Down to reach.
    s.Scope.GetYAxis()->GetAdditionalAxes()->Add();
    TKSScopeTextLabel* label = s.Scope.GetLabels()->Add();
    label->SetName("T");
    // The point (5, 5) lies inside both fixed ranges of 0..10, so the label is drawn and its move
    // shows in the render.
    label->GetPosition()->SetPoint({5, 5});
    TScopeLabelsDialog d(s.Scope, spspLabels);
    EXPECT_EQ(d.Page.GetTextEdit()->text(), "T");
    EXPECT_EQ(d.Page.GetXEdit()->text(), "5");
    const QImage before = s.Render();

    // The text "5" with ".5" appended gives 5.5.
    TypeAndEnter(d.Page.GetXEdit(), ".5");
    EXPECT_EQ(label->GetPosition()->GetX(), 5.5);
    EXPECT_TRUE(d.Form.IsOKDefault()) << "Enter committed the number";
    const QImage moved = s.Render();
    EXPECT_NE(moved, before) << "the label moved at once";
    // The text "5" with "e-1" appended reads as 0.5. The test expects the value to be written
    // while typing, yet the dialog still reports it as pending.
    Type(d.Page.GetYEdit(), "e-1");
    EXPECT_DOUBLE_EQ(label->GetPosition()->GetY(), 0.5);
    EXPECT_FALSE(d.Form.IsOKDefault()) << "a typed number is pending until Enter";
    // Return commits the pending Y, so later edits start with nothing left uncommitted.
    QTest::keyClick(d.Page.GetYEdit(), Qt::Key_Return);

    // The text "T" with "ext" appended gives the name "Text", which the list entry follows.
    TypeAndEnter(d.Page.GetTextEdit(), "ext");
    EXPECT_EQ(label->GetName(), "Text");
    EXPECT_EQ(d.Page.GetList()->item(0)->text(), "Text");

    Press(d.Page.GetVisibleCheck(), Qt::Key_Space);
    EXPECT_FALSE(label->GetVisible());
    EXPECT_EQ(d.Page.GetList()->item(0)->checkState(), Qt::Unchecked);

    // Down picks the second Y axis, index 1, and leaves the X axis index at 0.
    Press(d.Page.GetYAxisCombo(), Qt::Key_Down);
    EXPECT_EQ(label->GetYAxisIndex(), 1);
    EXPECT_EQ(label->GetXAxisIndex(), 0);
}

TEST(SetupLabelsPage, AddRemoveAndTheStartItem) {
    TTestScope s;
    for (const char* name : {"A", "B", "C"})
        s.Scope.GetLabels()->Add()->SetName(name);
    // Start item 2 opens the page with label C selected.
    TScopeLabelsDialog d(s.Scope, spspLabels, 2);
    EXPECT_EQ(d.Page.GetList()->currentRow(), 2);
    EXPECT_EQ(d.Page.GetTextEdit()->text(), "C");
    EXPECT_TRUE(d.AddEnabled());
    // C existed before the dialog, so Remove is greyed.
    EXPECT_FALSE(d.RemoveEnabled());
    d.ClickAdd();
    ASSERT_EQ(s.Scope.GetLabels()->GetCount(), 4);
    EXPECT_TRUE(s.Scope.GetLabels()->GetItem(3)->GetAddedInDialog());
    EXPECT_TRUE(d.RemoveEnabled());
    // Removing the added fourth label returns the selection to row 2.
    d.ClickRemove();
    EXPECT_EQ(s.Scope.GetLabels()->GetCount(), 3);
    EXPECT_EQ(d.Page.GetList()->currentRow(), 2);
}

TEST(SetupLabelsPage, EmptyGreysEverythingButAdd) {
    TKSWaterfall waterfall;
    waterfall.SetBounds(0, 0, 500, 300);
    TDialog<TKSWaterfallPropertiesForm, TKSTextLabelsPageForm> d(waterfall, wpspLabels);
    // With no labels the controls are greyed, while Add stays usable.
    EXPECT_FALSE(d.Page.GetControls()->isEnabled());
    EXPECT_TRUE(d.AddEnabled());
    d.ClickAdd();
    ASSERT_EQ(waterfall.GetLabels()->GetCount(), 1);
    EXPECT_TRUE(d.Page.GetControls()->isEnabled());
    TypeAndEnter(d.Page.GetXEdit(), "3");
    EXPECT_EQ(waterfall.GetLabels()->GetItem(0)->GetPosition()->GetX(), 3.0);
    // The X-axis combo lists just one entry here.
    EXPECT_EQ(d.Page.GetXAxisCombo()->count(), 1) << "the waterfall's one X axis";
}

// The font buttons open the font dialog on their label's font and write the choice.
TEST(SetupLabelsPage, FontButtonsEditTheirFonts) {
    TTestScope s;
    AddCursors(s.Scope, {"A", "B"});
    const TKSDisplayFont& linkFont =
        *s.Scope.GetCursorLinks()->Add()->GetMeasurementLine()->GetMeasurementLabel()->GetFont();
    const TKSDisplayFont& labelFont = *s.Scope.GetLabels()->Add()->GetFont();
    // TKSPropertyPageForm accepts any start page; the cast below binds it to the Labels page.
    TDialog<TKSScopePropertiesForm, TKSPropertyPageForm> d(s.Scope, spspLabels);
    auto& labels = dynamic_cast<TKSTextLabelsPageForm&>(d.Page);
    auto& links = d.PageOf<TKSCursorLinksPageForm>();
    const struct {
        const char* What;
        TKSPropertyPageForm* Page;
        QPushButton* Button;
        const TKSDisplayFont& Font;
    } cases[] = {{"text label", &labels, labels.GetFontButton(), labelFont},
                 {"measurement label", &links, links.GetLabelGroup()->GetFontButton(), linkFont}};
    for (const auto& c : cases) {
        // The button's page is made current, so the click lands on a shown widget.
        d.Form.GetPageControl()->setCurrentWidget(c.Page);
        // This is scheduled before the click, because the click returns only once the font dialog
        // has closed.
        OnModal<QFontDialog>([](QFontDialog& dialog) {
            QFont font = dialog.currentFont();
            font.setPointSizeF(21);
            font.setItalic(true);
            dialog.setCurrentFont(font);
            dialog.accept();
        });
        QTest::mouseClick(c.Button, Qt::LeftButton);
        // Accepting writes the chosen 21 pt italic font into that label's own font.
        EXPECT_EQ(c.Font.GetSize(), 21) << c.What;
        EXPECT_TRUE(c.Font.GetStyle() & fsItalic) << c.What;
    }
}

using TScopeGroupsDialog = TDialog<TKSScopePropertiesForm, TKSMarkerGroupsPageForm>;

// Without a marker group the page is left out and the tabs after it move one earlier.
TEST(SetupMarkerGroupsPage, LeftOutWithoutGroups) {
    TTestScope s;
    {
        // The inner scope destroys this dialog before the second one opens on the same scope.
        TDialog<TKSScopePropertiesForm, TKSPropertyPageForm> d(s.Scope, spspCursors);
        EXPECT_FALSE(d.Tabs().contains("Marker Groups"));
        // Even with a tab missing, spspCursors still opens the Cursors tab, so the start page does
        // not depend on tab positions.
        EXPECT_EQ(d.Form.GetPageControl()->tabText(d.Form.GetPageControl()->currentIndex()), "Cursors");
    }
    s.Scope.GetMarkerGroups()->Add();
    TDialog<TKSScopePropertiesForm, TKSPropertyPageForm> d(s.Scope, spspCursors);
    const QStringList tabs = d.Tabs();
    ASSERT_TRUE(tabs.contains("Marker Groups"));
    // Once a group exists, Marker Groups sits before Cursors.
    EXPECT_LT(tabs.indexOf("Marker Groups"), tabs.indexOf("Cursors"));
    EXPECT_EQ(d.Form.GetPageControl()->tabText(d.Form.GetPageControl()->currentIndex()), "Cursors");

    TKSWaterfall waterfall;
    TDialog<TKSWaterfallPropertiesForm, TKSPropertyPageForm> w(waterfall, wpspLabels);
    // With no marker group the waterfall shows exactly these five tabs, and wpspLabels still opens
    // Labels.
    EXPECT_EQ(w.Tabs(), QStringList({"Cursors", "Cursor Links", "Labels", "Axes", "Levels"}));
    EXPECT_EQ(w.Form.GetPageControl()->tabText(w.Form.GetPageControl()->currentIndex()), "Labels");
}

TEST(SetupMarkerGroupsPage, OpensAtTheGroupAndNeitherAddsNorRemoves) {
    TTestScope s;
    for (const char* name : {"A", "B"})
        s.Scope.GetMarkerGroups()->Add()->SetName(name);
    TScopeGroupsDialog d(s.Scope, spspMarkerGroups, 1);
    EXPECT_EQ(d.Page.GetList()->currentRow(), 1);
    EXPECT_EQ(d.Page.GetNameEdit()->text(), "B");
    // This page can neither add nor remove groups.
    EXPECT_FALSE(d.AddEnabled());
    EXPECT_FALSE(d.RemoveEnabled());
    // Setting the row from code also reloads the controls from that group.
    d.Page.GetList()->setCurrentRow(0);
    EXPECT_EQ(d.Page.GetNameEdit()->text(), "A");
    EXPECT_FALSE(d.RemoveEnabled());
}

TEST(SetupMarkerGroupsPage, EditsReachTheGroup) {
    TTestScope s;
    s.Scope.GetMarkerGroups()->Add();
    TKSScopeMarkerGroup* group = s.Scope.GetMarkerGroups()->Add();
    // Starting at msPlus, Down must move to msCross.
    group->SetShape(msPlus);
    TScopeGroupsDialog d(s.Scope, spspMarkerGroups, 1);
    EXPECT_EQ(d.Page.GetShapeCombo()->currentText(), "Plus");
    const TKSLabelGroup& labels = *d.Page.GetLabelGroup();
    const TKSDisplayMarkerCrosshairLines& lines = *group->GetCrosshairLines();
    // The name is kept so the "name" case can expect it with "Gx" appended.
    const std::string name = group->GetName();

    struct TCase {
        const char* What;
        std::function<void()> Input;
        std::function<bool()> Written;
    };
    // The cases run in order. "Size" appends "2" to the shown size and expects 32. "Labels code"
    // appends "%X" after "at ". The line cases check that each edge's check sets only its own
    // line.
    const TCase cases[] = {
        {"shape", [&] { Press(d.Page.GetShapeCombo(), Qt::Key_Down); },
         [&] { return group->GetShape() == msCross; }},
        {"size", [&] { TypeAndEnter(d.Page.GetSizeEdit(), "2"); }, [&] { return group->GetSize() == 32; }},
        {"visible", [&] { Press(d.Page.GetVisibleCheck(), Qt::Key_Space); },
         [&] { return !group->GetVisible(); }},
        {"labels visible", [&] { Press(labels.GetVisibleCheck(), Qt::Key_Space); },
         [&] { return group->GetLabels()->GetVisible() != group->GetLabels()->GetDefaultVisible(); }},
        {"labels text", [&] { TypeAndEnter(labels.GetTextEdit(), "at "); },
         [&] { return group->GetLabels()->GetText() == "at "; }},
        {"labels code", [&] { PickCode(*labels.GetCodeButton(), "X Axis"); },
         [&] { return group->GetLabels()->GetText() == "at %X"; }},
        {"top line", [&] { Press(d.Page.GetCrosshairCheck(TKSMarkerGroupsPageForm::eTop), Qt::Key_Space); },
         [&] { return lines.GetTop()->GetVisible() && !lines.GetLeft()->GetVisible(); }},
        {"bottom line",
         [&] { Press(d.Page.GetCrosshairCheck(TKSMarkerGroupsPageForm::eBottom), Qt::Key_Space); },
         [&] { return lines.GetBottom()->GetVisible() && !lines.GetRight()->GetVisible(); }},
        {"name", [&] { TypeAndEnter(d.Page.GetNameEdit(), "Gx"); },
         [&] { return group->GetName() == name + "Gx" && d.Page.GetList()->item(1)->text().endsWith("Gx"); }},
    };
    for (const TCase& c : cases) {
        EXPECT_FALSE(c.Written()) << c.What << " before";
        c.Input();
        EXPECT_TRUE(c.Written()) << c.What;
        EXPECT_TRUE(d.Form.IsOKDefault()) << c.What << ": nothing left uncommitted";
    }
    // The "visible" case unchecked the group, and the list entry's check mirrors it.
    EXPECT_EQ(d.Page.GetList()->item(1)->checkState(), Qt::Unchecked) << "the list's check follows Visible";
    EXPECT_TRUE(s.Scope.GetMarkerGroups()->GetItem(0)->GetVisible()) << "the other group kept";
}

// A cross-hair's pen button opens the "Pen" dialog on that edge's pen.
TEST(SetupMarkerGroupsPage, CrosshairPenButtonEditsItsLine) {
    TTestScope s;
    TKSScopeMarkerGroup* group = s.Scope.GetMarkerGroups()->Add();
    TScopeGroupsDialog d(s.Scope, spspMarkerGroups);
    QString title;
    // The title is captured by reference, which is fine because the click below returns only after
    // the dialog has closed.
    OnModal<TKSPenForm>([&title](TKSPenForm& pen) {
        title = pen.windowTitle();
        // Up in the width edit raises the pen width by one, from 1 to 2.
        QTest::keyClick(pen.GetWidthEdit(), Qt::Key_Up);
        pen.accept();
    });
    QTest::mouseClick(d.Page.GetCrosshairPenButton(TKSMarkerGroupsPageForm::eRight), Qt::LeftButton);
    EXPECT_EQ(title, "Pen");
    const TKSDisplayMarkerCrosshairLines& lines = *group->GetCrosshairLines();
    EXPECT_EQ(lines.GetRight()->GetPen()->GetWidth(), 2);
    // Only the right edge's pen changed; the left keeps width 1.
    EXPECT_EQ(lines.GetLeft()->GetPen()->GetWidth(), 1);
}

// The waterfall's marker labels can also name the level under the marker.
TEST(SetupMarkerGroupsPage, WaterfallLabelsOfferTheLevel) {
    TKSWaterfall waterfall;
    TKSWaterfallMarkerGroup* group = waterfall.GetMarkerGroups()->Add();
    TDialog<TKSWaterfallPropertiesForm, TKSMarkerGroupsPageForm> d(waterfall, wpspMarkerGroups);
    // With a group present, Marker Groups is the waterfall dialog's first tab.
    EXPECT_EQ(d.Tabs().front(), "Marker Groups");
    const TKSFormatCodeButton& codes = *d.Page.GetLabelGroup()->GetCodeButton();
    // The waterfall offers "Levels" where the scope's links offer "Value".
    EXPECT_EQ(Captions(codes), QStringList({"X Axis", "Y Axis", "Default", "%", "Levels"}));
    PickCode(codes, "Levels");
    // Picking "Levels" into the empty label text gives "%Z".
    EXPECT_EQ(group->GetLabels()->GetText(), "%Z");
}

} // namespace
