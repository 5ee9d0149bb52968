#pragma once
// A display that plots values against X and Y (the scope, the waterfall): its data view (each
// chart publishes its own as DataView), the label format rule with which
// value labels write X and Y, and the display-level zoom API, which forwards to the chart's zoom
// controller (TKSZoomController: the history and the one zoom transaction).
// Thread contract: that of TKSDataDisplay; zoom operations and history changes take the display
// lock's change token.

#include "display/KSDataDisplay.h"
#include "display/KSZoomControl.h"

#include <functional>
#include <memory>
#include <string>

class TKSAxisZoomList;
class TKSChartDataView;
class TKSDataDisplayHighlighting;
class TKSDisplayCursorLinks;
class TKSDisplayCursors;
class TKSZoomController;

// A display that plots values against X and Y: the base of the scope and the waterfall.
class TKSDataChart : public TKSDataDisplay {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    ~TKSDataChart() override;

    TKSChartDataView* GetDataView() const { return DataView.get(); }
    TRect GetDataViewRect() const override;
    // The data view one pixel shorter, as the axes map the last row: what overlays draw and are
    // hit in.
    TRect GetOverlayRect() const;
    // The chart's cursors and cursor links, as the data view presses and hit-tests them.
    virtual TKSDisplayCursors* GetDisplayCursors() const { return nullptr; }
    virtual TKSDisplayCursorLinks* GetDisplayCursorLinks() const { return nullptr; }
    TKSDisplayView* GetXAxisAt(int32_t index) const override;
    TKSDisplayView* GetYAxisAt(int32_t index) const override;
    int32_t IndexOfAxis(const TKSDisplayView* axis) const override;
    TKSDataDisplayHighlighting* GetHighlighting() const override { return Highlighting.get(); }
    bool GetCursorsStayInView() const override { return CursorsStayInView; }
    void SetCursorsStayInView(bool value);

    // The text of a value label: "%X" and "%Y" give the values as the main axes write them, "%%"
    // a percent sign, "%D" the default format (expanded once), a code a chart adds its own text
    // (GetLabelCodeText), any other code nothing; a lone "%" at the end is dropped. An empty
    // format takes the default format. The point is where the label stands (a chart may read
    // the value under it).
    std::string GetFormatLabelText(TPoint point, double X, double Y, const std::string& format,
                                   const std::string& defaultFormat) const override;
    // How the main X and Y axes write a value.
    virtual std::string GetXValueText(double value) const;
    virtual std::string GetYValueText(double value) const;

    // Zoom of every axis at once (scale-tick units unless named Data). ZoomTo and ZoomToData set
    // the main axes' windows and move the additional axes by the same relative change.
    void ZoomBy(double factor) { ZoomBy(factor, factor, true); }
    void ZoomBy(double factor, bool saveUndo) { ZoomBy(factor, factor, saveUndo); }
    void ZoomBy(double xFactor, double yFactor) { ZoomBy(xFactor, yFactor, true); }
    void ZoomBy(double xFactor, double yFactor, bool saveUndo);
    void ZoomTo(double xMin, double xMax, double yMin, double yMax, bool saveUndo = true);
    void ZoomToData(double xMin, double xMax, double yMin, double yMax, bool saveUndo = true);
    void ZoomOff();
    bool IsZoomed() const;
    void GetZoomedRanges(double& xMin, double& xMax, double& yMin, double& yMax) const;
    // Whether the main X or Y axis can zoom further.
    bool GetCanZoomIn() const;
    bool GetCanZoomOut() const;

    // History: a run of hold saves (wheel notches) stores one entry; each stack keeps 100.
    void SaveUndoZoom(bool hold);
    void UndoZoom();
    void RedoZoom();
    void ClearZoomUndo();
    bool GetCanUndoZoom() const;
    bool GetCanRedoZoom() const;
    // A snapshot of every axis's zoom state.
    std::unique_ptr<TKSAxisZoomList> GetAxisUndoList() const;

    // The wheel over the data view (both factors, as Zooming.Mode allows); an axis view's wheel
    // reaches the controller itself.
    void MouseWheelZoom(TPoint point, double xFactor, double yFactor);
    // The rubber band from down to up zooms the main axes onto it (as Zooming.Mode allows);
    // under 5 pixels both ways it only lays out again.
    void RubberBandZoom(TPoint down, TPoint up);
    // Reduces a proposed shift of the windows so every axis stays within its ends' limits.
    void AdjustOffsets(double& dx, double& dy) const;

    TKSZoomChangedEvent OnZoomChanged;
    IKSZoomControl* GetZoomControl() const override;

    // The values of the main X and Y axes under a point of the data view; false outside it.
    bool GetAxisValueAt(int32_t x, int32_t y, double& xValue, double& yValue) const;

    // The data view's mouse interaction state.
    TKSHighlightInfo* GetHighlightInfo() const override;
    bool HoldsMouseHit(const TDKPersistent* item) const override;
    void DrawMouseHitPoint(TDKCanvas& canvas) override;
    bool GetTrackingPoint(TPoint& point) const override;
    void ItemDestroyed(const TDKPersistent* item) override;
    TPoint GetDataViewMousePoint() const override;

protected:
    // The text of a format code other than "%" and "D" (upper case): X and Y here.
    virtual std::string GetLabelCodeText(char code, TPoint point, double X, double Y) const;
    // The derived display makes the data view last, after the other views.
    explicit TKSDataChart(QWidget* parent = nullptr);

    std::unique_ptr<TKSChartDataView> DataView;

private:
    std::string ExpandLabelFormat(std::string_view format, TPoint point, double X, double Y,
                                  const std::string& defaultFormat, bool inDefault) const;

    std::unique_ptr<TKSDataDisplayHighlighting> Highlighting;
    bool CursorsStayInView = true;
    std::unique_ptr<TKSZoomController> Zoom;
};
