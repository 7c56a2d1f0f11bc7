// TempFileFailureTrace.cpp: where the temporary-file functions write their failures.
#include "settings/TempFileFailureTrace.h"

#include <krd/platform/system/CStdioFile.h>
#include <krd/settings/PathTexts.h>
#include <krd/settings/UserFolders.h>

namespace krd {

void AppendTempFileFailureTrace(const CString& text) {
    const CString documents = Help_GetSpecialFolder_Privat();
    const CString name =
        (documents.IsEmpty() ? GetWindowsDrive() : documents) + "GetTempFileName.Fehler.txt";
    try {
        CStdioFile file;
        if (!file.Open(name, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite))
            return;
        file.SeekToEnd();
        file.WriteString(text);
        file.Close();
    } catch (CException* e) {
        e->Delete(); // a diagnostic write never fails the caller
    }
}

} // namespace krd
