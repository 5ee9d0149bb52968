/*
 * Pixel-level checks of how a 200 x 100 scope paints: the background and the data view's green
 * one-pixel border, and reuse of the off-screen bitmap. They also cover renderings into images
 * that leave the screen layout pending, the rubber band, compositing into a raw host buffer,
 * host-sized drawing, drawing at a layer offset and the focus frame. The fixture's control colour
 * 0xFF102030 marks the background fill in each probe.
 */
#include "DisplayFixture.h"

#include "display/KSDisplayPersistent.h"
#include "display/KSDisplayTitle.h"
#include "scope/KSScopeDataView.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A 200 x 100 scope whose title is off, so the data view is the whole plot.
class PaintTest : public ::testing::Test {
protected:
    PaintTest() {
        Scope.SetBounds(0, 0, 200, 100);
        HideSideViews(Scope);
        Scope.GetTitle()->SetVisible(false);
        Scope.SetColor(0xFF102030);
    }
    TKSScope Scope;
};

TEST_F(PaintTest, BackgroundFillAndDataViewBorder) {
    const QImage image = PaintScreen(Scope);
    EXPECT_EQ(PixelAt(image, 100, 50), 0xFF102030u);
    // The border frames the data view's rectangle: columns 0 and 199, rows 0 and 99.
    for (auto [x, y] : {std::pair{0, 50}, {199, 50}, {100, 0}, {100, 99}})
        EXPECT_EQ(PixelAt(image, x, y), 0xFF008000u) << x << "," << y;
    // One pixel in from the edge is already the fill, so the border is exactly one pixel wide.
    EXPECT_EQ(PixelAt(image, 1, 50), 0xFF102030u);

    // With a background of its own and no border, the data view's colour reaches the outer
    // columns.
    Scope.GetDataView()->GetBackground()->SetColor(0xFF404000);
    Scope.GetDataView()->GetBackground()->SetUseControlColor(false);
    Scope.GetDataView()->GetBorder()->SetVisible(false);
    const QImage filled = PaintScreen(Scope);
    EXPECT_EQ(PixelAt(filled, 0, 50), 0xFF404000u);
    EXPECT_EQ(PixelAt(filled, 100, 50), 0xFF404000u);
}

// An unchanged cacheKey and canvas address across paints and RefreshView show the same image is
// reused; only a size change reallocates it.
TEST_F(PaintTest, TheOffScreenImageIsKeptBetweenPaints) {
    PaintScreen(Scope);
    const qint64 key = Scope.GetBitmap().cacheKey();
    const TDKCanvas* canvas = &Scope.GetBitmapCanvas();
    PaintScreen(Scope);
    Scope.RefreshView();
    PaintScreen(Scope);
    EXPECT_EQ(Scope.GetBitmap().cacheKey(), key);
    EXPECT_EQ(&Scope.GetBitmapCanvas(), canvas);
    Scope.SetBounds(0, 0, 120, 90);
    PaintScreen(Scope);
    EXPECT_EQ(Scope.GetBitmap().size(), QSize(120, 90));
}

TEST_F(PaintTest, AnImageRenderingLeavesTheLayoutPendingForTheScreen) {
    PaintScreen(Scope);
    Scope.InvalidateRecalc();
    QImage image = DKMakeBitmap(80, 60);
    // The off-screen image is resized to the 80 x 60 target but the layout stays pending, so the
    // next screen paint lays out at 200 x 100 again and clears the flag.
    Scope.CopyToBitmap(image);
    EXPECT_EQ(Scope.GetBitmap().size(), QSize(80, 60)) << "the off-screen image follows the target";
    EXPECT_TRUE(Scope.GetRecalcPending());
    EXPECT_EQ(PixelAt(image, 40, 30), 0xFF102030u);
    PaintScreen(Scope);
    EXPECT_EQ(Scope.GetBitmap().size(), QSize(200, 100));
    EXPECT_FALSE(Scope.GetRecalcPending());
}

TEST_F(PaintTest, RubberBandOnScreenOnly) {
    Scope.GetDataView()->GetBorder()->SetVisible(false);
    Scope.GetZooming()->SetSelectionColor(0xFFFF00FF);
    // The corners are normalised, and the frame covers (20, 10) to (61, 41) exclusive: (60, 40)
    // lies on it, (61, 40) and the interior (40, 25) do not.
    Scope.GetDataView()->SetSelection(true, {60, 40}, {20, 10}); // corners given right to left
    const QImage screen = PaintScreen(Scope);
    // zmBoth: frame of (20, 10, 61, 41).
    EXPECT_EQ(PixelAt(screen, 20, 10), 0xFFFF00FFu);
    EXPECT_EQ(PixelAt(screen, 60, 40), 0xFFFF00FFu);
    EXPECT_EQ(PixelAt(screen, 40, 40), 0xFFFF00FFu);
    EXPECT_EQ(PixelAt(screen, 61, 40), 0xFF102030u);
    EXPECT_EQ(PixelAt(screen, 40, 25), 0xFF102030u);
    EXPECT_EQ(PixelAt(Render(Scope), 20, 10), 0xFF102030u) << "an image shows no rubber band";

    // In X-only zoom the band spans the plot's height at the selected columns, so (40, 10), inside
    // it, keeps the fill.
    Scope.GetZooming()->SetMode(zmXAxis);
    const QImage xOnly = PaintScreen(Scope);
    EXPECT_EQ(PixelAt(xOnly, 20, 0), 0xFFFF00FFu);
    EXPECT_EQ(PixelAt(xOnly, 60, 98), 0xFFFF00FFu);
    EXPECT_EQ(PixelAt(xOnly, 40, 10), 0xFF102030u);

    // In pan mode the same selection draws no band.
    Scope.SetNavigateMode(nmPan);
    EXPECT_EQ(PixelAt(PaintScreen(Scope), 20, 50), 0xFF102030u) << "no rubber band while panning";
}

TEST_F(PaintTest, IntRenderCompositesOverTheHostAndClips) {
    std::vector<uint32_t> host(50 * 40, 0xFF0000FF);
    Scope.SetBounds(0, 0, 20, 10);
    // The picture is 21 x 11 (one more than the size, the extra column and row transparent).
    // At (-5, -3) its first 5 columns and 3 rows are skipped: the host's corner shows the
    // picture's (5, 3), inside the border, and the border's corner (19, 9) lands on (14, 6).
    Scope.IntRender(-5, -3, 20, 10, host.data(), 50, 40);
    EXPECT_EQ(host[0], 0xFF102030u);
    EXPECT_EQ(host[6 * 50 + 14], 0xFF008000u);
    EXPECT_EQ(host[5 * 50 + 13], 0xFF102030u);
    EXPECT_EQ(host[6 * 50 + 15], 0xFF0000FFu) << "transparent over the host leaves it";
    EXPECT_EQ(host[7 * 50 + 5], 0xFF0000FFu);

    std::fill(host.begin(), host.end(), 0xFF0000FF);
    // Only columns 40..49 and rows 35..39 of the host are written, so the picture's top-left
    // border corner lands at (40, 35) and row 34 stays blue.
    Scope.IntRender(40, 35, 20, 10, host.data(), 50, 40); // only 10 x 5 fit
    EXPECT_EQ(host[35 * 50 + 40], 0xFF008000u) << "the border's corner";
    EXPECT_EQ(host[39 * 50 + 49], 0xFF102030u);
    EXPECT_EQ(host[34 * 50 + 45], 0xFF0000FFu);

    // A half-transparent background blends with the host's colour.
    std::fill(host.begin(), host.end(), 0xFF0000FF);
    // 0x80FF0000 over opaque blue gives an opaque pixel with about half red (128) and half blue
    // (127).
    Scope.SetColor(0x80FF0000);
    Scope.GetDataView()->GetBorder()->SetVisible(false);
    Scope.IntRender(0, 0, 20, 10, host.data(), 50, 40);
    const uint32_t p = host[5 * 50 + 5];
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(int(p & 0xFF), 127, 2);
    EXPECT_TRUE(Scope.GetRecalcPending()) << "the screen lays out again for its own size";
}

// IntDraw lays out for the 40 x 30 it is given, not the 60 x 50 host, so the border sits at
// columns 0 and 39 and column 45 stays white; printing is off afterwards.
TEST_F(PaintTest, IntDrawRendersAtTheHostsSize) {
    QImage host(60, 50, QImage::Format_ARGB32_Premultiplied);
    host.fill(0xFFFFFFFF);
    {
        QPainter painter(&host);
        Scope.IntDraw(painter, 40, 30);
    }
    EXPECT_EQ(PixelAt(host, 0, 29), 0xFF008000u) << "the border's left column, laid out for 40 x 30";
    EXPECT_EQ(PixelAt(host, 39, 10), 0xFF008000u) << "the border's right column";
    EXPECT_EQ(PixelAt(host, 20, 15), 0xFF102030u);
    EXPECT_EQ(PixelAt(host, 45, 15), 0xFFFFFFFFu);
    EXPECT_FALSE(Scope.GetPrinting());
}

TEST_F(PaintTest, LayerDrawPaintsAtTheLayerOffset) {
    QImage layer = DKMakeBitmap(100, 80);
    layer.fill(0xFFFFFFFF);
    // With offset (10, 5) and size 30 x 20 the scope covers x 10..39, so columns 9 and 40 stay
    // white.
    Scope.SetLayerOffset({10, 5});
    {
        TDKCanvasImpl canvas(layer);
        Scope.DoLayerDraw(canvas, 30, 20);
    }
    EXPECT_EQ(PixelAt(layer, 9, 10), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(layer, 20, 10), 0xFF102030u);
    EXPECT_EQ(PixelAt(layer, 40, 10), 0xFFFFFFFFu);
}

// The focus frame is drawn into rendered images too, as grey at the corner; the test is skipped
// where the window system gives no focus.
TEST_F(PaintTest, FocusFrameAlsoInImages) {
    Scope.GetDataView()->GetBorder()->SetVisible(false);
    Scope.show(); // focus needs a window
    Scope.setFocus();
    QApplication::processEvents();
    if (!Scope.hasFocus())
        GTEST_SKIP() << "this platform gives no focus";
    const QImage image = Render(Scope);
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFF808080u);
    EXPECT_EQ(PixelAt(image, 100, 50), 0xFF102030u);
}

} // namespace
