// The demo: a scope in a window when a display is present; without one (or with
// --snapshot <file>) it renders the scope off-screen into a PNG and prints the file's path.
#include "KSScope.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The snapshot file named after --snapshot, or empty.
std::string SnapshotArgument(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--snapshot")
            return argv[i + 1];
    return {};
}

void SetUpScope(TKSScope& scope) {
    scope.SetBounds(0, 0, 800, 480);
    scope.SetColor(0xFF101820);
    scope.GetTitle()->SetText("KScope demo");
    TKSAdditionalDisplayTitle* subtitle = scope.GetTitle()->GetAdditionalTitles()->Add()->GetTitle();
    subtitle->SetText("axes: ticks, labels, grid and units");
    subtitle->GetFont()->SetSize(10);
    subtitle->GetFont()->SetStyle(0);
    subtitle->GetFont()->SetColor(0xFFB0C4DE);
    // A fixed Y range in volts and an X axis in time (no channel yet: 10000 samples
    // per second over 1024 samples, written in milliseconds).
    TKSScopeYAxis* y = scope.GetYAxis();
    y->GetAutoScaling()->SetEnabled(false);
    y->GetMin()->SetValue(-1.5);
    y->GetMax()->SetValue(1.5);
    y->GetAxisLabel()->SetText("Amplitude (V)");
    y->GetMinorTicks()->SetCount(4);
    TKSScopeXAxis* x = scope.GetXAxis();
    x->SetTicksMode(atmTime);
    x->GetMinorTicks()->SetCount(4);
    x->GetDataView()->GetLines()->GetPen()->SetColor(0xFF305030);
    TKSScopeDataView* view = scope.GetDataView();
    view->GetBackground()->SetUseControlColor(false);
    view->GetBackground()->SetColor(0xFF000000);
}

} // namespace

int main(int argc, char** argv) {
    std::string snapshot = SnapshotArgument(argc, argv);
    const bool headless = !snapshot.empty() || !HasDisplay();
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TKSScope scope;
    SetUpScope(scope);
    if (!headless) {
        scope.setWindowTitle("KScope demo");
        scope.show();
        return app.exec();
    }
    if (snapshot.empty())
        snapshot = QDir::temp().filePath("ks-demo-snapshot.png").toStdString();
    try {
        scope.SaveToBitmap(snapshot);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ks-demo: %s\n", e.what());
        return EXIT_FAILURE;
    }
    std::printf("%s\n", snapshot.c_str());
    return EXIT_SUCCESS;
}
