// Writers on several threads append while the UI side takes draw sets and snapshots.
// Run under ThreadSanitizer in CI (the suite name contains "Threaded").
#include "ChannelTestHost.h"
#include "channels/KSChannelData.h"
#include "channels/KSChannelStore.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace {

constexpr int Writers = 4;
constexpr int Blocks = 300;    // per writer and channel
constexpr uint32_t Block = 64; // samples per append
constexpr double WriterStride = 1e6;
constexpr uint32_t Total = Writers * Blocks * Block;

// Sample value: the writer in the millions, its own running sample number below.
double SampleValue(int writer, int block, uint32_t i) {
    return writer * WriterStride + block * Block + i;
}
bool GapBlock(int block) {
    return block % 2 == 1;
}

struct Decoded {
    int Writer;
    uint32_t Seq;
    bool BlockStart() const { return Seq % Block == 0; }
    bool GapStart() const { return BlockStart() && GapBlock(static_cast<int>(Seq / Block)); }
};

Decoded Decode(double y) {
    const int writer = static_cast<int>(std::floor(y / WriterStride));
    return {writer, static_cast<uint32_t>(y - writer * WriterStride)};
}

// Every block is whole and in place, each writer's samples come in order without a hole, and,
// when complete is set, each writer's samples start at its first one. Returns the gap positions
// the content calls for (the starts of the blocks written with a gap).
std::set<int32_t> CheckSamples(const IKSRealBuffer& y, bool complete) {
    std::array<int64_t, Writers> next;
    next.fill(-1);
    std::set<int32_t> gaps;
    for (uint32_t i = 0; i < y->GetCount(); ++i) {
        const Decoded d = Decode(y->GetRead()[i]);
        EXPECT_TRUE(d.Writer >= 0 && d.Writer < Writers) << "sample " << i;
        if (d.Writer < 0 || d.Writer >= Writers)
            return gaps;
        int64_t& expected = next[d.Writer];
        if (expected < 0 && !complete) {
            EXPECT_TRUE(d.BlockStart()) << "a window must start on a block boundary, sample " << i;
        } else {
            EXPECT_EQ(d.Seq, expected < 0 ? 0 : expected) << "writer " << d.Writer << " sample " << i;
        }
        if (!d.BlockStart() && i > 0) {
            EXPECT_EQ(Decode(y->GetRead()[i - 1]).Writer, d.Writer) << "block torn at sample " << i;
        }
        if (d.GapStart())
            gaps.insert(static_cast<int32_t>(i));
        expected = d.Seq + 1;
    }
    return gaps;
}

std::set<int32_t> ToSet(const IKSIntegerBuffer& b) {
    return {b->GetRead(), b->GetRead() + b->GetCount()};
}

// Channel "Full" keeps everything (XY appends, X equal to Y); channel "Window" keeps the newest
// samples under a size limit (Y-only appends, so X is the running sample number of the stream).
struct ChannelPair {
    TRecordingHost FullHost;
    TRecordingHost WindowHost;
    TKSChannelStore Full{&FullHost};
    TKSChannelStore Window{&WindowHost};
    // Above a chunk of samples, so that the window drops chunks its draw sets still share.
    static constexpr uint32_t Limit = 800 * Block;

    ChannelPair() { WindowHost.SizeLimit = Limit; }

    void Write(int writer) {
        std::vector<double> values(Block);
        for (int b = 0; b < Blocks; ++b) {
            for (uint32_t i = 0; i < Block; ++i)
                values[i] = SampleValue(writer, b, i);
            Full.GetData()->AddXYData(values.data(), values.data(), Block, GapBlock(b));
            Window.GetData()->AddYData(values.data(), Block, GapBlock(b));
        }
    }

    void CheckFull(bool complete) {
        Full.PopulateDrawBuffers();
        const IKSChannelDataSnapshot draw = Full.GetData()->GetDrawDataSnapshot();
        const IKSRealBuffer y = draw->GetYData();
        EXPECT_EQ(*draw->GetXData(), *y);
        EXPECT_EQ(CheckSamples(y, true), ToSet(Full.GetDrawGaps()));
        if (complete) {
            EXPECT_EQ(y->GetCount(), Total);
        }

        const IKSChannelDataSnapshot data = Full.GetData()->GetDataSnapshot();
        EXPECT_EQ(*data->GetXData(), *data->GetYData());
        CheckSamples(data->GetYData(), true);
    }

    void CheckWindow(bool complete) {
        Window.PopulateDrawBuffers();
        const IKSChannelDataSnapshot draw = Window.GetData()->GetDrawDataSnapshot();
        const IKSRealBuffer x = draw->GetXData();
        const uint32_t n = x->GetCount();
        ASSERT_EQ(n, draw->GetYData()->GetCount());
        ASSERT_LE(n, Limit);
        if (n > 0) {
            EXPECT_TRUE(Window.GetDrawRamp()) << "Y-only appends keep X the index ramp";
        }
        for (uint32_t i = 1; i < n; ++i)
            ASSERT_EQ(x->GetRead()[i], x->GetRead()[0] + i) << "X is the stream's sample number";
        EXPECT_EQ(CheckSamples(draw->GetYData(), false), ToSet(Window.GetDrawGaps()));

        double min = 0, max = 0;
        uint32_t size = 0;
        Window.GetMinMaxSize(min, max, size);
        EXPECT_EQ(size, n);
        if (n > 0) {
            EXPECT_EQ(min, x->GetRead()[0]);
            EXPECT_EQ(max, x->GetRead()[n - 1]);
        }
        if (complete) {
            EXPECT_EQ(n, Limit);
            EXPECT_EQ(max, Total - 1.0) << "every appended sample was counted exactly once";
        }
        CheckSamples(Window.GetData()->GetDataSnapshot()->GetYData(), false);
    }
};

TEST(ChannelDataThreadedTest, WritersAppendWhileTheUiTakesDrawSetsAndSnapshots) {
    ChannelPair channels;
    std::atomic<int> running = Writers;
    std::vector<std::thread> writers;
    for (int w = 0; w < Writers; ++w)
        writers.emplace_back([&, w] {
            channels.Write(w);
            --running;
        });

    do {
        channels.CheckFull(false);
        channels.CheckWindow(false);
    } while (running > 0 && !::testing::Test::HasFailure());
    for (std::thread& t : writers)
        t.join();

    channels.CheckFull(true);
    channels.CheckWindow(true);
    EXPECT_EQ(channels.FullHost.DataChanged, Writers * Blocks);
}

} // namespace
