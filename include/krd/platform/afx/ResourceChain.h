// ResourceChain.h: the framework's module state and its resource search chain: extension
// modules, the current instance and resource modules, and resources found through the chain.
#pragma once

#include <krd/platform/base/CObject.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

/// The framework's record of an extension module.
struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HMODULE hModule = nullptr;
    HMODULE hResource = nullptr;
};

/// The program's module state: its instance and current resource modules and its name.
struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    LPCSTR m_lpszCurrentAppName = nullptr;
};

/// An extension module's entry in the resource search chain. A new entry goes to the front of
/// the chain, so its module is searched before those of the entries made earlier; the entry
/// leaves the chain when it is destroyed. System entries are searched after all others.
class KRD_API CDynLinkLibrary : public CObject {
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system = FALSE);
    CDynLinkLibrary(HINSTANCE module, HINSTANCE resource);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;

private:
    void Link();
};

/// The module state. At first use the instance and resource modules are the program's
/// executable and the application name is null.
KRD_API AFX_MODULE_STATE* AfxGetModuleState();

/// Fills the record for a loaded module (its module and resource handle are the module). A
/// record already initialised is left as it is (TRUE). FALSE for a handle that is no loaded
/// module.
KRD_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
/// Removes and deletes every chain entry of the record's module; the record is no longer
/// initialised afterwards.
KRD_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);

KRD_API HINSTANCE AfxGetInstanceHandle();
KRD_API HINSTANCE AfxGetResourceHandle();
KRD_API void AfxSetResourceHandle(HINSTANCE resource);
KRD_API LPCSTR AfxGetAppName();

/// The module that has the resource: the current resource module, else the first chain entry
/// (front to back, system entries last) whose resource module has it, else the current
/// resource module.
KRD_API HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);
/// The module whose string table has the block of the id, searched as AfxFindResourceHandle
/// does; null when no module has it.
KRD_API HINSTANCE AfxFindStringResourceHandle(UINT id);
/// LoadStringA from the module AfxFindStringResourceHandle gives; 0 and the empty text when
/// none has it.
KRD_API int AfxLoadString(UINT id, LPSTR buffer, UINT maxBuffer = 256);
