/*
 * Moves and releases lock tokens; each token leaves its lock the way it entered it.
 */
#include "DKLock.h"

TDKLockToken& TDKLockToken::operator=(TDKLockToken&& other) noexcept {
    if (this != &other) {
        // Leaves any lock this token already holds before taking over the other token's.
        Release();
        Lock = std::exchange(other.Lock, nullptr);
        Change = other.Change;
    }
    return *this;
}

void TDKLockToken::Release() {
    if (!Lock)
        return;
    if (Change)
        Lock->LeaveChange();
    else
        Lock->LeaveRead();
    // Clearing the pointer makes a second Release, and the destructor, do nothing.
    Lock = nullptr;
}
