/*
 * Implements element hosting. Offsets and sizes publish their X/Y and Width/Height as class
 * properties, each with the owner's default. An element and its list keep a two-way link: the list
 * holds raw pointers and each element points back to its list. Add, Remove and both destructors
 * update both sides together, so neither keeps a pointer to the other after it goes. Every change
 * of membership repaints the owning host, which paints its Color and then each element in list
 * order.
 */
#include "DKComponentElements.h"

#include "DKTypes.h"

#include <QPainter>

#include <algorithm>

// --- TNQElementOffsets ---

TNQElementOffsets::TNQElementOffsets(TDKPersistent* owner, double defaultX, double defaultY)
    : TDKPersistentNotify(owner), DefaultX(defaultX), DefaultY(defaultY), X(defaultX), Y(defaultY) {}

const TDKClassProperties& TNQElementOffsets::Properties() {
    using T = TNQElementOffsets;
    // The table is built once, on first call; each property pairs its getter and setter with the
    // getter of its default.
    static const TDKClassProperties table = TDKPropertiesOf<T, TDKPersistentNotify>("TNQElementOffsets")
                                                .Double("X", &T::GetX, &T::SetX, &T::GetDefaultX)
                                                .Double("Y", &T::GetY, &T::SetY, &T::GetDefaultY);
    return table;
}

// --- TNQElement2DSize ---

TNQElement2DSize::TNQElement2DSize(TDKPersistent* owner, double defaultWidth, double defaultHeight)
    : TDKPersistentNotify(owner), DefaultWidth(defaultWidth), DefaultHeight(defaultHeight),
      Width(defaultWidth), Height(defaultHeight) {}

const TDKClassProperties& TNQElement2DSize::Properties() {
    using T = TNQElement2DSize;
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistentNotify>("TNQElement2DSize")
            .Double("Width", &T::GetWidth, &T::SetWidth, &T::GetDefaultWidth)
            .Double("Height", &T::GetHeight, &T::SetHeight, &T::GetDefaultHeight);
    return table;
}

// --- TDKComponentElement ---

TDKComponentElement::~TDKComponentElement() {
    // An element destroyed while listed takes itself out, so the list keeps no dangling pointer.
    if (Elements)
        Elements->Remove(*this);
}

void TDKComponentElement::InvalidateHost() const {
    if (Elements)
        Elements->InvalidateOwner();
}

// --- TDKComponentElements ---

TDKComponentElements::~TDKComponentElements() {
    // The elements outlive the list: they are only unlinked, not deleted, so another list can take
    // them.
    for (TDKComponentElement* element : Items)
        element->Elements = nullptr;
}

void TDKComponentElements::Add(TDKComponentElement& element) {
    // Leaving the old list first keeps an element in at most one list; adding it again to the same
    // list moves it to the end, on top.
    if (element.Elements)
        element.Elements->Remove(element);
    Items.push_back(&element);
    element.Elements = this;
    InvalidateOwner();
}

void TDKComponentElements::Remove(TDKComponentElement& element) {
    const auto found = std::find(Items.begin(), Items.end(), &element);
    if (found == Items.end())
        return;
    Items.erase(found);
    element.Elements = nullptr;
    InvalidateOwner();
}

TDKComponentElement* TDKComponentElements::GetItem(int32_t index) const {
    // Example: with 2 elements, indices 0 and 1 are valid; -1 or 2 throws.
    if (index < 0 || index >= GetCount())
        throw EListError(index);
    return Items[size_t(index)];
}

void TDKComponentElements::Draw(QPainter& painter, bool ForImage, double HostWidth, double HostHeight) const {
    for (TDKComponentElement* element : Items)
        element->Draw(painter, ForImage, HostWidth, HostHeight);
}

void TDKComponentElements::Render(uint32_t* Pixels, int32_t Width, int32_t Height) const {
    for (TDKComponentElement* element : Items)
        element->Render(Pixels, Width, Height);
}

void TDKComponentElements::InvalidateOwner() const {
    // With no owner (an image-only host) nothing is repainted.
    if (Owner)
        Owner->update();
}

// --- TDKElementHost ---

TDKElementHost::TDKElementHost(QWidget* parent) : QWidget(parent) {}

void TDKElementHost::SetColor(QColor value) {
    // An unchanged colour skips the repaint.
    if (value == Color)
        return;
    Color = value;
    update();
}

QImage TDKElementHost::RenderImage() {
    // The image takes the widget's current size and gets the same painting as the screen, with
    // ForImage set to true.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    PaintTo(painter, true);
    return image;
}

void TDKElementHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintTo(painter, false);
}

void TDKElementHost::PaintTo(QPainter& painter, bool ForImage) {
    painter.fillRect(rect(), Color);
    Elements.Draw(painter, ForImage, width(), height());
}
