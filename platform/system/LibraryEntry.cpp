// LibraryEntry.cpp: runs the library's entry notification for the process and its threads.
#include <krd/platform/system/detail/LibraryEntry.h>

#include <krd/platform/system/Modules.h>
#include <krd/platform/system/detail/ModuleTable.h>

#include "RegistryStore.h"

#include <atomic>

namespace krd {
namespace {

// Constant-initialised: the start-up may set them before any dynamic initialiser has run.
constinit std::atomic<ModuleEntryFunction> gEntry{nullptr};
constinit std::atomic<bool> gAttached{false};

} // namespace

void AttachLibrary(ModuleEntryFunction entry) {
    gEntry = entry;
    entry(LibraryModule(), DLL_PROCESS_ATTACH, nullptr);
    gAttached = true;
}

void DetachLibrary() {
    gAttached = false;
    if (const ModuleEntryFunction entry = gEntry.exchange(nullptr))
        entry(LibraryModule(), DLL_PROCESS_DETACH, nullptr);
    registry::RegistryStore::Instance().Close();
}

HINSTANCE LibraryModule() {
    static const HINSTANCE module = ModuleContaining(reinterpret_cast<const void*>(&LibraryModule));
    return module;
}

bool LibraryAttached() {
    return gAttached;
}

void NotifyLibraryThread(DWORD reason) {
    const ModuleEntryFunction entry = gEntry;
    if (entry != nullptr && gAttached)
        entry(LibraryModule(), reason, nullptr);
}

} // namespace krd
