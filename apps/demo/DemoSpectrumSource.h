#pragma once
// The demo's spectrum source: a worker thread that makes a signal (a chirp sweeping 1 to 20 kHz
// every four seconds, two tones, one of them pulsing, and noise) at 51,200 samples per second,
// windows overlapping blocks of it and sends their spectra in dB through a source pin, 100 a
// second, as a spectrum analyser's front end would.
// Thread contract: construct, Connect and Start on the UI thread; the destructor stops and joins
// the worker.

#include "KSScope.h"

#include <fftw3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

class TDemoSpectrumSource {
public:
    static constexpr double Rate = 51'200.0;
    static constexpr uint32_t Window = 2'048; // samples per spectrum: 1,024 bins below Nyquist
    static constexpr uint32_t Bins = Window / 2;
    static constexpr uint32_t Hop = 512; // 100 spectra a second
    static constexpr double FloorDb = -120.0;

    TDemoSpectrumSource()
        : Signal(Window), Windowed(Window), Spectrum(fftw_alloc_complex(Bins + 1)),
          Plan(fftw_plan_dft_r2c_1d(int(Window), Windowed.data(), Spectrum, FFTW_ESTIMATE)), Hann(Window) {
        for (uint32_t i = 0; i < Window; ++i)
            Hann[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (Window - 1));
    }
    ~TDemoSpectrumSource() {
        Running = false;
        if (Worker.joinable())
            Worker.join();
        Pin.SubmitStop();
        fftw_destroy_plan(Plan);
        fftw_free(Spectrum);
    }

    TKSPWRealSourcePin& GetPin() { return Pin; }

    void Start() {
        Pin.SubmitStart(std::make_shared<TPWStartSpectrumOperation>(Rate));
        Running = true;
        Worker = std::thread([this] { Run(); });
    }

private:
    // Paced by the clock, so the spectra keep their rate however long a delivery takes.
    void Run() {
        using namespace std::chrono;
        const auto period = duration_cast<steady_clock::duration>(duration<double>(Hop / Rate));
        auto next = steady_clock::now();
        while (Running) {
            // The window slides by a hop: the oldest samples leave, new ones come in at the end.
            std::move(Signal.begin() + Hop, Signal.end(), Signal.begin());
            for (uint32_t k = Window - Hop; k < Window; ++k)
                Signal[k] = Value(double(Sample++) / Rate);
            Pin.SubmitBuffer(Transform());
            next += period;
            std::this_thread::sleep_until(next);
        }
    }

    // The Hann-windowed block's magnitudes in dB of full scale (a sine of amplitude 1 at 0 dB),
    // floored at -120 dB.
    IKSRealBuffer Transform() {
        for (uint32_t i = 0; i < Window; ++i)
            Windowed[i] = Signal[i] * Hann[i];
        fftw_execute(Plan);
        auto buffer = std::make_shared<TKSRealBuffer>(Bins);
        double* db = buffer->GetWrite();
        const double scale = 4.0 / Window; // one-sided, and the Hann window's coherent gain of 1/2
        for (uint32_t k = 0; k < Bins; ++k) {
            const double magnitude = std::hypot(Spectrum[k][0], Spectrum[k][1]) * scale;
            db[k] = std::max(FloorDb, 20.0 * std::log10(magnitude + 1e-30));
        }
        return buffer;
    }

    double Value(double t) {
        constexpr double TwoPi = 2.0 * std::numbers::pi;
        // 1 kHz to 20 kHz over four seconds: phase = 2 pi (f0 s + (f1 - f0) s^2 / (2 T)).
        const double s = std::fmod(t, 4.0);
        const double chirp = 0.5 * std::sin(TwoPi * (1000.0 * s + 19000.0 * s * s / 8.0));
        const double tone = 0.2 * std::sin(TwoPi * 5000.0 * t);
        const double pulse = std::fmod(t, 1.0) < 0.25 ? 0.3 * std::sin(TwoPi * 12500.0 * t) : 0.0;
        return chirp + tone + pulse + Noise(Random);
    }

    TKSPWRealSourcePin Pin;
    std::vector<double> Signal;
    std::vector<double> Windowed;
    fftw_complex* Spectrum;
    fftw_plan Plan;
    std::vector<double> Hann;
    std::thread Worker;
    std::atomic<bool> Running = false;
    uint64_t Sample = 0;
    std::mt19937 Random{777};
    std::normal_distribution<double> Noise{0.0, 0.02};
};
