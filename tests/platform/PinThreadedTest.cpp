#include "KSPWStreamPins.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int Producers = 3;
constexpr int BuffersPerProducer = 20000;
constexpr int MinChurn = 8;

IKSRealBuffer Numbered(int producer, int sequence) {
    auto b = std::make_shared<TKSRealBuffer>(2);
    b->GetWrite()[0] = producer;
    b->GetWrite()[1] = sequence;
    return b;
}

// A sink that stays connected the whole time and checks that it sees every buffer once, in order.
struct TStableSink {
    explicit TStableSink(int producer)
        : Producer(producer),
          Pin(nullptr, {dtReal},
              [this](TPWBasicPin&, TPWDataType, const IPWNotifyOperation& op, TPWNotifyStates) {
                  if (const auto* data = op.As<TPWSuppliedBufferOperation>()) {
                      const IKSRealBuffer b = data->GetBuffer<IKSRealBuffer>();
                      Ordered = Ordered && b->GetItem(0) == Producer && b->GetItem(1) == Received;
                      ++Received;
                      return true;
                  }
                  return Pin.ApplyStreamOperation(op);
              }) {}
    int Producer;
    int Received = 0;
    bool Ordered = true;
    TKSPWSinkPin Pin;
};

// A short-lived sink whose handler writes into memory freed right after the pin: a delivery that
// outlived the pin's destruction would be a use after free (and a race TSan reports).
struct TChurnSink {
    std::unique_ptr<std::vector<double>> Seen = std::make_unique<std::vector<double>>();
    TKSPWSinkPin Pin{
        nullptr, {dtReal}, [this](TPWBasicPin&, TPWDataType, const IPWNotifyOperation& op, TPWNotifyStates) {
            if (const auto* data = op.As<TPWSuppliedBufferOperation>())
                Seen->push_back(data->GetBuffer<IKSRealBuffer>()->GetItem(1));
            return true;
        }};
};

TEST(PinThreadedTest, SubmitWhilePinsAreConnectedDisconnectedAndDestroyed) {
    std::vector<std::unique_ptr<TKSPWRealSourcePin>> sources;
    std::vector<std::unique_ptr<TStableSink>> stable;
    for (int p = 0; p < Producers; ++p) {
        sources.push_back(std::make_unique<TKSPWRealSourcePin>());
        stable.push_back(std::make_unique<TStableSink>(p));
        ASSERT_TRUE(sources[p]->Connect(stable[p]->Pin));
    }
    // Lives the whole test; connected to short-lived sources while it keeps asking upstream.
    TKSPWSinkPin asking(nullptr, {dtReal});

    std::atomic<bool> producing{true};
    std::atomic<int> running{Producers};
    std::atomic<int> churned{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < Producers; ++p)
        threads.emplace_back([&, p] {
            sources[p]->SubmitStart(std::make_shared<TPWStartRateOperation>(1000.0 + p));
            for (int i = 0; i < BuffersPerProducer; ++i) {
                // Half-way, wait for some churn, so that it overlaps the deliveries however
                // the threads are scheduled on a loaded machine.
                while (i == BuffersPerProducer / 2 && churned < MinChurn)
                    std::this_thread::yield();
                sources[p]->SubmitBuffer(Numbered(p, i));
            }
            if (--running == 0)
                producing = false;
        });
    // Sinks come and go on the producers' sources, some destroyed while still connected.
    for (int churner = 0; churner < 2; ++churner)
        threads.emplace_back([&, churner] {
            std::mt19937 random(churner);
            while (producing) {
                auto sink = std::make_unique<TChurnSink>();
                TKSPWRealSourcePin& source = *sources[random() % Producers];
                sink->Pin.Connect(source);
                std::this_thread::yield();
                if (random() % 2)
                    source.Disconnect(sink->Pin);
                sink.reset();
                ++churned;
            }
        });
    // Sources come and go under a sink that keeps querying them.
    threads.emplace_back([&] {
        while (producing) {
            TKSPWRealSourcePin shortLived;
            shortLived.SubmitStart(std::make_shared<TPWStartSpectrumOperation>(10.0));
            shortLived.Connect(asking);
            std::this_thread::yield();
        }
    });
    threads.emplace_back([&] {
        while (producing) {
            asking.QueryStream();
            asking.GetStreamState().GetRate();
        }
    });
    for (std::thread& t : threads)
        t.join();

    for (const auto& s : stable) {
        EXPECT_EQ(s->Received, BuffersPerProducer) << "producer " << s->Producer;
        EXPECT_TRUE(s->Ordered) << "producer " << s->Producer;
        EXPECT_EQ(s->Pin.GetStreamState().GetRate(), 1000.0 + s->Producer);
    }
}

TEST(PinThreadedTest, StreamStateKeepsItsTotalsUnderConcurrentPushAndTake) {
    TKSPWQueuedIntegerRealSinkPin pin;
    constexpr int Pushes = 20000;
    std::atomic<bool> done{false};
    uint64_t taken = 0;
    std::thread reader([&] {
        while (!done || pin.GetStreamState().GetQueuedTotal() > 0)
            taken += pin.GetStreamState().TakeSamples(7)->GetCount();
    });
    for (int i = 0; i < Pushes; ++i)
        pin.ApplyStreamOperation(TPWSuppliedBufferOperation(Numbered(0, i)));
    done = true;
    reader.join();
    EXPECT_EQ(taken, uint64_t(Pushes) * 2);
    EXPECT_EQ(pin.GetStreamState().GetBufferCount(), 0);
}

} // namespace
