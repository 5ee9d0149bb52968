#pragma once
// The main of benchmarks that draw: an offscreen Qt application around the benchmark run.

#include "BenchMain.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace ks::bench {

// A benchmark's widgets, made on first use and dropped by Drop() while the application still
// exists (widgets must go before it).
template <class T> class TQtBench {
public:
    T& operator()() {
        if (!Item)
            Item = std::make_unique<T>();
        return *Item;
    }
    void Drop() { Item.reset(); }

private:
    std::unique_ptr<T> Item;
};

// Runs the registered benchmarks, then `after` (figures printed beside the table), while the
// application exists.
inline int RunWithQtApplication(int argc, char** argv, const std::function<void()>& after = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Run(argc, argv, after);
}

} // namespace ks::bench
