#pragma once
// The scope's marker groups and their free markers: markers at an (X, Y) pair in the values of
// the axes they are bound to, drawn by their group after the channels. Channel markers (fixed to
// samples) join the same groups. Thread contract: UI thread; setters take the display lock.

#include "KSOptionalAxesItem.h"
#include "display/KSDisplayMarker.h"

#include <functional>
#include <memory>

class TKSFreeMarkerGroup;
class TKSScopeMarkers;

// A free marker's place in its axes' scale-tick values.
class TKSDisplayMarkerPosition : public TKSDisplayElementPosition {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSDisplayElementPosition::TKSDisplayElementPosition;
};

// A free marker at a point in axis values.
class TKSDisplayMarker : public TKSBasicDisplayMarker {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    // A marker dragged to a new place: the old and the new position.
    using TKSDisplayMarkerDraggedEvent =
        std::function<void(TKSDisplayMarker* Sender, TKSRealPoint AOldPosition, TKSRealPoint ANewPosition)>;

    explicit TKSDisplayMarker(TDKCollection& collection);
    ~TKSDisplayMarker() override;

    TKSDisplayMarkerPosition* GetPosition() const { return Position.get(); }
    TKSDisplayMarkerDraggedEvent OnDragged;

    // Takes the drag position; fires OnDragged when it moved.
    void EndDrag(TKSRealPoint position);
    bool IsDragged() const override;

private:
    std::unique_ptr<TKSDisplayMarkerPosition> Position;
};

// A free marker of the scope, bound to an X and a Y axis ("AxisIndex_" as other overlay items).
class TKSScopeMarker : public TKSDisplayMarker {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeMarker(TDKCollection& collection);

    TKSScopeMarkers& GetMarkers() const;
    TKSAxisElementBinding& GetAxisBinding() { return Binding; }
    TKSDisplayAxis* GetXAxis() const { return Binding.GetXAxis(); }
    TKSDisplayAxis* GetYAxis() const { return Binding.GetYAxis(); }
    int32_t GetXAxisIndex() const { return Binding.GetXAxisIndex(); }
    int32_t GetYAxisIndex() const { return Binding.GetYAxisIndex(); }
    void SetXAxisIndex(int32_t value) { Binding.SetXAxisIndex(value); }
    void SetYAxisIndex(int32_t value) { Binding.SetYAxisIndex(value); }

    // The screen pixel of a position in the marker's axes (scale-tick values), and back.
    bool PositionPixel(TKSRealPoint position, TPoint& pixel) const;
    TKSRealPoint PixelPosition(TPoint pixel) const;
    void Draw(TDKCanvas& canvas, const TRect& rect, bool ghost);

private:
    void ReadAxisIndices(const std::vector<int32_t>& indices) { Binding.ReadAxisIndices(indices); }
    std::optional<std::vector<int32_t>> WriteAxisIndices() const { return Binding.WriteAxisIndices(); }

    TKSAxisElementBinding Binding;
};

// A group's free markers.
class TKSScopeMarkers : public TKSDisplayCollection<TKSScopeMarker> {
public:
    using ItemType = TKSScopeMarker;

    TKSScopeMarkers(TKSDataDisplay& display, TKSFreeMarkerGroup& group);
    ~TKSScopeMarkers() override;

    TKSFreeMarkerGroup& GetGroup() const { return Group; }

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;

private:
    TKSFreeMarkerGroup& Group;
};

// A marker group that owns free markers (Markers), drawn in their order; the base of the scope's
// and the waterfall's groups, so a chart's data view presses and drags them alike.
class TKSFreeMarkerGroup : public TKSDisplayMarkerGroup {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSFreeMarkerGroup(TDKCollection& collection);
    ~TKSFreeMarkerGroup() override;

    TKSScopeMarkers* GetMarkers() const { return Markers.get(); }
    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect, bool ghost) override;
    // After a form was read: free markers bind the axes they named.
    void PopulateLinks() override;

private:
    std::unique_ptr<TKSScopeMarkers> Markers;
};

// A scope's marker group: its free markers, and the look of the channel markers that name it.
class TKSScopeMarkerGroup : public TKSFreeMarkerGroup {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TKSFreeMarkerGroup::TKSFreeMarkerGroup;

    // Channel markers dragged along their trace land on a sample.
    bool GetSnapToSample() const { return SnapToSample; }
    void SetSnapToSample(bool value) { GetSetter().Setter(SnapToSample, value); }

private:
    bool SnapToSample = true;
};

// The scope's MarkerGroups.
class TKSScopeMarkerGroups : public TKSDisplayMarkerGroups {
public:
    using ItemType = TKSScopeMarkerGroup;
    using TKSDisplayMarkerGroups::TKSDisplayMarkerGroups;

    TKSScopeMarkerGroup* GetItem(int32_t index) const {
        return static_cast<TKSScopeMarkerGroup*>(TKSDisplayMarkerGroups::GetItem(index));
    }
    TKSScopeMarkerGroup* Add() { return static_cast<TKSScopeMarkerGroup*>(TKSDisplayMarkerGroups::Add()); }

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;
};
