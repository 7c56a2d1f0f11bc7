// LazyLibraries.cpp: opens a lazily loaded library on first use and resolves its symbols.
#include "platform/system/LazyLibraries.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace krd {
namespace {

/// A library or symbol that cannot be had is a broken installation, as a missing library named
/// at link time would be: the program stops, saying what is missing and why.
[[noreturn]] void StopForMissing(const char* format, const char* soname, const char* name,
                                 const char* reason) {
    std::fprintf(stderr, format, soname, name, reason != nullptr ? reason : "unknown reason");
    std::fflush(stderr);
    std::abort();
}

// Like a library named at link time, the library's symbols join the global scope, so that
// what it loads itself later finds them as before.
void* OpenOnce(LazyLibrary& library, const LazySymbol& symbol) {
    std::call_once(library.opened, [&] {
        library.handle = ::dlopen(library.soname, RTLD_LAZY | RTLD_GLOBAL);
        if (library.handle == nullptr)
            StopForMissing("krd: cannot load %s, which %s needs: %s\n", library.soname, symbol.name,
                           ::dlerror());
    });
    return library.handle;
}

} // namespace

void* ResolveLazySymbol(const LazyTable& table, unsigned index) {
    const LazySymbol& symbol = table.symbols[index];
    LazyLibrary& library = table.libraries[symbol.library];
    void* handle = OpenOnce(library, symbol);
    ::dlerror();
    void* address = ::dlsym(handle, symbol.name);
    if (address == nullptr)
        StopForMissing("krd: %s has no symbol %s: %s\n", library.soname, symbol.name, ::dlerror());
    // Two threads may resolve the same symbol at once; both store the same address.
    std::atomic_ref<void*>(table.slots[index]).store(address, std::memory_order_release);
    return symbol.variable ? *static_cast<void**>(address) : address;
}

} // namespace krd
