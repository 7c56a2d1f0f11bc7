// CrashHeap.cpp: the crash thread's own heap, and the library's allocator entry points that
// route the crash thread's allocations to it.
//
// A thread that crashes inside the allocator (a corrupt heap makes the C library abort while it
// holds an arena's lock) leaves every later malloc of the process waiting for that lock. The crash
// report still has to allocate: texts, the presenter's requests, the program's save, the stack
// symbolizer. So the library defines malloc and its relatives: every thread's call goes on to the
// allocator that would have served it (the C library's, or one loaded before the library), except
// on the crash thread, whose blocks come from a reservation of its own that no other thread locks.
// Blocks of the crash heap that another thread frees are left alone; blocks of the process heap
// that the crash thread frees are left too (the process ends after a crash report).
//
// The sanitizer builds bring allocators of their own that must see every block, so there the
// entry points are not defined and the crash thread uses the sanitizer's allocator.
#include "CrashHeap.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KRD_CRASH_HEAP 0
#else
#define KRD_CRASH_HEAP 1
#endif

namespace krd {
namespace {

constinit std::atomic<std::uintptr_t> gBegin{0};
constinit std::atomic<std::uintptr_t> gEnd{0};

#if KRD_CRASH_HEAP

constexpr std::size_t kReservation = std::size_t(4) << 30; // address space only (no reserve)
constexpr std::size_t kHeader = 16;
constexpr int kClasses = 40;

/// The crash heap proper: a bump pointer and free lists by power-of-two size. Only the crash
/// thread allocates and frees here, so nothing is locked.
struct Arena {
    std::uintptr_t next = 0;
    void* freeLists[kClasses] = {};
};
constinit Arena gArena;

struct BlockHeader {
    std::size_t size;  // usable bytes
    std::size_t klass; // free-list class, kClasses for blocks that are never reused
};

int ClassOf(std::size_t size, std::size_t& rounded) {
    int klass = 4;
    while ((std::size_t(1) << klass) < size)
        ++klass;
    rounded = std::size_t(1) << klass;
    return klass;
}

BlockHeader* HeaderOf(void* block) {
    return reinterpret_cast<BlockHeader*>(static_cast<char*>(block) - kHeader);
}

void* Carve(std::size_t bytes, std::size_t alignment) {
    const std::uintptr_t end = gEnd.load(std::memory_order_relaxed);
    std::uintptr_t payload = (gArena.next + kHeader + alignment - 1) & ~(alignment - 1);
    if (payload < gArena.next || payload + bytes > end || bytes > kReservation)
        return nullptr;
    gArena.next = payload + bytes;
    return reinterpret_cast<void*>(payload);
}

void* CrashAllocate(std::size_t size, std::size_t alignment = kHeader) {
    if (alignment > kHeader) {
        void* block = Carve(size, alignment);
        if (block != nullptr)
            *HeaderOf(block) = {size, kClasses};
        else
            errno = ENOMEM;
        return block;
    }
    std::size_t rounded = 0;
    const int klass = ClassOf(size == 0 ? 1 : size, rounded);
    if (klass >= kClasses) {
        errno = ENOMEM;
        return nullptr;
    }
    if (void* reused = gArena.freeLists[klass]) {
        gArena.freeLists[klass] = *static_cast<void**>(reused);
        return reused;
    }
    void* block = Carve(rounded, kHeader);
    if (block == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    *HeaderOf(block) = {rounded, std::size_t(klass)};
    return block;
}

void CrashRelease(void* block) {
    BlockHeader* header = HeaderOf(block);
    if (header->klass >= kClasses)
        return;
    *static_cast<void**>(block) = gArena.freeLists[header->klass];
    gArena.freeLists[header->klass] = block;
}

bool ReserveCrashHeap() {
    if (gBegin.load() != 0)
        return true;
    void* base = ::mmap(nullptr, kReservation, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED)
        return false;
    // Dumps of the process leave the reservation out: it is the crash report's scratch memory.
    ::madvise(base, kReservation, MADV_DONTDUMP);
    const auto begin = reinterpret_cast<std::uintptr_t>(base);
    gArena.next = begin;
    gEnd.store(begin + kReservation);
    gBegin.store(begin);
    return true;
}

#endif

} // namespace

bool InCrashHeap(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    return at >= gBegin.load(std::memory_order_relaxed) &&
           at < gEnd.load(std::memory_order_relaxed);
}

} // namespace krd

#if KRD_CRASH_HEAP

extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* block);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace krd {
namespace {

/// The allocator a call goes on to.
struct Allocator {
    void* (*allocate)(size_t);
    void (*release)(void*);
    void* (*allocateZeroed)(size_t, size_t);
    void* (*reallocate)(void*, size_t);
    void* (*allocateAligned)(size_t, size_t);
};

constinit const Allocator kCLibrary{&__libc_malloc, &__libc_free, &__libc_calloc, &__libc_realloc,
                                    &__libc_memalign};
constinit Allocator gPreloaded{};
constinit std::atomic<const Allocator*> gNext{nullptr};
constinit std::atomic<int> gResolving{0};
constinit std::atomic<size_t (*)(void*)> gUsableSize{nullptr};
thread_local bool tUseCrashHeap __attribute__((tls_model("initial-exec"))) = false;

template <class F> F Symbol(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
}

/// Where the calls go: the C library's allocator when these entry points are the process's
/// (the usual case), else the one that comes first in the process (preloaded before the
/// library), whose blocks the library's own calls must share. Until that is known (the
/// lookup itself may allocate) the C library's serves.
const Allocator& Next() {
    if (const Allocator* next = gNext.load(std::memory_order_acquire))
        return *next;
    int idle = 0;
    if (!gResolving.compare_exchange_strong(idle, 1))
        return kCLibrary;
    void* first = ::dlsym(RTLD_DEFAULT, "malloc");
    if (first == nullptr || first == reinterpret_cast<void*>(&::malloc)) {
        gNext.store(&kCLibrary, std::memory_order_release);
    } else {
        gPreloaded = {reinterpret_cast<void* (*)(size_t)>(first), Symbol<void (*)(void*)>("free"),
                      Symbol<void* (*)(size_t, size_t)>("calloc"),
                      Symbol<void* (*)(void*, size_t)>("realloc"),
                      Symbol<void* (*)(size_t, size_t)>("memalign")};
        gNext.store(&gPreloaded, std::memory_order_release);
    }
    return *gNext.load(std::memory_order_acquire);
}

size_t UsableSizeOutside(void* block) {
    auto usable = gUsableSize.load(std::memory_order_acquire);
    return usable != nullptr ? usable(block) : 0;
}

} // namespace

bool UseCrashHeapOnThisThread() {
    if (&Next() != &kCLibrary || !ReserveCrashHeap())
        return false;
    // Looked up now: on the crash thread the lookup could wait for a lock the crash holds.
    gUsableSize.store(
        reinterpret_cast<size_t (*)(void*)>(::dlsym(RTLD_NEXT, "malloc_usable_size")));
    tUseCrashHeap = true;
    return true;
}

} // namespace krd

using krd::InCrashHeap;

extern "C" {

__attribute__((visibility("default"))) void* malloc(size_t size) noexcept {
    if (krd::tUseCrashHeap)
        return krd::CrashAllocate(size);
    return krd::Next().allocate(size);
}

__attribute__((visibility("default"))) void free(void* block) noexcept {
    if (block == nullptr)
        return;
    if (InCrashHeap(block)) {
        if (krd::tUseCrashHeap)
            krd::CrashRelease(block);
        return;
    }
    if (!krd::tUseCrashHeap)
        krd::Next().release(block);
}

__attribute__((visibility("default"))) void* calloc(size_t count, size_t size) noexcept {
    if (!krd::tUseCrashHeap)
        return krd::Next().allocateZeroed(count, size);
    if (size != 0 && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    void* block = krd::CrashAllocate(count * size);
    if (block != nullptr)
        std::memset(block, 0, count * size);
    return block;
}

__attribute__((visibility("default"))) void* realloc(void* block, size_t size) noexcept {
    const bool crashBlock = block != nullptr && InCrashHeap(block);
    if (!krd::tUseCrashHeap && !crashBlock)
        return krd::Next().reallocate(block, size);
    if (block == nullptr)
        return malloc(size);
    const size_t old = crashBlock ? krd::HeaderOf(block)->size : krd::UsableSizeOutside(block);
    if (crashBlock && krd::tUseCrashHeap && size <= old && size != 0)
        return block;
    void* moved = malloc(size);
    if (moved == nullptr)
        return nullptr;
    std::memcpy(moved, block, old < size ? old : size);
    free(block);
    return moved;
}

__attribute__((visibility("default"))) void* memalign(size_t alignment, size_t size) noexcept {
    if (krd::tUseCrashHeap)
        return krd::CrashAllocate(size, alignment < 16 ? 16 : alignment);
    return krd::Next().allocateAligned(alignment, size);
}

__attribute__((visibility("default"))) void* aligned_alloc(size_t alignment, size_t size) noexcept {
    return memalign(alignment, size);
}

__attribute__((visibility("default"))) int posix_memalign(void** result, size_t alignment,
                                                          size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *result = block;
    return 0;
}

__attribute__((visibility("default"))) void* valloc(size_t size) noexcept {
    return memalign(size_t(::getpagesize()), size);
}

__attribute__((visibility("default"))) void* pvalloc(size_t size) noexcept {
    const size_t page = size_t(::getpagesize());
    return memalign(page, (size + page - 1) / page * page);
}

__attribute__((visibility("default"))) size_t malloc_usable_size(void* block) noexcept {
    if (block == nullptr)
        return 0;
    if (InCrashHeap(block))
        return krd::HeaderOf(block)->size;
    if (auto usable = krd::gUsableSize.load(std::memory_order_acquire))
        return usable(block);
    krd::gUsableSize.store(
        reinterpret_cast<size_t (*)(void*)>(::dlsym(RTLD_NEXT, "malloc_usable_size")));
    return krd::UsableSizeOutside(block);
}

} // extern "C"

#else

namespace krd {

bool UseCrashHeapOnThisThread() {
    return false;
}

} // namespace krd

#endif
