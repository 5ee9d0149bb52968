/*
 * Wraps a QTimer that calls OnTimer on each timeout. Every actual change of interval or enabled
 * state stops the timer and starts it again, so a change begins a fresh full interval.
 */
#include "DKTimer.h"

#include <QTimer>
#include <algorithm>

TDKTimer::TDKTimer() : Timer(std::make_unique<QTimer>()) {
    QObject::connect(Timer.get(), &QTimer::timeout, [this] {
        if (OnTimer)
            OnTimer();
    });
    Restart();
}

TDKTimer::~TDKTimer() = default;

void TDKTimer::SetInterval(uint32_t value) {
    value = std::max<uint32_t>(value, 1);
    // An unchanged value returns early, so the running interval is not reset.
    if (value == Interval)
        return;
    Interval = value;
    Restart();
}

void TDKTimer::SetEnabled(bool value) {
    if (value == Enabled)
        return;
    Enabled = value;
    Restart();
}

bool TDKTimer::IsRunning() const {
    return Timer->isActive();
}

void TDKTimer::Restart() {
    Timer->stop();
    // QTimer takes an int, so 3000000000 ms is clamped to 2147483647.
    Timer->setInterval(static_cast<int>(std::min<uint32_t>(Interval, INT32_MAX)));
    if (Enabled)
        Timer->start();
}
