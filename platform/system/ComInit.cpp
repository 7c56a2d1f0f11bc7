// ComInit.cpp: the per-thread count of the component runtime's users.
#include <krd/platform/system/ComInit.h>

namespace {

/// How often the thread started the runtime and with which apartment model. The library's
/// objects need no apartment, so the count only keeps the results programs check.
struct ThreadUse {
    unsigned count = 0;
    bool multithreaded = false;
};
thread_local constinit ThreadUse tUse;

constexpr DWORD kKnownFlags =
    COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;

} // namespace

HRESULT CoInitializeEx(LPVOID /*reserved*/, DWORD coInit) {
    if ((coInit & ~kKnownFlags) != 0)
        return E_INVALIDARG;
    const bool multithreaded = (coInit & COINIT_APARTMENTTHREADED) == 0;
    if (tUse.count > 0 && tUse.multithreaded != multithreaded)
        return RPC_E_CHANGED_MODE;
    tUse.multithreaded = multithreaded;
    return tUse.count++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved) {
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize() {
    if (tUse.count > 0)
        --tUse.count;
}
