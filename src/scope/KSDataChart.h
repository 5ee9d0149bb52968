#pragma once
// A display that plots values against X and Y: its data view and the label format rule with
// which value labels write X and Y. Thread contract: that of TKSDataDisplay.

#include "display/KSDataDisplay.h"

#include <memory>
#include <string>

class TKSDataDisplayHighlighting;
class TKSScopeDataView;

class TKSDataChart : public TKSDataDisplay {
public:
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    ~TKSDataChart() override;

    TKSScopeDataView* GetDataView() const { return DataView.get(); }
    TRect GetDataViewRect() const override;
    TKSDisplayView* GetXAxisAt(int32_t index) const override;
    TKSDisplayView* GetYAxisAt(int32_t index) const override;
    int32_t IndexOfAxis(const TKSDisplayView* axis) const override;
    TKSDataDisplayHighlighting* GetHighlighting() const override { return Highlighting.get(); }
    bool GetCursorsStayInView() const { return CursorsStayInView; }
    void SetCursorsStayInView(bool value);

    // The text of a value label: "%X" and "%Y" give the values as the main axes write them, "%%"
    // a percent sign, "%D" the default format (expanded once), any other code nothing; a lone
    // "%" at the end is dropped. An empty format takes the default format. The point is unused.
    virtual std::string GetFormatLabelText(TPoint point, double X, double Y, const std::string& format,
                                           const std::string& defaultFormat) const;
    // How the main X and Y axes write a value.
    virtual std::string GetXValueText(double value) const;
    virtual std::string GetYValueText(double value) const;

    // The values of the main X and Y axes under a point of the data view; false outside it.
    bool GetAxisValueAt(int32_t x, int32_t y, double& xValue, double& yValue) const;

    // The data view's mouse interaction state.
    TKSHighlightInfo* GetHighlightInfo() const override;
    bool HoldsMouseHit(const TDKPersistent* item) const override;
    void DrawMouseHitPoint(TDKCanvas& canvas) override;
    bool GetTrackingPoint(TPoint& point) const override;
    void ItemDestroyed(const TDKPersistent* item) override;

    // Zooms every axis to the rubber band dragged from down to up.
    void RubberBandZoom(TPoint down, TPoint up);

protected:
    // The derived display makes the data view last, after the other views.
    explicit TKSDataChart(QWidget* parent = nullptr);

    std::unique_ptr<TKSScopeDataView> DataView;

private:
    std::string ExpandLabelFormat(std::string_view format, double X, double Y,
                                  const std::string& defaultFormat, bool inDefault) const;

    std::unique_ptr<TKSDataDisplayHighlighting> Highlighting;
    bool CursorsStayInView = true;
};
