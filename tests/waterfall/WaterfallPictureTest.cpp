// The data view's picture of a buffer history: new buffers coloured once as the image moves along,
// every line again when the levels change, compared with the image coloured whole from the same
// history.
#include "leveldisplay/KSLevelColors.h"
#include "waterfall/KSWaterfallPicture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// A fill colour that no draw produces, so any pixel still holding it after a draw was left
// unwritten by that draw.
constexpr TAlphaColor Untouched = 0xFF123456u;

// The picture and the expected image both colour through this one function, so any difference
// between them comes from which lines were coloured, not from the colours.
TAlphaColor Palette(double value, double range) {
    return KSDefaultPaletteColor(value, range);
}

IKSRealBuffer Buffer(std::vector<double> values) {
    return std::make_shared<TKSRealBuffer>(values.data(), uint32_t(values.size()));
}

// The image one image pixel per target pixel, in the orientation table's layout.
QImage Snapshot(const TKSWaterfallGeometry& g,
                const std::function<void(QImage&, const TRect&, const TKSWaterfallWindow&)>& draw) {
    // Horizontal puts lines along x and samples along y, and vertical swaps them. A history of 4
    // lines of 3 samples gives a 4 × 3 image when horizontal and 3 × 4 when vertical.
    const int32_t w = int32_t(g.Vertical ? g.BufferSize : g.Lines);
    const int32_t h = int32_t(g.Vertical ? g.Lines : g.BufferSize);
    QImage target(w, h, QImage::Format_ARGB32_Premultiplied);
    target.fill(Untouched);
    // Each window runs from -0.5 to count - 0.5, so every line and sample sits at a pixel centre.
    // With 4 lines the window spans -0.5 ... 3.5, four units over four pixels.
    draw(target, {0, 0, w, h}, {-0.5, g.Lines - 0.5, -0.5, g.BufferSize - 0.5});
    return target;
}

// What the picture should show: the whole history coloured into a fresh image.
QImage Expected(TKSWaterfallBuffers& buffers, const TKSWaterfallLook& look) {
    // The history, the running levels and the buffer count are all read under the buffers' data
    // lock, so they describe the same state.
    TPWCriticalSectionLock data(buffers.GetDataSection());
    const TKSWaterfallLevelSettings& s = look.Levels;
    // The levels come from the running minimum and maximum when autoscaling, or from the fixed
    // axis ends otherwise, in the same way the picture chooses them.
    const TKSLevelRange levels{buffers.GetCurrentMinLevel(s.Autoscale, s.AxisMin),
                               buffers.GetCurrentMaxLevel(s.Autoscale, s.AxisMax), s.Log};
    TKSWaterfallImage image;
    image.SetGeometry({uint32_t(buffers.GetCapacity()), uint32_t(buffers.GetBufferSize()), look.Vertical,
                       look.Reversed, look.Background});
    image.Populate(0, buffers.GetHistory(), levels, Palette);
    // Lines past the stored buffers take the background colour; with three buffers in a history of
    // four that is the fourth column.
    image.FillBackground(uint32_t(buffers.GetBuffersCount()));
    return Snapshot(image.GetGeometry(),
                    [&](QImage& t, const TRect& v, const TKSWaterfallWindow& w) { image.Draw(t, v, w); });
}

// Uses the picture's own geometry, so a picture left at an old capacity or orientation gives a
// differently sized image and fails the comparison.
QImage Shown(TKSWaterfallPicture& picture) {
    return Snapshot(picture.GetImage().GetGeometry(),
                    [&](QImage& t, const TRect& v, const TKSWaterfallWindow& w) { picture.Draw(t, v, w); });
}

} // namespace

TEST(WaterfallPicture, NewBuffersMoveTheImageAlong) {
    TKSWaterfallBuffers buffers({}, 4);
    TKSWaterfallPicture picture;
    // Horizontal, not reversed, with fixed (not autoscaled) linear levels 0 ... 100.
    const TKSWaterfallLook look{false, false, 0xFF203040u, {false, 0.0, 100.0, false}};
    // With no buffers there is nothing to colour, so Update reports no picture and Draw leaves the
    // target as it was.
    EXPECT_FALSE(picture.Update(buffers, look, Palette).HasPicture);
    QImage untouched(4, 4, QImage::Format_ARGB32_Premultiplied);
    untouched.fill(Untouched);
    picture.Draw(untouched, {0, 0, 4, 4}, {0, 3, 0, 3});
    EXPECT_EQ(untouched.pixel(1, 1), Untouched) << "nothing drawn before the first buffer";

    // A, B and C hold 1–3, 11–13 and 21–23, filling three of the four lines.
    for (double first : {1.0, 11.0, 21.0}) // A, B, C
        buffers.AddBuffer(Buffer({first, first + 1, first + 2}));
    // Added buffers reach the history only after this call, so it precedes every Update.
    buffers.UpdateIntBuffers();
    EXPECT_TRUE(picture.Update(buffers, look, Palette).HasPicture);
    EXPECT_EQ(Shown(picture), Expected(buffers, look));
    EXPECT_EQ(Shown(picture).pixel(3, 0), 0xFF203040u) << "the fourth column holds no buffer";

    buffers.AddBuffer(Buffer({31, 32, 33})); // D
    buffers.AddBuffer(Buffer({41, 42, 43})); // E
    buffers.UpdateIntBuffers();
    // D fills the fourth line and E pushes A out, so the image moves along by exactly one line;
    // all four lines are then drawn.
    EXPECT_EQ(picture.Update(buffers, look, Palette).Shift, 1u);
    EXPECT_EQ(picture.GetDrawnCount(), 4u);
    EXPECT_EQ(Shown(picture), Expected(buffers, look));
}

// Random runs of buffers between paints, with level, scale, look, capacity and history changes:
// after every paint the picture is the history coloured whole.
TEST(WaterfallPicture, IncrementalUpdatesShowWhatAWholeColouringShows) {
    // A fixed seed makes any failing paint repeat at the same index.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-50.0, 150.0);
    const auto chance = [&](int percent) { return int(random() % 100) < percent; };
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        TKSWaterfallBuffers buffers({}, 7);
        TKSWaterfallPicture picture;
        TKSWaterfallLook look{vertical, false, 0xFF000080u, {}};
        for (int paint = 0; paint < 400; ++paint) {
            SCOPED_TRACE(paint);
            // Between 0 and 10 buffers per paint; zero gives paints with nothing new to colour.
            for (int n = int(random() % 11); n > 0; --n) {
                std::vector<double> samples(5);
                for (double& v : samples)
                    v = value(random);
                buffers.AddBuffer(Buffer(samples));
            }
            buffers.UpdateIntBuffers();
            // Replaces one stored line in place, so the picture must recolour it even though no
            // line was added and nothing moved.
            if (chance(10) && buffers.GetBuffersCount() > 0)
                buffers.SetBuffer(uint32_t(random() % uint32_t(buffers.GetBuffersCount())),
                                  Buffer({value(random), value(random), value(random), value(random), 0.0}));
            if (chance(10))
                look.Levels = {chance(50), value(random), 100.0 + value(random), chance(30)};
            if (chance(10))
                look.Reversed = !look.Reversed;
            if (chance(5))
                buffers.SetCapacity(3 + int32_t(random() % 8));
            if (chance(3)) {
                // The history and the picture are emptied together, so the picture starts again
                // from nothing.
                buffers.Clear();
                picture.Reset();
            }
            picture.Update(buffers, look, Palette);
            // An empty history gives nothing to compare against.
            if (buffers.GetBuffersCount() > 0) {
                ASSERT_EQ(Shown(picture), Expected(buffers, look));
            }
        }
    }
}
