// Streaming through pins: two source pins, each feeding the input pin of a channel.
//
// A source pin announces its stream with a start operation (here with the sample rate, which the
// time axis set below converts sample indices with), then sends buffers from whatever thread produces them;
// the channels store what arrives, in step with each other. Each buffer through a pin becomes the channel's X
// positions 0 … n-1 anew, so a scrolling trace stays on the same X range.
#include "ExampleCheck.h"
#include "KSScope.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <thread>

namespace {

constexpr double Rate = 10'000.0; // samples per second
constexpr uint32_t Block = 500;   // samples per buffer: 20 buffers a second

// One buffer of a sine of the given frequency, from sample `first` on.
IKSRealBuffer MakeSine(double hertz, uint64_t first) {
    auto buffer = std::make_shared<TKSRealBuffer>(Block);
    double* y = buffer->GetWrite();
    for (uint32_t k = 0; k < Block; ++k)
        y[k] = std::sin(2.0 * std::numbers::pi * hertz * double(first + k) / Rate);
    return buffer;
}

} // namespace

int main(int argc, char** argv) {
    TKSExampleCheck check(argc, argv); // --offscreen-check: a moment off-screen, then a test of the picture
    QApplication app(argc, argv);

    TKSScope scope;
    scope.SetSizeLimit(uint32_t(Rate)); // one second of each signal
    scope.GetXAxis()->SetTicksMode(atmTime);
    // snippet: pins
    TKSScopeChannel& slow = *scope.GetChannels()->GetItem(0);
    TKSScopeChannel& fast = *scope.GetChannels()->Add();
    TKSPWRealSourcePin slowSource, fastSource;
    slowSource.Connect(*slow.GetInputPin());
    fastSource.Connect(*fast.GetInputPin());
    for (TKSPWRealSourcePin* source : {&slowSource, &fastSource})
        source->SubmitStart(std::make_shared<TPWStartSampleRateOperation>(Rate));

    std::jthread producer([&](std::stop_token stop) {
        for (uint64_t first = 0; !stop.stop_requested(); first += Block) {
            slowSource.SubmitBuffer(MakeSine(3.0, first));
            fastSource.SubmitBuffer(MakeSine(11.0, first));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // end snippet
    // snippet: refresh
    // The picture takes in new data 25 times a second (every 100 ms by default). After ten seconds
    // it holds still, as after Space or the toolbar's hold button; the channels keep storing what
    // arrives, and the next refresh after the hold ends shows the newest.
    scope.SetRefreshInterval(40);
    QTimer::singleShot(10'000, &scope, [&scope] { scope.SetHold(true); });
    // end snippet
    slow.SetName("3 Hz");
    fast.SetName("11 Hz");
    scope.resize(800, 500);
    scope.show();

    const int result = check.Run(app, scope);
    producer = {}; // stops and joins the producer before its pins go
    for (TKSPWRealSourcePin* source : {&slowSource, &fastSource})
        source->SubmitStop();
    return result;
}
