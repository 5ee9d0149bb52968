/*
 * Tests how hosted display elements are placed, drawn, composited, owned, registered and saved.
 * KSElementRect turns an element's fractional position and size into a rectangle about the host's
 * centre. A typed fixture then checks that a host's RenderImage and its RenderLayers both put the
 * display's own IntDraw picture at that rectangle, rounded to whole pixels, with the host colour
 * everywhere else. Further tests check that an element sits in one host at a time, that host and
 * element may be destroyed in either order, and that each change repaints the host once. The last
 * tests check the registry's order and factories, and that forms write only non-default values and
 * read back to the same text.
 */
#include "KSElements.h"
#include "KSScope.h"
#include "KSWaterfall.h"

#include "DKForm.h"
#include "KSBuffers.h"
#include "common/TestImage.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Fill colour of every host and the expected value of each pixel outside an element; both
// TAlphaColor images and raw 32-bit buffers are compared against it.
constexpr TAlphaColor HostColour = 0xFF0000FF;

// --- the rectangle rule ---

struct TRectCase {
    double HostWidth, HostHeight;
    double X, Y, Width, Height;
    // Rectangle in host pixels; Left and Top may be fractional or negative.
    TKSElementRect Expected;
};

TEST(ElementRectTest, PlacesTheElementAboutTheHostsCentre) {
    // start = (e - 1) / 2 - s / 2 + o, with s = fraction x e and o = fraction x e / 2.
    const TRectCase cases[] = {
        {200, 100, 0, 0.5, 0.6, 0.3, {39.5, 59.5, 120, 30}},    // the defaults
        {101, 51, 0, 0, 1, 1, {-0.5, -0.5, 101, 51}},           // the whole host, centred
        {400, 300, -0.5, 0, 0.25, 0.5, {49.5, 74.5, 100, 150}}, // the left half's centre
        {200, 100, 1, -1, 0.5, 0.2, {149.5, -10.5, 100, 20}},   // centre on the right and top edges
        {0, 0, 0, 0.5, 0.6, 0.3, {-0.5, -0.5, 0, 0}},           // an empty host
    };
    // Worked example for the fourth case: Left = (200 - 1) / 2 - 100 / 2 + 1 x 200 / 2 = 149.5 and
    // Top = 49.5 - 10 - 50 = -10.5. So X and Y of 1 or -1 put the centre on an edge, and a
    // positive Y moves the element down.
    for (const TRectCase& c : cases) {
        TNQElementOffsets position(nullptr, c.X, c.Y);
        TNQElement2DSize size(nullptr, c.Width, c.Height);
        const TKSElementRect r = KSElementRect(position, size, c.HostWidth, c.HostHeight);
        SCOPED_TRACE(testing::Message()
                     << c.HostWidth << " x " << c.HostHeight << " at " << c.X << ", " << c.Y);
        EXPECT_DOUBLE_EQ(r.Left, c.Expected.Left);
        EXPECT_DOUBLE_EQ(r.Top, c.Expected.Top);
        EXPECT_DOUBLE_EQ(r.Width, c.Expected.Width);
        EXPECT_DOUBLE_EQ(r.Height, c.Expected.Height);
    }
}

TEST(ElementRectTest, ElementsStartAtTheirDefaultsAndSizesNeverGoBelowZero) {
    TKSExternalScopeElement scope;
    TKSExternalWaterfallElement waterfall;
    for (auto [position, size] : {std::pair{scope.GetPosition(), scope.GetSize()},
                                  std::pair{waterfall.GetPosition(), waterfall.GetSize()}}) {
        EXPECT_EQ(position->GetX(), 0.0);
        EXPECT_EQ(position->GetY(), 0.5);
        EXPECT_EQ(size->GetWidth(), 0.6);
        EXPECT_EQ(size->GetHeight(), 0.3);
        // A negative width is held at zero rather than stored.
        size->SetWidth(-0.5);
        EXPECT_EQ(size->GetWidth(), 0.0);
    }
}

// --- drawing and rendering ---

// A scope with a sine whose picture differs from pixel to pixel enough to show a misplacement.
void Feed(TKSScope& scope) {
    // 500 samples of sin(i / 20), about four periods across the trace.
    std::vector<double> y(500);
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = std::sin(double(i) / 20);
    scope.GetChannels()->Add()->GetData()->SetYData(y.data(), uint32_t(y.size()));
    scope.RefreshView();
}

// A waterfall with a ramp of levels across its buffers.
void Feed(TKSWaterfall& waterfall) {
    for (int buffer = 0; buffer < 40; ++buffer) {
        auto values = std::make_shared<TKSRealBuffer>(64);
        for (uint32_t i = 0; i < 64; ++i)
            values->GetWrite()[i] = double(buffer) + i;
        waterfall.AddBuffer(values);
    }
    waterfall.RefreshView();
}

// The display's own picture at a size: what IntDraw paints at the origin of an empty image.
QImage OwnPicture(TKSDataDisplay& display, int32_t width, int32_t height) {
    // One pixel larger each way than the size handed to IntDraw; callers compare only the first
    // width x height pixels. fill(0) makes anything IntDraw leaves unpainted read as zero.
    QImage image(width + 1, height + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    display.IntDraw(painter, width, height);
    return image;
}

// Compares a host's picture with the element's own picture placed at (left, top): inside the
// element's width x height the element's pixels, elsewhere the host's colour.
template <class Pixel>
void ExpectPlaced(Pixel hostPixel, int32_t hostWidth, int32_t hostHeight, const QImage& own, int32_t left,
                  int32_t top, int32_t width, int32_t height) {
    int32_t mismatches = 0;
    for (int32_t y = 0; y < hostHeight; ++y)
        for (int32_t x = 0; x < hostWidth; ++x) {
            // Half-open box: left and top are inside, left + width and top + height are not.
            const bool inside = x >= left && x < left + width && y >= top && y < top + height;
            const TAlphaColor expected = inside ? TAlphaColor(own.pixel(x - left, y - top)) : HostColour;
            // Every mismatch is counted, but only the first five are reported so that a misplaced
            // picture does not flood the log; the final check fails on any count.
            if (hostPixel(x, y) != expected && mismatches++ < 5)
                ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << hostPixel(x, y)
                              << " instead of " << expected;
        }
    EXPECT_EQ(mismatches, 0);
}

// A 400 x 300 host with one matrix layer of each display, 200 x 150 at about (99.7, 74.2): a place
// off the pixel grid, which both drawing and rendering round to (100, 74).
template <class TElement> class HostedElementTest : public ::testing::Test {
protected:
    HostedElementTest() {
        Host.resize(400, 300);
        Host.SetColor(QColor::fromRgba(HostColour));
        // Half of 400 x 300 is 200 x 150. With X = 0.001 the left edge is 199.5 - 100 + 0.001 x
        // 400 / 2 = 99.7, and with Y = -0.002 the top is 149.5 - 75 - 0.3 = 74.2.
        Element.GetSize()->SetWidth(0.5);
        Element.GetSize()->SetHeight(0.5);
        Element.GetPosition()->SetX(0.001);
        Element.GetPosition()->SetY(-0.002);
        Host.GetElements().Add(Element);
        // Feed picks the scope or waterfall overload through TElement's base class.
        Feed(Element);
    }
    // The reference picture at the rounded 200 x 150 size, drawn outside any host.
    QImage Own() { return OwnPicture(Element, 200, 150); }
    std::vector<uint32_t> Render() {
        // Prefilled with the host colour so that pixels RenderLayers leaves alone read as host,
        // just as in the drawn image.
        std::vector<uint32_t> pixels(400 * 300, HostColour);
        Host.RenderLayers(pixels.data(), 400, 300);
        return pixels;
    }
    // True when no layer touched the buffer; it shows that an element with no pixels, or a hidden
    // one, painted nothing.
    static bool AllHost(const std::vector<uint32_t>& pixels) {
        return std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == HostColour; });
    }
    static bool AllHost(const QImage& image) {
        // The same check on a drawn image, converting each ARGB pixel to TAlphaColor before
        // comparing.
        for (int32_t y = 0; y < image.height(); ++y)
            for (int32_t x = 0; x < image.width(); ++x)
                if (TAlphaColor(image.pixel(x, y)) != HostColour)
                    return false;
        return true;
    }

    TDKElementHost Host;
    TElement Element;
};

using MatrixLayers = ::testing::Types<TKSExternalScopeMatrixLayer, TKSExternalWaterfallMatrixLayer>;
// Every hosted test below runs once for the scope layer and once for the waterfall layer.
TYPED_TEST_SUITE(HostedElementTest, MatrixLayers);

TYPED_TEST(HostedElementTest, DrawShowsTheDisplaysOwnPictureAtItsPlace) {
    const QImage own = this->Own();
    const QImage host = this->Host.RenderImage();
    // (100, 74) is where 99.7 and 74.2 land on the pixel grid.
    ExpectPlaced([&](int x, int y) { return TAlphaColor(host.pixel(x, y)); }, 400, 300, own, 100, 74, 200,
                 150);
}

TYPED_TEST(HostedElementTest, RenderCompositesTheDisplaysOwnPictureAtItsPlace) {
    const QImage own = this->Own();
    const std::vector<uint32_t> pixels = this->Render();
    // The buffer is row-major, 400 pixels per row, so pixel (x, y) sits at y x 400 + x.
    ExpectPlaced([&](int x, int y) { return pixels[size_t(y) * 400 + size_t(x)]; }, 400, 300, own, 100, 74,
                 200, 150);
}

TYPED_TEST(HostedElementTest, DrawAndRenderAgreeOnAPlaceHalfwayBetweenPixels) {
    // 198 x 150 at (98.5, 74.5) in a 396 x 300 host: both round each half the same way.
    this->Host.resize(396, 300);
    // With X = Y = 0 the 198 x 150 element starts at (395 / 2 - 99, 299 / 2 - 75) = (98.5, 74.5).
    this->Element.GetPosition()->SetX(0);
    this->Element.GetPosition()->SetY(0);
    const QImage drawn = this->Host.RenderImage();
    std::vector<uint32_t> rendered(396 * 300, HostColour);
    this->Host.RenderLayers(rendered.data(), 396, 300);
    int32_t mismatches = 0;
    for (int32_t y = 0; y < 300; ++y)
        for (int32_t x = 0; x < 396; ++x)
            mismatches += TAlphaColor(drawn.pixel(x, y)) != rendered[size_t(y) * 396 + size_t(x)];
    EXPECT_EQ(mismatches, 0);
    // These corner checks pin the direction of rounding: 98.5 and 74.5 both go up, to 99 and 75,
    // so (98, 74) stays host.
    EXPECT_NE(TAlphaColor(drawn.pixel(99, 75)), HostColour) << "the element's corner";
    EXPECT_EQ(TAlphaColor(drawn.pixel(98, 74)), HostColour);
}

TYPED_TEST(HostedElementTest, AnElementWithoutPixelsOrHiddenDrawsNothing) {
    // Sizes that round to no pixel along one direction; negative sizes are held at 0.
    for (auto [width, height] : {std::pair{0.0, 0.5}, {0.5, 0.0}, {0.001, 0.5}, {-1.0, -1.0}}) {
        // 0.001 of 400 is 0.4 of a pixel, so that case tests rounding rather than a zero size.
        this->Element.GetSize()->SetWidth(width);
        this->Element.GetSize()->SetHeight(height);
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        EXPECT_TRUE(this->AllHost(this->Host.RenderImage()));
        EXPECT_TRUE(this->AllHost(this->Render()));
    }
    // A visible size is restored so that the hidden case tests visibility alone.
    this->Element.GetSize()->SetWidth(0.5);
    this->Element.GetSize()->SetHeight(0.5);
    this->Element.SetVisible(false);
    EXPECT_TRUE(this->AllHost(this->Host.RenderImage()));
    EXPECT_TRUE(this->AllHost(this->Render()));
    // Showing the element again must draw it with nothing else changed, which ties the blank
    // images to SetVisible.
    this->Element.SetVisible(true);
    EXPECT_FALSE(this->AllHost(this->Host.RenderImage())) << "shown again";
}

TEST(ElementHostTest, OnlyMatrixLayersRender) {
    TDKElementHost host;
    TKSExternalScopeElement element;
    element.SetColor(0xFF00FF00);
    host.GetElements().Add(element);
    std::vector<uint32_t> pixels(40 * 30, HostColour);
    // A plain external element, not a matrix layer: RenderLayers leaves the prefilled buffer
    // unchanged even though a colour unlike the host's is set.
    host.RenderLayers(pixels.data(), 40, 30);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == HostColour; }));
}

// --- host and element lifetimes ---

TEST(ElementHostTest, AnElementBelongsToOneHostAndLeavesItWhenDestroyed) {
    TDKElementHost first;
    TDKElementHost second;
    auto element = std::make_unique<TKSExternalScopeElement>();
    TKSExternalWaterfallElement other;
    first.GetElements().Add(*element);
    first.GetElements().Add(other);
    // Adding the element to a second host moves it: the first host keeps only other, and the
    // element reports the second host's list.
    second.GetElements().Add(*element);
    EXPECT_EQ(first.GetElements().GetCount(), 1);
    EXPECT_EQ(first.GetElements().GetItem(0), &other);
    EXPECT_EQ(element->GetElements(), &second.GetElements());
    // Index 1 is past the end now that the list holds one element.
    EXPECT_THROW(first.GetElements().GetItem(1), EListError);

    element.reset();
    // Destroying the element removed it from its host's list; the host still renders at its new
    // size with nothing inside.
    EXPECT_EQ(second.GetElements().GetCount(), 0);
    second.resize(50, 40);
    EXPECT_EQ(second.RenderImage().size(), QSize(50, 40));
}

TEST(ElementHostTest, AHostDestroyedFirstLeavesItsElementsUsable) {
    TKSExternalScopeMatrixLayer element;
    element.SetColor(0xFF00FF00);
    {
        TDKElementHost host;
        host.GetElements().Add(element);
    }
    // Once its host is gone, the element reports no list.
    EXPECT_EQ(element.GetElements(), nullptr);
    element.GetPosition()->SetX(0.1); // repaints, with no host to tell
    TDKElementHost next;
    // The default size 0.6 x 0.3 of 100 x 100 is 60 x 30; left = 49.5 - 30 + 0.1 x 100 / 2 = 24.5
    // and top = 49.5 - 15 + 0.5 x 100 / 2 = 59.5.
    next.resize(100, 100);
    next.GetElements().Add(element);
    // 60 x 30 at (24.5, 59.5): its background shows there and nowhere else.
    const QImage image = next.RenderImage();
    EXPECT_GT(CountColour(image, {25, 60, 85, 90}, 0xFF00FF00), 0) << "drawn by its new host";
    // Every pixel of the element's colour must lie within the box widened by one pixel each way,
    // which allows either rounding of the half-pixel edges.
    EXPECT_EQ(CountColour(image, {0, 0, 100, 100}, 0xFF00FF00),
              CountColour(image, {24, 59, 86, 91}, 0xFF00FF00));
}

// A host that counts its paints.
class TCountingHost : public TDKElementHost {
public:
    // Incremented on each paint event that reaches this host; the test reads it after
    // processEvents has delivered the queued paints.
    int32_t Paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++Paints;
        // The base handler still runs, so the host goes on painting its elements.
        TDKElementHost::paintEvent(event);
    }
};

TEST(ElementHostTest, AChangedElementRepaintsItsHostAndDrawingItDoesNot) {
    TCountingHost host;
    TKSExternalScopeElement element;
    element.SetRefreshInterval(1000000); // no refresh tick during the test
    host.GetElements().Add(element);
    host.resize(120, 80);
    host.show();
    // processEvents delivers the paints that show() queued; that count becomes the baseline.
    QApplication::processEvents();
    const int32_t shown = host.Paints;
    ASSERT_GT(shown, 0);
    // Drawing the host into an image must not schedule a widget paint.
    host.RenderImage();
    QApplication::processEvents();
    EXPECT_EQ(host.Paints, shown) << "the element's layout while drawing asked for another paint";

    // Each later change, whether position, colour or visibility, must queue exactly one repaint of
    // the host.
    element.GetPosition()->SetX(0.25);
    QApplication::processEvents();
    EXPECT_EQ(host.Paints, shown + 1);
    element.SetColor(0xFF808080);
    QApplication::processEvents();
    EXPECT_EQ(host.Paints, shown + 2);
    element.SetVisible(false);
    QApplication::processEvents();
    EXPECT_EQ(host.Paints, shown + 3);
}

// --- registration ---

TEST(RegisteredComponentsTest, ListsTheDisplaysThenTheirElements) {
    struct TExpected {
        const char* ClassName;
        const char* Category;
        TKSRegisteredKind Kind;
    };
    // The two displays come first, then for each display its element, matrix layer and matrix
    // element; matrix elements are class-only and have no category.
    const TExpected expected[] = {
        {"TKSScope", "Displays", rkComponent},
        {"TKSWaterfall", "Displays", rkComponent},
        {"TKSExternalScopeElement", "Displays", rkComponentElement},
        {"TKSExternalScopeMatrixLayer", "Displays", rkMatrixComponentElement},
        {"TKSExternalScopeMatrixElement", "", rkClassOnly},
        {"TKSExternalWaterfallElement", "Displays", rkComponentElement},
        {"TKSExternalWaterfallMatrixLayer", "Displays", rkMatrixComponentElement},
        {"TKSExternalWaterfallMatrixElement", "", rkClassOnly},
    };
    const std::vector<TKSRegisteredComponent>& registered = KSRegisteredComponents();
    ASSERT_EQ(registered.size(), std::size(expected));
    for (size_t i = 0; i < registered.size(); ++i) {
        SCOPED_TRACE(expected[i].ClassName);
        EXPECT_EQ(registered[i].ClassName, expected[i].ClassName);
        EXPECT_EQ(registered[i].Category, expected[i].Category);
        EXPECT_EQ(registered[i].Kind, expected[i].Kind);
        // Each factory is called to check that it builds an object of the listed class.
        const std::unique_ptr<TKSDataDisplay> made = registered[i].Factory();
        EXPECT_EQ(made->GetProperties().GetClassName(), expected[i].ClassName)
            << "the factory makes its class";
        // Every kind but a plain component must derive from TDKComponentElement, and plain
        // components must not.
        EXPECT_EQ(dynamic_cast<TDKComponentElement*>(made.get()) != nullptr, expected[i].Kind != rkComponent);
    }
}

// --- forms ---

template <class TElement> void ExpectFormRoundTrip(const std::string& name) {
    TElement source;
    source.GetPosition()->SetX(-0.25);
    source.GetSize()->SetWidth(0.4);
    source.SetColor(0xFF203040);
    const std::string form = DKWriteForm(source, name);
    EXPECT_NE(form.find("Position.X = -0.25"), std::string::npos) << form;
    EXPECT_NE(form.find("Size.Width = 0.4"), std::string::npos) << form;
    EXPECT_EQ(form.find("Position.Y"), std::string::npos) << "defaults are not written";

    TElement target;
    target.GetPosition()->SetY(-1); // the form leaves it out: back to its default
    target.GetSize()->SetHeight(0.9);
    // Height, set to 0.9, also returns to its default 0.3, so reading replaces every property
    // instead of merging over the target.
    DKReadForm(form, target);
    EXPECT_EQ(target.GetPosition()->GetX(), -0.25);
    EXPECT_EQ(target.GetPosition()->GetY(), 0.5);
    EXPECT_EQ(target.GetSize()->GetWidth(), 0.4);
    EXPECT_EQ(target.GetSize()->GetHeight(), 0.3);
    EXPECT_EQ(target.GetColor(), 0xFF203040u);
    // Writing the read target again reproduces the form text exactly.
    EXPECT_EQ(DKWriteForm(target, name), form);
}

TEST(ElementFormTest, PositionAndSizeRoundTrip) {
    ExpectFormRoundTrip<TKSExternalScopeElement>("ScopeElement1");
    // A matrix element, which the registry lists as class-only, round-trips the same way.
    ExpectFormRoundTrip<TKSExternalWaterfallMatrixElement>("WaterfallElement1");
}

} // namespace
