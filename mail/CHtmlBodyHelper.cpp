// CHtmlBodyHelper.cpp: the prerequisites of HTML mail.
#include <krd/mail/CHtmlBodyHelper.h>

#include <krd/platform/system/FileSystem.h>
#include <krd/platform/ui/MessageBox.h>

namespace {

/// Whether the COM class "Outlook.Application" can be created. There is no COM server
/// registry on this platform, so Outlook's automation is never there.
bool OutlookApplicationCreatable() {
    return false;
}

void StopBox(const CString& text) {
    MessageBoxA(nullptr, text, nullptr, MB_OK | MB_ICONSTOP);
}

} // namespace

CHtmlBodyHelper::CHtmlBodyHelper()
    : m_strInteropProgramm("\\KR_Installer\\SendMailOutlookInterop.exe") {}

bool CHtmlBodyHelper::Check() {
    if (GetFileAttributesA(m_strInteropProgramm) == INVALID_FILE_ATTRIBUTES) {
        StopBox("Datei " + m_strInteropProgramm +
                "\nexistiert nicht.\nF\xFCr Html-Body zwingend erforderlich.");
        return false;
    }
    if (!OutlookApplicationCreatable()) {
        StopBox("COM Outlook.Application ist nicht installiert.\nF\xFCr Html-Body zwingend "
                "erforderlich.");
        return false;
    }
    return true;
}
