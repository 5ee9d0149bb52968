/*
 * Checks that CopyToBitmap draws nothing while another thread holds a read token from the scope's
 * lock, and that it draws normally once the token is released. A mutex and condition variable make
 * the order fixed. The holder takes the token, sets held and waits for done, and the main thread
 * copies only after held is set.
 */
#include "DisplayFixture.h"

#include "display/KSDisplayTitle.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// While another thread holds the display lock, a paint draws nothing and leaves the picture.
TEST(PaintThreadedTest, APaintWithoutReadTokenPaintsNothing) {
    TKSScope scope;
    scope.SetBounds(0, 0, 100, 60);
    scope.GetTitle()->SetVisible(false);
    // The green pre-fill is what must survive the paint made while the lock is held.
    QImage image = DKMakeBitmap(100, 60);
    image.fill(0xFF00FF00);

    std::mutex mutex;
    std::condition_variable cv;
    bool held = false, done = false;
    std::thread holder([&] {
        // The token lives until the lambda returns, which is only after done is set, so the first
        // CopyToBitmap always runs while it is held.
        TDKLockToken token = scope.GetLock().ReadToken();
        std::unique_lock lock(mutex);
        held = true;
        cv.notify_all();
        cv.wait(lock, [&] { return done; });
    });
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return held; });
    }
    scope.CopyToBitmap(image);
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    cv.notify_all();
    holder.join();
    EXPECT_EQ(PixelAt(image, 50, 30), 0xFF00FF00u);

    // With the holder joined and the token gone, the centre changes from green to the painted
    // value.
    scope.CopyToBitmap(image);
    EXPECT_EQ(PixelAt(image, 50, 30), 0xFF000000u) << "with the token it paints";
}

} // namespace
