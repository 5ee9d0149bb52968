#pragma once
// What keeps the examples working in CI. Run with --offscreen-check (or with KS_EXAMPLE_CHECK=1 in
// the environment), an example opens no window: it runs for a moment on the off-screen platform,
// renders its display to an image and counts the pixels of the data view that show data: on a
// scope those in a channel's colour, on a waterfall those that differ from the view's background
// (a waterfall draws no grid over it). It prints the count and fails when it is below a threshold,
// that is when the data did not reach the screen. Without the option it is an ordinary Qt
// application.

#include "KSScope.h"
#include "KSWaterfall.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

class TKSExampleCheck {
public:
    // Before the QApplication: the platform is chosen when it starts.
    TKSExampleCheck(int argc, char** argv) {
        for (int i = 1; i < argc; ++i)
            Enabled = Enabled || std::strcmp(argv[i], "--offscreen-check") == 0;
        Enabled = Enabled || qEnvironmentVariableIntValue("KS_EXAMPLE_CHECK") == 1;
        if (Enabled)
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    // The event loop; under the check, a second of it, then the picture's test.
    int Run(QApplication& app, TKSScope& scope) {
        std::vector<QRgb> traces;
        for (const TKSScopeChannel* channel : *scope.GetChannels())
            traces.push_back(RGB(channel->GetColor()));
        return Run(app, scope, [&](QRgb pixel) { return std::ranges::count(traces, pixel) > 0; });
    }
    int Run(QApplication& app, TKSWaterfall& waterfall) {
        const TKSDisplayViewBackground& background = *waterfall.GetDataView()->GetBackground();
        const QRgb plain =
            RGB(background.GetUseControlColor() ? waterfall.GetColor() : background.GetColor());
        return Run(app, waterfall, [&](QRgb pixel) { return pixel != plain; });
    }

private:
    static constexpr int Threshold = 500;

    static QRgb RGB(QRgb colour) { return colour & 0xFFFFFF; }

    int Run(QApplication& app, TKSDataChart& display, const std::function<bool(QRgb)>& showsData) {
        if (!Enabled)
            return app.exec();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1'000) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        display.RefreshView(); // the newest data, whatever the timer's phase
        QImage image(display.width(), display.height(), QImage::Format_ARGB32_Premultiplied);
        display.CopyToBitmap(image);
        const TRect view = display.GetDataViewRect();
        int count = 0;
        for (int y = view.Top; y < view.Bottom; ++y)
            for (int x = view.Left; x < view.Right; ++x)
                count += showsData(RGB(image.pixel(x, y)));
        std::printf("%d pixels of data in the data view (at least %d expected)\n", count, Threshold);
        return count >= Threshold ? EXIT_SUCCESS : EXIT_FAILURE;
    }

    bool Enabled = false;
};
