// ThreadNotifications.cpp: the library's entry notification for threads: DLL_THREAD_ATTACH when a
// thread starts, DLL_THREAD_DETACH when it ends.
//
// The library defines pthread_create itself. Programs linked with it find this definition
// before the C library's (the library comes first in their symbol search order), so every
// thread they or their libraries create starts in StartThread below, which sends the attach
// notification before the thread's own function runs and the detach notification after it
// returns, also when the thread ends with pthread_exit or is cancelled (both unwind the
// thread's stack, which runs the guard's destructor). The real pthread_create is the next
// definition after this library's. Threads of a program that loads the library later with
// dlopen, and threads that existed before the library was loaded, get no notification.
#include <krd/platform/system/detail/LibraryEntry.h>

#include <krd/platform/system/Modules.h>

#include <cerrno>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

namespace {

using ThreadFunction = void* (*)(void*);
using CreateFunction = int (*)(pthread_t*, const pthread_attr_t*, ThreadFunction, void*);

struct ThreadStart {
    ThreadFunction function;
    void* argument;
};

/// Sends the thread notifications of one thread, the detach also during stack unwinding.
class ThreadNotification {
public:
    ThreadNotification() : m_attached(krd::LibraryAttached()) {
        if (m_attached)
            krd::NotifyLibraryThread(DLL_THREAD_ATTACH);
    }
    ~ThreadNotification() {
        if (m_attached)
            krd::NotifyLibraryThread(DLL_THREAD_DETACH);
    }
    ThreadNotification(const ThreadNotification&) = delete;
    ThreadNotification& operator=(const ThreadNotification&) = delete;

private:
    bool m_attached;
};

void* StartThread(void* data) {
    const ThreadStart start = *static_cast<ThreadStart*>(data);
    delete static_cast<ThreadStart*>(data);
    const ThreadNotification notification;
    return start.function(start.argument);
}

CreateFunction RealCreate() {
    static const CreateFunction real =
        reinterpret_cast<CreateFunction>(::dlsym(RTLD_NEXT, "pthread_create"));
    return real;
}

} // namespace

extern "C" KRD_API int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                                      ThreadFunction function, void* argument) noexcept {
    const CreateFunction real = RealCreate();
    if (real == nullptr)
        return EAGAIN;
    auto* start = new (std::nothrow) ThreadStart{function, argument};
    if (start == nullptr)
        return EAGAIN;
    const int result = real(thread, attributes, &StartThread, start);
    if (result != 0)
        delete start;
    return result;
}
