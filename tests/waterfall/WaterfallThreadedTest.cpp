// The waterfall fed from other threads while the UI thread paints, and closed while a stream still
// delivers into its input pin.
#include "DKCanvas.h"
#include "KSPWStreamPins.h"
#include "KSWaterfall.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

IKSRealBuffer Counted(double first, uint32_t size) {
    auto buffer = std::make_shared<TKSRealBuffer>(size);
    for (uint32_t i = 0; i < size; ++i)
        buffer->GetWrite()[i] = first + i;
    return buffer;
}

} // namespace

// Producers add through Data while the UI thread paints, holds and clears; at the end the history
// holds the newest buffers of each producer in order.
TEST(WaterfallThreadedTest, ProducersAddWhileThePictureIsPainted) {
    TKSWaterfall waterfall;
    waterfall.SetBounds(0, 0, 300, 200);
    waterfall.GetXAxis()->SetSamples(64);
    constexpr int Producers = 3;
    constexpr int PerProducer = 300;
    std::atomic<int> running = Producers;
    std::vector<std::thread> threads;
    for (int p = 0; p < Producers; ++p)
        threads.emplace_back([&, p] {
            for (int b = 0; b < PerProducer; ++b)
                waterfall.GetData()->AddData(Counted(p * 1e6 + b, 32));
            --running;
        });
    QImage image = DKMakeBitmap(300, 200);
    for (int frame = 0; running > 0; ++frame) {
        waterfall.SetHold(frame % 7 == 3);
        waterfall.RefreshView();
        waterfall.CopyToBitmap(image);
        (void)waterfall.GetData()->GetData();
    }
    for (std::thread& t : threads)
        t.join();
    waterfall.SetHold(false);
    waterfall.CopyToBitmap(image);
    const TKSRealBufferArray history = waterfall.GetDrawData();
    ASSERT_EQ(history.size(), 64u);
    std::vector<double> last(Producers, -1.0);
    for (const IKSRealBuffer& buffer : history) {
        const int producer = int(buffer->GetItem(0) / 1e6);
        const double index = buffer->GetItem(0) - producer * 1e6;
        EXPECT_GT(index, last[size_t(producer)]) << "in each producer's order";
        last[size_t(producer)] = index;
    }
}

// The window closes while a source still submits: the pin is detached first and waits for the
// delivery under way.
TEST(WaterfallThreadedTest, ClosedWhileAStreamDelivers) {
    TKSPWRealSourcePin source;
    for (int round = 0; round < 30; ++round) {
        auto waterfall = std::make_unique<TKSWaterfall>();
        ASSERT_TRUE(source.Connect(*waterfall->GetInputPin()));
        std::atomic<bool> stop = false;
        std::atomic<int> delivered = 0;
        std::thread producer([&] {
            source.SubmitStart(std::make_shared<TPWStartSpectrumOperation>(8000.0));
            for (uint32_t b = 0; !stop; ++b)
                if (source.SubmitBuffer(Counted(b, 64)) > 0)
                    ++delivered;
        });
        while (delivered < 5)
            std::this_thread::yield();
        waterfall.reset();
        stop = true;
        producer.join();
    }
}
