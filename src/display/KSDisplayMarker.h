#pragma once
// Markers: small symbols on the plot. Every marker belongs to a marker group, which gives all its
// markers one look (shape, size, pen, brush, cross-hair lines to the view edges, a label) and one
// behaviour (dragging, mouse events). A marker is drawn at a pixel its own kind works out (axis
// values, a channel's sample) and is hit where it was last drawn.
// Thread contract: UI thread; setters take the display lock.

#include "KSCoordinateMode.h"
#include "KSDisplayCollection.h"
#include "KSDisplayCollectionItem.h"
#include "KSDisplayPen.h"
#include "KSDisplayTypes.h"
#include "KSMarkerShapes.h"
#include "KSOptionalLabel.h"

#include <functional>
#include <memory>
#include <vector>

class TKSDisplayMarkerGroup;

// A line from the marker to one edge of the view.
class TKSDisplayMarkerCrosshairLine : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayMarkerCrosshairLine(TDKPersistent* owner);
    ~TKSDisplayMarkerCrosshairLine() override;

    bool GetVisible() const { return Visible; }
    void SetVisible(bool value) { GetSetter().Setter(Visible, value, ChangeAction()); }
    TKSDisplayPen* GetPen() const { return Pen.get(); }

private:
    bool Visible = false;
    std::unique_ptr<TKSDisplayPen> Pen;
};

class TKSDisplayMarkerCrosshairLines : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayMarkerCrosshairLines(TDKPersistent* owner);
    ~TKSDisplayMarkerCrosshairLines() override;

    TKSDisplayMarkerCrosshairLine* GetLeft() const { return Lines[0].get(); }
    TKSDisplayMarkerCrosshairLine* GetTop() const { return Lines[1].get(); }
    TKSDisplayMarkerCrosshairLine* GetRight() const { return Lines[2].get(); }
    TKSDisplayMarkerCrosshairLine* GetBottom() const { return Lines[3].get(); }
    // Each visible line from the view's edge to pixel (x, y); widen adds to each pen's width.
    void Draw(TDKCanvas& canvas, const TRect& rect, TPoint pixel, int32_t widen = 0,
              const TAlphaColor* color = nullptr) const;

private:
    std::unique_ptr<TKSDisplayMarkerCrosshairLine> Lines[4];
};

// Where a marker's label stands: the side of the marker and the distance from it (4 pixels to
// the side by default, level with the edge).
class TKSDisplayMarkerLabelPosition : public TKSCoordinateOffset {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayMarkerLabelPosition(TDKPersistent* owner);
};

// The text beside each marker of a group: a value format (the display's label format, "%X", "%Y"),
// its place and its rotation in degrees.
class TKSMarkerGroupLabel : public TKSOptionalLabel {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSMarkerGroupLabel(TDKPersistent* owner);
    ~TKSMarkerGroupLabel() override;

    TKSDisplayMarkerLabelPosition* GetPosition() const { return Position.get(); }
    int32_t GetAngle() const { return Angle; }
    void SetAngle(int32_t value) { GetSetter().Setter(Angle, value, ChangeAction()); }

private:
    std::unique_ptr<TKSDisplayMarkerLabelPosition> Position;
    int32_t Angle = 0;
};

// One marker: its group, and the pixel it was last drawn at, which hit testing uses.
class TKSBasicDisplayMarker : public TKSDisplaySelectableCollectionItem {
public:
    explicit TKSBasicDisplayMarker(TDKCollection& collection);
    ~TKSBasicDisplayMarker() override;

    // Null for a marker whose group went away: it is neither drawn nor hit.
    TKSDisplayMarkerGroup* GetGroup() const { return Group; }
    // (-1, -1) until drawn, and again once the marker left the plot.
    TPoint GetDrawnPixel() const { return Drawn; }
    void ClearDrawing() { Drawn = {-1, -1}; }

    // Draws the marker at the screen pixel with its values (for the label): the highlight pass
    // (not for a ghost), the cross-hair lines, the symbol and the label.
    void Draw(TDKCanvas& canvas, const TRect& rect, TPoint pixel, TKSRealPoint values, bool ghost);
    // The drag feedback: the marker at the mouse, dotted in the display's trail colour.
    void DrawDrag(TDKCanvas& canvas, const TRect& rect, TPoint pixel, TKSRealPoint values);
    virtual void DrawTextOut(TDKCanvas& canvas, TPoint pixel, TKSRealPoint values);
    // Whether (x, y) lies in the hit box of the marker's shape around where it was drawn.
    bool HitTest(int32_t x, int32_t y) const;

    // Its group highlighted from the legend, or the marker under the mouse.
    bool GetHighlighted() const override;
    // Moved by the mouse right now (drawn highlighted).
    virtual bool IsDragged() const = 0;

    // The group is going away.
    void GroupDestroyed() { Group = nullptr; }

protected:
    // Leaves the old group's marker list and joins the new one's.
    void JoinGroup(TKSDisplayMarkerGroup* group);

private:
    void DrawHighlight(TDKCanvas& canvas, const TRect& rect, TPoint pixel) const;

    TKSDisplayMarkerGroup* Group = nullptr;
    TPoint Drawn{-1, -1};
};

class TKSDisplayMarkerGroup : public TKSOptionalDisplayCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayMarkerGroup(TDKCollection& collection);
    ~TKSDisplayMarkerGroup() override;

    TKSDisplayBrush* GetBrush() const { return Brush.get(); }
    TKSDisplayPen* GetPen() const { return Pen.get(); }
    TKSDisplayMarkerShape GetShape() const { return Shape; }
    void SetShape(TKSDisplayMarkerShape value) { GetSetter().Setter(Shape, value, InvalidateAction()); }
    TKSDisplayMarkerCrosshairLines* GetCrosshairLines() const { return CrosshairLines.get(); }
    // The symbol's half-size in pixels.
    uint32_t GetSize() const { return Size; }
    void SetSize(uint32_t value) { GetSetter().Setter(Size, value, InvalidateAction()); }
    TKSMarkerGroupLabel* GetLabels() const { return Labels.get(); }
    bool GetCanDrag() const { return CanDrag; }
    void SetCanDrag(bool value) { GetSetter().Setter(CanDrag, value); }
    TCursor GetMouseCursor() const { return MouseCursor; }
    void SetMouseCursor(TCursor value) { GetSetter().Setter(MouseCursor, value); }
    // The palette colour of a new group: pen and brush, as their defaults.
    void InitColor(TAlphaColor value);

    // Every marker of the group, free and channel markers, in the order they joined.
    const std::vector<TKSBasicDisplayMarker*>& GetAllMarkers() const { return AllMarkers; }
    void AddMarker(TKSBasicDisplayMarker* marker);
    void RemoveMarker(TKSBasicDisplayMarker* marker);
    // The first of the group's markers (in the order they joined) hit at (x, y); null when none.
    TKSBasicDisplayMarker* HitTest(int32_t x, int32_t y) const;
    // Whether (x, y) hits the group, and its marker there; virtual for groups that draw more
    // than their markers.
    virtual bool HitTestGroup(int32_t x, int32_t y, TKSBasicDisplayMarker*& marker) const;
    // Draws the group's free markers; channel markers are drawn by their channels.
    virtual void Draw(TKSDisplayDrawPart, TDKCanvas&, const TRect&, bool /*ghost*/) {}
    // The group can be dragged or has mouse handlers of its own.
    bool GetNeedsMouseEvents() const;
    // After a form was read: markers bind what they named.
    virtual void PopulateLinks() {}

    TAlphaColor GetLegendPenColor() const override { return Pen->GetColor(); }
    bool GetHasPen() const override { return true; }
    TDKPenData GetLegendPen() const override { return Pen->GetData(); }
    bool GetHasBrush() const override { return true; }
    TDKBrushData GetLegendBrush() const override { return Brush->GetData(); }
    bool CustomLegendDraw(TDKCanvas& canvas, int32_t X, int32_t Y) override;
    bool GetHighlighted() const override;
    void SetHighlighted(bool value) override;
    // The group is highlighted from the legend: all its markers are drawn highlighted.
    bool IsLegendHighlighted() const;

private:
    std::unique_ptr<TKSDisplayBrush> Brush;
    std::unique_ptr<TKSDisplayPen> Pen;
    TKSDisplayMarkerShape Shape = msPlus;
    std::unique_ptr<TKSDisplayMarkerCrosshairLines> CrosshairLines;
    uint32_t Size = 3;
    std::unique_ptr<TKSMarkerGroupLabel> Labels;
    bool CanDrag = false;
    TCursor MouseCursor = 0;
    std::vector<TKSBasicDisplayMarker*> AllMarkers;
};

// A marker was clicked: the index of its owner (the channel, or the group of a free marker), its
// index there and its values; Handled stops the default (pressing and dragging it).
using TKSDisplayMarkerClickEvent =
    std::function<void(TDKPersistent* Sender, int32_t AOwnerIndex, int32_t MarkerIndex,
                       TKSRealPoint ClickedValue, bool& Handled)>;

// A display's marker groups. A new group takes the palette colour the other groups' pens use
// least; a channel marker made while there is no group makes one.
class TKSDisplayMarkerGroups : public TKSOptionalDisplayCollection<TKSDisplayMarkerGroup> {
public:
    explicit TKSDisplayMarkerGroups(TKSDataDisplay& display);
    ~TKSDisplayMarkerGroups() override;

    TKSDisplayMarkerClickEvent OnChannelMarkerClick;
    TKSDisplayMarkerClickEvent OnClick;

    // The last group, added first when there is none.
    TKSDisplayMarkerGroup* GetLastMarkerGroup();
    // Whether the mouse is routed to markers: a click handler, or a group that can drag or has
    // mouse handlers.
    bool GetNeedsMouseEvents() const;
    // The topmost group (last to first) with a marker at (x, y), and that marker.
    TKSDisplayMarkerGroup* HitTest(int32_t x, int32_t y, TKSBasicDisplayMarker*& marker) const;
    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect, bool ghost);
    // After a form was read (every group's PopulateLinks).
    void PopulateLinks();

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;
    void AfterNewItemCreated(TDKCollectionItem* item) override;
    // The colours new groups choose from.
    virtual const std::vector<TAlphaColor>& GetPalette() const;
};
