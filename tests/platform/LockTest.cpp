/*
 * Tests TDKLock and the setter it hands out. Setter stores a value and runs an optional action
 * only when the stored value really changes, and the min/max variants clamp before they compare.
 * While one thread holds a change token, other threads are refused read tokens. Tokens nest on one
 * thread, and a moved token releases once. Each test builds its own lock, and the threaded tests
 * probe from a second thread that is joined before checking.
 */
#include "DKLock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

// Counts how often a setter's action runs; the returned lambda captures this, so the Counting
// object must outlive every call that uses it.
struct Counting {
    int Runs = 0;
    auto Action() {
        return [this] { ++Runs; };
    }
};

TEST(SetterTest, StoresAndRunsActionOnlyOnRealChange) {
    TDKLock lock;
    TDKBasicLock& setter = lock.GetSetter();
    Counting c;

    int32_t i = 0;
    EXPECT_TRUE(setter.Setter(i, 5, c.Action()));
    EXPECT_FALSE(setter.Setter(i, 5, c.Action()));
    EXPECT_EQ(i, 5);

    std::string s;
    EXPECT_TRUE(setter.Setter(s, "abc", c.Action()));
    EXPECT_FALSE(setter.Setter(s, "abc", c.Action()));

    bool b = false;
    EXPECT_TRUE(setter.Setter(b, true, c.Action()));

    uint32_t u = 7;
    EXPECT_FALSE(setter.Setter(u, 7u, c.Action()));

    double d = 1.0;
    // The test expects 1.0 to NaN to count as a change, and NaN over NaN not to, even though NaN
    // never compares equal to itself.
    EXPECT_TRUE(setter.Setter(d, NAN, c.Action()));
    EXPECT_FALSE(setter.Setter(d, NAN, c.Action())) << "NaN stored over NaN is no change";
    EXPECT_TRUE(std::isnan(d));

    // Four calls above return true (int, string, bool and the first double), so the action ran
    // four times.
    EXPECT_EQ(c.Runs, 4);
}

TEST(SetterTest, ClampsBeforeComparing) {
    TDKLock lock;
    TDKBasicLock& setter = lock.GetSetter();
    Counting c;

    struct Case {
        int32_t start, value, min, max, expected;
        bool changed;
    };
    // Each row is the start value, the new value, the range, the expected field and the expected
    // result; e.g. 50 clamped into [0,18] gives 18, so over a start of 18 it is no change.
    const Case cases[] = {
        {5, 50, 0, 18, 18, true}, {18, 50, 0, 18, 18, false}, {5, -3, 0, 18, 0, true},
        {0, -3, 0, 18, 0, false}, {5, 7, 0, 18, 7, true},
    };
    for (const Case& k : cases) {
        int32_t field = k.start;
        EXPECT_EQ(setter.SetterMinMax(field, k.value, k.min, k.max, c.Action()), k.changed) << k.value;
        EXPECT_EQ(field, k.expected);
    }

    double step = 3.0;
    EXPECT_TRUE(setter.SetterMin(step, -1.0, 0.0, c.Action()));
    EXPECT_EQ(step, 0.0);
    EXPECT_FALSE(setter.SetterMin(step, -5.0, 0.0, c.Action()));
    // Three changed rows (5 to 18, 5 to 0, 5 to 7) plus the first SetterMin make four runs; -5.0
    // clamps to the 0.0 already stored.
    EXPECT_EQ(c.Runs, 4);
}

TEST(SetterTest, EmptyStdFunctionActionIsSkipped) {
    TDKLock lock;
    int32_t field = 0;
    std::function<void()> none;
    EXPECT_TRUE(lock.GetSetter().Setter(field, 3, none));
    EXPECT_EQ(field, 3);
}

TEST(LockThreadedTest, ReadTokenIsNotGivenWhileAnotherThreadChanges) {
    TDKLock lock;
    TDKLockToken change = lock.ChangeToken();
    bool given = true;
    // The probe runs on another thread because the same thread may nest tokens, as the next test
    // shows.
    std::thread other([&] { given = static_cast<bool>(lock.TryReadToken()); });
    other.join();
    EXPECT_FALSE(given);

    change.Release();
    std::thread again([&] { given = static_cast<bool>(lock.TryReadToken()); });
    again.join();
    EXPECT_TRUE(given);
}

TEST(LockTest, SameThreadMayNestTokensAndSetters) {
    TDKLock lock;
    TDKLockToken read = lock.ReadToken();
    TDKLockToken tried = lock.TryReadToken();
    EXPECT_TRUE(tried);
    int32_t field = 0;
    EXPECT_TRUE(lock.GetSetter().Setter(field, 1));
}

TEST(LockThreadedTest, MovedTokenReleasesOnce) {
    TDKLock lock;
    TDKLockToken a = lock.ChangeToken();
    TDKLockToken b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    // Assigning an empty token releases the change that b held, so the probe thread then gets its
    // read token.
    b = TDKLockToken();
    bool given = false;
    std::thread other([&] { given = static_cast<bool>(lock.TryReadToken()); });
    other.join();
    EXPECT_TRUE(given);
}

} // namespace
