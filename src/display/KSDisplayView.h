#pragma once
// Views: display components that the layout places (title, legend, axes, data view), with their
// background and size settings. Thread contract: UI thread only; setters take the display lock.

#include "DKProperties.h"
#include "KSDisplayComponent.h"
#include "KSDisplayTypes.h"

#include <memory>

class TDKCanvas;

// A view's fill: none (the display's Color shows through) or its own colour.
class TKSDisplayViewBackground : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKPersistentNotify::TDKPersistentNotify;

    TAlphaColor GetColor() const { return Color; }
    void SetColor(TAlphaColor value) { GetSetter().Setter(Color, value, ChangeAction()); }
    bool GetUseControlColor() const { return UseControlColor; }
    void SetUseControlColor(bool value) { GetSetter().Setter(UseControlColor, value, ChangeAction()); }
    void Assign(const TDKPersistent& source) override;

private:
    TAlphaColor Color = 0xFF000000;
    bool UseControlColor = true;
};

// A view's thickness: computed by the view, or a fixed number of pixels.
class TKSDisplayViewSize : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKPersistentNotify::TDKPersistentNotify;

    bool GetAutoSize() const { return AutoSize; }
    void SetAutoSize(bool value) { GetSetter().Setter(AutoSize, value, ChangeAction()); }
    uint32_t GetSize() const { return Size; }
    void SetSize(uint32_t value) { GetSetter().Setter(Size, value, ChangeAction()); }
    void Assign(const TDKPersistent& source) override;

private:
    bool AutoSize = true;
    uint32_t Size = 100;
};

// A component the layout places. It enters the display's Views list when made and leaves it when
// destroyed; its rectangle is what the last layout gave it.
class TKSDisplayView : public TKSDisplayComponent {
public:
    explicit TKSDisplayView(TKSDataDisplay& display, TDKPersistent* owner = nullptr);
    ~TKSDisplayView() override;

    TRect IntGetDrawRect() const override { return IsVisible() ? Rect : TRect{}; }
    void IntSetDrawRect(const TRect& rect) override { Rect = rect; }
    bool IsVisible() const override { return GetWidth() > 0 && GetHeight() > 0; }
    // The rectangle the layout stored, whether the view is visible or not.
    const TRect& GetStoredRect() const { return Rect; }

    // Width and height wanted by the layout; -1 where a component does not apply.
    virtual TPoint GetDefaultSize() const = 0;
    // Room the view needs beyond its ends (an axis's first and last label).
    virtual int32_t GetDefaultOffsetBegin() const { return 0; }
    virtual int32_t GetDefaultOffsetEnd() const { return 0; }
    virtual TKSViewScreenAlign GetScreenAlign() const = 0;
    virtual int32_t GetLeft() const { return Rect.Left; }
    virtual int32_t GetTop() const { return Rect.Top; }
    virtual int32_t GetWidth() const;
    virtual int32_t GetHeight() const;
    // Repaints this view's rectangle only.
    virtual void InvalidateView();
    // Whether the layout gives the view room.
    virtual bool IsVisibleForced() const { return true; }
    virtual void Draw(TKSDisplayDrawPart, TDKCanvas&, bool /*Vertical*/, bool /*Print*/) {}
    // The cheap pass for a view that is empty or outside the paint region.
    virtual void DrawEx(TKSDisplayDrawPart, TDKCanvas&, bool /*Vertical*/) {}
    // The zoom rubber band, while a selection is in progress.
    virtual void DrawMouseSelction(TDKCanvas& canvas);

    // Width, height, left and top along the plot's own directions (swapped on a vertical display).
    int32_t GetDirectionWidth() const;
    int32_t GetDirectionHeight() const;
    int32_t GetDirectionLeft() const;
    int32_t GetDirectionTop() const;

    bool GetSelecting() const { return Selecting; }
    TPoint GetSelectionStart() const { return SelectionStart; }
    TPoint GetSelectionEnd() const { return SelectionEnd; }
    // Starts or moves a mouse selection from start to end; Selecting false ends it.
    void SetSelection(bool selecting, TPoint start, TPoint end);

private:
    TRect Rect;
    bool Selecting = false;
    TPoint SelectionStart;
    TPoint SelectionEnd;
};

// A view with its own Background; a change of it repaints the display.
class TKSCustomColorDisplayView : public TKSDisplayView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSCustomColorDisplayView(TKSDataDisplay& display, TDKPersistent* owner = nullptr);
    ~TKSCustomColorDisplayView() override;

    TKSDisplayViewBackground* GetBackground() const { return Background.get(); }
    void SetBackground(const TKSDisplayViewBackground* value);

protected:
    // Fills the rectangle with the background colour, or clears the brush when the display's
    // colour shows through.
    void FillBackground(TDKCanvas& canvas, const TRect& rect) const;

private:
    std::unique_ptr<TKSDisplayViewBackground> Background;
};

// A view attached to one edge with a thickness: ViewSize and Align (each subclass gives the
// default Align). Both change the layout.
class TKSCustomSizeDisplayView : public TKSCustomColorDisplayView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSCustomSizeDisplayView(TKSDataDisplay& display, TKSViewAlign defaultAlign,
                             TDKPersistent* owner = nullptr);
    ~TKSCustomSizeDisplayView() override;

    TKSDisplayViewSize* GetViewSize() const { return ViewSize.get(); }
    void SetViewSize(const TKSDisplayViewSize* value);
    TKSViewAlign GetAlign() const { return Align; }
    void SetAlign(TKSViewAlign value) { SetIntAlign(value); }
    TKSViewAlign GetDefaultAlign() const { return DefaultAlign; }
    TKSViewScreenAlign GetScreenAlign() const override { return KSScreenAlign(Align); }

protected:
    virtual void SetIntAlign(TKSViewAlign value);
    auto RecalcAction() {
        return [this] { InvalidateRecalc(); };
    }
    void InvalidateRecalc();

private:
    std::unique_ptr<TKSDisplayViewSize> ViewSize;
    TKSViewAlign Align;
    TKSViewAlign DefaultAlign;
};

// A sized view that can be switched off; while off it takes no room.
class TKSOptionalView : public TKSCustomSizeDisplayView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSCustomSizeDisplayView::TKSCustomSizeDisplayView;

    bool GetVisible() const { return Visible; }
    void SetVisible(bool value) { GetSetter().Setter(Visible, value, RecalcAction()); }
    bool IsVisible() const override { return Visible && TKSCustomSizeDisplayView::IsVisible(); }
    bool IsVisibleForced() const override { return IsVisible(); }

private:
    bool Visible = true;
};
