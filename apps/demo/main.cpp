// The demo: a scope fed live by a signal generator of its own (a worker thread writing four
// channels through pins), in a window when a display is present. Without one it runs about two
// seconds off-screen, refreshing as the window would, writes PNG snapshots and prints their paths;
// with --snapshot <file> it writes that one file at the end. --measure <seconds> runs the live
// scenario off-screen with the refresh as fast as it goes and prints the frames per second.
#include "KSScope.h"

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
#include <string>
#include <thread>
#include <vector>

namespace {

// Four signals (sine, square, noise, chirp) produced on a worker thread at Rate samples per second,
// in Block-sample buffers, each through its own source pin. Thread contract: construct, Connect
// and Start on the UI thread; the destructor stops and joins the worker.
class TDemoSignalGenerator {
public:
    static constexpr double Rate = 100'000.0;
    static constexpr uint32_t Block = 1'000;
    static constexpr size_t Count = 4;

    TDemoSignalGenerator() {
        for (size_t i = 0; i < Count; ++i)
            Pins.push_back(std::make_unique<TKSPWRealSourcePin>());
    }
    ~TDemoSignalGenerator() {
        Running = false;
        if (Worker.joinable())
            Worker.join();
        for (auto& pin : Pins)
            pin->SubmitStop();
    }

    TKSPWRealSourcePin& GetPin(size_t index) { return *Pins[index]; }

    void Start() {
        for (auto& pin : Pins)
            pin->SubmitStart(std::make_shared<TPWStartSampleRateOperation>(Rate));
        Running = true;
        Worker = std::thread([this] { Run(); });
    }

private:
    // Paced by the clock, so the stream keeps its rate however long a block takes to deliver.
    void Run() {
        using namespace std::chrono;
        const auto period = duration_cast<steady_clock::duration>(duration<double>(Block / Rate));
        auto next = steady_clock::now();
        while (Running) {
            for (size_t i = 0; i < Count; ++i)
                Pins[i]->SubmitBuffer(MakeBlock(i));
            Sample += Block;
            next += period;
            std::this_thread::sleep_until(next);
        }
    }

    // The traces are stacked: offsets 3, 1, -1 and -3.
    IKSRealBuffer MakeBlock(size_t signal) {
        auto buffer = std::make_shared<TKSRealBuffer>(Block);
        double* y = buffer->GetWrite();
        const double offset = 3.0 - 2.0 * double(signal);
        for (uint32_t k = 0; k < Block; ++k)
            y[k] = offset + Value(signal, double(Sample + k) / Rate);
        return buffer;
    }

    double Value(size_t signal, double t) {
        constexpr double TwoPi = 2.0 * std::numbers::pi;
        switch (signal) {
        case 0:
            return 0.8 * std::sin(TwoPi * 5.0 * t);
        case 1:
            return std::fmod(t * 2.0, 1.0) < 0.5 ? 0.6 : -0.6;
        case 2:
            return Noise(Random);
        default: {
            // 1 Hz rising to 20 Hz over each second: phase = 2 pi (f0 t + (f1 - f0) t^2 / 2).
            // Slow enough that a two-second window shows the shapes, not bands.
            const double s = std::fmod(t, 1.0);
            return 0.8 * std::sin(TwoPi * (1.0 * s + 19.0 * s * s / 2.0));
        }
        }
    }

    std::vector<std::unique_ptr<TKSPWRealSourcePin>> Pins;
    std::thread Worker;
    std::atomic<bool> Running = false;
    uint64_t Sample = 0;
    std::mt19937 Random{12345};
    std::uniform_real_distribution<double> Noise{-0.5, 0.5};
};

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

void SetUpScope(TKSScope& scope) {
    scope.SetBounds(0, 0, 800, 480);
    scope.SetColor(0xFF101820);
    scope.GetTitle()->SetText("KScope demo");
    TKSAdditionalDisplayTitle* subtitle = scope.GetTitle()->GetAdditionalTitles()->Add()->GetTitle();
    subtitle->SetText("4 channels x 100,000 samples/s: sine, square, noise, chirp");
    subtitle->GetFont()->SetSize(10);
    subtitle->GetFont()->SetStyle(0);
    subtitle->GetFont()->SetColor(0xFFB0C4DE);
    // The newest two seconds of each channel; Y follows the data, X shows time.
    scope.SetSizeLimit(200'000);
    TKSScopeYAxis* y = scope.GetYAxis();
    y->GetAutoScaling()->SetEnabled(true);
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

void ConnectChannels(TKSScope& scope, TDemoSignalGenerator& generator) {
    TKSScopeChannels& channels = *scope.GetChannels();
    const char* names[] = {"Sine", "Square", "Noise", "Chirp"};
    while (channels.GetCount() < int32_t(TDemoSignalGenerator::Count))
        channels.Add();
    for (size_t i = 0; i < TDemoSignalGenerator::Count; ++i) {
        TKSScopeChannel& channel = *channels.GetItem(int32_t(i));
        channel.SetName(names[i]);
        generator.GetPin(i).Connect(*channel.GetInputPin());
    }
}

// Runs the refresh cycle as the window's timer would for about two seconds; the snapshots are
// taken after 0.5, 1 and 2 seconds (only the last one, into `last`, when it is given).
std::vector<std::string> RunOffscreen(TKSScope& scope, const std::string& last) {
    using namespace std::chrono;
    const std::vector<double> times =
        last.empty() ? std::vector<double>{0.5, 1.0, 2.0} : std::vector<double>{2.0};
    std::vector<std::string> files;
    const auto start = steady_clock::now();
    for (size_t shot = 0; shot < times.size();) {
        QApplication::processEvents();
        scope.RefreshView();
        if (duration<double>(steady_clock::now() - start).count() < times[shot]) {
            std::this_thread::sleep_for(milliseconds(20));
            continue;
        }
        const std::string file =
            !last.empty()
                ? last
                : QDir::temp().filePath(QString("ks-demo-snapshot-%1.png").arg(shot + 1)).toStdString();
        scope.SaveToBitmap(file);
        files.push_back(file);
        ++shot;
    }
    return files;
}

// Paints the shown scope, refreshed with new data before every frame, as fast as it goes for the
// given time; prints the frames painted per second.
void Measure(TKSScope& scope, double seconds) {
    using namespace std::chrono;
    uint64_t frames = 0;
    scope.OnPaint = [&frames](TKSDataDisplay*) { ++frames; };
    scope.show();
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

    TKSScope scope;
    SetUpScope(scope);
    // Made after the scope, so it stops before the scope goes.
    TDemoSignalGenerator generator;
    ConnectChannels(scope, generator);
    generator.Start();
    if (!measure.empty()) {
        Measure(scope, std::atof(measure.c_str()));
        return EXIT_SUCCESS;
    }
    if (!headless) {
        scope.setWindowTitle("KScope demo");
        scope.show();
        return app.exec();
    }
    try {
        for (const std::string& file : RunOffscreen(scope, snapshot))
            std::printf("%s\n", file.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ks-demo: %s\n", e.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
