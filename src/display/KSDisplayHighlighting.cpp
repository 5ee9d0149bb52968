/*
 * Builds the display's Highlighting settings tree: one settings object per overlay kind, plus
 * channels, channel links and the mouse hit point, each made with the display and exposed as a
 * sub-object in its parent's property table. The free functions answer highlight questions for an
 * overlay item. They read the display's highlight state through the member pointers in a
 * TKSItemHighlightKind, so one routine serves every kind. When either the state or the settings
 * are absent, nothing counts as highlighted or dragged.
 */
#include "KSDisplayHighlighting.h"

#include "KSDataDisplay.h"
#include "KSHighlightInfo.h"

TKSDisplayItemHighlighting::TKSDisplayItemHighlighting(TKSDataDisplay& display)
    : TKSDisplayPersistent(display) {}

const TDKClassProperties& TKSDisplayItemHighlighting::Properties() {
    using T = TKSDisplayItemHighlighting;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistent>("TKSDisplayItemHighlighting")
            .Bool("HiglightLegendButton", &T::GetHiglightLegendButton, &T::SetHiglightLegendButton, true)
            .Bool("HiglightFromLegend", &T::GetHiglightFromLegend, &T::SetHiglightFromLegend, true)
            .Bool("HiglightFromMouse", &T::GetHiglightFromMouse, &T::SetHiglightFromMouse, true)
            .Color("Color", &T::GetColor, &T::SetColor, 0xFF00FF00u);
    return table;
}

TKSChannelItemHighlighting::TKSChannelItemHighlighting(TKSDataDisplay& display)
    : TKSDisplayItemHighlighting(display) {
    InitDefaults();
}

const TDKClassProperties& TKSChannelItemHighlighting::Properties() {
    using T = TKSChannelItemHighlighting;
    // Only HiglightFromMouse's default changes, to false; the field itself still starts true from
    // the base class initialiser.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayItemHighlighting>("TKSChannelItemHighlighting")
            .Default("HiglightFromMouse", false);
    return table;
}

const TDKClassProperties& TKSDisplayOptionalHighlighting::Properties() {
    using T = TKSDisplayOptionalHighlighting;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistent>("TKSDisplayOptionalHighlighting")
            .Bool("Enabled", &T::GetEnabled, &T::SetEnabled, true)
            .Color("Color", &T::GetColor, &T::SetColor, 0xFFFF0000u);
    return table;
}

TKSChannelMouseHitPoint::TKSChannelMouseHitPoint(TKSDataDisplay& display)
    : TKSDisplayOptionalHighlighting(display), PointLabel(std::make_unique<TKSOptionalLabel>(this)) {
    // The label's own edits do not pass through this object's setters, so its OnChange is hooked
    // to repaint the display.
    PointLabel->OnChange = [this](TDKPersistentNotify*) { InvalidateDisplay(); };
}

TKSChannelMouseHitPoint::~TKSChannelMouseHitPoint() = default;

void TKSChannelMouseHitPoint::SetPointLabel(const TKSOptionalLabel* value) {
    // A null value changes nothing. Otherwise the label is copied into the owned one through
    // Assign instead of replacing the pointer, so GetPointLabel keeps returning the same object.
    if (value)
        PointLabel->Assign(*value);
}

const TDKClassProperties& TKSChannelMouseHitPoint::Properties() {
    using T = TKSChannelMouseHitPoint;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayOptionalHighlighting>("TKSChannelMouseHitPoint")
            .Bool("UseChannelColor", &T::GetUseChannelColor, &T::SetUseChannelColor, true)
            .Object("PointLabel", &T::GetPointLabel);
    return table;
}

// Each overlay kind gets its own instance of the plain settings class, so each kind can be set on
// its own.
TKSDisplayHighlighting::TKSDisplayHighlighting(TKSDataDisplay& display)
    : TKSDisplayPersistent(display), Markers(std::make_unique<TKSDisplayItemHighlighting>(display)),
      Cursors(std::make_unique<TKSDisplayItemHighlighting>(display)),
      Labels(std::make_unique<TKSDisplayItemHighlighting>(display)),
      CursorLinks(std::make_unique<TKSDisplayItemHighlighting>(display)),
      MouseHitPoint(std::make_unique<TKSChannelMouseHitPoint>(display)) {}

TKSDisplayHighlighting::~TKSDisplayHighlighting() = default;

const TDKClassProperties& TKSDisplayHighlighting::Properties() {
    using T = TKSDisplayHighlighting;
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistent>("TKSDisplayHighlighting")
                                                .Object("Markers", &T::GetMarkers)
                                                .Object("Cursors", &T::GetCursors)
                                                .Object("Labels", &T::GetLabels)
                                                .Object("CursorLinks", &T::GetCursorLinks)
                                                .Object("MouseHitPoint", &T::GetMouseHitPoint);
    return table;
}

// Channels and channel links use the channel variant, whose table default for HiglightFromMouse is
// false; zones and ellipses use the plain class.
TKSDataDisplayHighlighting::TKSDataDisplayHighlighting(TKSDataDisplay& display)
    : TKSDisplayHighlighting(display), Channels(std::make_unique<TKSChannelItemHighlighting>(display)),
      ChannelLinks(std::make_unique<TKSChannelItemHighlighting>(display)),
      Zones(std::make_unique<TKSDisplayItemHighlighting>(display)),
      Ellipses(std::make_unique<TKSDisplayItemHighlighting>(display)) {}

TKSDataDisplayHighlighting::~TKSDataDisplayHighlighting() = default;

const TDKClassProperties& TKSDataDisplayHighlighting::Properties() {
    using T = TKSDataDisplayHighlighting;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayHighlighting>("TKSDataDisplayHighlighting")
            .Object("Channels", &T::GetChannels)
            .Object("ChannelLinks", &T::GetChannelLinks)
            .Object("Zones", &T::GetZones)
            .Object("Ellipses", &T::GetEllipses);
    return table;
}

bool KSIsHighlightTarget(const TKSHighlightInfo& info, const TDKPersistent* item,
                         const TKSItemHighlightKind& kind) {
    // The item matches when it is the item under the mouse, the kind's legend-highlighted item,
    // or, for a kind that has a Drag field, the dragged item. Drag is tested for null first
    // because dereferencing a null member pointer is undefined.
    return info.Item == item || info.*kind.Legend == item || (kind.Drag && info.*kind.Drag == item);
}

bool KSGetItemHighlighted(const TKSDataDisplay& display, const TDKPersistent* item,
                          const TKSItemHighlightKind& kind) {
    const TKSHighlightInfo* info = display.GetHighlightInfo();
    const TKSDataDisplayHighlighting* highlighting = display.GetHighlighting();
    // The kind's settings object is fetched through the member-function pointer, and its
    // HiglightLegendButton makes the final decision.
    return info && highlighting && KSIsHighlightTarget(*info, item, kind) &&
           (highlighting->*kind.Settings)()->GetHiglightLegendButton();
}

bool KSSetItemHighlighted(TKSDataDisplay& display, TDKPersistent* item, const TKSItemHighlightKind& kind,
                          bool value) {
    TKSHighlightInfo* info = display.GetHighlightInfo();
    const TKSDataDisplayHighlighting* highlighting = display.GetHighlighting();
    if (!info || !highlighting)
        return false;
    // Clearing ignores the item passed in and ends the kind's legend highlight, whichever item
    // held it. Setting does nothing when HiglightFromLegend is off, yet the function still returns
    // true.
    if (!value)
        info->*kind.Legend = nullptr;
    else if ((highlighting->*kind.Settings)()->GetHiglightFromLegend())
        info->*kind.Legend = item;
    return true;
}

bool KSIsItemDragged(const TKSDataDisplay& display, const TDKPersistent* item,
                     const TKSItemHighlightKind& kind) {
    const TKSHighlightInfo* info = display.GetHighlightInfo();
    // A kind with no Drag field is never reported as dragged.
    return info && kind.Drag && info->*kind.Drag == item;
}
