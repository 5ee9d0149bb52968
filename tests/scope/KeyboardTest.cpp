// Keyboard control of a scope through real key events: the zoom, pan and history keys with
// their undo entries and reports, Zooming.KeyboardZoom, Space, and the keyboard focus that Tab
// moves through the toolbar and the legend (Enter, Esc, leaving the widget, the focus mark on the
// screen only, scrolling the legend to the focused line).
#include "axes/KSScopeAxes.h"
#include "common/TestImage.h"
#include "display/KSDisplayKeyboard.h"
#include "display/KSDisplayToolBar.h"
#include "display/KSLegendView.h"
#include "overlays/KSCursorChannelLink.h"
#include "scope/KSScope.h"
#include "scope/KSScopeLegendView.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr TAlphaColor FocusColour = 0xFF808080;

// A display that records whether its key handling took each key, and the legend clicks its
// groups' handlers left unhandled.
template <class TBase> class TKeyRecorder : public TBase {
public:
    using TBase::TBase;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override {
        TBase::KeyDown(Key, KeyChar, Shift);
        Taken.push_back(Key == 0 && KeyChar == 0);
    }
    void DoLegendClick(int32_t group, int32_t item) override { LegendClicks.emplace_back(group, item); }
    bool LastTaken() const { return !Taken.empty() && Taken.back(); }

    std::vector<bool> Taken;
    std::vector<std::pair<int32_t, int32_t>> LegendClicks;
};

// A 600 x 360 scope in an active window, followed in the tab order by a line edit, with the
// keyboard focus; the legend lists the channel and one cursor.
class KeyboardTest : public ::testing::Test {
protected:
    KeyboardTest() : Scope(new TKeyRecorder<TKSScope>(&Host)), Next(new QLineEdit(&Host)) {
        Host.resize(720, 400);
        Scope->SetBounds(0, 0, 600, 360);
        Next->setGeometry(610, 10, 100, 24);
        Scope->GetCursors()->Add();
        Scope->GetZooming()->SetHoldOnZoom(false);
    }
    void SetUp() override {
        Host.show();
        Host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Host));
        Scope->setFocus();
        ASSERT_TRUE(Scope->hasFocus());
        Layout();
    }
    void Layout() {
        Scope->InvalidateRecalc();
        Scope->RecalculateViewRects();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Scope, key, modifiers);
    }
    TKSDisplayAxis& X() const { return *Scope->GetXAxis(); }
    TKSDisplayAxis& Y() const { return *Scope->GetYAxis(); }
    TKSDisplayToolBar& Bar() const { return *Scope->GetToolBar(); }
    TKSDisplayToolBarButtons& Buttons() const { return *Bar().GetButtons(); }
    TKSScopeLegendView& Legend() const { return *Scope->GetLegend(); }
    const TKSKeyFocus& Focus() const { return Scope->GetKeyFocus(); }
    static TKSKeyFocus LegendLine(const TKSLegendView& legend, int32_t group, int32_t item) {
        return {.Legend = &legend, .Group = group, .Item = item};
    }
    int32_t CursorsGroup() const {
        const auto& groups = Legend().GetGroups();
        return int32_t(std::find(groups.begin(), groups.end(), Legend().GetCursors()) - groups.begin());
    }
    // The screen's rendering, through the widget's own paint.
    QImage Screen() const { return Scope->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    QImage Image() const {
        QImage image = DKMakeBitmap(Scope->GetWidth(), Scope->GetHeight());
        Scope->CopyToBitmap(image);
        return image;
    }
    // The focus-coloured pixels of r that the screen shows beyond the image rendering (legend
    // samples may have that colour too).
    int32_t ScreenOnlyMarks(const TRect& r) const {
        return CountColour(Screen(), r, FocusColour) - CountColour(Image(), r, FocusColour);
    }
    // The glyph rectangle of the visible button of these settings.
    TRect ButtonRect(const TKSDisplayToolBarButton* settings) const {
        return Bar().GetButtonRects()[size_t(Bar().IndexOfShown(settings))];
    }
    // Both main axes zoomed to min .. max (which saves an undo entry).
    void ZoomBoth(double min, double max) { Scope->ZoomTo(min, max, min, max); }

    QWidget Host;
    TKeyRecorder<TKSScope>* Scope; // owned by Host
    QLineEdit* Next;               // owned by Host
};

void ExpectWindow(const TKSDisplayAxis& axis, double min, double max) {
    EXPECT_NEAR(axis.GetZoomMin(), min, 1e-9);
    EXPECT_NEAR(axis.GetZoomMax(), max, 1e-9);
}

} // namespace

// Each key once from the windows 20 .. 60: its effect, the operation it reports, and one undo
// entry that Backspace steps back over.
TEST_F(KeyboardTest, ZoomAndPanKeysActAsOneUndoableChange) {
    struct TCase {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        double XMin, XMax, YMin, YMax;
        TKSZoomOperation Op;
    };
    const TCase cases[] = {
        {"+", Qt::Key_Plus, Qt::NoModifier, 30, 50, 30, 50, zoZoom},
        {"=", Qt::Key_Equal, Qt::NoModifier, 30, 50, 30, 50, zoZoom},
        {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, 30, 50, 30, 50, zoZoom},
        {"-", Qt::Key_Minus, Qt::NoModifier, 0, 80, 0, 80, zoZoom},
        {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, 0, 80, 0, 80, zoZoom},
        {"right: a tenth of the width", Qt::Key_Right, Qt::NoModifier, 24, 64, 20, 60, zoMousePan},
        {"left", Qt::Key_Left, Qt::NoModifier, 16, 56, 20, 60, zoMousePan},
        {"up: towards larger Y", Qt::Key_Up, Qt::NoModifier, 20, 60, 24, 64, zoMousePan},
        {"down", Qt::Key_Down, Qt::NoModifier, 20, 60, 16, 56, zoMousePan},
    };
    std::vector<TKSZoomOperation> ops;
    Scope->OnZoomChanged = [&](TKSDataDisplay*, TKSZoomOperation op, const TKSRealRanges&) {
        ops.push_back(op);
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ZoomBoth(20, 60);
        ops.clear();
        Key(c.Key, c.Modifiers);
        EXPECT_TRUE(Scope->LastTaken());
        ExpectWindow(X(), c.XMin, c.XMax);
        ExpectWindow(Y(), c.YMin, c.YMax);
        EXPECT_EQ(ops, std::vector<TKSZoomOperation>{c.Op});
        Key(Qt::Key_Backspace);
        ExpectWindow(X(), 20, 60);
        ExpectWindow(Y(), 20, 60);
    }
    Key(Qt::Key_Home);
    EXPECT_FALSE(Scope->IsZoomed());
    EXPECT_EQ(ops.back(), zoZoomOff);
}

TEST_F(KeyboardTest, HistoryKeysStepBackAndForth) {
    ZoomBoth(20, 60);
    Key(Qt::Key_Plus);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ExpectWindow(X(), 20, 60);
    Key(Qt::Key_Y, Qt::ControlModifier);
    ExpectWindow(X(), 30, 50);
    EXPECT_FALSE(Scope->GetCanRedoZoom());
    Key(Qt::Key_Y, Qt::ControlModifier); // nothing to step to: the history stays as it is
    EXPECT_TRUE(Scope->LastTaken());
    EXPECT_FALSE(Scope->GetCanRedoZoom());
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    EXPECT_FALSE(Scope->IsZoomed());
    EXPECT_FALSE(Scope->GetCanUndoZoom());
}

// Where the toolbar's button would be disabled, its key takes the key and changes nothing, not
// even the history; a pan stops at a restricted axis's full range as a drag-pan does.
TEST_F(KeyboardTest, KeysStopWhereZoomAndPanCannotGo) {
    Key(Qt::Key_Left);
    EXPECT_FALSE(Scope->IsZoomed()) << "nothing zoomed: nothing pans";
    EXPECT_FALSE(Scope->GetCanUndoZoom());

    const TKSValuePair full = X().GetTickFull();
    const double width = (full.Max - full.Min) / 4;
    Scope->ZoomTo(full.Max - width, full.Max, 80, 100);
    Scope->ClearZoomUndo();
    Key(Qt::Key_Right);
    ExpectWindow(X(), full.Max - width, full.Max);
    EXPECT_FALSE(Scope->GetCanUndoZoom());
    Key(Qt::Key_Up);
    ExpectWindow(Y(), 82, 102); // a scope Y axis is not kept inside its range

    for (TKSDisplayAxis* axis : {&X(), &Y()}) {
        axis->GetZooming()->GetRange()->GetLow()->SetValue(axis->GetZoomMax() - axis->GetZoomMin());
        axis->GetZooming()->GetRange()->GetLow()->SetEnabled(true);
    }
    Scope->ClearZoomUndo();
    ASSERT_FALSE(Scope->GetCanZoomIn());
    const double xMin = X().GetZoomMin();
    Key(Qt::Key_Plus);
    EXPECT_TRUE(Scope->LastTaken());
    EXPECT_EQ(X().GetZoomMin(), xMin);
    EXPECT_FALSE(Scope->GetCanUndoZoom());
}

// An arrow shows what lies beyond that edge of the view: the content moves the other way on the
// screen, also in a vertical display where the Y axis runs across and the X axis down.
TEST_F(KeyboardTest, ArrowsFollowTheScreenInEitherOrientation) {
    struct TCase {
        Qt::Key Key;
        bool Horizontal;
        int32_t ContentMoves; // the sign of a shown value's pixel change
    };
    const TCase cases[] = {{Qt::Key_Right, true, -1},
                           {Qt::Key_Left, true, +1},
                           {Qt::Key_Up, false, +1},
                           {Qt::Key_Down, false, -1}};
    for (const bool vertical : {false, true}) {
        Scope->SetVertical(vertical);
        Layout();
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "vertical " << vertical << ", key " << c.Key);
            ZoomBoth(20, 60);
            TKSDisplayAxis& along = (c.Horizontal != vertical) ? X() : Y();
            ASSERT_EQ(along.GetIsVertical(), !c.Horizontal);
            const int32_t before = along.ScaleToPixel(40);
            Key(c.Key);
            const int32_t moved = along.ScaleToPixel(40) - before;
            EXPECT_EQ((moved > 0) - (moved < 0), c.ContentMoves) << moved;
            EXPECT_NEAR(std::abs(moved), along.GetPixelLength() / 10.0, 1.0);
        }
    }
}

// Without KeyboardZoom, or on a display with nothing to zoom, the zoom keys are left to others;
// Space toggles Hold either way.
TEST_F(KeyboardTest, ZoomKeysNeedKeyboardZoomAndAZoomControl) {
    Scope->GetZooming()->SetKeyboardZoom(false);
    ZoomBoth(20, 60);
    for (const auto& [key, modifiers] :
         std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{{Qt::Key_Plus, Qt::NoModifier},
                                                                {Qt::Key_Minus, Qt::NoModifier},
                                                                {Qt::Key_Left, Qt::NoModifier},
                                                                {Qt::Key_Up, Qt::NoModifier},
                                                                {Qt::Key_Home, Qt::NoModifier},
                                                                {Qt::Key_Backspace, Qt::NoModifier},
                                                                {Qt::Key_Z, Qt::ControlModifier}}) {
        SCOPED_TRACE(key);
        Key(key, modifiers);
        EXPECT_FALSE(Scope->LastTaken());
        ExpectWindow(X(), 20, 60);
        ExpectWindow(Y(), 20, 60);
    }
    Key(Qt::Key_Space);
    EXPECT_TRUE(Scope->LastTaken());
    EXPECT_TRUE(Scope->GetHold());
    Key(Qt::Key_Space);
    EXPECT_FALSE(Scope->GetHold());

    TKeyRecorder<TKSDataDisplay> plain(&Host);
    plain.show();
    plain.setFocus();
    QTest::keyClick(&plain, Qt::Key_Plus);
    EXPECT_FALSE(plain.LastTaken());
    QTest::keyClick(&plain, Qt::Key_Space);
    EXPECT_TRUE(plain.LastTaken());
    EXPECT_TRUE(plain.GetHold());
}

// Tab walks the shown, enabled buttons in drawing order (Hold keeps the focus as Run takes its
// place), then the legend's lines, then leaves for the next widget; Shift+Tab comes back from the
// end. Enter clicks as the mouse would, Esc and losing the widget focus drop the focus.
TEST_F(KeyboardTest, TabWalksTheToolBarThenTheLegend) {
    Scope->ZoomBy(0.5); // zoom out, off and back enabled; forward and XY zoom stay disabled
    std::vector<const TKSDisplayToolBarButton*> walked;
    for (Key(Qt::Key_Tab); Focus().Button && walked.size() < 20; Key(Qt::Key_Tab))
        walked.push_back(Focus().Button);
    TKSDisplayToolBarButtons& b = Buttons();
    EXPECT_EQ(walked, (std::vector<const TKSDisplayToolBarButton*>{
                          b.GetHold(), b.GetZoomMode(), b.GetCopy(), b.GetPrint(), b.GetSave(), b.GetSetup(),
                          b.GetZoomIn(), b.GetZoomOut(), b.GetZoomOff(), b.GetZoomPrevious()}));
    EXPECT_EQ(Focus(), LegendLine(Legend(), 0, 0)) << "the channel";
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), LegendLine(Legend(), CursorsGroup(), 0));
    Key(Qt::Key_Tab);
    EXPECT_TRUE(Next->hasFocus()) << "past the last line the widget focus moves on";
    EXPECT_TRUE(Focus().IsEmpty());

    QTest::keyClick(Next, Qt::Key_Backtab);
    ASSERT_TRUE(Scope->hasFocus());
    EXPECT_TRUE(Focus().IsEmpty());
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focus(), LegendLine(Legend(), CursorsGroup(), 0)) << "Shift+Tab starts at the last";
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Scope->LastTaken());
    EXPECT_TRUE(Focus().IsEmpty());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Scope->LastTaken()) << "nothing to drop";

    QTest::mouseMove(Host.windowHandle(), Next->geometry().center());
    ASSERT_FALSE(Scope->IsMouseOver());
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus().Button, b.GetHold());
    EXPECT_TRUE(Bar().GetAutoHide());
    EXPECT_TRUE(Bar().IsShowing()) << "shown for the focused button without the mouse";
    Next->setFocus();
    EXPECT_TRUE(Focus().IsEmpty());
    EXPECT_FALSE(Bar().IsShowing());
}

TEST_F(KeyboardTest, EnterClicksTheFocusedButtonOrLine) {
    int32_t holdClicks = 0;
    Buttons().GetHold()->OnClick = [&](TDKPersistent*, bool&) { ++holdClicks; };
    Key(Qt::Key_Tab);
    Key(Qt::Key_Return);
    EXPECT_EQ(holdClicks, 1);
    EXPECT_TRUE(Scope->GetHold());
    EXPECT_EQ(Focus().Button, Buttons().GetHold()) << "now on Run, which shares Hold's settings";
    Key(Qt::Key_Enter);
    EXPECT_EQ(holdClicks, 2);
    EXPECT_FALSE(Scope->GetHold());
    for (int32_t i = 0; i < Bar().GetButtonCount(); ++i)
        EXPECT_FALSE(Bar().GetButton(i).Pressed) << "released as after a mouse click";

    std::vector<int32_t> clicked;
    Legend().GetChannels()->OnItemClick = [&](TKSBasicLegendGroup*, int32_t index, bool& handled) {
        clicked.push_back(index);
        handled = clicked.size() == 1;
    };
    Key(Qt::Key_Escape);
    Key(Qt::Key_Backtab);
    Key(Qt::Key_Backtab);
    ASSERT_EQ(Focus(), LegendLine(Legend(), 0, 0));
    Key(Qt::Key_Return);
    EXPECT_EQ(clicked, std::vector<int32_t>{0});
    EXPECT_TRUE(Scope->LegendClicks.empty()) << "handled";
    Key(Qt::Key_Return);
    EXPECT_EQ(clicked.size(), 2u);
    EXPECT_EQ(Scope->LegendClicks, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}})) << "unhandled";
}

// The mark is a dotted frame in the gap around the focused button, or around the focused line; on
// the screen only.
TEST_F(KeyboardTest, FocusMarkIsDrawnOnTheScreenOnly) {
    Bar().SetAutoHide(false);
    const TRect r = ButtonRect(Buttons().GetHold());
    const TRect frame{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
    EXPECT_EQ(CountColour(Screen(), frame, FocusColour), 0);
    Key(Qt::Key_Tab);
    const QImage screen = Screen();
    EXPECT_EQ(TAlphaColor(screen.pixel(frame.Left, frame.Top)), FocusColour) << "the frame starts with a dot";
    const int32_t perimeter = 2 * (frame.Width() + frame.Height()) - 4;
    EXPECT_EQ(CountColour(screen, frame, FocusColour), perimeter / 2) << "every other pixel of the frame";
    EXPECT_EQ(CountColour(Image(), frame, FocusColour), 0);

    Bar().SetAutoHide(true); // the toolbar floats over the legend's first lines
    const TRect l = Legend().GetDrawRect();
    const TRect inside{l.Left, l.Top + 1, l.Right - 1, l.Bottom - 1}; // clear of the display's frame
    Key(Qt::Key_Escape);
    EXPECT_EQ(ScreenOnlyMarks(inside), 0);
    Key(Qt::Key_Backtab);
    Key(Qt::Key_Backtab);
    ASSERT_EQ(Focus(), LegendLine(Legend(), 0, 0));
    EXPECT_GT(ScreenOnlyMarks(inside), l.Width() / 2);
}

TEST_F(KeyboardTest, FocusedLineScrollsIntoView) {
    Scope->SetBounds(0, 0, 600, 160);
    for (int32_t i = 0; i < 20; ++i)
        Scope->GetCursors()->Add();
    Layout();
    ASSERT_TRUE(Legend().Overflows());
    const TRect l = Legend().GetDrawRect();
    const TRect inside{l.Left, l.Top + 1, l.Right - 1, l.Bottom - 1};
    Key(Qt::Key_Backtab);
    ASSERT_EQ(Focus(), LegendLine(Legend(), CursorsGroup(), 20));
    const int32_t scrolled = Legend().GetScrollOffset();
    EXPECT_GT(scrolled, 0);
    EXPECT_GT(ScreenOnlyMarks(inside), l.Width() / 2) << "the mark shows";
    for (int32_t i = 0; i < 21; ++i)
        Key(Qt::Key_Backtab);
    ASSERT_EQ(Focus(), LegendLine(Legend(), 0, 0));
    EXPECT_LT(Legend().GetScrollOffset(), scrolled);
    EXPECT_GT(ScreenOnlyMarks(inside), l.Width() / 2);
}
