#pragma once
// The legend: a view at the side of a display listing, in groups, the named items of its
// collections (one group per collection, and user groups of custom items). Each line shows the
// item's colour sample and name; hovering a line highlights the item in the plot, clicking it
// raises the group's OnItemClick or, unhandled, the display's DoLegendClick (the setup dialog at
// that item). When the groups do not fit, two buttons scroll them, repeating while held.
// Thread contract: UI thread; setters take the display lock.

#include "DKCollection.h"
#include "DKTimer.h"
#include "KSDisplayButtonImages.h"
#include "KSDisplayCollection.h"
#include "KSDisplayCollectionItem.h"
#include "KSDisplayLabel.h"
#include "KSDisplayPen.h"
#include "KSDisplayView.h"
#include "KSViewButtonSettings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TKSBasicLegendGroup;
class TKSLegendView;

// A legend line was clicked: the group, the item's index; Handled stops the setup dialog.
using TKSChartItemClickEvent = std::function<void(TKSBasicLegendGroup* Sender, int32_t Index, bool& Handled)>;

// The scroll buttons and the line highlight colours.
class TKSLegendViewButtonSettings : public TKSBasicViewButtonSettings {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSBasicViewButtonSettings::TKSBasicViewButtonSettings;

    TAlphaColor GetGlyphColor() const { return GlyphColor; }
    void SetGlyphColor(TAlphaColor value) { GetSetter().Setter(GlyphColor, value, ChangeAction()); }
    TAlphaColor GetBorderColor() const { return BorderColor; }
    void SetBorderColor(TAlphaColor value) { GetSetter().Setter(BorderColor, value, ChangeAction()); }
    TAlphaColor GetButtonColor() const { return ButtonColor; }
    void SetButtonColor(TAlphaColor value) { GetSetter().Setter(ButtonColor, value, ChangeAction()); }
    TAlphaColor GetDisabledColor() const { return DisabledColor; }
    void SetDisabledColor(TAlphaColor value) { GetSetter().Setter(DisabledColor, value, ChangeAction()); }
    // The colours of the button images.
    TKSButtonColors GetButtonColors() const;

private:
    TAlphaColor GlyphColor = 0xFFFFFF00;
    TAlphaColor BorderColor = 0xFF008000;
    TAlphaColor ButtonColor = 0xFF000000;
    TAlphaColor DisabledColor = 0xFF008000;
};

// What a group and its lines measure in the legend's and the caption's fonts.
struct TKSLegendMetrics {
    int32_t Line = 6;        // L: a line's height
    int32_t Half = 0;        // H: half the text height
    int32_t CaptionLine = 6; // the caption line's height before it is shortened by 6
    int32_t CaptionHalf = 0;
};

// A group of lines: a caption and the items of one source.
class TKSBasicLegendGroup : public TDKPersistent {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSBasicLegendGroup(TKSLegendView& legend, TDKPersistent* owner, const std::string& defaultCaption);
    ~TKSBasicLegendGroup() override;

    TKSLegendView& GetLegend() const { return Legend; }
    TKSDisplayLabel* GetCaption() const { return Caption.get(); }
    bool GetVisible() const { return Visible; }
    void SetVisible(bool value);
    TCursor GetCursor() const { return Cursor; }
    void SetCursor(TCursor value) { GetSetter().Setter(Cursor, value); }
    TKSChartItemClickEvent OnItemClick;

    // The item under the mouse and the item being pressed; -1 for none.
    int32_t GetHoveredItem() const { return Hovered; }
    int32_t GetPressedItem() const { return Pressed; }

    virtual int32_t GetItemsCount() const = 0;
    virtual std::string GetItemName(int32_t index) const = 0;
    virtual bool GetItemVisible(int32_t index) const = 0;
    virtual void SetItemHighlighted(int32_t index, bool value) = 0;
    virtual bool GetItemHighlighted(int32_t index) const = 0;
    virtual bool GetItemMouseDown(int32_t index) const = 0;
    virtual bool ItemCustomLegendDraw(int32_t index, TDKCanvas& canvas, int32_t x, int32_t y) = 0;
    virtual TAlphaColor GetItemLegendPenColor(int32_t index) const = 0;
    virtual bool GetItemHasPen(int32_t index) const = 0;
    virtual TDKPenData GetItemLegendPen(int32_t index) const = 0;
    virtual bool GetItemHasBrush(int32_t index) const = 0;
    virtual TDKBrushData GetItemLegendBrush(int32_t index) const = 0;
    // Whether an unhandled click opens the setup dialog (standard groups).
    virtual bool HasDialogPage() const { return true; }

    // Width only: 0 for a group with nothing to show.
    int32_t GetDefaultWidth(TDKCanvas& canvas) const;
    // 0 for a group with nothing to show; one line more when a group came before.
    int32_t GetHeight(const TKSLegendMetrics& m, bool& cameBefore) const;
    // Draws the group from y (advanced past it and the gap after it), the line of item
    // `focusedItem` with the keyboard focus mark; answers the last line's y.
    int32_t Draw(TDKCanvas& canvas, const TRect& rect, const TKSLegendMetrics& m, int32_t& y, bool ForImage,
                 int32_t focusedItem);
    // Calls line(item, y) for each visible line from y, as Draw places them, and advances y past
    // the group and the gap after it.
    void WalkLines(const TKSLegendMetrics& m, int32_t& y,
                   const std::function<void(int32_t, int32_t)>& line) const;
    // The rectangle a line takes (hit and focus mark), from the y one pixel above where Draw
    // writes the line.
    static TRect LineRect(const TRect& rect, const TKSLegendMetrics& m, int32_t y);
    // Tests the lines from y (advanced as by Draw) for the point; answers whether the hovered
    // line changed.
    bool HitTest(const TRect& rect, const TKSLegendMetrics& m, int32_t& y, TPoint point);
    // The press on the hovered line: ClickItem on it; false when no line is hovered.
    bool Click(int32_t groupIndex);
    // A click on the item's line: OnItemClick, then (unhandled) the setup dialog.
    void ClickItem(int32_t groupIndex, int32_t index);
    void Release() { Pressed = -1; }
    // The mouse left the legend: the hovered line is forgotten.
    void ForgetHovered();

protected:
    bool HasLines() const;
    std::string CaptionText() const;

private:
    void DrawLineHighlight(TDKCanvas& canvas, const TRect& rect, const TKSLegendMetrics& m, int32_t index,
                           int32_t y) const;
    void DrawSample(TDKCanvas& canvas, int32_t index, int32_t x, int32_t y);
    void HoverChanged(int32_t previous);

    TKSLegendView& Legend;
    std::unique_ptr<TKSDisplayLabel> Caption;
    std::string DefaultCaption;
    bool Visible = true;
    TCursor Cursor = crHandPoint;
    int32_t Hovered = -1;
    int32_t Pressed = -1;
};

// A group over one of the display's collections: each line is an item (its name, visibility,
// highlight and legend sample).
class TKSLegendGroup : public TKSBasicLegendGroup {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSLegendGroup(TKSLegendView& legend, TDKPersistent* owner, const std::string& defaultCaption,
                   TDKCollection* items = nullptr);

    TDKCollection* GetItems() const { return Items; }
    void SetItems(TDKCollection* items) { Items = items; }

    int32_t GetItemsCount() const override { return Items ? Items->GetCount() : 0; }
    std::string GetItemName(int32_t index) const override { return Item(index).GetName(); }
    bool GetItemVisible(int32_t index) const override { return Item(index).IsVisible(); }
    void SetItemHighlighted(int32_t index, bool value) override { Item(index).SetHighlighted(value); }
    bool GetItemHighlighted(int32_t index) const override { return Item(index).GetHighlighted(); }
    bool GetItemMouseDown(int32_t index) const override { return Item(index).GetMouseDown(); }
    bool ItemCustomLegendDraw(int32_t index, TDKCanvas& canvas, int32_t x, int32_t y) override {
        return Item(index).CustomLegendDraw(canvas, x, y);
    }
    TAlphaColor GetItemLegendPenColor(int32_t index) const override {
        return Item(index).GetLegendPenColor();
    }
    bool GetItemHasPen(int32_t index) const override { return Item(index).GetHasPen(); }
    TDKPenData GetItemLegendPen(int32_t index) const override { return Item(index).GetLegendPen(); }
    bool GetItemHasBrush(int32_t index) const override { return Item(index).GetHasBrush(); }
    TDKBrushData GetItemLegendBrush(int32_t index) const override { return Item(index).GetLegendBrush(); }

private:
    TKSDisplayCollectionItem& Item(int32_t index) const;

    TDKCollection* Items;
};

// A user group: its clicks never open the setup dialog.
class TKSCustomLegendGroup : public TKSLegendGroup {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSLegendGroup::TKSLegendGroup;

    bool HasDialogPage() const override { return false; }
};

// A line of a user group: a name, a pen and a brush.
class TKSCustomLegendItem : public TKSDisplayCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSCustomLegendItem(TDKCollection& collection);
    ~TKSCustomLegendItem() override;

    TKSDisplayBrush* GetBrush() const { return Brush.get(); }
    TKSDisplayPen* GetPen() const { return Pen.get(); }
    TAlphaColor GetLegendPenColor() const override { return Pen->GetColor(); }
    bool GetHasPen() const override { return true; }
    TDKPenData GetLegendPen() const override { return Pen->GetData(); }
    bool GetHasBrush() const override { return true; }
    TDKBrushData GetLegendBrush() const override { return Brush->GetData(); }

private:
    std::unique_ptr<TKSDisplayBrush> Brush;
    std::unique_ptr<TKSDisplayPen> Pen;
};

// A user group's lines; adding or removing one lays the display out again.
class TKSCustomLegendItems : public TKSDisplayCollection<TKSCustomLegendItem> {
public:
    using ItemType = TKSCustomLegendItem;
    using TKSDisplayCollection::TKSDisplayCollection;

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;
    void AfterNewItemCreated(TDKCollectionItem* item) override;
    void AfterNewItemDestroyed(int32_t index) override;
};

// A user group with its items; it joins the legend's groups after the standard ones.
class TKSLegendGroupCollectionItem : public TDKCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSLegendGroupCollectionItem(TDKCollection& collection);
    ~TKSLegendGroupCollectionItem() override;

    TKSCustomLegendItems* GetItems() const { return Items.get(); }
    TKSCustomLegendGroup* GetLegendGroup() const { return LegendGroup.get(); }
    std::string GetDisplayName() const override;

private:
    TKSLegendView& GetLegend() const;

    std::unique_ptr<TKSCustomLegendItems> Items;
    std::unique_ptr<TKSCustomLegendGroup> LegendGroup;
};

class TKSLegendGroupCollection : public TDKTypedCollection<TKSLegendGroupCollectionItem> {
public:
    using ItemType = TKSLegendGroupCollectionItem;

    explicit TKSLegendGroupCollection(TKSLegendView& legend);
    ~TKSLegendGroupCollection() override;

    TKSLegendView& GetLegend() const { return Legend; }

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;

private:
    TKSLegendView& Legend;
};

class TKSLegendView : public TKSOptionalView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSLegendView(TKSDataDisplay& display);
    ~TKSLegendView() override;

    TKSDisplayFont* GetFont() const { return Font.get(); }
    TKSLegendViewButtonSettings* GetButtons() const { return Buttons.get(); }
    const TKSDisplayButtonImages& GetButtonImages() const { return Images; }
    // The groups in click-index order.
    const std::vector<TKSBasicLegendGroup*>& GetGroups() const { return Groups; }
    void AddGroup(TKSBasicLegendGroup* group);
    void RemoveGroup(TKSBasicLegendGroup* group);
    int32_t GetScrollOffset() const { return ScrollOffset; }
    // The scroll button under the mouse: 0 none, 1 up, 2 down.
    int32_t GetScrollButton() const { return ScrollButton; }
    // Repeats a held scroll button (400 ms, then every 50 ms).
    TDKTimer& GetRepeatTimer() { return RepeatTimer; }

    TKSLegendMetrics GetMetrics(TDKCanvas& canvas) const;
    // The groups' height: what scrolling moves over.
    int32_t GetViewHeight() const;
    // The content reaches below the control.
    bool Overflows() const;
    // Scrolls so the line of the group's item shows whole (as far as the legend's height allows).
    void ShowLine(int32_t groupIndex, int32_t itemIndex);

    TPoint GetDefaultSize() const override;
    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, bool vertical, bool print) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y, bool& Handled) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect,
                   bool& Handled) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y, bool InRect) override;
    void MouseEnterView() override { InvalidateView(); }
    // Leaving the legend (for another view or out of the control) ends its hover and highlight.
    void MouseLeaveView() override;

    // A group's layout changed (visibility, items, fonts).
    void InvalidateLayout();

private:
    // Where the first group starts.
    int32_t FirstLineY(const TKSLegendMetrics& m) const;
    void ButtonHitTest(TPoint point);
    void DrawScrollButtons(TDKCanvas& canvas, const TRect& r);
    TRect ScrollButtonRect(int32_t button) const;
    bool CanScroll() const { return ScrollOffset != 0 || Overflows(); }
    void Scroll(int32_t button);
    void RepeatScroll();

    std::unique_ptr<TKSDisplayFont> Font;
    std::unique_ptr<TKSLegendViewButtonSettings> Buttons;
    TKSDisplayButtonImages Images;
    std::vector<TKSBasicLegendGroup*> Groups;
    int32_t ScrollOffset = 0;
    int32_t ScrollButton = 0;
    TDKTimer RepeatTimer;
};

// A data display's legend: the groups of the overlay collections every chart has, and user groups.
// The chart hands each group its collection and puts the groups in order.
class TKSDataDisplayLegendView : public TKSLegendView {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDataDisplayLegendView(TKSDataDisplay& display);
    ~TKSDataDisplayLegendView() override;

    TKSLegendGroup* GetMarkerGroups() const { return MarkerGroups.get(); }
    TKSLegendGroup* GetCursors() const { return Cursors.get(); }
    TKSLegendGroup* GetCursorLinks() const { return CursorLinks.get(); }
    TKSLegendGroup* GetLabels() const { return Labels.get(); }
    TKSLegendGroupCollection* GetCustomGroups() const { return CustomGroups.get(); }

private:
    std::unique_ptr<TKSLegendGroup> MarkerGroups;
    std::unique_ptr<TKSLegendGroup> Cursors;
    std::unique_ptr<TKSLegendGroup> CursorLinks;
    std::unique_ptr<TKSLegendGroup> Labels;
    std::unique_ptr<TKSLegendGroupCollection> CustomGroups;
};
