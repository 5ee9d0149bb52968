// Channel data store: appending under a size limit costs what is appended, not the limit; taking
// the draw set costs what was appended; a Y-only channel stores no X and shares its chunks with
// the draw set. Ratios are measured in one run
// against plain copies of the same bytes and printed after the Google Benchmark table.
#include "BenchMain.h"
#include "BenchTiming.h"
#include "channels/KSChannelData.h"
#include "channels/KSChannelStore.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using ks::bench::BestSeconds;

constexpr uint32_t BlockSize = 1000;

const std::vector<double>& Block() {
    static const std::vector<double> block(BlockSize, 0.5);
    return block;
}

// A channel under the given limit, already full of Y-only samples (or of XY samples).
struct FullChannel {
    TKSStandaloneChannelHost Host;
    TKSChannelStore Channel{&Host};

    explicit FullChannel(uint32_t limit, bool xy = false) : Host(limit) {
        for (uint64_t n = 0; n < limit; n += BlockSize)
            AppendBlock(xy);
    }
    void AppendBlock(bool xy = false) {
        if (xy)
            Channel.GetData()->AddXYData(Block().data(), Block().data(), BlockSize);
        else
            Channel.GetData()->AddYData(Block().data(), BlockSize);
    }
};

void BM_AddYPoint(benchmark::State& state) {
    FullChannel full(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
        full.Channel.GetData()->AddYPoint(1.0);
    state.SetItemsProcessed(state.iterations());
}

void BM_AddYData1000(benchmark::State& state) {
    FullChannel full(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
        full.AppendBlock();
    state.SetItemsProcessed(state.iterations() * BlockSize);
}

void BM_PopulateDrawBuffers(benchmark::State& state) {
    FullChannel full(1'000'000, state.range(0) != 0);
    for (auto _ : state)
        full.Channel.PopulateDrawBuffers();
}

BENCHMARK(BM_AddYPoint)->Arg(1'000)->Arg(1'000'000);
BENCHMARK(BM_AddYData1000)->Arg(10'000)->Arg(1'000'000)->Arg(10'000'000);
BENCHMARK(BM_PopulateDrawBuffers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void PrintPointRatio() {
    constexpr int Points = 1'000'000;
    double perPoint[2];
    const uint32_t limits[2] = {1'000, 1'000'000};
    for (int i = 0; i < 2; ++i) {
        FullChannel full(limits[i]);
        perPoint[i] = BestSeconds(
                          [&] {
                              for (int p = 0; p < Points; ++p)
                                  full.Channel.GetData()->AddYPoint(1.0);
                          },
                          5) /
                      Points;
    }
    std::printf("(a) AddYPoint into a full channel: SizeLimit 1,000: %.1f ns, 1,000,000: %.1f ns per sample; "
                "ratio %.2f (target <= 2.00)\n",
                perPoint[0] * 1e9, perPoint[1] * 1e9, perPoint[1] / perPoint[0]);
}

void PrintBlockRatio() {
    constexpr int Appends = 2'000;
    FullChannel full(1'000'000);
    const double append = BestSeconds([&] {
                              for (int i = 0; i < Appends; ++i)
                                  full.AppendBlock();
                          }) /
                          Appends;
    // The same 8 KB copied into successive places of an 8 MB array, as the store writes them.
    std::vector<double> sliding(1'000'000);
    size_t at = 0;
    const double copy = BestSeconds([&] {
                            for (int i = 0; i < Appends; ++i) {
                                std::memcpy(sliding.data() + at, Block().data(), BlockSize * sizeof(double));
                                at = (at + BlockSize) % sliding.size();
                            }
                        }) /
                        Appends;
    std::vector<double> hot(BlockSize);
    const double hotCopy = BestSeconds([&] {
                               for (int i = 0; i < Appends; ++i) {
                                   std::memcpy(hot.data(), Block().data(), BlockSize * sizeof(double));
                                   benchmark::ClobberMemory();
                               }
                           }) /
                           Appends;
    std::printf(
        "(b) AddYData of 1,000 doubles into a full 1,000,000 channel: %.2f us; memcpy of 8 KB into a "
        "sliding 8 MB array %.2f us, ratio %.2f (target <= 3.00); into one cached 8 KB array %.2f us, "
        "ratio %.2f\n",
        append * 1e6, copy * 1e6, append / copy, hotCopy * 1e6, append / hotCopy);
}

// Taking a draw set shares the full chunks and copies only the partly filled last one, so after
// an append it costs about the same whatever the window holds.
void PrintPopulateAfterAppend() {
    double small = 0.0;
    for (uint32_t limit : {10'000u, 1'000'000u, 10'000'000u}) {
        FullChannel full(limit);
        full.Channel.PopulateDrawBuffers();
        // Median over many appends, so the takes that build a newly filled chunk's pyramid count
        // as often as they happen.
        std::vector<double> takes;
        for (int k = 0; k < 2'000; ++k) {
            full.AppendBlock();
            const auto start = std::chrono::steady_clock::now();
            full.Channel.PopulateDrawBuffers();
            takes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::nth_element(takes.begin(), takes.begin() + takes.size() / 2, takes.end());
        const double populate = takes[takes.size() / 2];
        if (limit == 10'000u)
            small = populate;
        std::printf("(c) draw set taken after a 1,000-sample append, SizeLimit %10u: median %.2f us (ratio "
                    "to 10,000: %.2f, target <= 1.5)\n",
                    limit, populate * 1e6, populate / small);
    }
}

size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void PrintMemory() {
    constexpr uint32_t Count = 10'000'000;
    const struct {
        const char* How;
        uint32_t Limit;
    } fills[] = {{"appended in 1,000-sample blocks under SizeLimit 10,000,000", Count},
                 {"appended in 1,000-sample blocks without a limit", 0}};
    for (const auto& fill : fills) {
        const size_t before = HeapInUse();
        {
            auto full = std::make_unique<FullChannel>(fill.Limit);
            while (full->Channel.GetData()->GetSize() < Count)
                full->AppendBlock();
            full->Channel.PopulateDrawBuffers();
            const double perSample = double(HeapInUse() - before) / Count;
            std::printf(
                "(d) Y-only channel of 10,000,000 samples %s, after its draw set was taken: %.3f bytes "
                "per sample (target <= 8.5)\n",
                fill.How, perSample);
        }
    }
}

// Time per append should not grow with the limit beyond what the memory hierarchy costs, so each
// limit is set beside the same 8 KB copied into a sliding array as large as the channel.
void PrintScaling() {
    std::printf("Appending 1,000-sample blocks to full channels (time per append; memcpy of 8 KB into a "
                "sliding array of the channel's size):\n");
    for (uint32_t limit : {10'000u, 1'000'000u, 10'000'000u}) {
        constexpr int Appends = 2'000;
        FullChannel full(limit);
        const double append = BestSeconds([&] {
                                  for (int i = 0; i < Appends; ++i)
                                      full.AppendBlock();
                              }) /
                              Appends;
        std::vector<double> sliding(limit);
        size_t at = 0;
        const double copy =
            BestSeconds([&] {
                for (int i = 0; i < Appends; ++i) {
                    std::memcpy(sliding.data() + at, Block().data(), BlockSize * sizeof(double));
                    at = (at + BlockSize) % sliding.size();
                }
            }) /
            Appends;
        std::printf("    SizeLimit %10u: %.3f us   memcpy %.3f us   ratio %.2f\n", limit, append * 1e6,
                    copy * 1e6, append / copy);
    }
}

} // namespace

int main(int argc, char** argv) {
    return ks::bench::Run(argc, argv, [] {
        PrintPointRatio();
        PrintBlockRatio();
        PrintPopulateAfterAppend();
        PrintMemory();
        PrintScaling();
    });
}
