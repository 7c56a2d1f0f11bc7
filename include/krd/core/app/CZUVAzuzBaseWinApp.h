// CZUVAzuzBaseWinApp.h: the application base of the family's programs: the fixed start-up and
// shutdown order, the hook lists of the application, the printer-name cache and the repair of
// invalid-argument exceptions.
#pragma once

#include <krd/core/CallbackArrays.h>
#include <krd/platform/afx/CMFCToolTipCtrl.h>
#include <krd/platform/afx/CWinAppEx.h>

#include <functional>
#include <memory>

class CZUVAzuzBaseWinApp;

/// The name of the program's current printer, read from the application's device blocks and
/// kept while those blocks stay the same.
class KRD_API CAktuellerDruckerNameCache {
public:
    explicit CAktuellerDruckerNameCache(CZUVAzuzBaseWinApp& app) : m_App(&app) {}

    /// The device name of the application's current printer, empty without one.
    CString GetCurrentPrinterName();
    /// Forgets the blocks, so that the next call reads the name again.
    void ResetNow();

private:
    CZUVAzuzBaseWinApp* m_App;
    CString m_strPrinterName;
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;
};

/// The tooltip of the family's programs: a description that the label already shows is not
/// shown a second time below it.
class KRD_API CZUVAzuzBaseToolTipCtrl : public CMFCToolTipCtrl {
    DECLARE_DYNCREATE(CZUVAzuzBaseToolTipCtrl)
public:
    CSize OnDrawLabel(CDC* dc, CRect rect, BOOL calcOnly) override;
};

/// The application object every program of the family derives from.
class KRD_API CZUVAzuzBaseWinApp : public CWinAppEx {
    DECLARE_DYNAMIC(CZUVAzuzBaseWinApp)
public:
    CZUVAzuzBaseWinApp();
    ~CZUVAzuzBaseWinApp() override;

    /// True from the start of ExitInstance on, for the rest of the process.
    static bool m_bInnerhalbExitInstance;

    BOOL InitInstance() override;
    int Run() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    int ExitInstance() override;
    LRESULT ProcessWndProcException(CException* e, const MSG* msg) override;
    void AddToRecentFileList(LPCSTR pathName) override;
    BOOL InitApplication() override;
    BOOL LoadState(LPCSTR section = nullptr, CFrameImpl* frame = nullptr) override;
    BOOL SaveState(LPCSTR section = nullptr, CFrameImpl* frame = nullptr) override;

    // Hooks for the programs, trivial here.
    virtual void InitializeCOM();
    virtual void InitAppStammdaten();
    virtual void StarteBackgroundThreads();
    virtual int UseAutoformatSeiteEinrichten();

    void Add_ExitInstance_Function(std::function<void()> function, void* key);
    void Remove_ExitInstance_Function(void* key);
    void Add_PrintSetupChanged_Function(std::function<void()> function, void* key,
                                        T_OnNotify_FunctionHelperArray_AddAction_Position position);
    void Remove_PrintSetupChanged_Function(void* key);
    void Add_ZUVAzuzBaseWinApp_PreTranslateMessage_Function(std::function<int(MSG*)> function,
                                                            void* key);
    void Remove_ZUVAzuzBaseWinApp_PreTranslateMessage_Function(void* key);
    /// Runs the exit list, then empties it.
    void Call_ExitInstance_FunctionArray();
    /// Runs the print-setup list, then forgets the cached printer name.
    void Call_PrintSetupChanged_Functions();
    bool ZUVAzuzBaseWinAppInitInstanceWurdeAufgerufen() const { return m_bInitInstanceAufgerufen; }
    CAktuellerDruckerNameCache& GetAktuellerDruckerNameCache() { return *m_pDruckerNameCache; }

    /// The name with the program's bitness appended (" (64 bit)").
    void SetAppName(const CString& name);
    /// Keeps the framework's settings below "Korvalis Programme\<profileName>".
    void InitPrivateMFCIniVerwaltung(const CString& profileName);

protected:
    afx_msg void OnFilePrintSetup();
    afx_msg void OnUpdateFilePrintSetup(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // Programs set the registry key through InitPrivateMFCIniVerwaltung only.
    void SetRegistryKey(LPCSTR registryKey) { CWinAppEx::SetRegistryKey(registryKey); }
    void SetRegistryKey(UINT registryKeyId) { CWinAppEx::SetRegistryKey(registryKeyId); }

    bool m_bInitInstanceAufgerufen = false;
    bool m_bInitAppStammdatenAufgerufen = false;
    COnNotify_FunctionArray m_ExitInstanceFunctions;
    COnNotify_FunctionArray m_PrintSetupChangedFunctions;
    COnPreTranslateMessage_FunctionArray m_PreTranslateMessageFunctions;
    std::unique_ptr<CAktuellerDruckerNameCache> m_pDruckerNameCache;
};

/// The application object of the program, or null.
KRD_API CZUVAzuzBaseWinApp* GetZUVAzuzBaseWinApp();
KRD_API bool ZUVAzuzBaseWinAppInitInstanceWurdeAufgerufen();

// The application's hook lists for callers without the object at hand; without an application
// object each does nothing (an add discards its function).
KRD_API void Add_WinApp_ExitInstance_Function(std::function<void()> function, void* key);
KRD_API void Remove_WinApp_ExitInstance_Function(void* key);
KRD_API void Add_WinApp_PrintSetupChanged_Function(std::function<void()> function, void* key);
KRD_API void AddFirst_WinApp_PrintSetupChanged_Function(std::function<void()> function, void* key);
KRD_API void Remove_WinApp_PrintSetupChanged_Function(void* key);
KRD_API void Call_WinApp_PrintSetupChanged_Functions();
KRD_API void Add_WinApp_PreTranslateMessage_Function(std::function<int(MSG*)> function, void* key);
KRD_API void Remove_WinApp_PreTranslateMessage_Function(void* key);

/// "64 bit" on this build ("%d bit" of the pointer width).
KRD_API CString GetPrgBitness();
/// The name with " (64 bit)" appended (unchanged when the bitness text is empty).
KRD_API CString AppendPrgBitnessToName(const CString& name);

/// The Windows user name, read once: the buffer (257 characters) and the length without the
/// terminating zero (0 when it could not be read).
KRD_API void InitUserName(char*& name, DWORD& length);
/// The user name, empty when it could not be read.
KRD_API CString GetUserNameA();

/// The frames' handling of WM_POWERBROADCAST: after a resume (PBT_APMRESUMEAUTOMATIC) a program
/// that runs from a network drive warns once and sets bShutDownPrg_After_PowerBroadCast (which
/// the crash handling consults). Returns TRUE.
KRD_API LRESULT OnHandlePowerBroadCast(UINT powerEvent);
