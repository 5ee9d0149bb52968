#pragma once
// A critical section that guards what a data handler writes and painting reads.
// Thread contract: any thread; recursive, so an action run inside may enter it again.

#include <mutex>
#include <utility>

class TPWCriticalSection {
public:
    void Enter() { Mutex.lock(); }
    bool TryEnter() { return Mutex.try_lock(); }
    void Leave() { Mutex.unlock(); }

    // Runs the action inside the section and returns what it returns.
    template <class Action> decltype(auto) Execute(Action&& action) {
        std::lock_guard<std::recursive_mutex> hold(Mutex);
        return std::forward<Action>(action)();
    }

private:
    std::recursive_mutex Mutex;
};

// Holds a critical section for the life of the holder.
class TPWCriticalSectionLock {
public:
    explicit TPWCriticalSectionLock(TPWCriticalSection& section) : Section(section) { Section.Enter(); }
    ~TPWCriticalSectionLock() { Section.Leave(); }
    TPWCriticalSectionLock(const TPWCriticalSectionLock&) = delete;
    TPWCriticalSectionLock& operator=(const TPWCriticalSectionLock&) = delete;

private:
    TPWCriticalSection& Section;
};
