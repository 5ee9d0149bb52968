#pragma once
// Settings objects of a display: the base that keeps the owner display, the look of drag
// feedback (Trails), the zoom settings (Zooming) and the visible-line settings views draw with.
// Thread contract: UI thread; setters take the display lock's change token.

#include "KSDisplayPen.h"
#include "KSDisplayTypes.h"

#include <memory>

class TKSDataDisplay;

// A settings object owned by a display, sharing the display's lock; a change repaints the display.
class TKSDisplayPersistent : public TDKPersistent {
public:
    explicit TKSDisplayPersistent(TKSDataDisplay& display);

    TKSDataDisplay& GetDisplay() const { return Display; }

protected:
    auto RefreshAction() {
        return [this] { InvalidateDisplay(); };
    }
    void InvalidateDisplay();

private:
    TKSDataDisplay& Display;
};

// The look of drag feedback (cursor, link and marker ghosts): a colour and a font.
class TKSDisplayTrails : public TKSDisplayPersistent {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayTrails(TKSDataDisplay& display);
    ~TKSDisplayTrails() override;

    TAlphaColor GetColor() const { return Color; }
    void SetColor(TAlphaColor value) { GetSetter().Setter(Color, value, RefreshAction()); }
    TKSDisplayFont* GetFont() const { return Font.get(); }
    void SetFont(const TKSDisplayFont* value);

private:
    TAlphaColor Color = 0xFFFFFFFF;
    std::unique_ptr<TKSDisplayFont> Font;
};

// Zoom settings shared by the display and its axes.
class TKSBasicDisplayZoom : public TKSDisplayPersistent {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSBasicDisplayZoom(TKSDataDisplay& display) : TKSDisplayPersistent(display) {}

    bool GetMouseWheelEnabled() const { return MouseWheelEnabled; }
    void SetMouseWheelEnabled(bool value) { GetSetter().Setter(MouseWheelEnabled, value); }

private:
    bool MouseWheelEnabled = true;
};

// The display's Zooming: rubber-band zoom, its colour and directions, and hold on zoom.
class TKSDisplayZoom : public TKSBasicDisplayZoom {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayZoom(TKSDataDisplay& display) : TKSBasicDisplayZoom(display) {}

    bool GetMouseZoom() const { return MouseZoom; }
    void SetMouseZoom(bool value) { GetSetter().Setter(MouseZoom, value, RefreshAction()); }
    bool GetKeyboardZoom() const { return KeyboardZoom; }
    void SetKeyboardZoom(bool value) { GetSetter().Setter(KeyboardZoom, value); }
    TAlphaColor GetSelectionColor() const { return SelectionColor; }
    void SetSelectionColor(TAlphaColor value) { GetSetter().Setter(SelectionColor, value, RefreshAction()); }
    bool GetHoldOnZoom() const { return HoldOnZoom; }
    void SetHoldOnZoom(bool value) { GetSetter().Setter(HoldOnZoom, value); }
    bool GetHoldOnPan() const { return HoldOnPan; }
    void SetHoldOnPan(bool value) { GetSetter().Setter(HoldOnPan, value); }
    TKSDisplayZoomMode GetMode() const { return Mode; }
    void SetMode(TKSDisplayZoomMode value) { GetSetter().Setter(Mode, value, RefreshAction()); }

    // Whether the main X or the main Y axis is zoomed, and their zoomed data ranges.
    bool IsZoomed() const;
    double GetXMin() const;
    double GetXMax() const;
    double GetYMin() const;
    double GetYMax() const;

private:
    TKSRealRanges GetRanges() const;

    bool MouseZoom = true;
    bool KeyboardZoom = true;
    TAlphaColor SelectionColor = 0xFFFFFFFF;
    bool HoldOnZoom = true;
    bool HoldOnPan = false;
    TKSDisplayZoomMode Mode = zmBoth;
};

// A switchable setting; OnChange after every change.
class TKSVisibleDisplayProperty : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSVisibleDisplayProperty(TDKPersistent* owner) : TDKPersistentNotify(owner) {}

    bool GetVisible() const { return Visible; }
    void SetVisible(bool value) { GetSetter().Setter(Visible, value, ChangeAction()); }

private:
    bool Visible = true;
};

// A line that can be switched off, drawn with its own pen (grid lines, the data view's border).
class TKSDisplayGridLineSettings : public TKSVisibleDisplayProperty {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSDisplayGridLineSettings(TDKPersistent* owner, const TDKPenData& defaultPen);
    ~TKSDisplayGridLineSettings() override;

    TKSDisplayPen* GetPen() const { return Pen.get(); }
    void SetPen(const TKSDisplayPen* value);

private:
    std::unique_ptr<TKSDisplayPen> Pen;
};
