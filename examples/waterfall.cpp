// A waterfall fed with spectra: each buffer is one spectrum and becomes one line of colour, the
// newest at one edge, the history scrolling away from it.
//
// AddBuffer may be called from any thread; here a worker thread makes a spectrum of 256 bins in
// dB, a peak that wanders up and down over a noise floor, twenty times a second.
#include "ExampleCheck.h"
#include "KSWaterfall.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <thread>

namespace {

constexpr uint32_t Bins = 256;

// The n-th spectrum: a peak at a bin that moves along a sine, over noise at about -80 dB.
IKSRealBuffer MakeSpectrum(int n, std::mt19937& random) {
    std::normal_distribution<double> noise(-80.0, 3.0);
    const double peak = Bins / 2.0 + Bins / 3.0 * std::sin(n * 0.05);
    auto spectrum = std::make_shared<TKSRealBuffer>(Bins);
    double* db = spectrum->GetWrite();
    for (uint32_t bin = 0; bin < Bins; ++bin) {
        const double distance = (bin - peak) / 4.0;
        db[bin] = std::max(noise(random), -10.0 * distance * distance);
    }
    return spectrum;
}

} // namespace

int main(int argc, char** argv) {
    TKSExampleCheck check(argc, argv); // --offscreen-check: a moment off-screen, then a test of the picture
    QApplication app(argc, argv);

    // snippet: waterfall
    TKSWaterfall waterfall;
    waterfall.GetXAxis()->SetSamples(200); // the newest 200 spectra
    // Colours over a fixed level range, not one that follows the data.
    TKSLevelAxis& levels = *waterfall.GetLevels()->GetAxis();
    levels.SetAutoscale(false);
    levels.SetMin(-90.0);
    levels.SetMax(0.0);
    std::jthread analyser([&waterfall](std::stop_token stop) {
        std::mt19937 random(1);
        for (int n = 0; !stop.stop_requested(); ++n) {
            waterfall.AddBuffer(MakeSpectrum(n, random)); // any thread
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // end snippet

    waterfall.resize(800, 500);
    waterfall.show();
    return check.Run(app, waterfall);
}
