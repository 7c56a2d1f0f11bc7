// FileOpenMessages.cpp: the German texts for files that cannot be opened.
#include "archive/FileOpenMessages.h"

namespace krd::archive {

CString FileOpenErrorText(OpenPurpose purpose, const CString& path) {
    // The same wording as the library's message texts for these two cases.
    const char* action = purpose == OpenPurpose::Reading ? "Lesen" : "Schreiben";
    CString text;
    text.Format("Die Datei\n%s\nkann nicht zum %s ge\xF6"
                "ffnet werden.",
                path.GetString(), action);
    return text;
}

} // namespace krd::archive
