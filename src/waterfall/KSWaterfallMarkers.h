#pragma once
// The waterfall's marker groups: free markers at a buffer (X) and a sample (Y), optionally joined
// by a polyline. Relative markers stay on the buffer they were placed on while the picture scrolls
// and leave with it; absolute markers keep their place on the axis.
// Thread contract: UI thread; setters take the display lock.

#include "overlays/KSScopeMarkers.h"

#include <memory>

enum TKSWaterfallMarkerMode : int32_t { mmRelative, mmAbsolute };
extern const TDKIdentifiers KSWaterfallMarkerModeNames;

// The waterfall's markers are the free markers of the overlays, bound to the main axes.
using TKSWaterfallMarkerPosition = TKSDisplayMarkerPosition;
using TKSWaterfallMarker = TKSScopeMarker;
using TKSWaterfallMarkers = TKSScopeMarkers;

// The polyline through a group's markers, in their order.
class TKSWaterfallMarkerGroupLine : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKPersistentNotify::TDKPersistentNotify;

    bool GetVisible() const { return Visible; }
    void SetVisible(bool value) { GetSetter().Setter(Visible, value, ChangeAction()); }
    // Drawn in the group's pen colour rather than Color.
    bool GetUsePointsColor() const { return UsePointsColor; }
    void SetUsePointsColor(bool value) { GetSetter().Setter(UsePointsColor, value, ChangeAction()); }
    TAlphaColor GetColor() const { return Color; }
    void SetColor(TAlphaColor value) { GetSetter().Setter(Color, value, ChangeAction()); }
    int32_t GetWidth() const { return Width; }
    void SetWidth(int32_t value) { GetSetter().Setter(Width, value, ChangeAction()); }

private:
    bool Visible = false;
    bool UsePointsColor = true;
    TAlphaColor Color = 0xFFFF0000;
    int32_t Width = 1;
};

// A marker group of the waterfall: free markers at a buffer and a sample.
class TKSWaterfallMarkerGroup : public TKSFreeMarkerGroup {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSWaterfallMarkerGroup(TDKCollection& collection);
    ~TKSWaterfallMarkerGroup() override;

    TKSWaterfallMarkerGroupLine* GetLine() const { return Line.get(); }
    TKSWaterfallMarkerMode GetMode() const { return Mode; }
    void SetMode(TKSWaterfallMarkerMode value) { GetSetter().Setter(Mode, value); }

    // The picture scrolled by n buffers: relative markers move back with their buffer, and those
    // whose buffer left the history go.
    void ScrollBy(int32_t n);
    // The polyline segments before each marker, then the markers.
    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect, bool ghost) override;
    // A marker at (x, y), or the visible polyline within 3 pixels (then marker is null).
    bool HitTestGroup(int32_t x, int32_t y, TKSBasicDisplayMarker*& marker) const override;

private:
    void DrawSegment(TDKCanvas& canvas, TPoint from, TPoint to) const;
    bool PolylineHit(TPoint p) const;

    std::unique_ptr<TKSWaterfallMarkerGroupLine> Line;
    TKSWaterfallMarkerMode Mode = mmRelative;
};

// The waterfall's MarkerGroups; new groups take their colour from the waterfall's own palette.
class TKSWaterfallMarkerGroups : public TKSDisplayMarkerGroups {
public:
    using ItemType = TKSWaterfallMarkerGroup;
    using TKSDisplayMarkerGroups::TKSDisplayMarkerGroups;

    TKSWaterfallMarkerGroup* GetItem(int32_t index) const {
        return static_cast<TKSWaterfallMarkerGroup*>(TKSDisplayMarkerGroups::GetItem(index));
    }
    TKSWaterfallMarkerGroup* Add() {
        return static_cast<TKSWaterfallMarkerGroup*>(TKSDisplayMarkerGroups::Add());
    }

    // The picture scrolled by n buffers (every group's ScrollBy).
    void ScrollBy(int32_t n);
    // Empties every group, as one change.
    void ClearAllMarkers();

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;
    const std::vector<TAlphaColor>& GetPalette() const override;
};
