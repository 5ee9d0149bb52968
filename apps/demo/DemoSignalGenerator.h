#pragma once
// The demo's signal source: a worker thread feeding four source pins.

#include "KSScope.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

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
