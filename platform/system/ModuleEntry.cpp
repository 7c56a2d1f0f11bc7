// ModuleEntry.cpp: runs the library's entry notification for the process: attach once every
// global object of the library exists, detach before the first of them is destroyed.
#include "platform/system/ModuleEntry.h"

#include <krd/platform/system/Modules.h>

#include "platform/system/ModuleTable.h"
#include "platform/system/RegistryStore.h"

#include <atomic>

namespace {

std::atomic<bool> gAttached{false};

// This object is the library's last global object (its source is linked last), so its
// constructor runs after all others. Its destructor is registered after all theirs and so runs
// before them, at exit as well as when the library is unloaded.
struct ProcessNotification {
    ProcessNotification() {
        DllMain(krd::LibraryModule(), DLL_PROCESS_ATTACH, nullptr);
        krd::registry::RegistryStore::Instance().EndStartPhase();
        gAttached = true;
    }
    ~ProcessNotification() {
        gAttached = false;
        DllMain(krd::LibraryModule(), DLL_PROCESS_DETACH, nullptr);
        krd::registry::RegistryStore::Instance().Close();
    }
    ProcessNotification(const ProcessNotification&) = delete;
    ProcessNotification& operator=(const ProcessNotification&) = delete;
};

const ProcessNotification gProcessNotification;

} // namespace

namespace krd {

HINSTANCE LibraryModule() {
    static const HINSTANCE module = ModuleContaining(reinterpret_cast<const void*>(&LibraryModule));
    return module;
}

bool LibraryAttached() {
    return gAttached;
}

} // namespace krd
