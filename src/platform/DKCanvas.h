#pragma once
// The narrow drawing interface every display draws through, its state types, the RAII state save
// and the one implementation over QPainter.
//
// Pixel rules (aliased, logical pixels):
// - a rectangle, ellipse or fill given as (Left, Top, Right, Bottom) covers Left..Right-1 and
//   Top..Bottom-1 (with a 1-pixel pen; wider pens are centred on that outline);
// - LineTo and Polyline paint their start pixel but not their end pixel;
// - TextOut puts the top-left corner of the text cell at (x, y), turned by the text angle
//   (degrees, counter-clockwise) about that point; text height is ascent + descent;
// - at a device pixel ratio above 1 every logical pixel becomes a crisp ratio x ratio block;
// - on a vector device (SVG, PDF) 1-pixel lines are strokes along pixel centres, not pixel runs.

#include "DKTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class QImage;
class QPainter;
class TKSDisplayPen;
class TKSDisplayBrush;
class TKSDisplayFont;

// Dash patterns of pens, in the order the property editors list them.
enum TStrokeDash : int32_t { sdSolid, sdDash, sdDot, sdDashDot, sdDashDotDot };

// Fill kinds of brushes (a pen uses bkClear to draw nothing and any other kind to draw solid).
enum TKSBrushKind : int32_t {
    bkSolid,
    bkClear,
    bkHorizontal,
    bkVertical,
    bkFDiagonal,
    bkBDiagonal,
    bkCross,
    bkDiagCross
};

using TFontStyles = uint32_t; // a set of the fs flags below
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

struct TDKPenData {
    TAlphaColor Color = 0xFF000000;
    int32_t Width = 1;
    TStrokeDash StrokeDash = sdSolid;
    TKSBrushKind Kind = bkSolid;
    friend bool operator==(const TDKPenData&, const TDKPenData&) = default;
};

struct TDKBrushData {
    TAlphaColor Color = 0xFFFFFFFF;
    TKSBrushKind Kind = bkSolid;
    friend bool operator==(const TDKBrushData&, const TDKBrushData&) = default;
};

struct TDKFontData {
    std::string Family = "Arial";
    double Size = 8.0; // points at 96 DPI: 1 pt = 4/3 px
    TFontStyles Style = 0;
    TAlphaColor Color = 0xFFFFFFFF;
    friend bool operator==(const TDKFontData&, const TDKFontData&) = default;
};

// A clip region: the union of its rectangles.
using TDKRegion = std::vector<TRect>;

// The drawing interface. Thread contract: one thread at a time (the UI thread for displays).
class TDKCanvas {
public:
    virtual ~TDKCanvas() = default;

    virtual const TDKPenData& GetPen() const = 0;
    virtual void SetPen(const TDKPenData& pen) = 0;
    virtual const TDKBrushData& GetBrush() const = 0;
    virtual void SetBrush(const TDKBrushData& brush) = 0;
    virtual const TDKFontData& GetFont() const = 0;
    virtual void SetFont(const TDKFontData& font) = 0;
    virtual double GetTextAngle() const = 0;
    virtual void SetTextAngle(double degrees) = 0;
    // Smooth edges for lines, outlines and fills (off: every pixel is whole, the default).
    virtual bool GetAntialiased() const = 0;
    virtual void SetAntialiased(bool on) = 0;

    void SetPenColor(TAlphaColor color);
    void SetPenWidth(int32_t width);
    void SetPenDash(TStrokeDash dash);
    void SetPenKind(TKSBrushKind kind);
    void SetBrushColor(TAlphaColor color);
    void SetBrushKind(TKSBrushKind kind);
    void SetFontColor(TAlphaColor color);
    void SelectPen(const TKSDisplayPen& pen);
    void SelectBrush(const TKSDisplayBrush& brush);
    void SelectFont(const TKSDisplayFont& font);

    virtual void MoveTo(int32_t x, int32_t y) = 0;
    virtual void LineTo(int32_t x, int32_t y) = 0;
    virtual TPoint GetPenPos() const = 0;
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }
    virtual void Polyline(std::span<const TPoint> points) = 0;
    // Filled with the brush, outlined (closed) with the pen.
    virtual void Polygon(std::span<const TPoint> points) = 0;
    virtual void Rectangle(const TRect& rect) = 0;
    virtual void FillRect(const TRect& rect) = 0;  // brush only
    virtual void FrameRect(const TRect& rect) = 0; // pen only
    virtual void Ellipse(const TRect& rect) = 0;
    virtual void SetPixel(int32_t x, int32_t y, TAlphaColor color) = 0;

    // With a brush that is not bkClear the text cell is first filled with the brush colour.
    virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;
    virtual int32_t TextWidth(const std::string& text) const = 0;
    virtual int32_t TextHeight(const std::string& text) const = 0;
    TPoint TextExtent(const std::string& text) const { return {TextWidth(text), TextHeight(text)}; }

    virtual void IntersectClipRect(const TRect& rect) = 0;
    // The pixels a filled even-odd polygon, or a filled ellipse in rect, would cover.
    virtual void IntersectClipPolygon(std::span<const TPoint> points) = 0;
    virtual void IntersectClipEllipse(const TRect& rect) = 0;
    // Replaces the clip by the region (within whatever a surrounding painter already clips).
    virtual void SelectClipRegion(const TDKRegion& region) = 0;

    // Nearest-neighbour: the whole image, or the source rectangle in image pixels, into dest.
    virtual void DrawImage(const QImage& image, const TRect& dest) = 0;
    virtual void DrawImage(const QImage& image, const TRect& source, const TRect& dest) = 0;

    // Use TDKCanvasSave rather than calling these in pairs.
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;
};

// Saves the canvas state (pen, brush, font, text angle, pen position, clip) and restores it when
// it goes out of scope. Thread contract: that of its canvas.
class TDKCanvasSave {
public:
    explicit TDKCanvasSave(TDKCanvas& canvas) : Canvas(canvas) { Canvas.SaveState(); }
    ~TDKCanvasSave() { Canvas.RestoreState(); }
    TDKCanvasSave(const TDKCanvasSave&) = delete;
    TDKCanvasSave& operator=(const TDKCanvasSave&) = delete;

private:
    TDKCanvas& Canvas;
};

// Selects a font for measuring and puts the canvas's font back on leaving. It touches no other
// state, so a measurement costs no painter save.
class TDKFontScope {
public:
    TDKFontScope(TDKCanvas& canvas, const TKSDisplayFont& font) : Canvas(canvas), Previous(canvas.GetFont()) {
        Canvas.SelectFont(font);
    }
    ~TDKFontScope() { Canvas.SetFont(Previous); }
    TDKFontScope(const TDKFontScope&) = delete;
    TDKFontScope& operator=(const TDKFontScope&) = delete;

private:
    TDKCanvas& Canvas;
    TDKFontData Previous;
};

// A 32-bit premultiplied off-screen bitmap of the given logical size at the device pixel ratio:
// the image holds width x ratio by height x ratio pixels.
QImage DKMakeBitmap(int32_t width, int32_t height, double devicePixelRatio = 1.0);

// TDKCanvas over a QPainter: either on an image it paints until destroyed, or on a painter that
// the caller keeps active (a widget's paint, a printer). Thread contract: the painter's thread.
class TDKCanvasImpl final : public TDKCanvas {
public:
    explicit TDKCanvasImpl(QImage& image);
    explicit TDKCanvasImpl(QPainter& painter);
    ~TDKCanvasImpl() override;
    TDKCanvasImpl(const TDKCanvasImpl&) = delete;
    TDKCanvasImpl& operator=(const TDKCanvasImpl&) = delete;

    QPainter& GetPainter();

    const TDKPenData& GetPen() const override { return State.Pen; }
    void SetPen(const TDKPenData& pen) override;
    const TDKBrushData& GetBrush() const override { return State.Brush; }
    void SetBrush(const TDKBrushData& brush) override;
    const TDKFontData& GetFont() const override { return State.Font; }
    void SetFont(const TDKFontData& font) override;
    double GetTextAngle() const override { return State.TextAngle; }
    void SetTextAngle(double degrees) override { State.TextAngle = degrees; }
    bool GetAntialiased() const override { return State.Antialiased; }
    void SetAntialiased(bool on) override;

    void MoveTo(int32_t x, int32_t y) override { State.PenPos = {x, y}; }
    void LineTo(int32_t x, int32_t y) override;
    TPoint GetPenPos() const override { return State.PenPos; }
    void Polyline(std::span<const TPoint> points) override;
    void Polygon(std::span<const TPoint> points) override;
    void Rectangle(const TRect& rect) override;
    void FillRect(const TRect& rect) override;
    void FrameRect(const TRect& rect) override;
    void Ellipse(const TRect& rect) override;
    void SetPixel(int32_t x, int32_t y, TAlphaColor color) override;

    void TextOut(int32_t x, int32_t y, const std::string& text) override;
    int32_t TextWidth(const std::string& text) const override;
    int32_t TextHeight(const std::string& text) const override;

    void IntersectClipRect(const TRect& rect) override;
    void IntersectClipPolygon(std::span<const TPoint> points) override;
    void IntersectClipEllipse(const TRect& rect) override;
    void SelectClipRegion(const TDKRegion& region) override;

    void DrawImage(const QImage& image, const TRect& dest) override;
    void DrawImage(const QImage& image, const TRect& source, const TRect& dest) override;

    void SaveState() override;
    void RestoreState() override;

private:
    struct TState {
        TDKPenData Pen;
        TDKBrushData Brush;
        TDKFontData Font;
        double TextAngle = 0.0;
        TPoint PenPos;
        bool Antialiased = false;
    };
    struct TQtObjects; // the QPen, QBrush, QFont and metrics made from the state

    void Init();
    // The Qt objects of the state, made anew only when what they depend on changes.
    void ApplyPen();
    void ApplyBrush();
    void MakeFont() const;
    struct TShapedText;
    // text in the present font, shaped once and kept while the canvas lives.
    const TShapedText& Shaped(const std::string& text) const;
    bool PenVisible() const { return State.Pen.Kind != bkClear; }
    bool BrushVisible() const { return State.Brush.Kind != bkClear; }
    void StrokeOpenPath(std::span<const TPoint> points);
    void ThinPath(std::span<const TPoint> points);
    void WidePath(std::span<const TPoint> points);
    // 1-pixel pens are rasterised by hand only where there are pixels.
    bool ThinPen() const { return State.Pen.Width <= 1 && !Vector; }
    // Qt's SVG writer drops the clip: shapes and images are cut to its bounding rectangle here.
    bool ClipsByHand() const;

    std::unique_ptr<QPainter> OwnPainter;
    QPainter* Painter;
    TState State;
    std::vector<TState> Saved;
    std::unique_ptr<TQtObjects> Q;
    bool Vector = false; // the painter writes shapes (SVG, PDF), not pixels
};
