/*
 * Implements a data display widget that paints its views into a screen bitmap, lays them out,
 * passes mouse and key input to its components, and exports images, SVG, PDF, CSV, clipboard
 * copies and printouts. Paint sizes the bitmap, and PaintToCanvas takes a try-read lock and calls
 * PaintToCanvasRgn. That draws the background and layout (BeginPaint), the views, mouse
 * selections, toolbar and focus frame. RecalcPending marks the layout stale: InvalidateRecalc and
 * TPrintScope set it, and screen paints clear it. File exports go through WriteFile, which throws
 * std::runtime_error on any failure.
 */
#include "KSDataDisplay.h"

#include "DKCanvas.h"
#include "KSDisplayKeyboard.h"
#include "KSDisplayPersistent.h"
#include "KSDisplayTitle.h"
#include "KSDisplayToolBar.h"
#include "KSDisplayView.h"

#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace ks::detail {

// The widget's size in pixels when it is constructed.
constexpr int32_t DefaultWidth = 450;
constexpr int32_t DefaultHeight = 280;
constexpr uint32_t MinRefreshInterval = 1;

// nearbyint in the default rounding mode rounds halves to even: 2.5 gives 2 and 3.5 gives 4.
TPoint RoundPoint(float x, float y) {
    return {int32_t(std::nearbyint(x)), int32_t(std::nearbyint(y))};
}

int32_t RoundToInt(double value) {
    return int32_t(std::nearbyint(value));
}

TRect LogicalRect(const QImage& image) {
    // deviceIndependentSize divides by the device pixel ratio, so a 900 x 560 image at ratio 2
    // gives {0, 0, 450, 280}.
    const QSizeF size = image.deviceIndependentSize();
    return {0, 0, RoundToInt(size.width()), RoundToInt(size.height())};
}

// "Over" for straight (not premultiplied) 0xAARRGGBB pixels.
uint32_t CompositeOver(uint32_t src, uint32_t dst) {
    const uint32_t sa = src >> 24;
    if (sa == 255)
        return src;
    if (sa == 0)
        return dst;
    // Straight-alpha over, scaled by 255 with rounding. E.g. white at alpha 128 over opaque black:
    // dw = 255 * 127 = 32385, outA255 = 65025, alpha 255, and each channel (255 * 128 * 255 +
    // 32512) / 65025 = 128. Because sa > 0 here, outA255 is at least 255 and the divisions cannot
    // divide by zero.
    const uint32_t da = dst >> 24;
    const uint32_t dw = da * (255 - sa);    // destination weight, alpha x 255
    const uint32_t outA255 = sa * 255 + dw; // result alpha x 255, never 0 here
    uint32_t result = ((outA255 + 127) / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sc = (src >> shift) & 0xFF;
        const uint32_t dc = (dst >> shift) & 0xFF;
        result |= ((sc * sa * 255 + dc * dw + outA255 / 2) / outA255) << shift;
    }
    return result;
}

// The span [first, first + count) of a source of `size` pixels placed at `offset` that falls in
// a target of `limit` pixels: a negative offset skips that many leading source pixels.
struct TSpan {
    int32_t Source = 0;
    int32_t Target = 0;
    int32_t Count = 0;
};

TSpan ClipSpan(int32_t offset, int32_t size, int32_t limit) {
    if (offset < 0)
        return {-offset, 0, std::min(size + offset, limit)};
    return {0, offset, std::min(size, limit - offset)};
}

void CompositeOver(const QImage& source, int32_t x, int32_t y, uint32_t* pixels, int32_t pixelWidth,
                   int32_t pixelHeight) {
    const TSpan cols = ClipSpan(x, source.width(), pixelWidth);
    const TSpan rows = ClipSpan(y, source.height(), pixelHeight);
    for (int32_t row = 0; row < rows.Count; ++row) {
        // The source is read as 32-bit words, so it must be a 32-bit image; IntRender passes
        // Format_ARGB32, whose pixels are the 0xAARRGGBB that the blend expects.
        const auto* src =
            reinterpret_cast<const uint32_t*>(source.constScanLine(rows.Source + row)) + cols.Source;
        // The offset is computed in size_t, so large buffers do not overflow int32_t.
        uint32_t* dst = pixels + size_t(rows.Target + row) * size_t(pixelWidth) + size_t(cols.Target);
        for (int32_t col = 0; col < cols.Count; ++col)
            dst[col] = CompositeOver(src[col], dst[col]);
    }
}

std::runtime_error ExportError(const std::string& fileName, const QString& reason) {
    return std::runtime_error("Cannot write '" + fileName + "': " + reason.toStdString());
}

// Every export writes through a save file, so a failed write leaves no partial file behind.
// write(file) answers the writer's own error, empty when it wrote; file errors show at commit.
template <class Write> void WriteFile(const std::string& fileName, Write&& write) {
    // QSaveFile writes to a temporary file and replaces the target only at commit.
    QSaveFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::WriteOnly))
        throw ExportError(fileName, file.errorString());
    const QString error = write(file);
    if (!error.isEmpty()) {
        // The partial output is discarded and the target is left as it was.
        file.cancelWriting();
        throw ExportError(fileName, error);
    }
    if (!file.commit())
        throw ExportError(fileName, file.errorString());
}

// format null: chosen by the file name's extension.
void WriteImage(const QImage& image, const std::string& fileName, const char* format) {
    WriteFile(fileName, [&](QSaveFile& file) {
        // Without a format, the type comes from the lowercased suffix, so "plot.PNG" is written as
        // "png".
        const QByteArray type =
            format ? QByteArray(format) : QFileInfo(file.fileName()).suffix().toLower().toLatin1();
        QImageWriter writer(&file, type);
        return writer.write(image) ? QString() : writer.errorString();
    });
}

// paint(painter) on device; the painting has ended (the device holds it) when this returns.
// Answers a writer error as WriteFile's write does.
template <class Paint> QString PaintOn(QPaintDevice& device, const char* writer, Paint&& paint) {
    QPainter painter;
    // The painter is ended by its destructor when this returns, so the generator has finished its
    // output before WriteFile commits.
    if (!painter.begin(&device))
        return QString("the %1 writer did not start").arg(writer);
    paint(painter);
    return QString();
}

QString Suffix(const std::string& fileName) {
    return QFileInfo(QString::fromStdString(fileName)).suffix().toLower();
}

} // namespace ks::detail

using namespace ks::detail;

// While printing or drawing for a host the plot takes the target's size; the layout runs for it
// and again for the screen afterwards.
class TKSDataDisplay::TPrintScope {
public:
    // The next paint lays out for the target's size, because RecalcPending is set while Printing
    // supplies the print size.
    TPrintScope(TKSDataDisplay& display, int32_t width, int32_t height) : Display(display) {
        Display.Printing = true;
        Display.PrintWidth = width;
        Display.PrintHeight = height;
        Display.RecalcPending = true;
    }
    // The layout is flagged again so the next screen paint restores the screen layout, and a
    // repaint is requested.
    ~TPrintScope() {
        Display.RecalcPending = true;
        Display.Printing = false;
        Display.InvalidateRefresh();
    }
    TPrintScope(const TPrintScope&) = delete;
    TPrintScope& operator=(const TPrintScope&) = delete;

private:
    TKSDataDisplay& Display;
};

TKSDataDisplay::TKSDataDisplay(QWidget* parent) : TDKControlDrawLayer(parent), TDKPersistent() {
    resize(DefaultWidth, DefaultHeight);
    // Focus comes from the keyboard, or from a click when TabOrder allows it (MouseDown).
    setFocusPolicy(Qt::TabFocus);
    // Each tick goes through OnRefreshTimer, which refreshes the data unless the display is being
    // designed.
    RefreshTimer = std::make_unique<TDKTimer>();
    RefreshTimer->OnTimer = [this] { OnRefreshTimer(); };
    RefreshTimer->SetInterval(RefreshInterval);
    ToolBar = std::make_unique<TKSDisplayToolBar>(*this);
    Keyboard = std::make_unique<TKSDisplayKeyboard>(*this);
    Trails = std::make_unique<TKSDisplayTrails>(*this);
    Zooming = std::make_unique<TKSDisplayZoom>(*this);
    // A 10 x 10 bitmap and its canvas exist from construction, so GetBitmapCanvas has a canvas
    // before the first paint.
    SetBitmapSize(10, 10);
    Title = std::make_unique<TKSDisplayTitle>(*this);
}

TKSDataDisplay::~TKSDataDisplay() {
    // RefreshView checks Destroying after taking its read token, so setting it under the change
    // token stops refreshes that arrive during destruction.
    TDKLockToken token = GetLock().ChangeToken();
    Destroying = true;
    RefreshTimer->SetEnabled(false);
}

TDKCanvas& TKSDataDisplay::GetBitmapCanvas() const {
    return *BitmapCanvas;
}

void TKSDataDisplay::SetColor(TAlphaColor value) {
    GetSetter().Setter(Color, value, [this] { InvalidateRefresh(); });
}

void TKSDataDisplay::SetAntialiased(bool value) {
    GetSetter().Setter(Antialiased, value, [this] { InvalidateRefresh(); });
}

void TKSDataDisplay::SetCursor(TCursor value) {
    TDKLockToken token = GetLock().ReadToken();
    TDKControlDrawLayer::SetCursor(value);
    // Cursor is the base cursor that RestoreCursor and MouseLeave return to; the override calls
    // set the widget's cursor without touching this field.
    GetSetter().Setter(Cursor, value);
}

void TKSDataDisplay::SetNavigateMode(TKSDisplayNavigateMode value) {
    GetSetter().Setter(NavigateMode, value, [this] { InvalidateRefresh(); });
}

void TKSDataDisplay::SetRefreshInterval(uint32_t value) {
    GetSetter().SetterMin(RefreshInterval, value, MinRefreshInterval,
                          [this] { RefreshTimer->SetInterval(RefreshInterval); });
}

void TKSDataDisplay::SetVisible(bool value) {
    GetSetter().Setter(Visible, value, [this] { ApplyVisible(); });
}

// A top-level display is shown by its application; Visible only hides it.
void TKSDataDisplay::ApplyVisible() {
    if (parentWidget() || !Visible)
        QWidget::setVisible(Visible);
    InvalidateRefresh();
}

void TKSDataDisplay::SetHold(bool value) {
    GetSetter().Setter(Hold, value, [this] {
        RepopulateView();
        InvalidateRefresh();
    });
}

void TKSDataDisplay::Invalidate() {
    TDKControlDrawLayer::Invalidate();
}

void TKSDataDisplay::InvalidateRefresh() {
    RefreshRequested = true;
    Invalidate();
}

void TKSDataDisplay::InvalidateRecalc() {
    RecalcPending = true;
    InvalidateRefresh();
}

void TKSDataDisplay::PostRefresh() {
    RefreshRequested = true;
    // Outside design mode this only flags the request, and the repaint comes from the timer's
    // RefreshView.
    if (IsDesigning())
        Invalidate();
}

void TKSDataDisplay::InvalidateRange() {
    ClearCaches();
    InvalidateRecalc();
}

void TKSDataDisplay::OnRefreshTimer() {
    // Timer ticks are ignored while designing.
    if (!IsDesigning())
        RefreshView();
}

void TKSDataDisplay::RefreshView() {
    TDKLockToken token = GetLock().ReadToken();
    if (Destroying)
        return;
    PopulateDrawBuffers();
    InvalidateRefresh();
}

void TKSDataDisplay::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    // Only a change of size relayouts; a move alone does not.
    if (width != GetWidth() || height != GetHeight())
        InvalidateRecalc();
    TDKControlDrawLayer::SetBounds(left, top, width, height);
}

void TKSDataDisplay::Resize() {
    InvalidateRecalc();
}

void TKSDataDisplay::Loaded() {
    FormLoading = false;
    RecalcPending = true;
}

void TKSDataDisplay::RecalculateViewRects() {
    // Layout runs only when flagged; BeginPaint clears the flag after a screen paint.
    if (!RecalcPending)
        return;
    const int32_t plotWidth = PlotWidth();
    const int32_t plotHeight = PlotHeight();
    TRect r{0, 0, plotWidth, plotHeight};
    int32_t hBegin = 0, hEnd = 0, vBegin = 0, vEnd = 0;
    // Views are laid out in list order. Each docked view cuts its strip from the remaining rect r,
    // and a client view takes what is left at that point. E.g. on a 450 x 280 plot, a top view 20
    // high takes rows 0 to 20, and then a left view 40 wide takes x 0 to 40. A client view gets
    // 40..450 x 20..280, narrowed further by the offsets.
    for (TKSDisplayView* view : Views) {
        // A view that is not forced visible keeps the rect remaining so far and takes no room.
        view->SetDrawRect(r);
        if (!view->IsVisibleForced())
            continue;
        const TKSViewScreenAlign align = view->GetScreenAlign();
        // A size of -1 does not apply along that axis (a legend's height): it takes no room.
        const TPoint size = view->GetDefaultSize();
        const int32_t w = std::max(0, size.X);
        const int32_t h = std::max(0, size.Y);
        TRect v = r;
        switch (align) {
        case vsaTop:
            v.Bottom = r.Top + h;
            r.Top += h;
            break;
        case vsaBottom:
            v.Top = r.Bottom - h;
            r.Bottom -= h;
            break;
        case vsaLeft:
            v.Right = r.Left + w;
            r.Left += w;
            break;
        case vsaRight:
            v.Left = r.Right - w;
            r.Right -= w;
            break;
        case vsaClient:
            // Only offsets asked for by docked views earlier in the list narrow a client view.
            v.Left = std::max(v.Left, hBegin);
            v.Top = std::max(v.Top, vBegin);
            v.Bottom = std::min(v.Bottom, plotHeight - vEnd);
            v.Right = std::min(v.Right, plotWidth - hEnd);
            break;
        }
        // Top and bottom views set the horizontal offsets, and left and right views set the
        // vertical ones; the largest request wins.
        if (align == vsaTop || align == vsaBottom) {
            hBegin = std::max(hBegin, view->GetDefaultOffsetBegin());
            hEnd = std::max(hEnd, view->GetDefaultOffsetEnd());
        } else if (align == vsaLeft || align == vsaRight) {
            vBegin = std::max(vBegin, view->GetDefaultOffsetBegin());
            vEnd = std::max(vEnd, view->GetDefaultOffsetEnd());
        }
        view->SetDrawRect(v);
    }
}

void TKSDataDisplay::SetBitmapSize(int32_t width, int32_t height) {
    // A collapsed control still keeps a 1 x 1 image, so the canvas always has a device.
    width = std::max(1, width);
    height = std::max(1, height);
    const double ratio = GetDevicePixelRatio();
    // The same logical size and ratio reuse the existing bitmap and canvas.
    if (BitmapCanvas && LogicalRect(Bitmap) == TRect{0, 0, width, height} &&
        Bitmap.devicePixelRatio() == ratio)
        return;
    // The canvas goes before the image it was made on is replaced.
    BitmapCanvas.reset();
    Bitmap = DKMakeBitmap(width, height, ratio);
    BitmapCanvas = std::make_unique<TDKCanvasImpl>(Bitmap);
}

void TKSDataDisplay::Paint(TDKCanvas& canvas) {
    SetBitmapSize(GetWidth(), GetHeight());
    PaintToCanvas(Bitmap, *BitmapCanvas, false);
    // Region is a reused member: after PaintToCanvas it is reset to the whole plot for the
    // overlay.
    Region.assign(1, TRect{0, 0, PlotWidth(), PlotHeight()});
    PaintOverlay(Region, false);
    canvas.DrawImage(Bitmap, GetClientRect());
    if (OnPaint)
        OnPaint(this);
}

void TKSDataDisplay::PaintToCanvas(QImage& bitmap, TDKCanvas& canvas, bool ForImage) {
    // If the lock cannot be had at once, the paint is skipped rather than waited for, and Paint
    // shows the bitmap's previous contents.
    TDKLockToken token = GetLock().TryReadToken();
    if (!token)
        return;
    const TRect rect = LogicalRect(bitmap);
    Region.assign(1, rect);
    SetBitmapSize(rect.Right, rect.Bottom);
    canvas.SetAntialiased(Antialiased);
    PaintToCanvasRgn(bitmap, canvas, rect, Region, ForImage);
}

void TKSDataDisplay::PaintToCanvasRgn(QImage&, TDKCanvas& canvas, const TRect&, const TDKRegion& region,
                                      bool ForImage) {
    // Image renderings skip the mouse selections and the toolbar; the other steps always run in
    // this order.
    BeginPaint(canvas, region, ForImage);
    DrawViews(canvas, region, ForImage);
    if (!ForImage)
        DrawMouseSelections(canvas, region);
    DrawToolBar(canvas, region, ForImage);
    DrawFocusFrame(canvas);
}

void TKSDataDisplay::BeginPaint(TDKCanvas& canvas, const TDKRegion& region, bool ForImage) {
    RecalculateViewRects();
    // An image rendering leaves the flag, so the next screen paint lays out for the screen.
    if (!ForImage)
        RecalcPending = false;
    canvas.SetBrush(TDKBrushData{Color, bkSolid});
    canvas.SetPen(TDKPenData{0xFFFFFFFF, 1, sdSolid, bkSolid});
    canvas.SelectClipRegion(region);
    // The whole plot is filled with the background colour, clipped to the region.
    canvas.FillRect({0, 0, PlotWidth(), PlotHeight()});
}

// Strict comparisons mean that rects which only touch do not meet: {0,0,10,10} and {10,0,20,10}
// give false.
bool TKSDataDisplay::Meets(const TRect& rect, const TDKRegion& region) {
    return std::any_of(region.begin(), region.end(), [&](const TRect& r) {
        return rect.Left < r.Right && r.Left < rect.Right && rect.Top < r.Bottom && r.Top < rect.Bottom;
    });
}

void TKSDataDisplay::DrawViews(TDKCanvas& canvas, const TDKRegion& region, bool ForImage) {
    canvas.SetBrushColor(Color);
    for (TKSDisplayView* view : Views) {
        if (!view->IsVisible())
            continue;
        const TRect rect = view->GetDrawRect();
        // Only a non-empty view that meets the region gets the full Draw; every other visible view
        // gets DrawEx.
        if (!rect.IsEmpty() && Meets(rect, region))
            view->Draw(ddpFeatures, canvas, IsVertical(), ForImage);
        else
            view->DrawEx(ddpFeatures, canvas, IsVertical());
    }
}

void TKSDataDisplay::DrawMouseSelections(TDKCanvas& canvas, const TDKRegion& region) {
    for (TKSDisplayView* view : Views) {
        const TRect rect = view->GetDrawRect();
        if (view->IsVisible() && !rect.IsEmpty() && Meets(rect, region))
            view->DrawMouseSelction(canvas);
    }
}

void TKSDataDisplay::DrawToolBar(TDKCanvas& canvas, const TDKRegion& region, bool ForImage) {
    // The toolbar never appears in an image or while it is not showing.
    if (ForImage || !ToolBar->IsShowing())
        return;
    TDKCanvasSave save(canvas);
    canvas.SelectClipRegion(region);
    ToolBar->Draw(canvas);
}

void TKSDataDisplay::DrawFocusFrame(TDKCanvas& canvas) {
    if (IsFocused())
        KSDrawFocusRect(canvas, {0, 0, PlotWidth(), PlotHeight()});
}

TDKLayerOperations TKSDataDisplay::GetOperations() const {
    return TDKControlDrawLayer::GetOperations() | dloDraws;
}

void TKSDataDisplay::DoLayerDraw(TDKCanvas& canvas, int32_t Width, int32_t Height) {
    if (!Visible)
        return;
    TDKLockToken token = GetLock().TryReadToken();
    if (!token)
        return;
    QImage bitmap = DKMakeBitmap(Width, Height);
    {
        TDKCanvasImpl bitmapCanvas(bitmap);
        PaintToCanvas(bitmap, bitmapCanvas, false);
    }
    const TPoint offset = GetLayerOffset();
    canvas.DrawImage(bitmap, {0, 0, Width, Height},
                     {offset.X, offset.Y, offset.X + Width, offset.Y + Height});
}

void TKSDataDisplay::IntDraw(QPainter& graphics, double Width, double Height) {
    // Layout runs for the rounded target size, and the bitmap is one pixel larger: Width 100.0
    // lays out at 100 on a 101-pixel bitmap.
    TPrintScope printing(*this, RoundToInt(Width), RoundToInt(Height));
    QImage bitmap = DKMakeBitmap(RoundToInt(Width + 1), RoundToInt(Height + 1));
    {
        TDKCanvasImpl bitmapCanvas(bitmap);
        PaintToCanvas(bitmap, bitmapCanvas, false);
    }
    graphics.drawImage(QPoint(0, 0), bitmap);
}

void TKSDataDisplay::IntRender(int32_t X, int32_t Y, double Width, double Height, uint32_t* Pixels,
                               int32_t PixelWidth, int32_t PixelHeight) {
    if (!Visible || !Pixels)
        return;
    // trunc(Width + 1) gives 101 pixels for Width 100.7; the transparent fill leaves undrawn
    // pixels with alpha 0, so the blend keeps the destination there.
    QImage source(int(std::trunc(Width + 1)), int(std::trunc(Height + 1)), QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    {
        QPainter painter(&source);
        IntDraw(painter, Width, Height);
    }
    // The rendering is blended over the caller's buffer at X, Y, clipped to PixelWidth x
    // PixelHeight.
    CompositeOver(source, X, Y, Pixels, PixelWidth, PixelHeight);
}

void TKSDataDisplay::CopyToBitmap(QImage& bitmap) {
    TDKCanvasImpl canvas(bitmap);
    // ForImage leaves out the selections and toolbar and keeps RecalcPending set.
    PaintToCanvas(bitmap, canvas, true);
}

QImage TKSDataDisplay::RenderImage(int32_t width, int32_t height) {
    TDKLockToken token = GetLock().ReadToken();
    QImage image = DKMakeBitmap(width, height);
    CopyToBitmap(image);
    return image;
}

void TKSDataDisplay::CopyToClipboard() {
    QGuiApplication::clipboard()->setImage(
        RenderImage(GetWidth(), GetHeight()).convertToFormat(QImage::Format_ARGB32));
}

void TKSDataDisplay::SaveToBitmap(const std::string& fileName) {
    // Sized to the plot area, unlike the other images, and in the format named by the suffix, so
    // .bmp, .png and unknown suffixes all come here.
    WriteImage(RenderImage(PlotWidth(), PlotHeight()), fileName, nullptr);
}

void TKSDataDisplay::SaveToJpeg(const std::string& fileName) {
    // JPEG has no alpha, so RGB32 drops it before writing.
    WriteImage(RenderImage(GetWidth(), GetHeight()).convertToFormat(QImage::Format_RGB32), fileName, "jpeg");
}

void TKSDataDisplay::PaintVector(QPainter& painter, int32_t width, int32_t height) {
    TDKLockToken token = GetLock().ReadToken();
    // The layout runs at the export size and the scope restores the screen layout when PaintVector
    // returns.
    TPrintScope printing(*this, width, height);
    TDKCanvasImpl canvas(painter);
    const TRect rect{0, 0, width, height};
    Region.assign(1, rect);
    // The paint orders take the bitmap they draw on only to name it; here the canvas draws on
    // the vector painter, and the screen's bitmap stands in.
    PaintToCanvasRgn(Bitmap, canvas, rect, Region, true);
}

void TKSDataDisplay::SaveToSvg(const std::string& fileName) {
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    WriteFile(fileName, [&](QSaveFile& file) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setResolution(96); // a pixel is a CSS pixel
        svg.setSize(QSize(width, height));
        svg.setViewBox(QRect(0, 0, width, height));
        svg.setTitle(QString::fromStdString(GetPrintTitle()));
        // PaintOn returns only after the painter has ended, so the SVG is complete before the
        // commit.
        return PaintOn(svg, "SVG", [&](QPainter& painter) { PaintVector(painter, width, height); });
    });
}

void TKSDataDisplay::SaveToPdf(const std::string& fileName) {
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    WriteFile(fileName, [&](QSaveFile& file) {
        QPdfWriter pdf(&file);
        pdf.setResolution(72); // a pixel is a point
        // A page in points of exactly the display's pixel size, with no margins: a 450 x 280
        // display gives a 450 x 280 pt page.
        pdf.setPageLayout(
            QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF()));
        pdf.setTitle(QString::fromStdString(GetPrintTitle()));
        return PaintOn(pdf, "PDF", [&](QPainter& painter) { PaintVector(painter, width, height); });
    });
}

void TKSDataDisplay::SaveDataToCsv(const std::string& fileName) {
    const std::optional<std::string> csv = GetVisibleDataCsv();
    // With no data, this throws before any file is opened, so no file is created.
    if (!csv)
        throw ExportError(fileName, "the display has no data to export");
    WriteFile(fileName, [&](QSaveFile& file) {
        const auto size = qint64(csv->size());
        // A short write reports the file's error, and WriteFile then discards the output.
        return file.write(csv->data(), size) == size ? QString() : file.errorString();
    });
}

void TKSDataDisplay::CopyDataToClipboard() {
    const std::optional<std::string> csv = GetVisibleDataCsv();
    if (!csv)
        throw std::runtime_error("Cannot copy the data: the display has no data to export");
    QGuiApplication::clipboard()->setText(QString::fromStdString(*csv));
}

QPrinter& TKSDataDisplay::GetPrinter() {
    // Created on first use and kept, so settings made in the print dialog carry over to later
    // prints.
    if (!Printer)
        Printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    return *Printer;
}

void TKSDataDisplay::Print() {
    Print(GetPrinter());
}

void TKSDataDisplay::Print(QPrinter& printer) {
    TDKLockToken token = GetLock().ReadToken();
    printer.setDocName(QString::fromStdString(GetPrintTitle()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Cannot print on '" + printer.printerName().toStdString() + "' (" +
                                 printer.outputFileName().toStdString() + "): the printer did not start");
    // The page is rendered at the printer's size in device units; the print scope closes before
    // the image is drawn on the page.
    const int32_t pageWidth = printer.width();
    const int32_t pageHeight = printer.height();
    QImage bitmap = DKMakeBitmap(pageWidth, pageHeight);
    {
        TPrintScope printing(*this, pageWidth, pageHeight);
        CopyToBitmap(bitmap);
    }
    painter.drawImage(QRect(0, 0, pageWidth, pageHeight), bitmap);
    painter.end();
}

bool TKSDataDisplay::ExecuteDialog(TKSDisplayDialog dialog, std::string& fileName) {
    // ddPrint runs the printer dialog and returns whether it was accepted.
    if (dialog == ddPrint) {
        QPrintDialog printDialog(&GetPrinter(), this);
        return printDialog.exec() == QDialog::Accepted;
    }
    // For ddError, fileName carries the message to show rather than a file name.
    if (dialog == ddError) {
        QMessageBox::warning(this, "Export failed", QString::fromStdString(fileName));
        return true;
    }
    QFileDialog saveDialog(this);
    saveDialog.setAcceptMode(QFileDialog::AcceptSave);
    saveDialog.setNameFilters({"Bitmap (*.bmp)", "JPEG File Interchange Format (*.jpg)",
                               "Portable Network Graphics (*.png)", "Scalable Vector Graphics (*.svg)",
                               "Portable Document Format (*.pdf)", "Visible data as CSV (*.csv)"});
    // A name typed without an extension gets ".bmp".
    saveDialog.setDefaultSuffix("bmp");
    if (saveDialog.exec() != QDialog::Accepted || saveDialog.selectedFiles().isEmpty())
        return false;
    fileName = saveDialog.selectedFiles().front().toStdString();
    return true;
}

namespace {

TKSSetupDialogFactory& SetupDialogFactory() {
    // A function-local static, so one factory is shared by all displays; while it is empty, legend
    // clicks open nothing.
    static TKSSetupDialogFactory factory;
    return factory;
}

} // namespace

void TKSDataDisplay::SetSetupDialogFactory(TKSSetupDialogFactory factory) {
    SetupDialogFactory() = std::move(factory);
}

void TKSDataDisplay::DoLegendClick(int32_t groupIndex, int32_t itemIndex) {
    if (!SetupDialogFactory())
        return;
    std::unique_ptr<QDialog> dialog = SetupDialogFactory()(*this, groupIndex, itemIndex);
    if (!dialog)
        return;
    QEvent leave(QEvent::Leave); // the highlight ends and the toolbar hides, as if the mouse left
    leaveEvent(&leave);
    ToolBar->Hide();
    dialog->move(SetupDialogPlace(dialog->size()));
    // The QPointer goes null if the dialog is deleted during exec; release then stops the
    // unique_ptr from deleting it a second time.
    const QPointer<QDialog> alive(dialog.get());
    ExecuteSetupDialog(*dialog);
    if (!alive) // the display went while the dialog ran, and took its child dialog with it
        (void)dialog.release();
}

QPoint TKSDataDisplay::SetupDialogPlace(QSize size) const {
    const QPoint topRight = mapToGlobal(QPoint(width(), 0));
    // 20 pixels in from the display's top-right corner: with the right edge at x 1000 and a dialog
    // 300 wide, x is 680.
    QPoint place(topRight.x() - 20 - size.width(), topRight.y() + 20);
    if (const QScreen* screen = this->screen()) { // a small display must not push it off the screen
        const QRect area = screen->availableGeometry();
        // max keeps the upper bound at or above the lower one, so a dialog wider than the screen
        // sits at its left edge; on a 0 to 1919 area, a 300-wide dialog gets x in [0, 1620].
        place.setX(
            std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        place.setY(
            std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    return place;
}

void TKSDataDisplay::ExecuteSetupDialog(QDialog& dialog) {
    dialog.exec();
}

bool TKSDataDisplay::PrintWithDialog() {
    // The display stays held while the dialog runs and until the print ends.
    TKSDisplayHoldScope hold(*this);
    std::string unused;
    if (!ExecuteDialog(ddPrint, unused))
        return false;
    Print();
    return true;
}

bool TKSDataDisplay::SaveWithDialog() {
    TKSDisplayHoldScope hold(*this);
    std::string fileName;
    if (!ExecuteDialog(ddSave, fileName))
        return false;
    SaveToFile(fileName);
    return true;
}

void TKSDataDisplay::SaveToFile(const std::string& fileName) {
    const QString suffix = Suffix(fileName);
    // Dispatch is by lowercased suffix; any other suffix, or none, goes to SaveToBitmap.
    if (suffix == "jpg" || suffix == "jpeg")
        SaveToJpeg(fileName);
    else if (suffix == "svg")
        SaveToSvg(fileName);
    else if (suffix == "pdf")
        SaveToPdf(fileName);
    else if (suffix == "csv")
        SaveDataToCsv(fileName);
    else
        SaveToBitmap(fileName);
}

void TKSDataDisplay::ShowOverrideCursor(TKSCursorOverride which, TCursor cursor) {
    // There are two override slots, view and item; the base Cursor returns only when neither is
    // active.
    CursorOverridden[which] = true;
    TDKControlDrawLayer::SetCursor(cursor);
}

void TKSDataDisplay::RestoreCursor(TKSCursorOverride which) {
    if (!CursorOverridden[which])
        return;
    CursorOverridden[which] = false;
    // This checks the other slot: the item's when the view's ended, and the reverse.
    if (!CursorOverridden[which == coView ? coItem : coView])
        TDKControlDrawLayer::SetCursor(Cursor);
}

template <class F> void TKSDataDisplay::ForEachComponentBack(bool toolBars, F&& action) {
    // By index, so a component that a handler removes does not break the walk.
    for (int32_t i = Components.GetCount() - 1; i >= 0; --i) {
        if (i >= Components.GetCount())
            continue;
        TKSDisplayComponent* component = Components.GetItem(i);
        // A true answer from action stops the walk; components whose IsToolBar differs from
        // toolBars are skipped.
        if (component->IsToolBar() == toolBars && action(component))
            return;
    }
}

void TKSDataDisplay::MouseMove(TShiftState Shift, float X, float Y) {
    TDKControlDrawLayer::MouseMove(Shift, X, Y);
    if (IsDesigning())
        return;
    const TPoint p = RoundPoint(X, Y);
    bool handled = false;
    // Toolbars go first, then the others, each group from last to first. Every visible component
    // gets the move and they share one handled flag; the walk never stops early.
    for (bool toolBars : {true, false})
        ForEachComponentBack(toolBars, [&](TKSDisplayComponent* component) {
            if (component->IsVisible())
                component->MouseMove(Shift, p.X, p.Y, handled);
            return false;
        });
    // Every move repaints, whether or not a component handled it.
    InvalidateRefresh();
}

bool TKSDataDisplay::DispatchMouseDown(bool toolBars, TMouseButton Button, TShiftState Shift, TPoint p) {
    bool handled = false;
    ForEachComponentBack(toolBars, [&](TKSDisplayComponent* component) {
        if (component->IsVisible())
            component->MouseDown(Button, Shift, p.X, p.Y, component->GetDrawRect().Contains(p), handled);
        return handled;
    });
    return handled;
}

void TKSDataDisplay::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TDKControlDrawLayer::MouseDown(Button, Shift, X, Y);
    if (IsDesigning())
        return;
    // A negative TabOrder keeps a click from taking focus.
    if (!IsFocused() && TabOrder >= 0)
        SetFocus();
    const TPoint p = RoundPoint(X, Y);
    // Other components see the press only when no toolbar handled it; within a group, the first
    // one to set handled ends the walk.
    if (!DispatchMouseDown(true, Button, Shift, p))
        DispatchMouseDown(false, Button, Shift, p);
}

void TKSDataDisplay::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TDKControlDrawLayer::MouseUp(Button, Shift, X, Y);
    if (IsDesigning())
        return;
    const TPoint p = RoundPoint(X, Y);
    for (int32_t i = Components.GetCount() - 1; i >= 0; --i)
        if (i < Components.GetCount()) {
            TKSDisplayComponent* component = Components.GetItem(i);
            // Every component hears the release, visible or not, with whether the point lies in
            // its rect.
            component->MouseUp(Button, Shift, p.X, p.Y, component->GetDrawRect().Contains(p));
        }
}

void TKSDataDisplay::MouseWheel(TShiftState Shift, int32_t WheelDelta, bool& Handled) {
    TDKControlDrawLayer::MouseWheel(Shift, WheelDelta, Handled);
    if (IsDesigning())
        return;
    // The wheel uses the current cursor position. Components are walked first to last, and every
    // one whose rect holds that position gets it; a negative delta means down.
    const TPoint p = GetIntegerMouseCursorPos();
    for (int32_t i = 0; i < Components.GetCount(); ++i) {
        TKSDisplayComponent* component = Components.GetItem(i);
        if (!component->GetDrawRect().Contains(p))
            continue;
        if (WheelDelta < 0)
            component->MouseWheelDown(Shift, p.X, p.Y);
        else
            component->MouseWheelUp(Shift, p.X, p.Y);
    }
}

void TKSDataDisplay::MouseEnter() {
    TDKControlDrawLayer::MouseEnter();
    if (IsDesigning())
        return;
    for (int32_t i = 0; i < Components.GetCount(); ++i)
        Components.GetItem(i)->MouseEnter();
    // An auto-hiding toolbar appears on enter, so the display repaints.
    if (ToolBar->GetVisible() && ToolBar->GetAutoHide())
        Invalidate();
}

void TKSDataDisplay::MouseLeave() {
    TDKControlDrawLayer::MouseLeave();
    if (IsDesigning())
        return;
    // The toolbar's hover flag is read before the components hear of the leave.
    const bool toolBarShown = ToolBar->GetVisible() && (ToolBar->GetAutoHide() || ToolBar->GetHover());
    for (int32_t i = 0; i < Components.GetCount(); ++i)
        Components.GetItem(i)->MouseLeave();
    if (toolBarShown)
        Invalidate();
    // Leaving clears both overrides and restores the base cursor.
    if (CursorOverridden[coView] || CursorOverridden[coItem]) {
        TDKControlDrawLayer::SetCursor(Cursor);
        CursorOverridden[coView] = CursorOverridden[coItem] = false;
    }
}

const TKSKeyFocus& TKSDataDisplay::GetKeyFocus() const {
    return Keyboard->GetFocus();
}

void TKSDataDisplay::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TDKControlDrawLayer::KeyDown(Key, KeyChar, Shift);
    // A key already zeroed by the base class is left alone.
    if (IsDesigning() || (Key == 0 && KeyChar == 0))
        return;
    // A consumed key is zeroed, so later handlers ignore it.
    if (Keyboard->KeyDown(Key, KeyChar, Shift)) {
        Key = 0;
        KeyChar = 0;
    }
}

bool TKSDataDisplay::focusNextPrevChild(bool next) {
    // Tab first moves the keyboard focus between items; Qt's focus chain takes over when there is
    // no next item.
    if (hasFocus() && !IsDesigning() && Keyboard->MoveFocus(next))
        return true;
    return TDKControlDrawLayer::focusNextPrevChild(next);
}

void TKSDataDisplay::focusOutEvent(QFocusEvent* event) {
    // Item focus is dropped whenever the widget loses focus.
    Keyboard->ClearFocus();
    TDKControlDrawLayer::focusOutEvent(event);
}

TKSDataDisplay* KSFindOwnerDisplay(TDKPersistent* object) {
    // Walks up the owner chain and returns the first display, or nullptr when there is none.
    for (; object; object = object->GetOwner())
        if (auto* display = dynamic_cast<TKSDataDisplay*>(object))
            return display;
    return nullptr;
}

const TDKClassProperties& TKSDataDisplay::Properties() {
    using T = TKSDataDisplay;
    // The table is built once on first use; the last argument of each entry is that property's
    // default.
    static const TDKClassProperties table =
        TDKPropertiesOf<T, TDKPersistent>("TKSDataDisplay")
            .Color("Color", &T::GetColor, &T::SetColor, 0xFF000000u)
            .Bool("Antialiased", &T::GetAntialiased, &T::SetAntialiased, false)
            .Object("Title", &T::GetTitle)
            .Object("ToolBar", &T::GetToolBar)
            .Object("Zooming", &T::GetZooming)
            .Cursor("Cursor", &T::GetCursor, &T::SetCursor, crDefault)
            .Enum("NavigateMode", &T::GetNavigateMode, &T::SetNavigateMode, nmZoom, KSNavigateModeNames)
            .Object("Trails", &T::GetTrails)
            .UInt32("RefreshInterval", &T::GetRefreshInterval, &T::SetRefreshInterval, 100u)
            .Bool("Visible", &T::GetVisible, &T::SetVisible, true)
            .Int32("TabOrder", &T::GetTabOrder, &T::SetTabOrder, -1);
    return table;
}
