#pragma once
// A scope of a given size, laid out, whose main axes the tests fix to known ranges. Its legend is
// hidden, so that the data view keeps its place as items come and go (the legend's own tests
// show it).

#include "DKCanvas.h"
#include "axes/KSScopeAxes.h"
#include "scope/KSScope.h"
#include "scope/KSScopeLegendView.h"

#include <QImage>

struct TTestScope {
    explicit TTestScope(int32_t width = 800, int32_t height = 480) {
        Scope.GetLegend()->SetVisible(false);
        Scope.SetBounds(0, 0, width, height);
        Layout();
    }
    void Layout() {
        Scope.InvalidateRecalc();
        Scope.RecalculateViewRects();
    }
    // The scope rendered as an image of its size, after the channels took their new data.
    QImage Render() {
        Scope.RefreshView();
        QImage image = DKMakeBitmap(Scope.GetWidth(), Scope.GetHeight());
        Scope.CopyToBitmap(image);
        return image;
    }
    TKSScopeXAxis& X() { return *Scope.GetXAxis(); }
    TKSScopeYAxis& Y() { return *Scope.GetYAxis(); }
    TRect View() const { return Scope.GetDataViewRect(); }
    // A Y axis with the fixed range min .. max.
    void FixY(double min, double max) {
        Y().GetAutoScaling()->SetEnabled(false);
        Y().GetMin()->SetValue(min);
        Y().GetMax()->SetValue(max);
        Layout();
    }
    // An X axis with the fixed range min .. max in every value space.
    void FixX(double min, double max) {
        for (TKSAxisValue* end :
             {static_cast<TKSAxisValue*>(X().GetMin()), static_cast<TKSAxisValue*>(X().GetMax())}) {
            const double v = end == X().GetMin() ? min : max;
            end->SetAutoScale(false);
            end->SetValue(v);
            end->SetDataValue(v);
        }
        Layout();
    }

    TKSScope Scope;
};
