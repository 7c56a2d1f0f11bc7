// CHtmlBodyHelper.h: the check that a mail with an HTML body can be sent here.
#pragma once

#include <krd/platform/base/CString.h>

/// Made while the mail dialog starts with an HTML body: the Outlook interop program
/// "\KR_Installer\SendMailOutlookInterop.exe" on the current drive must exist and the COM class
/// "Outlook.Application" must be creatable. Check() shows the first failure in a message box.
class KRD_API CHtmlBodyHelper {
public:
    CHtmlBodyHelper();
    /// True when both prerequisites are there.
    bool Check();
    /// The interop program's path.
    const CString& GetInteropProgramm() const { return m_strInteropProgramm; }

private:
    CString m_strInteropProgramm;
};
