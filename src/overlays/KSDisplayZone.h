#pragma once
// Zones: closed areas of the plot in axis values, a polygon (TKSDisplayZone) or the ellipse in the
// rectangle of two corners (TKSDisplayEllipticZone). Filled under the grid and traces, outlined
// again over the channels, hit near their outline, and linked to channels whose samples inside
// them they highlight, mark and read back. Thread contract: UI thread; setters take the display lock.

#include "KSOptionalAxesItem.h"
#include "KSZoneChannelLink.h"
#include "channels/KSZoneShape.h"
#include "display/KSDisplayCollection.h"

#include <memory>
#include <span>
#include <vector>

class TKSScopeChannels;

// The distance of an item that is not hit.
inline constexpr double KSNoZoneHit = 10000.0;
// A zone is hit when the mouse is closer than this to its outline.
inline constexpr double KSZoneHitDistance = 3.0;

// The distance from p to the segment a-b, to the nearest point rounded to a pixel.
double KSSegmentDistance(TPoint p, TPoint a, TPoint b);
// The distance in pixels from mouse to a polygon's outline (closed back to the first point): a
// single point is hit (0) strictly within 3 pixels in x and in y; an edge counts only while the
// mouse lies within 3 pixels of its extent in x and in y. KSNoZoneHit for no points or no edge near.
double KSPolygonHitDistance(std::span<const TPoint> polygon, TPoint mouse);
// The distance in pixels from mouse to the outline of the ellipse in the rectangle of two corner
// pixels, measured along the ray from the centre. A flat ellipse is its segment, one whose
// corners coincide a point (the larger coordinate difference).
double KSEllipseHitDistance(TPoint corner1, TPoint corner2, TPoint mouse);

// What polygon and elliptic zones share: name, axes, pen, brush, the linked channels and the hit test.
class TKSBasicDisplayZone : public TKSOptionalAxesCursorDisplayCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSBasicDisplayZone(TDKCollection& collection, TKSScopeChannels& channels);
    ~TKSBasicDisplayZone() override;

    TKSDisplayZoneChannelLinks* GetChannels() const { return Channels.get(); }
    TKSDisplayBrush* GetBrush() const { return Brush.get(); }
    TKSDisplayPen* GetPen() const { return Pen.get(); }

    // The area in the zone's axis values, and in a channel's data units (through its axes).
    virtual TKSZoneShape GetArea() const = 0;
    TKSZoneShape GetDataArea(const TKSScopeChannel& channel) const;
    // Whether there is anything to draw (a polygon needs a point).
    virtual bool HasArea() const { return true; }
    bool PointInZone(double x, double y) const { return GetArea().Contains(x, y); }
    // The distance in pixels from (x, y) to the outline; KSNoZoneHit when hidden or not near.
    double HitTest(int32_t x, int32_t y) const;

    // ddpBackground: filled; ddpFeatures: outlined only; both with the highlight outline under
    // the pen while hovered or pressed. ddpForeground: the linked channels' samples inside.
    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect, bool ForImage);
    void PopulateLink() override;

    TAlphaColor GetLegendPenColor() const override { return Pen->GetColor(); }
    bool GetHasPen() const override { return true; }
    TDKPenData GetLegendPen() const override { return Pen->GetData(); }
    bool GetHasBrush() const override { return true; }
    TDKBrushData GetLegendBrush() const override { return Brush->GetData(); }
    // Hovered in the plot (for the legend button), or highlighted from the legend.
    bool GetHighlighted() const override;
    // The legend's hovered line outlines the zone as the mouse over it would.
    void SetHighlighted(bool value) override;

protected:
    // The pixel of a point in axis values over the data view (exchanged in a vertical display).
    TPoint ToPixel(TKSRealPoint value) const;
    virtual double PixelDistance(TPoint mouse) const = 0;
    virtual void DrawOutline(TDKCanvas& canvas) const = 0;
    virtual void ClipTo(TDKCanvas& canvas) const = 0;
    // The zones' or the ellipses' highlight settings.
    virtual TKSDisplayItemHighlighting* GetHighlightKind() const = 0;

private:
    void DrawLinkedChannels(TDKCanvas& canvas, const TRect& rect, bool ForImage) const;

    std::unique_ptr<TKSDisplayZoneChannelLinks> Channels;
    std::unique_ptr<TKSDisplayBrush> Brush;
    std::unique_ptr<TKSDisplayPen> Pen;
};

// A corner of a polygon zone in its axes' values.
class TKSDisplayZonePoint : public TDKCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKCollectionItem::TDKCollectionItem;

    double GetX() const { return X; }
    void SetX(double value) { GetSetter().Setter(X, value, ChangeAction()); }
    double GetY() const { return Y; }
    void SetY(double value) { GetSetter().Setter(Y, value, ChangeAction()); }

private:
    double X = 0.0;
    double Y = 0.0;
};

// The corner points of a polygon zone, in order.
class TKSDisplayZonePoints : public TKSDisplayCollection<TKSDisplayZonePoint> {
public:
    TKSDisplayZonePoints(TKSDataDisplay& display, TDKPersistent* owner)
        : TKSDisplayCollection(display, owner) {}

    TKSDisplayZonePoint* Add(double x, double y);
    using TKSDisplayCollection::Add;

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;
};

// A polygon zone: its corner points in axis values, and the channel samples inside it.
class TKSDisplayZone : public TKSBasicDisplayZone {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSDisplayZone(TDKCollection& collection, TKSScopeChannels& channels);
    ~TKSDisplayZone() override;

    TKSDisplayZonePoints* GetPoints() const { return Points.get(); }
    TKSZoneShape GetArea() const override;
    bool HasArea() const override { return Points->GetCount() > 0; }

protected:
    double PixelDistance(TPoint mouse) const override;
    void DrawOutline(TDKCanvas& canvas) const override;
    void ClipTo(TDKCanvas& canvas) const override;
    TKSDisplayItemHighlighting* GetHighlightKind() const override;

private:
    std::vector<TPoint> PixelPoints() const;

    std::unique_ptr<TKSDisplayZonePoints> Points;
};

// An elliptic zone: the ellipse inside the rectangle of two corner points in axis values.
class TKSDisplayEllipticZone : public TKSBasicDisplayZone {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TKSDisplayEllipticZone(TDKCollection& collection, TKSScopeChannels& channels);
    ~TKSDisplayEllipticZone() override;

    // Corners of the ellipse's bounding rectangle.
    TKSDisplayElementPosition* GetPoint1() const { return Point1.get(); }
    TKSDisplayElementPosition* GetPoint2() const { return Point2.get(); }
    TKSZoneShape GetArea() const override;

protected:
    double PixelDistance(TPoint mouse) const override;
    void DrawOutline(TDKCanvas& canvas) const override;
    void ClipTo(TDKCanvas& canvas) const override;
    TKSDisplayItemHighlighting* GetHighlightKind() const override;

private:
    // The canvas rectangle from the pixel of Point1 to that of Point2, ordered.
    TRect PixelRect() const;

    std::unique_ptr<TKSDisplayElementPosition> Point1;
    std::unique_ptr<TKSDisplayElementPosition> Point2;
};

// A scope's zones of one kind; a new zone's pen takes the palette colour its siblings use least.
class TKSBasicDisplayZones : public TKSOptionalDisplayCollection<TKSBasicDisplayZone> {
public:
    TKSBasicDisplayZones(TKSDataDisplay& display, TKSScopeChannels& channels);
    ~TKSBasicDisplayZones() override;

    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect, bool ForImage);
    // The zone nearest to (x, y) closer than KSZoneHitDistance, the later on equal distance.
    bool HitTest(int32_t x, int32_t y, int32_t& index) const;
    // After a form was read: every zone binds the axes and channels it named.
    void PopulateLinks();

protected:
    TKSScopeChannels& GetScopeChannels() const { return Channels; }
    void AfterNewItemCreated(TDKCollectionItem* item) override;

private:
    TKSScopeChannels& Channels;
};

// The scope's Zones.
class TKSDisplayZones : public TKSBasicDisplayZones {
public:
    using ItemType = TKSDisplayZone;
    using TKSBasicDisplayZones::TKSBasicDisplayZones;

    TKSDisplayZone* GetItem(int32_t index) const {
        return static_cast<TKSDisplayZone*>(TKSBasicDisplayZones::GetItem(index));
    }
    TKSDisplayZone* Add() { return static_cast<TKSDisplayZone*>(TKSBasicDisplayZones::Add()); }

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;
};

// The scope's Ellipses.
class TKSDisplayEllipticZones : public TKSBasicDisplayZones {
public:
    using ItemType = TKSDisplayEllipticZone;
    using TKSBasicDisplayZones::TKSBasicDisplayZones;

    TKSDisplayEllipticZone* GetItem(int32_t index) const {
        return static_cast<TKSDisplayEllipticZone*>(TKSBasicDisplayZones::GetItem(index));
    }
    TKSDisplayEllipticZone* Add() {
        return static_cast<TKSDisplayEllipticZone*>(TKSBasicDisplayZones::Add());
    }

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;
};
