#pragma once
// What keeps the examples working in CI. Run with --offscreen-check (or with KS_EXAMPLE_CHECK=1 in
// the environment), an example opens no window: it runs for a moment on the off-screen platform,
// renders its display to an image, counts the pixels of the data view that differ from the view's
// background, prints the count and fails when it is below a threshold, that is when the data did
// not reach the screen. Without the option it is an ordinary Qt application.

#include "overlays/KSChartDataView.h"
#include "overlays/KSDataChart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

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

    bool IsEnabled() const { return Enabled; }

    // The event loop; under the check, a second of it, then the picture's test.
    int Run(QApplication& app, TKSDataChart& display, int threshold = 2'000) {
        if (!Enabled)
            return app.exec();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1'000) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        display.RefreshView(); // the newest data, whatever the timer's phase
        const int count = CountDrawnPixels(display);
        std::printf("%d pixels drawn in the data view (at least %d expected)\n", count, threshold);
        return count >= threshold ? EXIT_SUCCESS : EXIT_FAILURE;
    }

private:
    static int CountDrawnPixels(TKSDataChart& display) {
        QImage image(display.width(), display.height(), QImage::Format_ARGB32_Premultiplied);
        display.CopyToBitmap(image);
        const TKSDisplayViewBackground& background = *display.GetDataView()->GetBackground();
        const QRgb plain = background.GetUseControlColor() ? display.GetColor() : background.GetColor();
        const TRect view = display.GetDataViewRect();
        int count = 0;
        for (int y = view.Top; y < view.Bottom; ++y)
            for (int x = view.Left; x < view.Right; ++x)
                count += (image.pixel(x, y) & 0xFFFFFF) != (plain & 0xFFFFFF); // colour, not alpha
        return count;
    }

    bool Enabled = false;
};
