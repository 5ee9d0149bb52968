// The control base: input translated from real Qt events, the mouse position, cursor codes.
#include "DKCustomControl.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the library events it receives, one line each.
class TRecordingControl : public TDKCustomControl {
public:
    // One line per library event received, in arrival order.
    std::vector<std::string> Events;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override {
        Add("down", Button, Shift, X, Y);
        // Calls the base so that the OnMouseDown handler still fires, which the fixture's handler
        // test relies on.
        TDKCustomControl::MouseDown(Button, Shift, X, Y);
    }
    // Move has no button, so it is logged with button -1.
    void MouseMove(TShiftState Shift, float X, float Y) override { Add("move", -1, Shift, X, Y); }
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override {
        Add("up", Button, Shift, X, Y);
    }
    void MouseWheel(TShiftState Shift, int32_t WheelDelta, bool& Handled) override {
        Events.push_back("wheel " + std::to_string(WheelDelta) + " shift " + std::to_string(Shift));
        // Marking the wheel as handled makes the underlying Qt event come back accepted.
        Handled = true;
    }
    void Click() override { Events.push_back("click"); }
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override {
        Events.push_back("key " + std::to_string(Key) + " char " + std::to_string(uint32_t(KeyChar)) +
                         " shift " + std::to_string(Shift));
    }

private:
    // Coordinates are truncated to int for the log line.
    void Add(const char* what, int button, TShiftState shift, float x, float y) {
        Events.push_back(std::string(what) + " " + std::to_string(button) + " shift " +
                         std::to_string(shift) + " at " + std::to_string(int(x)) + "," +
                         std::to_string(int(y)));
    }
};

// Shows the control and waits until it is exposed so that synthetic events reach it. Events is
// cleared afterwards to drop anything logged while showing.
struct ControlTest : ::testing::Test {
    void SetUp() override {
        control.resize(200, 100);
        control.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
        control.Events.clear();
    }
    TRecordingControl control;
};

TEST_F(ControlTest, MouseInputArrivesAsLibraryEvents) {
    QTest::mouseMove(&control, QPoint(30, 40));
    QTest::mousePress(&control, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
    QTest::mouseMove(&control, QPoint(35, 45));
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, QPoint(36, 46));
    QTest::mouseClick(&control, Qt::RightButton, Qt::ControlModifier, QPoint(50, 60));
    // The shift state carries held buttons as well as modifiers. The left press reports
    // ssShift|ssLeft, and the move while held reports ssLeft. The release reports 0, since no
    // button or key is held any more. Ctrl with a right click gives ssCtrl|ssRight down and ssCtrl
    // up. A click follows the left release but not the right one.
    const std::vector<std::string> want = {
        "move -1 shift 0 at 30,40",
        "down 0 shift " + std::to_string(ssShift | ssLeft) + " at 30,40",
        "move -1 shift " + std::to_string(ssLeft) + " at 35,45",
        "up 0 shift 0 at 36,46",
        "click",
        "down 1 shift " + std::to_string(ssCtrl | ssRight) + " at 50,60",
        "up 1 shift " + std::to_string(ssCtrl) + " at 50,60",
    };
    EXPECT_EQ(control.Events, want);
    // The last mouse event, the right click at 50,60, is the known integer mouse position.
    EXPECT_EQ(control.GetIntegerMouseCursorPos(), (TPoint{50, 60}));
}

TEST_F(ControlTest, MouseDownFiresTheOnMouseDownHandlerWithFloatCoordinates) {
    float x = -1, y = -1;
    control.OnMouseDown = [&](TDKCustomControl* sender, TMouseButton, TShiftState, float X, float Y) {
        EXPECT_EQ(sender, &control);
        x = X;
        y = Y;
    };
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, QPoint(12, 34));
    // The pixel point 12,34 arrives as the floats 12.0 and 34.0.
    EXPECT_EQ(x, 12.0f);
    EXPECT_EQ(y, 34.0f);
}

TEST_F(ControlTest, WheelArrivesWithItsDeltaAndMovesTheKnownMousePosition) {
    // The arguments are the local position, the global position, an empty pixel delta, an angle
    // delta of -120 vertical, no buttons and Ctrl. The -120 becomes WheelDelta and Ctrl becomes
    // ssCtrl.
    QWheelEvent wheel(QPointF(70, 20), control.mapToGlobal(QPointF(70, 20)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&control, &wheel);
    EXPECT_TRUE(wheel.isAccepted()) << "the handler reported it handled";
    ASSERT_EQ(control.Events.size(), 1u);
    EXPECT_EQ(control.Events[0], "wheel -120 shift " + std::to_string(ssCtrl));
    // The wheel position 70,20 also becomes the known mouse position.
    EXPECT_EQ(control.GetIntegerMouseCursorPos(), (TPoint{70, 20}));
}

TEST_F(ControlTest, KeysArriveAsKeyCodesAndCharacters) {
    QTest::keyClick(&control, Qt::Key_Left);
    QTest::keyClick(&control, Qt::Key_A, Qt::ControlModifier);
    // A clicked key with a modifier first delivers the Control key itself, logged as vkControl
    // with ssCtrl and char 0. Then A arrives as key 'A' with the character 'a'. Non-character keys
    // such as Left carry char 0.
    const std::vector<std::string> want = {
        "key " + std::to_string(vkLeft) + " char 0 shift 0",
        "key " + std::to_string(vkControl) + " char 0 shift " + std::to_string(ssCtrl),
        "key " + std::to_string('A') + " char " + std::to_string(uint32_t('a')) + " shift " +
            std::to_string(ssCtrl),
    };
    EXPECT_EQ(control.Events, want);
}

namespace {

// A parent that records the keys its child left to it.
struct TKeyParent : QWidget {
    // Stores raw Qt key codes, so the check compares against Qt::Key values.
    void keyPressEvent(QKeyEvent* event) override { Keys.push_back(event->key()); }
    std::vector<int> Keys;
};

// A control that takes (clears) the A key and leaves every other.
struct TTakingControl : TDKCustomControl {
    using TDKCustomControl::TDKCustomControl;
    // Zeroing Key and KeyChar marks the key as consumed, so it is not passed to the parent.
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState) override {
        if (Key == 'A')
            Key = KeyChar = 0;
    }
};

} // namespace

TEST(ControlKeyTest, KeysTheControlLeavesGoOnToItsParent) {
    TKeyParent parent;
    // The child is constructed with the parent widget, so unconsumed key presses propagate to it.
    TTakingControl child(&parent);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QTest::keyClick(&child, Qt::Key_A);
    QTest::keyClick(&child, Qt::Key_B);
    QTest::keyClick(&child, Qt::Key_Escape);
    // A was consumed by the child, while B and Escape reached the parent.
    EXPECT_EQ(parent.Keys, (std::vector<int>{Qt::Key_B, Qt::Key_Escape}));
}

TEST(ControlCursorTest, CursorCodesMapToQtShapes) {
    // The code -99 has no mapping and shows as the arrow, yet GetCursor still returns -99 as set.
    const std::vector<std::pair<TCursor, Qt::CursorShape>> cases = {
        {crDefault, Qt::ArrowCursor},
        {crArrow, Qt::ArrowCursor},
        {crNone, Qt::BlankCursor},
        {crCross, Qt::CrossCursor},
        {crIBeam, Qt::IBeamCursor},
        {crSizeNS, Qt::SizeVerCursor},
        {crSizeWE, Qt::SizeHorCursor},
        {crSizeNESW, Qt::SizeBDiagCursor},
        {crSizeNWSE, Qt::SizeFDiagCursor},
        {crSizeAll, Qt::SizeAllCursor},
        {crHandPoint, Qt::PointingHandCursor},
        {crHourGlass, Qt::WaitCursor},
        {crNo, Qt::ForbiddenCursor},
        {crHSplit, Qt::SplitHCursor},
        {crVSplit, Qt::SplitVCursor},
        {crDrag, Qt::DragMoveCursor},
        {crHelp, Qt::WhatsThisCursor},
        {-99, Qt::ArrowCursor},
    };
    TDKCustomControl control;
    for (auto [code, shape] : cases) {
        control.SetCursor(code);
        EXPECT_EQ(control.GetCursor(), code);
        EXPECT_EQ(control.cursor().shape(), shape) << "cursor code " << code;
    }
}

TEST(ControlCursorTest, BoundsInvalidationAndDesigningFlag) {
    TDKControlDrawLayer control;
    control.SetBounds(5, 6, 120, 80);
    // SetBounds takes left, top, width and height. The right edge is 5+120=125 and the bottom is
    // 6+80=86, while the client rect starts at 0,0.
    EXPECT_EQ(control.GetBoundsRect(), (TRect{5, 6, 125, 86}));
    EXPECT_EQ(control.GetClientRect(), (TRect{0, 0, 120, 80}));
    EXPECT_FALSE(control.IsDesigning());
    control.SetComponentState(csDesigning);
    EXPECT_TRUE(control.IsDesigning());
    control.SetLayerOffset({3, 4});
    EXPECT_EQ(control.GetLayerOffset(), (TPoint{3, 4}));
}

} // namespace
