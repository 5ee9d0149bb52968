/*
 * Links join two cursors and draw what lies between them: a measurement line with a distance label
 * along X (between two vertical cursor lines) and along Y (between two horizontal ones), a thicker
 * highlight under it, a dotted preview of the distance while an end cursor is dragged, and a
 * legend sample. For each direction, Measure fills a TMeasure from the cursors, the axis and the
 * line's stored X/Y percentages, and Draw, DrawHighlight, DrawMeasurement, DrawGhost and HitTest
 * all work from it; MoveTo turns a pointer position back into those percentages. The scope link
 * adds a brush-filled selection behind the traces and channel statistics between the cursors.
 * Cursor indices read from a form are kept as pending values until PopulateLinks can bind them.
 */
#include "KSCursorLink.h"

#include "axes/KSDisplayAxis.h"
#include "channels/KSChannelData.h"
#include "channels/KSScopeChannel.h"
#include "display/KSDisplayHighlighting.h"
#include "display/KSDisplayPersistent.h"

#include <algorithm>
#include <cmath>

namespace ks::detail {
namespace {

// The pointer hits a measurement line only when it is strictly less than this many pixels across
// from it, so at most 2 pixels off.
constexpr int32_t HitDistance = 3;
// Pen width of the highlight stroke drawn under a hit or legend-highlighted measurement line.
constexpr int32_t HighlightWidth = 3;
// Gap in pixels between a line that runs vertically and its label; it is also added to the ghost
// line's offset across.
constexpr int32_t LabelGap = 5;
// Highlight colour while this very link is being dragged; otherwise the highlighting settings'
// cursor-link colour is used.
constexpr TAlphaColor DragHighlightColor = KSOpaque(0x8080);
// Used when the label's text is empty, so the label then shows only the value text.
const char* const DefaultMeasurementFormat = "%V";
// The legend sample: a stroke 13 pixels wide, cursor strokes from 4 above to 5 below the row.
constexpr int32_t LegendWidth = 13;
constexpr int32_t LegendAbove = 4;
constexpr int32_t LegendBelow = 5;

// The rounded point that lies fraction of the way along extent from start; e.g. start 10, extent
// 200, fraction 0.25 gives 10 + 50 = 60.
int32_t Percent(int32_t start, int32_t extent, double fraction) {
    return start + int32_t(std::lround(extent * fraction));
}

// Tells the shared highlight helpers which fields of the highlight info hold the
// legend-highlighted and the dragged cursor link, and where the highlighting settings for cursor
// links are found.
const TKSItemHighlightKind LinkHighlight{&TKSHighlightInfo::LegendCursorLink,
                                         &TKSHighlightInfo::DragCursorLink,
                                         &TKSDisplayHighlighting::GetCursorLinks};

} // namespace
} // namespace ks::detail

using namespace ks::detail;

// Copies the format and expands its escapes: "%%" gives "%", "%V" or "%v" gives valueText, and any
// other "%x" pair is dropped, as is a lone "%" at the end. E.g. "d=%V%%" with "2.5" gives
// "d=2.5%".
std::string KSMeasurementLabelText(const std::string& format, const std::string& valueText) {
    const std::string& text = format.empty() ? std::string(DefaultMeasurementFormat) : format;
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
            continue;
        }
        // A "%" in last place has no escape letter after it, so the loop stops without writing it.
        if (++i == text.size())
            break;
        if (text[i] == '%')
            result += '%';
        else if (text[i] == 'V' || text[i] == 'v')
            result += valueText;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Measurement line and selection

TKSScopeMeasurementLine::TKSScopeMeasurementLine(TDKPersistent* owner)
    : TDKPersistentNotify(owner), MeasurementLabel(std::make_unique<TKSOptionalLabel>(this)) {
    // A change to the label is reported as a change of the line, so the line's owner also hears of
    // it.
    MeasurementLabel->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSScopeMeasurementLine::~TKSScopeMeasurementLine() = default;

// Built once on first call. X and Y default to 0, which Measure maps to the middle of the view
// (fraction (100 - 0) / 200 = 0.5).
const TDKClassProperties& TKSScopeMeasurementLine::Properties() {
    using T = TKSScopeMeasurementLine;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TKSScopeMeasurementLine")
            .Double("X", &T::GetX, &T::SetX, 0.0)
            .Double("Y", &T::GetY, &T::SetY, 0.0)
            .Bool("Visible", &T::GetVisible, &T::SetVisible, true)
            .Color("Color", &T::GetColor, &T::SetColor, 0xFFFFFF00)
            .Enum("Kind", &T::GetKind, &T::SetKind, bkSolid, KSBrushKindNames)
            .Enum("StrokeDash", &T::GetStrokeDash, &T::SetStrokeDash, sdDashDot, KSStrokeDashNames)
            .Object("MeasurementLabel", &T::GetMeasurementLabel);
    return table;
}

// A translucent white: the band shows on the dark default and the traces show through it.
TKSScopeSelection::TKSScopeSelection(TDKPersistent* owner)
    : TDKPersistentNotify(owner),
      Brush(std::make_unique<TKSDisplayBrush>(this, TDKBrushData{0x40FFFFFF, bkSolid})) {
    // Brush changes are passed on as changes of the selection.
    Brush->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSScopeSelection::~TKSScopeSelection() = default;

const TDKClassProperties& TKSScopeSelection::Properties() {
    using T = TKSScopeSelection;
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistentNotify>("TKSScopeSelection")
                                                .Bool("Visible", &T::GetVisible, &T::SetVisible, false)
                                                .Object("Brush", &T::GetBrush);
    return table;
}

// ---------------------------------------------------------------------------------------------
// Link

// One measurement: along X (between vertical lines) or Y, the measured axis and its scale, the
// two values, and where the measurement line lies across the view.
struct TKSDisplayCursorLink::TMeasure {
    // True to measure X values between vertical cursor lines, false to measure Y values between
    // horizontal ones.
    bool AlongX = true;
    // Whether the display is vertical, which swaps which screen axis the pixels run along.
    bool Vertical = false;
    TRect Rect;
    TKSDisplayAxis* Axis = nullptr;
    TKSCursorScale Scale;
    double Begin = 0.0;
    double End = 0.0;
    int32_t Line = 0; // the line's coordinate across the measured direction

    // Maps an axis value to a pixel with the mapping of the cursor line kind being measured:
    // vertical-line pixels for X, horizontal-line pixels for Y.
    int32_t Pixel(double value) const {
        return AlongX ? KSCursorVPixel(Scale, value, Rect, Vertical)
                      : KSCursorHPixel(Scale, value, Rect, Vertical);
    }
    // Whether the measured pixels are x coordinates (the line runs horizontally).
    bool AcrossX() const { return AlongX != Vertical; }
    // The view's extent in the measured direction; segment ends are clamped into it.
    std::pair<int32_t, int32_t> ViewSpan() const {
        return AcrossX() ? std::pair{Rect.Left, Rect.Right} : std::pair{Rect.Top, Rect.Bottom};
    }
    // A segment from p1 to p2 along the measured direction at coordinate at across it.
    void Segment(TDKCanvas& canvas, int32_t p1, int32_t p2, int32_t at) const {
        if (AcrossX())
            canvas.Line(p1, at, p2, at);
        else
            canvas.Line(at, p1, at, p2);
    }
    // The view's far edge across the measured direction (bottom, or right).
    int32_t FarEdge() const { return AcrossX() ? Rect.Bottom : Rect.Right; }
    // Whether the highlight info marks this direction's measurement line as hit.
    bool Hit(const TKSHighlightInfo& info) const { return AlongX ? info.MeasureXHit : info.MeasureYHit; }
};

TKSDisplayCursorLink::TKSDisplayCursorLink(TDKCollection& collection)
    : TKSDisplaySelectableCollectionItem(collection),
      MeasurementLine(std::make_unique<TKSScopeMeasurementLine>(this)) {
    // A change of the measurement line is reported as a change of the link.
    MeasurementLine->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

// Detaches the link from both end cursors before the display is told the item is gone.
TKSDisplayCursorLink::~TKSDisplayCursorLink() {
    for (TKSDisplayCursor* cursor : {Begin, End})
        if (cursor)
            cursor->RemoveLink(this);
    GetDisplay().ItemDestroyed(this);
}

// The owning collection is taken to be a TKSDisplayCursorLinks, whose cursor list resolves the
// indices.
TKSDisplayCursorLinks& TKSDisplayCursorLink::GetLinks() const {
    return static_cast<TKSDisplayCursorLinks&>(*GetCollection());
}

// -1 for a null cursor; otherwise the cursor's position in the display's cursor list.
int32_t TKSDisplayCursorLink::IndexOf(const TKSDisplayCursor* cursor) const {
    return cursor ? GetLinks().GetCursors().IndexOf(cursor) : -1;
}

// Binds one end to cursor. Under the change lock the pending index is cleared even when the cursor
// is unchanged, so an explicit set ends any wait for a form's index. Unlinking and linking happen
// after the lock is released; the old cursor keeps the link if it still is the other end.
void TKSDisplayCursorLink::Bind(TKSDisplayCursor*& end, int32_t& pending, TKSDisplayCursor* cursor) {
    TKSDisplayCursor* old = end;
    {
        TDKLockToken token = GetLock().ChangeToken();
        pending = -1;
        if (cursor == end)
            return;
        end = cursor;
    }
    // The same cursor may be both ends: it keeps the link while either end holds it.
    if (old && old != Begin && old != End)
        old->RemoveLink(this);
    if (cursor)
        cursor->AddLink(this);
    InvalidateItem();
}

// An index outside the cursor list changes nothing, not even the pending index.
void TKSDisplayCursorLink::SetBeginCursorIndex(int32_t value) {
    const TKSDisplayCursors& cursors = GetLinks().GetCursors();
    if (value >= 0 && value < cursors.GetCount())
        SetBeginCursor(cursors.GetItem(value));
}

void TKSDisplayCursorLink::SetEndCursorIndex(int32_t value) {
    const TKSDisplayCursors& cursors = GetLinks().GetCursors();
    if (value >= 0 && value < cursors.GetCount())
        SetEndCursor(cursors.GetItem(value));
}

// Unbinds every end that holds the cursor, so a cursor that is both ends is cleared from both;
// null is ignored.
void TKSDisplayCursorLink::RemoveCursor(TKSDisplayCursor* cursor) {
    if (!cursor)
        return;
    if (Begin == cursor)
        SetBeginCursor(nullptr);
    if (End == cursor)
        SetEndCursor(nullptr);
}

// Clears both ends (which also clears the pending indices), then binds each of the first two
// entries that names an existing cursor and keeps the others as pending. E.g. [2, 5] with three
// cursors binds the begin to cursor 2 and leaves 5 pending for the end; a missing entry leaves
// that end unbound.
void TKSDisplayCursorLink::ReadCursorIndices(const std::vector<int32_t>& indices) {
    SetBeginCursor(nullptr);
    SetEndCursor(nullptr);
    const int32_t count = GetLinks().GetCursors().GetCount();
    const auto read = [&](size_t i, auto set, int32_t& pending) {
        if (i >= indices.size())
            return;
        if (indices[i] >= 0 && indices[i] < count)
            (this->*set)(indices[i]);
        else
            pending = indices[i];
    };
    read(0, &TKSDisplayCursorLink::SetBeginCursorIndex, PendingBegin);
    read(1, &TKSDisplayCursorLink::SetEndCursorIndex, PendingEnd);
}

// Written only when both ends are bound (or still wait for cursors a form named).
std::optional<std::vector<int32_t>> TKSDisplayCursorLink::WriteCursorIndices() const {
    // A bound end writes its current index and an unbound one its pending index; e.g. begin bound
    // at 1 and end unbound with no pending index (-1) writes nothing.
    const int32_t begin = Begin ? IndexOf(Begin) : PendingBegin;
    const int32_t end = End ? IndexOf(End) : PendingEnd;
    if (begin < 0 || end < 0)
        return std::nullopt;
    return std::vector<int32_t>{begin, end};
}

// Retries the pending indices once the cursors exist; one that is still out of range stays
// pending, and one that binds is cleared by Bind.
void TKSDisplayCursorLink::PopulateLink() {
    if (!Begin && PendingBegin >= 0)
        SetBeginCursorIndex(PendingBegin);
    if (!End && PendingEnd >= 0)
        SetEndCursorIndex(PendingEnd);
}

bool TKSDisplayCursorLink::CursorsShown() const {
    return Begin && End && Begin->GetVisible() && End->GetVisible();
}

// Also needs ShowsSomething, which the scope link widens to include its selection.
bool TKSDisplayCursorLink::IsVisible() const {
    return CursorsShown() && ShowsSomething();
}

bool TKSDisplayCursorLink::IsHighlightTarget(const TKSHighlightInfo& info) const {
    return KSIsHighlightTarget(info, this, LinkHighlight);
}

// Two cursors measure along X when both have a vertical line on one X axis; along Y likewise.
bool TKSDisplayCursorLink::Measure(bool alongX, const TRect& rect, bool vertical, TMeasure& m) const {
    if (!CursorsShown())
        return false;
    const bool lines =
        alongX ? Begin->HasVertical() && End->HasVertical() : Begin->HasHorizontal() && End->HasHorizontal();
    TKSDisplayAxis* axis = alongX ? Begin->GetXAxis() : Begin->GetYAxis();
    if (!lines || !axis || axis != (alongX ? End->GetXAxis() : End->GetYAxis()))
        return false;
    m.AlongX = alongX;
    m.Vertical = vertical;
    m.Rect = rect;
    m.Axis = axis;
    m.Scale = KSCursorAxisScale(*axis, alongX);
    m.Begin = alongX ? Begin->GetPosition()->GetX() : Begin->GetPosition()->GetY();
    m.End = alongX ? End->GetPosition()->GetX() : End->GetPosition()->GetY();
    const int32_t w = rect.Right - rect.Left;
    const int32_t h = rect.Bottom - rect.Top;
    const double x = MeasurementLine->GetX();
    const double y = MeasurementLine->GetY();
    if (alongX)
        m.Line =
            vertical ? Percent(rect.Left, w, (100.0 - y) / 200.0) : Percent(rect.Top, h, (100.0 - y) / 200.0);
    else
        m.Line =
            vertical ? Percent(rect.Top, h, (x + 100.0) / 200.0) : Percent(rect.Left, w, (x + 100.0) / 200.0);
    return true;
}

// A hidden measurement line draws nothing, not even the ghost. When the legend highlights this
// link, both directions count as hit. Y is handled before X; the highlight is drawn in whichever
// part is being drawn, the measurement only in the features part.
void TKSDisplayCursorLink::Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect) {
    if (!MeasurementLine->GetVisible())
        return;
    TKSHighlightInfo* info = GetDisplay().GetHighlightInfo();
    if (info && info->LegendCursorLink == this)
        info->MeasureXHit = info->MeasureYHit = true;
    const bool vertical = GetDisplay().IsVertical();
    TDKCanvasSave save(canvas);
    for (bool alongX : {false, true}) {
        TMeasure m;
        if (!Measure(alongX, rect, vertical, m))
            continue;
        if (info && IsHighlightTarget(*info) && m.Hit(*info))
            DrawHighlight(canvas, m, *info);
        if (part == ddpFeatures)
            DrawMeasurement(canvas, m, info);
    }
}

// A zero-length measurement has no highlight. The clamped segment is stroked with a wide pen, and
// the width is then set back to 1.
void TKSDisplayCursorLink::DrawHighlight(TDKCanvas& canvas, const TMeasure& m,
                                         const TKSHighlightInfo& info) const {
    if (m.Begin == m.End)
        return;
    TAlphaColor color = DragHighlightColor;
    if (info.DragCursorLink != this)
        if (const TKSDataDisplayHighlighting* highlighting = GetDisplay().GetHighlighting())
            color = highlighting->GetCursorLinks()->GetColor();
    const auto [lo, hi] = m.ViewSpan();
    const int32_t p1 = std::clamp(std::min(m.Pixel(m.Begin), m.Pixel(m.End)), lo, hi);
    const int32_t p2 = std::clamp(std::max(m.Pixel(m.Begin), m.Pixel(m.End)), lo, hi);
    canvas.SetPen({color, HighlightWidth, sdSolid, bkSolid});
    m.Segment(canvas, p1, p2, m.Line);
    canvas.SetPenWidth(1);
}

// Draws only when the pixel span overlaps the view; e.g. ends at 50 and 120 in a view spanning 0
// to 100 give a line from 50 to 100. The label gets the absolute distance. While this link is
// dragged in this direction, a dotted copy marks the far edge. The ghost is still drawn when the
// two values are equal.
void TKSDisplayCursorLink::DrawMeasurement(TDKCanvas& canvas, const TMeasure& m,
                                           const TKSHighlightInfo* info) {
    if (m.Begin != m.End) {
        const int32_t a = m.Pixel(m.Begin);
        const int32_t b = m.Pixel(m.End);
        const auto [lo, hi] = m.ViewSpan();
        const int32_t p1 = std::min(a, b);
        const int32_t p2 = std::max(a, b);
        if (p2 >= lo && p1 <= hi) {
            const int32_t c1 = std::clamp(p1, lo, hi);
            const int32_t c2 = std::clamp(p2, lo, hi);
            canvas.SetPen(MeasurementLine->GetPen());
            m.Segment(canvas, c1, c2, m.Line);
            canvas.SetPen({MeasurementLine->GetColor(), 1, sdSolid, bkSolid});
            DrawLabel(canvas, m, c1, c2, m.Line, std::fabs(m.End - m.Begin));
            if (info && info->DragCursorLink == this && m.Hit(*info)) {
                canvas.SetPen({GetDisplay().GetTrails()->GetColor(), 1, sdDot, bkSolid});
                m.Segment(canvas, c1, c2, m.FarEdge());
            }
        }
    }
    if (info)
        DrawGhost(canvas, m, *info);
    canvas.SetPen({MeasurementLine->GetColor(), 1, sdSolid, bkSolid});
}

// The label sits on a line that runs horizontally (centred over it) or 5 pixels beside a line
// that runs vertically (centred along it).
void TKSDisplayCursorLink::DrawLabel(TDKCanvas& canvas, const TMeasure& m, int32_t p1, int32_t p2,
                                     int32_t line, double distance) const {
    // The label shows the distance as the measured axis formats tick text; empty text draws
    // nothing.
    const TKSOptionalLabel& label = *MeasurementLine->GetMeasurementLabel();
    if (!label.GetVisible())
        return;
    const std::string text = KSMeasurementLabelText(label.GetText(), m.Axis->GetTickText(distance));
    if (text.empty())
        return;
    canvas.SelectFont(*label.GetFont());
    canvas.SetBrush({GetDisplay().GetColor(), bkSolid});
    const int32_t w = canvas.TextWidth(text);
    const int32_t h = canvas.TextHeight(text);
    // A label over a horizontally running line has its bottom on the line; beside a vertically
    // running one it sits LabelGap pixels to the right.
    const int32_t centre = (p1 + p2) / 2;
    if (m.AcrossX())
        canvas.TextOut(centre - w / 2, line - h, text);
    else
        canvas.TextOut(line + LabelGap, centre - h / 2, text);
}

// While one of the cursors is dragged, the distance it would measure is shown one text height
// beside the line (on the other side when that leaves the view).
void TKSDisplayCursorLink::DrawGhost(TDKCanvas& canvas, const TMeasure& m,
                                     const TKSHighlightInfo& info) const {
    // Only when the dragged cursor is one of this link's ends and its line in this direction is
    // the dragged part.
    const bool partDragged = m.AlongX ? info.XHit : info.YHit;
    const TDKPersistent* dragged = info.DragCursor;
    if (!partDragged || !dragged || (dragged != Begin && dragged != End))
        return;
    const TPoint mouse = GetDisplay().GetDataViewMousePoint();
    // A mouse X at or below -1000 draws no ghost.
    if (mouse.X <= -1000)
        return;
    // The dragged end takes the value under the mouse and the other end keeps its position; equal
    // values draw nothing.
    const double value = static_cast<const TKSDisplayCursor*>(dragged)->ValueAtMouse(m.AlongX, mouse, m.Rect);
    const double begin = dragged == Begin ? value : m.Begin;
    const double end = dragged == End ? value : m.End;
    if (begin == end)
        return;
    const TKSDisplayTrails& trails = *GetDisplay().GetTrails();
    canvas.SetFont(trails.GetFont()->GetData());
    const auto [lo, hi] = m.ViewSpan();
    const int32_t p1 = std::clamp(std::min(m.Pixel(begin), m.Pixel(end)), lo, hi);
    const int32_t p2 = std::clamp(std::max(m.Pixel(begin), m.Pixel(end)), lo, hi);
    int32_t at = 0;
    if (m.AcrossX()) {
        const int32_t step = canvas.TextHeight("Xg") + 1;
        at = m.Line + step < m.Rect.Bottom ? m.Line + step : m.Line - step;
    } else {
        const int32_t step = canvas.TextWidth(m.Axis->GetTickText(std::fabs(end - begin))) + LabelGap;
        at = m.Line + step < m.Rect.Right ? m.Line + step : m.Line - step;
    }
    canvas.SetPen({trails.GetColor(), 1, sdDot, bkSolid});
    m.Segment(canvas, p1, p2, at);
    const TKSOptionalLabel& label = *MeasurementLine->GetMeasurementLabel();
    if (!label.GetVisible())
        return;
    const std::string text =
        KSMeasurementLabelText(label.GetText(), m.Axis->GetTickText(std::fabs(end - begin)));
    canvas.SetBrush({GetDisplay().GetColor(), bkSolid});
    const int32_t w = canvas.TextWidth(text);
    const int32_t h = canvas.TextHeight(text);
    if (m.AcrossX())
        canvas.TextOut((p1 + p2) / 2 - w / 2, at - h, text);
    else
        canvas.TextOut(at + LabelGap, (p1 + p2) / 2 - h / 2, text);
}

// Clears both hit flags, then sets each direction's flag when the point lies strictly inside the
// pixel span along the line and within HitDistance across it, and the span overlaps the view.
// Zero-length measurements cannot be hit.
bool TKSDisplayCursorLink::HitTest(TKSHighlightInfo& info, int32_t x, int32_t y, const TRect& rect) const {
    info.MeasureXHit = info.MeasureYHit = false;
    if (!MeasurementLine->GetVisible())
        return false;
    const bool vertical = GetDisplay().IsVertical();
    for (bool alongX : {false, true}) {
        TMeasure m;
        if (!Measure(alongX, rect, vertical, m) || m.Begin == m.End)
            continue;
        const int32_t p1 = std::min(m.Pixel(m.Begin), m.Pixel(m.End));
        const int32_t p2 = std::max(m.Pixel(m.Begin), m.Pixel(m.End));
        const auto [lo, hi] = m.ViewSpan();
        const int32_t along = m.AcrossX() ? x : y;
        const int32_t across = m.AcrossX() ? y : x;
        const bool hit = p2 >= lo && p1 <= hi && p1 < along && along < p2 && m.Line - HitDistance < across &&
                         across < m.Line + HitDistance;
        (alongX ? info.MeasureXHit : info.MeasureYHit) = hit;
    }
    return info.MeasureXHit || info.MeasureYHit;
}

// The inverse of where Measure puts the line.
void TKSDisplayCursorLink::MoveTo(const TKSHighlightInfo& info, int32_t x, int32_t y, const TRect& rect) {
    const bool vertical = GetDisplay().IsVertical();
    const double w = std::max(1, rect.Right - rect.Left);
    const double h = std::max(1, rect.Bottom - rect.Top);
    const TKSRealPoint old{MeasurementLine->GetX(), MeasurementLine->GetY()};
    TKSRealPoint moved = old;
    if (info.MeasureYHit)
        moved.X = vertical ? (y - rect.Top) * 200.0 / h - 100.0 : (x - rect.Left) * 200.0 / w - 100.0;
    if (info.MeasureXHit)
        moved.Y = vertical ? 100.0 - (x - rect.Left) * 200.0 / w : 100.0 - (y - rect.Top) * 200.0 / h;
    if (moved.X == old.X && moved.Y == old.Y)
        return;
    MeasurementLine->SetX(moved.X);
    MeasurementLine->SetY(moved.Y);
    // The new position is read back from the line after the setters, so the event reports what was
    // actually stored.
    if (GetLinks().OnPositionChange)
        GetLinks().OnPositionChange(&GetDisplay(), GetIndex(), old,
                                    {MeasurementLine->GetX(), MeasurementLine->GetY()});
}

TAlphaColor TKSDisplayCursorLink::GetLegendPenColor() const {
    return MeasurementLine->GetColor();
}

// The two cursors' strokes and, between them, the measurement line dotted.
bool TKSDisplayCursorLink::CustomLegendDraw(TDKCanvas& canvas, int32_t x, int32_t y) {
    TDKCanvasSave save(canvas);
    canvas.SetPenDash(sdSolid);
    const bool inset = Begin && End;
    if (inset) {
        canvas.SetPenColor(Begin->GetColor());
        canvas.Line(x, y - LegendAbove, x, y + LegendBelow);
        canvas.SetPenColor(End->GetColor());
        canvas.Line(x + LegendWidth - 1, y - LegendAbove, x + LegendWidth - 1, y + LegendBelow);
    }
    canvas.SetPenWidth(1);
    canvas.SetBrushKind(bkClear);
    canvas.SetPenColor(GetLegendPenColor());
    if (MeasurementLine->GetVisible()) {
        canvas.SetPenDash(sdDot);
        canvas.Line(x + (inset ? 1 : 0), y, x + LegendWidth - (inset ? 1 : 0), y);
        canvas.SetPenDash(sdSolid);
    }
    return true;
}

bool TKSDisplayCursorLink::GetHighlighted() const {
    return KSGetItemHighlighted(GetDisplay(), this, LinkHighlight);
}

// Redraws only when the helper reports that the highlight state changed.
void TKSDisplayCursorLink::SetHighlighted(bool value) {
    if (KSSetItemHighlighted(GetDisplay(), this, LinkHighlight, value))
        InvalidateItem();
}

bool TKSDisplayCursorLink::GetMouseDown() const {
    return KSIsItemDragged(GetDisplay(), this, LinkHighlight);
}

// A nullopt from WriteCursorIndices leaves "CursorIndex_" out of the stored form.
const TDKClassProperties& TKSDisplayCursorLink::Properties() {
    using T = TKSDisplayCursorLink;
    // The indices are stored as "CursorIndex_" (begin, end), not as properties of their own.
    const auto never = [](const T&) { return false; };
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplaySelectableCollectionItem>("TKSDisplayCursorLink")
            .Int32("BeginCursorIndex", &T::GetBeginCursorIndex, &T::SetBeginCursorIndex, -1)
            .StoredWhen(never)
            .Int32("EndCursorIndex", &T::GetEndCursorIndex, &T::SetEndCursorIndex, -1)
            .StoredWhen(never)
            .Object("MeasurementLine", &T::GetMeasurementLine)
            .Cursor("MouseCursor", &T::GetMouseCursor, &T::SetMouseCursor, 0)
            .DefineIntegers("CursorIndex_", &T::ReadCursorIndices, &T::WriteCursorIndices);
    return table;
}

// ---------------------------------------------------------------------------------------------
// Scope link

TKSScopeCursorLink::TKSScopeCursorLink(TDKCollection& collection)
    : TKSDisplayCursorLink(collection), Selection(std::make_unique<TKSScopeSelection>(this)) {
    // A change of the selection is reported as a change of the link.
    Selection->OnChange = [this](TDKPersistentNotify*) { Changed(); };
}

TKSScopeCursorLink::~TKSScopeCursorLink() = default;

bool TKSScopeCursorLink::ShowsSomething() const {
    return TKSDisplayCursorLink::ShowsSomething() || Selection->GetVisible();
}

void TKSScopeCursorLink::Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect) {
    TKSDisplayCursorLink::Draw(part, canvas, rect);
    // The selection goes into the background part, after the base drawing, and only while both
    // cursors are shown.
    if (part == ddpBackground && Selection->GetVisible() && CursorsShown())
        DrawSelection(canvas, rect);
}

// Between two cross-hairs the rectangle they span, else the band between two lines of one kind.
void TKSScopeCursorLink::DrawSelection(TDKCanvas& canvas, const TRect& rect) const {
    const TKSDisplayCursor& a = *GetBeginCursor();
    const TKSDisplayCursor& b = *GetEndCursor();
    const bool vertical = GetDisplay().IsVertical();
    const bool both = a.GetKind() == ckBoth && b.GetKind() == ckBoth;
    const bool bandY = a.HasHorizontal() && b.HasHorizontal();
    const bool bandX = a.HasVertical() && b.HasVertical();
    if (!both && !bandY && !bandX)
        return;
    // Pixels of the vertical lines (x, or y in a vertical display) and of the horizontal lines.
    TRect span = rect;
    const auto pixels = [&](bool vLine, int32_t& lo, int32_t& hi) {
        const TKSDisplayAxis* axis = vLine ? a.GetXAxis() : a.GetYAxis();
        if (!axis)
            return;
        const TKSCursorScale scale = KSCursorAxisScale(*axis, vLine);
        const auto pixel = [&](const TKSDisplayCursor& c) {
            return vLine ? KSCursorVPixel(scale, c.GetPosition()->GetX(), rect, vertical)
                         : KSCursorHPixel(scale, c.GetPosition()->GetY(), rect, vertical);
        };
        lo = std::min(pixel(a), pixel(b));
        hi = std::max(pixel(a), pixel(b)) + 1;
    };
    const auto set = [&](bool vLine) {
        const bool acrossX = vLine != vertical;
        pixels(vLine, acrossX ? span.Left : span.Top, acrossX ? span.Right : span.Bottom);
    };
    if (both || bandX)
        set(true);
    if (both || (bandY && !bandX))
        set(false);
    // Clipped to the view; an empty result fills nothing.
    span = span.Intersect(rect);
    if (span.IsEmpty())
        return;
    TDKCanvasSave save(canvas);
    canvas.SelectBrush(*Selection->GetBrush());
    canvas.FillRect(span);
}

// Empty statistics unless both cursors have vertical lines on the channel's X axis; their
// positions are turned into data values before the channel's data is asked.
TKSSpanStatistics TKSScopeCursorLink::GetSpanStatistics(const TKSScopeChannel& channel) const {
    const TKSDisplayCursor* a = GetBeginCursor();
    const TKSDisplayCursor* b = GetEndCursor();
    const TKSDisplayAxis* axis = channel.GetAxisXAxis();
    if (!a || !b || !axis || !a->HasVertical() || !b->HasVertical() || a->GetXAxis() != axis ||
        b->GetXAxis() != axis)
        return {};
    return channel.GetData()->GetSpanStatistics(axis->ScaleTickToData(a->GetPosition()->GetX()),
                                                axis->ScaleTickToData(b->GetPosition()->GetX()));
}

// With the measurement line hidden the legend takes the selection brush's colour.
TAlphaColor TKSScopeCursorLink::GetLegendPenColor() const {
    return GetMeasurementLine()->GetVisible() ? GetMeasurementLine()->GetColor()
                                              : Selection->GetBrush()->GetColor();
}

// The selection sample fills the legend box (13 by 9 pixels) before the base draws the strokes
// over it.
bool TKSScopeCursorLink::CustomLegendDraw(TDKCanvas& canvas, int32_t x, int32_t y) {
    if (Selection->GetVisible()) {
        TDKCanvasSave save(canvas);
        canvas.SelectBrush(*Selection->GetBrush());
        canvas.FillRect({x, y - LegendAbove, x + LegendWidth, y + LegendBelow});
    }
    return TKSDisplayCursorLink::CustomLegendDraw(canvas, x, y);
}

const TDKClassProperties& TKSScopeCursorLink::Properties() {
    using T = TKSScopeCursorLink;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TKSDisplayCursorLink>("TKSScopeCursorLink").Object("Selection", &T::GetSelection);
    return table;
}

// ---------------------------------------------------------------------------------------------
// Collections

TKSDisplayCursorLinks::TKSDisplayCursorLinks(TKSDataDisplay& display, TKSDisplayCursors& cursors)
    : TKSDisplayCollection(display, &display), Cursors(cursors) {}

// Links reach the cursors while they are destroyed.
TKSDisplayCursorLinks::~TKSDisplayCursorLinks() {
    // The items are destroyed here, while the cursor list and display can still be reached, since
    // each link's destructor detaches from its cursors.
    DestroyItems();
}

// Plain links; the scope collection creates scope links instead.
std::unique_ptr<TDKCollectionItem> TKSDisplayCursorLinks::CreateItem() {
    return std::make_unique<TKSDisplayCursorLink>(*this);
}

void TKSDisplayCursorLinks::Draw(TKSDisplayDrawPart part, TDKCanvas& canvas, const TRect& rect) {
    for (TKSDisplayCursorLink* link : *this)
        link->Draw(part, canvas, rect);
}

TKSDisplayCursorLink* TKSDisplayCursorLinks::HitTest(TKSHighlightInfo& info, int32_t x, int32_t y,
                                                     const TRect& rect) const {
    // Tested from the last-drawn link back, so the topmost link wins. Each test rewrites the hit
    // flags, so the flags left in info belong to the link returned.
    for (TKSDisplayCursorLink* link : GetReverse())
        if (link->HitTest(info, x, y, rect))
            return link;
    return nullptr;
}

// Called after a form was read, so pending cursor indices can bind now that the cursors exist.
void TKSDisplayCursorLinks::PopulateLinks() {
    for (TKSDisplayCursorLink* link : *this)
        link->PopulateLink();
}

// Scope links carry the selection as well as the measurement line.
std::unique_ptr<TDKCollectionItem> TKSScopeCursorLinks::CreateItem() {
    return std::make_unique<TKSScopeCursorLink>(*this);
}
