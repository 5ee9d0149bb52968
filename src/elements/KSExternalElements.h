#pragma once
// The scope and the waterfall as elements of a host control (DKComponentElements.h): the display
// classes themselves, with a Position and a Size inside the host, drawn whole through the display's
// host-drawing operations (IntDraw into the host's painter, IntRender into a host's pixel array
// for the matrix layers).
// Thread contract: UI thread, as every display; data reach an element as they reach its display.

#include "DKComponentElements.h"
#include "scope/KSScope.h"
#include "waterfall/KSWaterfall.h"

#include <memory>
#include <optional>

// An element's place in its host, in host pixels.
struct TKSElementRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// Along a host extent e, an element of extent s whose centre is offset o from the host's centre
// starts at (e - 1) / 2 - s / 2 + o: centred on the middle pixel, as the host's own pixels are
// numbered 0 ... e - 1.
double KSElementStart(double extent, double size, double offset);
// The rectangle of an element of the given relative position and size in a host of that extent.
TKSElementRect KSElementRect(const TNQElementOffsets& position, const TNQElement2DSize& size,
                             double hostWidth, double hostHeight);
// Whether the rectangle covers a pixel each way once rounded (a display is never drawn at 0 x 0).
bool KSElementShows(const TKSElementRect& rect);

// What the scope and the waterfall elements share; TDisplay is the display class drawn.
template <class TDisplay> class TKSExternalElement : public TDisplay, public TDKComponentElement {
public:
    explicit TKSExternalElement(QWidget* parent = nullptr);

    // Published: the offset of the centre from the host's centre (X 0, Y 0.5) and the size
    // (0.6 x 0.3), both relative to the host's extent.
    TNQElementOffsets* GetPosition() const { return Position.get(); }
    TNQElement2DSize* GetSize() const { return Size.get(); }
    TKSElementRect GetElementRect(double HostWidth, double HostHeight) const {
        return KSElementRect(*Position, *Size, HostWidth, HostHeight);
    }

    // Only while Visible. ForImage changes nothing: the hosted display never has the mouse or the
    // focus, so it has no screen-only feedback to leave out.
    void Draw(QPainter& painter, bool ForImage, double HostWidth, double HostHeight) override;
    // Repaints the display, then its host. A visibility change arrives here too (through the
    // display's refresh), and the hosted display is laid out afresh at every drawing for the size
    // it is drawn at, so neither needs a layout of its own.
    void Invalidate() override;
    // A change of the element's size: the display lays itself out again.
    void InvalidateSize() { this->InvalidateRange(); }

protected:
    // The matrix layers' Render: the display composited into the host's pixels at the element's
    // rectangle, each value rounded to a whole pixel; only while Visible.
    void RenderLayer(uint32_t* Pixels, int32_t Width, int32_t Height);

private:
    // The element's rectangle in a host of that extent; none while hidden or without a pixel.
    std::optional<TKSElementRect> ShownRect(double HostWidth, double HostHeight) const;

    std::unique_ptr<TNQElementOffsets> Position;
    std::unique_ptr<TNQElement2DSize> Size;
    // Set while the display draws for the host: the layout it does then must not ask the host for
    // another paint (a paint would never end, an image of the host would repaint the screen).
    bool Drawing = false;
};

extern template class TKSExternalElement<TKSScope>;
extern template class TKSExternalElement<TKSWaterfall>;

// The scope as an element drawn inside a host control.
class TKSExternalScopeElement : public TKSExternalElement<TKSScope> {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }
    using TKSExternalElement::TKSExternalElement;
};

// A scope element that a host also composites into its matrix of pixels.
class TKSExternalScopeMatrixLayer : public TKSExternalScopeElement {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }
    using TKSExternalScopeElement::TKSExternalScopeElement;

    void Render(uint32_t* Pixels, int32_t Width, int32_t Height) override {
        RenderLayer(Pixels, Width, Height);
    }
};

// The scope matrix layer under a class name that forms may name; offered nowhere.
class TKSExternalScopeMatrixElement : public TKSExternalScopeMatrixLayer {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }
    using TKSExternalScopeMatrixLayer::TKSExternalScopeMatrixLayer;
};

// The waterfall as an element drawn inside a host control.
class TKSExternalWaterfallElement : public TKSExternalElement<TKSWaterfall> {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }
    using TKSExternalElement::TKSExternalElement;
};

// A waterfall element that a host also composites into its matrix of pixels.
class TKSExternalWaterfallMatrixLayer : public TKSExternalWaterfallElement {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }
    using TKSExternalWaterfallElement::TKSExternalWaterfallElement;

    void Render(uint32_t* Pixels, int32_t Width, int32_t Height) override {
        RenderLayer(Pixels, Width, Height);
    }
};

// The waterfall matrix layer under a class name that forms may name; offered nowhere.
class TKSExternalWaterfallMatrixElement : public TKSExternalWaterfallMatrixLayer {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }
    using TKSExternalWaterfallMatrixLayer::TKSExternalWaterfallMatrixLayer;
};

// The waterfall under a class name of its own, for use as a drawing layer; it adds nothing.
class TKSWaterfallLayer : public TKSWaterfall {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }
    using TKSWaterfall::TKSWaterfall;
};
