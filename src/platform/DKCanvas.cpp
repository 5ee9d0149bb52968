#include "DKCanvas.h"

#include "KSDisplayPen.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QRgba64>
#include <QStaticText>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ks::detail {

constexpr double HalfPixel = 0.5;
// Curved fills shrink by this much so that no pixel is decided by a tie on a tangent.
constexpr double FillInset = 1.0 / 64;

QColor ToQColor(TAlphaColor c) {
    return QColor::fromRgba(c);
}

QRectF ToQRectF(const TRect& r) {
    return QRectF(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// The outline path of a rectangle through the centres of its edge pixels.
QRectF CentreRect(const TRect& r, double centre) {
    return QRectF(r.Left + centre, r.Top + centre, r.Right - r.Left - 1, r.Bottom - r.Top - 1);
}

// Pixels on and off in turn (even entries paint); empty for a solid line.
std::span<const int> DashEntries(TStrokeDash dash) {
    static constexpr int Dash[] = {3, 1};
    static constexpr int Dot[] = {1, 1};
    static constexpr int DashDot[] = {3, 1, 1, 1};
    static constexpr int DashDotDot[] = {3, 1, 1, 1, 1, 1};
    switch (dash) {
    case sdDash:
        return Dash;
    case sdDot:
        return Dot;
    case sdDashDot:
        return DashDot;
    case sdDashDotDot:
        return DashDotDot;
    case sdSolid:
        break;
    }
    return {};
}

QVector<qreal> DashPattern(TStrokeDash dash) {
    const std::span<const int> entries = DashEntries(dash);
    return QVector<qreal>(entries.begin(), entries.end());
}

Qt::BrushStyle BrushStyle(TKSBrushKind kind) {
    switch (kind) {
    case bkSolid:
        return Qt::SolidPattern;
    case bkClear:
        return Qt::NoBrush;
    case bkHorizontal:
        return Qt::HorPattern;
    case bkVertical:
        return Qt::VerPattern;
    case bkFDiagonal:
        return Qt::FDiagPattern;
    case bkBDiagonal:
        return Qt::BDiagPattern;
    case bkCross:
        return Qt::CrossPattern;
    case bkDiagCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

QFont ToQFont(const TDKFontData& data) {
    QFont font(QString::fromStdString(data.Family));
    // Points at 96 DPI, rounded to whole pixels so metrics do not depend on the device.
    font.setPixelSize(std::max(1, int(std::lround(data.Size * 4.0 / 3.0))));
    font.setBold(data.Style & fsBold);
    font.setItalic(data.Style & fsItalic);
    font.setUnderline(data.Style & fsUnderline);
    font.setStrikeOut(data.Style & fsStrikeOut);
    return font;
}

// What shapes a text: the font without its colour, and the text.
struct TTextKey {
    std::string Family;
    double Size;
    TFontStyles Style;
    std::string Text;
    friend bool operator==(const TTextKey&, const TTextKey&) = default;
};

struct TTextKeyHash {
    size_t operator()(const TTextKey& k) const {
        const size_t h = std::hash<std::string>()(k.Text);
        return h ^ (std::hash<std::string>()(k.Family) + 0x9e3779b97f4a7c15 + (h << 6) + (h >> 2)) ^
               std::hash<double>()(k.Size) ^ k.Style;
    }
};

TTextKey TextKey(const TDKFontData& font, const std::string& text) {
    return {font.Family, font.Size, font.Style, text};
}

constexpr size_t MaxShapedTexts = 4096;

QPointF Unit(QPointF from, QPointF to) {
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    return length > 0 ? d / length : QPointF();
}

// Inclusive pixel bounds outside which a painted pixel cannot show.
struct TPixelBounds {
    int64_t Left = std::numeric_limits<int32_t>::min();
    int64_t Top = std::numeric_limits<int32_t>::min();
    int64_t Right = std::numeric_limits<int32_t>::max();
    int64_t Bottom = std::numeric_limits<int32_t>::max();
};

// Products of two 32-bit coordinate spans need 65 bits.
__extension__ typedef __int128 TWide;

// One axis of a segment: where it starts, its direction and length in pixels, and the offsets
// along it (inclusive) that lie within the bounds lo..hi.
struct TSegmentAxis {
    int64_t Start;
    int64_t Dir;
    int64_t Length;
    int64_t FirstInside;
    int64_t LastInside;
};

TSegmentAxis SegmentAxis(int32_t from, int32_t to, int64_t lo, int64_t hi) {
    if (to >= from)
        return {from, 1, int64_t(to) - from, lo - from, hi - from};
    return {from, -1, int64_t(from) - to, from - hi, from - lo};
}

// An ARGB32 premultiplied image painted on without rotation, shear, fractional scale, opacity or
// a composition other than source-over: runs are blended into its scanlines directly, with the
// arithmetic Qt's raster engine uses for a solid fill, so the pixels are those fillRect paints.
// A dotted grid line then costs no painter call per dot.
class TDirectImage {
public:
    // Whether painter qualifies; if so, takes its image, scale, offset and clip.
    bool Open(const QPainter& painter, QColor color) {
        const QPaintDevice* device = painter.device();
        if (device == nullptr || device->devType() != QInternal::Image || painter.paintEngine() == nullptr ||
            painter.paintEngine()->type() != QPaintEngine::Raster ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
            return false;
        const QImage& image = *static_cast<const QImage*>(device);
        if (image.format() != QImage::Format_ARGB32_Premultiplied || image.isNull())
            return false;
        const QTransform t = painter.combinedTransform();
        const double scale = t.m11();
        if (t.type() > QTransform::TxScale || scale != t.m22() || scale < 1 || scale > 64 ||
            scale != std::floor(scale) || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) ||
            std::abs(t.dx()) > 1e9 || std::abs(t.dy()) > 1e9)
            return false;
        Scale = int(scale);
        Dx = int(t.dx());
        Dy = int(t.dy());
        const QRect bounds(0, 0, image.width(), image.height());
        Clip.clear();
        if (painter.hasClipping()) {
            // Only a clip made of whole pixels is taken, as a set of rectangles; a path clip that is
            // not one is left to Qt.
            const QRegion logical = painter.clipRegion();
            if (QRectF(logical.boundingRect()) != painter.clipBoundingRect())
                return false;
            for (const QRect& r : logical)
                Clip.push_back(t.mapRect(r) & bounds);
        } else {
            Clip.push_back(bounds);
        }
        Bits = const_cast<uchar*>(image.constBits()); // the buffer the painter writes to
        Stride = image.bytesPerLine();
        Color = qPremultiply(color.rgba64()).toArgb32();
        return true;
    }

    // Blends the logical pixels of run (inclusive corners) that the clip lets through.
    void Fill(const TRect& run) const {
        const TSpan x = Device(run.Left, run.Right, Dx);
        const TSpan y = Device(run.Top, run.Bottom, Dy);
        for (const QRect& c : Clip)
            Blend(x.Cut(c.left(), c.right()), y.Cut(c.top(), c.bottom()));
    }

    // Blends the dashes of a horizontal line (vertical when steep) at minor coordinate side: count
    // logical pixels from start stepping by dir, the pattern (even entries paint) entered at phase.
    // The painted steps at one offset into the pattern lie a period apart, so each offset is one
    // strided walk over the steps inside a clip rectangle: a dot costs a blend and an addition.
    void FillDashes(bool steep, int64_t side, int64_t start, int64_t dir, int64_t count,
                    std::span<const int> dash, int64_t phase) const {
        if (qAlpha(Color) == 0)
            return; // Qt paints nothing with a transparent source-over colour
        const int64_t period = std::accumulate(dash.begin(), dash.end(), int64_t(0));
        const int offset = steep ? Dy : Dx;
        // Device pixels: along the line one word apart (rows when steep), across a row apart.
        const qsizetype alongStep = steep ? Stride / 4 : 1;
        const qsizetype acrossStep = steep ? 1 : Stride / 4;
        for (const QRect& c : Clip) {
            const TSpan across = Device(side, side, steep ? Dx : Dy)
                                     .Cut(steep ? c.left() : c.top(), steep ? c.right() : c.bottom());
            const int64_t lo = steep ? c.top() : c.left();
            const int64_t hi = steep ? c.bottom() : c.right();
            // The steps whose logical pixel reaches into lo..hi.
            const int64_t from = FloorDiv(lo - offset, Scale) - start;
            const int64_t to = FloorDiv(hi - offset, Scale) - start;
            const int64_t first = std::max<int64_t>(0, dir > 0 ? from : -to);
            const int64_t last = std::min<int64_t>(count - 1, dir > 0 ? to : -from);
            if (across.Empty() || first > last)
                continue;
            auto* const row = reinterpret_cast<uint32_t*>(Bits) + across.From * acrossStep;
            int64_t at = 0; // offset into the pattern of the entry's first pixel
            for (size_t entry = 0; entry < dash.size(); at += dash[entry++]) {
                if (entry % 2 != 0)
                    continue;
                for (int64_t q = at; q < at + dash[entry]; ++q) {
                    const int64_t k0 = first + PositiveMod(q - phase - first, period);
                    for (int64_t k = k0; k <= last; k += period) {
                        const TSpan along = Device(start + dir * k, start + dir * k, offset).Cut(lo, hi);
                        for (int64_t i = across.From; i < across.To; ++i)
                            BlendLine(row + (i - across.From) * acrossStep, along, alongStep);
                    }
                }
            }
        }
    }

private:
    // Device pixels From .. To - 1 along one axis.
    struct TSpan {
        int64_t From;
        int64_t To;
        bool Empty() const { return From >= To; }
        // Within the clip's inclusive device range lo..hi.
        TSpan Cut(int64_t lo, int64_t hi) const { return {std::max(From, lo), std::min(To, hi + 1)}; }
    };

    // The device pixels of logical pixels lo..hi along an axis with the given offset.
    TSpan Device(int64_t lo, int64_t hi, int offset) const {
        return {lo * Scale + offset, (hi + 1) * Scale + offset};
    }

    static int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
    static int64_t PositiveMod(int64_t a, int64_t b) { return (a % b + b) % b; }

    void Blend(TSpan x, TSpan y) const {
        if (qAlpha(Color) == 0)
            return; // Qt paints nothing with a transparent source-over colour
        for (int64_t row = y.From; row < y.To; ++row)
            BlendLine(reinterpret_cast<uint32_t*>(Bits + row * Stride), x, 1);
    }

    // The pixels span.From .. span.To - 1 of a line whose pixels lie step words apart.
    // The colour is read once: stores through line could alias it.
    void BlendLine(uint32_t* line, TSpan span, qsizetype step) const {
        const uint32_t color = Color;
        const uint32_t inverse = 255 - qAlpha(color);
        uint32_t* pixel = line + span.From * step;
        if (inverse == 0) {
            for (int64_t i = span.From; i < span.To; ++i, pixel += step)
                *pixel = color;
            return;
        }
        for (int64_t i = span.From; i < span.To; ++i, pixel += step)
            *pixel = color + ByteMul(*pixel, inverse);
    }

    // Each byte of x times a / 255, rounded as Qt rounds it.
    static uint32_t ByteMul(uint32_t x, uint32_t a) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t t = ((x >> shift) & 0xFF) * a;
            out |= (((t + (t >> 8) + 0x80) >> 8) & 0xFF) << shift;
        }
        return out;
    }

    uchar* Bits = nullptr;
    qsizetype Stride = 0;
    int Scale = 1;
    int Dx = 0;
    int Dy = 0;
    std::vector<QRect> Clip; // in device pixels, within the image
    uint32_t Color = 0;      // premultiplied
};

// Paints the pixels of one-pixel lines, merging neighbours in a row or column into one fill.
class TThinLine {
public:
    TThinLine(QPainter& painter, QColor color, std::span<const int> dash, const TPixelBounds& visible,
              const TDirectImage* direct)
        : Painter(painter), Color(color), Dash(dash), Visible(visible), Direct(direct) {
        for (int d : Dash)
            Period += d;
    }

    // Bresenham from a up to b, without b. In closed form, step k (0 <= k < steps) moves k along the
    // major axis and floor((2 * rise * k + steps) / (2 * steps)) along the minor one (a tie takes the
    // minor step). Only the steps inside the visible bounds are walked; the dash phase counts all.
    void Segment(TPoint a, TPoint b) {
        const TSegmentAxis xAxis = SegmentAxis(a.X, b.X, Visible.Left, Visible.Right);
        const TSegmentAxis yAxis = SegmentAxis(a.Y, b.Y, Visible.Top, Visible.Bottom);
        const bool steep = yAxis.Length > xAxis.Length;
        const TSegmentAxis major = steep ? yAxis : xAxis;
        const TSegmentAxis minor = steep ? xAxis : yAxis;
        const int64_t steps = major.Length;
        const int64_t rise = minor.Length;
        const int64_t first = std::max(std::max(int64_t(0), major.FirstInside),
                                       FirstStepReaching(minor.FirstInside, steps, rise));
        const int64_t last =
            std::min(std::min(steps - 1, major.LastInside), LastStepWithin(minor.LastInside, steps, rise));
        if (first > last) {
            Phase += steps;
            return;
        }
        if (Period == 0) {
            SolidRuns(steep, major, minor, first, last);
            Phase += steps;
            return;
        }
        Phase += first;
        if (rise == 0) {
            DashRuns(steep, major, minor.Start, first, last);
            Phase += steps - 1 - last;
            return;
        }
        int64_t across = 0;   // the minor offset of step first
        int64_t rest = steps; // and its error term, in 0 .. 2 * steps - 1
        if (first > 0) {
            const TWide start = TWide(2) * rise * first + steps;
            across = int64_t(start / (2 * steps));
            rest = int64_t(start % (2 * steps));
        }
        int64_t along = major.Start + major.Dir * first;
        int64_t side = minor.Start + minor.Dir * across;
        for (int64_t k = first; k <= last; ++k) {
            Plot(int32_t(steep ? side : along), int32_t(steep ? along : side));
            along += major.Dir;
            rest += 2 * rise;
            if (rest >= 2 * steps) {
                rest -= 2 * steps;
                side += minor.Dir;
            }
        }
        Phase += steps - 1 - last;
    }

    void Flush() {
        if (Empty)
            return;
        if (Direct != nullptr)
            Direct->Fill(Run);
        else
            Painter.fillRect(QRect(QPoint(Run.Left, Run.Top), QPoint(Run.Right, Run.Bottom)), Color);
        Empty = true;
    }

private:
    // A solid line paints, for each minor offset, one run of steps along the major axis: steep
    // lines are columns of pixels, shallow ones rows, each filled at once rather than pixel by pixel.
    void SolidRuns(bool steep, const TSegmentAxis& major, const TSegmentAxis& minor, int64_t first,
                   int64_t last) {
        const int64_t steps = major.Length;
        const int64_t rise = minor.Length;
        const int64_t firstAcross = int64_t((TWide(2) * rise * first + steps) / (2 * steps));
        const int64_t lastAcross = int64_t((TWide(2) * rise * last + steps) / (2 * steps));
        for (int64_t j = firstAcross; j <= lastAcross; ++j) {
            const int64_t from = std::max(first, FirstStepReaching(j, steps, rise));
            const int64_t to = std::min(last, LastStepWithin(j, steps, rise));
            AddSpan(steep, minor.Start + minor.Dir * j, major.Start + major.Dir * from,
                    major.Start + major.Dir * to);
        }
    }

    // A dashed horizontal or vertical line walks the dash pattern entry by entry rather than pixel
    // by pixel: each dash within steps first..last is one run, blended straight into an image that
    // allows it.
    void DashRuns(bool steep, const TSegmentAxis& major, int64_t side, int64_t first, int64_t last) {
        if (Direct != nullptr) {
            Direct->FillDashes(steep, side, major.Start + major.Dir * first, major.Dir, last - first + 1,
                               Dash, Phase);
            Phase += last - first + 1;
            return;
        }
        int64_t k = first;
        while (k <= last) {
            int p = int(Phase % Period);
            size_t entry = 0;
            while (p >= Dash[entry]) {
                p -= Dash[entry];
                ++entry;
            }
            const int64_t n = std::min(int64_t(Dash[entry]) - p, last - k + 1);
            if (entry % 2 == 0) // even entries are dashes, odd ones gaps
                AddSpan(steep, side, major.Start + major.Dir * k, major.Start + major.Dir * (k + n - 1));
            Phase += n;
            k += n;
        }
    }

    // The pixels from a to b along the major axis at minor coordinate side.
    void AddSpan(bool steep, int64_t side, int64_t a, int64_t b) {
        const auto s = int32_t(side);
        const auto lo = int32_t(std::min(a, b));
        const auto hi = int32_t(std::max(a, b));
        if (steep)
            AddRun({s, lo, s, hi});
        else
            AddRun({lo, s, hi, s});
    }

    // The first step whose minor offset reaches offset, the least k with
    // 2 * rise * k + steps >= 2 * steps * offset (steps when none does).
    static int64_t FirstStepReaching(int64_t offset, int64_t steps, int64_t rise) {
        if (offset <= 0)
            return 0;
        if (offset > rise)
            return steps;
        return int64_t((TWide(2) * steps * offset - steps + 2 * rise - 1) / (2 * rise));
    }

    // The last step whose minor offset does not pass offset, the greatest k with
    // 2 * rise * k + steps < 2 * steps * (offset + 1) (-1 when none).
    static int64_t LastStepWithin(int64_t offset, int64_t steps, int64_t rise) {
        if (offset < 0)
            return -1;
        if (offset >= rise)
            return steps - 1;
        return int64_t((TWide(2) * steps * offset + steps - 1) / (2 * rise));
    }

    void Plot(int32_t x, int32_t y) {
        if (DashOn())
            AddRun({x, y, x, y});
        else
            Flush();
        ++Phase;
    }

    bool DashOn() const {
        if (Period == 0)
            return true;
        int p = int(Phase % Period);
        for (size_t i = 0; i < Dash.size(); ++i) {
            p -= Dash[i];
            if (p < 0)
                return i % 2 == 0; // even entries are dashes, odd ones gaps
        }
        return false;
    }

    // A run of one pixel's width (inclusive corners) joins the pending run when it continues it in
    // the same row or column.
    void AddRun(const TRect& run) {
        const bool row = !Empty && run.Top == run.Bottom && Run.Top == Run.Bottom && run.Top == Run.Top &&
                         (run.Left == Run.Right + 1 || run.Right == Run.Left - 1);
        const bool column = !Empty && run.Left == run.Right && Run.Left == Run.Right &&
                            run.Left == Run.Left && (run.Top == Run.Bottom + 1 || run.Bottom == Run.Top - 1);
        if (row || column) {
            Run = {std::min(Run.Left, run.Left), std::min(Run.Top, run.Top), std::max(Run.Right, run.Right),
                   std::max(Run.Bottom, run.Bottom)};
            return;
        }
        Flush();
        Run = run;
        Empty = false;
    }

    QPainter& Painter;
    QColor Color;
    std::span<const int> Dash;
    TPixelBounds Visible;
    const TDirectImage* Direct;
    int Period = 0;
    int64_t Phase = 0;
    TRect Run;
    bool Empty = true;
};

// The pixels the painter can still change, in its logical coordinates, generously: the device's
// extent mapped back through the painter's transform (which includes the device pixel ratio), cut
// by the clip's bounding rectangle, with a pixel of margin against rounding. An image counts its
// width in device pixels, a widget in logical ones: scaling by the ratio (when above 1) covers both.
TPixelBounds VisiblePixels(const QPainter& painter) {
    const QPaintDevice& device = *painter.device();
    const double scale = std::max(1.0, device.devicePixelRatio());
    bool invertible = false;
    const QTransform toLogical = painter.combinedTransform().inverted(&invertible);
    if (!invertible)
        return {0, 0, -1, -1}; // a singular transform leaves no area to paint
    QRectF area = toLogical.mapRect(QRectF(0, 0, device.width() * scale, device.height() * scale));
    if (painter.hasClipping())
        area &= painter.clipBoundingRect();
    // One inside the int32 range, so that run merging may look at a pixel's neighbours.
    const auto pixel = [](double v) {
        return int64_t(std::clamp(v, std::numeric_limits<int32_t>::min() + 1.0,
                                  std::numeric_limits<int32_t>::max() - 1.0));
    };
    return {pixel(std::floor(area.left()) - 1), pixel(std::floor(area.top()) - 1),
            pixel(std::ceil(area.right())), pixel(std::ceil(area.bottom()))};
}

// The part of segment a-b inside r (Liang-Barsky); false when none is.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r) {
    const QPointF d = b - a;
    const double p[] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    double t0 = 0.0;
    double t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    b = a + d * t1;
    a = a + d * t0;
    return true;
}

// Draws the polyline's parts inside clip, each run of joined segments as one polyline.
void DrawClippedPolyline(QPainter& painter, const QPointF* points, qsizetype count, const QRectF& clip) {
    QVector<QPointF> run;
    const auto flush = [&] {
        if (run.size() >= 2)
            painter.drawPolyline(run.constData(), int(run.size()));
        run.clear();
    };
    for (qsizetype i = 1; i < count; ++i) {
        QPointF a = points[i - 1];
        QPointF b = points[i];
        if (!ClipSegment(a, b, clip)) {
            flush();
            continue;
        }
        if (run.isEmpty() || run.back() != a) {
            flush();
            run.push_back(a);
        }
        run.push_back(b);
        if (b != points[i])
            flush();
    }
    flush();
}

// Qt's SVG writer drops the clip, so there the shapes are cut to it before they are written:
// the inside of shape in brush, and its outline in pen.
void FillCut(QPainter& painter, const QBrush& brush, const QPainterPath& shape) {
    QPainterPath clip;
    clip.addRect(painter.clipBoundingRect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    painter.drawPath(shape.intersected(clip));
}

void OutlineCut(QPainter& painter, const QPen& pen, const QPainterPath& shape) {
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF& outline : shape.toSubpathPolygons())
        DrawClippedPolyline(painter, outline.constData(), outline.size(), painter.clipBoundingRect());
}

} // namespace ks::detail

using namespace ks::detail;

void TDKCanvas::SetPenColor(TAlphaColor color) {
    TDKPenData pen = GetPen();
    pen.Color = color;
    SetPen(pen);
}

void TDKCanvas::SetPenWidth(int32_t width) {
    TDKPenData pen = GetPen();
    pen.Width = width;
    SetPen(pen);
}

void TDKCanvas::SetPenDash(TStrokeDash dash) {
    TDKPenData pen = GetPen();
    pen.StrokeDash = dash;
    SetPen(pen);
}

void TDKCanvas::SetPenKind(TKSBrushKind kind) {
    TDKPenData pen = GetPen();
    pen.Kind = kind;
    SetPen(pen);
}

void TDKCanvas::SetBrushColor(TAlphaColor color) {
    TDKBrushData brush = GetBrush();
    brush.Color = color;
    SetBrush(brush);
}

void TDKCanvas::SetBrushKind(TKSBrushKind kind) {
    TDKBrushData brush = GetBrush();
    brush.Kind = kind;
    SetBrush(brush);
}

void TDKCanvas::SetFontColor(TAlphaColor color) {
    TDKFontData font = GetFont();
    font.Color = color;
    SetFont(font);
}

void TDKCanvas::SelectPen(const TKSDisplayPen& pen) {
    SetPen(pen.GetData());
}

void TDKCanvas::SelectBrush(const TKSDisplayBrush& brush) {
    SetBrush(brush.GetData());
}

void TDKCanvas::SelectFont(const TKSDisplayFont& font) {
    SetFont(font.GetData());
}

QImage DKMakeBitmap(int32_t width, int32_t height, double devicePixelRatio) {
    QImage image(int(std::lround(std::max(0, width) * devicePixelRatio)),
                 int(std::lround(std::max(0, height) * devicePixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    return image;
}

struct TDKCanvasImpl::TShapedText {
    QStaticText Text;
    int32_t Width = 0;
    int32_t Height = 0; // ascent + descent of the font
};

struct TDKCanvasImpl::TQtObjects {
    QPen Pen;
    QBrush Brush;
    QFont Font; // of the state's font once MakeFont ran after its last change
    QFontMetrics Metrics{QFont()};
    bool FontStale = true;
    QVector<QPointF> Points; // reused so steady-state drawing does not allocate
    std::vector<TPoint> Closed;
    TDirectImage Direct; // its clip rectangles are reused likewise
    // Labels come back every frame: each text of each font is shaped and measured once.
    std::unordered_map<TTextKey, TShapedText, TTextKeyHash> Texts;
};

TDKCanvasImpl::TDKCanvasImpl(QImage& image)
    : OwnPainter(std::make_unique<QPainter>(&image)), Painter(OwnPainter.get()) {
    Init();
}

TDKCanvasImpl::TDKCanvasImpl(QPainter& painter) : Painter(&painter) {
    Painter->save();
    Init();
}

TDKCanvasImpl::~TDKCanvasImpl() {
    if (!OwnPainter)
        Painter->restore();
}

void TDKCanvasImpl::Init() {
    Q = std::make_unique<TQtObjects>();
    const QPaintEngine* engine = Painter->paintEngine();
    Vector = engine && (engine->type() == QPaintEngine::SVG || engine->type() == QPaintEngine::Pdf);
    Painter->setRenderHint(QPainter::Antialiasing, false);
    Painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    Painter->setRenderHint(QPainter::TextAntialiasing, true);
    ApplyPen();
    ApplyBrush();
}

QPainter& TDKCanvasImpl::GetPainter() {
    return *Painter;
}

void TDKCanvasImpl::SetPen(const TDKPenData& pen) {
    if (pen == State.Pen)
        return;
    State.Pen = pen;
    ApplyPen();
}

void TDKCanvasImpl::ApplyPen() {
    const TDKPenData& pen = State.Pen;
    QPen& q = Q->Pen;
    q = QPen(ToQColor(pen.Color));
    q.setWidthF(std::max(1, pen.Width));
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    if (pen.StrokeDash != sdSolid)
        q.setDashPattern(DashPattern(pen.StrokeDash));
}

void TDKCanvasImpl::SetBrush(const TDKBrushData& brush) {
    if (brush == State.Brush)
        return;
    State.Brush = brush;
    ApplyBrush();
}

void TDKCanvasImpl::ApplyBrush() {
    Q->Brush = QBrush(ToQColor(State.Brush.Color), BrushStyle(State.Brush.Kind));
}

// The colour is applied when text is drawn; the Qt font and its metrics depend on the rest and
// are made when first needed, so measuring a shaped text in a font switched to and back makes none.
void TDKCanvasImpl::SetFont(const TDKFontData& font) {
    if (TextKey(font, {}) != TextKey(State.Font, {}))
        Q->FontStale = true;
    State.Font = font;
}

void TDKCanvasImpl::MakeFont() const {
    if (!Q->FontStale)
        return;
    Q->Font = ToQFont(State.Font);
    Q->Metrics = QFontMetrics(Q->Font);
    Q->FontStale = false;
}

const TDKCanvasImpl::TShapedText& TDKCanvasImpl::Shaped(const std::string& text) const {
    TTextKey key = TextKey(State.Font, text);
    if (auto found = Q->Texts.find(key); found != Q->Texts.end())
        return found->second;
    if (Q->Texts.size() >= MaxShapedTexts)
        Q->Texts.clear(); // a bound for texts that never come back (a moving cursor's values)
    MakeFont();
    const QString s = QString::fromStdString(text);
    TShapedText& shaped = Q->Texts[std::move(key)];
    shaped.Text.setText(s);
    shaped.Text.setTextFormat(Qt::PlainText);
    shaped.Text.prepare(QTransform(), Q->Font);
    shaped.Width = Q->Metrics.horizontalAdvance(s);
    shaped.Height = Q->Metrics.ascent() + Q->Metrics.descent();
    return shaped;
}

void TDKCanvasImpl::LineTo(int32_t x, int32_t y) {
    const TPoint points[] = {State.PenPos, {x, y}};
    StrokeOpenPath(points);
    State.PenPos = {x, y};
}

void TDKCanvasImpl::Polyline(std::span<const TPoint> points) {
    StrokeOpenPath(points);
    if (!points.empty())
        State.PenPos = points.back();
}

void TDKCanvasImpl::SetAntialiased(bool on) {
    State.Antialiased = on;
    Painter->setRenderHint(QPainter::Antialiasing, on);
}

void TDKCanvasImpl::StrokeOpenPath(std::span<const TPoint> points) {
    if (!PenVisible() || points.size() < 2)
        return;
    // Smooth one-pixel lines need Qt's stroker: the own rasteriser paints whole pixels only.
    if (ThinPen() && !State.Antialiased)
        ThinPath(points);
    else
        WidePath(points);
}

// One-pixel pens are rasterised here (Bresenham, each segment without its end pixel) so that every
// slope follows one rule at every device pixel ratio; the dash runs on across the segments. Parts
// outside the device and the clip are skipped in constant time, so a wild sample costs nothing.
void TDKCanvasImpl::ThinPath(std::span<const TPoint> points) {
    const QColor color = ToQColor(State.Pen.Color);
    TDirectImage& direct = Q->Direct;
    const bool isDirect = direct.Open(*Painter, color);
    TThinLine line{*Painter, color, DashEntries(State.Pen.StrokeDash), VisiblePixels(*Painter),
                   isDirect ? &direct : nullptr};
    for (size_t i = 1; i < points.size(); ++i)
        line.Segment(points[i - 1], points[i]);
    line.Flush();
}

// Wider pens go through Qt's stroker along pixel centres; the first point is pulled back and the
// last one pulled in by half a pixel along their segments.
void TDKCanvasImpl::WidePath(std::span<const TPoint> points) {
    QVector<QPointF>& q = Q->Points;
    q.resize(qsizetype(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        q[qsizetype(i)] = QPointF(points[i].X + HalfPixel, points[i].Y + HalfPixel);
    qsizetype first = 0;
    while (first + 1 < q.size() && q[first] == q[first + 1])
        ++first;
    qsizetype last = q.size() - 1;
    while (last > first && q[last] == q[last - 1])
        --last;
    if (first >= last)
        return; // every point is the same: nothing to paint
    q[first] -= Unit(q[first], q[first + 1]) * HalfPixel;
    q[last] -= Unit(q[last - 1], q[last]) * HalfPixel;
    Painter->setPen(Q->Pen);
    Painter->setBrush(Qt::NoBrush);
    if (ClipsByHand())
        DrawClippedPolyline(*Painter, q.constData() + first, last - first + 1, Painter->clipBoundingRect());
    else
        Painter->drawPolyline(q.constData() + first, int(last - first + 1));
}

bool TDKCanvasImpl::ClipsByHand() const {
    return Vector && Painter->paintEngine()->type() == QPaintEngine::SVG && Painter->hasClipping();
}

void TDKCanvasImpl::Polygon(std::span<const TPoint> points) {
    if (points.size() < 2)
        return;
    if (BrushVisible()) {
        QVector<QPointF>& q = Q->Points;
        q.resize(qsizetype(points.size()));
        for (size_t i = 0; i < points.size(); ++i)
            q[qsizetype(i)] = QPointF(points[i].X + HalfPixel, points[i].Y + HalfPixel);
        if (ClipsByHand()) {
            QPainterPath shape;
            shape.addPolygon(q);
            FillCut(*Painter, Q->Brush, shape);
        } else {
            Painter->setPen(Qt::NoPen);
            Painter->setBrush(Q->Brush);
            Painter->drawPolygon(q.constData(), int(q.size()));
        }
    }
    // The outline is the open path back to the first point, whose pixel its start already painted.
    Q->Closed.assign(points.begin(), points.end());
    Q->Closed.push_back(points.front());
    StrokeOpenPath(Q->Closed);
}

void TDKCanvasImpl::Rectangle(const TRect& rect) {
    FillRect(rect);
    FrameRect(rect);
}

void TDKCanvasImpl::FillRect(const TRect& rect) {
    if (rect.IsEmpty() || !BrushVisible())
        return;
    QRectF area = ToQRectF(rect);
    if (ClipsByHand())
        area &= Painter->clipBoundingRect();
    if (!area.isEmpty())
        Painter->fillRect(area, Q->Brush);
}

void TDKCanvasImpl::FrameRect(const TRect& rect) {
    if (rect.IsEmpty() || !PenVisible())
        return;
    if (ThinPen()) {
        const TPoint corners[] = {{rect.Left, rect.Top},
                                  {rect.Right - 1, rect.Top},
                                  {rect.Right - 1, rect.Bottom - 1},
                                  {rect.Left, rect.Bottom - 1},
                                  {rect.Left, rect.Top}};
        ThinPath(corners);
        return;
    }
    if (ClipsByHand()) {
        QPainterPath shape;
        shape.addRect(CentreRect(rect, HalfPixel));
        OutlineCut(*Painter, Q->Pen, shape);
        return;
    }
    Painter->setPen(Q->Pen);
    Painter->setBrush(Qt::NoBrush);
    Painter->drawRect(CentreRect(rect, HalfPixel));
}

void TDKCanvasImpl::Ellipse(const TRect& rect) {
    if (rect.IsEmpty())
        return;
    const QRectF outline = CentreRect(rect, HalfPixel);
    const QRectF fill = outline.adjusted(FillInset, FillInset, -FillInset, -FillInset);
    const bool cut = ClipsByHand();
    const auto path = [](const QRectF& bounds) {
        QPainterPath shape;
        shape.addEllipse(bounds);
        return shape;
    };
    if (BrushVisible()) {
        if (cut) {
            FillCut(*Painter, Q->Brush, path(fill));
        } else {
            Painter->setPen(Qt::NoPen);
            Painter->setBrush(Q->Brush);
            Painter->drawEllipse(fill);
        }
    }
    if (PenVisible()) {
        if (cut) {
            OutlineCut(*Painter, Q->Pen, path(outline));
        } else {
            Painter->setPen(Q->Pen);
            Painter->setBrush(Qt::NoBrush);
            Painter->drawEllipse(outline);
        }
    }
}

void TDKCanvasImpl::SetPixel(int32_t x, int32_t y, TAlphaColor color) {
    if (ClipsByHand() && !Painter->clipBoundingRect().contains(x + HalfPixel, y + HalfPixel))
        return;
    Painter->fillRect(QRectF(x, y, 1, 1), ToQColor(color));
}

void TDKCanvasImpl::TextOut(int32_t x, int32_t y, const std::string& text) {
    if (text.empty())
        return;
    const TShapedText& shaped = Shaped(text);
    MakeFont();
    Painter->save();
    Painter->translate(x, y);
    Painter->rotate(-State.TextAngle);
    if (BrushVisible())
        Painter->fillRect(QRectF(0, 0, shaped.Width, Q->Metrics.height()), ToQColor(State.Brush.Color));
    Painter->setFont(Q->Font);
    Painter->setPen(ToQColor(State.Font.Color));
    // Turned glyphs from a prepared layout land a pixel away from where drawText puts them.
    if (State.TextAngle == 0)
        Painter->drawStaticText(QPointF(0, 0), shaped.Text);
    else
        Painter->drawText(QPointF(0, Q->Metrics.ascent()), shaped.Text.text());
    Painter->restore();
}

int32_t TDKCanvasImpl::TextWidth(const std::string& text) const {
    return Shaped(text).Width;
}

int32_t TDKCanvasImpl::TextHeight(const std::string& text) const {
    return Shaped(text).Height;
}

void TDKCanvasImpl::IntersectClipRect(const TRect& rect) {
    const QRect r(rect.Left, rect.Top, std::max(0, rect.Width()), std::max(0, rect.Height()));
    Painter->setClipRect(r, Painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void TDKCanvasImpl::IntersectClipPolygon(std::span<const TPoint> points) {
    QPolygon polygon;
    for (const TPoint& p : points)
        polygon << QPoint(p.X, p.Y);
    Painter->setClipRegion(QRegion(polygon, Qt::OddEvenFill),
                           Painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void TDKCanvasImpl::IntersectClipEllipse(const TRect& rect) {
    const QRect r(rect.Left, rect.Top, std::max(0, rect.Width()), std::max(0, rect.Height()));
    Painter->setClipRegion(QRegion(r, QRegion::Ellipse),
                           Painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void TDKCanvasImpl::SelectClipRegion(const TDKRegion& region) {
    QRegion q;
    for (const TRect& r : region)
        if (!r.IsEmpty())
            q += QRect(r.Left, r.Top, r.Width(), r.Height());
    Painter->setClipRegion(q, Qt::ReplaceClip);
}

void TDKCanvasImpl::DrawImage(const QImage& image, const TRect& dest) {
    DrawImage(image, TRect{0, 0, image.width(), image.height()}, dest);
}

void TDKCanvasImpl::DrawImage(const QImage& image, const TRect& source, const TRect& dest) {
    if (dest.IsEmpty() || source.IsEmpty())
        return;
    QRectF to = ToQRectF(dest);
    QRectF from = ToQRectF(source);
    if (ClipsByHand()) {
        // The part of the image that falls inside the clip, at the same scale.
        const QRectF cut = to & Painter->clipBoundingRect();
        if (cut.isEmpty())
            return;
        const double sx = from.width() / to.width(), sy = from.height() / to.height();
        from = QRectF(from.left() + (cut.left() - to.left()) * sx, from.top() + (cut.top() - to.top()) * sy,
                      cut.width() * sx, cut.height() * sy);
        to = cut;
    }
    Painter->drawImage(to, image, from);
}

void TDKCanvasImpl::SaveState() {
    Saved.push_back(State);
    Painter->save();
}

void TDKCanvasImpl::RestoreState() {
    if (Saved.empty())
        return;
    Painter->restore(); // the render hints too
    TState saved = std::move(Saved.back());
    Saved.pop_back();
    SetPen(saved.Pen);
    SetBrush(saved.Brush);
    SetFont(saved.Font);
    State = std::move(saved);
}
