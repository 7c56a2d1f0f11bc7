// ResourceChain.cpp: the framework's module state and its resource search chain: extension
// modules, the current instance and resource modules, and resources found through the chain.
#include <krd/platform/afx/ResourceChain.h>

#include <krd/platform/base/CString.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/system/Resources.h>

#include <krd/platform/base/detail/ThreadSafety.h>
#include <krd/platform/system/detail/ModuleTable.h>

#include <algorithm>
#include <vector>

namespace {

/// The chain, front first. Its lock is held only to change or copy it: looking into modules
/// happens on a copy of the handles, so that no lock is held while a module is searched.
class Chain {
public:
    static Chain& Instance() {
        static Chain* chain = new Chain; // used by entries destroyed at process end
        return *chain;
    }

    void AddFront(CDynLinkLibrary* library) {
        krd::MutexLock lock(m_mutex);
        m_entries.insert(m_entries.begin(), library);
    }

    void Remove(CDynLinkLibrary* library) {
        krd::MutexLock lock(m_mutex);
        m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), library), m_entries.end());
    }

    /// Takes the entries of the module out of the chain; the caller deletes them.
    std::vector<CDynLinkLibrary*> TakeModule(HMODULE module) {
        krd::MutexLock lock(m_mutex);
        std::vector<CDynLinkLibrary*> taken;
        for (CDynLinkLibrary* library : m_entries) {
            if (library->m_hModule == module)
                taken.push_back(library);
        }
        for (CDynLinkLibrary* library : taken)
            m_entries.erase(std::find(m_entries.begin(), m_entries.end(), library));
        return taken;
    }

    /// The resource modules in search order: the ordinary entries, then the system entries.
    std::vector<HINSTANCE> SearchOrder() {
        krd::MutexLock lock(m_mutex);
        std::vector<HINSTANCE> order;
        for (int system = 0; system < 2; ++system) {
            for (const CDynLinkLibrary* library : m_entries) {
                if ((library->m_bSystem != FALSE) == (system != 0))
                    order.push_back(library->m_hResource);
            }
        }
        return order;
    }

private:
    krd::Mutex m_mutex;
    std::vector<CDynLinkLibrary*> m_entries KRD_GUARDED_BY(m_mutex);
};

bool HasResource(HINSTANCE module, LPCSTR name, LPCSTR type) {
    return module != nullptr && FindResourceA(module, name, type) != nullptr;
}

/// The first module in the chain's search order that has the resource, or null.
HINSTANCE SearchChain(LPCSTR name, LPCSTR type) {
    const HINSTANCE current = AfxGetResourceHandle();
    if (HasResource(current, name, type))
        return current;
    for (HINSTANCE module : Chain::Instance().SearchOrder()) {
        if (HasResource(module, name, type))
            return module;
    }
    return nullptr;
}

} // namespace

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(system) {
    Link();
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE module, HINSTANCE resource)
    : m_hModule(module), m_hResource(resource), m_bSystem(FALSE) {
    Link();
}

CDynLinkLibrary::~CDynLinkLibrary() {
    Chain::Instance().Remove(this);
}

void CDynLinkLibrary::Link() {
    Chain::Instance().AddFront(this);
}

AFX_MODULE_STATE* AfxGetModuleState() {
    static AFX_MODULE_STATE state = [] {
        AFX_MODULE_STATE initial;
        initial.m_hCurrentInstanceHandle = GetModuleHandleA(nullptr);
        initial.m_hCurrentResourceHandle = initial.m_hCurrentInstanceHandle;
        return initial;
    }();
    return &state;
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module) {
    if (state.bInitialized)
        return TRUE;
    if (module == nullptr || (!krd::IsDataModule(module) && !krd::ModuleHostPath(module)))
        return FALSE;
    state.hModule = module;
    state.hResource = module;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL /*all*/) {
    if (!state.bInitialized)
        return;
    for (CDynLinkLibrary* library : Chain::Instance().TakeModule(state.hModule))
        delete library;
    state.bInitialized = FALSE;
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE resource) {
    AfxGetModuleState()->m_hCurrentResourceHandle = resource;
}

LPCSTR AfxGetAppName() {
    return AfxGetModuleState()->m_lpszCurrentAppName;
}

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type) {
    const HINSTANCE found = SearchChain(name, type);
    return found != nullptr ? found : AfxGetResourceHandle();
}

HINSTANCE AfxFindStringResourceHandle(UINT id) {
    return SearchChain(MAKEINTRESOURCEA(id / 16 + 1), RT_STRING);
}

int AfxLoadString(UINT id, LPSTR buffer, UINT maxBuffer) {
    if (buffer == nullptr || maxBuffer == 0)
        return 0;
    const HINSTANCE module = AfxFindStringResourceHandle(id);
    if (module == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    return LoadStringA(module, id, buffer, static_cast<int>(maxBuffer));
}

BOOL CString::LoadString(UINT id) {
    const HINSTANCE module = AfxFindStringResourceHandle(id);
    return module != nullptr && LoadString(module, id);
}
