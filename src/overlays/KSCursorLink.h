#pragma once
// Cursor links: two cursors of one display joined by a measurement line that shows the distance
// between them (draggable along the cursors), and in the scope a shaded selection of the band or
// rectangle they enclose. Thread contract: UI thread; setters take the display lock.

#include "KSDisplayCursor.h"
#include "KSOptionalLabel.h"
#include "channels/KSSpanStatistics.h"

#include <memory>
#include <string>

// The measurement label's text: the format (default "%V" when empty) with "%V" or "%v" replaced
// by the value text and "%%" by "%"; any other "%" code is dropped, and so is a lone "%" at the end.
std::string KSMeasurementLabelText(const std::string& format, const std::string& valueText);

// The line between two cursors: where it lies across the view (X and Y in percent, -100 at the
// left or bottom edge, 100 at the right or top edge), its pen and its distance label.
class TKSScopeMeasurementLine : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeMeasurementLine(TDKPersistent* owner);
    ~TKSScopeMeasurementLine() override;

    // Clamped to -100 ... 100.
    double GetX() const { return X; }
    void SetX(double value) { GetSetter().SetterMinMax(X, value, -100.0, 100.0, ChangeAction()); }
    double GetY() const { return Y; }
    void SetY(double value) { GetSetter().SetterMinMax(Y, value, -100.0, 100.0, ChangeAction()); }
    bool GetVisible() const { return Visible; }
    void SetVisible(bool value) { GetSetter().Setter(Visible, value, ChangeAction()); }
    TAlphaColor GetColor() const { return Color; }
    void SetColor(TAlphaColor value) { GetSetter().Setter(Color, value, ChangeAction()); }
    TKSBrushKind GetKind() const { return Kind; }
    void SetKind(TKSBrushKind value) { GetSetter().Setter(Kind, value, ChangeAction()); }
    TStrokeDash GetStrokeDash() const { return StrokeDash; }
    void SetStrokeDash(TStrokeDash value) { GetSetter().Setter(StrokeDash, value, ChangeAction()); }
    TKSOptionalLabel* GetMeasurementLabel() const { return MeasurementLabel.get(); }
    TDKPenData GetPen() const { return {Color, 1, StrokeDash, Kind}; }

private:
    double X = 0.0;
    double Y = 0.0;
    bool Visible = true;
    TAlphaColor Color = 0xFFFFFF00;
    TKSBrushKind Kind = bkSolid;
    TStrokeDash StrokeDash = sdDashDot;
    std::unique_ptr<TKSOptionalLabel> MeasurementLabel;
};

// The shaded area between a link's cursors.
class TKSScopeSelection : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeSelection(TDKPersistent* owner);
    ~TKSScopeSelection() override;

    bool GetVisible() const { return Visible; }
    void SetVisible(bool value) { GetSetter().Setter(Visible, value, ChangeAction()); }
    TKSDisplayBrush* GetBrush() const { return Brush.get(); }

private:
    bool Visible = false;
    std::unique_ptr<TKSDisplayBrush> Brush;
};

class TKSDisplayCursorLinks;
class TKSScopeChannel;

// A pair of cursors joined by a measurement line with their distance, a label and a selection.
class TKSDisplayCursorLink : public TKSDisplaySelectableCollectionItem {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDisplayCursorLink(TDKCollection& collection);
    ~TKSDisplayCursorLink() override;

    TKSDisplayCursorLinks& GetLinks() const;
    TKSDisplayCursor* GetBeginCursor() const { return Begin; }
    TKSDisplayCursor* GetEndCursor() const { return End; }
    void SetBeginCursor(TKSDisplayCursor* cursor) { Bind(Begin, PendingBegin, cursor); }
    void SetEndCursor(TKSDisplayCursor* cursor) { Bind(End, PendingEnd, cursor); }
    // -1 when no cursor is bound; writing an index the cursors do not have changes nothing.
    int32_t GetBeginCursorIndex() const { return IndexOf(Begin); }
    void SetBeginCursorIndex(int32_t value);
    int32_t GetEndCursorIndex() const { return IndexOf(End); }
    void SetEndCursorIndex(int32_t value);
    TKSScopeMeasurementLine* GetMeasurementLine() const { return MeasurementLine.get(); }
    TCursor GetMouseCursor() const { return MouseCursor; }
    void SetMouseCursor(TCursor value) { GetSetter().Setter(MouseCursor, value); }

    // A cursor is going away: the end bound to it is unbound.
    void RemoveCursor(TKSDisplayCursor* cursor);
    // After a form was read: binds the cursor indices it named before those cursors existed.
    void PopulateLink();

    // Both cursors bound and visible, and something to show.
    bool IsVisible() const override;
    virtual void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect);
    // Sets info's MeasureXHit and MeasureYHit; true when either.
    bool HitTest(TKSHighlightInfo& info, int32_t x, int32_t y, const TRect& rect) const;
    // Moves the measurement line across the view to the mouse; reports through OnPositionChange.
    void MoveTo(const TKSHighlightInfo& info, int32_t x, int32_t y, const TRect& rect);

    TAlphaColor GetLegendPenColor() const override;
    bool CustomLegendDraw(TDKCanvas& canvas, int32_t x, int32_t y) override;
    bool GetHighlighted() const override;
    void SetHighlighted(bool value) override;
    bool GetMouseDown() const override;

protected:
    // What the line shows when drawn; the scope link adds its selection.
    virtual bool ShowsSomething() const { return MeasurementLine->GetVisible(); }
    // Both cursors bound and visible.
    bool CursorsShown() const;

private:
    struct TMeasure;
    bool Measure(bool alongX, const TRect& rect, bool vertical, TMeasure& m) const;
    void DrawMeasurement(TDKCanvas& canvas, const TMeasure& m, const TKSHighlightInfo* info);
    void DrawHighlight(TDKCanvas& canvas, const TMeasure& m, const TKSHighlightInfo& info) const;
    void DrawGhost(TDKCanvas& canvas, const TMeasure& m, const TKSHighlightInfo& info) const;
    void DrawLabel(TDKCanvas& canvas, const TMeasure& m, int32_t p1, int32_t p2, int32_t line,
                   double distance) const;
    bool IsHighlightTarget(const TKSHighlightInfo& info) const;
    int32_t IndexOf(const TKSDisplayCursor* cursor) const;
    void Bind(TKSDisplayCursor*& end, int32_t& pending, TKSDisplayCursor* cursor);
    void ReadCursorIndices(const std::vector<int32_t>& indices);
    std::optional<std::vector<int32_t>> WriteCursorIndices() const;

    TKSDisplayCursor* Begin = nullptr;
    TKSDisplayCursor* End = nullptr;
    int32_t PendingBegin = -1;
    int32_t PendingEnd = -1;
    std::unique_ptr<TKSScopeMeasurementLine> MeasurementLine;
    TCursor MouseCursor = 0;
};

// A link that also shades the band (or, between two cross-hairs, the rectangle) its cursors enclose.
class TKSScopeCursorLink : public TKSDisplayCursorLink {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSScopeCursorLink(TDKCollection& collection);
    ~TKSScopeCursorLink() override;

    TKSScopeSelection* GetSelection() const { return Selection.get(); }
    // Statistics of the channel's stored samples between the X values of two vertical cursors (both
    // with a vertical line on one X axis, the channel's X axis); a count of 0 when they measure no
    // X span. The positions are read here (UI thread); the samples under the channel's data lock.
    TKSSpanStatistics GetSpanStatistics(const TKSScopeChannel& channel) const;

    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect) override;
    TAlphaColor GetLegendPenColor() const override;
    bool CustomLegendDraw(TDKCanvas& canvas, int32_t x, int32_t y) override;

protected:
    bool ShowsSomething() const override;

private:
    void DrawSelection(TDKCanvas& canvas, const TRect& rect) const;

    std::unique_ptr<TKSScopeSelection> Selection;
};

// The cursor links of a chart.
class TKSDisplayCursorLinks : public TKSDisplayCollection<TKSDisplayCursorLink> {
public:
    // The links join cursors of this collection.
    TKSDisplayCursorLinks(TKSDataDisplay& display, TKSDisplayCursors& cursors);
    ~TKSDisplayCursorLinks() override;

    TKSDisplayCursors& GetCursors() const { return Cursors; }
    // The measurement line was moved: the link's index, old and new (X, Y) of the line.
    TKSPositionChangeEvent OnPositionChange;

    void Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect);
    // The topmost link hit (last to first); null when none.
    TKSDisplayCursorLink* HitTest(TKSHighlightInfo& info, int32_t x, int32_t y, const TRect& rect) const;
    void PopulateLinks();

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;

private:
    TKSDisplayCursors& Cursors;
};

// The scope's links, each with a selection.
class TKSScopeCursorLinks : public TKSDisplayCursorLinks {
public:
    using ItemType = TKSScopeCursorLink;
    using TKSDisplayCursorLinks::TKSDisplayCursorLinks;
    TKSScopeCursorLink* GetItem(int32_t index) const {
        return static_cast<TKSScopeCursorLink*>(TKSDisplayCursorLinks::GetItem(index));
    }
    TKSScopeCursorLink* Add() { return static_cast<TKSScopeCursorLink*>(TKSDisplayCursorLinks::Add()); }

protected:
    std::unique_ptr<TDKCollectionItem> CreateItem() override;
};
