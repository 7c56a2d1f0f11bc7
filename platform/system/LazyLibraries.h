// LazyLibraries.h: the libraries the library loads on first use, and the resolver of their symbols.
#pragma once

#include <cstdint>
#include <mutex>

namespace krd {

/// A library that is not linked but opened by its SONAME when one of its symbols is first used.
struct LazyLibrary {
    const char* soname;
    std::once_flag opened{};
    void* handle = nullptr;
};

/// A symbol the library uses from a lazily loaded library. A function's stub jumps to it; a
/// variable that holds a function pointer (like libxml2's xmlFree) is reached through a stub
/// that calls the function the variable holds at the time of the call.
struct LazySymbol {
    const char* name;
    std::uint16_t library; ///< index into the table's libraries
    bool variable;
};

/// The tables the build writes from the symbols the library's objects use: the libraries, the
/// symbols, and one slot per symbol that the stubs read (null until resolved; a function's
/// address or a variable's address afterwards).
struct LazyTable {
    LazyLibrary* libraries;
    const LazySymbol* symbols;
    void** slots;
};

/// Opens the symbol's library once per process, looks the symbol up and fills its slot; gives
/// what the stub jumps to: the function, or for a variable the function it holds. A library or
/// symbol that cannot be had is a broken installation: the program stops with a message on
/// stderr that names the library, the symbol and the loader's reason.
void* ResolveLazySymbol(const LazyTable& table, unsigned index);

} // namespace krd
