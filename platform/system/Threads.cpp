// Threads.cpp: threads as kernel handles, and waiting for waitable handles.
#include <krd/platform/system/Threads.h>

#include <krd/platform/base/LastError.h>
#include <krd/platform/system/ThreadIds.h>

#include "KernelHandles.h"
#include "WaitableObject.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace krd {
namespace {

/// Unwinds a thread that called ExitThread up to its start, where the code is taken.
struct ThreadExit {
    // The code that GetExitCodeThread reports once the thread has ended.
    DWORD code;
};

/// One thread started by CreateThread: its id, its suspend count and, once it ended, its exit
/// code. The thread itself holds a reference, so the object outlives a closed handle.
class ThreadObject final : public WaitableObject {
public:
    // The predicate also covers spurious wakeups and a thread that has already ended. A zero
    // timeout therefore only polls, returning WAIT_OBJECT_0 or WAIT_TIMEOUT at once.
    DWORD Wait(DWORD milliseconds) override {
        std::unique_lock lock(m_lock);
        const auto ended = [this] { return m_ended; };
        if (milliseconds == INFINITE)
            m_changed.wait(lock, ended);
        else if (!m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ended))
            return WAIT_TIMEOUT;
        return WAIT_OBJECT_0;
    }

    /// Runs in the new thread: publishes its id, waits while suspended, runs, records the end.
    void Run(LPTHREAD_START_ROUTINE start, LPVOID parameter) {
        {
            // The id is published before the suspend wait, so CreateThread and GetThreadId get it
            // even from a thread created suspended.
            std::unique_lock lock(m_lock);
            m_id = GetCurrentThreadId();
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_suspendCount == 0; });
        }
        DWORD code = 0;
        // ExitThread's exception is caught here, so the code it carries becomes the exit code. Any
        // other exception leaves the std::thread's function, which calls std::terminate.
        try {
            code = start(parameter);
        } catch (const ThreadExit& exit) {
            code = exit.code;
        }
        // Recording the end under the lock and notifying wakes every Wait and makes ExitCode stop
        // reporting STILL_ACTIVE.
        std::lock_guard lock(m_lock);
        m_exitCode = code;
        m_ended = true;
        m_changed.notify_all();
    }

    DWORD WaitForId() {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this] { return m_id != 0; });
        return m_id;
    }

    // The previous count is returned, and only the step from 1 to 0 lets the thread run. For a
    // thread created suspended, the first call returns 1 and starts it, and a second call returns
    // 0 and changes nothing.
    DWORD Resume() {
        std::lock_guard lock(m_lock);
        const DWORD previous = m_suspendCount;
        if (m_suspendCount > 0 && --m_suspendCount == 0)
            m_changed.notify_all();
        return previous;
    }

    DWORD ExitCode() {
        std::lock_guard lock(m_lock);
        return m_ended ? m_exitCode : STILL_ACTIVE;
    }

    // Called without the lock, so it must come before the thread is started, as CreateThread does.
    // The count is only ever 0 or 1.
    void SetSuspended(bool suspended) { m_suspendCount = suspended ? 1 : 0; }
    // Only stored and read back by Set/GetThreadPriority.
    int priority = THREAD_PRIORITY_NORMAL;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    DWORD m_id = 0;
    DWORD m_suspendCount = 0;
    bool m_ended = false;
    DWORD m_exitCode = STILL_ACTIVE;
};

// Null for a handle that is not a thread, with ERROR_INVALID_HANDLE set.
std::shared_ptr<ThreadObject> ThreadOf(HANDLE handle) {
    auto thread = LookupHandleAs<ThreadObject>(handle);
    if (!thread)
        SetLastError(ERROR_INVALID_HANDLE);
    return thread;
}

} // namespace
} // namespace krd

using krd::ThreadObject;

// Security attributes and stack size are ignored. The lambda's copy of the shared pointer keeps
// the object alive until Run returns, even after the handle is closed.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES /*security*/, SIZE_T /*stackSize*/,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags, LPDWORD threadId) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<ThreadObject>();
    thread->SetSuspended((flags & CREATE_SUSPENDED) != 0);
    try {
        std::thread([thread, start, parameter] { thread->Run(start, parameter); }).detach();
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Blocks only until Run has published the id, never on the suspension, so *threadId is valid
    // when this returns.
    const DWORD id = thread->WaitForId();
    if (threadId != nullptr)
        *threadId = id;
    return krd::InsertHandle(thread);
}

DWORD ResumeThread(HANDLE handle) {
    const auto thread = krd::ThreadOf(handle);
    // An invalid handle gives (DWORD)-1.
    return thread ? thread->Resume() : static_cast<DWORD>(-1);
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
    const auto thread = krd::ThreadOf(handle);
    // A null exitCode returns FALSE without setting last error.
    if (!thread || exitCode == nullptr)
        return FALSE;
    *exitCode = thread->ExitCode();
    return TRUE;
}

DWORD GetThreadId(HANDLE handle) {
    const auto thread = krd::ThreadOf(handle);
    return thread ? thread->WaitForId() : 0;
}

// Only threads started by CreateThread catch this, in Run. Unwinding runs the destructors of the
// thread's frames on the way.
void ExitThread(DWORD exitCode) {
    throw krd::ThreadExit{exitCode};
}

BOOL SetThreadPriority(HANDLE handle, int priority) {
    const auto thread = krd::ThreadOf(handle);
    if (!thread)
        return FALSE;
    thread->priority = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE handle) {
    const auto thread = krd::ThreadOf(handle);
    // An invalid handle gives 0x7FFFFFFF.
    return thread ? thread->priority : 0x7FFFFFFF;
}

// Works for any handle to a WaitableObject; a thread ends the wait with WAIT_OBJECT_0 or
// WAIT_TIMEOUT.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    const auto waitable = krd::LookupHandleAs<krd::WaitableObject>(object);
    if (!waitable) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return waitable->Wait(milliseconds);
}
