// ThreadSafety.h: locks whose use clang checks at compile time (-Wthread-safety): which data a
// lock guards, and which functions must be called with it held. Other compilers ignore the
// annotations; the locks work the same.
#pragma once

#include <condition_variable>
#include <mutex>

#if defined(__clang__)
#define KRD_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define KRD_THREAD_ANNOTATION(x)
#endif

/// A class that is a lock.
#define KRD_CAPABILITY(name) KRD_THREAD_ANNOTATION(capability(name))
/// A class whose objects hold a lock for their lifetime.
#define KRD_SCOPED_CAPABILITY KRD_THREAD_ANNOTATION(scoped_lockable)
/// Data that may be read or written only with the lock held.
#define KRD_GUARDED_BY(lock) KRD_THREAD_ANNOTATION(guarded_by(lock))
/// A pointer whose target may be used only with the lock held.
#define KRD_PT_GUARDED_BY(lock) KRD_THREAD_ANNOTATION(pt_guarded_by(lock))
/// A function that must be called with the lock held.
#define KRD_REQUIRES(...) KRD_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
/// A function that must be called without the lock held (it takes it itself).
#define KRD_EXCLUDES(...) KRD_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
/// A function that takes the lock and returns with it held.
#define KRD_ACQUIRE(...) KRD_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
/// A function that releases the lock.
#define KRD_RELEASE(...) KRD_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
/// A function that takes the lock when it returns true.
#define KRD_TRY_ACQUIRE(...) KRD_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
/// A function that returns a reference to the lock.
#define KRD_RETURN_CAPABILITY(x) KRD_THREAD_ANNOTATION(lock_returned(x))
/// A function the analysis does not look into (say why where it is used).
#define KRD_NO_THREAD_SAFETY_ANALYSIS KRD_THREAD_ANNOTATION(no_thread_safety_analysis)

namespace krd {

/// std::mutex as a lock the analysis knows.
class KRD_CAPABILITY("mutex") Mutex {
public:
    constexpr Mutex() noexcept = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() KRD_ACQUIRE() { m_mutex.lock(); }
    void unlock() KRD_RELEASE() { m_mutex.unlock(); }
    bool try_lock() KRD_TRY_ACQUIRE(true) { return m_mutex.try_lock(); }

    /// The mutex underneath, for a condition variable's wait.
    std::mutex& Native() { return m_mutex; }

private:
    std::mutex m_mutex;
};

/// std::recursive_mutex as a lock the analysis knows (the owning thread may take it again).
class KRD_CAPABILITY("mutex") RecursiveMutex {
public:
    RecursiveMutex() = default;
    RecursiveMutex(const RecursiveMutex&) = delete;
    RecursiveMutex& operator=(const RecursiveMutex&) = delete;

    void lock() KRD_ACQUIRE() { m_mutex.lock(); }
    void unlock() KRD_RELEASE() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

/// Holds a Mutex or RecursiveMutex for its scope; Unlock and Lock let go of it and take it again
/// in between (a wait on a condition variable).
template <class LockType> class KRD_SCOPED_CAPABILITY ScopedLock {
public:
    explicit ScopedLock(LockType& lock) KRD_ACQUIRE(lock) : m_lock(lock) { m_lock.lock(); }
    ~ScopedLock() KRD_RELEASE() {
        if (m_held)
            m_lock.unlock();
    }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    void Unlock() KRD_RELEASE() {
        m_lock.unlock();
        m_held = false;
    }
    void Lock() KRD_ACQUIRE() {
        m_lock.lock();
        m_held = true;
    }

private:
    LockType& m_lock;
    bool m_held = true;
};

/// Lets go of a lock the caller holds for its scope and takes it again at the end, also when
/// an exception leaves the scope: for calling out (a window procedure, a wait) from a function
/// that runs with the lock held.
template <class LockType> class KRD_SCOPED_CAPABILITY ScopedUnlock {
public:
    explicit ScopedUnlock(LockType& lock) KRD_RELEASE(lock) : m_lock(lock) { m_lock.unlock(); }
    // For the analysis, ending the scope "releases" the unlocked state, i.e. holds the lock again.
    ~ScopedUnlock() KRD_RELEASE() { m_lock.lock(); }
    ScopedUnlock(const ScopedUnlock&) = delete;
    ScopedUnlock& operator=(const ScopedUnlock&) = delete;

private:
    LockType& m_lock;
};

using MutexLock = ScopedLock<Mutex>;
using RecursiveMutexLock = ScopedLock<RecursiveMutex>;

/// Waits on the condition variable with the held lock, which the wait lets go of meanwhile; for
/// the analysis the lock stays held throughout, as it is on return.
template <class Predicate>
void WaitWhileLocked(std::condition_variable& condition, Mutex& mutex, Predicate done)
    KRD_REQUIRES(mutex) {
    std::unique_lock native(mutex.Native(), std::adopt_lock);
    condition.wait(native, done);
    native.release();
}

} // namespace krd
