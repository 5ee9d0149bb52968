#pragma once
// The display component base: a widget divided among views, painted through an off-screen image
// in layers, refreshed by a timer, with mouse dispatch to its components, keyboard control
// (zoom, pan, history, hold, and a keyboard focus on the toolbar and the legend: the keys are
// listed in KSDisplayKeyboard.h) and image export.
// Thread contract: UI thread for everything; other threads reach a display only through its lock
// (IDKLock) and what the lock guards. A paint that cannot get the read token at once paints
// nothing.

#include "DKCustomControl.h"
#include "DKPersistent.h"
#include "DKProperties.h"
#include "DKTimer.h"
#include "KSDisplayComponent.h"
#include "KSDisplayTypes.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QDialog;
class QPainter;
class QPrinter;
class TDKCanvasImpl;
class TKSDisplayAxis;
class TKSDisplayKeyboard;
class TKSDisplayTitle;
class TKSDisplayToolBar;
class TKSDisplayTrails;
class TKSDisplayMarkerGroups;
class TKSDisplayView;
class TKSDisplayZoom;
class TKSDataDisplayHighlighting;
class IKSZoomControl;
struct TKSHighlightInfo;
struct TKSKeyFocus;

// OnDataToolTip: the mouse point, the values under it, and the text to show (empty: no tool tip).
using TKSDataToolTipEvent = std::function<void(TKSDataDisplay* Sender, TKSRealPoint MousePoint,
                                               TKSRealPoint DataPoint, std::string& Text)>;

// A list of references to a display's axes (owns nothing); an axis enters it when made and leaves
// it when destroyed, so the main axes come first.
using TKSDisplayAxisList = TKSDisplayComponentList<TKSDisplayAxis>;

// The dialogs a display opens for the user (print setup, save file name, an export that failed).
enum TKSDisplayDialog : int32_t { ddPrint, ddSave, ddError };

// Makes a display's setup dialog at a page with an item selected; null for a display without one.
using TKSSetupDialogFactory =
    std::function<std::unique_ptr<QDialog>(TKSDataDisplay& display, int32_t page, int32_t item)>;

// Which part of the display shows a temporary mouse cursor (a hovered view, a hovered item).
enum TKSCursorOverride : int32_t { coView, coItem };

// The display component base: views, layered painting, the refresh timer, mouse, keyboard, export.
class TKSDataDisplay : public TDKControlDrawLayer, public TDKPersistent {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    explicit TKSDataDisplay(QWidget* parent = nullptr);
    ~TKSDataDisplay() override;

    TKSDisplayComponents& GetComponents() { return Components; }
    TKSDisplayViews& GetViews() { return Views; }
    // Every axis, the X axes and the Y axes; items name an axis by its index in its direction's list.
    TKSDisplayAxisList& GetAxes() { return Axes; }
    const TKSDisplayAxisList& GetAxes() const { return Axes; }
    TKSDisplayAxisList& GetXAxes() { return XAxes; }
    TKSDisplayAxisList& GetYAxes() { return YAxes; }
    const TKSDisplayAxisList& GetXAxes() const { return XAxes; }
    const TKSDisplayAxisList& GetYAxes() const { return YAxes; }
    // The rectangle axes map values over and draw their grid in; empty when the display has none.
    virtual TRect GetDataViewRect() const { return {}; }

    // Published properties.
    TAlphaColor GetColor() const { return Color; }
    void SetColor(TAlphaColor value);
    // Smooth traces, outlines and fills; off (the default) paints every pixel whole.
    bool GetAntialiased() const { return Antialiased; }
    void SetAntialiased(bool value);
    TKSDisplayTitle* GetTitle() const { return Title.get(); }
    TKSDisplayZoom* GetZooming() const { return Zooming.get(); }
    TKSDisplayToolBar* GetToolBar() const { return ToolBar.get(); }
    TCursor GetCursor() const { return Cursor; }
    void SetCursor(TCursor value);
    TKSDisplayNavigateMode GetNavigateMode() const { return NavigateMode; }
    void SetNavigateMode(TKSDisplayNavigateMode value);
    TKSDisplayTrails* GetTrails() const { return Trails.get(); }
    uint32_t GetRefreshInterval() const { return RefreshInterval; }
    // 0 is stored as 1: the timer never spins.
    void SetRefreshInterval(uint32_t value);
    bool GetVisible() const { return Visible; }
    void SetVisible(bool value);
    int32_t GetTabOrder() const { return TabOrder; }
    void SetTabOrder(int32_t value) { GetSetter().Setter(TabOrder, value); }

    // Called after each paint on the screen.
    std::function<void(TKSDataDisplay* Sender)> OnPaint;
    // Asked for the text of the tool tip at the mouse while it moves over the data view.
    TKSDataToolTipEvent OnDataToolTip;

    // The mouse interaction state the items read; null for a display without a data view.
    virtual TKSHighlightInfo* GetHighlightInfo() const { return nullptr; }
    // The Highlighting settings; null for a display without them.
    virtual TKSDataDisplayHighlighting* GetHighlighting() const { return nullptr; }
    // The marker groups, which channel markers join; null for a display without markers.
    virtual TKSDisplayMarkerGroups* GetDisplayMarkerGroups() const { return nullptr; }
    // Whether the item holds the mouse hit point, and drawing that point (marker and label) with
    // the canvas's pen and brush, as the item set them up.
    virtual bool HoldsMouseHit(const TDKPersistent* /*item*/) const { return false; }
    virtual void DrawMouseHitPoint(TDKCanvas& /*canvas*/) {}
    // The mouse point, while it lies in the data view: where the axes draw their tracking marks.
    virtual bool GetTrackingPoint(TPoint& /*point*/) const { return false; }
    // An item is going away: the interaction state forgets it.
    virtual void ItemDestroyed(const TDKPersistent* /*item*/) {}
    // The last mouse position over the data view (x is -1000 once the mouse left the control):
    // where a dragged cursor's ghost is drawn.
    virtual TPoint GetDataViewMousePoint() const { return {-1000, -1000}; }
    // Whether cursors outside the visible range are drawn dotted at the view's edge.
    virtual bool GetCursorsStayInView() const { return false; }
    // The text of a value label at a point from its format and a default format; empty for a
    // display without value labels.
    virtual std::string GetFormatLabelText(TPoint /*point*/, double /*X*/, double /*Y*/,
                                           const std::string& /*format*/,
                                           const std::string& /*defaultFormat*/) const {
        return {};
    }

    // Acquisition frozen: new data stays out of the draw buffers.
    virtual bool GetHold() const { return Hold; }
    void SetHold(bool value);
    virtual bool IsVertical() const { return false; }
    // The plot size: the control's, or the page's while printing.
    int32_t PlotWidth() const { return Printing ? PrintWidth : GetWidth(); }
    int32_t PlotHeight() const { return Printing ? PrintHeight : GetHeight(); }
    bool GetRecalcPending() const { return RecalcPending; }
    bool GetRefreshRequested() const { return RefreshRequested; }
    bool GetPrinting() const { return Printing; }

    // The road to a repaint: Invalidate repaints, InvalidateRefresh marks a refresh first,
    // InvalidateRecalc also lays the views out again before the next paint.
    virtual void Invalidate();
    void InvalidateRefresh();
    virtual void InvalidateRecalc();
    void PostRefresh();
    void ForceFullRedraw() { InvalidateRefresh(); }
    void InvalidateRange();
    // Re-reads the data into the draw buffers (the scope's channels); nothing in the base.
    virtual void RepopulateView() {}

    // The display's X and Y axes by index (0 the main axis, additional axes after it), null for
    // an index that names none; and an axis's index in its list, -1 when it is in neither.
    // A display without axes answers null and -1.
    virtual TKSDisplayView* GetXAxisAt(int32_t /*index*/) const { return nullptr; }
    virtual TKSDisplayView* GetYAxisAt(int32_t /*index*/) const { return nullptr; }
    virtual int32_t IndexOfAxis(const TKSDisplayView* /*axis*/) const { return -1; }

    // The zoom controller (history, the zoom transaction, the main axes' zoom state), so axes and
    // the Zooming settings reach it without including the chart; null for a display that has
    // nothing to zoom.
    virtual IKSZoomControl* GetZoomControl() const { return nullptr; }
    // A click on an axis title that its handler left unhandled: opens the properties editor on
    // the X axes' or the Y axes' page at that axis. Does nothing until the editor exists.
    virtual void DoAxisClick(bool /*xAxis*/, int32_t /*index*/) {}
    // Opens the setup dialog at a page with an item selected (a legend line's click that its
    // group's handler left unhandled, the toolbar's Setup button): the highlight ends as if the
    // mouse left, the toolbar hides, and the dialog runs modally near the control's top-right
    // corner. Does nothing while no setup dialog factory is registered.
    virtual void DoLegendClick(int32_t groupIndex, int32_t itemIndex);
    // The dialogs live in src/editors, above this layer, which registers them here
    // (KSRegisterSetupDialogs); an empty factory turns the setup dialog off.
    static void SetSetupDialogFactory(TKSSetupDialogFactory factory);

    // One refresh tick: new data into the draw buffers, then a repaint. Tests call it directly.
    void RefreshView();
    // Moves newly arrived data into the draw buffers; answers whether the layout must be redone.
    virtual bool PopulateDrawBuffers() { return false; }

    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    // A form is being read into the display: items made now take their references from it.
    bool GetFormLoading() const { return FormLoading; }
    void Loading() override { FormLoading = true; }
    void Loaded() override;

    // Divides the plot among the views; does nothing unless a layout is pending.
    void RecalculateViewRects();

    // Renders the display at the bitmap's size through the canvas (which paints on the bitmap).
    // ForImage leaves out what only the screen shows (toolbar, rubber band, hit points).
    void PaintToCanvas(QImage& bitmap, TDKCanvas& canvas, bool ForImage);
    virtual void PaintToCanvasRgn(QImage& bitmap, TDKCanvas& canvas, const TRect& rect,
                                  const TDKRegion& region, bool ForImage);
    // Drawn after each screen rendering, over it.
    virtual void PaintOverlay(const TDKRegion&, bool /*ForImage*/) {}
    TDKLayerOperations GetOperations() const override;
    void DoLayerDraw(TDKCanvas& canvas, int32_t Width, int32_t Height) override;
    // Draws the display at (0, 0) of a host's painter, laid out for Width x Height.
    virtual void IntDraw(QPainter& graphics, double Width, double Height);
    // Composites the display "over" a host's 32-bit ARGB (not premultiplied) pixel array whose
    // rows are PixelWidth pixels, at (X, Y), clipped to the array.
    virtual void IntRender(int32_t X, int32_t Y, double Width, double Height, uint32_t* Pixels,
                           int32_t PixelWidth, int32_t PixelHeight);
    // The off-screen image follows the given logical size; it and its canvas are replaced only
    // when the size (or the screen's pixel ratio) changes.
    void SetBitmapSize(int32_t width, int32_t height);
    const QImage& GetBitmap() const { return Bitmap; }
    TDKCanvas& GetBitmapCanvas() const;

    // Image export; each renders without screen-only feedback. Unwritable files throw
    // std::runtime_error naming the path and the reason, and leave the display as it was.
    void CopyToBitmap(QImage& bitmap);
    void CopyToClipboard();
    // The encoder follows the file name's extension (.png, .bmp, ...).
    void SaveToBitmap(const std::string& fileName);
    void SaveToJpeg(const std::string& fileName);
    // Vector pictures of the control's size, drawn as the screen draws (traces as paths, text as
    // text): an SVG, and a PDF of one page of that size at 72 dpi (a pixel is a point), no margins.
    void SaveToSvg(const std::string& fileName);
    void SaveToPdf(const std::string& fileName);
    // By the extension (any case): .jpg and .jpeg SaveToJpeg, .svg SaveToSvg, .pdf SaveToPdf, .csv
    // SaveDataToCsv (data, not a picture), else SaveToBitmap.
    void SaveToFile(const std::string& fileName);
    // The data on show (GetVisibleDataCsv) to a file, with the image export's errors, or to the
    // clipboard. A display without data export throws std::runtime_error and writes nothing.
    void SaveDataToCsv(const std::string& fileName);
    void CopyDataToClipboard();
    // The data on show as CSV text; none for a display that has no data export.
    virtual std::optional<std::string> GetVisibleDataCsv() const { return std::nullopt; }
    // Prints one page on the display's printer (the default printer unless the print dialog
    // chose another); throws std::runtime_error when the printer cannot start.
    void Print();
    virtual void Print(QPrinter& printer);
    virtual std::string GetPrintTitle() const { return "Unknown"; }
    QPrinter& GetPrinter();

    // The one road to a modal dialog, so tests and hosts can answer it: ddPrint sets up
    // GetPrinter(), ddSave gives a file name, ddError tells the user why an export the toolbar
    // started failed (the text in fileName). Answers whether the user confirmed.
    virtual bool ExecuteDialog(TKSDisplayDialog dialog, std::string& fileName);
    // The modal run of the setup dialog, so tests and hosts can drive it.
    virtual void ExecuteSetupDialog(QDialog& dialog);
    // Where a setup dialog of that size opens: its right edge 20 px left of the display's, its
    // top 20 px below the display's top, kept on the screen.
    QPoint SetupDialogPlace(QSize size) const;
    // Print and Save as the user asks for them: on hold while the dialog is open and the picture
    // is made, then back to the hold state of before (also when the user cancels).
    bool PrintWithDialog();
    bool SaveWithDialog();

    // What holds the keyboard focus among the toolbar's buttons and the legend's lines (Tab moves
    // it); the toolbar and the legend mark it on the screen.
    const TKSKeyFocus& GetKeyFocus() const;

    // Shows a temporary mouse cursor; leaving the control brings back Cursor.
    void ShowOverrideCursor(TKSCursorOverride which, TCursor cursor);
    bool GetCursorOverridden(TKSCursorOverride which) const { return CursorOverridden[which]; }
    // Ends a temporary mouse cursor: Cursor shows again unless the other part still overrides it.
    void RestoreCursor(TKSCursorOverride which);

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseWheel(TShiftState Shift, int32_t WheelDelta, bool& Handled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    // The keyboard commands, after the OnKeyDown handler (which takes a key by clearing Key and
    // KeyChar); a key the display takes comes back cleared.
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    // Tab and Shift+Tab move the keyboard focus inside the display before the widget focus moves on.
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent* event) override;
    void Resize() override;
    void Paint(TDKCanvas& canvas) override;

    // Paint steps shared by the displays' paint orders.
    // Lays out, clears the pending-layout flag (screen only) and fills the plot with Color.
    void BeginPaint(TDKCanvas& canvas, const TDKRegion& region, bool ForImage);
    // Every visible view draws its features (or the cheap pass when empty or outside the region).
    void DrawViews(TDKCanvas& canvas, const TDKRegion& region, bool ForImage);
    void DrawMouseSelections(TDKCanvas& canvas, const TDKRegion& region);
    // The toolbar, on the screen only, while it shows (Visible, and AutoHide off or the mouse over
    // the control or design time).
    void DrawToolBar(TDKCanvas& canvas, const TDKRegion& region, bool ForImage);
    void DrawFocusFrame(TDKCanvas& canvas);
    static bool Meets(const TRect& rect, const TDKRegion& region);

private:
    class TPrintScope;
    template <class F> void ForEachComponentBack(bool toolBars, F&& action);
    bool DispatchMouseDown(bool toolBars, TMouseButton Button, TShiftState Shift, TPoint p);
    void OnRefreshTimer();
    QImage RenderImage(int32_t width, int32_t height);
    // Draws the display straight on a vector painter, laid out for width x height.
    void PaintVector(QPainter& painter, int32_t width, int32_t height);
    void ApplyVisible();

    TDKRegion Region; // reused by every paint
    QImage Bitmap;
    std::unique_ptr<TDKCanvasImpl> BitmapCanvas;
    TKSDisplayComponents Components;
    TKSDisplayViews Views;
    TKSDisplayAxisList Axes;
    TKSDisplayAxisList XAxes;
    TKSDisplayAxisList YAxes;
    std::unique_ptr<TDKTimer> RefreshTimer;
    std::unique_ptr<TKSDisplayTrails> Trails;
    std::unique_ptr<TKSDisplayZoom> Zooming;
    std::unique_ptr<TKSDisplayToolBar> ToolBar;
    std::unique_ptr<TKSDisplayKeyboard> Keyboard;
    std::unique_ptr<QPrinter> Printer;

    bool RecalcPending = true;
    bool RefreshRequested = true;
    bool Destroying = false;
    TAlphaColor Color = 0xFF000000;
    bool Antialiased = false;
    bool Printing = false;
    int32_t PrintWidth = 0;
    int32_t PrintHeight = 0;
    TCursor Cursor = crDefault;
    bool CursorOverridden[2] = {false, false};
    TKSDisplayNavigateMode NavigateMode = nmZoom;
    bool Hold = false;
    bool FormLoading = false;
    uint32_t RefreshInterval = 100;
    bool Visible = true;
    int32_t TabOrder = -1;
    std::unique_ptr<TKSDisplayTitle> Title; // made last, after the other parts
};

// Puts a display on hold for the life of the scope and gives it back the hold state of before.
class TKSDisplayHoldScope {
public:
    explicit TKSDisplayHoldScope(TKSDataDisplay& display) : Display(display), Previous(display.GetHold()) {
        Display.SetHold(true);
    }
    ~TKSDisplayHoldScope() { Display.SetHold(Previous); }
    TKSDisplayHoldScope(const TKSDisplayHoldScope&) = delete;
    TKSDisplayHoldScope& operator=(const TKSDisplayHoldScope&) = delete;

private:
    TKSDataDisplay& Display;
    bool Previous;
};

// The display an object belongs to: the first owner up the chain that is a display, or null.
TKSDataDisplay* KSFindOwnerDisplay(TDKPersistent* object);
