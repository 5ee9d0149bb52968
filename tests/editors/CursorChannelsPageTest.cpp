// The channel part of the "Cursors" page through real keyboard and mouse input: the scope
// cursor's linked channels, the selected link's marker and label, and no such part for the
// waterfall's cursors.

#include "common/TestScope.h"
#include "editors/KSChannelLinkControls.h"
#include "editors/KSCursorsPageForm.h"
#include "editors/KSEditControls.h"
#include "editors/KSLabelControls.h"
#include "editors/KSPenBrushForms.h"
#include "editors/KSSetupDialogs.h"
#include "overlays/KSCursorChannelLink.h"
#include "waterfall/KSWaterfallCursors.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A scope with the channels Ch1 and Ch2 and the cursors A and B; its dialog at the Cursors page.
struct TCursorChannelsDialog {
    TCursorChannelsDialog() {
        // Whatever channels TTestScope starts with are removed, so list rows 0 and 1 are exactly
        // Ch1 and Ch2.
        S.Scope.GetChannels()->Clear();
        for (const char* name : {"Ch1", "Ch2"})
            S.Scope.GetChannels()->Add()->SetName(name);
        for (const char* name : {"A", "B"})
            S.Scope.GetCursors()->Add()->SetName(name);
        // Cursor A gets one link, to Ch2 (index 1), and cursor B none; the tests rely on A's row 1
        // showing checked and B's showing unchecked.
        S.Scope.GetCursors()->GetItem(0)->GetChannels()->Add(S.Scope.GetChannels()->GetItem(1));
    }
    void Open() {
        // Item 0 opens the Cursors page with cursor A selected, so the channel list starts from
        // A's links.
        Form = std::make_unique<TKSScopePropertiesForm>(S.Scope, spspCursors, 0);
        // A reference dynamic_cast throws std::bad_cast if the active page is of another class,
        // which fails the test.
        Page = &dynamic_cast<TKSCursorsPageForm&>(*Form->GetActivePage());
        Channels = Page->GetChannelsForm();
        // An ASSERT inside this void helper only returns from Open; callers wrap Open in
        // ASSERT_NO_FATAL_FAILURE so the test stops too.
        ASSERT_NE(Channels, nullptr);
        Form->show();
        Form->activateWindow();
        // Key clicks go to the focused widget, so the window must be active before any keyboard
        // input.
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    QListWidget* List() const { return Channels->GetList(); }
    // Clicks the centre of the row's visual rectangle on the viewport, so selection goes through
    // the same mouse path a user takes; the row must exist and be visible.
    void ClickEntry(QListWidget* list, int32_t row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    // Reads the cursor's links from the scope itself, not from the list, so the asserts see what
    // the page really wrote.
    TKSDisplayCursorChannelLinks& Links(int32_t cursor) {
        return *S.Scope.GetCursors()->GetItem(cursor)->GetChannels();
    }

    TTestScope S;
    std::unique_ptr<TKSScopePropertiesForm> Form;
    TKSCursorsPageForm* Page = nullptr;
    TKSCursorChannelsForm* Channels = nullptr;
};

TEST(SetupCursorChannels, ListsTheCursorsLinksAndFollowsTheCursor) {
    TCursorChannelsDialog d;
    ASSERT_NO_FATAL_FAILURE(d.Open());
    // One row per channel, checked where cursor A links that channel.
    ASSERT_EQ(d.List()->count(), 2);
    EXPECT_EQ(d.List()->item(0)->text(), "Ch1");
    EXPECT_EQ(d.List()->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(d.List()->item(1)->checkState(), Qt::Checked);
    // The link tabs are greyed while the selected channel has no link to edit.
    EXPECT_FALSE(d.Channels->GetLinkTabs()->isEnabled()) << "Ch1, selected first, is not linked";
    d.ClickEntry(d.List(), 1);
    EXPECT_TRUE(d.Channels->GetLinkTabs()->isEnabled());

    // Selecting cursor B in the page's own cursor list reloads the channel list from B's links.
    d.ClickEntry(d.Page->GetList(), 1);
    EXPECT_EQ(d.List()->item(1)->checkState(), Qt::Unchecked) << "cursor B links nothing";
    EXPECT_FALSE(d.Channels->GetLinkTabs()->isEnabled());
    // Space toggles the current row, Ch2, which creates a link from cursor B to that channel.
    QTest::keyClick(d.List(), Qt::Key_Space);
    ASSERT_EQ(d.Links(1).GetCount(), 1);
    EXPECT_EQ(d.Links(1).GetItem(0)->GetChannel(), d.S.Scope.GetChannels()->GetItem(1));
    EXPECT_TRUE(d.Channels->GetLinkTabs()->isEnabled());
    EXPECT_EQ(d.Links(0).GetCount(), 1) << "cursor A keeps its link";

    // A second Space clears the check and removes the link, greying the tabs again.
    QTest::keyClick(d.List(), Qt::Key_Space);
    EXPECT_EQ(d.Links(1).GetCount(), 0) << "unchecking unlinks";
    EXPECT_FALSE(d.Channels->GetLinkTabs()->isEnabled());
}

TEST(SetupCursorChannels, PointTabEditsTheLinksMarker) {
    TCursorChannelsDialog d;
    ASSERT_NO_FATAL_FAILURE(d.Open());
    // Ch2 is the linked channel, so the point controls now edit cursor A's link.
    d.ClickEntry(d.List(), 1);
    TKSDisplayCursorChannelLink& link = *d.Links(0).GetItem(0);
    TKSPointControls& point = *d.Channels->GetPointControls();
    EXPECT_EQ(point.GetVisibleCheck(), nullptr) << "a cursor's marker has no Visible of its own";
    // Size 3 and an ellipse are the link's initial marker values.
    EXPECT_EQ(point.GetSizeEdit()->text(), "3");
    EXPECT_EQ(point.GetShapeCombo()->currentIndex(), int(msEllipse));

    point.GetUseChannelColorCheck()->setFocus();
    QTest::keyClick(point.GetUseChannelColorCheck(), Qt::Key_Space);
    EXPECT_FALSE(link.GetUseChannelColor());
    point.GetShapeCombo()->setFocus();
    // End jumps to the combo's last entry, which the test expects to be msVerticalStroke.
    QTest::keyClick(point.GetShapeCombo(), Qt::Key_End);
    EXPECT_EQ(link.GetShape(), msVerticalStroke);
    point.GetSizeEdit()->setFocus();
    // Selecting the text first makes the typing replace "3"; the typed 'x' must be dropped,
    // leaving 12, written without Enter.
    point.GetSizeEdit()->selectAll();
    QTest::keyClicks(point.GetSizeEdit(), "1x2");
    EXPECT_EQ(link.GetSize(), 12u);
    // The pen and brush buttons must hand out the link's own pen and brush.
    EXPECT_EQ(point.GetPenButton()->OnGetPen(), link.GetPen());
    EXPECT_EQ(point.GetBrushButton()->OnGetBrush(), link.GetBrush());
}

TEST(SetupCursorChannels, LabelTabEditsTheLinksLabel) {
    TCursorChannelsDialog d;
    ASSERT_NO_FATAL_FAILURE(d.Open());
    d.ClickEntry(d.List(), 1);
    // Index 1 is the label tab, confirmed by its caption on the next line.
    d.Channels->GetLinkTabs()->setCurrentIndex(1);
    ASSERT_EQ(d.Channels->GetLinkTabs()->tabText(1), "&Label");
    TKSDisplayLabel& label = *d.Links(0).GetItem(0)->GetChannelLabel();

    QCheckBox* visible = d.Channels->GetLabelGroup()->GetVisibleCheck();
    visible->setFocus();
    QTest::keyClick(visible, Qt::Key_Space);
    EXPECT_TRUE(label.GetVisible());

    TKSNameEdit* text = d.Channels->GetLabelGroup()->GetTextEdit();
    text->setFocus();
    QTest::keyClicks(text, "v=");
    // Typed text stays in the edit until Return commits it.
    EXPECT_EQ(label.GetText(), "") << "not yet committed";
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(label.GetText(), "v=");
    // Return only commits the text; it must not close the dialog.
    EXPECT_TRUE(d.Form->isVisible());

    // Finds the format-code button among the tool buttons; if several match, the last one found
    // wins.
    TKSFormatCodeButton* codes = nullptr;
    for (QToolButton* button : d.Channels->findChildren<QToolButton*>())
        if (auto* found = dynamic_cast<TKSFormatCodeButton*>(button))
            codes = found;
    ASSERT_NE(codes, nullptr);
    ASSERT_FALSE(codes->menu()->actions().isEmpty());
    EXPECT_EQ(codes->menu()->actions().front()->text(), "X Axis");
    // Triggering the action directly avoids the menu's modal run.
    codes->menu()->actions().front()->trigger();
    // After "v=" the caret is at the end, so "%X" is appended and written at once.
    EXPECT_EQ(label.GetText(), "v=%X") << "the code goes in at the caret and is committed";
}

// No cursors: the channel list is empty and greyed; the first added cursor lists the channels.
TEST(SetupCursorChannels, EmptyCursorsListNoChannels) {
    TCursorChannelsDialog d;
    // Clearing the cursors before Open makes the page open with no cursor selected.
    d.S.Scope.GetCursors()->Clear();
    ASSERT_NO_FATAL_FAILURE(d.Open());
    EXPECT_EQ(d.List()->count(), 0);
    EXPECT_FALSE(d.List()->isEnabled());
    // Add creates a cursor, and the channel list refills with both channels, none of them linked.
    QTest::mouseClick(d.Form->GetAddButton(), Qt::LeftButton);
    ASSERT_EQ(d.List()->count(), 2);
    EXPECT_TRUE(d.List()->isEnabled());
    EXPECT_EQ(d.List()->item(0)->checkState(), Qt::Unchecked);
    // Remove deletes the cursor just added, leaving no cursor and an empty list again.
    QTest::mouseClick(d.Form->GetRemoveButton(), Qt::LeftButton);
    EXPECT_EQ(d.List()->count(), 0);
}

TEST(SetupCursorChannels, TheWaterfallsCursorsHaveNoChannelPart) {
    TKSWaterfall waterfall;
    waterfall.GetCursors()->Add();
    TKSWaterfallPropertiesForm form(waterfall, wpspCursors, 0);
    auto& page = dynamic_cast<TKSCursorsPageForm&>(*form.GetActivePage());
    // The waterfall's Cursors page builds no channel form.
    EXPECT_EQ(page.GetChannelsForm(), nullptr);
    EXPECT_EQ(page.findChildren<QListWidget*>().size(), 1) << "the cursors' list alone";
}

} // namespace
