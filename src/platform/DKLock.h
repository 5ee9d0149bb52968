#pragma once
// Locks of persistent objects and the setters every published property goes through.
// Thread contract: any thread. A display's lock is shared by all of its persistent objects.

#include <cmath>
#include <concepts>
#include <functional>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>

class IDKLock;

// A held read or change token. A token that was "not given" (a failed try) converts to false.
class TDKLockToken {
public:
    TDKLockToken() = default;
    TDKLockToken(const TDKLockToken&) = delete;
    TDKLockToken& operator=(const TDKLockToken&) = delete;
    TDKLockToken(TDKLockToken&& other) noexcept
        : Lock(std::exchange(other.Lock, nullptr)), Change(other.Change) {}
    TDKLockToken& operator=(TDKLockToken&& other) noexcept;
    ~TDKLockToken() { Release(); }

    explicit operator bool() const { return Lock != nullptr; }
    void Release();

private:
    friend class IDKLock;
    TDKLockToken(IDKLock* lock, bool change) : Lock(lock), Change(change) {}
    IDKLock* Lock = nullptr;
    bool Change = false;
};

// The value types a setter stores.
template <class T>
concept DKSetterValue = std::same_as<T, bool> || std::integral<T> || std::floating_point<T> ||
    std::same_as<T, std::string> || std::is_enum_v<T>;

// The setters of a lock: store only on a real change, clamp first, then run the change action
// outside the lock (the action usually asks for a repaint or a new layout).
class TDKBasicLock {
public:
    explicit TDKBasicLock(IDKLock& lock) : Lock(lock) {}

    template <DKSetterValue T, class Action = std::nullptr_t>
    bool Setter(T& field, const std::type_identity_t<T>& value, Action&& action = nullptr);

    template <DKSetterValue T, class Action = std::nullptr_t>
    bool SetterMin(T& field, std::type_identity_t<T> value, std::type_identity_t<T> min,
                   Action&& action = nullptr) {
        if (value < min)
            value = min;
        return Setter(field, value, std::forward<Action>(action));
    }

    template <DKSetterValue T, class Action = std::nullptr_t>
    bool SetterMinMax(T& field, std::type_identity_t<T> value, std::type_identity_t<T> min,
                      std::type_identity_t<T> max, Action&& action = nullptr) {
        if (value < min)
            value = min;
        else if (value > max)
            value = max;
        return Setter(field, value, std::forward<Action>(action));
    }

    // Two doubles are the same value when equal or both NaN, so storing NaN twice is no change.
    template <class T> static bool SameValue(const T& a, const T& b) {
        if constexpr (std::floating_point<T>)
            return a == b || (std::isnan(a) && std::isnan(b));
        else
            return a == b;
    }

private:
    template <class Action> static void RunAction(Action& action) {
        if constexpr (std::is_null_pointer_v<std::remove_cvref_t<Action>>)
            return;
        else if constexpr (std::is_constructible_v<bool, Action&>) {
            if (action)
                action();
        } else
            action();
    }

    IDKLock& Lock;
};

// The lock interface: read tokens (item access; painting tries and skips when not given) and
// change tokens (structural changes and setters).
class IDKLock {
public:
    virtual ~IDKLock() = default;

    TDKLockToken ReadToken() {
        EnterRead();
        return TDKLockToken(this, false);
    }
    TDKLockToken TryReadToken() { return TryEnterRead() ? TDKLockToken(this, false) : TDKLockToken(); }
    TDKLockToken ChangeToken() {
        EnterChange();
        return TDKLockToken(this, true);
    }
    TDKBasicLock& GetSetter() { return Setter; }

    virtual void EnterRead() = 0;
    virtual bool TryEnterRead() = 0;
    virtual void LeaveRead() = 0;
    virtual void EnterChange() = 0;
    virtual void LeaveChange() = 0;

private:
    TDKBasicLock Setter{*this};
};

// The standard lock: one recursive mutex for reads and changes, so a paint that holds a read
// token may still run setters on the same thread.
class TDKLock final : public IDKLock {
public:
    void EnterRead() override { Mutex.lock(); }
    bool TryEnterRead() override { return Mutex.try_lock(); }
    void LeaveRead() override { Mutex.unlock(); }
    void EnterChange() override { Mutex.lock(); }
    void LeaveChange() override { Mutex.unlock(); }

private:
    std::recursive_mutex Mutex;
};

template <DKSetterValue T, class Action>
bool TDKBasicLock::Setter(T& field, const std::type_identity_t<T>& value, Action&& action) {
    {
        TDKLockToken token = Lock.ChangeToken();
        if (SameValue(field, value))
            return false;
        field = value;
    }
    RunAction(action);
    return true;
}
