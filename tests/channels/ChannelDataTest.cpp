/*
 * Exercises a channel store and its data through a recording host. The writes covered are Y only,
 * X and Y, single points, plain buffers and pin buffers, under a size limit that keeps the newest
 * samples, and the tests check what each write does to X, the ramp flag, gaps, the draw set and
 * host notifications. TChannelRig wires a TKSChannelStore to a TRecordingHost, whose SizeLimit
 * sets the limit and whose counters record invalidations and repaints. Writes change only the data
 * set; PopulateDrawBuffers copies it into the draw set that draw snapshots, draw reads and min/max
 * use. Cases come as tables, one parameterised suite and one typed suite over element types.
 */
#include "ChannelTestHost.h"
#include "channels/KSChannelData.h"
#include "channels/KSChannelStore.h"

#include "DKTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Values = std::vector<double>;

// Returns count values counting up by 1 from start, e.g. Ramp(3, 4) is 3, 4, 5, 6: the X a ramp
// channel should hold.
Values Ramp(double start, size_t count) {
    Values v(count);
    std::iota(v.begin(), v.end(), start);
    return v;
}

Values Concat(Values a, const Values& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Keeps the last limit values, or all of them when limit is 0 or the input is no longer; this
// models what a size-limited channel keeps.
Values Newest(const Values& v, size_t limit) {
    return limit == 0 || v.size() <= limit ? v : Values(v.end() - limit, v.end());
}

// Copies GetCount values from the read pointer so whole sequences can be compared with ==.
Values ToValues(const IKSRealBuffer& b) {
    return Values(b->GetRead(), b->GetRead() + b->GetCount());
}

std::vector<int32_t> ToInts(const IKSIntegerBuffer& b) {
    return std::vector<int32_t>(b->GetRead(), b->GetRead() + b->GetCount());
}

// A channel with a recording host, and readers that return whole sequences.
struct TChannelRig {
    TRecordingHost Host;
    TKSChannelStore Channel{&Host};
    // Bound after Channel is built, because members initialise in declaration order; Host,
    // likewise, exists before Channel takes its address.
    TKSChannelData& Data = *Channel.GetData();

    // Each call takes a fresh snapshot of the data set, not the draw set, so it sees every write
    // made so far.
    Values X() const { return ToValues(Data.GetDataSnapshot()->GetXData()); }
    Values Y() const { return ToValues(Data.GetDataSnapshot()->GetYData()); }
    std::vector<int32_t> Gaps() const { return ToInts(Channel.GetGaps()); }
    void SetY(const Values& y) { Data.SetYData(y.data(), static_cast<uint32_t>(y.size())); }
    void AddY(const Values& y, bool gap = false) {
        Data.AddYData(y.data(), static_cast<uint32_t>(y.size()), gap);
    }
    // The count passed is y.size(), so x must hold at least as many values as y.
    void SetXY(const Values& x, const Values& y) {
        Data.SetXYData(x.data(), y.data(), static_cast<uint32_t>(y.size()));
    }
    void AddXY(const Values& x, const Values& y, bool gap = false) {
        Data.AddXYData(x.data(), y.data(), static_cast<uint32_t>(y.size()), gap);
    }
    // The ramp flag may only be set while X is evenly spaced by 1 and as long as Y.
    void ExpectRampFlagTruthful() const {
        if (!Channel.GetRamp())
            return;
        const Values x = X();
        ASSERT_EQ(x.size(), Y().size());
        if (!x.empty()) {
            // X must count up by 1 from its first value, which need not be 0 once samples have
            // been dropped from the front.
            EXPECT_EQ(x, Ramp(x.front(), x.size()));
        }
    }
};

// Joins the gtest fixture with the rig so that TEST_F bodies use Host, Channel and Data directly.
struct ChannelFixture : ::testing::Test, TChannelRig {};

// ---------------------------------------------------------------- appending under a limit

struct AppendCase {
    const char* Name;
    uint32_t Limit;
    size_t Held; // Y-only samples already stored
    size_t Added;
    // The X the oldest kept sample should have, which is the number of samples dropped: Slides
    // holds 90 and adds 20 under limit 100, so 10 drop and X starts at 10.
    double FirstX;
};

// Prints only the case name in failure messages rather than the struct's raw bytes.
void PrintTo(const AppendCase& c, std::ostream* os) {
    *os << c.Name;
}

class YAppendTest : public ChannelFixture, public ::testing::WithParamInterface<AppendCase> {};

// Two Y-only appends must keep the newest Limit samples, continue X from the number dropped, and
// keep the ramp flag. MoreThanTheLimit has 300 samples under limit 100, so X starts at 200.
TEST_P(YAppendTest, KeepsTheNewestSamplesAndContinuesTheRamp) {
    const AppendCase& c = GetParam();
    Host.SizeLimit = c.Limit;
    const Values old = Ramp(0.0, c.Held);
    // Added values start at 1e6 so they can never be mistaken for the old ones.
    const Values added = Ramp(1e6, c.Added);
    AddY(old);
    AddY(added);

    const Values expected = Newest(Concat(old, added), c.Limit);
    EXPECT_EQ(Y(), expected);
    EXPECT_EQ(X(), Ramp(c.FirstX, expected.size()));
    EXPECT_TRUE(Channel.GetRamp());
}

// The last lambda turns each case's name into the test's name suffix.
INSTANTIATE_TEST_SUITE_P(
    Limits, YAppendTest,
    ::testing::Values(AppendCase{"Slides", 100, 90, 20, 10.0}, AppendCase{"FillsUp", 100, 50, 50, 0.0},
                      AppendCase{"OneOverFull", 100, 100, 1, 1.0},
                      AppendCase{"AllButOne", 100, 100, 99, 99.0},
                      // Exactly the limit, or more, replaces every sample; X counts on over those left out.
                      AppendCase{"ExactlyTheLimit", 100, 50, 100, 50.0},
                      AppendCase{"MoreThanTheLimit", 100, 50, 250, 200.0},
                      AppendCase{"MoreThanTheLimitIntoEmpty", 100, 0, 250, 150.0},
                      AppendCase{"LimitOfOne", 1, 1, 3, 3.0}, AppendCase{"NoLimit", 0, 10, 5, 0.0},
                      AppendCase{"ManyChunks", 100'000, 90'000, 70'000, 60'000.0}),
    [](const auto& info) { return std::string(info.param.Name); });

// The same stream of samples, cut into blocks of any size, leaves the same samples: X counts
// every sample ever appended (a time axis never jumps back), except on the pin path, whose X
// is the index ramp of what is kept (a scrolling trace stays on one X range).
TEST_F(ChannelFixture, TheSameStreamGivesTheSameSamplesHoweverItIsCut) {
    struct Case {
        uint32_t Limit;
        size_t Total;
        size_t Block;
    };
    // Block sizes below, at and above the limit, a limit of one, and no limit with several blocks.
    const Case cases[] = {{1000, 5000, 100},  {1000, 5000, 999}, {1000, 5000, 1000}, {1000, 5000, 1500},
                          {1000, 5000, 5000}, {1, 5, 1},         {1, 5, 2},          {0, 300, 100}};
    // Blocks go through AddY, Points through AddYPoint one sample at a time, and Pins hand each
    // block to AddBuffer as a real buffer.
    enum class Path { Blocks, Points, Pins };
    for (const Case& c : cases) {
        for (Path path : {Path::Blocks, Path::Points, Path::Pins}) {
            SCOPED_TRACE(::testing::Message()
                         << "limit " << c.Limit << ", " << c.Total << " samples in blocks of " << c.Block
                         << ", path " << int(path));
            TChannelRig f;
            f.Host.SizeLimit = c.Limit;
            // The stream starts at 1e6 so Y values never coincide with X indices.
            const Values stream = Ramp(1e6, c.Total);
            for (size_t at = 0; at < c.Total; at += c.Block) {
                // The final block is cut short at Total.
                const Values block(stream.begin() + at, stream.begin() + std::min(c.Total, at + c.Block));
                if (path == Path::Blocks)
                    f.AddY(block);
                else if (path == Path::Pins)
                    f.Channel.AddBuffer(
                        std::make_shared<TKSRealBuffer>(block.data(), uint32_t(block.size())));
                else
                    for (double y : block)
                        f.Data.AddYPoint(y);
            }
            // Without a limit every pin buffer replaces the data.
            const size_t lastBlock = c.Total - (c.Total - 1) / c.Block * c.Block;
            // Pins under no limit keep only the final block; every other combination keeps the
            // newest Limit samples.
            const Values kept =
                path == Path::Pins && c.Limit == 0 ? Newest(stream, lastBlock) : Newest(stream, c.Limit);
            EXPECT_EQ(f.Y(), kept);
            // Pins restart X at 0 over what is kept, while the other paths start X at the count
            // dropped, e.g. 5000 under limit 1000 gives 4000.
            const double firstX = path == Path::Pins ? 0.0 : double(c.Total - kept.size());
            EXPECT_EQ(f.X(), Ramp(firstX, kept.size()));
            f.ExpectRampFlagTruthful();
        }
    }
}

// An XY append after a Y ramp stores both sequences as given and clears the ramp flag; under a
// limit, X and Y drop the same oldest pairs.
TEST_F(ChannelFixture, XYAppendKeepsTheNewestOfBothAndClearsTheRamp) {
    AddY(Ramp(0.0, 10));
    AddXY(Ramp(100.0, 5), Ramp(200.0, 5));
    EXPECT_EQ(X(), Concat(Ramp(0.0, 10), Ramp(100.0, 5))) << "no limit: all old samples first";
    EXPECT_EQ(Y(), Concat(Ramp(0.0, 10), Ramp(200.0, 5)));
    EXPECT_FALSE(Channel.GetRamp());

    // 15 pairs held plus 4 added is 19, so under limit 12 the oldest 7 go.
    Host.SizeLimit = 12;
    AddXY(Ramp(300.0, 4), Ramp(400.0, 4));
    EXPECT_EQ(X(), Newest(Concat(Concat(Ramp(0.0, 10), Ramp(100.0, 5)), Ramp(300.0, 4)), 12));
    EXPECT_EQ(Y(), Newest(Concat(Concat(Ramp(0.0, 10), Ramp(200.0, 5)), Ramp(400.0, 4)), 12));
    // 30 pairs exceed the limit on their own, so only the last 12 of them remain: X 518 .. 529 and
    // Y 618 .. 629.
    AddXY(Ramp(500.0, 30), Ramp(600.0, 30));
    EXPECT_EQ(X(), Ramp(518.0, 12));
    EXPECT_EQ(Y(), Ramp(618.0, 12));
}

// Setting six values under limit 4 keeps the last four. SetY keeps Y 12 .. 15 with X restarting at
// 0, and SetXY keeps X 22 .. 25 and Y 32 .. 35.
TEST_F(ChannelFixture, SetKeepsTheNewestValuesOfALongInput) {
    Host.SizeLimit = 4;
    SetY(Ramp(10.0, 6));
    EXPECT_EQ(Y(), Ramp(12.0, 4));
    EXPECT_EQ(X(), Ramp(0.0, 4));
    SetXY(Ramp(20.0, 6), Ramp(30.0, 6));
    EXPECT_EQ(X(), Ramp(22.0, 4));
    EXPECT_EQ(Y(), Ramp(32.0, 4));
}

// A buffer pair is trimmed and appended each by its own count.
TEST_F(ChannelFixture, BufferPairsOfDifferentCountsKeepTheirOwnCounts) {
    Host.SizeLimit = 4;
    // X has 6 values and Y 3, and under limit 4 X keeps its last four (3 .. 6) while Y keeps all
    // three.
    Data.SetXYData(std::make_shared<TKSRealBuffer>(Ramp(1.0, 6).data(), 6),
                   std::make_shared<TKSRealBuffer>(Ramp(10.0, 3).data(), 3));
    EXPECT_EQ(X(), Ramp(3.0, 4));
    EXPECT_EQ(Y(), Ramp(10.0, 3));
    // Adding 1 X and 2 Y values makes five of each. X 3, 4, 5, 6, 50 trims to 4, 5, 6, 50, and Y
    // 10, 11, 12, 60, 61 trims to 11, 12, 60, 61.
    Data.AddXYData(std::make_shared<TKSRealBuffer>(Ramp(50.0, 1).data(), 1),
                   std::make_shared<TKSRealBuffer>(Ramp(60.0, 2).data(), 2));
    EXPECT_EQ(X(), Values({4.0, 5.0, 6.0, 50.0}));
    EXPECT_EQ(Y(), Values({11.0, 12.0, 60.0, 61.0}));

    // Copy-outs are sized by GetSize, so X never writes more than Y's count.
    Data.SetXYData(std::make_shared<TKSRealBuffer>(Ramp(1.0, 4).data(), 4),
                   std::make_shared<TKSRealBuffer>(Ramp(10.0, 2).data(), 2));
    // Two-element destinations: with X 4 long and Y 2 long, both the data copy-out and the draw
    // copy-out must stop at 2.
    double x[2] = {}, y[2] = {};
    EXPECT_EQ(Data.GetXYData(x, y), 2u);
    EXPECT_EQ(Values(x, x + 2), Ramp(1.0, 2));
    Channel.PopulateDrawBuffers();
    EXPECT_EQ(Data.GetDrawXData(x), 2u);
}

// ---------------------------------------------------------------- the ramp flag and points

struct RampCase {
    const char* Name;
    uint32_t Limit;
    // Runs the case's calls on a fresh rig; X and Ramp hold the expected X values and ramp flag
    // afterwards.
    std::function<void(TChannelRig&)> Writes;
    Values X;
    bool Ramp;
};

// Whole Y writes make X the index ramp and set the flag. Any XY write clears the flag, and a Y
// point keeps an existing flag but never creates one. Y appended after XY data counts on from the
// last X.
TEST_F(ChannelFixture, RampFlagAndXFollowEachKindOfWrite) {
    const RampCase cases[] = {
        {"SetY",
         0,
         [](TChannelRig& f) {
             f.SetY({5, 6, 7});
         },
         {0, 1, 2},
         true},
        {"SetYAfterXY",
         0,
         [](TChannelRig& f) {
             f.AddXY({9, 8}, {1, 2});
             f.SetY({5, 6, 7});
         },
         {0, 1, 2},
         true},
        {"XYPointAfterSetY",
         0,
         [](TChannelRig& f) {
             f.SetY({5, 6, 7});
             f.Data.AddXYPoint(10.5, 1);
         },
         {0, 1, 2, 10.5},
         false},
        {"SetXYAfterSetY",
         0,
         [](TChannelRig& f) {
             f.SetY({5, 6, 7});
             f.SetXY({3, 1}, {1, 2});
         },
         {3, 1},
         false},
        {"YAfterXYContinuesFromLastX",
         0,
         [](TChannelRig& f) {
             f.AddXY({0.5, 0.7}, {1, 2});
             f.AddY({3, 4});
         },
         {0.5, 0.7, 0.7 + 1.0, 0.7 + 2.0},
         false},
        {"YAfterClearRestartsRamp",
         0,
         [](TChannelRig& f) {
             f.AddXY({9, 8}, {1, 2});
             f.Data.Clear();
             f.AddY({3, 4, 5});
         },
         {0, 1, 2},
         true},
        {"YPointsOnEmpty",
         0,
         [](TChannelRig& f) {
             f.Data.AddYPoint(7.5);
             f.Data.AddYPoint(8.5);
         },
         {0, 1},
         false},
        {"YPointsSlide",
         2,
         [](TChannelRig& f) {
             // Limit 2 with three points keeps Y 2, 3 and X 1, 2, the stream indices of the kept
             // points.
             for (double y : {1.0, 2.0, 3.0})
                 f.Data.AddYPoint(y);
         },
         {1, 2},
         false},
        {"YPointsLimitOne",
         1,
         [](TChannelRig& f) {
             // Under limit 1 the second point replaces the first and keeps its stream index, 1, as
             // X.
             f.Data.AddYPoint(1);
             f.Data.AddYPoint(2);
         },
         {1},
         false},
        {"YPointKeepsRamp",
         3,
         [](TChannelRig& f) {
             f.SetY({1, 2, 3});
             f.Data.AddYPoint(4);
         },
         {1, 2, 3},
         true},
        {"YFillingTheLimitAfterXYCountsOn",
         3,
         [](TChannelRig& f) {
             // X 5, 6, 7 then three Y values continue at 8, 9, 10. With every XY sample dropped,
             // the kept X is a step-1 ramp and the flag is set.
             f.SetXY({5, 6, 7}, {1, 2, 3});
             f.AddY({4, 5, 6});
         },
         {8, 9, 10},
         true},
        {"YAfterXYUnderLimitContinues",
         3,
         [](TChannelRig& f) {
             // One Y value after X 5, 6, 7 gets X 8 and the limit drops 5. The flag stays off even
             // though 6, 7, 8 is evenly spaced.
             f.SetXY({5, 6, 7}, {1, 2, 3});
             f.AddY({4});
         },
         {6, 7, 8},
         false},
        {"XYPointsSlide",
         2,
         [](TChannelRig& f) {
             // XY points slide like Y points but keep the X values they were given.
             for (double x : {4.0, 5.0, 6.0})
                 f.Data.AddXYPoint(x, x * 10);
         },
         {5, 6},
         false},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TChannelRig f;
        f.Host.SizeLimit = c.Limit;
        c.Writes(f);
        EXPECT_EQ(f.X(), c.X);
        // X and Y must have the same length after every case.
        EXPECT_EQ(f.X().size(), f.Y().size());
        EXPECT_EQ(f.Channel.GetRamp(), c.Ramp);
        f.ExpectRampFlagTruthful();
    }
}

// A Y point on an empty channel gets X 0, and an XY point stores its own X even when it is below
// the previous one.
TEST_F(ChannelFixture, PointsStoreTheirValues) {
    Data.AddYPoint(7.5);
    EXPECT_EQ(X(), Values{0.0});
    EXPECT_EQ(Y(), Values{7.5});
    Data.AddXYPoint(-3.0, 9.0);
    EXPECT_EQ(X(), Values({0.0, -3.0}));
    EXPECT_EQ(Y(), Values({7.5, 9.0}));
}

// ---------------------------------------------------------------- gaps

TEST_F(ChannelFixture, AppendsWithGapBreakBeforeTheFirstNewSample) {
    AddY({1, 2}, true);
    EXPECT_TRUE(Gaps().empty()) << "a gap at index 0 is ignored";
    AddY(Ramp(0, 8));
    AddY({3}, true);
    // Eight more samples make ten, so the next gap append records 10, the index of its first new
    // sample.
    EXPECT_EQ(Gaps(), std::vector<int32_t>{10});
    AddXY({1}, {1}, true);
    Data.AddYPoint(5, true);
    Data.AddXYPoint(5, 5, true);
    // Each later gap write, whether XY data, a Y point or an XY point, records the index its first
    // sample lands at: 11, 12, then 13.
    EXPECT_EQ(Gaps(), std::vector<int32_t>({10, 11, 12, 13}));
}

TEST_F(ChannelFixture, GapsFollowTheSamplesDroppedFromTheFront) {
    struct Case {
        const char* Name;
        uint32_t Limit;
        std::function<void(TChannelRig&)> Writes;
        std::vector<int32_t> Gaps;
    };
    const Case cases[] = {
        {"ShiftVanishesAndLowers",
         0,
         [](TChannelRig& f) {
             f.Channel.AddGapAt(3);
             f.Channel.AddGapAt(5);
             // ShiftGaps(4) drops gap 3 with the front and lowers gap 5 to 1.
             f.Channel.ShiftGaps(4);
         },
         {1}},
        {"ShiftToZero",
         0,
         [](TChannelRig& f) {
             f.Channel.AddGapAt(3);
             f.Channel.AddGapAt(5);
             // A gap shifted to exactly 0 is kept, unlike a gap appended at index 0.
             f.Channel.ShiftGaps(3);
         },
         {0, 2}},
        {"YAppendUnderLimit",
         10,
         [](TChannelRig& f) {
             f.AddY(Ramp(0, 8));
             // 8 plus 4 is 12 under limit 10, so the gap written at 8 moves down by the 2 dropped,
             // to 6.
             f.AddY(Ramp(8, 4), true);
         },
         {6}},
        {"XYAppendUnderLimit",
         10,
         [](TChannelRig& f) {
             f.AddXY(Ramp(0, 8), Ramp(0, 8));
             f.AddXY(Ramp(8, 4), Ramp(8, 4), true);
             // The gap at 8 stays through 12 pairs, then 15 under limit 10 drop 5, leaving 3.
             f.AddXY(Ramp(12, 3), Ramp(12, 3));
         },
         {3}},
        {"PointUnderLimit",
         3,
         [](TChannelRig& f) {
             f.AddY({1, 2, 3});
             // The gap lands at index 3, and each point beyond limit 3 drops one from the front,
             // so two drops leave it at 1.
             f.Data.AddYPoint(4, true);
             f.Data.AddYPoint(5);
         },
         {1}},
        {"ReplacedByFullAppend",
         4,
         [](TChannelRig& f) {
             f.AddY({1, 2});
             f.AddY({3, 4}, true);
             // Nine samples on their own exceed limit 4, so everything before them, the gap
             // included, is replaced.
             f.AddY(Ramp(0, 9));
         },
         {}},
        // Replacing Y leaves the gap list alone, so a later gap may come behind a larger one;
        // the stale larger one must still follow the drops and vanish in its turn.
        {"NonAscendingAfterSet",
         0,
         [](TChannelRig& f) {
             f.AddY(Ramp(0, 6));
             f.Channel.AddGapAt(5);
             f.SetY({1, 2, 3});
             f.AddY({4}, true);
             // The gaps are now 5 then 3; shifting by 4 lowers 5 to 1 and drops 3.
             f.Channel.ShiftGaps(4);
         },
         {1}},
        {"ClearEmpties",
         0,
         [](TChannelRig& f) {
             f.AddY(Ramp(0, 6));
             f.AddY({1}, true);
             // Clear removes the gaps along with the samples.
             f.Data.Clear();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TChannelRig f;
        f.Host.SizeLimit = c.Limit;
        c.Writes(f);
        EXPECT_EQ(f.Gaps(), c.Gaps);
    }
}

// ---------------------------------------------------------------- lowering the size limit

TEST_F(ChannelFixture, LoweringTheLimitKeepsTheNewestSamples) {
    AddY(Ramp(0, 5000));
    Channel.AddGapAt(4500);
    Channel.AddGapAt(100);
    // Lowering the limit takes effect only at ApplySizeLimit.
    Host.SizeLimit = 1000;
    Channel.PopulateDrawBuffers();
    // The newest 1000 of 5000 stay with X 4000 .. 4999, still a ramp; gap 4500 becomes 500 and gap
    // 100 is dropped.
    Channel.ApplySizeLimit();
    EXPECT_EQ(Y(), Ramp(4000, 1000));
    EXPECT_EQ(X(), Ramp(4000, 1000));
    EXPECT_TRUE(Channel.GetRamp());
    EXPECT_EQ(Gaps(), std::vector<int32_t>{500});
    EXPECT_TRUE(Channel.GetDataChanged()) << "the next refresh must take the shorter draw set";

    Host.SizeLimit = 0;
    // Removing the limit does not bring back dropped samples.
    Channel.ApplySizeLimit();
    EXPECT_EQ(Data.GetSize(), 1000u);
}

// ---------------------------------------------------------------- draw set and snapshots

TEST_F(ChannelFixture, ClearEmptiesTheDataSetButNotTheDrawSet) {
    AddXY({1, 2, 3}, {4, 5, 6});
    Channel.PopulateDrawBuffers();
    // A snapshot taken before Clear must keep reading the old samples.
    const IKSChannelDataSnapshot before = Data.GetDataSnapshot();
    const int historyBefore = Host.HistoryInvalidated;
    // Clear empties only the data set, and counts one history invalidation and one repaint; the
    // draw set keeps its three samples until the next PopulateDrawBuffers.
    Data.Clear();

    EXPECT_EQ(Data.GetSize(), 0u);
    EXPECT_EQ(Data.GetDrawSize(), 3u);
    EXPECT_EQ(ToValues(Data.GetDrawDataSnapshot()->GetYData()), Values({4, 5, 6}));
    EXPECT_EQ(ToValues(before->GetXData()), Values({1, 2, 3}));
    EXPECT_EQ(ToValues(before->GetYData()), Values({4, 5, 6}));
    EXPECT_EQ(Host.HistoryInvalidated, historyBefore + 1);
    EXPECT_EQ(Host.Repaints, 1);
    EXPECT_TRUE(Channel.GetDataChanged());

    Channel.PopulateDrawBuffers();
    EXPECT_EQ(Data.GetDrawSize(), 0u);
}

TEST_F(ChannelFixture, SnapshotsAreNotChangedByLaterWrites) {
    // Snapshots of both sets taken after SetY keep X 0 .. 2 and Y 1 .. 3 through a later append, a
    // SetXY and a repopulate.
    SetY({1, 2, 3});
    const IKSChannelDataSnapshot data = Data.GetDataSnapshot();
    Channel.PopulateDrawBuffers();
    const IKSChannelDataSnapshot draw = Data.GetDrawDataSnapshot();
    AddY({4});
    SetXY({7}, {8});
    Channel.PopulateDrawBuffers();
    for (const IKSChannelDataSnapshot& s : {data, draw}) {
        EXPECT_EQ(ToValues(s->GetXData()), Values({0, 1, 2}));
        EXPECT_EQ(ToValues(s->GetYData()), Values({1, 2, 3}));
    }
}

TEST_F(ChannelFixture, DrawSetIsACopyTakenUnderTheDisplayReadToken) {
    // Writes alone only mark the channel changed and leave the draw set empty.
    AddXY({3, -1, 2}, {10, 20, 30}, false);
    AddXY({5}, {40}, true);
    EXPECT_TRUE(Channel.GetDataChanged());
    EXPECT_EQ(Data.GetDrawSize(), 0u);
    // Populating copies X, Y and gaps into the draw set, clears the changed flag and sets the
    // renewed flag. It invalidates min/max once while the read token is held, and no reader
    // remains afterwards.
    Channel.PopulateDrawBuffers();

    EXPECT_FALSE(Channel.GetDataChanged());
    EXPECT_TRUE(Channel.GetDrawSetRenewed());
    EXPECT_EQ(Host.MinMaxInvalidated, 1);
    EXPECT_TRUE(Host.ReadTokenHeldAtMinMax);
    EXPECT_EQ(Host.Lock.Readers, 0);

    double x[4], y[4];
    EXPECT_EQ(Data.GetDrawXYData(x, y), 4u);
    EXPECT_EQ(Values(x, x + 4), Values({3, -1, 2, 5}));
    EXPECT_EQ(Values(y, y + 4), Values({10, 20, 30, 40}));
    EXPECT_EQ(Data.GetDrawSampleX(1), -1.0);
    EXPECT_EQ(Data.GetDrawSampleY(3), 40.0);
    // The gap written with the second append, at index 3, reaches the draw gaps.
    EXPECT_EQ(ToInts(Channel.GetDrawGaps()), std::vector<int32_t>{3});
    // Indices outside 0 .. 3 throw ERangeError on both axes.
    for (int32_t bad : {-1, 4}) {
        EXPECT_THROW(Data.GetDrawSampleX(bad), ERangeError);
        EXPECT_THROW(Data.GetDrawSampleY(bad), ERangeError);
    }

    // The renewed flag stays cleared until the next populate, and the write leaves the draw set at
    // four samples.
    Channel.ClearDrawSetRenewed();
    AddXY({100}, {50});
    EXPECT_FALSE(Channel.GetDrawSetRenewed());
    EXPECT_EQ(Data.GetDrawSize(), 4u) << "writes never touch the draw set";
}

TEST_F(ChannelFixture, DrawRampAndMinMaxDescribeTheDrawSet) {
    double min = NAN, max = NAN;
    uint32_t size = 7;
    // With nothing drawn, size, min and max are all 0, overwriting the NaNs and the 7 passed in.
    Channel.GetMinMaxSize(min, max, size);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(max, 0.0);

    Host.SizeLimit = 5;
    // Under limit 5, 8 then 2 Y samples keep the last five; X counts all ten, so the kept X is 5
    // .. 9.
    AddY(Ramp(0, 8));
    AddY({1, 2});
    Channel.PopulateDrawBuffers();
    Channel.GetMinMaxSize(min, max, size);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(min, 5.0) << "X counts every sample, the 3 left out of the first block too";
    EXPECT_EQ(max, 9.0);
    EXPECT_EQ(Data.GetDrawSampleX(4), 9.0);
    EXPECT_TRUE(Channel.GetDrawRamp());

    // The data set stops being a ramp; the draw set, and what it tells plotting, stay as taken.
    AddXY({-7}, {1});
    EXPECT_FALSE(Channel.GetRamp());
    EXPECT_TRUE(Channel.GetDrawRamp());

    // After repopulating, the -7 X is in the draw set and the draw ramp flag is off.
    Channel.PopulateDrawBuffers();
    EXPECT_FALSE(Channel.GetDrawRamp());
    Channel.GetMinMaxSize(min, max, size);
    EXPECT_EQ(min, -7.0);
    EXPECT_EQ(max, 9.0);

    // A NaN X is left out of min and max.
    SetXY({NAN, 4, 2}, {1, 2, 3});
    Channel.PopulateDrawBuffers();
    Channel.GetMinMaxSize(min, max, size);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(min, 2.0) << "NaN is skipped";
    EXPECT_EQ(max, 4.0);
}

// ---------------------------------------------------------------- flags, sample rate

TEST_F(ChannelFixture, EveryWriteMarksTheChannelAndTheDisplayChanged) {
    const double v[] = {1.0};
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"SetYData", [&] { Data.SetYData(v, 1); }},
        {"SetXYData", [&] { Data.SetXYData(v, v, 1); }},
        {"AddYData", [&] { Data.AddYData(v, 1); }},
        {"AddXYData", [&] { Data.AddXYData(v, v, 1, true); }},
        {"AddYPoint", [&] { Data.AddYPoint(1.0); }},
        {"AddXYPoint", [&] { Data.AddXYPoint(1.0, 1.0); }},
        {"Clear", [&] { Data.Clear(); }},
    };
    // PopulateDrawBuffers first resets the changed flag, so each write kind, Clear included, must
    // set it again and raise the host's DataChanged by exactly one.
    for (const auto& [name, write] : writes) {
        Channel.PopulateDrawBuffers();
        const int before = Host.DataChanged;
        write();
        EXPECT_TRUE(Channel.GetDataChanged()) << name;
        EXPECT_EQ(Host.DataChanged, before + 1) << name;
    }
}

TEST_F(ChannelFixture, SampleRateIsStoredAndTellsTheAxisWithoutTouchingX) {
    // The rate starts at 0; setting it invalidates the frequency axis once while X stays the index
    // ramp.
    SetY({1, 2});
    EXPECT_EQ(Data.GetSampleRate(), 0.0);
    Data.SetSampleRate(48000.0);
    EXPECT_EQ(Data.GetSampleRate(), 48000.0);
    EXPECT_EQ(Host.FreqInvalidated, 1);
    EXPECT_EQ(X(), Values({0, 1}));
}

TEST_F(ChannelFixture, SampleRateRefusesWhatIsNoRate) {
    Data.SetSampleRate(48000.0);
    const double inf = std::numeric_limits<double>::infinity();
    // Zero of either sign, negative values, NaN and both infinities throw invalid_argument and
    // leave both the rate and the invalidation count as they were.
    for (double bad : {0.0, -0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Data.SetSampleRate(bad), std::invalid_argument);
        EXPECT_EQ(Data.GetSampleRate(), 48000.0) << "nothing changed";
        EXPECT_EQ(Host.FreqInvalidated, 1) << "the axis has nothing to drop";
    }
    Data.SetSampleRate(1e-3);
    EXPECT_EQ(Data.GetSampleRate(), 1e-3) << "any finite positive rate is one";
}

TEST(ScopeChannelTest, StandsAloneWithoutAHost) {
    // A default store without a host still takes int16 data and populates its draw set.
    TKSChannelStore channel;
    const int16_t v[] = {1, 2, 3};
    channel.GetData()->AddYData(v, 3);
    channel.PopulateDrawBuffers();
    EXPECT_EQ(channel.GetData()->GetDrawSize(), 3u);
}

// ---------------------------------------------------------------- bad input

TEST_F(ChannelFixture, NullInputThrowsAndChangesNothing) {
    AddXY({1, 2}, {3, 4}, false);
    Channel.AddGapAt(1);
    // The state to preserve: X 1, 2, Y 3, 4, a gap at 1 and the changed flag cleared by the
    // populate.
    Channel.PopulateDrawBuffers();
    const double* none = nullptr;
    const double v[] = {9.0};
    const IKSRealBuffer nullReal;
    const IKSIntegerBuffer nullInt;
    const IKSRealBuffer some = std::make_shared<TKSRealBuffer>(v, 1);
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"SetYData", [&] { Data.SetYData(none, 3); }},
        {"SetXYData x", [&] { Data.SetXYData(none, v, 1); }},
        {"SetXYData y", [&] { Data.SetXYData(v, none, 1); }},
        {"AddYData", [&] { Data.AddYData(none, 3, true); }},
        {"AddXYData", [&] { Data.AddXYData(v, none, 1); }},
        {"SetYData buffer", [&] { Data.SetYData(nullReal); }},
        {"SetXYData buffer", [&] { Data.SetXYData(some, nullReal); }},
        {"AddYData int buffer", [&] { Data.AddYData(nullInt, true); }},
        {"AddXYData int buffer", [&] { Data.AddXYData(nullInt, nullInt); }},
    };
    for (const auto& [name, call] : calls) {
        // Null pointers and null buffers throw invalid_argument before any part of the state
        // changes.
        EXPECT_THROW(call(), std::invalid_argument) << name;
        EXPECT_EQ(X(), Values({1, 2})) << name;
        EXPECT_EQ(Y(), Values({3, 4})) << name;
        EXPECT_EQ(Gaps(), std::vector<int32_t>{1}) << name;
        EXPECT_FALSE(Channel.GetDataChanged()) << name;
    }
    // A null destination throws too when there are samples to copy.
    EXPECT_THROW(Data.GetYData(nullptr), std::invalid_argument);
    EXPECT_THROW(Data.GetDrawXData(nullptr), std::invalid_argument);
}

TEST_F(ChannelFixture, ZeroCountChangesNothing) {
    Host.SizeLimit = 3;
    // SetXY leaves the ramp flag off, which every zero-count write must keep.
    SetXY({5, 6}, {1, 2});
    Channel.PopulateDrawBuffers();
    const double v[] = {9.0};
    const IKSRealBuffer empty = std::make_shared<TKSRealBuffer>();
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"SetYData", [&] { Data.SetYData(v, 0); }},
        {"SetXYData", [&] { Data.SetXYData<double>(nullptr, nullptr, 0); }},
        {"AddYData", [&] { Data.AddYData(v, 0, true); }},
        {"AddXYData", [&] { Data.AddXYData(v, v, 0, true); }},
        {"SetYData buffer", [&] { Data.SetYData(empty); }},
        {"AddXYData buffers", [&] { Data.AddXYData(empty, empty, true); }},
    };
    for (const auto& [name, call] : calls) {
        // Zero-count writes, whether with values, null pointers or empty buffers, leave data, gaps
        // and both flags untouched.
        call();
        EXPECT_EQ(X(), Values({5, 6})) << name;
        EXPECT_EQ(Y(), Values({1, 2})) << name;
        EXPECT_TRUE(Gaps().empty()) << name;
        EXPECT_FALSE(Channel.GetRamp()) << name;
        EXPECT_FALSE(Channel.GetDataChanged()) << name;
    }
    // An empty channel copies nothing, so no destination is needed.
    TKSChannelStore empty2;
    // An empty channel copies nothing, so null destinations pass and 0 is returned.
    EXPECT_EQ(empty2.GetData()->GetXYData(nullptr, nullptr), 0u);
}

TEST_F(ChannelFixture, NonFiniteSamplesAreStoredAsGiven) {
    const double inf = std::numeric_limits<double>::infinity();
    // Non-finite values are stored without filtering.
    AddXY({NAN, inf}, {-inf, NAN});
    const float y[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()};
    // This Y append continues X from the infinite last X, so its new X values stay infinite.
    Data.AddYData(y, 2);
    const Values xs = X(), ys = Y();
    EXPECT_TRUE(std::isnan(xs[0]));
    EXPECT_EQ(xs[1], inf);
    EXPECT_EQ(xs[2], inf) << "the continuation of an infinite X stays infinite";
    EXPECT_EQ(ys[0], -inf);
    EXPECT_TRUE(std::isnan(ys[1]));
    EXPECT_TRUE(std::isnan(ys[2]));
    EXPECT_EQ(ys[3], -inf);
}

// ---------------------------------------------------------------- element types

template <class T> class ElementTypeTest : public ChannelFixture {};
using ElementTypes = ::testing::Types<uint16_t, int16_t, uint32_t, int32_t, int64_t, uint64_t, float, double>;
TYPED_TEST_SUITE(ElementTypeTest, ElementTypes);

// Lowest, max, 1, 0 and min (the smallest positive normal for floating types) go through every Set
// and Add path, and each must equal its static_cast to double, so 64-bit extremes round the same
// way on both sides.
TYPED_TEST(ElementTypeTest, EveryOperationConvertsEachElementToDouble) {
    using T = TypeParam;
    using L = std::numeric_limits<T>;
    const T values[] = {L::lowest(), L::max(), T(1), T(0), L::min()};
    Values expected;
    for (T v : values)
        expected.push_back(static_cast<double>(v));
    const Values twice = Concat(expected, expected);

    this->Data.SetYData(values, 5);
    EXPECT_EQ(this->Y(), expected);
    this->Data.AddYData(values, 5, true);
    EXPECT_EQ(this->Y(), twice);
    // Y-only writes leave X as the index ramp 0 .. 9 whatever the element type.
    EXPECT_EQ(this->X(), Ramp(0, 10));

    this->Data.SetXYData(values, values, 5);
    EXPECT_EQ(this->X(), expected);
    this->Data.AddXYData(values, values, 5);
    EXPECT_EQ(this->X(), twice);
    EXPECT_EQ(this->Y(), twice);
}

TEST_F(ChannelFixture, BufferOverloadsStoreTheBuffersContent) {
    TKSIntegerBuffer ints(3);
    ints.SetItem(0, std::numeric_limits<int32_t>::min());
    ints.SetItem(1, -1);
    ints.SetItem(2, std::numeric_limits<int32_t>::max());
    const IKSIntegerBuffer ib = std::make_shared<TKSIntegerBuffer>(ints);
    // The int32 extremes converted exactly, which the integer buffer must yield as doubles.
    const Values asDoubles = {-2147483648.0, -1.0, 2147483647.0};
    const IKSRealBuffer rb = std::make_shared<TKSRealBuffer>(asDoubles.data(), 3);

    Data.SetYData(ib);
    EXPECT_EQ(Y(), asDoubles);
    // Integer and real buffers mix freely across Set and Add, and the gap on this append lands at
    // 3, the first new index.
    Data.AddYData(rb, true);
    EXPECT_EQ(Y(), Concat(asDoubles, asDoubles));
    EXPECT_EQ(Gaps(), std::vector<int32_t>{3});
    Data.SetXYData(ib, ib);
    EXPECT_EQ(X(), asDoubles);
    Data.AddXYData(rb, rb);
    EXPECT_EQ(X(), Concat(asDoubles, asDoubles));
    Data.SetYData(rb);
    EXPECT_EQ(Y(), asDoubles);
    Data.AddYData(ib);
    EXPECT_EQ(Y(), Concat(asDoubles, asDoubles));
}

} // namespace
