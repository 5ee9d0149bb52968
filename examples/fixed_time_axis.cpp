// Fixed ranges and a time axis: a recorded signal shown in seconds, the view fixed on part of it,
// with cursors measuring its period and a text label.
//
// An axis has three value spaces: data (for a scope's X axis, the sample index), the real scale
// the data is mapped through, and the tick scale its labels are written in. A range fixed by
// hand gives each end in data and in scale units; a Y axis's ends are its Min and Max values.
#include "ExampleCheck.h"
#include "KSScope.h"

#include <QApplication>

#include <cmath>
#include <numbers>
#include <vector>

int main(int argc, char** argv) {
    TKSExampleCheck check(argc, argv); // --offscreen-check: a moment off-screen, then a test of the picture
    QApplication app(argc, argv);

    // Three seconds of a decaying 2 Hz oscillation at 1,000 samples per second.
    constexpr double Rate = 1'000.0;
    std::vector<double> record(3'000);
    for (size_t i = 0; i < record.size(); ++i) {
        const double t = double(i) / Rate;
        record[i] = std::exp(-t) * std::sin(2.0 * std::numbers::pi * 2.0 * t);
    }

    TKSScope scope;
    TKSScopeChannel& channel = *scope.GetChannels()->GetItem(0);
    channel.GetData()->SetYData(record.data(), uint32_t(record.size()));
    // snippet: fixed-ranges
    channel.GetData()->SetSampleRate(Rate);
    TKSScopeXAxis& x = *scope.GetXAxis();
    x.SetTicksMode(atmTime);
    x.GetUnitScale()->SetAutoScale(false); // ticks in seconds (10^0), not in a unit the axis picks
    x.GetUnitScale()->SetExponent(0);
    // The second second: samples 1,000 … 2,000, labelled 1 s … 2 s.
    x.GetMin()->SetAutoScale(false);
    x.GetMin()->SetDataValue(1'000.0);
    x.GetMin()->SetValue(1.0);
    x.GetMax()->SetAutoScale(false);
    x.GetMax()->SetDataValue(2'000.0);
    x.GetMax()->SetValue(2.0);
    // Y stays at -1 … 1 whatever the data does.
    TKSScopeYAxis& y = *scope.GetYAxis();
    y.GetAutoScaling()->SetEnabled(false);
    y.GetMin()->SetValue(-1.0);
    y.GetMax()->SetValue(1.0);
    // end snippet

    // snippet: overlays
    // Two cursors (positions in the X axis's tick units, here seconds), joined by a measurement
    // line; their names are their legend lines. Drag them with the left mouse button.
    TKSScopeCursor& first = *scope.GetCursors()->Add();
    first.SetName("First peak");
    first.GetPosition()->SetX(1.125);
    TKSScopeCursor& second = *scope.GetCursors()->Add();
    second.SetName("Next peak");
    second.GetPosition()->SetX(1.625);
    TKSScopeCursorLink& period = *scope.GetCursorLinks()->Add();
    period.SetName("Period");
    period.SetBeginCursor(&first);
    period.SetEndCursor(&second);
    TKSScopeTextLabel& label = *scope.GetLabels()->Add();
    label.SetName("e^-t sin(4 pi t)"); // a label writes its name
    label.GetPosition()->SetX(1.7);
    label.GetPosition()->SetY(0.6);
    // end snippet

    scope.resize(800, 500);
    scope.show();
    return check.Run(app, scope);
}
