/*
 * Checks that a new TDKTimer is running, that a zero interval is raised to 1 and that only
 * SetEnabled starts or stops it, then that OnTimer fires when the Qt event loop runs.
 */
#include "DKTimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

TEST(TimerTest, IntervalAndEnabledControlTheTimer) {
    TDKTimer timer;
    EXPECT_TRUE(timer.IsRunning());
    timer.SetInterval(0);
    EXPECT_EQ(timer.GetInterval(), 1u) << "a zero interval would spin";
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.IsRunning());
    timer.SetInterval(250);
    EXPECT_FALSE(timer.IsRunning()) << "changing the interval must not start a disabled timer";
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.IsRunning());
}

TEST(TimerTest, TickRunsOnTimerInTheEventLoop) {
    TDKTimer timer;
    timer.SetInterval(1);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    // Event processing, not sleeping: the loop ends at the first tick.
    QElapsedTimer guard;
    guard.start();
    // The 5000 ms guard makes a timer that never fires fail the expectation below instead of
    // hanging the test.
    while (ticks == 0 && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(ticks, 1);
}

} // namespace
