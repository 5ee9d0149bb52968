#include "ScopeChannelsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Producer threads submit through source pins into synchronised channels while the UI side runs
// the refresh step: every sample arrives, in order, and the draw sets end up complete.
TEST(ScopeChannelsThreadedTest, ProducersAndRefreshRunTogether) {
    constexpr int kChannels = 3;
    constexpr uint32_t kBuffers = 200, kSize = 100;
    TKSScope scope;
    scope.SetSizeLimit(kBuffers * kSize);
    while (scope.GetChannels()->GetCount() < kChannels)
        scope.GetChannels()->Add();
    std::vector<std::unique_ptr<TKSPWRealSourcePin>> sources;
    for (int i = 0; i < kChannels; ++i) {
        sources.push_back(std::make_unique<TKSPWRealSourcePin>());
        ASSERT_TRUE(sources.back()->Connect(*scope.GetChannels()->GetItem(i)->GetInputPin()));
        // All streams run before data flows: a channel whose stream has not started yet does not
        // hold the others, which then run ahead of it for good.
        sources.back()->SubmitStart(std::make_shared<TPWStartRateOperation>(1000.0));
    }

    std::atomic<int> running = kChannels;
    std::vector<std::thread> producers;
    for (int i = 0; i < kChannels; ++i)
        producers.emplace_back([&, i] {
            for (uint32_t b = 0; b < kBuffers; ++b)
                sources[size_t(i)]->SubmitBuffer(KSCounted(b * kSize, kSize));
            --running;
        });
    while (running > 0)
        scope.RefreshView();
    for (std::thread& t : producers)
        t.join();
    scope.RefreshView();

    for (int i = 0; i < kChannels; ++i) {
        TKSScopeChannel& channel = *scope.GetChannels()->GetItem(i);
        EXPECT_EQ(KSYData(channel), KSRange(0, kBuffers * kSize)) << i;
        EXPECT_EQ(channel.GetData()->GetDrawSize(), kBuffers * kSize) << i;
        EXPECT_EQ(channel.GetInputPin()->GetStreamState().GetBufferCount(), 0) << i;
    }
}
