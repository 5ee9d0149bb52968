#pragma once
// What every channel of a display has: its colour (taken from the default palette at creation),
// its trace settings (width, dash, mode, point shapes, mouse cursor), its legend sample, and its binding to
// one X and one Y axis, stored as the defined property "AxisIndex_". Thread contract: UI thread; setters and
// bindings take the display lock's change token.

#include "KSScopePoints.h"
#include "display/KSAxisBindings.h"
#include "display/KSDisplayCollectionItem.h"

#include <memory>
#include <optional>
#include <vector>

class TKSDisplayView;

class TKSDisplayChannel : public TKSOptionalDisplayCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    // Bound to the display's main X and Y axes.
    explicit TKSDisplayChannel(TDKCollection& collection);
    ~TKSDisplayChannel() override;

    TAlphaColor GetColor() const { return Color; }
    void SetColor(TAlphaColor value) { GetSetter().Setter(Color, value, InvalidateAction()); }
    // The colour the channel was given at creation.
    TAlphaColor GetDefaultColor() const { return DefaultColor; }
    // Makes the colour both the channel's Color and its default colour.
    void InitColor(TAlphaColor value);
    TAlphaColor GetLegendPenColor() const override { return Color; }

    // Trace width in pixels, clamped to 1 ... 2000.
    int32_t GetWidth() const { return Width; }
    void SetWidth(int32_t value) { GetSetter().SetterMinMax(Width, value, 1, 2000, InvalidateAction()); }
    TKSScopePoints* GetPoints() const { return Points.get(); }
    // Copies the given settings.
    void SetPoints(const TKSScopePoints* value);
    TKSScopeChannelMode GetChannelMode() const { return ChannelMode; }
    void SetChannelMode(TKSScopeChannelMode value) {
        GetSetter().Setter(ChannelMode, value, InvalidateAction());
    }
    // Shown while the pointer is over the trace.
    TCursor GetMouseCursor() const { return MouseCursor; }
    void SetMouseCursor(TCursor value) { GetSetter().Setter(MouseCursor, value); }
    TStrokeDash GetStrokeDash() const { return StrokeDash; }
    void SetStrokeDash(TStrokeDash value) { GetSetter().Setter(StrokeDash, value, InvalidateAction()); }

    // The settings the second plot stage draws with (ShadeMode is the scope channel's).
    virtual TKSPlotStyle GetPlotStyle() const;
    // The channel's sample in the legend at (x, y); a channel always draws its own.
    bool CustomLegendDraw(TDKCanvas& canvas, int32_t x, int32_t y) override;

    // The bound axes (KSAxisBindings.h); null while the display has no axes.
    TKSDisplayView* GetXAxis() const { return Axes.GetAxis(TKSAxisBindings::adX); }
    TKSDisplayView* GetYAxis() const { return Axes.GetAxis(TKSAxisBindings::adY); }
    // Binds the axis, or the display's main axis of that direction for null.
    void SetXAxis(TKSDisplayView* axis) { Axes.SetAxis(TKSAxisBindings::adX, axis); }
    void SetYAxis(TKSDisplayView* axis) { Axes.SetAxis(TKSAxisBindings::adY, axis); }
    int32_t GetXAxisIndex() const { return Axes.GetIndex(TKSAxisBindings::adX); }
    int32_t GetYAxisIndex() const { return Axes.GetIndex(TKSAxisBindings::adY); }
    void SetXAxisIndex(int32_t value) { Axes.SetIndex(TKSAxisBindings::adX, value); }
    void SetYAxisIndex(int32_t value) { Axes.SetIndex(TKSAxisBindings::adY, value); }
    // Called by an axis that is going away: a channel bound to it falls back to the main axis.
    void RemoveAxis(TKSDisplayView* axis) { Axes.RemoveAxis(axis); }
    // Binds the axes whose indices were read before the axes existed, where they exist now.
    void PopulateLink() { Axes.PopulateLink(); }

    // From another display channel its published properties (Color included).
    void Assign(const TDKPersistent& source) override;

protected:
    // A binding moved to another axis; called with no lock held.
    virtual void AxesRebound() {}
    // Sets every plain published property of the table to the source's value, through the setters.
    void CopyProperties(const TDKPersistent& source, const TDKClassProperties& table);

private:
    void ReadAxisIndices(const std::vector<int32_t>& indices) { Axes.Read(indices); }
    std::optional<std::vector<int32_t>> WriteAxisIndices() const { return Axes.Write(); }

    TAlphaColor Color = 0xFFFF0000;
    TAlphaColor DefaultColor = 0xFFFF0000;
    int32_t Width = 1;
    std::unique_ptr<TKSScopePoints> Points;
    TKSScopeChannelMode ChannelMode = cmLine;
    TCursor MouseCursor = 0;
    TStrokeDash StrokeDash = sdSolid;
    TKSAxisBindings Axes;
};
