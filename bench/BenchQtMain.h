#pragma once
// The main of benchmarks that draw: an offscreen Qt application around the benchmark run.

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace ks::bench {

// Runs the registered benchmarks, then `after` (figures printed beside the table).
inline int RunWithQtApplication(int argc, char** argv, const std::function<void()>& after = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (after) {
        std::printf("\n");
        after();
    }
    return 0;
}

} // namespace ks::bench
