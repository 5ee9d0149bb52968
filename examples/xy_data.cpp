// XY data: each sample has its own X, so a trace may run in any direction (a Lissajous figure).
//
// SetXYData replaces a channel's samples with X and Y pairs; the X axis then follows the X values
// instead of counting samples. Drawn as points as well as lines here, so each sample shows.
#include "ExampleCheck.h"
#include "KSScope.h"

#include <QApplication>

#include <cmath>
#include <numbers>
#include <vector>

int main(int argc, char** argv) {
    TKSExampleCheck check(argc, argv); // --offscreen-check: a moment off-screen, then a test of the picture
    QApplication app(argc, argv);

    TKSScope scope;
    scope.GetTitle()->SetText("Lissajous 3:2");
    scope.GetXAxis()->GetAxisLabel()->SetText("X");
    scope.GetYAxis()->GetAxisLabel()->SetText("Y");
    // snippet: xy-data
    constexpr uint32_t Count = 400;
    std::vector<double> x(Count), y(Count);
    for (uint32_t i = 0; i < Count; ++i) {
        const double phase = 2.0 * std::numbers::pi * i / (Count - 1);
        x[i] = std::sin(3.0 * phase);
        y[i] = std::sin(2.0 * phase);
    }
    TKSScopeChannel& channel = *scope.GetChannels()->GetItem(0);
    channel.GetData()->SetXYData(x.data(), y.data(), Count);
    channel.GetPoints()->SetVisible(true);
    // end snippet

    scope.resize(600, 600);
    scope.show();
    return check.Run(app, scope);
}
