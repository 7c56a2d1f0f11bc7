// CWinAppEx.cpp: the feature pack's application: managers, workspace settings, saved state.
#include <krd/platform/afx/CWinAppEx.h>

#include <krd/platform/afx/CWnd.h>

IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

CWinAppEx::CWinAppEx(BOOL resourceSmartUpdate) : m_bResourceSmartUpdate(resourceSmartUpdate) {}

CWinAppEx::~CWinAppEx() = default;

// Each Init call makes its manager only once; later calls keep the existing one and still return
// TRUE.
BOOL CWinAppEx::InitContextMenuManager() {
    if (!m_contextMenus)
        m_contextMenus = std::make_unique<CContextMenuManager>();
    return TRUE;
}

BOOL CWinAppEx::InitKeyboardManager() {
    if (!m_keyboard)
        m_keyboard = std::make_unique<CKeyboardManager>();
    return TRUE;
}

BOOL CWinAppEx::InitMouseManager() {
    if (!m_mouse)
        m_mouse = std::make_unique<CMouseManager>();
    return TRUE;
}

BOOL CWinAppEx::InitShellManager() {
    if (!m_shell)
        m_shell = std::make_unique<CShellManager>();
    return TRUE;
}

BOOL CWinAppEx::InitTooltipManager() {
    if (!m_tooltips)
        m_tooltips = std::make_unique<CTooltipManager>();
    return TRUE;
}

LPCSTR CWinAppEx::SetRegistryBase(LPCSTR base) {
    // A null or empty base falls back to "Workspace".
    m_strRegSection = base != nullptr && *base != '\0' ? CString(base) : CString("Workspace");
    return m_strRegSection;
}

// Example: base "Workspace" and sub-section "WindowPlacement" give "Workspace\WindowPlacement"; a
// null or empty sub-section gives the base alone.
CString CWinAppEx::GetRegSectionPath(LPCSTR subSection) const {
    CString path = m_strRegSection;
    if (subSection != nullptr && *subSection != '\0')
        path += CString("\\") + subSection;
    return path;
}

// Entries without a sub-section sit directly in the base section.
int CWinAppEx::GetInt(LPCSTR entry, int defaultValue) {
    return GetSectionInt("", entry, defaultValue);
}

BOOL CWinAppEx::WriteInt(LPCSTR entry, int value) {
    return WriteSectionInt("", entry, value);
}

CString CWinAppEx::GetString(LPCSTR entry, LPCSTR defaultValue) {
    return GetSectionString("", entry, defaultValue);
}

BOOL CWinAppEx::WriteString(LPCSTR entry, LPCSTR value) {
    return WriteSectionString("", entry, value);
}

int CWinAppEx::GetSectionInt(LPCSTR subSection, LPCSTR entry, int defaultValue) {
    return static_cast<int>(GetProfileInt(GetRegSectionPath(subSection), entry, defaultValue));
}

BOOL CWinAppEx::WriteSectionInt(LPCSTR subSection, LPCSTR entry, int value) {
    return WriteProfileInt(GetRegSectionPath(subSection), entry, value);
}

CString CWinAppEx::GetSectionString(LPCSTR subSection, LPCSTR entry, LPCSTR defaultValue) {
    return GetProfileString(GetRegSectionPath(subSection), entry, defaultValue);
}

BOOL CWinAppEx::WriteSectionString(LPCSTR subSection, LPCSTR entry, LPCSTR value) {
    return WriteProfileString(GetRegSectionPath(subSection), entry, value);
}

BOOL CWinAppEx::LoadState(LPCSTR section, CFrameImpl*) {
    if (m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr)
        return FALSE;
    const CString sub = section != nullptr ? CString(section) : CString("WindowPlacement");
    // INT32_MIN stands for "no Left stored", that is, no placement was ever saved.
    const int left = GetSectionInt(sub, "Left", INT32_MIN);
    if (left == INT32_MIN)
        return FALSE;
    const int top = GetSectionInt(sub, "Top", 0);
    // With Right or Bottom missing, the default makes width or height 0, which the next check
    // rejects.
    const int right = GetSectionInt(sub, "Right", left);
    const int bottom = GetSectionInt(sub, "Bottom", top);
    if (right <= left || bottom <= top)
        return FALSE;
    // The normal rectangle is set first, so a window restored from maximized goes back to that
    // size.
    m_pMainWnd->MoveWindow(left, top, right - left, bottom - top, TRUE);
    if (GetSectionInt(sub, "Maximized", 0) != 0)
        m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    return TRUE;
}

BOOL CWinAppEx::SaveState(LPCSTR section, CFrameImpl*) {
    // A minimized window is not saved, because its rectangle is not its normal position.
    if (m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr || m_pMainWnd->IsIconic())
        return FALSE;
    const CString sub = section != nullptr ? CString(section) : CString("WindowPlacement");
    CRect rect;
    m_pMainWnd->GetWindowRect(&rect);
    // The writes stop at the first failure, and the result is FALSE.
    return WriteSectionInt(sub, "Left", rect.left) && WriteSectionInt(sub, "Top", rect.top) &&
           WriteSectionInt(sub, "Right", rect.right) &&
           WriteSectionInt(sub, "Bottom", rect.bottom) &&
           WriteSectionInt(sub, "Maximized", m_pMainWnd->IsZoomed() ? 1 : 0);
}

int CWinAppEx::ExitInstance() {
    // These two managers are released before the base class writes the recent file list; the
    // others live until the application is destroyed.
    m_contextMenus.reset();
    m_tooltips.reset();
    return CWinApp::ExitInstance();
}

void AfxEnableControlContainer() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    // Only the structure size is checked; no control classes are registered.
    return init != nullptr && init->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
