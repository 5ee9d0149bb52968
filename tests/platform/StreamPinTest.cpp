/*
 * Tests TKSPWStreamState, a queue of buffers with running totals and stream status, and the queued
 * sink pins that feed it. Partial takes split buffers, while untouched buffers pop unchanged.
 * Integer and block buffers read as doubles. Start, ignore and stop operations reset or gate the
 * queue. StretchLoadBufferSize resamples the next take to a requested number of points.
 */
#include "KSPWStreamPins.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Returns count values counting up from first; e.g. Ramp(5, 10) holds 10 to 14.
IKSRealBuffer Ramp(uint32_t count, double first = 0.0) {
    auto b = std::make_shared<TKSRealBuffer>(count);
    for (uint32_t i = 0; i < count; ++i)
        b->GetWrite()[i] = first + i;
    return b;
}

// Copies the buffer's values into a vector so they can be compared with a V.
std::vector<double> Values(const IKSRealBuffer& b) {
    return {b->GetRead(), b->GetRead() + b->GetCount()};
}

using V = std::vector<double>;

TEST(StreamStateTest, QueueBookkeepingAcrossPartialTakes) {
    TKSPWStreamState s;
    EXPECT_EQ(s.GetFirstCount(), 0u);
    s.PushBuffer(Ramp(3, 0));  // 0 1 2
    s.PushBuffer(Ramp(5, 10)); // 10..14
    EXPECT_EQ(s.GetFirstCount(), 3u);
    EXPECT_EQ(s.GetQueuedTotal(), 8u);
    EXPECT_EQ(s.GetBufferCount(), 2);

    // A take of 4 uses the whole 3-sample buffer and the first sample of the next one; 11 to 14
    // stay queued as one buffer.
    EXPECT_EQ(Values(s.TakeSamples(4)), (V{0, 1, 2, 10}));
    EXPECT_EQ(s.GetFirstCount(), 4u) << "what is left of the half-taken buffer";
    EXPECT_EQ(s.GetQueuedTotal(), 4u);
    EXPECT_EQ(s.GetBufferCount(), 1);

    const IKSData rest = s.PopBuffer();
    EXPECT_EQ(Values(std::get<IKSRealBuffer>(rest)), (V{11, 12, 13, 14}));
    EXPECT_EQ(s.GetQueuedTotal(), 0u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(s.PopBuffer()));
    // An empty queue gives an empty buffer on a take, not null, since GetCount is called on the
    // result.
    EXPECT_EQ(s.TakeSamples(3)->GetCount(), 0u);
}

TEST(StreamStateTest, WholeBuffersPopAsTheyWereAndOtherKindsReadAsDoubles) {
    TKSPWStreamState s;
    const IKSRealBuffer first = Ramp(2);
    s.PushBuffer(first);
    EXPECT_EQ(std::get<IKSRealBuffer>(s.PopBuffer()), first) << "no copy for an untouched buffer";

    const int32_t ints[] = {4, 5, 6};
    const double doubles[] = {7.5, 8.5};
    s.PushBuffer(std::make_shared<TKSIntegerBuffer>(ints, 3));
    s.PushBuffer(std::make_shared<TKSComplexBuffer>(4)); // no row of doubles: dropped by takes
    s.PushBuffer(std::make_shared<TKSBlockBuffer>(doubles, uint32_t(sizeof doubles)));
    // The total counts 3 integers, 4 complex items and 2 block doubles, which is 9, but the take
    // yields only the 5 readable values.
    EXPECT_EQ(s.GetQueuedTotal(), 9u);
    EXPECT_EQ(Values(s.TakeSamples(9)), (V{4, 5, 6, 7.5, 8.5}));
    EXPECT_EQ(s.GetQueuedTotal(), 0u);
}

TEST(StreamStateTest, SinkKeepsTheStreamBookkeeping) {
    TKSPWRealSourcePin source;
    TKSPWComboRealIntComplexPairedQueuedSinkPin sink;
    ASSERT_TRUE(source.Connect(sink));
    TKSPWStreamState& s = sink.GetStreamState();

    source.SubmitStart(std::make_shared<TPWStartRateOperation>(250.0));
    EXPECT_EQ(s.GetRate(), 250.0);
    source.SubmitBuffer(Ramp(10));
    source.SubmitBuffer(Ramp(20));
    EXPECT_EQ(s.GetQueuedTotal(), 30u);

    // The ignore operation reaches the sink's stream state, which then drops incoming buffers.
    source.Notify(TPWIgnoreStreamOperation());
    EXPECT_TRUE(s.IsIgnored());
    source.SubmitBuffer(Ramp(5));
    EXPECT_EQ(s.GetQueuedTotal(), 30u) << "an ignored stream queues nothing";

    s.SetTakeSize(7);
    // A new start clears the ignore flag, the queue, the take size and the rate.
    source.SubmitStart(std::make_shared<TPWStartOperation>());
    EXPECT_FALSE(s.IsIgnored());
    EXPECT_EQ(s.GetRate(), 0.0) << "a start without rate: rate unknown";
    EXPECT_EQ(s.GetQueuedTotal(), 0u) << "a new stream drops the old one's buffers";
    EXPECT_EQ(s.GetTakeSize(), 0u);

    source.SubmitStop();
    EXPECT_TRUE(s.IsStopped());
    // A clock operation is not handled as a stream operation, so the call returns false.
    EXPECT_FALSE(sink.ApplyStreamOperation(TPWClockOperation(1.0)));
}

TEST(StreamPinTest, StretchLoadBufferSize) {
    struct Case {
        const char* Name;
        std::vector<uint32_t> Buffers; // counts of ramps pushed, continuing 0, 1, 2...
        uint32_t TakeSize;
        uint32_t Size;
        V Expected;
        uint64_t LeftQueued;
    };
    // Ramps continue across buffers, so {3, 3} gives 0 to 5. To stretch 3 samples to 5 points, the
    // step is (3-1)/(5-1) = 0.5; squeezing 5 to 3 gives a step of 2. A take size of 0 takes Size
    // samples, and a single sample repeats.
    const Case cases[] = {
        {"same size: taken as it is", {3, 3}, 4, 4, {0, 1, 2, 3}, 2},
        {"take size 0 takes size", {6}, 0, 3, {0, 1, 2}, 3},
        {"stretched up", {3}, 3, 5, {0, 0.5, 1, 1.5, 2}, 0},
        {"squeezed", {5}, 5, 3, {0, 2, 4}, 0},
        {"less data than the take size", {2}, 4, 3, {0, 0.5, 1}, 0},
        {"one sample", {1}, 1, 3, {0, 0, 0}, 0},
        {"empty queue", {}, 4, 3, {}, 0},
    };
    for (const Case& c : cases) {
        TKSPWQueuedIntegerRealSinkPin pin;
        double next = 0;
        for (uint32_t n : c.Buffers) {
            pin.GetStreamState().PushBuffer(Ramp(n, next));
            next += n;
        }
        pin.GetStreamState().SetTakeSize(c.TakeSize);
        EXPECT_EQ(Values(pin.StretchLoadBufferSize(c.Size)), c.Expected) << c.Name;
        EXPECT_EQ(pin.GetStreamState().GetQueuedTotal(), c.LeftQueued) << c.Name;
    }
}

TEST(StreamPinTest, IntegerBuffersAreAcceptedAndRead) {
    TKSPWQueuedIntegerRealSinkPin pin;
    const int32_t ints[] = {1, 3};
    pin.ApplyStreamOperation(TPWSuppliedBufferOperation(std::make_shared<TKSIntegerBuffer>(ints, 2)));
    // The integers 1 and 3 stretched to three points are expected to give the midpoint 2 between
    // them.
    EXPECT_EQ(Values(pin.StretchLoadBufferSize(3)), (V{1, 2, 3}));
}

} // namespace
