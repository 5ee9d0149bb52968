#include "leveldisplay/KSLevelColors.h"
#include "waterfall/KSWaterfallImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <random>

namespace {

constexpr TAlphaColor Background = 0xFF203040u;
constexpr TAlphaColor Untouched = 0xFF123456u;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

IKSRealBuffer Buffer(std::vector<double> values) {
    return std::make_shared<TKSRealBuffer>(values.data(), uint32_t(values.size()));
}

// A colour that names the value it was given (hundredths), so pixels show what was coloured.
TAlphaColor ValueColor(double value, double) {
    return 0xFF000000u | uint32_t(std::lround(value * 100.0));
}

TAlphaColor Palette(double value, double range) {
    return KSDefaultPaletteColor(value, range);
}

// The history and the drawn state a data view keeps, and the start and shift of each update.
struct TStream {
    explicit TStream(uint32_t lines) : Lines(lines) {}
    void Add(const IKSRealBuffer& buffer) {
        History.push_back(buffer);
        if (History.size() > Lines)
            History.pop_front();
        ++NewCount;
    }
    struct TUpdate {
        uint32_t Start = 0;
        uint32_t Shift = 0;
    };
    TUpdate Next(bool recolourAll) {
        TUpdate update;
        const auto count = uint32_t(History.size());
        if (!recolourAll && NewCount < Lines) {
            update.Start = count > NewCount ? count - NewCount : 0;
            if (Drawn + NewCount > Lines)
                update.Shift = Drawn + NewCount - Lines;
        }
        NewCount = 0;
        Drawn = count;
        return update;
    }
    uint32_t Lines;
    std::deque<IKSRealBuffer> History;
    uint32_t NewCount = 0;
    uint32_t Drawn = 0;
};

// One update of the ring image, as a data view makes it.
template <class TColorFunc>
void Update(TKSWaterfallImage& image, const TStream& stream, TStream::TUpdate update,
            const TKSLevelRange& levels, TColorFunc colorFunc) {
    image.Scroll(update.Shift);
    image.Populate(update.Start, stream.History, levels, colorFunc);
    image.FillBackground(uint32_t(stream.History.size()));
}

// The image drawn one image pixel per target pixel, in the orientation table's layout.
QImage Snapshot(TKSWaterfallImage& image) {
    const TKSWaterfallGeometry& g = image.GetGeometry();
    const int32_t w = int32_t(g.Vertical ? g.BufferSize : g.Lines);
    const int32_t h = int32_t(g.Vertical ? g.Lines : g.BufferSize);
    QImage target(w, h, QImage::Format_ARGB32_Premultiplied);
    target.fill(Untouched);
    image.Draw(target, {0, 0, w, h}, {-0.5, g.Lines - 0.5, -0.5, g.BufferSize - 0.5});
    return target;
}

TKSWaterfallImage MakeImage(uint32_t lines, uint32_t size, bool vertical, bool reversed) {
    TKSWaterfallImage image;
    image.SetGeometry({lines, size, vertical, reversed, Background});
    return image;
}

// Column x from the bottom up: sample 0 first.
std::vector<TAlphaColor> Column(const QImage& image, int x) {
    std::vector<TAlphaColor> column;
    for (int y = image.height() - 1; y >= 0; --y)
        column.push_back(image.pixel(x, y));
    return column;
}

std::vector<TAlphaColor> Colors(std::vector<double> values) {
    std::vector<TAlphaColor> colors;
    for (double v : values)
        colors.push_back(ValueColor(v, 1.0));
    return colors;
}

TEST(WaterfallImage, NewBuffersPushTheOldestOutOfAHorizontalImage) {
    TKSWaterfallImage image = MakeImage(4, 3, false, false);
    TStream stream(4);
    const TKSLevelRange levels{0.0, 100.0, false};
    for (double first : {1.0, 11.0, 21.0}) // A, B, C
        stream.Add(Buffer({first, first + 1, first + 2}));
    Update(image, stream, stream.Next(true), levels, ValueColor);
    QImage shown = Snapshot(image);
    EXPECT_EQ(Column(shown, 0), Colors({1, 2, 3}));
    EXPECT_EQ(Column(shown, 2), Colors({21, 22, 23}));
    EXPECT_EQ(Column(shown, 3), std::vector<TAlphaColor>(3, Background));

    stream.Add(Buffer({31, 32, 33})); // D
    stream.Add(Buffer({41, 42, 43})); // E
    const TStream::TUpdate update = stream.Next(false);
    EXPECT_EQ(update.Shift, 1u);
    Update(image, stream, update, levels, ValueColor);
    shown = Snapshot(image);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Column(shown, x), Colors({11.0 + 10 * x, 12.0 + 10 * x, 13.0 + 10 * x})) << "column " << x;
}

// Two buffers of three samples in four lines, in every orientation and direction: where buffer i's
// sample j lands, and the lines that hold no buffer.
TEST(WaterfallImage, OrientationAndDirectionPlaceBuffersAndSamples) {
    const struct {
        bool vertical;
        bool reversed;
        int x0, y0;   // buffer 0, sample 0
        int x1, y1;   // buffer 1, sample 2
        int xBg, yBg; // a pixel of a line with no buffer
    } cases[] = {
        {false, false, 0, 2, 1, 0, 3, 1}, // sample 0 at the bottom, newest to the right
        {false, true, 3, 2, 2, 0, 0, 1},  // newest at the left
        {true, false, 0, 0, 2, 1, 1, 3},  // sample 0 at the left, newest below
        {true, true, 0, 3, 2, 2, 1, 0},   // newest at the top
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << " reversed " << c.reversed);
        TKSWaterfallImage image = MakeImage(4, 3, c.vertical, c.reversed);
        TStream stream(4);
        stream.Add(Buffer({1, 2, 3}));
        stream.Add(Buffer({11, 12, 13}));
        Update(image, stream, stream.Next(true), {0.0, 100.0, false}, ValueColor);
        const QImage shown = Snapshot(image);
        EXPECT_EQ(shown.pixel(c.x0, c.y0), ValueColor(1, 1));
        EXPECT_EQ(shown.pixel(c.x1, c.y1), ValueColor(13, 1));
        EXPECT_EQ(shown.pixel(c.xBg, c.yBg), Background);
    }
}

// Values outside the levels take the end colours; values that are not numbers take the lowest;
// a buffer shorter than the image's lines is finished at the lowest colour.
TEST(WaterfallImage, ColouringClampsToTheLevels) {
    const struct {
        const char* name;
        TKSLevelRange levels;
        std::vector<double> values;
        std::vector<double> coloured; // what the colour function was given, per sample
        double range;
    } cases[] = {
        {"linear", {10.0, 20.0, false}, {NaN, 5.0, 25.0, 15.0, 10.0}, {0, 0, 10, 5, 0}, 10.0},
        {"log", {0.0, 99.0, true}, {NaN, -5.0, 999.0, 9.0}, {0, 0, 2, 1, 0}, 2.0},
        {"zero range", {5.0, 5.0, false}, {5.0, 7.0, 3.0, 5.0, 5.0}, {0, 0, 0, 0, 0}, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKSWaterfallImage image = MakeImage(2, 5, true, false);
        TStream stream(2);
        stream.Add(Buffer(c.values));
        std::vector<double> ranges;
        Update(image, stream, stream.Next(true), c.levels, [&](double value, double range) {
            ranges.push_back(range);
            return ValueColor(value, range);
        });
        const QImage shown = Snapshot(image);
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(shown.pixel(j, 0), ValueColor(c.coloured[j], 1)) << "sample " << j;
        EXPECT_EQ(ranges, std::vector<double>(ranges.size(), c.range));
    }
}

// The image as the text builds it: a whole image in the orientation table's layout, shifted by a
// byte move, coloured line by line and scaled pixel by pixel through the nearest-neighbour mapping.
class TReferenceImage {
public:
    explicit TReferenceImage(const TKSWaterfallGeometry& g)
        : G(g), Width(g.Vertical ? g.BufferSize : g.Lines), Height(g.Vertical ? g.Lines : g.BufferSize),
          Pixels(size_t(Width) * Height, Background) {}

    void Shift(uint32_t shift) {
        if (shift == 0)
            return;
        const size_t move = size_t(shift) * (G.Vertical ? Width : 1);
        const size_t bytes = (Pixels.size() - move) * sizeof(TAlphaColor);
        if (G.Reversed)
            std::memmove(Pixels.data() + move, Pixels.data(), bytes);
        else
            std::memmove(Pixels.data(), Pixels.data() + move, bytes);
    }
    void Populate(uint32_t start, const std::deque<IKSRealBuffer>& history, const TKSLevelRange& levels) {
        const double lo = levels.Log ? KSSlog(levels.Min) : levels.Min;
        const double hi = levels.Log ? KSSlog(levels.Max) : levels.Max;
        const double range = hi - lo == 0.0 ? 1.0 : hi - lo;
        for (uint32_t i = start; i < history.size(); ++i)
            for (uint32_t j = 0; j < G.BufferSize; ++j) {
                const double d = levels.Log ? KSSlog(history[i]->GetItem(j)) : history[i]->GetItem(j);
                const double v = std::isnan(d) || d < lo ? lo : (d > hi ? hi : d);
                At(i, j) = KSDefaultPaletteColor(v - lo, range);
            }
    }
    void Fill(uint32_t count) {
        for (uint32_t i = count; i < G.Lines; ++i)
            for (uint32_t j = 0; j < G.BufferSize; ++j)
                At(i, j) = Background;
    }
    void Draw(QImage& target, const TRect& view, const TKSWaterfallWindow& w) const {
        const bool v = G.Vertical;
        const double xLo = v ? w.SampleLo : w.BufferLo, xSpan = (v ? w.SampleHi : w.BufferHi) - xLo;
        const double yLo = v ? w.BufferLo : w.SampleLo, ySpan = (v ? w.BufferHi : w.SampleHi) - yLo;
        const bool xFlipped = !v && G.Reversed;
        const bool yFlipped = v ? G.Reversed : true;
        const double cx = Coordinate(xLo + xSpan / 2, Width, xFlipped);
        const double cy = Coordinate(yLo + ySpan / 2, Height, yFlipped);
        const double fx = view.Width() / xSpan, fy = view.Height() / ySpan;
        for (int32_t py = 0; py < view.Height(); ++py)
            for (int32_t px = 0; px < view.Width(); ++px) {
                const double ix = std::floor(cx + (px + 0.5 - view.Width() / 2.0) / fx);
                const double iy = std::floor(cy + (py + 0.5 - view.Height() / 2.0) / fy);
                const int32_t tx = view.Left + px, ty = view.Top + py;
                if (ix >= 0 && ix < Width && iy >= 0 && iy < Height && tx >= 0 && tx < target.width() &&
                    ty >= 0 && ty < target.height())
                    target.setPixel(tx, ty, Pixels[size_t(iy) * Width + size_t(ix)]);
            }
    }

private:
    static double Coordinate(double v, uint32_t n, bool flipped) { return flipped ? n - v - 0.5 : v + 0.5; }
    TAlphaColor& At(uint32_t buffer, uint32_t sample) {
        const uint32_t line = G.Reversed ? G.Lines - 1 - buffer : buffer;
        const uint32_t x = G.Vertical ? sample : line;
        const uint32_t y = G.Vertical ? line : G.BufferSize - 1 - sample;
        return Pixels[size_t(y) * Width + x];
    }

    TKSWaterfallGeometry G;
    uint32_t Width;
    uint32_t Height;
    std::vector<TAlphaColor> Pixels;
};

struct TDrawCase {
    TRect View;
    int32_t TargetWidth, TargetHeight;
};

// Both images drawn into equal targets, for every view and window; compared whole.
void ExpectSameDrawing(TKSWaterfallImage& ring, const TReferenceImage& reference) {
    const TKSWaterfallGeometry& g = ring.GetGeometry();
    const double lines = g.Lines, size = g.BufferSize;
    const TKSWaterfallWindow windows[] = {
        {0.0, lines - 1, 0.0, size - 1},   // the axes' whole window
        {1.3, 3.7, 0.6, 4.2},              // zoomed, off the pixel grid
        {-2.0, lines + 1, -1.5, size + 3}, // beyond the image: untouched pixels around it
        {2.0, 2.0, 0.25, 3.0},             // one buffer wide
    };
    const TDrawCase draws[] = {
        {{0, 0, 13, 7}, 13, 7},   // fewer pixels than the image has, or about as many
        {{3, 2, 43, 33}, 50, 40}, // enlarged, inside a larger target
        {{-4, 5, 6, 65}, 8, 60},  // tall and narrow, hanging over the target's edges
    };
    for (const TKSWaterfallWindow& window : windows)
        for (const TDrawCase& d : draws) {
            QImage expected(d.TargetWidth, d.TargetHeight, QImage::Format_ARGB32_Premultiplied);
            expected.fill(Untouched);
            QImage actual = expected.copy();
            reference.Draw(expected, d.View, window);
            ring.Draw(actual, d.View, window);
            ASSERT_EQ(actual, expected)
                << "window " << window.BufferLo << ".." << window.BufferHi << " x " << window.SampleLo << ".."
                << window.SampleHi << ", view " << d.View.Width() << " x " << d.View.Height();
        }
}

// On random data arriving in bursts of random length, with the levels sometimes changing (a full
// recolour), the ring draws exactly what the shifted whole image draws; and switching the direction
// or the orientation needs no recolouring of the ring.
TEST(WaterfallImage, RingDrawsWhatTheShiftedImageDraws) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-1.0, 11.0);
    std::uniform_int_distribution<int> percent(0, 99);
    for (const TKSWaterfallGeometry shape : {TKSWaterfallGeometry{5, 6}, TKSWaterfallGeometry{7, 9}})
        for (bool vertical : {false, true})
            for (bool reversed : {false, true}) {
                SCOPED_TRACE(testing::Message() << shape.Lines << " lines of " << shape.BufferSize
                                                << ", vertical " << vertical << ", reversed " << reversed);
                const TKSWaterfallGeometry g{shape.Lines, shape.BufferSize, vertical, reversed, Background};
                TKSWaterfallImage ring;
                ring.SetGeometry(g);
                TReferenceImage reference(g);
                TStream stream(g.Lines);
                TKSLevelRange levels{0.0, 10.0, false};
                std::uniform_int_distribution<uint32_t> burst(1, g.Lines + 1);
                for (int step = 0; step < 24; ++step) {
                    for (uint32_t n = burst(random); n > 0; --n) {
                        std::vector<double> values(g.BufferSize);
                        for (double& v : values)
                            v = percent(random) < 5 ? NaN : value(random);
                        stream.Add(Buffer(values));
                    }
                    const bool recolourAll = step == 0 || percent(random) < 20;
                    if (recolourAll && step > 0)
                        levels = {value(random) - 2.0, value(random) + 10.0, percent(random) < 50};
                    const TStream::TUpdate update = stream.Next(recolourAll);
                    Update(ring, stream, update, levels, Palette);
                    reference.Shift(update.Shift);
                    reference.Populate(update.Start, stream.History, levels);
                    reference.Fill(uint32_t(stream.History.size()));
                    SCOPED_TRACE(testing::Message() << "step " << step);
                    ExpectSameDrawing(ring, reference);
                }
                for (const TKSWaterfallGeometry other :
                     {TKSWaterfallGeometry{g.Lines, g.BufferSize, vertical, !reversed, Background},
                      TKSWaterfallGeometry{g.Lines, g.BufferSize, !vertical, reversed, Background}}) {
                    EXPECT_FALSE(ring.SetGeometry(other));
                    TReferenceImage rebuilt(other);
                    rebuilt.Populate(0, stream.History, levels);
                    rebuilt.Fill(uint32_t(stream.History.size()));
                    ExpectSameDrawing(ring, rebuilt);
                }
            }
}

TEST(WaterfallImage, ANewSizeStartsOverInTheBackground) {
    TKSWaterfallImage image = MakeImage(3, 2, false, false);
    TStream stream(3);
    stream.Add(Buffer({1, 2}));
    Update(image, stream, stream.Next(true), {0.0, 10.0, false}, ValueColor);
    EXPECT_TRUE(image.SetGeometry({3, 4, false, false, Background}));
    const QImage shown = Snapshot(image);
    EXPECT_EQ(shown, [&] {
        QImage all(3, 4, QImage::Format_ARGB32_Premultiplied);
        all.fill(Background);
        return all;
    }());
}

TEST(WaterfallImage, DrawRefusesTargetsOfOtherPixelFormats) {
    TKSWaterfallImage image = MakeImage(2, 2, false, false);
    QImage target(4, 4, QImage::Format_RGB16);
    EXPECT_THROW(image.Draw(target, {0, 0, 4, 4}, {0, 1, 0, 1}), std::invalid_argument);
}

} // namespace
