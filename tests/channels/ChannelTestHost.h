/*
 * TRecordingHost counts each notification in its own atomic counter and hands out a TRecordingLock
 * as display lock. The lock runs reads and changes through one recursive mutex and counts open
 * reads, so the host can note whether a read was held when the min/max cache was invalidated.
 */
#pragma once
// A channel host for tests: a settable size limit, and a record of every notification.

#include "channels/KSChannelHost.h"

#include <atomic>

class TRecordingLock final : public IDKLock {
public:
    void EnterRead() override {
        Mutex.lock();
        ++Readers;
    }
    bool TryEnterRead() override {
        // Fails only while another thread holds the mutex; the recursive mutex lets the owning
        // thread enter again.
        if (!Mutex.try_lock())
            return false;
        ++Readers;
        return true;
    }
    void LeaveRead() override {
        --Readers;
        Mutex.unlock();
    }
    void EnterChange() override { Mutex.lock(); }
    void LeaveChange() override { Mutex.unlock(); }

    // Open reads: a thread reading twice counts 2.
    std::atomic<int> Readers = 0;

private:
    std::recursive_mutex Mutex;
};

class TRecordingHost final : public IKSChannelHost {
public:
    uint32_t GetSizeLimit() const override { return SizeLimit; }
    void SetDataChanged() override { ++DataChanged; }
    void InvalidateHistory() override { ++HistoryInvalidated; }
    void RequestRepaint(TKSChannelStore&) override { ++Repaints; }
    void InvalidateMinMaxCache(TKSChannelStore&) override {
        ++MinMaxInvalidated;
        // Overwritten on every call, so it tells only of the latest invalidation.
        ReadTokenHeldAtMinMax = Lock.Readers > 0;
    }
    void InvalidateFreq(TKSChannelStore&) override { ++FreqInvalidated; }
    IDKLock& GetDisplayLock() override { return Lock; }

    std::atomic<uint32_t> SizeLimit = 0;
    std::atomic<int> DataChanged = 0;
    std::atomic<int> HistoryInvalidated = 0;
    std::atomic<int> Repaints = 0;
    std::atomic<int> MinMaxInvalidated = 0;
    std::atomic<int> FreqInvalidated = 0;
    bool ReadTokenHeldAtMinMax = false;
    TRecordingLock Lock;
};
