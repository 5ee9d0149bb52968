#pragma once
// The display's Highlighting settings: per element kind when an item is drawn highlighted and in
// which colour, and how the mouse hit point on a channel is drawn. Every change repaints the display.
// Thread contract: UI thread; setters take the display lock's change token.

#include "KSDisplayPersistent.h"
#include "KSOptionalLabel.h"

#include <memory>

// When one kind of item is highlighted: from its legend entry, under the mouse, on its legend button.
class TKSDisplayItemHighlighting : public TKSDisplayPersistent {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayItemHighlighting(TKSDataDisplay& display);

    bool GetHiglightLegendButton() const { return HiglightLegendButton; }
    void SetHiglightLegendButton(bool value) {
        GetSetter().Setter(HiglightLegendButton, value, RefreshAction());
    }
    bool GetHiglightFromLegend() const { return HiglightFromLegend; }
    void SetHiglightFromLegend(bool value) { GetSetter().Setter(HiglightFromLegend, value, RefreshAction()); }
    bool GetHiglightFromMouse() const { return HiglightFromMouse; }
    void SetHiglightFromMouse(bool value) { GetSetter().Setter(HiglightFromMouse, value, RefreshAction()); }
    TAlphaColor GetColor() const { return Color; }
    void SetColor(TAlphaColor value) { GetSetter().Setter(Color, value, RefreshAction()); }
    // Whether the mouse highlights items of this kind (their legend button or the item itself).
    bool GetMouseHighlighting() const { return HiglightLegendButton || HiglightFromMouse; }

private:
    bool HiglightLegendButton = true;
    bool HiglightFromLegend = true;
    bool HiglightFromMouse = true;
    TAlphaColor Color = 0xFF00FF00;
};

// Channels and channel links: not drawn highlighted under the mouse unless asked for.
class TKSChannelItemHighlighting : public TKSDisplayItemHighlighting {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSChannelItemHighlighting(TKSDataDisplay& display);
};

// A highlight feature that can be switched off, with its colour.
class TKSDisplayOptionalHighlighting : public TKSDisplayPersistent {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSDisplayPersistent::TKSDisplayPersistent;

    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool value) { GetSetter().Setter(Enabled, value, RefreshAction()); }
    TAlphaColor GetColor() const { return Color; }
    void SetColor(TAlphaColor value) { GetSetter().Setter(Color, value, RefreshAction()); }

private:
    bool Enabled = true;
    TAlphaColor Color = 0xFFFF0000;
};

// The point drawn where the mouse meets a channel, filled in the channel's colour or its own, with
// a label of the values there.
class TKSChannelMouseHitPoint : public TKSDisplayOptionalHighlighting {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSChannelMouseHitPoint(TKSDataDisplay& display);
    ~TKSChannelMouseHitPoint() override;

    bool GetUseChannelColor() const { return UseChannelColor; }
    void SetUseChannelColor(bool value) { GetSetter().Setter(UseChannelColor, value, RefreshAction()); }
    // The label's text is a value format ("%X", "%Y", ...); empty gives the default format.
    TKSOptionalLabel* GetPointLabel() const { return PointLabel.get(); }
    void SetPointLabel(const TKSOptionalLabel* value);

private:
    bool UseChannelColor = true;
    std::unique_ptr<TKSOptionalLabel> PointLabel;
};

// Highlighting of the overlay kinds and the mouse hit point.
class TKSDisplayHighlighting : public TKSDisplayPersistent {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayHighlighting(TKSDataDisplay& display);
    ~TKSDisplayHighlighting() override;

    TKSDisplayItemHighlighting* GetMarkers() const { return Markers.get(); }
    TKSDisplayItemHighlighting* GetCursors() const { return Cursors.get(); }
    TKSDisplayItemHighlighting* GetLabels() const { return Labels.get(); }
    TKSDisplayItemHighlighting* GetCursorLinks() const { return CursorLinks.get(); }
    TKSChannelMouseHitPoint* GetMouseHitPoint() const { return MouseHitPoint.get(); }

private:
    std::unique_ptr<TKSDisplayItemHighlighting> Markers;
    std::unique_ptr<TKSDisplayItemHighlighting> Cursors;
    std::unique_ptr<TKSDisplayItemHighlighting> Labels;
    std::unique_ptr<TKSDisplayItemHighlighting> CursorLinks;
    std::unique_ptr<TKSChannelMouseHitPoint> MouseHitPoint;
};

// A chart's Highlighting: the overlay kinds, channels, channel links, zones and ellipses.
class TKSDataDisplayHighlighting : public TKSDisplayHighlighting {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDataDisplayHighlighting(TKSDataDisplay& display);
    ~TKSDataDisplayHighlighting() override;

    TKSChannelItemHighlighting* GetChannels() const { return Channels.get(); }
    TKSChannelItemHighlighting* GetChannelLinks() const { return ChannelLinks.get(); }
    TKSDisplayItemHighlighting* GetZones() const { return Zones.get(); }
    TKSDisplayItemHighlighting* GetEllipses() const { return Ellipses.get(); }

private:
    std::unique_ptr<TKSChannelItemHighlighting> Channels;
    std::unique_ptr<TKSChannelItemHighlighting> ChannelLinks;
    std::unique_ptr<TKSDisplayItemHighlighting> Zones;
    std::unique_ptr<TKSDisplayItemHighlighting> Ellipses;
};

struct TKSHighlightInfo;

// How one kind of overlay item (cursors, cursor links ...) is highlighted: its fields in the
// display's highlight state (Drag null for a kind that is never dragged) and its settings.
struct TKSItemHighlightKind {
    TDKPersistent* TKSHighlightInfo::*Legend;
    TDKPersistent* TKSHighlightInfo::*Drag;
    TKSDisplayItemHighlighting* (TKSDisplayHighlighting::*Settings)() const;
};
// The item is under the mouse, highlighted from the legend or dragged.
bool KSIsHighlightTarget(const TKSHighlightInfo& info, const TDKPersistent* item,
                         const TKSItemHighlightKind& kind);
// Such an item while its kind highlights the legend button.
bool KSGetItemHighlighted(const TKSDataDisplay& display, const TDKPersistent* item,
                          const TKSItemHighlightKind& kind);
// True highlights the item from the legend (when its kind allows that); false ends any legend
// highlight of the kind. Answers whether the display has a highlight state.
bool KSSetItemHighlighted(TKSDataDisplay& display, TDKPersistent* item, const TKSItemHighlightKind& kind,
                          bool value);
// The item is being dragged.
bool KSIsItemDragged(const TKSDataDisplay& display, const TDKPersistent* item,
                     const TKSItemHighlightKind& kind);
