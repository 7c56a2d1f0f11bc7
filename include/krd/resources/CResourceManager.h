// CResourceManager.h: a module's resource manager: its language module, string modules and its
// entries in the framework's resource chain; the library's own manager.
#pragma once

#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/base.h>

/// The language module of the first manager that owns the module, or the module itself when
/// that manager has none or no manager owns it; null stays null.
KRD_API HINSTANCE TranslateInstanceToLangDLLSofernVorhanden(HINSTANCE module);

/// Makes a module's resources come from the chosen language. German is built into the module;
/// every other language has a folder below the language base folder (BasisPfad) with the
/// module's language module (module name + ".so", registered ahead of the module in the
/// resource chain) and its string module (module name + "Res.so", read as data). The German
/// strings of a module that keeps them apart lie in the program folder (module name +
/// "Res.so"). The module name is the module's file name without folder and library suffix
/// ("libkrd" for libkrd.so.1).
///
/// Every manager is listed process-wide from its construction to its destruction.
class KRD_API CResourceManager : public CObject {
    DECLARE_DYNAMIC(CResourceManager)
public:
    explicit CResourceManager(CString name);
    ~CResourceManager() override;

    /// The module's entry notification: stores the module; on process attach links it into
    /// the chain and loads the language's modules, on process detach undoes both. Returns 1.
    int DllMain(HINSTANCE module, unsigned long reason, void* reserved);
    /// Takes the module name from the module's file, initialises the module as extension
    /// module and puts it into the chain; 0 when the framework refuses the module.
    int CreateResources();
    int CreateShadowResources();
    /// Takes the module out of the chain (the framework deletes its entry).
    int DoneResources();
    /// Takes the language module out of the chain and frees the language, string and base
    /// string modules.
    int DoneShadowResources();
    /// Loads the modules of the first language of Sprachen that has them (see the class).
    void LadeShadowResourcen();

    /// The string with that id: from GetStringResourceInstance, else from the base string
    /// module, else "??ID:<id>??".
    CString Load(int id);

    /// The module whose strings Load reads first.
    virtual HINSTANCE GetStringResourceInstance();
    /// True: the manager uses string modules.
    virtual bool TesteAufResFile();

    /// Appends every manager of the process, in the order of their construction.
    static void
    GetCurrentLoadedResourceManager(CArray<CResourceManager*, CResourceManager*>& managers);

protected:
    HINSTANCE m_hLanguageModule = nullptr;
    HINSTANCE m_hStringModule = nullptr;
    HINSTANCE m_hOwnModule = nullptr;
    HINSTANCE m_hBaseStringModule = nullptr;
    AFX_EXTENSION_MODULE m_ShadowExtension;
    AFX_EXTENSION_MODULE m_OwnExtension;
    CDynLinkLibrary* m_pShadowLibrary = nullptr;
    CDynLinkLibrary* m_pOwnLibrary = nullptr; // owned by the framework
    CString m_strName;
    CString m_strModuleName;

private:
    friend HINSTANCE TranslateInstanceToLangDLLSofernVorhanden(HINSTANCE module);
    void LoadLanguageModule();
    void LoadStringModules();
};

/// For modules whose language module carries the strings too: no string modules; strings come
/// from the string module, else the language module, else the module itself.
class KRD_API CDirekteUebersetzungResourceManager : public CResourceManager {
    DECLARE_DYNAMIC(CDirekteUebersetzungResourceManager)
public:
    CDirekteUebersetzungResourceManager();

    HINSTANCE GetStringResourceInstance() override;
    bool TesteAufResFile() override;
};

/// The library's own manager; the library's entry notification passes its notifications on.
KRD_API extern CDirekteUebersetzungResourceManager ResourceManagerKRD;

/// The string with that id of the module's string table; the empty text when it has none.
KRD_API CString GetKRDResourceString(UINT id, HINSTANCE module);

/// With a module: the string (at most size - 1 characters) when the module has the string
/// block of the id, else 0; without a module: the string found through the resource chain.
/// The buffer holds the empty text when the result is 0.
KRD_API int _LoadDLLString(HINSTANCE module, UINT id, char* buffer, int size);
