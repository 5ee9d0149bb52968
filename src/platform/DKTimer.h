#pragma once
// A repeating timer on the thread that owns it (the UI thread for displays).

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

class TDKTimer {
public:
    TDKTimer();
    ~TDKTimer();
    TDKTimer(const TDKTimer&) = delete;
    TDKTimer& operator=(const TDKTimer&) = delete;

    uint32_t GetInterval() const { return Interval; }
    // Milliseconds between ticks; 0 is stored as 1 so an enabled timer never spins.
    void SetInterval(uint32_t value);
    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool value);
    // True while the underlying timer is counting.
    bool IsRunning() const;

    std::function<void()> OnTimer;

private:
    void Restart();

    std::unique_ptr<QTimer> Timer;
    uint32_t Interval = 1000;
    bool Enabled = true;
};
