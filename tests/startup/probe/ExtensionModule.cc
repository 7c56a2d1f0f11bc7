// ExtensionModule.cc: a module of the family with its own resource manager, attached when the
// module is loaded, and a function that registers a message name in this module.
#include <krd/platform/system/Modules.h>
#include <krd/platform/ui/RegisteredMessages.h>
#include <krd/resources/CResourceManager.h>

#include <dlfcn.h>

namespace {

CResourceManager gManager("ExtensionModule");

HINSTANCE OwnModule() {
    Dl_info info{};
    ::dladdr(reinterpret_cast<const void*>(&OwnModule), &info);
    return static_cast<HINSTANCE>(info.dli_fbase);
}

// Defined after the manager, so it is made after it and destroyed before it: the module's
// entry notification for process attach and detach.
struct Entry {
    Entry() { gManager.DllMain(OwnModule(), DLL_PROCESS_ATTACH, nullptr); }
    ~Entry() { gManager.DllMain(OwnModule(), DLL_PROCESS_DETACH, nullptr); }
} gEntry;

} // namespace

extern "C" __attribute__((visibility("default"))) unsigned int
KrdExtensionRegisterMessage(const char* name) {
    return RegisterWindowMessageA(name);
}
