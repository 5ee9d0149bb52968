/*
 * Tests the waterfall's buffer store through a fixture whose hold callback reads a flag and whose
 * level callback counts its calls. Producers hand buffers over with AddBuffer. UpdateIntBuffers
 * takes them into the internal array and, unless held, into the drawn history. Held buffers and
 * replacements wait in the internal array until a later update or PopulateDrawBuffers. The tests
 * cover trimming to the newest capacity, the running extremes as buffers enter, leave or are
 * replaced, the change flags and counters, and the data queue.
 */
#include "waterfall/KSWaterfallBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <initializer_list>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

IKSRealBuffer Buffer(std::initializer_list<double> values) {
    const std::vector<double> v(values);
    return std::make_shared<TKSRealBuffer>(v.data(), static_cast<uint32_t>(v.size()));
}

// A buffer that names itself by its first value.
IKSRealBuffer Tagged(double tag) {
    // The second value, tag + 0.5, makes each tagged buffer's maximum differ from its minimum, so
    // extremes such as 600.5 show which buffers count.
    return Buffer({tag, tag + 0.5});
}

// Reads back each buffer's first value, so a history compares with a Range of tags.
std::vector<double> Tags(const TKSRealBufferArray& buffers) {
    std::vector<double> tags;
    for (const IKSRealBuffer& buffer : buffers)
        tags.push_back(buffer->GetItem(0));
    return tags;
}

// Equal counts and values, NaN equal to NaN.
bool SameValues(const TKSRealBuffer& a, const TKSRealBuffer& b) {
    // Plain == fails for NaN against NaN, and the brute-force reference stores buffers holding
    // NaN.
    const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    return std::equal(a.GetRead(), a.GetRead() + a.GetCount(), b.GetRead(), b.GetRead() + b.GetCount(), same);
}

// Includes last and steps by one, so Range(89, 600) has 512 values.
std::vector<double> Range(double first, double last) {
    std::vector<double> tags;
    for (double tag = first; tag <= last; ++tag)
        tags.push_back(tag);
    return tags;
}

struct WaterfallBuffersTest : testing::Test {
    // The first callback reports whether the display is held; the second is called when the level
    // extremes change.
    explicit WaterfallBuffersTest(int32_t capacity = TKSWaterfallBuffers::DefaultCapacity)
        : Buffers({[this] { return Held; }, [this] { ++LevelsChanged; }}, capacity) {}

    // A producer's delivery followed by the painting side's take-in, so the history shows the
    // buffer at once unless Held is set.
    void Deliver(const IKSRealBuffer& buffer) {
        Buffers.AddBuffer(buffer);
        Buffers.UpdateIntBuffers();
    }
    void DeliverTags(double first, double last) {
        for (double tag = first; tag <= last; ++tag)
            Deliver(Tagged(tag));
    }
    std::vector<double> History() const { return Tags(Buffers.GetDrawData()); }
    std::pair<double, double> Extremes() const { return {Buffers.GetMinValue(), Buffers.GetMaxValue()}; }

    bool Held = false;
    int LevelsChanged = 0;
    TKSWaterfallBuffers Buffers;
};

// Delivering 600 buffers into the default capacity of 512 leaves tags 600 - 512 + 1 = 89 through
// 600. The new-buffers count is not trimmed and stays at 600.
TEST_F(WaterfallBuffersTest, HistoryKeepsTheNewestCapacityBuffers) {
    DeliverTags(1, 600);
    EXPECT_EQ(Buffers.GetBuffersCount(), 512);
    EXPECT_EQ(History(), Range(89, 600));
    EXPECT_EQ(Buffers.GetBufferSize(), 2);
    EXPECT_EQ(Buffers.GetNewBuffersCount(), 600);
    Buffers.ResetNewBuffersCount();
    EXPECT_EQ(Buffers.GetNewBuffersCount(), 0);
}

// SetData with an array: a clear, then every buffer delivered before the painting side looks.
TEST_F(WaterfallBuffersTest, ClearThenAddAllKeepsTheNewestCapacity) {
    DeliverTags(-10, -1);
    Buffers.Clear();
    for (double tag = 1; tag <= 600; ++tag)
        Buffers.AddBuffer(Tagged(tag));
    // With no take-in at all, the internal array and the extremes already cover only the newest
    // 512 buffers.
    EXPECT_EQ(Tags(Buffers.GetIntData()), Range(89, 600));
    EXPECT_EQ(Extremes(), std::make_pair(89.0, 600.5));
}

TEST_F(WaterfallBuffersTest, BuffersAreCopiedInAndOut) {
    const IKSRealBuffer mine = Tagged(1);
    Deliver(mine);
    // Changing the caller's buffer or the arrays handed out leaves the stored value at 1, so
    // buffers are copied both in and out.
    mine->SetItem(0, 99);
    Buffers.GetDrawData()[0]->SetItem(0, 98);
    Buffers.GetIntData()[0]->SetItem(0, 97);
    EXPECT_EQ(History(), std::vector<double>{1});
    EXPECT_THROW(Buffers.AddBuffer(nullptr), std::invalid_argument);
}

TEST_F(WaterfallBuffersTest, FlagsTellDeliveryAndEntryApart) {
    // AddBuffer alone raises the data flag, and only the take-in raises the history flag. Each
    // TestAndClear call lowers its flag.
    Buffers.AddBuffer(Tagged(1));
    EXPECT_FALSE(Buffers.TestAndClearHistoryChanged());
    EXPECT_TRUE(Buffers.TestAndClearDataChanged());
    EXPECT_FALSE(Buffers.TestAndClearDataChanged());
    Buffers.UpdateIntBuffers();
    EXPECT_TRUE(Buffers.TestAndClearHistoryChanged());
    EXPECT_FALSE(Buffers.TestAndClearHistoryChanged());
}

struct SmallWaterfallBuffersTest : WaterfallBuffersTest {
    SmallWaterfallBuffersTest() : WaterfallBuffersTest(2) {}
};

TEST_F(SmallWaterfallBuffersTest, ExtremesFollowTheBuffersThatLeave) {
    const struct {
        double Max;
        double ExpectedMax;
        double ExpectedMin;
    } steps[] = {{5, 5, -5}, {9, 9, -9}, {3, 9, -9}, {1, 3, -3}};
    for (const auto& step : steps) {
        const int before = LevelsChanged;
        const auto [oldMin, oldMax] = Extremes();
        Deliver(Buffer({step.Max, -step.Max}));
        EXPECT_EQ(Extremes(), std::make_pair(step.ExpectedMin, step.ExpectedMax)) << "max " << step.Max;
        if (oldMin != step.ExpectedMin || oldMax != step.ExpectedMax) {
            EXPECT_GT(LevelsChanged, before) << "max " << step.Max;
        }
    }
}

TEST_F(WaterfallBuffersTest, FirstBufferAfterAClearSetsBothExtremes) {
    Deliver(Buffer({-1, 2}));
    Buffers.Clear();
    // After a clear the extremes read 0, 0. The next buffer sets both rather than widening from
    // zero: {3,7} gives 3, 7, not 0, 7.
    EXPECT_EQ(Extremes(), std::make_pair(0.0, 0.0));
    Deliver(Buffer({3, 7}));
    EXPECT_EQ(Extremes(), std::make_pair(3.0, 7.0));
}

TEST_F(WaterfallBuffersTest, ReplacingTheExtremeBufferRescans) {
    Deliver(Buffer({1, 4}));
    Deliver(Buffer({-2, 8}));
    Deliver(Buffer({0, 6}));
    // Index 1 held both extremes, -2 and 8. Replacing it forces a rescan, which finds 0 and 6 in
    // the other buffers. Replacements are not counted as new buffers.
    Buffers.SetBuffer(1, Buffer({1, 2}));
    EXPECT_EQ(Extremes(), std::make_pair(0.0, 6.0));
    Buffers.SetBuffer(2, Buffer({-7, 10}));
    EXPECT_EQ(Extremes(), std::make_pair(-7.0, 10.0));
    EXPECT_EQ(Buffers.GetNewBuffersCount(), 3);
}

// A replacement that holds no extreme only widens; the buffer that beat it leaving must still find it.
TEST_F(WaterfallBuffersTest, ReplacementIsFoundWhenTheOldExtremeLeaves) {
    Buffers.SetCapacity(3);
    Deliver(Buffer({9}));
    Deliver(Buffer({2}));
    Deliver(Buffer({1}));
    // The value 7 lies inside 1..9, so the extremes do not move. Yet when {9} leaves on the next
    // delivery, the rescan must find 7 as the maximum.
    Buffers.SetBuffer(1, Buffer({7}));
    EXPECT_EQ(Extremes(), std::make_pair(1.0, 9.0));
    Deliver(Buffer({3}));
    EXPECT_EQ(Extremes(), std::make_pair(1.0, 7.0));
}

TEST_F(WaterfallBuffersTest, BuffersWithoutANumberGiveNoExtremes) {
    Buffers.SetCapacity(2);
    // Neither an all-NaN buffer nor an empty one has a number, so the extremes stay 0, 0 and
    // autoscaled levels fall back to the given default.
    Deliver(Buffer({NaN, NaN}));
    Deliver(Buffer({}));
    EXPECT_EQ(Buffers.GetBuffersCount(), 2);
    EXPECT_EQ(Extremes(), std::make_pair(0.0, 0.0));
    EXPECT_EQ(Buffers.GetCurrentMinLevel(true, -20), -20);

    Deliver(Buffer({NaN, 3, 1}));
    EXPECT_EQ(Extremes(), std::make_pair(1.0, 3.0));
    Deliver(Buffer({NaN}));
    EXPECT_EQ(Extremes(), std::make_pair(1.0, 3.0));
    // This pushes out {NaN,3,1}, leaving only NaN, so the extremes return to 0, 0.
    Deliver(Buffer({NaN}));
    EXPECT_EQ(Extremes(), std::make_pair(0.0, 0.0));
    EXPECT_EQ(Buffers.GetCurrentMaxLevel(true, 20), 20);
}

TEST_F(WaterfallBuffersTest, LevelRangeIsTheDataWhileAutoscaling) {
    EXPECT_EQ(Buffers.GetCurrentMinLevel(true, -20), -20);
    EXPECT_EQ(Buffers.GetCurrentMaxLevel(true, 20), 20);
    Deliver(Buffer({-3, 4}));
    EXPECT_EQ(Buffers.GetCurrentMinLevel(true, -20), -3);
    EXPECT_EQ(Buffers.GetCurrentMaxLevel(true, 20), 4);
    EXPECT_EQ(Buffers.GetCurrentMinLevel(false, -20), -20);
    EXPECT_EQ(Buffers.GetCurrentMaxLevel(false, 20), 20);
}

// Every operation against a plain model of the history whose extremes are found by brute force.
TEST_F(WaterfallBuffersTest, ExtremesMatchABruteForceReference) {
    constexpr int32_t Capacity = 5;
    Buffers.SetCapacity(Capacity);
    std::mt19937 random(12345);
    // About one value in eight is NaN; the rest are whole numbers from -50 to 50. Each buffer
    // holds zero to three values.
    const auto value = [&] { return random() % 8 == 0 ? NaN : double(int(random() % 101) - 50); };
    const auto randomBuffer = [&] {
        std::vector<double> v(random() % 4);
        std::generate(v.begin(), v.end(), value);
        return std::make_shared<TKSRealBuffer>(v.data(), static_cast<uint32_t>(v.size()));
    };
    std::deque<IKSRealBuffer> model;
    for (int step = 0; step < 5000; ++step) {
        // Of 20 choices, one clears, seven replace a random buffer when there is one, and the rest
        // deliver. The model is trimmed from the front to Capacity.
        const uint32_t choice = random() % 20;
        const int before = LevelsChanged;
        const auto old = Extremes();
        const IKSRealBuffer buffer = randomBuffer();
        if (choice == 0) {
            Buffers.Clear();
            model.clear();
        } else if (choice < 8 && !model.empty()) {
            const uint32_t index = random() % model.size();
            Buffers.SetBuffer(index, buffer);
            model[index] = buffer;
        } else {
            Deliver(buffer);
            model.push_back(buffer);
            if (model.size() > Capacity)
                model.pop_front();
        }
        double low = INFINITY, high = -INFINITY;
        for (const IKSRealBuffer& b : model)
            for (uint32_t i = 0; i < b->GetCount(); ++i)
                if (!std::isnan(b->GetItem(i))) {
                    low = std::min(low, b->GetItem(i));
                    high = std::max(high, b->GetItem(i));
                }
        // When the model holds no number, low stays above high, and the store must report 0, 0 and
        // the level default.
        const bool none = low > high;
        const std::pair<double, double> expected =
            none ? std::make_pair(0.0, 0.0) : std::make_pair(low, high);
        ASSERT_EQ(Extremes(), expected) << "step " << step;
        ASSERT_EQ(Buffers.GetCurrentMinLevel(true, -1000), none ? -1000 : low) << "step " << step;
        if (Extremes() != old) {
            ASSERT_GT(LevelsChanged, before) << "step " << step;
        }
        const TKSRealBufferArray history = Buffers.GetDrawData();
        ASSERT_EQ(history.size(), model.size()) << "step " << step;
        for (size_t i = 0; i < model.size(); ++i)
            ASSERT_TRUE(SameValues(*history[i], *model[i])) << "step " << step << " buffer " << i;
    }
}

TEST_F(WaterfallBuffersTest, ShrinkingTheCapacityTrimsToTheNewest) {
    DeliverTags(1, 10);
    Buffers.AddBuffer(Tagged(11));
    // Buffer 11 is still pending, so shrinking to 4 keeps 7 to 10 and lowers the new-buffers count
    // from 10 to 4. The next take-in adds 11 and pushes out 7.
    Buffers.SetCapacity(4);
    EXPECT_EQ(History(), Range(7, 10));
    EXPECT_EQ(Buffers.GetNewBuffersCount(), 4);
    Buffers.UpdateIntBuffers();
    EXPECT_EQ(History(), Range(8, 11));
    EXPECT_EQ(Extremes(), std::make_pair(8.0, 11.5));
    // A capacity below one is raised to one, which keeps only the newest buffer.
    Buffers.SetCapacity(0);
    EXPECT_EQ(Buffers.GetCapacity(), 1);
    EXPECT_EQ(History(), std::vector<double>{11});
}

TEST_F(WaterfallBuffersTest, SetBufferOutOfRangeChangesNothing) {
    DeliverTags(1, 3);
    Buffers.ResetNewBuffersCount();
    Buffers.TestAndClearDataChanged();
    try {
        // Index 5 is beyond the three buffers, so SetBuffer throws with the index in its message.
        // SetBufferInt at index 3, equal to the count, returns false instead of throwing.
        Buffers.SetBuffer(5, Tagged(50));
        FAIL() << "no range error";
    } catch (const ERangeError& error) {
        EXPECT_STREQ(error.what(), "Index out of range = 5");
    }
    EXPECT_FALSE(Buffers.SetBufferInt(3, Tagged(50)));
    EXPECT_EQ(History(), Range(1, 3));
    EXPECT_EQ(Extremes(), std::make_pair(1.0, 3.5));
    EXPECT_EQ(Buffers.GetNewBuffersCount(), 0);
    EXPECT_TRUE(Buffers.TestAndClearDataChanged());
}

// The index is tested after the pending buffers were taken in.
TEST_F(WaterfallBuffersTest, SetBufferReachesAJustDeliveredBuffer) {
    DeliverTags(1, 3);
    Buffers.AddBuffer(Tagged(4));
    // Buffer 4 is only pending, but index 3 is accepted. The replacement is not counted as new.
    EXPECT_TRUE(Buffers.SetBufferInt(3, Tagged(40)));
    EXPECT_EQ(History(), (std::vector<double>{1, 2, 3, 40}));
    EXPECT_EQ(Buffers.GetNewBuffersCount(), 4);
}

TEST_F(WaterfallBuffersTest, HeldBuffersWaitAndEnterInArrivalOrder) {
    DeliverTags(1, 2);
    Held = true;
    // While held, deliveries reach the internal array but not the history, and the extremes stay
    // those of the history.
    DeliverTags(3, 5);
    EXPECT_EQ(Buffers.GetBuffersCount(), 2);
    EXPECT_EQ(History(), Range(1, 2));
    EXPECT_EQ(Tags(Buffers.GetIntData()), Range(1, 5));
    EXPECT_EQ(Extremes(), std::make_pair(1.0, 2.5));

    Held = false;
    DeliverTags(6, 6);
    EXPECT_EQ(History(), Range(1, 6));
    EXPECT_EQ(Extremes(), std::make_pair(1.0, 6.5));
}

TEST_F(WaterfallBuffersTest, HeldBuffersAreNotShownBeyondAFullHistory) {
    Buffers.SetCapacity(3);
    DeliverTags(1, 3);
    Held = true;
    // With capacity 3 and a full history, the held internal array stays at 1 to 3. Once released,
    // only the newest three, 6 to 8, are shown.
    DeliverTags(4, 8);
    EXPECT_EQ(Tags(Buffers.GetIntData()), Range(1, 3));
    Held = false;
    Buffers.PopulateDrawBuffers();
    EXPECT_EQ(History(), Range(6, 8));
}

TEST_F(WaterfallBuffersTest, ReplacementsWhileHeldWaitForTheHoldToEnd) {
    DeliverTags(1, 3);
    Held = true;
    DeliverTags(4, 5);
    Buffers.SetBuffer(1, Tagged(20));
    // Index 4 is valid because the internal array holds all five delivered buffers; index 5 is
    // beyond it.
    Buffers.SetBuffer(4, Tagged(50));
    EXPECT_THROW(Buffers.SetBuffer(5, Tagged(60)), ERangeError);
    EXPECT_EQ(History(), Range(1, 3));
    EXPECT_EQ(Tags(Buffers.GetIntData()), (std::vector<double>{1, 20, 3, 4, 50}));
    EXPECT_EQ(Buffers.GetNewBuffersCount(), 5);

    Held = false;
    Buffers.PopulateDrawBuffers();
    EXPECT_EQ(History(), (std::vector<double>{1, 20, 3, 4, 50}));
    EXPECT_EQ(Extremes(), std::make_pair(1.0, 50.5));
}

TEST_F(WaterfallBuffersTest, ClearWhileHeldWaitsForTheHoldToEnd) {
    DeliverTags(1, 3);
    Held = true;
    DeliverTags(4, 5);
    Buffers.SetBuffer(0, Tagged(10));
    // A clear while held leaves the history and extremes as they were but resets the new-buffers
    // count at once.
    Buffers.Clear();
    EXPECT_EQ(History(), Range(1, 3));
    EXPECT_EQ(Extremes(), std::make_pair(1.0, 3.5));
    EXPECT_EQ(Buffers.GetNewBuffersCount(), 0);
    // A replacement made after the clear names a buffer the clear will remove.
    Buffers.SetBuffer(2, Tagged(30));

    Held = false;
    // Once released, the clear takes effect and drops everything before it, so only buffer 6
    // remains.
    DeliverTags(6, 6);
    EXPECT_EQ(History(), std::vector<double>{6});
    EXPECT_EQ(Extremes(), std::make_pair(6.0, 6.5));
}

TEST(RealQueueTest, FirstInFirstOut) {
    TKSTypedDataQueue<double> queue;
    double value = -1;
    // Popping an empty queue fails and leaves the target unchanged.
    EXPECT_FALSE(queue.Pop(value));
    EXPECT_EQ(value, -1);
    queue.Remove();
    for (double v : {1.0, 2.0, 3.0})
        queue.Add(v);
    queue.SetItem(1, 20);
    EXPECT_EQ(queue.GetItem(1), 20);
    // Any index outside 0 to count - 1, negative included, throws EListError.
    EXPECT_THROW(queue.GetItem(3), EListError);
    EXPECT_THROW(queue.SetItem(-1, 0), EListError);
    ASSERT_TRUE(queue.Pop(value));
    EXPECT_EQ(value, 1);
    // Pop took 1 off the front, and Remove drops the next item, 20, so only 3 is left.
    queue.Remove();
    EXPECT_EQ(queue.GetCount(), 1);
    EXPECT_EQ(queue.GetItem(0), 3);
    queue.Clear();
    EXPECT_EQ(queue.GetCount(), 0);
}

} // namespace
