#pragma once
// The point shapes a channel draws at its samples: visibility, shape, half-size, and whether they
// take the channel's colour or their own pen and brush. Changes repaint the display; a change of
// the pen or brush too. Thread contract: UI thread; setters take the
// display lock's change token.

#include "KSChannelModes.h"
#include "KSPlotDraw.h"
#include "display/KSDisplayPersistent.h"

#include <functional>
#include <memory>

// The marks a channel draws at its samples (GetPoints() of a channel).
class TKSScopePoints : public TKSDisplayPersistent {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopePoints(TKSDataDisplay& display);
    ~TKSScopePoints() override;

    bool GetVisible() const { return Visible; }
    void SetVisible(bool value) {
        GetSetter().Setter(Visible, value, [this] {
            InvalidateDisplay();
            VisibleChanged();
        });
    }
    TKSScopePointsShape GetShape() const { return Shape; }
    void SetShape(TKSScopePointsShape value) { GetSetter().Setter(Shape, value, RefreshAction()); }
    uint32_t GetSize() const { return Size; }
    void SetSize(uint32_t value) { GetSetter().Setter(Size, value, RefreshAction()); }
    bool GetUseChannelColor() const { return UseChannelColor; }
    void SetUseChannelColor(bool value) { GetSetter().Setter(UseChannelColor, value, RefreshAction()); }
    TKSDisplayBrush* GetBrush() const { return Brush.get(); }
    void SetBrush(const TKSDisplayBrush* value);
    TKSDisplayPen* GetPen() const { return Pen.get(); }
    void SetPen(const TKSDisplayPen* value);

    // The settings as the second plot stage takes them.
    TKSPlotPointsStyle GetStyle() const;

    void Assign(const TDKPersistent& source) override;

protected:
    // After Visible changed.
    virtual void VisibleChanged() {}

private:
    bool Visible = false;
    TKSScopePointsShape Shape = psCircle;
    uint32_t Size = 3;
    bool UseChannelColor = true;
    std::unique_ptr<TKSDisplayBrush> Brush;
    std::unique_ptr<TKSDisplayPen> Pen;
};

// The point shapes a zone draws at the channel samples inside it, over the channel's own; the
// same settings, named apart so a zone's form says which it holds.
class TKSScopeZonePoints : public TKSScopePoints {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSScopePoints::TKSScopePoints;

    // Visible changed: the owner registers its zone with the channel, or leaves it.
    std::function<void()> OnVisibleChange;

protected:
    void VisibleChanged() override {
        if (OnVisibleChange)
            OnVisibleChange();
    }
};
