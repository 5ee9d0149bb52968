#pragma once
// The main of benchmarks that draw: an offscreen Qt application around the benchmark run.

#include "BenchMain.h"

#include <QApplication>

#include <functional>

namespace ks::bench {

// Runs the registered benchmarks, then `after` (figures printed beside the table), while the
// application exists.
inline int RunWithQtApplication(int argc, char** argv, const std::function<void()>& after = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Run(argc, argv, after);
}

} // namespace ks::bench
