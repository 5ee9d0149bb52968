#include "ScopeChannelsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Producer threads that keep submitting counted buffers into channels of a scope until stopped;
// the sources outlive the scope, as a user's acquisition outlives a closed window.
class TProducers {
public:
    TProducers(TKSScope& scope, int count) {
        for (int i = 0; i < count; ++i) {
            Sources.push_back(std::make_unique<TKSPWRealSourcePin>());
            EXPECT_TRUE(Sources.back()->Connect(*scope.GetChannels()->GetItem(i)->GetInputPin()));
            Sources.back()->SubmitStart(std::make_shared<TPWStartRateOperation>(1000.0));
        }
        for (auto& source : Sources)
            Threads.emplace_back([this, &source] {
                for (uint32_t b = 0; !Stop; ++b)
                    if (source->SubmitBuffer(KSCounted(b * 16.0, 16)) > 0)
                        ++Delivered;
            });
    }
    ~TProducers() {
        Stop = true;
        for (std::thread& t : Threads)
            t.join();
    }
    // Spins until at least count more deliveries were taken, so teardown meets deliveries in flight.
    void AwaitDeliveries(int count) const {
        const int target = Delivered + count;
        while (Delivered < target)
            std::this_thread::yield();
    }

private:
    std::vector<std::unique_ptr<TKSPWRealSourcePin>> Sources;
    std::vector<std::thread> Threads;
    std::atomic<bool> Stop = false;
    std::atomic<int> Delivered = 0;
};

} // namespace

// Closing a scope's window while producers deliver into its channels: the deliveries under way
// walk the channel collection, which must not be freed beneath them.
TEST(ScopeTeardownThreadedTest, ScopeDestroyedDuringDeliveries) {
    for (int round = 0; round < 40; ++round) {
        auto scope = std::make_unique<TKSScope>();
        scope->SetSizeLimit(256);
        while (scope->GetChannels()->GetCount() < 3)
            scope->GetChannels()->Add();
        scope->GetChannels()->GetItem(2)->SetSynchronize(round % 2 == 0);
        TProducers producers(*scope, 3);
        producers.AwaitDeliveries(6);
        scope.reset();
    }
}

// Deleting single channels while every channel is fed: the deleted channel's own deliveries and
// the ones into its siblings (which look at it while synchronising) all finish cleanly.
TEST(ScopeTeardownThreadedTest, ChannelsDeletedDuringDeliveries) {
    for (int round = 0; round < 20; ++round) {
        TKSScope scope;
        scope.SetSizeLimit(256);
        while (scope.GetChannels()->GetCount() < 3)
            scope.GetChannels()->Add();
        TProducers producers(scope, 3);
        producers.AwaitDeliveries(6);
        scope.GetChannels()->Delete(round % 3);
        producers.AwaitDeliveries(6);
        scope.GetChannels()->Delete(0);
        producers.AwaitDeliveries(3);
        scope.RefreshView();
        ASSERT_EQ(scope.GetChannels()->GetCount(), 1);
    }
}

// A writer thread holds a data handle instead of the channel: it keeps writing while the UI thread
// deletes the channel, and from then on its writes run nothing and answer false.
TEST(ScopeTeardownThreadedTest, DataHandleOutlivesItsChannel) {
    const auto addPoint = [](TKSChannelData& data) { data.AddYPoint(1.0); };
    for (int round = 0; round < 20; ++round) {
        TKSScope scope;
        scope.GetChannels()->Add();
        const TKSChannelDataHandle handle = scope.GetChannels()->GetItem(1)->GetDataHandle();
        std::atomic<int> written = 0;
        std::thread writer([&] {
            while (handle.Use(addPoint))
                ++written;
        });
        while (written < 50)
            std::this_thread::yield();
        scope.GetChannels()->Delete(1);
        writer.join();
        EXPECT_FALSE(handle.IsAlive());
        EXPECT_FALSE(handle.Use(addPoint));
    }

    TKSChannelDataHandle kept;
    EXPECT_FALSE(kept.Use(addPoint)) << "a handle of no channel";
    {
        TKSScope scope;
        kept = scope.GetChannels()->GetItem(0)->GetDataHandle();
        EXPECT_TRUE(kept.Use(addPoint));
        EXPECT_EQ(scope.GetChannels()->GetItem(0)->GetData()->GetSize(), 1u);
    }
    EXPECT_FALSE(kept.Use(addPoint)) << "the scope, and its channels, are gone";
}
