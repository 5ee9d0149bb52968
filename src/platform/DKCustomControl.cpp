/*
 * Turns the widget's Qt events into the library's events: helpers translate cursor codes, buttons,
 * modifiers and keys, and each Qt handler calls the matching virtual MouseDown, MouseMove, KeyDown
 * and so on, whose base versions fire the On... handlers when set. Mouse handlers record the last
 * position through Track, which GetIntegerMouseCursorPos reads, and a left press followed by a
 * left release inside the widget ends in Click after MouseUp. Painting wraps the Qt painter in a
 * canvas for the duration of paintEvent and hands it to Paint.
 */
#include "DKCustomControl.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace ks::detail {

// Several codes share one Qt shape: crHourGlass and crSQLWait both show the wait cursor, crNoDrop
// and crNo both the forbidden one.
Qt::CursorShape CursorShape(TCursor cursor) {
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
        return Qt::WaitCursor;
    case crDrag:
        return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo:
        return Qt::ForbiddenCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crMultiDrag:
        return Qt::DragCopyCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor; // crDefault, crArrow and codes this platform has no shape for
    }
}

// Only left, right and middle map; for any other button result is left untouched and callers
// ignore the event, so it goes on to the parent widget.
bool ToMouseButton(Qt::MouseButton button, TMouseButton& result) {
    switch (button) {
    case Qt::LeftButton:
        result = mbLeft;
        return true;
    case Qt::RightButton:
        result = mbRight;
        return true;
    case Qt::MiddleButton:
        result = mbMiddle;
        return true;
    default:
        return false;
    }
}

// Example: Shift and Ctrl held with the left button down give 1 | 4 | 8 = 13; key handlers pass
// Qt::NoButton, so their state carries no button flags.
TShiftState ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

// Function keys keep their order from vkF1, so F5 gives 0x70 + 4 = 0x74; both Return and the
// keypad Enter give vkReturn, and every key not listed gives 0.
uint16_t ToKeyCode(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return uint16_t(key); // Qt's codes of these are their upper-case characters
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return uint16_t(vkF1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return vkBack;
    case Qt::Key_Tab:
        return vkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vkReturn;
    case Qt::Key_Shift:
        return vkShift;
    case Qt::Key_Control:
        return vkControl;
    case Qt::Key_Alt:
        return vkMenu;
    case Qt::Key_Escape:
        return vkEscape;
    case Qt::Key_Space:
        return vkSpace;
    case Qt::Key_PageUp:
        return vkPrior;
    case Qt::Key_PageDown:
        return vkNext;
    case Qt::Key_End:
        return vkEnd;
    case Qt::Key_Home:
        return vkHome;
    case Qt::Key_Left:
        return vkLeft;
    case Qt::Key_Up:
        return vkUp;
    case Qt::Key_Right:
        return vkRight;
    case Qt::Key_Down:
        return vkDown;
    case Qt::Key_Insert:
        return vkInsert;
    case Qt::Key_Delete:
        return vkDelete;
    default:
        return 0;
    }
}

// Only the first code point of the event text is kept; keys with no text, such as arrows or
// modifiers, give 0.
char32_t KeyChar(const QKeyEvent& event) {
    const QList<uint> text = event.text().toUcs4();
    return text.isEmpty() ? U'\0' : char32_t(text.front());
}

} // namespace ks::detail

using namespace ks::detail;

TDKCustomControl::TDKCustomControl(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true); // moves arrive without a pressed button, as the displays need
    // Strong focus takes focus from both Tab and a click, so key events reach the control.
    setFocusPolicy(Qt::StrongFocus);
}

TRect TDKCustomControl::GetBoundsRect() const {
    const QRect g = geometry();
    // Right and bottom are exclusive: a 100 by 50 control at (10, 20) gives {10, 20, 110, 70}.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void TDKCustomControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    setGeometry(left, top, width, height);
}

void TDKCustomControl::InvalidateIntRect(const TRect& rect) {
    if (!rect.IsEmpty())
        update(rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TDKCustomControl::SetCursor(TCursor value) {
    // The code is kept even when it has no Qt shape of its own and shows the arrow, so GetCursor
    // returns what was set.
    Cursor = value;
    setCursor(QCursor(CursorShape(value)));
}

TPoint TDKCustomControl::GetIntegerMouseCursorPos() const {
    // Once any mouse event has been tracked, its position wins over the platform pointer; the
    // rounding below then sends 2.5 to 2 and 3.5 to 4.
    const QPointF p = MousePosKnown ? LastMousePos : QPointF(mapFromGlobal(QCursor::pos()));
    // Halves go to the even neighbour, as everywhere a double becomes a pixel.
    return {int32_t(std::nearbyint(p.x())), int32_t(std::nearbyint(p.y()))};
}

void TDKCustomControl::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TDKCustomControl::MouseMove(TShiftState Shift, float X, float Y) {
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TDKCustomControl::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TDKCustomControl::MouseWheel(TShiftState Shift, int32_t WheelDelta, bool& Handled) {
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, Handled);
}

void TDKCustomControl::MouseEnter() {
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TDKCustomControl::MouseLeave() {
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TDKCustomControl::Click() {
    if (OnClick)
        OnClick(this);
}

void TDKCustomControl::DblClick() {
    if (OnDblClick)
        OnDblClick(this);
}

void TDKCustomControl::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (OnKeyDown)
        OnKeyDown(this, Key, KeyChar, Shift);
}

void TDKCustomControl::KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    if (OnKeyUp)
        OnKeyUp(this, Key, KeyChar, Shift);
}

void TDKCustomControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TDKCanvasImpl canvas(painter);
    Paint(canvas);
}

void TDKCustomControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Resize();
}

void TDKCustomControl::Track(QPointF position) {
    LastMousePos = position;
    // Never cleared again, not even on leave, so the last position seen stays in use.
    MousePosKnown = true;
}

void TDKCustomControl::Press(QMouseEvent* event, TShiftState extra) {
    TMouseButton button;
    // Other buttons are ignored before tracking, so neither the position nor Pressed changes.
    if (!ToMouseButton(event->button(), button)) {
        event->ignore();
        return;
    }
    Track(event->position());
    // Every mapped press rewrites Pressed: a right or middle press after a left press clears it,
    // and the later left release then brings no Click.
    Pressed = button == mbLeft;
    MouseDown(button, ToShiftState(event->modifiers(), event->buttons()) | extra,
              float(event->position().x()), float(event->position().y()));
}

void TDKCustomControl::mousePressEvent(QMouseEvent* event) {
    Press(event, 0);
}

void TDKCustomControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double click here instead of to mousePressEvent, so it
    // still becomes a MouseDown, marked ssDouble, and only the left button adds DblClick.
    Press(event, ssDouble);
    if (event->button() == Qt::LeftButton)
        DblClick();
}

void TDKCustomControl::mouseMoveEvent(QMouseEvent* event) {
    Track(event->position());
    MouseMove(ToShiftState(event->modifiers(), event->buttons()), float(event->position().x()),
              float(event->position().y()));
}

void TDKCustomControl::mouseReleaseEvent(QMouseEvent* event) {
    TMouseButton button;
    if (!ToMouseButton(event->button(), button)) {
        event->ignore();
        return;
    }
    Track(event->position());
    // Worked out before Pressed is cleared: a left press at (5, 5) released at (-3, 5), outside
    // the widget, gives MouseUp but no Click.
    const bool click = button == mbLeft && Pressed && rect().contains(event->position().toPoint());
    if (button == mbLeft)
        Pressed = false;
    MouseUp(button, ToShiftState(event->modifiers(), event->buttons()), float(event->position().x()),
            float(event->position().y()));
    if (click)
        Click();
}

void TDKCustomControl::wheelEvent(QWheelEvent* event) {
    Track(event->position());
    bool handled = false;
    // Only the vertical angle delta is passed, in eighths of a degree (a usual wheel notch is
    // 120); a handler that leaves Handled false lets the event go on to the parent.
    MouseWheel(ToShiftState(event->modifiers(), event->buttons()), event->angleDelta().y(), handled);
    event->setAccepted(handled);
}

void TDKCustomControl::enterEvent(QEnterEvent* event) {
    Track(event->position());
    MouseOver = true;
    MouseEnter();
}

void TDKCustomControl::leaveEvent(QEvent*) {
    // The last position is kept, so GetIntegerMouseCursorPos still returns where the pointer left.
    MouseOver = false;
    MouseLeave();
}

void TDKCustomControl::keyPressEvent(QKeyEvent* event) {
    uint16_t key = ToKeyCode(event->key());
    char32_t keyChar = KeyChar(*event);
    // Handlers may rewrite Key and KeyChar through the references; the event stays here only when
    // both end at 0.
    KeyDown(key, keyChar, ToShiftState(event->modifiers(), Qt::NoButton));
    // A key nobody cleared goes on to the parent widgets (a dialog's default button, shortcuts).
    if (key != 0 || keyChar != 0)
        event->ignore();
}

void TDKCustomControl::keyReleaseEvent(QKeyEvent* event) {
    uint16_t key = ToKeyCode(event->key());
    char32_t keyChar = KeyChar(*event);
    // Releases are always accepted, whatever the handlers leave in Key and KeyChar.
    KeyUp(key, keyChar, ToShiftState(event->modifiers(), Qt::NoButton));
}
