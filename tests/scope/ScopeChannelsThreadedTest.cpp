#include "ScopeChannelsFixture.h"

#include "DKCanvas.h"
#include "axes/KSScopeAxes.h"

#include <QImage>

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

// A rate set by a writer thread reaches the X axis at the next refresh (axis caches are the UI
// thread's, so the writer only marks them stale).
TEST(ScopeChannelsThreadedTest, SampleRateFromAWriterReachesTheXAxisAtTheRefresh) {
    TKSScope scope;
    TKSScopeChannel& channel = *scope.GetChannels()->GetItem(0);
    scope.GetXAxis()->SetTicksMode(atmTime);
    const std::vector<double> ramp = KSRange(0.0, 1000);
    channel.GetData()->SetYData(ramp.data(), uint32_t(ramp.size()));
    scope.RefreshView();
    EXPECT_EQ(scope.GetXAxis()->GetSampleRate(), KSDefaultSampleRate);
    std::thread writer([&] { channel.GetData()->SetSampleRate(1000.0); });
    writer.join();
    scope.RefreshView();
    EXPECT_EQ(scope.GetXAxis()->GetSampleRate(), 1000.0);
}

// Painting reads the draw sets while a producer writes the data set: the trace is drawn and every
// sample arrives.
TEST(ScopeChannelsThreadedTest, ChannelsPaintWhileAProducerWrites) {
    constexpr uint32_t kBuffers = 300, kSize = 100;
    TKSScope scope;
    scope.SetBounds(0, 0, 320, 200);
    scope.SetSizeLimit(kBuffers * kSize);
    TKSScopeChannel& channel = *scope.GetChannels()->GetItem(0);
    TKSPWRealSourcePin source;
    ASSERT_TRUE(source.Connect(*channel.GetInputPin()));
    source.SubmitStart(std::make_shared<TPWStartRateOperation>(1000.0));
    std::atomic<bool> done = false;
    std::thread producer([&] {
        for (uint32_t b = 0; b < kBuffers; ++b)
            source.SubmitBuffer(KSCounted(b * kSize, kSize));
        done = true;
    });
    QImage image = DKMakeBitmap(scope.GetWidth(), scope.GetHeight());
    while (!done) {
        scope.RefreshView();
        scope.CopyToBitmap(image);
    }
    producer.join();
    scope.RefreshView();
    scope.CopyToBitmap(image);
    EXPECT_EQ(KSYData(channel), KSRange(0.0, kBuffers * kSize));
    const TRect view = scope.GetDataViewRect();
    int32_t trace = 0;
    for (int32_t x = view.Left; x < view.Right; ++x)
        for (int32_t y = view.Top; y < view.Bottom; ++y)
            trace += TAlphaColor(image.pixel(x, y)) == channel.GetColor();
    EXPECT_GE(trace, view.Width()) << "the ramp crosses the whole view";
}
