// Producers on several threads deliver buffers while the painting side takes them in, holds and
// releases the display and reads the history. Run under ThreadSanitizer in CI (the suite name
// contains "Threaded").
#include "waterfall/KSWaterfallBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr int Producers = 4;
constexpr int PerProducer = 400;
constexpr uint32_t BufferSize = 16;
constexpr double ProducerStride = 1e6;

// Every value of a buffer: the producer in the millions, its own running buffer number below.
IKSRealBuffer ProducerBuffer(int producer, int number) {
    const std::vector<double> values(BufferSize, producer * ProducerStride + number);
    return std::make_shared<TKSRealBuffer>(values.data(), BufferSize);
}

struct Origin {
    int Producer;
    int Number;
};

Origin OriginOf(const TKSRealBuffer& buffer) {
    const double value = buffer.GetItem(0);
    const int producer = static_cast<int>(std::floor(value / ProducerStride));
    return {producer, static_cast<int>(value - producer * ProducerStride)};
}

// Each producer's buffers in the history are whole and follow each other without a hole; with
// complete set, each producer's run ends at its last buffer. Returns how many there are.
int CheckHistory(const TGVRealBufferList& history, bool complete) {
    std::array<int, Producers> last;
    last.fill(-1);
    for (const IKSRealBuffer& buffer : history) {
        const Origin origin = OriginOf(*buffer);
        EXPECT_TRUE(origin.Producer >= 0 && origin.Producer < Producers);
        if (origin.Producer < 0 || origin.Producer >= Producers)
            return 0;
        const auto [low, high] = buffer->GetMinMax();
        EXPECT_EQ(low, high) << "a buffer arrived torn";
        int& previous = last[origin.Producer];
        if (previous >= 0) {
            EXPECT_EQ(origin.Number, previous + 1) << "producer " << origin.Producer;
        }
        previous = origin.Number;
    }
    for (int producer = 0; complete && producer < Producers; ++producer) {
        if (last[producer] >= 0) {
            EXPECT_EQ(last[producer], PerProducer - 1) << "producer " << producer;
        }
    }
    return static_cast<int>(history.GetCount());
}

// The running extremes are those of the history they were read with.
void CheckExtremes(const TKSWaterfallBuffers& buffers) {
    double low = INFINITY, high = -INFINITY;
    for (const IKSRealBuffer& buffer : buffers.GetHistory()) {
        low = std::min(low, buffer->GetMin());
        high = std::max(high, buffer->GetMax());
    }
    if (buffers.GetHistory().GetCount() > 0) {
        EXPECT_EQ(buffers.GetMinValue(), low);
        EXPECT_EQ(buffers.GetMaxValue(), high);
    }
}

class WaterfallBuffersThreadedTest : public testing::TestWithParam<int32_t> {};

TEST_P(WaterfallBuffersThreadedTest, EveryDeliveredBufferIsAccountedFor) {
    const int32_t capacity = GetParam();
    std::atomic<bool> held = false;
    TKSWaterfallBuffers buffers({[&] { return held.load(); }, {}}, capacity);

    std::atomic<int> running = Producers;
    std::vector<std::thread> producers;
    for (int producer = 0; producer < Producers; ++producer)
        producers.emplace_back([&, producer] {
            for (int number = 0; number < PerProducer; ++number)
                buffers.AddBuffer(ProducerBuffer(producer, number));
            --running;
        });

    for (int pass = 0; running > 0; ++pass) {
        held = pass % 16 >= 12;
        buffers.UpdateIntBuffers();
        if (pass % 4 == 0) {
            TPWCriticalSectionLock section(buffers.GetDataSection());
            EXPECT_LE(CheckHistory(buffers.GetHistory(), false), capacity);
            CheckExtremes(buffers);
            buffers.ResetNewBuffersCount();
        }
        if (pass % 8 == 0) {
            EXPECT_LE(static_cast<int32_t>(buffers.GetDrawData().size()), capacity);
        }
        buffers.TestAndClearDataChanged();
        buffers.TestAndClearHistoryChanged();
    }
    for (std::thread& producer : producers)
        producer.join();

    held = false;
    buffers.UpdateIntBuffers();
    buffers.PopulateDrawBuffers();
    TPWCriticalSectionLock section(buffers.GetDataSection());
    EXPECT_EQ(CheckHistory(buffers.GetHistory(), true), std::min(capacity, Producers * PerProducer));
    CheckExtremes(buffers);
}

// A history smaller than what is delivered (the newest are kept), and one that takes everything.
INSTANTIATE_TEST_SUITE_P(Capacities, WaterfallBuffersThreadedTest,
                         testing::Values(64, 2 * Producers * PerProducer));

} // namespace
