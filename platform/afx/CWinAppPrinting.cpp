// CWinAppPrinting.cpp: the application's printer: the default printer at first, the one chosen in
// the print setup afterwards.
#include <krd/platform/afx/CWinApp.h>

#include <krd/platform/afx/CWnd.h>
#include <krd/platform/system/GlobalMemory.h>
#include <krd/platform/ui/PrintDialog.h>

void CWinApp::UpdatePrinterSelection(BOOL forceDefaults) {
    if (m_hDevNames != nullptr && !forceDefaults)
        return;
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.Flags = PD_RETURNDEFAULT;
    if (PrintDlgA(&dialog))
        SelectPrinter(dialog.hDevNames, dialog.hDevMode);
}

void CWinApp::SelectPrinter(HANDLE devNames, HANDLE devMode, BOOL freeOld) {
    if (freeOld) {
        if (m_hDevNames != nullptr && m_hDevNames != devNames)
            ::GlobalFree(m_hDevNames);
        if (m_hDevMode != nullptr && m_hDevMode != devMode)
            ::GlobalFree(m_hDevMode);
    }
    m_hDevNames = devNames;
    m_hDevMode = devMode;
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGA* printDialog) {
    UpdatePrinterSelection(FALSE);
    if (printDialog == nullptr || m_hDevNames == nullptr)
        return FALSE;
    printDialog->hDevNames = m_hDevNames;
    printDialog->hDevMode = m_hDevMode;
    return TRUE;
}

void CWinApp::OnFilePrintSetup() {
    UpdatePrinterSelection(FALSE);
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.Flags = PD_PRINTSETUP;
    dialog.hwndOwner = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
    dialog.hDevNames = m_hDevNames;
    dialog.hDevMode = m_hDevMode;
    // The dialog frees the blocks it replaces (a cancelled one keeps them): either way the
    // application holds what the dialog holds afterwards.
    m_hDevNames = nullptr;
    m_hDevMode = nullptr;
    PrintDlgA(&dialog);
    SelectPrinter(dialog.hDevNames, dialog.hDevMode, FALSE);
}
