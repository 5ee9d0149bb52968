#pragma once
// Element hosting: a control (the host) draws a list of elements inside its own area, each placed
// by an offset and a size relative to the host's extent, and can composite its matrix layers into
// a 32-bit pixel array.
//
// Relative values resolve against a host extent e as
//   size   = fraction x e          (a width of 0.6 spans 60 % of the host's width)
//   offset = fraction x e / 2      (of the element's centre from the host's centre; positive moves
//                                   right or down, and 1 moves the centre onto the far edge)
// so an offset of ±1 reaches either edge whatever the host's size.
//
// Ownership: the host does not own its elements. Each side unregisters on destruction: an element
// that goes leaves its list, and a list that goes (with its host) lets its elements go free, usable
// and drawn by nobody until another list takes them.
// Thread contract: UI thread only.

#include "DKPersistent.h"
#include "DKProperties.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QPainter;
class TDKComponentElements;

// The offset of an element's centre from its host's centre, relative to the host's extent.
// Its owner gives the defaults; a change tells the owner through OnChange.
class TNQElementOffsets : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TNQElementOffsets(TDKPersistent* owner, double defaultX, double defaultY);

    double GetX() const { return X; }
    void SetX(double value) { GetSetter().Setter(X, value, ChangeAction()); }
    double GetY() const { return Y; }
    void SetY(double value) { GetSetter().Setter(Y, value, ChangeAction()); }
    double GetDefaultX() const { return DefaultX; }
    double GetDefaultY() const { return DefaultY; }

    // In pixels along a host extent.
    double ResolveX(double hostWidth) const { return X * hostWidth / 2; }
    double ResolveY(double hostHeight) const { return Y * hostHeight / 2; }

private:
    double DefaultX;
    double DefaultY;
    double X;
    double Y;
};

// The size of an element relative to its host's extent; never below 0. Its owner gives the
// defaults; a change tells the owner through OnChange.
class TNQElement2DSize : public TDKPersistentNotify {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TNQElement2DSize(TDKPersistent* owner, double defaultWidth, double defaultHeight);

    double GetWidth() const { return Width; }
    void SetWidth(double value) { GetSetter().SetterMin(Width, value, 0.0, ChangeAction()); }
    double GetHeight() const { return Height; }
    void SetHeight(double value) { GetSetter().SetterMin(Height, value, 0.0, ChangeAction()); }
    double GetDefaultWidth() const { return DefaultWidth; }
    double GetDefaultHeight() const { return DefaultHeight; }

    // In pixels along a host extent.
    double ResolveWidth(double hostWidth) const { return Width * hostWidth; }
    double ResolveHeight(double hostHeight) const { return Height * hostHeight; }

private:
    double DefaultWidth;
    double DefaultHeight;
    double Width;
    double Height;
};

// Something a host draws inside its area.
class TDKComponentElement {
public:
    TDKComponentElement() = default;
    virtual ~TDKComponentElement();
    TDKComponentElement(const TDKComponentElement&) = delete;
    TDKComponentElement& operator=(const TDKComponentElement&) = delete;

    // The host's list the element belongs to; null while it belongs to none.
    TDKComponentElements* GetElements() const { return Elements; }

    // Draws the element into the host's painter, whose area is HostWidth x HostHeight. ForImage:
    // the host renders an image (export, print) rather than the screen.
    virtual void Draw(QPainter& painter, bool ForImage, double HostWidth, double HostHeight) = 0;
    // Composites the element into the host's pixel array (Width x Height, 32-bit ARGB); only matrix
    // layers render, other elements are drawn only.
    virtual void Render(uint32_t* /*Pixels*/, int32_t /*Width*/, int32_t /*Height*/) {}

protected:
    // Repaints the host, when there is one.
    void InvalidateHost() const;

private:
    friend class TDKComponentElements;
    TDKComponentElements* Elements = nullptr;
};

// A host's elements, in drawing order (the last on top). Holds references only (see above).
class TDKComponentElements {
public:
    // owner: the host control that InvalidateOwner repaints (may be null: an image-only host).
    explicit TDKComponentElements(QWidget* owner = nullptr) : Owner(owner) {}
    ~TDKComponentElements();
    TDKComponentElements(const TDKComponentElements&) = delete;
    TDKComponentElements& operator=(const TDKComponentElements&) = delete;

    // Appends the element, which first leaves the list it was in.
    void Add(TDKComponentElement& element);
    // Takes the element out; one that is not in the list is left alone.
    void Remove(TDKComponentElement& element);
    int32_t GetCount() const { return int32_t(Items.size()); }
    // Throws EListError for an index that names no element.
    TDKComponentElement* GetItem(int32_t index) const;

    void Draw(QPainter& painter, bool ForImage, double HostWidth, double HostHeight) const;
    void Render(uint32_t* Pixels, int32_t Width, int32_t Height) const;
    void InvalidateOwner() const;

private:
    QWidget* Owner;
    std::vector<TDKComponentElement*> Items;
};

// A plain host control: fills its area with Color and draws its elements over it.
class TDKElementHost : public QWidget {
public:
    explicit TDKElementHost(QWidget* parent = nullptr);

    TDKComponentElements& GetElements() { return Elements; }
    QColor GetColor() const { return Color; }
    void SetColor(QColor value);

    // The host's picture at its size: Color, then every element drawn for an image.
    QImage RenderImage();
    // Composites every matrix layer, in order, into Pixels (Width x Height, 32-bit ARGB).
    void RenderLayers(uint32_t* Pixels, int32_t Width, int32_t Height) {
        Elements.Render(Pixels, Width, Height);
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintTo(QPainter& painter, bool ForImage);

    QColor Color = Qt::white;
    TDKComponentElements Elements{this};
};
