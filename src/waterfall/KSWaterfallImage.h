#pragma once
// The waterfall's off-screen image: one pixel per (buffer, sample), each buffer coloured once into
// its line, scaled into the data view with nearest-neighbour sampling on every paint.
//
// Layout: a ring of lines, one per buffer, each line holding its samples contiguously (sample 0
// first) in either orientation, so colouring is a plain loop over contiguous memory. A new buffer
// takes the line of the one that left (Scroll moves the ring's start), so adding a buffer costs its
// own size, never the history's. Draw maps every destination column and row through the ring once,
// which shows exactly the picture a whole image moved line by line would show.
//
// Image coordinates follow the waterfall's orientation table. Horizontal (Vertical false): buffer i
// (0 = oldest) is column i, or column Lines − 1 − i when Reversed; sample j is row size − 1 − j
// (sample 0 at the bottom). Vertical: buffer i is row i from the top, or row Lines − 1 − i when
// Reversed; sample j is column j.
//
// Thread contract: not locked. The data view colours lines under the display's data section and
// draws on the paint thread.

#include "DKTypes.h"
#include "KSBuffers.h"
#include "axes/KSAxisMath.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

struct TKSWaterfallGeometry {
    uint32_t Lines = 0;                   // buffers the image holds (XAxis.Samples)
    uint32_t BufferSize = 0;              // samples per buffer
    bool Vertical = false;                // a buffer is a row; else a column
    bool Reversed = false;                // the newest buffer at the left (the top when vertical)
    TAlphaColor Background = 0xFF000000u; // of lines with no buffer, drawn opaque
    friend bool operator==(const TKSWaterfallGeometry&, const TKSWaterfallGeometry&) = default;
};

// The levels a colouring pass maps onto the colour function: Min … Max, on the signed logarithm
// with Log.
struct TKSLevelRange {
    double Min = 0.0;
    double Max = 1.0;
    bool Log = false;
};

// The visible windows as the axes give them: buffer and sample positions, fractions allowed.
struct TKSWaterfallWindow {
    double BufferLo = 0.0;
    double BufferHi = 0.0;
    double SampleLo = 0.0;
    double SampleHi = 0.0;
};

class TKSWaterfallImage {
public:
    // Re-makes the image, every line the background, when Lines or BufferSize change, and answers
    // true: the caller colours every buffer again. Orientation, direction and background only change
    // how lines are drawn and filled, so the lines keep their colours.
    bool SetGeometry(const TKSWaterfallGeometry& geometry);
    const TKSWaterfallGeometry& GetGeometry() const { return Geometry; }

    // Colours history buffers start … count − 1 into their lines (count at most Lines): values
    // clamped to the levels, values that are not numbers taking the lowest level, then
    // colorFunc(value − lowest level, level range) with a zero range counted as 1. A buffer shorter
    // than BufferSize leaves the rest of its line at the lowest level's colour.
    //
    // history: a random-access range of IKSRealBuffer (oldest first). colorFunc: (value, range) →
    // TAlphaColor. It is a template parameter so that the call inlines into the per-sample loop; a
    // caller that hands over a virtual function pays one indirect call per sample.
    template <class THistory, class TColorFunc>
    void Populate(uint32_t start, const THistory& history, const TKSLevelRange& levels, TColorFunc colorFunc);

    // The content moves shift lines toward the old end: the lines of the oldest shift buffers
    // become the newest lines, to be coloured or filled next.
    void Scroll(uint32_t shift);

    // Lines count … Lines − 1, which hold no buffer, take the background.
    void FillBackground(uint32_t count);

    // Scales the visible windows of the image into `view` of target (a 32-bit RGB or ARGB image;
    // `view` in its pixels): the image coordinate of each window's centre sits at the view's centre,
    // and destination pixel (px, py) of the view shows the image pixel that holds
    // (cx + (px + 0.5 − W / 2) / fx, cy + (py + 0.5 − H / 2) / fy) with fx = W / x-span and
    // fy = H / y-span. Pixels that fall outside the image, or outside target, are left as they are.
    void Draw(QImage& target, const TRect& view, const TKSWaterfallWindow& window);

private:
    struct TColorScale {
        double Lo = 0.0;
        double Hi = 0.0;
        double Range = 1.0;
        bool Log = false;
    };
    static TColorScale ScaleOf(const TKSLevelRange& levels);
    // Min when v < min or v is not a number, max when v > max.
    static double Clamp(double v, double lo, double hi) { return v > hi ? hi : (v >= lo ? v : lo); }

    TAlphaColor* LineAt(uint32_t line) {
        return Pixels.data() + size_t((Head + line) % Geometry.Lines) * Geometry.BufferSize;
    }
    template <class TColorFunc>
    void ColorLine(uint32_t line, const TKSRealBuffer& buffer, const TColorScale& scale,
                   TColorFunc& colorFunc);
    // For each of `pixels` destination pixels along one screen axis: the offset into Pixels of the
    // image pixel it shows along that axis, or -1 outside the image.
    void MapAxis(std::vector<int64_t>& offsets, int32_t pixels, double lo, double hi, bool bufferAxis) const;
    int64_t BufferOffset(int64_t imageLine) const;
    void DrawRows(QImage& target, const TRect& view, const TRect& clip) const;
    void DrawBands(QImage& target, const TRect& view, const TRect& clip) const;
    int64_t SampleOffset(int64_t imagePixel) const;

    TKSWaterfallGeometry Geometry;
    std::vector<TAlphaColor> Pixels; // Lines × BufferSize, line by line
    uint32_t Head = 0;               // the ring slot of buffer 0
    std::vector<int64_t> Columns;    // Draw's offsets, kept so painting allocates nothing
    std::vector<int64_t> Rows;
};

template <class THistory, class TColorFunc>
void TKSWaterfallImage::Populate(uint32_t start, const THistory& history, const TKSLevelRange& levels,
                                 TColorFunc colorFunc) {
    if (Pixels.empty())
        return;
    const TColorScale scale = ScaleOf(levels);
    const auto count = uint32_t(std::min<size_t>(std::size(history), Geometry.Lines));
    for (uint32_t i = start; i < count; ++i)
        ColorLine(i, *history[i], scale, colorFunc);
}

template <class TColorFunc>
void TKSWaterfallImage::ColorLine(uint32_t line, const TKSRealBuffer& buffer, const TColorScale& scale,
                                  TColorFunc& colorFunc) {
    TAlphaColor* out = LineAt(line);
    const double* in = buffer.GetRead();
    const uint32_t n = std::min(buffer.GetCount(), Geometry.BufferSize);
    const double lo = scale.Lo;
    const double hi = scale.Hi;
    const double range = scale.Range;
    if (scale.Log)
        for (uint32_t j = 0; j < n; ++j)
            out[j] = colorFunc(Clamp(KSSlog(in[j]), lo, hi) - lo, range);
    else
        for (uint32_t j = 0; j < n; ++j)
            out[j] = colorFunc(Clamp(in[j], lo, hi) - lo, range);
    std::fill(out + n, out + Geometry.BufferSize, colorFunc(0.0, range));
}
