// LibraryEntry.cpp: runs the library's entry notification for the process and its threads.
#include <krd/platform/system/detail/LibraryEntry.h>

#include <krd/platform/base/detail/ThreadSafety.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/system/detail/ModuleTable.h>

#include "RegistryStore.h"

#include <atomic>

namespace krd {
namespace {

// Constant-initialised: the start-up may set them before any dynamic initialiser has run.
constinit std::atomic<ModuleEntryFunction> gEntry{nullptr};
constinit std::atomic<bool> gAttached{false};

// The entry runs for one reason at a time, whichever thread starts or ends: a DllMain is
// written for the loader lock of Windows, which never lets two of its runs overlap.
constinit Mutex gEntryLock;

} // namespace

void AttachLibrary(ModuleEntryFunction entry) {
    MutexLock lock(gEntryLock);
    gEntry = entry;
    entry(LibraryModule(), DLL_PROCESS_ATTACH, nullptr);
    gAttached = true;
}

void DetachLibrary() {
    MutexLock lock(gEntryLock);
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
    MutexLock lock(gEntryLock);
    const ModuleEntryFunction entry = gEntry;
    if (entry != nullptr && gAttached)
        entry(LibraryModule(), reason, nullptr);
}

} // namespace krd
