/*
 * Checks TKSSampleSequence against plain containers: a random mix of appends, continuations and
 * front drops is mirrored in a std::deque and compared after every step; a fixed-length window
 * slides many chunks past; a ramp is held without stored values until an explicit value arrives;
 * and reads past the end throw. Contents copies the whole sequence through one CopyTo, so every
 * comparison also reads across chunks.
 */
#include "channels/KSSampleSequence.h"

#include "DKTypes.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace {

// One CopyTo from index 0 over the whole count, so a copy that spans several chunks is part of
// each comparison.
std::vector<double> Contents(const TKSSampleSequence& s) {
    std::vector<double> v(s.GetCount());
    s.CopyTo(v.data(), 0, s.GetCount());
    return v;
}

// Random appends, continuations and front drops that cross chunk boundaries, checked against a
// plain deque after every step (whole content, single items, and a copy from the middle).
TEST(SampleSequenceTest, MatchesAPlainDequeAcrossChunkBoundaries) {
    std::mt19937 random(7);
    TKSSampleSequence s;
    std::deque<double> model;
    int32_t next = 0;
    const uint32_t chunk = TKSSampleSequence::ChunkSize;
    // Sizes reach one and a half chunks, so a single append, continuation or drop can cross a
    // chunk border.
    std::uniform_int_distribution<uint32_t> sizes(0, chunk + chunk / 2);

    for (int step = 0; step < 300; ++step) {
        // One step in four takes a large size and the rest stay below 40; n may be 0, which must
        // leave the sequence unchanged.
        const uint32_t n = random() % 4 == 0 ? sizes(random) : random() % 40;
        switch (random() % 5) {
        case 0:
        case 1: {
            std::vector<int32_t> values(n);
            for (int32_t& v : values)
                v = ++next;
            s.Append(values.data(), n);
            model.insert(model.end(), values.begin(), values.end());
            break;
        }
        case 2: {
            // The model continues the last value by 1, 2, …, n (last 5, n 3 gives 6, 7, 8); on an
            // empty sequence it counts on from -1, so the first continued value is 0.
            const double last = model.empty() ? -1.0 : model.back();
            s.AppendContinuation(n);
            for (uint32_t i = 1; i <= n; ++i)
                model.push_back(last + i);
            break;
        }
        default: {
            // Up to twice n but never more than is held, so drops outpace appends at times and the
            // sequence can become empty.
            const uint32_t d = std::min<uint32_t>(n * 2, static_cast<uint32_t>(model.size()));
            s.DropFront(d);
            model.erase(model.begin(), model.begin() + d);
            break;
        }
        }
        ASSERT_EQ(s.GetCount(), model.size()) << "step " << step;
        ASSERT_EQ(Contents(s), std::vector<double>(model.begin(), model.end())) << "step " << step;
        if (!model.empty()) {
            // A random start index makes CopyTo begin mid-chunk as well as at chunk starts.
            const uint32_t i = random() % model.size();
            ASSERT_EQ(s.GetItem(i), model[i]);
            std::vector<double> part(model.size() - i);
            s.CopyTo(part.data(), i, static_cast<uint32_t>(part.size()));
            ASSERT_EQ(part, std::vector<double>(model.begin() + i, model.end()));
        }
    }
}

// A sliding window of fixed length: appends and drops in step, many times over the chunk size.
TEST(SampleSequenceTest, SlidingWindowKeepsTheNewestValues) {
    // A single value, a window inside one chunk and one just over a chunk.
    for (uint32_t window : {1u, 1000u, TKSSampleSequence::ChunkSize + 3}) {
        TKSSampleSequence s;
        double next = 0.0;
        for (int i = 0; i < 5 * 1024; ++i) {
            std::vector<double> block(97);
            for (double& v : block)
                v = next++;
            s.Append(block.data(), 97);
            if (s.GetCount() > window)
                s.DropFront(s.GetCount() - window);
        }
        ASSERT_EQ(s.GetCount(), window);
        const std::vector<double> v = Contents(s);
        for (uint32_t i = 0; i < window; ++i)
            ASSERT_EQ(v[i], next - window + i) << "window " << window << " index " << i;
    }
}

TEST(SampleSequenceTest, RampIsHeldWithoutValuesUntilAValueIsAppended) {
    TKSSampleSequence s;
    // Ramp 0 … 9,999,999; dropping 2,000,000 moves its start to 2,000,000, and the continuation of
    // 5 counts on to 8,000,005 items ending at 10,000,004.
    s.SetRamp(0.0, 10'000'000);
    s.DropFront(2'000'000);
    s.AppendContinuation(5);
    EXPECT_TRUE(s.IsRamp());
    EXPECT_EQ(s.GetRampStart(), 2'000'000.0);
    EXPECT_EQ(s.GetCount(), 8'000'005u);
    EXPECT_EQ(s.GetLast(), 10'000'004.0);

    const double x = 0.25;
    // 15 ramp items remain (9,999,990 … 10,000,004); appending a real value turns the 16 items
    // into stored values.
    s.DropFront(7'999'990);
    s.Append(&x, 1);
    EXPECT_FALSE(s.IsRamp());
    EXPECT_EQ(Contents(s).front(), 9'999'990.0);
    EXPECT_EQ(Contents(s).back(), 0.25);
    EXPECT_EQ(s.GetCount(), 16u);
}

TEST(SampleSequenceTest, ReadsOutsideTheContentThrow) {
    TKSSampleSequence s;
    // A ramp of 3 items: index 3 is past the end, and copying 3 from index 1 would need it; a
    // zero-length copy at the end is allowed.
    s.SetRamp(0.0, 3);
    double dest[4];
    EXPECT_THROW(s.GetItem(3), ERangeError);
    EXPECT_THROW(s.CopyTo(dest, 1, 3), ERangeError);
    EXPECT_NO_THROW(s.CopyTo(dest, 3, 0));
}

} // namespace
