// The setup dialog through real keyboard and mouse input on the offscreen platform: the shell's
// Add and Remove on the Cursors page, the committing conventions of the shared edits, and the
// dialog opened by the toolbar's Setup button, a legend line and the waterfall.

#include "common/TestScope.h"
#include "display/KSDisplayToolBar.h"
#include "editors/KSCursorsPageForm.h"
#include "editors/KSEditControls.h"
#include "editors/KSPenBrushForms.h"
#include "editors/KSSetupDialogs.h"
#include "overlays/KSCursorChannelLink.h"
#include "waterfall/KSWaterfallCursors.h"

#include "KSDisplayPen.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A scope's dialog at the Cursors page, shown (not modal) so that keys reach its controls.
struct TCursorsDialog {
    // The Page reference is bound by a static_cast that holds only because the form opens at
    // spspCursors. Form is declared before Page, so it is built first and the cast sees a live
    // page. Waiting for the window to become active lets later key clicks reach the focused
    // control.
    explicit TCursorsDialog(TKSScope& scope, int32_t item = 0)
        : Form(scope, spspCursors, item), Page(static_cast<TKSCursorsPageForm&>(*Form.GetActivePage())) {
        Form.show();
        Form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
    }
    // A real mouse click does nothing on a disabled button, so a click on a greyed Remove (as in
    // the first test) leaves the cursors alone.
    void ClickAdd() { QTest::mouseClick(Form.GetAddButton(), Qt::LeftButton); }
    void ClickRemove() { QTest::mouseClick(Form.GetRemoveButton(), Qt::LeftButton); }
    bool RemoveEnabled() const { return Form.GetRemoveButton()->isEnabled(); }
    // The page's controls that edit an item, each enabled or not.
    std::vector<bool> ControlsEnabled() const {
        // The order is name, kind, colour, Visible, X axis, Y axis. The tests compare against
        // vectors of six, so adding a control means changing those counts too.
        return {Page.GetNameEdit()->isEnabled(),    Page.GetKindCombo()->isEnabled(),
                Page.GetColorButton()->isEnabled(), Page.GetVisibleCheck()->isEnabled(),
                Page.GetXAxisCombo()->isEnabled(),  Page.GetYAxisCombo()->isEnabled()};
    }
    // Clicks into the name edit and types text (the edit's change marks it uncommitted).
    void TypeName(const QString& text) {
        // End moves the caret past the loaded name, so the typed text is appended: a loaded "A"
        // plus "bc" becomes "Abc".
        QLineEdit* edit = Page.GetNameEdit();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, text);
    }

    // Declared before Page because Page's initializer reads Form's active page.
    TKSScopePropertiesForm Form;
    TKSCursorsPageForm& Page;
};

// A cursor made by code has GetAddedInDialog false, so Remove stays greyed. One made by Add sets
// the flag and becomes selected. Remove's enabled state follows whichever row is current, and
// removing the last row selects the new last one and loads its name.
TEST(SetupCursorsPage, RemoveOnlyWhatTheDialogAdded) {
    TTestScope s;
    s.Scope.GetCursors()->Add()->SetName("Application");
    TCursorsDialog d(s.Scope);
    EXPECT_EQ(d.Form.GetPageControl()->tabText(d.Form.GetPageControl()->currentIndex()), "Cursors");
    EXPECT_TRUE(d.Form.GetAddButton()->isEnabled());
    EXPECT_FALSE(d.RemoveEnabled()) << "an application's cursor stays";
    d.ClickRemove();
    EXPECT_EQ(s.Scope.GetCursors()->GetCount(), 1);

    d.ClickAdd();
    ASSERT_EQ(s.Scope.GetCursors()->GetCount(), 2);
    EXPECT_TRUE(s.Scope.GetCursors()->GetItem(1)->GetAddedInDialog());
    EXPECT_FALSE(s.Scope.GetCursors()->GetItem(0)->GetAddedInDialog());
    EXPECT_EQ(d.Page.GetList()->count(), 2);
    EXPECT_EQ(d.Page.GetList()->currentRow(), 1) << "the new cursor is selected";
    EXPECT_TRUE(d.RemoveEnabled());

    // Rows are chosen with setCurrentRow rather than clicks. The page still reacts to the change
    // of current row.
    d.Page.GetList()->setCurrentRow(0);
    EXPECT_FALSE(d.RemoveEnabled()) << "follows the selected cursor";
    d.Page.GetList()->setCurrentRow(1);
    d.ClickRemove();
    ASSERT_EQ(s.Scope.GetCursors()->GetCount(), 1);
    EXPECT_EQ(s.Scope.GetCursors()->GetItem(0)->GetName(), "Application");
    EXPECT_EQ(d.Page.GetList()->count(), 1);
    EXPECT_EQ(d.Page.GetList()->currentRow(), 0) << "the new last entry";
    EXPECT_EQ(d.Page.GetNameEdit()->text(), "Application");
    EXPECT_FALSE(d.RemoveEnabled());
}

// Remove keeps the index when an entry follows; removing the only cursor greys the page again.
TEST(SetupCursorsPage, RemoveSelectsTheSameIndexAndEmptyGreysThePage) {
    // A fresh scope has no cursors, so the page starts with nothing to edit.
    TTestScope s;
    TCursorsDialog d(s.Scope);
    EXPECT_EQ(d.ControlsEnabled(), std::vector<bool>(6, false)) << "no cursors: every control greyed";
    EXPECT_TRUE(d.Form.GetAddButton()->isEnabled());
    EXPECT_FALSE(d.RemoveEnabled());

    d.ClickAdd();
    EXPECT_EQ(d.ControlsEnabled(), std::vector<bool>(6, true));
    d.ClickAdd();
    s.Scope.GetCursors()->GetItem(1)->SetName("Second");
    d.Page.GetList()->setCurrentRow(0);
    // Removing row 0 of two keeps the index at 0, which now holds the former second cursor.
    d.ClickRemove();
    ASSERT_EQ(s.Scope.GetCursors()->GetCount(), 1);
    EXPECT_EQ(d.Page.GetList()->currentRow(), 0);
    EXPECT_EQ(d.Page.GetNameEdit()->text(), "Second") << "the entry now at the index is loaded";

    // Remove is still enabled because the remaining cursor was also added in the dialog.
    d.ClickRemove();
    EXPECT_EQ(s.Scope.GetCursors()->GetCount(), 0);
    EXPECT_EQ(d.ControlsEnabled(), std::vector<bool>(6, false));
    EXPECT_TRUE(d.Page.GetNameEdit()->text().isEmpty());
    EXPECT_EQ(d.Page.GetKindCombo()->currentIndex(), -1) << "greying clears the selection";
    EXPECT_TRUE(d.Form.GetAddButton()->isEnabled());
}

// Typing alone leaves the model at "A" and takes the OK default away. Return writes "Abc" to the
// cursor and its list entry and gives the default back. The edit consumes the key, so the dialog
// neither closes nor changes its result.
TEST(SetupCursorsPage, EnterCommitsTheNameAndKeepsTheDialogOpen) {
    TTestScope s;
    s.Scope.GetCursors()->Add()->SetName("A");
    TCursorsDialog d(s.Scope);
    d.TypeName("bc");
    EXPECT_FALSE(d.Form.IsOKDefault()) << "an uncommitted change";
    EXPECT_EQ(s.Scope.GetCursors()->GetItem(0)->GetName(), "A");
    QTest::keyClick(d.Page.GetNameEdit(), Qt::Key_Return);
    EXPECT_EQ(s.Scope.GetCursors()->GetItem(0)->GetName(), "Abc");
    EXPECT_EQ(d.Page.GetList()->item(0)->text(), "Abc");
    EXPECT_TRUE(d.Form.IsOKDefault());
    EXPECT_TRUE(d.Form.isVisible()) << "Enter was swallowed";
    EXPECT_EQ(d.Form.result(), QDialog::Rejected);
}

TEST(SetupCursorsPage, EscRestoresTheNameAndKeepsTheDialogOpen) {
    TTestScope s;
    s.Scope.GetCursors()->Add()->SetName("Kept");
    TCursorsDialog d(s.Scope);
    d.TypeName("xyz");
    // Esc goes to the edit, not the form. It brings back the committed name, selected, and the
    // model is never touched.
    QTest::keyClick(d.Page.GetNameEdit(), Qt::Key_Escape);
    EXPECT_EQ(d.Page.GetNameEdit()->text(), "Kept");
    EXPECT_EQ(d.Page.GetNameEdit()->selectedText(), "Kept");
    EXPECT_EQ(s.Scope.GetCursors()->GetItem(0)->GetName(), "Kept");
    EXPECT_TRUE(d.Form.IsOKDefault());
    EXPECT_TRUE(d.Form.isVisible());
}

// Leaving the edit with a change commits it as Enter does.
TEST(SetupCursorsPage, LeavingTheNameEditCommits) {
    // Moving focus to another control ends the edit, which commits the pending text "A2".
    TTestScope s;
    s.Scope.GetCursors()->Add()->SetName("A");
    TCursorsDialog d(s.Scope);
    d.TypeName("2");
    d.Page.GetKindCombo()->setFocus();
    EXPECT_EQ(s.Scope.GetCursors()->GetItem(0)->GetName(), "A2");
    EXPECT_TRUE(d.Form.IsOKDefault());
}

// Every control writes its property at once, and the display shows it.
TEST(SetupCursorsPage, EditsReachTheDisplayAtOnce) {
    // With both axes fixed at 0 to 10, a cursor at (5, 5) sits mid-view, so each change of kind or
    // visibility alters the rendered image.
    TTestScope s;
    s.FixX(0, 10);
    s.FixY(0, 10);
    TKSScopeCursor* cursor = s.Scope.GetCursors()->Add();
    cursor->GetPosition()->SetX(5);
    cursor->GetPosition()->SetY(5);
    TCursorsDialog d(s.Scope);
    const QImage before = s.Render();

    QComboBox* kind = d.Page.GetKindCombo();
    kind->setFocus();
    QTest::keyClick(kind, Qt::Key_Down);
    EXPECT_EQ(cursor->GetKind(), ckHorizontal);
    const QImage horizontal = s.Render();
    EXPECT_NE(horizontal, before);

    d.Page.GetVisibleCheck()->setFocus();
    // Space toggles the check box, which writes Visible false and unchecks the list entry as well.
    QTest::keyClick(d.Page.GetVisibleCheck(), Qt::Key_Space);
    EXPECT_FALSE(cursor->GetVisible());
    EXPECT_EQ(d.Page.GetList()->item(0)->checkState(), Qt::Unchecked) << "the list's check follows";
    EXPECT_NE(s.Render(), horizontal);

    // This is the other direction: the list entry's check writes Visible and updates the check
    // box.
    d.Page.GetList()->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(cursor->GetVisible()) << "checking the entry writes Visible";
    EXPECT_TRUE(d.Page.GetVisibleCheck()->isChecked());
}

// Opening at item 2 selects row 2 and loads its fields without counting as a change. Switching to
// row 0 must not write the shown fields into either item. Item 0 keeps the default kind and item 2
// keeps ckBoth.
TEST(SetupCursorsPage, OpensAtTheItemAndLoadsWithoutWriting) {
    TTestScope s;
    for (const char* name : {"A", "B", "C"})
        s.Scope.GetCursors()->Add()->SetName(name);
    s.Scope.GetCursors()->GetItem(2)->SetKind(ckBoth);
    TCursorsDialog d(s.Scope, 2);
    EXPECT_EQ(d.Page.GetList()->currentRow(), 2);
    EXPECT_EQ(d.Page.GetNameEdit()->text(), "C");
    EXPECT_EQ(d.Page.GetKindCombo()->currentIndex(), int(ckBoth));
    EXPECT_TRUE(d.Form.IsOKDefault()) << "loading is no change";
    d.Page.GetList()->setCurrentRow(0);
    EXPECT_EQ(s.Scope.GetCursors()->GetItem(0)->GetKind(), ckVertical) << "loading wrote nothing";
    EXPECT_EQ(s.Scope.GetCursors()->GetItem(2)->GetKind(), ckBoth);
}

// The combo lists the main Y axis followed by each additional one. With one extra axis there are
// two entries, and index 1 binds the cursor to that extra axis.
TEST(SetupCursorsPage, TheAxisChoiceBindsTheCursor) {
    TTestScope s;
    TKSDisplayAxis* extra = s.Scope.GetYAxis()->GetAdditionalAxes()->Add()->GetAxis();
    TKSScopeCursor* cursor = s.Scope.GetCursors()->Add();
    TCursorsDialog d(s.Scope);
    TKSAxisCombo* y = d.Page.GetYAxisCombo();
    ASSERT_EQ(y->count(), 2);
    EXPECT_EQ(y->currentIndex(), 0);
    y->setFocus();
    QTest::keyClick(y, Qt::Key_Down);
    EXPECT_EQ(cursor->GetYAxisIndex(), 1);
    EXPECT_EQ(cursor->GetYAxis(), extra);
}

// Assign carries the flag across, so a copied cursor counts as added in the dialog.
TEST(SetupItems, TheAddedInDialogFlagIsCopiedByAssign) {
    TTestScope s;
    TKSScopeCursor* added = s.Scope.GetCursors()->Add();
    TKSScopeCursor* copy = s.Scope.GetCursors()->Add();
    added->SetAddedInDialog(true);
    copy->Assign(*added);
    EXPECT_TRUE(copy->GetAddedInDialog());
}

// A page of the shared edits alone, writing a pen's width (whole) and a value (real).
struct TEditsPage {
    // Page, Whole and Real are raw pointers owned through their Qt parents. Form is declared
    // first, so it exists when the page is built on it.
    TEditsPage()
        : Page(new TKSPropertyPageForm(Form, "Edits")), Whole(new TKSIntegerEdit(*Page, Page)),
          Real(new TKSRealEdit(*Page, Page)) {
        // OnValue fires on every accepted keystroke, not only on commit. The width is 12 before
        // Return is pressed.
        Whole->OnValue = [this](int32_t value) { Pen.SetWidth(value); };
        Real->OnValue = [this](double value) { Value = value; };
        Form.AddForm(Page);
        Form.show();
    }
    TGVCommonPropertiesForm Form;
    TKSPropertyPageForm* Page;
    TKSIntegerEdit* Whole;
    TKSRealEdit* Real;
    TKSDisplayPen Pen;
    double Value = -1;
};

// "A" is refused, so "12" stays and width 12 is written at once, though uncommitted until Return.
// Deleting both digits leaves an empty text, read as width 1.
TEST(SetupEdits, WholeNumberEditTakesDigitsOnly) {
    TEditsPage p;
    p.Whole->setFocus();
    QTest::keyClicks(p.Whole, "12A");
    EXPECT_EQ(p.Whole->text(), "12");
    EXPECT_EQ(p.Pen.GetWidth(), 12);
    EXPECT_FALSE(p.Form.IsOKDefault()) << "a digit is an uncommitted change";
    QTest::keyClick(p.Whole, Qt::Key_Return);
    EXPECT_TRUE(p.Form.IsOKDefault());
    EXPECT_TRUE(p.Form.isVisible());

    QTest::keyClick(p.Whole, Qt::Key_Backspace);
    QTest::keyClick(p.Whole, Qt::Key_Backspace);
    EXPECT_TRUE(p.Whole->text().isEmpty());
    EXPECT_EQ(p.Pen.GetWidth(), 1) << "empty means 1";

    // setText goes around key filtering, yet non-digits are still stripped: "3x4" becomes 34.
    p.Whole->setText("3x4"); // a paste: what is not a digit goes
    EXPECT_EQ(p.Whole->text(), "34");
    EXPECT_EQ(p.Pen.GetWidth(), 34);
}

// Esc works in stages. The first Esc, sent to the form while a digit is pending, does not close
// it. Esc in the edit ends the pending change, and only a further Esc with nothing pending closes
// the dialog.
TEST(SetupEdits, EscEndsAPendingChangeWithoutClosing) {
    TEditsPage p;
    p.Whole->setFocus();
    QTest::keyClick(p.Whole, Qt::Key_5);
    QTest::keyClick(&p.Form, Qt::Key_Escape);
    EXPECT_TRUE(p.Form.isVisible()) << "the dialog keeps Esc while a change is pending";
    QTest::keyClick(p.Whole, Qt::Key_Escape);
    EXPECT_TRUE(p.Form.IsOKDefault());
    EXPECT_TRUE(p.Form.isVisible()) << "the Esc ended the change";
    QTest::keyClick(p.Whole, Qt::Key_Escape);
    EXPECT_FALSE(p.Form.isVisible()) << "with nothing pending Esc closes";
}

TEST(SetupEdits, RealNumberEdit) {
    struct TCase {
        const char* Typed;
        const char* Text;
        double Value;
    };
    // "1e" keeps its text but, lacking an exponent, gives 0. "-2.5E2" gives -250. The letter in
    // "1a5" is dropped, giving 15. "+.5" gives 0.5. Each case builds a new page, so nothing
    // carries over.
    for (const TCase& c : {TCase{"1e", "1e", 0.0}, TCase{"-2.5E2", "-2.5E2", -250.0},
                           TCase{"1a5", "15", 15.0}, TCase{"+.5", "+.5", 0.5}}) {
        TEditsPage p;
        p.Real->setFocus();
        QTest::keyClicks(p.Real, c.Typed);
        EXPECT_EQ(p.Real->text(), c.Text) << c.Typed;
        EXPECT_EQ(p.Value, c.Value) << c.Typed;
        EXPECT_FALSE(p.Form.IsOKDefault()) << c.Typed;
    }
}

TEST(SetupEdits, ColourConversionsRoundTrip) {
    // The display colour holds alpha in the top byte, then red, green and blue: QColor(0x12, 0x34,
    // 0x56, 0x78) packs to 0x78123456.
    EXPECT_EQ(GVColorToDisplayColor(QColor(0x12, 0x34, 0x56, 0x78)), 0x78123456u);
    EXPECT_EQ(GVDisplayColorToColor(0x80FF0010u), QColor(0xFF, 0x00, 0x10, 0x80));
}

// The pen and brush dialogs write each choice at once.
TEST(SetupPenBrush, FormsWriteTheirSettings) {
    // The style combo's index equals the brush kind. End picks the last of the eight entries,
    // DiagCross, and writes it at once.
    TKSDisplayBrush brush;
    TKSBrushForm brushForm(brush, nullptr);
    EXPECT_EQ(brushForm.windowTitle(), "Brush");
    QComboBox* style = brushForm.GetStyleCombo();
    ASSERT_EQ(style->count(), 8);
    EXPECT_EQ(style->itemText(bkDiagCross), "DiagCross");
    style->setFocus();
    QTest::keyClick(style, Qt::Key_End);
    EXPECT_EQ(brush.GetKind(), bkDiagCross);

    TKSDisplayPen pen;
    TKSPenForm penForm(pen, nullptr);
    EXPECT_EQ(penForm.windowTitle(), "Pen");
    // QTest::keyClick sends straight to the widget, so no focus is needed. One step up from the
    // default width gives 2, and one step down on mode and style gives bkClear and sdDash.
    QTest::keyClick(penForm.GetWidthEdit(), Qt::Key_Up);
    EXPECT_EQ(pen.GetWidth(), 2);
    QTest::keyClick(penForm.GetModeCombo(), Qt::Key_Down);
    EXPECT_EQ(pen.GetKind(), bkClear);
    QTest::keyClick(penForm.GetStyleCombo(), Qt::Key_Down);
    EXPECT_EQ(pen.GetStrokeDash(), sdDash);
}

// A scope whose setup dialog runs under the test's hand: the test records what it opened with.
class TSetupScope : public TKSScope {
public:
    using TKSScope::TKSScope;
    // This replaces the modal run. It shows the dialog and records the open tab, the list row (or
    // -1 when the active page is no list page), the placement, the toolbar state and cursor 0's
    // highlight as they stand at opening.
    void ExecuteSetupDialog(QDialog& dialog) override {
        dialog.show();
        auto& form = static_cast<TGVCommonPropertiesForm&>(dialog);
        Tab = form.GetPageControl()->tabText(form.GetPageControl()->currentIndex());
        TabIndex = form.GetPageControl()->currentIndex();
        auto* page = dynamic_cast<TKSListPageForm*>(form.GetActivePage());
        Row = page ? page->GetList()->currentRow() : -1;
        Position = dialog.pos();
        Size = dialog.size();
        ToolBarShowing = GetToolBar()->IsShowing();
        Highlighted = GetCursors()->GetCount() > 0 && GetCursors()->GetItem(0)->GetHighlighted();
        ++Runs;
    }
    // Runs counts calls. The flags start true so that a test expecting false fails if the override
    // never ran.
    int32_t Runs = 0;
    QString Tab;
    int32_t TabIndex = -1;
    int32_t Row = -1;
    QPoint Position;
    QSize Size;
    bool ToolBarShowing = true;
    bool Highlighted = true;
};

// The scope in a larger window, its legend shown, so the mouse can enter it and find the lines.
class SetupOpenTest : public ::testing::Test {
protected:
    // Scope is owned by Host and inset by 10 px, so the mouse can move in from outside. Its rects
    // are recalculated after the window is exposed, so legend and toolbar hit tests have real
    // geometry.
    SetupOpenTest() : Scope(new TSetupScope(&Host)) {
        Host.resize(700, 500);
        Scope->SetBounds(10, 10, 600, 400);
        for (const char* name : {"First", "Second"})
            Scope->GetCursors()->Add()->SetName(name);
        Host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Host));
        Scope->InvalidateRecalc();
        Scope->RecalculateViewRects();
    }
    // This maps the scope point into Host and moves through the window handle, so enter and hover
    // events arrive.
    void Move(QPoint p) { QTest::mouseMove(Host.windowHandle(), Scope->mapTo(&Host, p)); }
    void Click(QPoint p) {
        Move(p);
        // The move comes first, so hover state is set before the press. The toolbar shows and a
        // legend line is hovered.
        QTest::mouseClick(Scope, Qt::LeftButton, {}, p);
    }
    QRect ScreenArea() const { return Scope->screen()->availableGeometry(); }
    // The dialog on the screen: its right edge 20 px left of the scope's right edge and its top
    // 20 px below the scope's top, each where the screen leaves room for it, else at the screen's
    // edge.
    void ExpectPlaced() const {
        // For example, with the scope's top-right at x 1000 and a dialog 300 wide, 1000 - 20 - 300
        // = 680 fits, so the right edge is 980. QRect::right() is left + width - 1, hence the +1.
        const QRect dialog(Scope->Position, Scope->Size);
        const QRect area = ScreenArea();
        EXPECT_TRUE(area.contains(dialog));
        const QPoint topRight = Scope->mapToGlobal(QPoint(Scope->width(), 0));
        if (topRight.x() - 20 - dialog.width() >= area.left())
            EXPECT_EQ(dialog.right() + 1, topRight.x() - 20);
        else
            EXPECT_EQ(dialog.left(), area.left());
        if (topRight.y() + 20 + dialog.height() <= area.bottom() + 1)
            EXPECT_EQ(dialog.top(), topRight.y() + 20);
        else
            EXPECT_EQ(dialog.bottom(), area.bottom());
    }

    QWidget Host;
    TSetupScope* Scope;
};

// Moving into the scope first shows the toolbar. The Setup button's rect is found by matching
// button addresses. Clicking its centre opens the first tab, and the toolbar is already hidden
// when the dialog runs.
TEST_F(SetupOpenTest, TheToolBarsSetupButtonOpensTheFirstPage) {
    Move(QPoint(300, 200));
    TKSDisplayToolBar& bar = *Scope->GetToolBar();
    ASSERT_TRUE(bar.IsShowing());
    TKSDisplayIntToolBarButton* setup = bar.GetButtons()->GetSetup()->GetButton();
    TRect rect;
    for (int32_t i = 0; i < bar.GetButtonCount(); ++i)
        if (&bar.GetButton(i) == setup)
            rect = bar.GetButtonRects()[size_t(i)];
    // This stops the test unless the matched rect has width.
    ASSERT_GT(rect.Right, rect.Left);
    Click(QPoint((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2));
    ASSERT_EQ(Scope->Runs, 1);
    EXPECT_EQ(Scope->Tab, "Channels") << "the first tab";
    EXPECT_FALSE(Scope->ToolBarShowing) << "the toolbar hides as if the mouse left";
    ExpectPlaced();
}

// For a 200 by 150 dialog, x is topRight.x - 220: the width plus the 20 px gap.
TEST_F(SetupOpenTest, TheDialogsPlaceKeepsItOnTheScreen) {
    const QPoint topRight = Scope->mapToGlobal(QPoint(Scope->width(), 0));
    EXPECT_EQ(Scope->SetupDialogPlace(QSize(200, 150)), QPoint(topRight.x() - 220, topRight.y() + 20));
    const QRect area = ScreenArea();
    const QSize huge(area.width() + 100, area.height());
    EXPECT_EQ(Scope->SetupDialogPlace(huge), area.topLeft()) << "too wide and too high: the screen's corner";
    const QSize tall(200, area.height() - 10);
    // y = bottom + 1 - height puts the dialog's last row on the screen area's last row.
    EXPECT_EQ(Scope->SetupDialogPlace(tall).y(), area.bottom() + 1 - tall.height()) << "moved up onto it";
}

TEST_F(SetupOpenTest, ALegendCursorLineOpensItsPageAndItem) {
    TKSLegendGroup& cursors = *Scope->GetLegend()->GetCursors();
    const TRect legend = Scope->GetLegend()->GetDrawRect();
    // The legend's own hit test finds the second cursor's line.
    QPoint line;
    for (int32_t y = legend.Top; y < legend.Bottom && line.isNull(); ++y) {
        Move(QPoint(legend.Left + 30, y));
        if (cursors.GetHoveredItem() == 1)
            line = QPoint(legend.Left + 30, y);
    }
    ASSERT_FALSE(line.isNull());
    EXPECT_TRUE(Scope->GetCursors()->GetItem(1)->GetHighlighted());
    QTest::mouseClick(Scope, Qt::LeftButton, {}, line);
    ASSERT_EQ(Scope->Runs, 1);
    EXPECT_EQ(Scope->Tab, "Cursors");
    EXPECT_EQ(Scope->Row, 1);
    EXPECT_FALSE(Scope->GetCursors()->GetItem(1)->GetHighlighted()) << "the highlight ended first";
    ExpectPlaced();
}

// A display deleted while its setup dialog runs (a host closing it) takes the dialog with it.
TEST(SetupOpen, TheDisplayMayGoWhileTheDialogRuns) {
    class TClosingScope : public TKSScope {
    public:
        explicit TClosingScope(QPointer<QDialog>& dialog) : Dialog(dialog) {}
        void ExecuteSetupDialog(QDialog& dialog) override {
            Dialog = &dialog;
            // Dialog is assigned before this delete, because no member may be touched after it.
            delete this;
        }

    private:
        QPointer<QDialog>& Dialog;
    };
    QPointer<QDialog> dialog;
    (new TClosingScope(dialog))->DoLegendClick(spspCursors, 0);
    EXPECT_TRUE(dialog.isNull());
}

class TSetupWaterfall : public TKSWaterfall {
public:
    // The static_cast is unchecked, so this override serves only openings at a list page, such as
    // the cursors.
    void ExecuteSetupDialog(QDialog& dialog) override {
        auto& form = static_cast<TGVCommonPropertiesForm&>(dialog);
        Tab = form.GetPageControl()->tabText(form.GetPageControl()->currentIndex());
        Row = static_cast<TKSListPageForm*>(form.GetActivePage())->GetList()->currentRow();
    }
    QString Tab;
    int32_t Row = -1;
};

// A legend click on cursor 1 opens the Cursors tab at row 1. The form built directly then shows
// the shell's Add at work: the new third cursor is selected, and Remove is enabled for it.
TEST(SetupWaterfall, TheDialogOpensAtTheCursors) {
    TSetupWaterfall waterfall;
    waterfall.SetBounds(0, 0, 500, 300);
    waterfall.GetCursors()->Add()->SetName("A");
    waterfall.GetCursors()->Add()->SetName("B");
    waterfall.DoLegendClick(wpspCursors, 1);
    EXPECT_EQ(waterfall.Tab, "Cursors");
    EXPECT_EQ(waterfall.Row, 1);

    TKSWaterfallPropertiesForm form(waterfall, wpspCursors, 0);
    auto& page = static_cast<TKSCursorsPageForm&>(*form.GetActivePage());
    form.show();
    QTest::mouseClick(form.GetAddButton(), Qt::LeftButton);
    EXPECT_EQ(waterfall.GetCursors()->GetCount(), 3);
    EXPECT_TRUE(form.GetRemoveButton()->isEnabled());
    EXPECT_EQ(page.GetList()->currentRow(), 2);
}

} // namespace
