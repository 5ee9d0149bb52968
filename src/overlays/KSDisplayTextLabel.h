#pragma once
// Text labels: an item's Name written centred on a point of the plot given in axis values.
// Thread contract: UI thread; setters take the display lock.

#include "KSOptionalAxesItem.h"
#include "display/KSDisplayCollection.h"

#include <memory>

// A text written at a position in axis values.
class TKSDisplayTextLabel : public TKSOptionalAxesCursorDisplayCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayTextLabel(TDKCollection& collection);
    ~TKSDisplayTextLabel() override;

    // The centre of the text in the label's axes' values.
    TKSDisplayElementPosition* GetPosition() const { return Position.get(); }
    TKSDisplayFont* GetFont() const { return Font.get(); }

    // The pixel of the position over the view, by the cursors' line rules (KSCursorVPixel,
    // KSCursorHPixel); outside the view when the position lies outside the visible range.
    TPoint GetDrawPosition(const TRect& rect) const;
    // The text's cell, centred on the position; empty for an empty Name.
    TRect GetTextRect(TDKCanvas& canvas, const TRect& rect) const;
    void Draw(TDKCanvas& canvas, const TRect& rect);
    // Whether (x, y) lies in the text's cell (measured on the display's canvas).
    bool HitTest(int32_t x, int32_t y, const TRect& rect) const;

    bool GetHighlighted() const override;
    void SetHighlighted(bool value) override;

private:
    std::unique_ptr<TKSDisplayElementPosition> Position;
    std::unique_ptr<TKSDisplayFont> Font;
};

// The scope's text label: its axis indices are published (and stored as "AxisIndex_").
class TKSScopeTextLabel : public TKSDisplayTextLabel {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSDisplayTextLabel::TKSDisplayTextLabel;
};

// The text labels of a chart.
class TKSDisplayTextLabels : public TKSOptionalDisplayCollection<TKSDisplayTextLabel> {
public:
    explicit TKSDisplayTextLabels(TKSDataDisplay& display);
    ~TKSDisplayTextLabels() override;

    void Draw(TDKCanvas& canvas, const TRect& rect);
    // The topmost label (last to first) whose text lies under (x, y); null when none.
    TKSDisplayTextLabel* HitTest(int32_t x, int32_t y, const TRect& rect) const;

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;
};

// The scope's Labels.
class TKSScopeTextLabels : public TKSDisplayTextLabels {
public:
    using ItemType = TKSScopeTextLabel;
    using TKSDisplayTextLabels::TKSDisplayTextLabels;

    TKSScopeTextLabel* GetItem(int32_t index) const {
        return static_cast<TKSScopeTextLabel*>(TKSDisplayTextLabels::GetItem(index));
    }
    TKSScopeTextLabel* Add() { return static_cast<TKSScopeTextLabel*>(TKSDisplayTextLabels::Add()); }

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;
};
