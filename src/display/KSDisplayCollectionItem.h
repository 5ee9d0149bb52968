#pragma once
// The bases of the items a display shows in its plot and legend (channels, cursors, markers,
// zones, labels): the owner display, the legend's questions, mouse events and visibility.
// Thread contract: UI thread; setters take the display lock's change token.

#include "DKCanvas.h"
#include "DKCollection.h"
#include "DKCustomControl.h"
#include "DKProperties.h"

#include <functional>

class TKSDataDisplay;

// An item of a collection that a display owns (directly or through one of its parts).
class TKSDisplayCollectionItem : public TDKNamedCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    // The collection must belong to a display; otherwise std::logic_error.
    explicit TKSDisplayCollectionItem(TDKCollection& collection);

    TKSDataDisplay& GetDisplay() const { return Display; }
    int32_t GetTag() const { return Tag; }
    void SetTag(int32_t value) { GetSetter().Setter(Tag, value); }

    // Repaints what the item changed.
    virtual void InvalidateItem();
    virtual TAlphaColor GetLegendPenColor() const { return 0xFFFF0000; }
    virtual bool GetHasPen() const { return false; }
    virtual TDKPenData GetLegendPen() const;
    virtual bool GetHasBrush() const { return false; }
    virtual TDKBrushData GetLegendBrush() const;
    // Draws the item's own legend sample at (X, Y); false when it drew nothing.
    virtual bool CustomLegendDraw(TDKCanvas&, int32_t /*X*/, int32_t /*Y*/) { return false; }
    virtual bool IsVisible() const { return true; }
    virtual bool GetHighlighted() const { return false; }
    virtual void SetHighlighted(bool) {}
    virtual bool GetMouseDown() const { return false; }

protected:
    auto InvalidateAction() {
        return [this] { InvalidateItem(); };
    }

private:
    TKSDataDisplay& Display;
    int32_t Tag = 0;
};

// An item the mouse can enter, leave, press and click.
class TKSDisplaySelectableCollectionItem : public TKSDisplayCollectionItem {
public:
    using TMouseEvent = std::function<void(TKSDisplaySelectableCollectionItem* Sender, TMouseButton Button,
                                           TShiftState Shift, float X, float Y)>;
    using TNotifyEvent = std::function<void(TKSDisplaySelectableCollectionItem* Sender)>;

    using TKSDisplayCollectionItem::TKSDisplayCollectionItem;

    virtual void MouseEnter();
    virtual void MouseLeave();
    // Fires OnMouseDown, then OnClick for the left button.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    // Fires OnMouseUp only for an item that was pressed, and ends the press.
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    bool GetMouseDown() const override { return MouseIsDown; }

    // Set only by the setup dialog's Add: only such items may be removed there. Not stored in
    // forms; copied by Assign.
    bool GetAddedInDialog() const { return AddedInDialog; }
    void SetAddedInDialog(bool value) { AddedInDialog = value; }
    void Assign(const TDKPersistent& source) override;

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;
    TNotifyEvent OnClick;
    TMouseEvent OnMouseUp;

private:
    bool MouseIsDown = false;
    bool AddedInDialog = false;
};

// A selectable item that can be hidden.
class TKSOptionalDisplayCollectionItem : public TKSDisplaySelectableCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSDisplaySelectableCollectionItem::TKSDisplaySelectableCollectionItem;

    bool GetVisible() const { return Visible; }
    void SetVisible(bool value) { SetIntVisible(value); }
    bool IsVisible() const override { return Visible; }

protected:
    virtual void SetIntVisible(bool value) { GetSetter().Setter(Visible, value, InvalidateAction()); }

private:
    bool Visible = true;
};
