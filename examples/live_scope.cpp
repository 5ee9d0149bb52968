// A live scope in a window, fed by a worker thread of the application with direct calls.
//
// Channel data may be written from any thread. A channel's data handle is the safe way for a
// thread to hold on to it: once the channel is deleted, Use does nothing and answers false. The
// scope moves what arrived onto the screen on its own timer, every RefreshInterval milliseconds.
#include "ExampleCheck.h"
#include "KSScope.h"

#include <QApplication>

#include <chrono>
#include <cmath>
#include <thread>

int main(int argc, char** argv) {
    TKSExampleCheck check(argc, argv); // --offscreen-check: a moment off-screen, then a test of the picture
    QApplication app(argc, argv);

    // snippet: live-scope
    TKSScope scope;            // a new scope holds one channel
    scope.SetSizeLimit(2'000); // the newest 2,000 samples: the trace scrolls
    TKSChannelDataHandle data = scope.GetChannels()->GetItem(0)->GetDataHandle();
    std::jthread worker([data](std::stop_token stop) {
        double block[50];
        for (int n = 0; !stop.stop_requested(); n += 50) {
            for (int i = 0; i < 50; ++i)
                block[i] = std::sin((n + i) * 0.02);
            data.Use([&](TKSChannelData& d) { d.AddYData(block, 50); }); // any thread
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    scope.resize(800, 500);
    scope.show();
    // end snippet

    // The worker is declared after the scope, so it stops and joins before the scope goes.
    return check.Run(app, scope);
}
