#pragma once
// The second stage of a channel's plot: drawing the plot points the first stage cached, in the
// channel's mode, with its point shapes, in its own, a highlight or a given colour; and the
// channel's legend sample. Functions over arrays and a small style, so the channel, its zones and
// tests call them alike. Thread contract: the canvas's thread (the UI thread); the caller holds the
// channel's draw lock while the plot points are read.

#include "DKCanvas.h"
#include "KSChannelModes.h"
#include "KSPlotStages.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The point-shape settings of a channel (or of a zone, for the samples inside it).
struct TKSPlotPointsStyle {
    bool Visible = false;
    TKSScopePointsShape Shape = psCircle;
    uint32_t Size = 3; // half-size: the box spans Size pixels on each side of the sample
    bool UseChannelColor = true;
    TDKPenData Pen{0xFFFF0000};
    TDKBrushData Brush{0xFFFF0000};
};

// The channel settings its drawing depends on.
struct TKSPlotStyle {
    TAlphaColor Color = 0xFFFF0000;
    int32_t Width = 1;
    TStrokeDash StrokeDash = sdSolid;
    TKSScopeChannelMode Mode = cmLine;
    TKSChannelShadeMode ShadeMode = csmZero;
    TKSPlotPointsStyle Points;
};

// One drawing pass: the highlight pass under the normal one, or a zone's pass in its own colour.
struct TKSPlotPass {
    bool Highlighted = false;
    bool UseGivenColor = false;
    TAlphaColor GivenColor = 0;
    TAlphaColor HighlightColor = 0; // the display's highlight colour of channels
};

// Colour of pen and brush, and pen width, of a pass: the channel's colour and width; a given colour
// 2 pixels wider; the highlight colour 2 wider; a given colour highlighted 4 wider.
struct TKSPlotPen {
    TAlphaColor Color = 0;
    int32_t Width = 1;
};
TKSPlotPen KSPlotPen(const TKSPlotStyle& style, const TKSPlotPass& pass);

// Where the plot is drawn: the data view, the Y axis's offset over its zoomed range (which places
// value 0, where csmZero bars start), and the orientation. Thread contract: a value.
struct TKSPlotView {
    TRect Rect;
    double OffsetY = 0.0;
    bool Vertical = false;
    bool YReversed = false;
};

// The plot points in plot coordinates (x along the X axis, y across it) with KSNoPixel for points
// without a position, and the ascending point indices before which the line breaks.
struct TKSPlotPoints {
    std::span<const int32_t> X;
    std::span<const int32_t> Y;
    std::span<const int32_t> Gaps;
};
TKSPlotPoints KSPlotPointsOf(const TKSPlotCache& cache);

// What the channel and its zones add per point. Thread contract: called on the drawing thread.
struct TKSPlotHooks {
    // OnSampleDraw, before each bar: leaving defaultDraw true draws the bar. point is the plot
    // point's index (without reduction, window sample Start + point).
    std::function<void(uint32_t point, TDKCanvas& canvas, bool highlighted, bool& defaultDraw)> SampleDraw;
    // The point settings in force at a point: a zone's that contains the sample, or null for the
    // channel's own. When set, shapes are tried at every point even with the channel's hidden.
    std::function<const TKSPlotPointsStyle*(uint32_t point)> PointsAt;
};

// Working storage reused from frame to frame, so steady drawing allocates nothing.
// Thread contract: one user at a time (the channel's UI thread).
struct TKSPlotScratch {
    std::vector<TPoint> Run; // one unbroken polyline, in screen coordinates
};

// True when this pass draws the same pixels from M4-reduced points (KSPlotM4.h) as from every
// sample: a 1-pixel solid line in an opaque colour (each pixel painted once or many times looks the
// same), without point shapes. A highlighted or given-colour pass has a wider pen, whose outline
// shows the samples M4 leaves out.
bool KSPlotLineReducible(const TKSPlotStyle& style, const TKSPlotPass& pass, const TKSPlotHooks& hooks);

// PlotChannelData: draws the points in the style's mode, then the point shapes. Lines break at the
// gaps and around points without a position; steps ignore gaps but never join a missing point;
// bars, single points and shapes skip missing points. The last pixel of every line run is set, as
// the canvas leaves a line's end pixel. The canvas state is restored afterwards.
void KSPlotChannelData(TDKCanvas& canvas, const TKSPlotStyle& style, const TKSPlotPass& pass,
                       const TKSPlotPoints& points, const TKSPlotView& view, TKSPlotScratch& scratch,
                       const TKSPlotHooks& hooks = {});

// CustomLegendDraw: the channel's sample symbol at (x, y), a 13 x 3 bar (none in cmPoint) and,
// when points are visible, the point shape centred on (x + 6, y) with half-size 3.
void KSCustomLegendDraw(TDKCanvas& canvas, const TKSPlotStyle& style, int32_t x, int32_t y);
