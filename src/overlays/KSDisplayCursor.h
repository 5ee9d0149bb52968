#pragma once
// Cursors: measuring lines over the data view at an X value (vertical), a Y value (horizontal) or
// both (a cross-hair). A cursor is dragged with the mouse: while the drag is under way a dotted
// ghost follows the mouse with the distance from the old position written beside it, and the
// cursor jumps there on release. Thread contract: UI thread; setters take the display lock.

#include "KSOptionalAxesItem.h"
#include "display/KSDisplayCollection.h"
#include "display/KSHighlightInfo.h"

#include <functional>
#include <memory>
#include <vector>

class TKSDisplayAxis;
class TKSDisplayCursor;
class TKSDisplayCursorLink;
class TKSDisplayCursors;

enum TKSDisplayCursorKind : int32_t { ckVertical, ckHorizontal, ckBoth };
extern const TDKIdentifiers KSDisplayCursorKindNames;

// What a cursor line's pixel depends on: one axis's zoomed scale-tick range, its scale, and the
// view it is drawn over. Factor is the axis's GetScaleInfo(Min, Max).Scale (used on log axes).
struct TKSCursorScale {
    double Min = 0.0;
    double Max = 1.0;
    bool Log = false;
    double Factor = 1.0;
    bool Reversed = false; // the axis direction is reversed (Y axes)
};
// The pixel of a vertical line at X value v (a row in a vertical display): a linear axis spreads
// [Min, Max] over width - 1 pixels from the left edge. An empty range counts as 1e-5 wide.
int32_t KSCursorVPixel(const TKSCursorScale& x, double v, const TRect& rect, bool vertical);
// The pixel of a horizontal line at Y value v: Max at the top edge unless reversed.
int32_t KSCursorHPixel(const TKSCursorScale& y, double v, const TRect& rect, bool vertical);
// The values whose lines fall on a pixel (the inverses of the two above), so a cursor dropped at
// the mouse is drawn under it.
double KSCursorVValue(const TKSCursorScale& x, int32_t pixel, const TRect& rect, bool vertical);
double KSCursorHValue(const TKSCursorScale& y, int32_t pixel, const TRect& rect, bool vertical);
// The axis's scale for cursor lines; an empty X range is widened to [Min - 1, Max + 1].
TKSCursorScale KSCursorAxisScale(const TKSDisplayAxis& axis, bool isX);
// A highlight colour given as RGB only: an alpha of 0 would hide it, so it is read as opaque.
constexpr TAlphaColor KSOpaque(uint32_t rgb) {
    return 0xFF000000u | rgb;
}

// Old and new positions of a moved cursor (or of a link's measurement line).
using TKSPositionChangeEvent = std::function<void(TKSDataDisplay* Sender, int32_t Index,
                                                  TKSRealPoint OldPosition, TKSRealPoint NewPosition)>;

// A cursor's X and Y. X is stored as given and read clamped to the X axis's full range (so a
// cursor placed beyond the data shows at the edge and comes back when the data reach it); Y is
// aligned by the Y axis when set.
class TKSDisplayCursorPosition : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayCursorPosition(TKSDisplayCursor& cursor);

    double GetX() const;
    void SetX(double value) { GetSetter().Setter(X, value, ChangeAction()); }
    double GetY() const { return Y; }
    void SetY(double value);
    // X as stored (what a form writes).
    double GetStoredX() const { return X; }
    TKSRealPoint GetPoint() const { return {GetX(), Y}; }

private:
    TKSDisplayCursor& Cursor;
    double X = 0.0;
    double Y = 0.0;
};

// The mouse pointers shown over a cursor's lines; 0 is the display's own pointer.
class TKSDisplayCursorMouseCursor : public TDKPersistent {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    using TDKPersistent::TDKPersistent;

    TCursor GetHorizontal() const { return Horizontal; }
    void SetHorizontal(TCursor value) { GetSetter().Setter(Horizontal, value); }
    TCursor GetVertical() const { return Vertical; }
    void SetVertical(TCursor value) { GetSetter().Setter(Vertical, value); }
    TCursor GetBoth() const { return Both; }
    void SetBoth(TCursor value) { GetSetter().Setter(Both, value); }

private:
    TCursor Horizontal = 0;
    TCursor Vertical = 0;
    TCursor Both = 0;
};

class TKSDisplayCursor : public TKSOptionalAxesDisplayCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayCursor(TDKCollection& collection);
    ~TKSDisplayCursor() override;

    TKSDisplayCursors& GetCursors() const;
    TKSDisplayCursorPosition* GetPosition() const { return Position.get(); }
    TAlphaColor GetColor() const { return Color; }
    void SetColor(TAlphaColor value) { GetSetter().Setter(Color, value, InvalidateAction()); }
    // The palette colour given at creation: Color is stored only when it differs.
    TAlphaColor GetDefaultColor() const { return DefaultColor; }
    void InitColor(TAlphaColor value);
    bool GetCanDrag() const { return CanDrag; }
    void SetCanDrag(bool value) { GetSetter().Setter(CanDrag, value); }
    TKSDisplayCursorKind GetKind() const { return Kind; }
    void SetKind(TKSDisplayCursorKind value) { GetSetter().Setter(Kind, value, InvalidateAction()); }
    TKSDisplayCursorMouseCursor* GetMouseCursors() const { return MouseCursors.get(); }
    bool HasVertical() const { return Kind != ckHorizontal; }
    bool HasHorizontal() const { return Kind != ckVertical; }

    void Draw(TDKCanvas& canvas, const TRect& rect);
    // Sets info's XHit and YHit (the parts strictly within 3 pixels of the mouse); true when either.
    bool HitTest(TKSHighlightInfo& info, int32_t x, int32_t y, const TRect& rect) const;
    // Moves the part(s) hit to the mouse and reports the change through OnPositionChange.
    void MoveTo(const TKSHighlightInfo& info, int32_t x, int32_t y, const TRect& rect);
    // The value of a line of this cursor dropped at the mouse, aligned by its axis (0 without one).
    double ValueAtMouse(bool vLine, TPoint mouse, const TRect& rect) const;
    // The pointer for the parts hit; 0 for the display's own.
    TCursor GetMouseCursorFor(const TKSHighlightInfo& info) const;

    TAlphaColor GetLegendPenColor() const override { return Color; }
    bool GetHighlighted() const override;
    void SetHighlighted(bool value) override;
    bool GetMouseDown() const override;

    // The cursor links that join this cursor; a cursor going away unbinds them.
    void AddLink(TKSDisplayCursorLink* link);
    void RemoveLink(TKSDisplayCursorLink* link);

    // Where the line at value (axis units) drawn at pixel crosses the channels; nothing here.
    virtual void DrawVChannelIntersections(TDKCanvas&, double /*value*/, int32_t /*pixel*/, bool /*ghost*/) {}
    virtual void DrawHChannelIntersections(TDKCanvas&, double /*value*/, int32_t /*pixel*/, bool /*ghost*/) {}

private:
    struct TLineGeometry;
    TLineGeometry Geometry(const TRect& rect, bool vertical) const;
    void DrawHighlight(TDKCanvas& canvas, const TLineGeometry& g, const TKSHighlightInfo& info,
                       bool vLine) const;
    void DrawLine(TDKCanvas& canvas, const TLineGeometry& g, const TKSHighlightInfo* info, bool vLine);
    void DrawGhost(TDKCanvas& canvas, const TLineGeometry& g, const TKSHighlightInfo& info, bool vLine);
    bool IsHighlightTarget(const TKSHighlightInfo& info) const;

    std::unique_ptr<TKSDisplayCursorPosition> Position;
    TAlphaColor Color = 0xFFFF0000;
    TAlphaColor DefaultColor = 0xFFFF0000;
    bool CanDrag = true;
    TKSDisplayCursorKind Kind = ckVertical;
    std::unique_ptr<TKSDisplayCursorMouseCursor> MouseCursors;
    std::vector<TKSDisplayCursorLink*> Links;
};

// A display's cursors; a new cursor takes the palette colour its siblings use least.
class TKSDisplayCursors : public TKSOptionalDisplayCollection<TKSDisplayCursor> {
public:
    explicit TKSDisplayCursors(TKSDataDisplay& display);
    ~TKSDisplayCursors() override;

    // A cursor was moved with the mouse: its index, old and new position.
    TKSPositionChangeEvent OnPositionChange;

    // The topmost cursor hit (last to first); null when none. Sets info's XHit and YHit.
    TKSDisplayCursor* HitTest(TKSHighlightInfo& info, int32_t x, int32_t y, const TRect& rect) const;
    void Draw(TDKCanvas& canvas, const TRect& rect);
    // After a form was read: every cursor binds the axes it named.
    virtual void PopulateLinks();

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;
    void AfterNewItemCreated(TDKCollectionItem* item) override;
};
