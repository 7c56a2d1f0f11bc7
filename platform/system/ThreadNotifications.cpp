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
//
// A program built with a sanitizer has the sanitizer's pthread_create first: it calls this
// one as the real function, with a start function of its own. AddressSanitizer's start
// function does not mind running inside StartThread; ThreadSanitizer's does (see below).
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

CreateFunction NextCreate() {
    static const CreateFunction next =
        reinterpret_cast<CreateFunction>(::dlsym(RTLD_NEXT, "pthread_create"));
    return next;
}

/// Where this library is loaded.
void* OwnBase() {
    Dl_info info{};
    return ::dladdr(reinterpret_cast<void*>(&StartThread), &info) != 0 ? info.dli_fbase : nullptr;
}

/// The pthread_create that programs call when it is another one than this library's: a
/// sanitizer's interceptor, which calls this one as the real function. Null without one.
void* InterceptorAbove() {
    static void* const above = [] {
        void* const first = ::dlsym(RTLD_DEFAULT, "pthread_create");
        Dl_info info{};
        const bool ours = ::dladdr(first, &info) != 0 && info.dli_fbase == OwnBase();
        return ours ? nullptr : first;
    }();
    return above;
}

bool ThreadSanitizerRuns() {
    static const bool runs = ::dlsym(RTLD_DEFAULT, "__tsan_init") != nullptr;
    return runs;
}

// ThreadSanitizer's interceptor starts every thread in a start function of its own, with a
// parameter block that begins with the program's thread function and its argument. Nothing of
// ours may run in the new thread before that start function: the sanitizer does not know the
// thread yet, and any memory access or lock there breaks it. So under ThreadSanitizer the
// notifications take the program's place in the block and run after the sanitizer has set
// the thread up.
struct SanitizerThreadStart {
    ThreadFunction function;
    void* argument;
};

/// True when this call comes from ThreadSanitizer's interceptor for a thread of the program
/// (not for one of the sanitizer's own threads, which it starts through the real function
/// directly).
bool CalledForThreadSanitizer(const void* caller) {
    if (!ThreadSanitizerRuns() || InterceptorAbove() == nullptr)
        return false;
    Dl_info info{};
    return ::dladdr(caller, &info) != 0 && info.dli_saddr == InterceptorAbove();
}

int CreateUnderThreadSanitizer(pthread_t* thread, const pthread_attr_t* attributes,
                               ThreadFunction sanitizerStart, void* block) {
    auto* program = static_cast<SanitizerThreadStart*>(block);
    auto* start = new (std::nothrow) ThreadStart{program->function, program->argument};
    if (start == nullptr)
        return EAGAIN;
    *program = SanitizerThreadStart{&StartThread, start};
    const int result = NextCreate()(thread, attributes, sanitizerStart, block);
    if (result != 0) {
        *program = SanitizerThreadStart{start->function, start->argument};
        delete start;
    }
    return result;
}

} // namespace

extern "C" KRD_API int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                                      ThreadFunction function, void* argument) noexcept {
    const CreateFunction next = NextCreate();
    if (next == nullptr)
        return EAGAIN;
    if (ThreadSanitizerRuns()) {
        // Only a program thread that comes through the sanitizer's interceptor can be
        // notified; any other thread starts as it is.
        if (CalledForThreadSanitizer(__builtin_return_address(0)))
            return CreateUnderThreadSanitizer(thread, attributes, function, argument);
        return next(thread, attributes, function, argument);
    }
    auto* start = new (std::nothrow) ThreadStart{function, argument};
    if (start == nullptr)
        return EAGAIN;
    const int result = next(thread, attributes, &StartThread, start);
    if (result != 0)
        delete start;
    return result;
}
