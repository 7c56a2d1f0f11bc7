// CWinApp.h: the application object: the program's start (InitApplication, InitInstance, Run,
// ExitInstance), its profile settings in the registry store or an INI file, the recent-file list
// and the printer the program prints on.
#pragma once

#include <krd/platform/afx/AfxRes.h>
#include <krd/platform/afx/CWinThread.h>
#include <krd/platform/base/CString.h>
#include <krd/platform/system/Registry.h>

class CDocManager;
class CRecentFileList;
class CWnd;
struct tagPDA;
typedef tagPDA PRINTDLGA;

/// The one application object of a program, made as a global object of the program (or in
/// main before AfxWinMain). Its thread is the program's main thread.
class KRD_API CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    /// The application's name (the constructor's argument, else the string AFX_IDS_APP_TITLE
    /// of the program, else the program's file title).
    LPCSTR m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    /// The program's file name without folder and extension.
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszHelpFilePath = nullptr;
    /// With a registry key: the key below "Software\<registry key>" that holds the settings;
    /// without: the INI file that holds them ("<exe name>.INI" in the Windows folder).
    LPCSTR m_pszProfileName = nullptr;
    /// Null until SetRegistryKey: the settings then live in the registry store.
    LPCSTR m_pszRegistryKey = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;
    /// The printer of the program: the device-mode (DEVMODEA) and device-names (DEVNAMES)
    /// blocks of the printer chosen in the print setup, null until a printer is known.
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;
    /// The program's documents (the document templates come with their frames).
    CDocManager* m_pDocManager = nullptr;

    // The program's start and end, in the order AfxWinMain calls them.
    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    /// Without a main window the program ends at once; else the thread's message loop.
    int Run() override;
    BOOL OnIdle(LONG count) override;
    int ExitInstance() override;

    /// Asks every document with changes whether to save it; FALSE when the user cancelled.
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);
    /// Hides the main window (the program goes on in the background).
    void HideApplication();

    // Settings.
    /// Keeps the settings below HKEY_CURRENT_USER\Software\<key>\<profile name> (the profile
    /// name becomes the application name).
    void SetRegistryKey(LPCSTR registryKey);
    void SetRegistryKey(UINT registryKeyId);
    /// The key of the application's settings (created when missing); the caller closes it.
    HKEY GetAppRegistryKey();
    /// The key of one section of the settings (created when missing); the caller closes it.
    HKEY GetSectionKey(LPCSTR section);
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    /// A null value removes the entry, a null entry the whole section.
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    /// Binary values (REG_BINARY; hexadecimal text in an INI file). The caller frees *data
    /// with delete[].
    BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, LPBYTE* data, UINT* bytes);
    BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, LPBYTE data, UINT bytes);
    /// Makes the recent-file list (maxMRU entries, read from the settings).
    void LoadStdProfileSettings(UINT maxMRU = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(LPCSTR pathName);

    // The printer.
    /// Fills the print dialog's blocks with the program's printer (the system's default
    /// printer at first); FALSE when the machine has no printer.
    BOOL GetPrinterDeviceDefaults(PRINTDLGA* printDialog);
    /// Lets the user choose printer, paper and orientation (the print-setup dialog) and keeps
    /// the choice in m_hDevMode and m_hDevNames.
    void OnFilePrintSetup();
    /// Asks the system for its default printer when the program has none yet.
    void UpdatePrinterSelection(BOOL forceDefaults);
    void SelectPrinter(HANDLE devNames, HANDLE devMode, BOOL freeOld = TRUE);

    /// AfxMessageBox's box: owner the main window (when enabled), caption the application name.
    virtual int DoMessageBox(LPCSTR prompt, UINT type, UINT promptId);

    /// Sets the handles of the running program (AfxWinMain calls it).
    void SetCurrentHandles(HINSTANCE instance, LPSTR commandLine, int showCommand);

protected:
    void OnAppExit();
    void OnFileMRU(UINT id);
    void OnUpdateRecentFileMenu(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()
};

/// The application object (null before it is made and after it is destroyed).
KRD_API CWinApp* AfxGetApp();
/// The calling thread's main window (its active one while set), for the main thread that of the
/// application.
KRD_API CWnd* AfxGetMainWnd();
/// A message box of the application (CWinApp::DoMessageBox).
KRD_API int AfxMessageBox(LPCSTR text, UINT type = 0, UINT helpId = 0);
/// The same with the text of a string resource.
KRD_API int AfxMessageBox(UINT textId, UINT type = 0, UINT helpId = static_cast<UINT>(-1));

/// Runs the application object of the program: InitApplication, InitInstance, Run and the
/// end; returns the program's exit code (-1 when the start failed).
KRD_API int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
/// Sets the application's handles; FALSE when the framework cannot start.
KRD_API BOOL AfxWinInit(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

namespace krd::afx {
/// A program's main() with the application object: the command line from argv (without the
/// program itself, arguments with blanks quoted), then AfxWinMain.
KRD_API int RunApplication(int argc, char** argv);
} // namespace krd::afx
