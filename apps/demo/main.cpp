// The demo: a scope fed live by a signal generator of its own (a worker thread writing four
// channels through pins), in a window when a display is present. Without one it runs about two
// seconds off-screen, refreshing as the window would, writes PNG snapshots and prints their paths;
// with --snapshot <file> it writes that one file at the end, in the format its extension names
// (PNG, SVG, PDF, CSV, ...). --measure <seconds> runs the live scenario off-screen with the
// refresh as fast as it goes and prints the frames per second.
// --record 100000000 loads the 100,000,000-sample record instead of the 10,000,000-sample one.
#include "DemoSignalGenerator.h"
#include "DemoWindow.h"
#include "KSScope.h"
#include "KSWaterfall.h"

#include <QApplication>
#include <QDir>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The value given after option, or empty.
std::string OptionValue(int argc, char** argv, const std::string& option) {
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == option)
            return argv[i + 1];
    return {};
}

// Runs the live scope's refresh cycle as the window's timer would for about two seconds; the
// snapshots are taken after 0.5, 1 and 2 seconds, then one of the spectrum, one of the recorded
// trace and one of the hosted elements (only the live one at 2 seconds, into `last`, when it is given).
std::vector<std::string> RunOffscreen(TDemoWindow& window, const std::string& last) {
    using namespace std::chrono;
    const auto temporary = [](const QString& name) { return QDir::temp().filePath(name).toStdString(); };
    const std::vector<double> times =
        last.empty() ? std::vector<double>{0.5, 1.0, 2.0} : std::vector<double>{2.0};
    std::vector<std::string> files;
    TKSScope& scope = window.GetLiveScope();
    const auto start = steady_clock::now();
    for (size_t shot = 0; shot < times.size();) {
        QApplication::processEvents();
        scope.RefreshView();
        if (duration<double>(steady_clock::now() - start).count() < times[shot]) {
            std::this_thread::sleep_for(milliseconds(20));
            continue;
        }
        const std::string file =
            !last.empty() ? last : temporary(QString("ks-demo-snapshot-%1.png").arg(shot + 1));
        scope.SaveToFile(file); // any format the extension names
        files.push_back(file);
        ++shot;
    }
    if (last.empty()) {
        window.ShowSpectrum();
        QApplication::processEvents(); // lays the tab out
        window.GetSpectrum().RefreshView();
        window.GetSpectrumTab().GetSlice().RefreshView();
        files.push_back(temporary("ks-demo-snapshot-spectrum.png"));
        if (!window.GetSpectrumTab().RenderImage().save(QString::fromStdString(files.back())))
            throw std::runtime_error("Cannot write '" + files.back() + "'");
        window.ShowRecord();
        window.WaitForRecord();
        window.GetRecordScope().RefreshView();
        QApplication::processEvents(); // lays the tab out
        files.push_back(temporary("ks-demo-snapshot-record.png"));
        window.GetRecordScope().SaveToBitmap(files.back());
        window.ShowElements();
        QApplication::processEvents(); // lays the tab out
        files.push_back(temporary("ks-demo-snapshot-elements.png"));
        if (!window.GetElementsTab().RenderImage().save(QString::fromStdString(files.back())))
            throw std::runtime_error("Cannot write '" + files.back() + "'");
    }
    return files;
}

// Paints the scope of the shown window, refreshed with new data before every frame, as fast as it goes for
// the given time; prints the frames painted per second.
void Measure(TKSScope& scope, double seconds) {
    using namespace std::chrono;
    uint64_t frames = 0;
    scope.OnPaint = [&frames](TKSDataDisplay*) { ++frames; };
    QApplication::processEvents(); // exposes the window
    const auto start = steady_clock::now();
    double elapsed = 0;
    while (elapsed < seconds) {
        QApplication::processEvents();
        scope.RefreshView();
        scope.repaint();
        elapsed = duration<double>(steady_clock::now() - start).count();
    }
    std::printf("%.1f frames/s over %.1f s (%llu frames, %d x %d)\n", double(frames) / elapsed, elapsed,
                static_cast<unsigned long long>(frames), scope.width(), scope.height());
}

} // namespace

int main(int argc, char** argv) {
    const std::string snapshot = OptionValue(argc, argv, "--snapshot");
    const std::string measure = OptionValue(argc, argv, "--measure");
    const bool headless = !snapshot.empty() || !measure.empty() || !HasDisplay();
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    TDemoWindow window;
    if (OptionValue(argc, argv, "--record") == "100000000")
        window.LoadRecord(TDemoWindow::HugeRecord);
    window.show();
    if (!measure.empty()) {
        Measure(window.GetLiveScope(), std::atof(measure.c_str()));
        return EXIT_SUCCESS;
    }
    if (!headless)
        return app.exec();
    try {
        for (const std::string& file : RunOffscreen(window, snapshot))
            std::printf("%s\n", file.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ks-demo: %s\n", e.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
