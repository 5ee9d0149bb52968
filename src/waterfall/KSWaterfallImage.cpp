/*
 * Keeps a ring of coloured lines in step with the geometry and the history's scrolling, and paints
 * it scaled into a Qt image. SetGeometry reallocates only when the size changes, Scroll moves
 * Head, and FillBackground blanks the lines with no buffer. Draw builds one offset table per
 * screen axis with MapAxis, then copies pixels row by row when vertical or in bands when
 * horizontal. Offsets are taken from Head at Draw time, so a Scroll shows on the next paint
 * without moving any pixel.
 */
#include "KSWaterfallImage.h"

#include <stdexcept>

bool TKSWaterfallImage::SetGeometry(const TKSWaterfallGeometry& geometry) {
    // Compared before the assignment, against the old geometry; only a size change invalidates the
    // stored colours.
    const bool remake = geometry.Lines != Geometry.Lines || geometry.BufferSize != Geometry.BufferSize;
    Geometry = geometry;
    if (remake) {
        // ORing in 0xFF000000 makes the fill opaque whatever alpha Background carries.
        Pixels.assign(size_t(Geometry.Lines) * Geometry.BufferSize, Geometry.Background | 0xFF000000u);
        Head = 0;
    }
    return remake;
}

TKSWaterfallImage::TColorScale TKSWaterfallImage::ScaleOf(const TKSLevelRange& levels) {
    TColorScale scale;
    scale.Log = levels.Log;
    scale.Lo = levels.Log ? KSSlog(levels.Min) : levels.Min;
    scale.Hi = levels.Log ? KSSlog(levels.Max) : levels.Max;
    scale.Range = scale.Hi - scale.Lo;
    // A zero range would divide by zero in the colour function: with Min = Max = 5, Lo = Hi = 5,
    // Range becomes 1 and every value maps to 0.
    if (scale.Range == 0.0)
        scale.Range = 1.0;
    return scale;
}

void TKSWaterfallImage::Scroll(uint32_t shift) {
    if (Geometry.Lines != 0)
        Head = uint32_t((uint64_t(Head) + shift) % Geometry.Lines);
}

void TKSWaterfallImage::FillBackground(uint32_t count) {
    if (Pixels.empty())
        return;
    // A count at or past Lines fills nothing.
    for (uint32_t i = count; i < Geometry.Lines; ++i) {
        TAlphaColor* line = LineAt(i);
        std::fill(line, line + Geometry.BufferSize, Geometry.Background | 0xFF000000u);
    }
}

int64_t TKSWaterfallImage::BufferOffset(int64_t imageLine) const {
    const int64_t buffer = Geometry.Reversed ? Geometry.Lines - 1 - imageLine : imageLine;
    return (Head + buffer) % Geometry.Lines * Geometry.BufferSize;
}

int64_t TKSWaterfallImage::SampleOffset(int64_t imagePixel) const {
    // Horizontal images put sample 0 at the bottom, so image pixel 0 (the top) is sample
    // BufferSize − 1.
    return Geometry.Vertical ? imagePixel : Geometry.BufferSize - 1 - imagePixel;
}

void TKSWaterfallImage::MapAxis(std::vector<int64_t>& offsets, int32_t pixels, double lo, double hi,
                                bool bufferAxis) const {
    const double extent = bufferAxis ? Geometry.Lines : Geometry.BufferSize;
    // The sample axis runs upward when horizontal; the buffer axis runs backward when reversed.
    const bool flipped = bufferAxis ? Geometry.Reversed : !Geometry.Vertical;
    const double span = hi - lo;
    const double factor = pixels / span;
    const double middle = lo + span / 2;
    // The window's middle in image coordinates; a flipped axis mirrors it about the extent.
    const double centre = flipped ? extent - middle - 0.5 : middle + 0.5;
    offsets.resize(size_t(pixels));
    for (int32_t p = 0; p < pixels; ++p) {
        const double at = centre + (p + 0.5 - pixels / 2.0) / factor;
        // Written as a negation so that a NaN position also yields -1; for positions of 0 or more
        // the cast truncates, which is the floor.
        if (!(at >= 0.0 && at < extent))
            offsets[p] = -1;
        else
            offsets[p] = bufferAxis ? BufferOffset(int64_t(at)) : SampleOffset(int64_t(at));
    }
}

void TKSWaterfallImage::Draw(QImage& target, const TRect& view, const TKSWaterfallWindow& window) {
    if (Pixels.empty() || view.IsEmpty())
        return;
    const QImage::Format format = target.format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32 &&
        format != QImage::Format_RGB32)
        throw std::invalid_argument("TKSWaterfallImage::Draw: the target must be a 32-bit (A)RGB image");
    const bool vertical = Geometry.Vertical;
    // Vertical: columns run along the samples and rows along the buffers; horizontal swaps both.
    MapAxis(Columns, view.Width(), vertical ? window.SampleLo : window.BufferLo,
            vertical ? window.SampleHi : window.BufferHi, !vertical);
    MapAxis(Rows, view.Height(), vertical ? window.BufferLo : window.SampleLo,
            vertical ? window.BufferHi : window.SampleHi, vertical);
    // Rows and Columns are indexed from view's corner, so the clip must stay inside view as the
    // intersection guarantees.
    const TRect clip = view.Intersect({0, 0, target.width(), target.height()});
    if (vertical)
        DrawRows(target, view, clip);
    else
        DrawBands(target, view, clip);
}

// A vertical image runs along the target's rows: each row reads one stored line left to right.
void TKSWaterfallImage::DrawRows(QImage& target, const TRect& view, const TRect& clip) const {
    for (int32_t y = clip.Top; y < clip.Bottom; ++y) {
        // A row entry is a whole line's offset and a column entry a sample offset, so
        // source[column] adds the two.
        const int64_t row = Rows[size_t(y - view.Top)];
        if (row < 0)
            continue;
        const TAlphaColor* source = Pixels.data() + row;
        auto* line = reinterpret_cast<TAlphaColor*>(target.scanLine(y));
        for (int32_t x = clip.Left; x < clip.Right; ++x) {
            const int64_t column = Columns[size_t(x - view.Left)];
            if (column >= 0)
                line[x] = source[column];
        }
    }
}

// A horizontal image stores a column's samples together and neighbouring columns a whole line
// apart, so a target row would touch a new cache line at every pixel. A band of rows is walked
// column by column instead: each column reads a few neighbouring samples of one stored line.
void TKSWaterfallImage::DrawBands(QImage& target, const TRect& view, const TRect& clip) const {
    // Only rows that fall inside the image are gathered, so a band may hold fewer than 16.
    constexpr int32_t Band = 16;
    TAlphaColor* lines[Band];
    int64_t rows[Band];
    for (int32_t top = clip.Top; top < clip.Bottom; top += Band) {
        int32_t count = 0;
        for (int32_t y = top; y < std::min(top + Band, clip.Bottom); ++y)
            if (const int64_t row = Rows[size_t(y - view.Top)]; row >= 0) {
                lines[count] = reinterpret_cast<TAlphaColor*>(target.scanLine(y));
                rows[count++] = row;
            }
        for (int32_t x = clip.Left; x < clip.Right; ++x) {
            const int64_t column = Columns[size_t(x - view.Left)];
            if (column < 0)
                continue;
            // Here the columns carry the buffer (line) offsets and the rows the sample offsets.
            const TAlphaColor* source = Pixels.data() + column;
            for (int32_t i = 0; i < count; ++i)
                lines[i][x] = source[rows[i]];
        }
    }
}
