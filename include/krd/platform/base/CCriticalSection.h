// CCriticalSection.h: the recursive lock of the framework and its scoped CSingleLock.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#include <mutex>

/// Base of the framework's lockable objects.
class KRD_API CSyncObject {
public:
    virtual ~CSyncObject() = default;
    virtual BOOL Lock(DWORD timeout = INFINITE) = 0;
    virtual BOOL Unlock() = 0;
};

/// A Win32 critical section: the owning thread may lock it again (it counts), other threads
/// wait until the owner has unlocked as often as it locked.
class KRD_API CCriticalSection : public CSyncObject {
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    BOOL Lock(DWORD timeout = INFINITE) override;
    BOOL Unlock() override;

private:
    std::recursive_timed_mutex m_mutex;
};

/// Locks a sync object for the lifetime of a scope (or from Lock until Unlock).
class KRD_API CSingleLock {
public:
    explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD timeout = INFINITE);
    BOOL Unlock();
    BOOL IsLocked() const { return m_locked; }

private:
    CSyncObject* m_object;
    BOOL m_locked = FALSE;
};
