/*
 * Places a scope or a waterfall display inside a host control as an element with a Position and a
 * Size relative to the host. KSElementRect turns them into a pixel rectangle. The element then
 * either paints the display through the host's painter (Draw) or composites it into the host's
 * pixel array (RenderLayer). Both paths go through ShownRect, which drops hidden elements and
 * elements narrower than a pixel. Both also set Drawing while they run, so the display's own
 * Invalidate during that work does not ask the host for another paint. Each registered class
 * publishes its own property table, built on the first request.
 */
#include "KSExternalElements.h"

#include <QPainter>
#include <QScopedValueRollback>

#include <cmath>

namespace {

constexpr double DefaultX = 0;
constexpr double DefaultY = 0.5;
constexpr double DefaultWidth = 0.6;
constexpr double DefaultHeight = 0.3;

// The table of an element class: its base's properties, then Position and Size.
template <class T, class Base> TDKClassProperties ElementProperties(std::string className) {
    return TDKPropertiesOf<T, Base>(std::move(className))
        .Object("Position", &T::GetPosition)
        .Object("Size", &T::GetSize);
}

// A place rounded as a painter places an image drawn off the pixel grid (halves upwards), so a
// matrix layer lands where the element is drawn.
int32_t RoundToPixel(double value) {
    // std::floor(v + 0.5) rounds halves upward even below zero: -1.5 gives -1, where std::round
    // would give -2.
    return int32_t(std::floor(value + 0.5));
}

} // namespace

double KSElementStart(double extent, double size, double offset) {
    // For a host 101 pixels wide, an element 40 wide at offset 0 starts at 50 - 20 = 30, so its
    // centre falls on pixel 50.
    return (extent - 1) / 2 - size / 2 + offset;
}

TKSElementRect KSElementRect(const TNQElementOffsets& position, const TNQElement2DSize& size,
                             double hostWidth, double hostHeight) {
    // The element's own width and height are resolved first, because the start along each axis
    // depends on them.
    const double width = size.ResolveWidth(hostWidth);
    const double height = size.ResolveHeight(hostHeight);
    return {KSElementStart(hostWidth, width, position.ResolveX(hostWidth)),
            KSElementStart(hostHeight, height, position.ResolveY(hostHeight)), width, height};
}

// nearbyint uses the default round-to-nearest-even mode, so a width of 0.5 rounds to 0 and hides
// the element, while 1.5 rounds to 2.
bool KSElementShows(const TKSElementRect& rect) {
    // Rounded as the display rounds the size it is drawn at.
    return std::isfinite(rect.Left) && std::isfinite(rect.Top) && std::isfinite(rect.Width) &&
           std::isfinite(rect.Height) && std::nearbyint(rect.Width) >= 1 && std::nearbyint(rect.Height) >= 1;
}

// --- TKSExternalElement ---

template <class TDisplay>
TKSExternalElement<TDisplay>::TKSExternalElement(QWidget* parent) : TDisplay(parent) {
    Position = std::make_unique<TNQElementOffsets>(this, DefaultX, DefaultY);
    // Moving the element only needs a repaint; a size change goes through InvalidateSize so the
    // display lays itself out again.
    Position->OnChange = [this](TDKPersistentNotify*) { Invalidate(); };
    Size = std::make_unique<TNQElement2DSize>(this, DefaultWidth, DefaultHeight);
    Size->OnChange = [this](TDKPersistentNotify*) { InvalidateSize(); };
}

template <class TDisplay>
std::optional<TKSElementRect> TKSExternalElement<TDisplay>::ShownRect(double HostWidth,
                                                                      double HostHeight) const {
    const TKSElementRect rect = GetElementRect(HostWidth, HostHeight);
    // A hidden element and a rectangle without a whole pixel both give nullopt, and callers then
    // draw nothing.
    if (!this->GetVisible() || !KSElementShows(rect))
        return std::nullopt;
    return rect;
}

template <class TDisplay>
void TKSExternalElement<TDisplay>::Draw(QPainter& painter, bool, double HostWidth, double HostHeight) {
    const std::optional<TKSElementRect> rect = ShownRect(HostWidth, HostHeight);
    if (!rect)
        return;
    // The rollback puts back the previous value on any exit, an exception from IntDraw included,
    // so an outer drawing keeps Drawing set.
    const QScopedValueRollback<bool> drawing(Drawing, true);
    // save and restore keep the translation out of the host's later drawing; IntDraw draws at its
    // own origin at the element's size.
    painter.save();
    painter.translate(rect->Left, rect->Top);
    this->IntDraw(painter, rect->Width, rect->Height);
    painter.restore();
}

template <class TDisplay> void TKSExternalElement<TDisplay>::Invalidate() {
    // The display's own repaint always happens; only the request to the host is held back while
    // Drawing is set.
    TDisplay::Invalidate();
    if (!Drawing)
        InvalidateHost();
}

template <class TDisplay>
void TKSExternalElement<TDisplay>::RenderLayer(uint32_t* Pixels, int32_t Width, int32_t Height) {
    // The pixel array's dimensions serve as the host extent.
    const std::optional<TKSElementRect> rect = ShownRect(Width, Height);
    if (!rect)
        return;
    const QScopedValueRollback<bool> drawing(Drawing, true);
    // For example, Left 29.5 gives 30, and Width 40.5 gives 40 under nearest-even, the same
    // rounding KSElementShows checked.
    this->IntRender(RoundToPixel(rect->Left), RoundToPixel(rect->Top), std::nearbyint(rect->Width),
                    std::nearbyint(rect->Height), Pixels, Width, Height);
}

// The header declares these two instantiations extern, so other translation units use the ones
// made here.
template class TKSExternalElement<TKSScope>;
template class TKSExternalElement<TKSWaterfall>;

// --- the registered classes ---

const TDKClassProperties& TKSExternalScopeElement::Properties() {
    // A function-local static: the table is built on the first call, and later calls return the
    // same object.
    static const TDKClassProperties table =
        ElementProperties<TKSExternalScopeElement, TKSScope>("TKSExternalScopeElement");
    return table;
}

// Matrix layers and matrix elements reuse their base element's table, Position and Size included,
// under their own class name.
const TDKClassProperties& TKSExternalScopeMatrixLayer::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSExternalScopeMatrixLayer, TKSExternalScopeElement>("TKSExternalScopeMatrixLayer");
    return table;
}

const TDKClassProperties& TKSExternalScopeMatrixElement::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSExternalScopeMatrixElement, TKSExternalScopeMatrixLayer>(
            "TKSExternalScopeMatrixElement");
    return table;
}

const TDKClassProperties& TKSExternalWaterfallElement::Properties() {
    static const TDKClassProperties table =
        ElementProperties<TKSExternalWaterfallElement, TKSWaterfall>("TKSExternalWaterfallElement");
    return table;
}

const TDKClassProperties& TKSExternalWaterfallMatrixLayer::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSExternalWaterfallMatrixLayer, TKSExternalWaterfallElement>(
            "TKSExternalWaterfallMatrixLayer");
    return table;
}

const TDKClassProperties& TKSExternalWaterfallMatrixElement::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSExternalWaterfallMatrixElement, TKSExternalWaterfallMatrixLayer>(
            "TKSExternalWaterfallMatrixElement");
    return table;
}

const TDKClassProperties& TKSWaterfallLayer::Properties() {
    // The plain waterfall's table under a new name, without Position or Size.
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSWaterfallLayer, TKSWaterfall>("TKSWaterfallLayer");
    return table;
}
