// A real source submitting 1,000-sample buffers to one queued sink (submit, deliver, queue, and the
// consumer's pop), against copying the same 8,000 bytes, in one run.
// The printed ratio is delivery time / copy time per buffer; the target is at most 3.
#include "BenchMain.h"
#include "KSPWStreamPins.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr uint32_t Samples = 1000;
constexpr int BuffersPerPass = 100'000;

struct Wiring {
    TKSPWRealSourcePin Source;
    TKSPWComboRealIntComplexPairedQueuedSinkPin Sink;
    IKSRealBuffer Buffer = std::make_shared<TKSRealBuffer>(Samples);
    TKSRealBuffer Target{Samples};
    Wiring() { Source.Connect(Sink); }

    void Deliver() {
        Source.SubmitBuffer(Buffer);
        benchmark::DoNotOptimize(Sink.GetStreamState().PopBuffer());
    }
    void Copy() {
        std::memcpy(Target.GetWrite(), Buffer->GetRead(), Samples * sizeof(double));
        benchmark::ClobberMemory();
    }
};

Wiring& Pins() {
    static Wiring wiring;
    return wiring;
}

void BM_SubmitToQueuedSink(benchmark::State& state) {
    for (auto _ : state)
        Pins().Deliver();
    state.SetItemsProcessed(state.iterations());
}

void BM_CopyBufferBytes(benchmark::State& state) {
    for (auto _ : state)
        Pins().Copy();
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SubmitToQueuedSink);
BENCHMARK(BM_CopyBufferBytes);

// Best of several passes, so one preempted pass does not decide the ratio.
double BestSecondsPerBuffer(const std::function<void()>& one) {
    double best = 1e9;
    for (int pass = 0; pass < 9; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < BuffersPerPass; ++i)
            one();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best / BuffersPerPass;
}

void PrintRatio() {
    const double deliver = BestSecondsPerBuffer([] { Pins().Deliver(); });
    const double copy = BestSecondsPerBuffer([] { Pins().Copy(); });
    std::printf("\n1,000-sample real buffers, one queued sink\n");
    std::printf("submit + deliver + queue + pop  %7.1f ns per buffer  %6.2f M buffers/s\n", deliver * 1e9,
                1e-6 / deliver);
    std::printf("copy of the 8,000 bytes         %7.1f ns per buffer\n", copy * 1e9);
    std::printf("ratio delivery / copy           %7.2f (target <= 3.00)\n", deliver / copy);
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::Run(argc, argv, PrintRatio);
}
