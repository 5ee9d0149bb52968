#pragma once
// The toolbar: a block of 16 x 16 glyph buttons floating over a display (a component, not a view:
// it takes no room in the layout). The basic toolbar draws its internal buttons in rows and
// clicks them; the display's ToolBar adds its placement (Position) and the fourteen buttons that
// hold and run the display, switch zoom and pan, zoom, step through the zoom history, copy, print,
// save and open the setup dialog. Axis toolbars derive from the basic toolbar.
// Thread contract: UI thread; setters take the display lock's change token.

#include "KSCoordinateMode.h"
#include "KSDataDisplay.h"
#include "KSDisplayButtonImages.h"
#include "KSDisplayComponent.h"
#include "KSViewButtonSettings.h"

#include <functional>
#include <memory>
#include <vector>

class TKSBasicDisplayToolBar;

// What the toolbar's Position anchors to: the whole plot or the data view.
enum TKSToolBarHostView : int32_t { thvDisplay, thvDataView };
extern const TDKIdentifiers KSToolBarHostViewNames;

class TKSDisplayIntToolBarButton;

// The published side of a button: whether it is wanted, and its click event.
class TKSDisplayToolBarButton : public TDKPersistent {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSDisplayToolBarButton(TKSBasicDisplayToolBar& toolBar, TDKPersistent* owner);

    bool GetVisible() const { return Visible; }
    void SetVisible(bool value);
    // Clicks the internal button made last for these settings (as the user would, also when the
    // toolbar is hidden); nothing when it is disabled.
    void PerformClick();
    TKSDisplayIntToolBarButton* GetButton() const { return Button; }
    void SetButton(TKSDisplayIntToolBarButton* button) { Button = button; }

    // Runs before the button's action; Handled suppresses the action.
    TKSToolBarButtonClickEvent OnClick;

private:
    TKSBasicDisplayToolBar& ToolBar;
    TKSDisplayIntToolBarButton* Button = nullptr;
    bool Visible = true;
};

// A button as the toolbar draws and clicks it (not streamed).
class TKSDisplayIntToolBarButton {
public:
    TKSDisplayIntToolBarButton(int32_t glyph, TKSDisplayToolBarButton& settings, std::function<void()> action)
        : Glyph(glyph), Settings(settings), Action(std::move(action)) {}

    int32_t GetGlyph() const { return Glyph; }
    void SetGlyph(int32_t glyph) { Glyph = glyph; }
    TKSDisplayToolBarButton& GetSettings() const { return Settings; }
    // Shown: the display's state offers this button now; IsVisible also asks the settings.
    bool IsVisible() const { return Shown && Settings.GetVisible(); }

    bool Shown = true;
    bool Enabled = true;
    bool Pressed = false;

private:
    friend class TKSBasicDisplayToolBar;
    int32_t Glyph;
    TKSDisplayToolBarButton& Settings;
    std::function<void()> Action;
};

class TKSBasicDisplayToolBar : public TKSDisplayComponent {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSBasicDisplayToolBar(TKSDataDisplay& display, TDKPersistent* owner = nullptr);
    ~TKSBasicDisplayToolBar() override;

    // Published properties.
    bool GetVisible() const { return Visible; }
    void SetVisible(bool value) {
        GetSetter().Setter(Visible, value, [this] { ParameterChanged(); });
    }
    // Drawn only while the mouse is over the display (always at design time).
    bool GetAutoHide() const { return AutoHide; }
    void SetAutoHide(bool value) {
        GetSetter().Setter(AutoHide, value, [this] { ParameterChanged(); });
    }
    TAlphaColor GetGlyphColor() const { return Colors.Glyph; }
    void SetGlyphColor(TAlphaColor value) { SetColor(Colors.Glyph, value); }
    TAlphaColor GetBorderColor() const { return Colors.Border; }
    void SetBorderColor(TAlphaColor value) { SetColor(Colors.Border, value); }
    TAlphaColor GetButtonColor() const { return Colors.Face; }
    void SetButtonColor(TAlphaColor value) { SetColor(Colors.Face, value); }
    TAlphaColor GetMouseOverBorderColor() const { return Colors.OverBorder; }
    void SetMouseOverBorderColor(TAlphaColor value) { SetColor(Colors.OverBorder, value); }
    TAlphaColor GetMouseOverButtonColor() const { return Colors.OverFace; }
    void SetMouseOverButtonColor(TAlphaColor value) { SetColor(Colors.OverFace, value); }
    TAlphaColor GetMouseDownBorderColor() const { return Colors.DownBorder; }
    void SetMouseDownBorderColor(TAlphaColor value) { SetColor(Colors.DownBorder, value); }
    TAlphaColor GetMouseDownButtonColor() const { return Colors.DownFace; }
    void SetMouseDownButtonColor(TAlphaColor value) { SetColor(Colors.DownFace, value); }
    TAlphaColor GetDisabledColor() const { return Colors.Disabled; }
    void SetDisabledColor(TAlphaColor value) { SetColor(Colors.Disabled, value); }
    TCursor GetCursor() const { return Cursor; }
    void SetCursor(TCursor value) { GetSetter().Setter(Cursor, value); }

    bool IsVisible() const override { return Visible; }
    bool IsToolBar() const override { return true; }
    // Whether the display shows the toolbar now: visible, and not auto-hidden (the mouse over the
    // display, a button with the keyboard focus, or design time).
    virtual bool IsShowing() const;

    // Refreshes the buttons from the display's state, then draws the shown ones in rows; the one
    // with the display's keyboard focus carries the focus mark in the gap around it.
    void Draw(TDKCanvas& canvas);
    // Sets the shown and enabled flags from the display; nothing in the base.
    virtual void UpdateButtons() {}
    // The top-left corner the toolbar is placed at (not frozen).
    virtual int32_t GetXOffset() const;
    virtual int32_t GetYOffset() const;
    virtual int32_t GetCountRows() const { return 2; }
    // (X, Y, X + width of a row, Y + rows x 17 + 1); the frozen rectangle while the mouse is inside.
    TRect IntGetDrawRect() const override;
    // Repaints the toolbar's rectangle of the control.
    void Invalidate();
    // Repaints the whole display.
    void ParameterChanged();
    // Releases every pressed button.
    void Hide();
    void ReassignColors();
    const TKSDisplayButtonImages& GetButtonImages() const { return *Images; }

    int32_t GetButtonCount() const { return int32_t(Buttons.size()); }
    TKSDisplayIntToolBarButton& GetButton(int32_t index) const { return *Buttons[size_t(index)]; }
    // Whether a button was under the mouse at the last drawing.
    bool GetHover() const { return Hover; }
    bool GetFrozen() const { return Frozen; }
    // The number of shown buttons and the width of one row.
    int32_t GetShownCount() const;
    int32_t GetRowWidth() const;
    // The height of the rows: rows x 17 + 1.
    int32_t GetRowsHeight() const;
    // The glyph rectangle of every visible button, in drawing order (null entries for the hidden).
    std::vector<TRect> GetButtonRects() const;
    // Clicks an internal button: pressed, OnClick, then the action unless handled; nothing when it
    // is disabled.
    void ClickButton(TKSDisplayIntToolBarButton& button);
    // The index of the visible button of these settings (Hold or Run, whichever shows); -1 when
    // none shows.
    int32_t IndexOfShown(const TKSDisplayToolBarButton* settings) const;

    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect,
                   bool& Handled) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect) override;
    void MouseEnterView() override;
    void MouseLeaveView() override;

protected:
    TKSDisplayIntToolBarButton& AddButton(int32_t glyph, TKSDisplayToolBarButton& settings,
                                          std::function<void()> action);

private:
    void SetColor(TAlphaColor& field, TAlphaColor value);
    void InvalidateButton(const TRect& rect);

    std::vector<std::unique_ptr<TKSDisplayIntToolBarButton>> Buttons;
    TKSButtonColors Colors; // before Images, which are made from it
    std::unique_ptr<TKSDisplayButtonImages> Images;
    bool Visible = true;
    bool AutoHide = true;
    TCursor Cursor = crHandPoint;
    bool Hover = false;
    bool Frozen = false;
    TRect FrozenRect;
};

// Position of the display's toolbar; a change repaints the display.
class TKSToolBarPosition : public TKSCoordinateOffset {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSToolBarPosition(TKSBasicDisplayToolBar& toolBar);

    TKSToolBarHostView GetHostView() const { return HostView; }
    void SetHostView(TKSToolBarHostView value) { GetSetter().Setter(HostView, value, ChangeAction()); }

protected:
    void Changed() override;

private:
    TKSBasicDisplayToolBar& ToolBar;
    TKSToolBarHostView HostView = thvDisplay;
};

// The published buttons of the display's toolbar.
class TKSDisplayToolBarButtons : public TDKPersistent {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayToolBarButtons(TKSBasicDisplayToolBar& toolBar);
    ~TKSDisplayToolBarButtons() override;

    TKSDisplayToolBarButton* GetSetup() const { return Setup.get(); }
    TKSDisplayToolBarButton* GetHold() const { return Hold.get(); }
    TKSDisplayToolBarButton* GetZoomOff() const { return ZoomOff.get(); }
    TKSDisplayToolBarButton* GetZoomPrevious() const { return ZoomPrevious.get(); }
    TKSDisplayToolBarButton* GetZoomNext() const { return ZoomNext.get(); }
    TKSDisplayToolBarButton* GetZoomIn() const { return ZoomIn.get(); }
    TKSDisplayToolBarButton* GetZoomOut() const { return ZoomOut.get(); }
    TKSDisplayToolBarButton* GetZoomMode() const { return ZoomMode.get(); }
    TKSDisplayToolBarButton* GetXYZoomOn() const { return XYZoomOn.get(); }
    TKSDisplayToolBarButton* GetCopy() const { return Copy.get(); }
    TKSDisplayToolBarButton* GetPrint() const { return Print.get(); }
    TKSDisplayToolBarButton* GetSave() const { return Save.get(); }

private:
    std::unique_ptr<TKSDisplayToolBarButton> Setup, Hold, ZoomOff, ZoomPrevious, ZoomNext, ZoomIn, ZoomOut,
        ZoomMode, XYZoomOn, Copy, Print, Save;
};

// The display's ToolBar.
class TKSDisplayToolBar : public TKSBasicDisplayToolBar {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayToolBar(TKSDataDisplay& display);
    ~TKSDisplayToolBar() override;

    TKSToolBarPosition* GetPosition() const { return Position.get(); }
    void SetPosition(const TKSToolBarPosition* value) { Position->Assign(*value); }
    TKSDisplayToolBarButtons* GetButtons() const { return ButtonSettings.get(); }

    // Placed by Position on the plot or the data view.
    int32_t GetXOffset() const override;
    int32_t GetYOffset() const override;
    void UpdateButtons() override;

private:
    void UpdateShown();
    // Print and Save: on hold while the dialog is open; back to the hold state of before once the
    // picture is made, but still on hold when the user cancels.
    void RunWithDialog(TKSDisplayDialog dialog);

    std::unique_ptr<TKSToolBarPosition> Position;
    std::unique_ptr<TKSDisplayToolBarButtons> ButtonSettings;
    TKSDisplayIntToolBarButton* Run;
    TKSDisplayIntToolBarButton* HoldButton;
    TKSDisplayIntToolBarButton* ZoomModeButton;
    TKSDisplayIntToolBarButton* PanModeButton;
    TKSDisplayIntToolBarButton* ZoomInButton;
    TKSDisplayIntToolBarButton* ZoomOutButton;
    TKSDisplayIntToolBarButton* ZoomOffButton;
    TKSDisplayIntToolBarButton* ZoomPreviousButton;
    TKSDisplayIntToolBarButton* ZoomNextButton;
    TKSDisplayIntToolBarButton* XYZoomButton;
};
