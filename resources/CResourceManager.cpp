// CResourceManager.cpp: a module's resource manager: its language module, string modules and
// its entries in the framework's resource chain.
#include <krd/resources/CResourceManager.h>

#include <krd/platform/system/Modules.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/resources/Sprachen.h>
#include <krd/settings/PathTexts.h>

#include "ResourceManagerList.h"
#include "StringReader.h"

namespace {

/// The file suffix of modules on this platform, where the family's modules end in ".dll".
constexpr const char* kModuleSuffix = ".so";

/// Loading as data only: the string modules' code never runs.
constexpr DWORD kDataOnly = DONT_RESOLVE_DLL_REFERENCES | LOAD_LIBRARY_AS_DATAFILE;

/// The file name without folder and library suffix: "libkrd" for libkrd.so.1, "plan" for the
/// program plan.
CString ModuleNameOf(HINSTANCE module) {
    // The full path of the module is read first. With a null module it is the path of the
    // program's executable.
    char path[MAX_PATH * 4] = "";
    GetModuleFileNameA(module, path, sizeof path);
    CString name = GetFNameExt(path);
    // Find returns the first ".so". The name is cut there only when ".so" ends the name or is
    // followed by a dot: "libkrd.so.1" gives 6, the rest ".1", and the name "libkrd".
    // "libkrd.sonic" stays whole. A name without ".so" gives -1 and is kept, and suffix > 0 keeps
    // a name that starts with ".so".
    const int suffix = name.Find(kModuleSuffix);
    if (suffix > 0) {
        const CString rest = name.Mid(suffix + 3);
        if (rest.IsEmpty() || rest[0] == '.')
            name = name.Left(suffix);
    }
    return name;
}

// The handle is set to null in every case, so a second Free of the same handle does nothing.
void Free(HINSTANCE& module) {
    if (module != nullptr)
        FreeLibrary(module);
    module = nullptr;
}

} // namespace

IMPLEMENT_DYNAMIC(CResourceManager, CObject)

CResourceManager::CResourceManager(CString name) : m_strName(name) {
    // Every manager is listed from construction to destruction, so snapshots of the list see every
    // live manager.
    krd::ResourceManagers().Add(this);
}

CResourceManager::~CResourceManager() {
    krd::ResourceManagers().Remove(this);
}

int CResourceManager::DllMain(HINSTANCE module, unsigned long reason, void* /*reserved*/) {
    // The module is stored for every notification, because CreateResources,
    // GetStringResourceInstance and TranslateInstanceToLangDLLSofernVorhanden read it.
    m_hOwnModule = module;
    // On attach the own resources come first, then the shadow ones, and detach tears them down in
    // the same order. The result of these steps is ignored and 1 is always returned.
    if (reason == DLL_PROCESS_ATTACH) {
        CreateResources();
        CreateShadowResources();
    } else if (reason == DLL_PROCESS_DETACH) {
        DoneResources();
        DoneShadowResources();
    }
    return 1;
}

int CResourceManager::CreateResources() {
    // The module name is set before the shadow resources load, since the language and string
    // module file names are built from it.
    m_strModuleName = ModuleNameOf(m_hOwnModule);
    // When initialisation fails, no chain entry is created and 0 is returned. DllMain still goes
    // on to the shadow resources.
    if (!AfxInitExtensionModule(m_OwnExtension, m_hOwnModule))
        return 0;
    m_pOwnLibrary = new CDynLinkLibrary(m_OwnExtension, FALSE);
    return 1;
}

int CResourceManager::CreateShadowResources() {
    LadeShadowResourcen();
    return 1;
}

int CResourceManager::DoneResources() {
    AfxTermExtensionModule(m_OwnExtension);
    m_pOwnLibrary = nullptr; // deleted by the framework with the module's chain entries
    return 1;
}

int CResourceManager::DoneShadowResources() {
    delete m_pShadowLibrary;
    m_pShadowLibrary = nullptr;
    // The base string module doubles as string module when no language has one: free it once.
    if (m_hBaseStringModule == m_hStringModule)
        m_hBaseStringModule = nullptr;
    // Each handle is freed at most once and left null, so a later LadeShadowResourcen starts from
    // empty handles.
    Free(m_hBaseStringModule);
    Free(m_hLanguageModule);
    Free(m_hStringModule);
    return 1;
}

void CResourceManager::LadeShadowResourcen() {
    // The first listed language becomes current, with its flag in that language's folder. With an
    // empty list, "German" is used and the flag comes from the program folder.
    if (Sprachen.GetSize() > 0) {
        CurrentFlagge = BasisPfad + Sprachen[0] + "\\flagge.bmp";
        CurrentSprache = Sprachen[0];
    } else {
        CurrentSprache = "German";
        CurrentFlagge = CurrentPfad + "flagge.bmp";
    }
    SetNumericLocale(CurrentSprache);
    LoadLanguageModule();
    // The base manager loads string modules. CDirekteUebersetzungResourceManager answers false, so
    // it never does.
    if (TesteAufResFile())
        LoadStringModules();
}

void CResourceManager::LoadLanguageModule() {
    // Languages are tried in list order, and the first module that loads and initialises wins. If
    // none does, no language module is set.
    for (INT_PTR i = 0; i < Sprachen.GetSize(); ++i) {
        const CString path = BasisPfad + Sprachen[i] + "\\" + m_strModuleName + kModuleSuffix;
        HINSTANCE module = LoadLibraryA(path);
        if (module == nullptr)
            continue;
        if (!AfxInitExtensionModule(m_ShadowExtension, module)) {
            FreeLibrary(module);
            continue;
        }
        // An initialised record keeps its old module: the new one is set here.
        m_ShadowExtension.hModule = module;
        m_ShadowExtension.hResource = module;
        // The shadow chain entry is created once and afterwards pointed at the newly loaded
        // module.
        if (m_pShadowLibrary == nullptr) {
            m_pShadowLibrary = new CDynLinkLibrary(m_ShadowExtension, FALSE);
        } else {
            m_pShadowLibrary->m_hModule = module;
            m_pShadowLibrary->m_hResource = module;
        }
        m_hLanguageModule = module;
        return;
    }
}

void CResourceManager::LoadStringModules() {
    // For the module name "libkrd" this is "libkrdRes.so". The base copy is read from CurrentPfad,
    // the language copies from BasisPfad plus the language folder.
    const CString fileName = m_strModuleName + "Res" + kModuleSuffix;
    m_hBaseStringModule = LoadLibraryExA(CurrentPfad + fileName, nullptr, kDataOnly);
    for (INT_PTR i = 0; i < Sprachen.GetSize() && m_hStringModule == nullptr; ++i)
        m_hStringModule =
            LoadLibraryExA(BasisPfad + Sprachen[i] + "\\" + fileName, nullptr, kDataOnly);
    // With no language string module, the base one serves as both. DoneShadowResources relies on
    // this to free it only once.
    if (m_hStringModule == nullptr)
        m_hStringModule = m_hBaseStringModule;
}

CString CResourceManager::Load(int id) {
    const krd::StringRead first =
        krd::ReadString(GetStringResourceInstance(), static_cast<UINT>(id));
    if (first.found && !first.text.IsEmpty())
        return first.text;
    if (m_hBaseStringModule != nullptr) {
        const krd::StringRead base = krd::ReadString(m_hBaseStringModule, static_cast<UINT>(id));
        if (base.found)
            return base.text;
    }
    if (first.found)
        return CString();
    CString missing;
    missing.Format("??ID:%d??", id);
    return missing;
}

// The result may be null, and ReadString then reads the program's executable.
HINSTANCE CResourceManager::GetStringResourceInstance() {
    return m_hStringModule;
}

bool CResourceManager::TesteAufResFile() {
    return true;
}

void CResourceManager::GetCurrentLoadedResourceManager(
    CArray<CResourceManager*, CResourceManager*>& managers) {
    // The managers are appended to the caller's array, which is not cleared first.
    for (CResourceManager* manager : krd::ResourceManagers().Snapshot())
        managers.Add(manager);
}

IMPLEMENT_DYNAMIC(CDirekteUebersetzungResourceManager, CResourceManager)

CDirekteUebersetzungResourceManager::CDirekteUebersetzungResourceManager()
    : CResourceManager(CString()) {}

// Strings are looked up in the string module, then the language module, and the own module last.
HINSTANCE CDirekteUebersetzungResourceManager::GetStringResourceInstance() {
    if (m_hStringModule != nullptr)
        return m_hStringModule;
    if (m_hLanguageModule != nullptr)
        return m_hLanguageModule;
    return m_hOwnModule;
}

bool CDirekteUebersetzungResourceManager::TesteAufResFile() {
    return false;
}

// A null module stays null. A module without a manager, or whose manager has no language module,
// maps to itself.
HINSTANCE TranslateInstanceToLangDLLSofernVorhanden(HINSTANCE module) {
    if (module == nullptr)
        return nullptr;
    for (const CResourceManager* manager : krd::ResourceManagers().Snapshot()) {
        if (manager->m_hOwnModule == module)
            return manager->m_hLanguageModule != nullptr ? manager->m_hLanguageModule : module;
    }
    return module;
}

CString GetKRDResourceString(UINT id, HINSTANCE module) {
    CString text;
    text.LoadString(module, id);
    return text;
}

int _LoadDLLString(HINSTANCE module, UINT id, char* buffer, int size) {
    // A null buffer or a size of zero or less returns 0 and leaves the buffer untouched.
    if (buffer == nullptr || size <= 0)
        return 0;
    int length = 0;
    // A null module reads through the framework's resource chain. Any other module is first
    // checked for the string block, id/16+1, which is block 127 for id 2017.
    if (module == nullptr)
        length = AfxLoadString(id, buffer, static_cast<UINT>(size));
    else if (FindResourceA(module, MAKEINTRESOURCEA(id / 16 + 1), RT_STRING) != nullptr)
        length = LoadStringA(module, id, buffer, size);
    // A failed load leaves an empty string, so callers never read stale bytes.
    if (length == 0)
        buffer[0] = '\0';
    return length;
}
