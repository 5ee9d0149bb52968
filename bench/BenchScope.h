#pragma once
// A scope with fixed axis ranges, and a frame presented as the peer harness presents one; shared
// by the benchmarks that time whole frames.

#include "axes/KSScopeAxes.h"
#include "scope/KSScope.h"

#include <QCoreApplication>
#include <QImage>

namespace ks::bench {

// The axes show exactly what they are given: X 0 ... xMax, Y yMin ... yMax, no auto-scaling.
inline void FixAxes(TKSScope& scope, double xMax, double yMin, double yMax) {
    const auto fixEnd = [](TKSAxisValue& end, double value) {
        end.SetAutoScale(false);
        end.SetValue(value);
        end.SetDataValue(value);
    };
    fixEnd(*scope.GetXAxis()->GetMin(), 0.0);
    fixEnd(*scope.GetXAxis()->GetMax(), xMax);
    TKSScopeYAxis& y = *scope.GetYAxis();
    y.GetAutoScaling()->SetEnabled(false);
    y.GetMin()->SetValue(yMin);
    y.GetMax()->SetValue(yMax);
}

// A frame: the refresh, posted events, then the widget's paint path (its off-screen image, then
// that image onto target).
inline void PresentFrame(TKSScope& scope, QImage& target) {
    scope.RefreshView();
    QCoreApplication::sendPostedEvents();
    scope.render(&target);
}

} // namespace ks::bench
