#pragma once
// The control base of the displays: a QWidget whose input arrives as the library's mouse, wheel
// and key events with float coordinates, whose paint is delegated to Paint, and whose mouse cursor
// is one of the integer cursor codes. Thread contract: UI thread only.

#include "DKCanvas.h"
#include "DKTypes.h"

#include <QWidget>

#include <cstdint>
#include <functional>

// Mouse cursor codes; 0 is the platform's default pointer.
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

enum TMouseButton : int32_t { mbLeft, mbRight, mbMiddle };

using TShiftState = uint32_t; // a set of the ss flags below
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;
constexpr TShiftState ssDouble = 64;

using TComponentState = uint32_t; // a set of the cs flags below
constexpr TComponentState csLoading = 1;
constexpr TComponentState csDesigning = 2; // there is no designer; only tests set it

// Key codes of KeyDown/KeyUp for keys without a character of their own (letters and digits use
// their upper-case character code; keys not listed arrive as 0 with their character).
constexpr uint16_t vkBack = 0x08;
constexpr uint16_t vkTab = 0x09;
constexpr uint16_t vkReturn = 0x0D;
constexpr uint16_t vkShift = 0x10;
constexpr uint16_t vkControl = 0x11;
constexpr uint16_t vkMenu = 0x12;
constexpr uint16_t vkEscape = 0x1B;
constexpr uint16_t vkSpace = 0x20;
constexpr uint16_t vkPrior = 0x21;
constexpr uint16_t vkNext = 0x22;
constexpr uint16_t vkEnd = 0x23;
constexpr uint16_t vkHome = 0x24;
constexpr uint16_t vkLeft = 0x25;
constexpr uint16_t vkUp = 0x26;
constexpr uint16_t vkRight = 0x27;
constexpr uint16_t vkDown = 0x28;
constexpr uint16_t vkInsert = 0x2D;
constexpr uint16_t vkDelete = 0x2E;
constexpr uint16_t vkF1 = 0x70; // F2..F12 follow

class TDKCustomControl : public QWidget {
public:
    explicit TDKCustomControl(QWidget* parent = nullptr);

    int32_t GetWidth() const { return width(); }
    int32_t GetHeight() const { return height(); }
    TRect GetBoundsRect() const; // in the parent's coordinates
    TRect GetClientRect() const { return {0, 0, width(), height()}; }
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    double GetDevicePixelRatio() const { return devicePixelRatioF(); }

    void Invalidate() { update(); }
    void InvalidateIntRect(const TRect& rect);

    bool IsFocused() const { return hasFocus(); }
    void SetFocus() { setFocus(Qt::OtherFocusReason); }

    TCursor GetCursor() const { return Cursor; }
    void SetCursor(TCursor value);

    // Where the mouse was last seen over the control (from its own events, so it also holds
    // where the platform has no real pointer); before any event, the platform's pointer.
    TPoint GetIntegerMouseCursorPos() const;
    bool IsMouseOver() const { return MouseOver; }

    TComponentState GetComponentState() const { return ComponentState; }
    void SetComponentState(TComponentState value) { ComponentState = value; }
    bool IsDesigning() const { return ComponentState & csDesigning; }

    std::function<void(TDKCustomControl* Sender, TMouseButton Button, TShiftState Shift, float X, float Y)>
        OnMouseDown;
    std::function<void(TDKCustomControl* Sender, TShiftState Shift, float X, float Y)> OnMouseMove;
    std::function<void(TDKCustomControl* Sender, TMouseButton Button, TShiftState Shift, float X, float Y)>
        OnMouseUp;
    std::function<void(TDKCustomControl* Sender, TShiftState Shift, int32_t WheelDelta, bool& Handled)>
        OnMouseWheel;
    std::function<void(TDKCustomControl* Sender)> OnMouseEnter;
    std::function<void(TDKCustomControl* Sender)> OnMouseLeave;
    std::function<void(TDKCustomControl* Sender)> OnClick;
    std::function<void(TDKCustomControl* Sender)> OnDblClick;
    std::function<void(TDKCustomControl* Sender, uint16_t& Key, char32_t& KeyChar, TShiftState Shift)>
        OnKeyDown;
    std::function<void(TDKCustomControl* Sender, uint16_t& Key, char32_t& KeyChar, TShiftState Shift)>
        OnKeyUp;

protected:
    // The library's events. The base versions fire the matching On... handler; overrides that
    // keep those handlers working call them.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y);
    virtual void MouseMove(TShiftState Shift, float X, float Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y);
    virtual void MouseWheel(TShiftState Shift, int32_t WheelDelta, bool& Handled);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void Click();
    virtual void DblClick();
    virtual void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift);
    virtual void KeyUp(uint16_t& Key, char32_t& KeyChar, TShiftState Shift);
    virtual void Resize() {}
    // Draws the control; the canvas paints on the widget at its device pixel ratio.
    virtual void Paint(TDKCanvas&) {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Track(QPointF position);
    void Press(QMouseEvent* event, TShiftState extra);

    TCursor Cursor = crDefault;
    TComponentState ComponentState = 0;
    QPointF LastMousePos;
    bool MousePosKnown = false;
    bool MouseOver = false;
    bool Pressed = false; // a press inside that a release inside turns into Click
};

using TDKLayerOperations = uint32_t;
constexpr TDKLayerOperations dloDraws = 2;

// A control that a layer composer can also ask to draw into its layer: the operations it offers,
// the layer offset, DoLayerDraw and ClearCaches (drop whatever is cached for drawing).
// Thread contract: UI thread only.
class TDKControlDrawLayer : public TDKCustomControl {
public:
    using TDKCustomControl::TDKCustomControl;

    virtual TDKLayerOperations GetOperations() const { return 0; }
    virtual void ClearCaches() {}
    virtual void DoLayerDraw(TDKCanvas&, int32_t /*Width*/, int32_t /*Height*/) {}
    TPoint GetLayerOffset() const { return LayerOffset; }
    void SetLayerOffset(TPoint value) { LayerOffset = value; }

private:
    TPoint LayerOffset;
};
