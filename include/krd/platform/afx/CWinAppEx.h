// CWinAppEx.h: the feature pack's application: its managers, settings below the application's
// registry section, and the saved state of its frames.
#pragma once

#include <krd/platform/afx/CFeaturePackManagers.h>
#include <krd/platform/afx/CTooltipManager.h>
#include <krd/platform/afx/CWinApp.h>

#include <memory>

class CFrameImpl;

class KRD_API CWinAppEx : public CWinApp {
    DECLARE_DYNAMIC(CWinAppEx)
public:
    /// resourceSmartUpdate: toolbars and menus follow changed resources of a new version.
    explicit CWinAppEx(BOOL resourceSmartUpdate = FALSE);
    ~CWinAppEx() override;

    BOOL InitContextMenuManager();
    BOOL InitKeyboardManager();
    BOOL InitMouseManager();
    BOOL InitShellManager();
    BOOL InitTooltipManager();
    CContextMenuManager* GetContextMenuManager() const { return m_contextMenus.get(); }
    CKeyboardManager* GetKeyboardManager() const { return m_keyboard.get(); }
    CMouseManager* GetMouseManager() const { return m_mouse.get(); }
    CShellManager* GetShellManager() const { return m_shell.get(); }
    CTooltipManager* GetTooltipManager() const { return m_tooltips.get(); }

    /// The section of the settings below the application's key ("Workspace" at first).
    LPCSTR SetRegistryBase(LPCSTR base = nullptr);
    LPCSTR GetRegistryBase() const { return m_strRegSection; }
    /// The full section for a sub-section: the registry base, "\" and the sub-section.
    CString GetRegSectionPath(LPCSTR subSection = "") const;

    // Settings in the registry base (GetSection...: in a sub-section of it).
    int GetInt(LPCSTR entry, int defaultValue = 0);
    BOOL WriteInt(LPCSTR entry, int value);
    CString GetString(LPCSTR entry, LPCSTR defaultValue = "");
    BOOL WriteString(LPCSTR entry, LPCSTR value);
    int GetSectionInt(LPCSTR subSection, LPCSTR entry, int defaultValue = 0);
    BOOL WriteSectionInt(LPCSTR subSection, LPCSTR entry, int value);
    CString GetSectionString(LPCSTR subSection, LPCSTR entry, LPCSTR defaultValue = "");
    BOOL WriteSectionString(LPCSTR subSection, LPCSTR entry, LPCSTR value);

    /// Loads and saves the state of the main frame (its placement) in the settings.
    virtual BOOL LoadState(LPCSTR section = nullptr, CFrameImpl* frame = nullptr);
    virtual BOOL SaveState(LPCSTR section = nullptr, CFrameImpl* frame = nullptr);

    int ExitInstance() override;

    BOOL m_bResourceSmartUpdate;
    /// Whether the frames save their state (SaveState) when they close.
    BOOL m_bSaveState = TRUE;

protected:
    CString m_strRegSection = "Workspace";

private:
    std::unique_ptr<CContextMenuManager> m_contextMenus;
    std::unique_ptr<CKeyboardManager> m_keyboard;
    std::unique_ptr<CMouseManager> m_mouse;
    std::unique_ptr<CShellManager> m_shell;
    std::unique_ptr<CTooltipManager> m_tooltips;
};

/// Switches the control container support on; the family's programs contain no such controls,
/// so there is nothing to switch. Returns at once.
KRD_API void AfxEnableControlContainer();

/// The common controls' classes: the station has them all from the start. TRUE.
struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
KRD_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
