// The Channels, Channel Links, axis and Levels pages of the setup dialog, through real keyboard
// and mouse input on the offscreen platform.

#include "channels/KSChannelData.h"
#include "channels/KSChannelLinks.h"
#include "common/TestScope.h"
#include "editors/KSAxesPageForm.h"
#include "editors/KSChannelLinkControls.h"
#include "editors/KSChannelsPageForm.h"
#include "editors/KSEditControls.h"
#include "editors/KSPenBrushForms.h"
#include "editors/KSSetupDialogs.h"
#include "leveldisplay/KSLevelAxis.h"
#include "leveldisplay/KSLevelDisplayLabel.h"
#include "waterfall/KSWaterfallAxes.h"
#include "waterfall/KSWaterfallLevelView.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Gives the widget the focus and presses the key there.
void Press(QWidget* widget, Qt::Key key) {
    widget->setFocus();
    QTest::keyClick(widget, key);
}

// Clicks into the edit, empties it and types the text.
void Retype(QLineEdit* edit, const QString& text) {
    // Select all and Delete clear the edit through key input, so its own handling sees the
    // deletion and each typed character: "12A" in the width edit becomes 12.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Clicks the check box of a list entry.
void ClickCheck(QListWidget* list, int32_t row) {
    const QRect rect = list->visualItemRect(list->item(row));
    const QPoint box(rect.left() + rect.height() / 2, rect.center().y()); // the check leads the entry
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
}

// A dialog shown (not modal) so that keys reach its controls, with its active page as Page.
template <class TForm, class TPage> struct TShownDialog {
    // Page is bound to the active page after Form is built, because members are initialised in
    // declaration order, Form first. The reference dynamic_cast throws std::bad_cast if the start
    // page is not a TPage.
    template <class TDisplay, class TStart>
    TShownDialog(TDisplay& display, TStart startPage, int32_t item = 0)
        : Form(display, startPage, item), Page(dynamic_cast<TPage&>(*Form.GetActivePage())) {
        // Shown non-modal and activated so that key clicks reach the focused control. The wait
        // fails the test if the window never becomes active.
        Form.show();
        Form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
    }
    QString Tab() const { return Form.GetPageControl()->tabText(Form.GetPageControl()->currentIndex()); }
    bool AddEnabled() const { return Form.GetAddButton()->isEnabled(); }
    bool RemoveEnabled() const { return Form.GetRemoveButton()->isEnabled(); }
    // Activates the tab with the caption.
    void ShowTab(const QString& caption) {
        // With no matching caption the current tab stays; with several, the last one wins.
        for (int i = 0; i < Form.GetPageControl()->count(); ++i)
            if (Form.GetPageControl()->tabText(i) == caption)
                Form.GetPageControl()->setCurrentIndex(i);
    }

    TForm Form;
    TPage& Page;
};

template <class TPage> using TScopeDialog = TShownDialog<TKSScopePropertiesForm, TPage>;
template <class TPage> using TWaterfallDialog = TShownDialog<TKSWaterfallPropertiesForm, TPage>;

// A scope with count named channels (in place of its own) carrying a little data, so that their
// settings show in a render.
struct TChannelScope : TTestScope {
    explicit TChannelScope(int32_t count) : TTestScope(400, 300) {
        FixX(0, 10);
        FixY(0, 10);
        // The scope's own channels are removed, so exactly count channels exist.
        Scope.GetChannels()->Clear();
        for (int32_t i = 0; i < count; ++i) {
            TKSScopeChannel* channel = Scope.GetChannels()->Add();
            channel->SetName("Ch" + std::to_string(i));
            // Eleven values per channel, shifted by 2 per index, so channel 1 runs from 3 to 8.
            std::vector<double> values = {1, 5, 2, 4, 3, 3, 4, 2, 5, 1, 6};
            for (double& value : values)
                value += 2 * i; // a link's area between two channels is no line
            channel->GetData()->SetYData(values.data(), uint32_t(values.size()));
        }
    }
    TKSScopeChannel& Channel(int32_t i) { return *Scope.GetChannels()->GetItem(i); }
};

TEST(SetupChannelsPage, WidthEditTakesDigitsAndWritesBothSizes) {
    TChannelScope s(1);
    TKSScopeChannel& channel = s.Channel(0);
    channel.GetPoints()->SetSize(5);
    TScopeDialog<TKSScopeChannelsPageForm> d(s.Scope, spspChannels);
    EXPECT_EQ(d.Tab(), "Channels");
    EXPECT_EQ(d.Page.GetSizeEdit()->text(), "5");
    channel.GetPoints()->SetSize(9); // behind the page's back: the size edit still shows 5

    TKSIntegerEdit* width = d.Page.GetWidthEdit();
    // The edit keeps digits only, and the channel gets 12 at once. Because the size edit's 5 is
    // written too, the 9 set behind its back is overwritten.
    Retype(width, "12A");
    EXPECT_EQ(width->text(), "12");
    EXPECT_EQ(channel.GetWidth(), 12);
    EXPECT_EQ(channel.GetPoints()->GetSize(), 5u) << "the width's change writes the size edit's value too";

    // Two backspaces leave the edit empty, which the channel reads as width 1.
    QTest::keyClick(width, Qt::Key_Backspace);
    QTest::keyClick(width, Qt::Key_Backspace);
    EXPECT_EQ(width->text(), "");
    EXPECT_EQ(channel.GetWidth(), 1) << "empty means 1";

    // Retyping the size writes 7 together with the empty width edit's 1.
    Retype(d.Page.GetSizeEdit(), "7");
    EXPECT_EQ(channel.GetPoints()->GetSize(), 7u);
    EXPECT_EQ(channel.GetWidth(), 1) << "the size's change writes the (empty) width edit's value";
    // Return in the size edit is taken there: the dialog stays open.
    QTest::keyClick(d.Page.GetSizeEdit(), Qt::Key_Return);
    EXPECT_TRUE(d.Form.IsOKDefault());
    EXPECT_TRUE(d.Form.isVisible());
}

// The channels are the application's: the page never adds or removes one.
TEST(SetupChannelsPage, NoAddOrRemoveAndOpensAtTheChannel) {
    TChannelScope s(3);
    s.Channel(2).SetChannelMode(cmBar);
    // Item 2 opens the page on the third channel and loads its name and its bar mode.
    TScopeDialog<TKSScopeChannelsPageForm> d(s.Scope, spspChannels, 2);
    EXPECT_FALSE(d.AddEnabled());
    EXPECT_FALSE(d.RemoveEnabled());
    EXPECT_EQ(d.Page.GetList()->count(), 3);
    EXPECT_EQ(d.Page.GetList()->currentRow(), 2);
    EXPECT_EQ(d.Page.GetNameEdit()->text(), "Ch2");
    EXPECT_EQ(d.Page.GetModeCombo()->currentIndex(), int(cmBar));
    EXPECT_TRUE(d.Form.IsOKDefault()) << "loading is no change";

    // Moving the selection loads channel 0 into the controls without writing anything back.
    d.Page.GetList()->setCurrentRow(0);
    EXPECT_EQ(d.Page.GetNameEdit()->text(), "Ch0");
    EXPECT_EQ(s.Channel(0).GetChannelMode(), cmLine) << "loading wrote nothing";
    EXPECT_FALSE(d.RemoveEnabled());
}

// Each control writes its property of the selected channel at once.
TEST(SetupChannelsPage, EditsReachTheChannel) {
    TChannelScope s(2);
    // A second Y axis gives the axis combo an entry to move to.
    TKSDisplayAxis* extraY = s.Scope.GetYAxis()->GetAdditionalAxes()->Add()->GetAxis();
    TScopeDialog<TKSScopeChannelsPageForm> d(s.Scope, spspChannels, 1);
    TKSScopeChannel& channel = s.Channel(1);
    const TKSScopePoints& points = *channel.GetPoints();
    const QImage before = s.Render();

    struct TCase {
        const char* What;
        QWidget* Control;
        Qt::Key Key;
        std::function<bool()> Written;
    };
    // Each case presses one key on one control and checks the property it writes: Down moves a
    // combo to its next entry, and Space toggles a check.
    const std::vector<TCase> cases = {
        {"mode", d.Page.GetModeCombo(), Qt::Key_Down, [&] { return channel.GetChannelMode() == cmStep; }},
        {"shade", d.Page.GetShadeCombo(), Qt::Key_Down, [&] { return channel.GetShadeMode() == csmTop; }},
        {"Y axis", d.Page.GetYAxisCombo(), Qt::Key_Down, [&] { return channel.GetYAxis() == extraY; }},
        {"points visible", d.Page.GetPointControls()->GetVisibleCheck(), Qt::Key_Space,
         [&] { return points.GetVisible(); }},
        {"shape", d.Page.GetPointControls()->GetShapeCombo(), Qt::Key_Down,
         [&] { return points.GetShape() == psSquare; }},
        {"use channel colour", d.Page.GetPointControls()->GetUseChannelColorCheck(), Qt::Key_Space,
         [&] { return !points.GetUseChannelColor(); }},
    };
    for (const TCase& c : cases) {
        Press(c.Control, c.Key);
        EXPECT_TRUE(c.Written()) << c.What;
    }
    EXPECT_EQ(s.Channel(0).GetChannelMode(), cmLine) << "the other channel keeps its settings";
    EXPECT_NE(s.Render(), before) << "the display shows the changes";

    // The Visible check and the list's check stay in step in both directions.
    Press(d.Page.GetVisibleCheck(), Qt::Key_Space);
    EXPECT_FALSE(channel.GetVisible());
    EXPECT_EQ(d.Page.GetList()->item(1)->checkState(), Qt::Unchecked) << "the list's check follows";
    ClickCheck(d.Page.GetList(), 1);
    EXPECT_TRUE(channel.GetVisible()) << "checking the entry writes Visible";
    EXPECT_TRUE(d.Page.GetVisibleCheck()->isChecked());

    // Return commits the name, which also renames the list entry.
    Retype(d.Page.GetNameEdit(), "Pressure");
    QTest::keyClick(d.Page.GetNameEdit(), Qt::Key_Return);
    EXPECT_EQ(channel.GetName(), "Pressure");
    EXPECT_EQ(d.Page.GetList()->item(1)->text(), "Pressure");
}

TEST(SetupChannelLinksPage, AddNeedsTwoChannels) {
    // With fewer than two channels Add is disabled. With no links, the link controls are disabled.
    for (int32_t count : {0, 1, 2}) {
        TChannelScope s(count);
        TScopeDialog<TKSChannelLinksPageForm> d(s.Scope, spspChannelLinks);
        EXPECT_EQ(d.Tab(), "Channel Links") << count;
        EXPECT_EQ(d.AddEnabled(), count >= 2) << count;
        EXPECT_FALSE(d.Page.GetNameEdit()->isEnabled()) << "no links: the controls are greyed";
    }
}

// The link made by the application cannot be removed. One added here is marked as added in the
// dialog and can be removed.
TEST(SetupChannelLinksPage, AddAndRemoveOnlyWhatTheDialogAdded) {
    TChannelScope s(3);
    s.Scope.GetChannelLinks()->Add()->SetName("Application");
    TScopeDialog<TKSChannelLinksPageForm> d(s.Scope, spspChannelLinks);
    EXPECT_TRUE(d.AddEnabled());
    EXPECT_FALSE(d.RemoveEnabled()) << "an application's link stays";

    QTest::mouseClick(d.Form.GetAddButton(), Qt::LeftButton);
    TKSDisplayChannelLinks& links = *s.Scope.GetChannelLinks();
    ASSERT_EQ(links.GetCount(), 2);
    EXPECT_TRUE(links.GetItem(1)->GetAddedInDialog());
    EXPECT_EQ(d.Page.GetList()->currentRow(), 1);
    EXPECT_EQ(d.Page.GetNameEdit()->text(), QString::fromStdString(links.GetItem(1)->GetName()));
    EXPECT_TRUE(d.RemoveEnabled());

    // After the removal, row 0 is selected and its name is loaded.
    QTest::mouseClick(d.Form.GetRemoveButton(), Qt::LeftButton);
    ASSERT_EQ(links.GetCount(), 1);
    EXPECT_EQ(d.Page.GetList()->currentRow(), 0);
    EXPECT_EQ(d.Page.GetNameEdit()->text(), "Application");
    EXPECT_FALSE(d.RemoveEnabled());
}

TEST(SetupChannelLinksPage, EditsReachTheLink) {
    TChannelScope s(3);
    TKSDisplayChannelLink* link = s.Scope.GetChannelLinks()->Add();
    link->SetFirstChannelIndex(0);
    link->SetSecondChannelIndex(1);
    TScopeDialog<TKSChannelLinksPageForm> d(s.Scope, spspChannelLinks);
    QComboBox* second = d.Page.GetSecondCombo();
    // The channel combos list all three channels by name; the second starts at the link's index 1.
    ASSERT_EQ(second->count(), 3);
    EXPECT_EQ(second->itemText(2), "Ch2");
    EXPECT_EQ(second->currentIndex(), 1);
    const QImage before = s.Render();

    // Down moves the second channel from 1 to 2, and the mode combo moves on to bar.
    Press(second, Qt::Key_Down);
    EXPECT_EQ(link->GetSecondChannel(), &s.Channel(2));
    Press(d.Page.GetModeCombo(), Qt::Key_Down);
    EXPECT_EQ(link->GetChannelLinkMode(), clmBar);
    Retype(d.Page.GetWidthEdit(), "9");
    EXPECT_EQ(link->GetWidth(), 9);
    EXPECT_NE(s.Render(), before);
    Press(d.Page.GetVisibleCheck(), Qt::Key_Space);
    EXPECT_FALSE(link->GetVisible());
    EXPECT_EQ(d.Page.GetList()->item(0)->checkState(), Qt::Unchecked);
}

// Clicks the button and runs act on the modal form it opens (of type TForm), then closes it
// unless act did.
template <class TForm> void OnModalForm(QPushButton* button, const std::function<void(TForm&)>& act) {
    // ran is set only when the modal widget is the expected form; any other modal widget is just
    // closed.
    bool ran = false;
    // The zero-delay timer fires once the click's modal loop is running, since mouseClick returns
    // only after the form closes.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* form = dynamic_cast<TForm*>(modal)) {
            act(*form);
            ran = true;
        }
        // A form the act left open is closed so the click can return.
        if (modal && modal->isVisible())
            modal->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(ran) << "the button opened its form";
}

// The pen and brush buttons open on the selected item's own settings.
TEST(SetupChannelPages, PenAndBrushButtonsEditTheSelectedItem) {
    TChannelScope s(2);
    TKSDisplayChannelLink* link = s.Scope.GetChannelLinks()->Add();
    TScopeDialog<TKSScopeChannelsPageForm> d(s.Scope, spspChannels, 1);
    const TKSScopePoints& points = *s.Channel(1).GetPoints();
    // Up in the width edit raises the selected channel's point pen from 1 to 2.
    OnModalForm<TKSPenForm>(d.Page.GetPointControls()->GetPenButton(),
                            [](TKSPenForm& form) { QTest::keyClick(form.GetWidthEdit(), Qt::Key_Up); });
    EXPECT_EQ(points.GetPen()->GetWidth(), 2);
    EXPECT_EQ(s.Channel(0).GetPoints()->GetPen()->GetWidth(), 1) << "only the selected channel's";
    // End picks the last style in the combo, expected to be the diagonal cross.
    auto diagCross = [](TKSBrushForm& form) { QTest::keyClick(form.GetStyleCombo(), Qt::Key_End); };
    OnModalForm<TKSBrushForm>(d.Page.GetPointControls()->GetBrushButton(), diagCross);
    EXPECT_EQ(points.GetBrush()->GetKind(), bkDiagCross);

    // Switching tabs changes the active page; the brush button there edits the link.
    d.ShowTab("Channel Links");
    auto& links = dynamic_cast<TKSChannelLinksPageForm&>(*d.Form.GetActivePage());
    OnModalForm<TKSBrushForm>(links.GetBrushButton(), diagCross);
    EXPECT_EQ(link->GetBrush()->GetKind(), bkDiagCross);
}

// A channel renamed on the Channels page shows under its new name when the links page comes back.
TEST(SetupChannelLinksPage, ChannelChoicesFollowRenamedChannels) {
    TChannelScope s(2);
    s.Scope.GetChannelLinks()->Add();
    TScopeDialog<TKSScopeChannelsPageForm> d(s.Scope, spspChannels);
    // The rename is committed with Return before the switch, and the links page's combo shows the
    // new name.
    Retype(d.Page.GetNameEdit(), "Renamed");
    QTest::keyClick(d.Page.GetNameEdit(), Qt::Key_Return);
    d.ShowTab("Channel Links");
    auto& links = dynamic_cast<TKSChannelLinksPageForm&>(*d.Form.GetActivePage());
    EXPECT_EQ(links.GetFirstCombo()->itemText(0), "Renamed");
    EXPECT_TRUE(d.AddEnabled());
}

// The axis pages list the main axis, then the additional ones; the start item selects the axis at
// that index of its direction's list, as an axis title button asks.
TEST(SetupAxesPages, OpenAtTheAxisAndWriteItsSettings) {
    TChannelScope s(1);
    TKSDisplayAxis* extra = s.Scope.GetYAxis()->GetAdditionalAxes()->Add()->GetAxis();
    extra->GetAxisLabel()->SetText("Pressure");
    // The main axis has no title, so its entry falls back to "Y Axis 0".
    s.Y().GetAxisLabel()->SetText("");
    // Start item 1 selects the additional axis, the second entry.
    TScopeDialog<TKSAxesPageForm> d(s.Scope, spspYAxes, 1);
    EXPECT_EQ(d.Tab(), "Y Axes");
    EXPECT_FALSE(d.AddEnabled());
    EXPECT_FALSE(d.RemoveEnabled());
    ASSERT_EQ(d.Page.GetList()->count(), 2);
    EXPECT_EQ(d.Page.GetList()->item(1)->text(), "Pressure");
    EXPECT_EQ(d.Page.GetList()->currentRow(), 1);
    EXPECT_EQ(d.Page.GetTextEdit()->text(), "Pressure");

    // Down moves linear to logarithmic for the selected axis only.
    Press(d.Page.GetScaleCombo(), Qt::Key_Down);
    EXPECT_EQ(extra->GetScaleMode(), smLogarithmic);
    EXPECT_EQ(s.Y().GetScaleMode(), smLinear) << "only the selected axis";
    Press(d.Page.GetLabelGroup()->GetVisibleCheck(), Qt::Key_Space);
    EXPECT_EQ(extra->GetAxisLabel()->GetVisible(), false);
    Retype(d.Page.GetTextEdit(), "Flow");
    QTest::keyClick(d.Page.GetTextEdit(), Qt::Key_Return);
    EXPECT_EQ(extra->GetAxisLabel()->GetText(), "Flow");
    EXPECT_EQ(d.Page.GetList()->item(1)->text(), "Flow");
    // Unchecking the entry hides the axis.
    ClickCheck(d.Page.GetList(), 1);
    EXPECT_FALSE(extra->GetVisible()) << "the check is the axis's Visible";

    // Selecting row 0 loads the main axis, whose settings the edits above left alone.
    d.Page.GetList()->setCurrentRow(0);
    EXPECT_EQ(d.Page.GetScaleCombo()->currentIndex(), int(smLinear));
    EXPECT_TRUE(d.Page.GetLabelGroup()->GetVisibleCheck()->isChecked());
    EXPECT_TRUE(d.Page.GetTextEdit()->text().isEmpty());
    EXPECT_EQ(d.Page.GetList()->item(0)->text(), "Y Axis 0") << "an axis without a title";

    d.ShowTab("X Axes");
    auto& x = dynamic_cast<TKSAxesPageForm&>(*d.Form.GetActivePage());
    EXPECT_EQ(x.GetList()->count(), 1);
    // End picks the last scale mode, log-decascale.
    Press(x.GetScaleCombo(), Qt::Key_End);
    EXPECT_EQ(s.X().GetScaleMode(), smLogDecascale);
}

// The title font chosen in the font dialog is the selected axis's.
TEST(SetupAxesPages, FontButtonEditsTheSelectedTitle) {
    TChannelScope s(1);
    TKSDisplayAxis* extra = s.Scope.GetYAxis()->GetAdditionalAxes()->Add()->GetAxis();
    TScopeDialog<TKSAxesPageForm> d(s.Scope, spspYAxes, 1);
    // The italic font is accepted in the font dialog and lands on the selected axis's title, not
    // the main axis's.
    OnModalForm<QFontDialog>(d.Page.GetLabelGroup()->GetFontButton(), [](QFontDialog& form) {
        QFont font = form.currentFont();
        font.setItalic(true);
        form.setCurrentFont(font);
        form.accept();
    });
    EXPECT_TRUE(extra->GetAxisLabel()->GetFont()->GetStyle() & fsItalic);
    EXPECT_FALSE(s.Y().GetAxisLabel()->GetFont()->GetStyle() & fsItalic);
}

// A display that records the page and the entry its setup dialog opened at.
template <class TDisplay> class TRecording : public TDisplay {
public:
    // Records instead of executing: the caption of the open tab and the current row of its list,
    // read as a check-list page.
    void ExecuteSetupDialog(QDialog& dialog) override {
        auto& form = static_cast<TGVCommonPropertiesForm&>(dialog);
        Tab = form.GetPageControl()->tabText(form.GetPageControl()->currentIndex());
        Row = static_cast<TKSCheckListPageForm*>(form.GetActivePage())->GetList()->currentRow();
    }
    QString Tab;
    // Stays -1 until a setup dialog is opened.
    int32_t Row = -1;
};

TEST(SetupAxesPages, TitleButtonsOpenTheirAxis) {
    TRecording<TKSScope> scope;
    scope.SetBounds(0, 0, 400, 300);
    scope.GetYAxis()->GetAdditionalAxes()->Add();
    // false picks the Y axes; index 1 is the first additional axis.
    scope.DoAxisClick(false, 1);
    EXPECT_EQ(scope.Tab, "Y Axes");
    EXPECT_EQ(scope.Row, 1);
    scope.DoAxisClick(true, 0);
    EXPECT_EQ(scope.Tab, "X Axes");
    EXPECT_EQ(scope.Row, 0);

    TRecording<TKSWaterfall> waterfall;
    waterfall.SetBounds(0, 0, 400, 300);
    // The waterfall keeps both axes on one Axes page, X first, so its Y axis is row 1.
    waterfall.DoAxisClick(false, 0);
    EXPECT_EQ(waterfall.Tab, "Axes");
    EXPECT_EQ(waterfall.Row, 1) << "the waterfall's Y axis follows its X axis";
    // A colour channel click opens the Levels page on its single row.
    waterfall.DoColorChannelClick(0);
    EXPECT_EQ(waterfall.Tab, "Levels");
    EXPECT_EQ(waterfall.Row, 0);
}

TEST(SetupWaterfallAxesPage, EditsTheWaterfallsAxes) {
    TKSWaterfall waterfall;
    waterfall.SetBounds(0, 0, 400, 300);
    // Item 1 opens on the Y axis. The scale edit reaches only that axis, and unchecking row 0
    // hides X.
    TWaterfallDialog<TKSAxesPageForm> d(waterfall, wpspAxis, 1);
    ASSERT_EQ(d.Page.GetList()->count(), 2);
    EXPECT_EQ(d.Page.GetList()->currentRow(), 1);
    Press(d.Page.GetScaleCombo(), Qt::Key_Down);
    EXPECT_EQ(waterfall.GetYAxis()->GetScaleMode(), smLogarithmic);
    EXPECT_EQ(waterfall.GetXAxis()->GetScaleMode(), smLinear);
    ClickCheck(d.Page.GetList(), 0);
    EXPECT_FALSE(waterfall.GetXAxis()->GetVisible());
}

TEST(SetupLevelsPage, EditsTheLevelBar) {
    TKSWaterfall waterfall;
    waterfall.SetBounds(0, 0, 400, 300);
    TKSWaterfallDisplayLevelView& levels = *waterfall.GetLevels();
    TWaterfallDialog<TKSLevelsPageForm> d(waterfall, wpspLevels);
    EXPECT_EQ(d.Tab(), "Levels");
    EXPECT_FALSE(d.AddEnabled());
    ASSERT_EQ(d.Page.GetList()->count(), 1);
    EXPECT_EQ(d.Page.GetList()->item(0)->text(), "Levels") << "a caption without text";

    // The name edit holds the level label's text, and Return commits it to the label and the list
    // entry.
    Retype(d.Page.GetNameEdit(), "dB");
    QTest::keyClick(d.Page.GetNameEdit(), Qt::Key_Return);
    EXPECT_EQ(levels.GetLevelLabel()->GetText(), "dB");
    EXPECT_EQ(d.Page.GetList()->item(0)->text(), "dB");

    // Axis visibility, axis scale, label visibility and bar visibility are separate controls, each
    // writing its own property. The bar's Visible is also the list's check.
    Press(d.Page.GetAxisVisibleCheck(), Qt::Key_Space);
    EXPECT_FALSE(levels.GetAxis()->GetVisible());
    Press(d.Page.GetScaleCombo(), Qt::Key_Down);
    EXPECT_EQ(levels.GetAxis()->GetScaleMode(), smLogarithmic);
    Press(d.Page.GetLabelGroup()->GetVisibleCheck(), Qt::Key_Space);
    EXPECT_FALSE(levels.GetLevelLabel()->GetVisible());
    Press(d.Page.GetVisibleCheck(), Qt::Key_Space);
    EXPECT_FALSE(levels.GetVisible());
    EXPECT_EQ(d.Page.GetList()->item(0)->checkState(), Qt::Unchecked);
}

} // namespace
