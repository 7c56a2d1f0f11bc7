// CAktuellerDruckerNameCache.cpp: the name of the application's current printer, read again
// only when its device blocks change.
#include <krd/core/app/CZUVAzuzBaseWinApp.h>
#include <krd/platform/system/GlobalMemory.h>
#include <krd/platform/ui/PrintDialog.h>

CString CAktuellerDruckerNameCache::GetCurrentPrinterName() {
    // The handles are compared, not their contents. The name is read again only when the
    // application replaces either block; ResetNow forces a new read by clearing the stored
    // handles.
    if (m_hDevMode == m_App->m_hDevMode && m_hDevNames == m_App->m_hDevNames)
        return m_strPrinterName;
    m_hDevMode = m_App->m_hDevMode;
    m_hDevNames = m_App->m_hDevNames;
    m_strPrinterName.Empty();
    // Without both blocks the name stays empty.
    if (m_hDevMode == nullptr || m_hDevNames == nullptr)
        return m_strPrinterName;
    if (const auto* names = static_cast<const DEVNAMES*>(GlobalLock(m_hDevNames))) {
        // The device name starts wDeviceOffset bytes after the beginning of the locked DEVNAMES
        // block.
        m_strPrinterName = reinterpret_cast<const char*>(names) + names->wDeviceOffset;
        GlobalUnlock(m_hDevNames);
    }
    return m_strPrinterName;
}

void CAktuellerDruckerNameCache::ResetNow() {
    m_hDevMode = nullptr;
    m_hDevNames = nullptr;
}
