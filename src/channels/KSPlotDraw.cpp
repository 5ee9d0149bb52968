#include "KSPlotDraw.h"

#include "KSMarkerShapes.h"

#include <algorithm>

namespace ks::detail {

TPoint ScreenPoint(int32_t x, int32_t y, bool vertical) {
    return vertical ? TPoint{y, x} : TPoint{x, y};
}

// The plot points with the orientation applied, for the drawing loops below.
class TPointWalk {
public:
    TPointWalk(const TKSPlotPoints& points, bool vertical)
        : X(points.X.data()), Y(points.Y.data()), Count(uint32_t(std::min(points.X.size(), points.Y.size()))),
          Vertical(vertical) {}

    uint32_t GetCount() const { return Count; }
    bool Has(uint32_t i) const { return X[i] != KSNoPixel && Y[i] != KSNoPixel; }
    TPoint At(uint32_t i) const { return ScreenPoint(X[i], Y[i], Vertical); }
    // The corner of a step: point i's x at point `from`'s y.
    TPoint Corner(uint32_t i, uint32_t from) const { return ScreenPoint(X[i], Y[from], Vertical); }

private:
    const int32_t* X;
    const int32_t* Y;
    uint32_t Count;
    bool Vertical;
};

// Collects an unbroken polyline and draws it when it breaks. The canvas leaves a line's end pixel,
// so the run's last pixel is set: a trace shows the sample before a gap, its last sample, and a
// sample alone between two breaks.
class TRunDrawer {
public:
    TRunDrawer(TDKCanvas& canvas, std::vector<TPoint>& run, TAlphaColor color)
        : Canvas(canvas), Run(run), Color(color) {
        Run.clear();
    }

    // A repeated point adds no segment (dense traces repeat pixels), so it is left out.
    void Add(TPoint p) {
        if (Run.empty() || Run.back() != p)
            Run.push_back(p);
    }

    void Break() {
        if (Run.empty())
            return;
        if (Run.size() > 1)
            DrawRun();
        Canvas.SetPixel(Run.back().X, Run.back().Y, Color);
        Run.clear();
    }

private:
    // A wide pen's polyline is filled as one outline, whose cost grows far faster than its length on
    // a dense zigzag trace; pieces sharing their end points draw the same line many times faster.
    // A dash pattern would restart at every piece, so dashed lines stay whole.
    static constexpr size_t WidePiece = 32;

    void DrawRun() {
        const TDKPenData& pen = Canvas.GetPen();
        const std::span<const TPoint> run(Run);
        if (pen.Width <= 1 || pen.StrokeDash != sdSolid) {
            Canvas.Polyline(run);
            return;
        }
        for (size_t first = 0; first + 1 < run.size(); first += WidePiece - 1)
            Canvas.Polyline(run.subspan(first, std::min(WidePiece, run.size() - first)));
    }

    TDKCanvas& Canvas;
    std::vector<TPoint>& Run;
    TAlphaColor Color;
};

void DrawLines(const TPointWalk& walk, std::span<const int32_t> gaps, TRunDrawer& run) {
    size_t gap = 0;
    for (uint32_t i = 0; i < walk.GetCount(); ++i) {
        while (gap < gaps.size() && gaps[gap] < int64_t(i))
            ++gap;
        if (gap < gaps.size() && gaps[gap] == int64_t(i))
            run.Break();
        if (!walk.Has(i)) {
            run.Break();
            continue;
        }
        run.Add(walk.At(i));
    }
    run.Break();
}

// Steps hold each value until the next sample's X; gaps do not break them, missing points do.
void DrawSteps(const TPointWalk& walk, TRunDrawer& run) {
    for (uint32_t i = 0; i < walk.GetCount(); ++i) {
        if (!walk.Has(i)) {
            run.Break();
            continue;
        }
        if (i > 0 && walk.Has(i - 1))
            run.Add(walk.Corner(i, i - 1));
        run.Add(walk.At(i));
    }
    run.Break();
}

void DrawBars(TDKCanvas& canvas, const TKSPlotStyle& style, const TKSPlotPass& pass,
              const TKSPlotPoints& points, const TKSPlotView& view, const TKSPlotHooks& hooks) {
    const TKSBarGeometry geometry = KSBarGeometry(view.Rect, view.OffsetY, view.Vertical, view.YReversed,
                                                  style.ShadeMode, style.Width, pass.Highlighted);
    const TDKBrushData brush = canvas.GetBrush();
    const TPointWalk walk(points, false); // KSBarRect turns the bar itself
    for (uint32_t i = 0; i < walk.GetCount(); ++i) {
        if (!walk.Has(i))
            continue;
        if (hooks.SampleDraw) {
            bool defaultDraw = true;
            hooks.SampleDraw(i, canvas, pass.Highlighted, defaultDraw);
            if (!defaultDraw)
                continue;
            // The handler may have drawn with a brush of its own.
            if (canvas.GetBrush() != brush)
                canvas.SetBrush(brush);
        }
        canvas.FillRect(KSBarRect(geometry, points.X[i], points.Y[i]));
    }
}

// Single pixels, or 3 x 3 squares when highlighted; point shapes take their place when visible.
void DrawPixels(TDKCanvas& canvas, const TPointWalk& walk, const TKSPlotPass& pass, TAlphaColor color) {
    for (uint32_t i = 0; i < walk.GetCount(); ++i) {
        if (!walk.Has(i))
            continue;
        const TPoint p = walk.At(i);
        if (pass.Highlighted)
            canvas.FillRect({p.X - 1, p.Y - 1, p.X + 2, p.Y + 2});
        else
            canvas.SetPixel(p.X, p.Y, color);
    }
}

TKSDisplayMarkerShape MarkerShape(TKSScopePointsShape shape) {
    switch (shape) {
    case psCircle:
        return msEllipse;
    case psSquare:
        return msRectangle;
    case psDiamond:
        return msDiamond;
    case psPlus:
        return msPlus;
    case psCross:
        return msCross;
    case psStar:
        return msStar;
    }
    return msEllipse;
}

bool IsStroked(TKSScopePointsShape shape) {
    return shape == psPlus || shape == psCross || shape == psStar;
}

// Pen and brush of point shapes: their own, or the pass's colour when the settings use the channel's
// colour or the pass draws in a highlight or given colour. Pen width 1; highlighted strokes are wider
// so they frame the normal ones.
void SelectPointsPen(TDKCanvas& canvas, const TKSPlotPointsStyle& points, const TKSPlotPass& pass,
                     const TKSPlotPen& pen) {
    TDKPenData p = points.Pen;
    TDKBrushData b = points.Brush;
    if (points.UseChannelColor || pass.Highlighted || pass.UseGivenColor)
        p.Color = b.Color = pen.Color;
    p.Width = 1;
    if (pass.Highlighted && IsStroked(points.Shape))
        p.Width += pass.UseGivenColor ? 4 : 2;
    canvas.SetPen(p);
    canvas.SetBrush(b);
}

void DrawShapes(TDKCanvas& canvas, const TKSPlotStyle& style, const TKSPlotPass& pass, const TKSPlotPen& pen,
                const TPointWalk& walk, bool vertical, const TKSPlotHooks& hooks) {
    if (!style.Points.Visible && !hooks.PointsAt)
        return;
    // Highlighted shapes grow by a pixel, given-colour (zone) shapes by one more, to cover the normal ones.
    const uint32_t growth = (pass.Highlighted ? 1 : 0) + (pass.UseGivenColor ? 1 : 0);
    const TKSPlotPointsStyle* selected = nullptr;
    for (uint32_t i = 0; i < walk.GetCount(); ++i) {
        if (!walk.Has(i))
            continue;
        const TKSPlotPointsStyle* points = hooks.PointsAt ? hooks.PointsAt(i) : nullptr;
        if (!points)
            points = &style.Points;
        if (!points->Visible)
            continue;
        if (points != selected) {
            SelectPointsPen(canvas, *points, pass, pen);
            selected = points;
        }
        const TPoint p = walk.At(i);
        KSDisplayMarkerDrawSize(canvas, p.X, p.Y, MarkerShape(points->Shape), points->Size + growth, false,
                                vertical);
    }
}

} // namespace ks::detail

using namespace ks::detail;

TKSPlotPen KSPlotPen(const TKSPlotStyle& style, const TKSPlotPass& pass) {
    TKSPlotPen pen;
    pen.Color = pass.UseGivenColor ? pass.GivenColor : pass.Highlighted ? pass.HighlightColor : style.Color;
    pen.Width = style.Width + (pass.Highlighted ? 2 : 0) + (pass.UseGivenColor ? 2 : 0);
    return pen;
}

bool KSPlotLineReducible(const TKSPlotStyle& style, const TKSPlotPass& pass, const TKSPlotHooks& hooks) {
    const TKSPlotPen pen = KSPlotPen(style, pass);
    return style.Mode == cmLine && pen.Width <= 1 && style.StrokeDash == sdSolid &&
           (pen.Color >> 24) == 0xFF && !style.Points.Visible && !hooks.PointsAt;
}

TKSPlotPoints KSPlotPointsOf(const TKSPlotCache& cache) {
    return {cache.GetPlotX(), cache.GetPlotY(), cache.GetPlotGaps()};
}

void KSPlotChannelData(TDKCanvas& canvas, const TKSPlotStyle& style, const TKSPlotPass& pass,
                       const TKSPlotPoints& points, const TKSPlotView& view, TKSPlotScratch& scratch,
                       const TKSPlotHooks& hooks) {
    const TPointWalk walk(points, view.Vertical);
    if (walk.GetCount() == 0)
        return;
    TDKCanvasSave save(canvas);
    const TKSPlotPen pen = KSPlotPen(style, pass);
    const bool lines = style.Mode == cmLine || style.Mode == cmStep;
    canvas.SetPen({pen.Color, lines ? pen.Width : 1, style.StrokeDash, bkSolid});
    canvas.SetBrush({pen.Color, bkSolid});
    switch (style.Mode) {
    case cmLine: {
        TRunDrawer run(canvas, scratch.Run, pen.Color);
        DrawLines(walk, points.Gaps, run);
        break;
    }
    case cmStep: {
        TRunDrawer run(canvas, scratch.Run, pen.Color);
        DrawSteps(walk, run);
        break;
    }
    case cmBar:
        DrawBars(canvas, style, pass, points, view, hooks);
        break;
    case cmPoint:
        if (!style.Points.Visible)
            DrawPixels(canvas, walk, pass, pen.Color);
        break;
    }
    DrawShapes(canvas, style, pass, pen, walk, view.Vertical, hooks);
}

void KSCustomLegendDraw(TDKCanvas& canvas, const TKSPlotStyle& style, int32_t x, int32_t y) {
    TDKCanvasSave save(canvas);
    if (style.Mode != cmPoint) {
        canvas.SetBrush({style.Color, bkSolid});
        canvas.FillRect({x, y - 1, x + 13, y + 2});
    }
    if (style.Points.Visible) {
        SelectPointsPen(canvas, style.Points, TKSPlotPass{}, KSPlotPen(style, TKSPlotPass{}));
        KSDisplayMarkerDrawSize(canvas, x + 6, y, MarkerShape(style.Points.Shape), 3, false, false);
    }
}
