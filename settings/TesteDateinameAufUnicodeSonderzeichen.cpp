// TesteDateinameAufUnicodeSonderzeichen.cpp: the interactive check whether a chosen file's name
// can be used through the 8-bit file functions of the programs.
#include <krd/settings/TextUtilities.h>

#include <krd/platform/afx/CWinApp.h>
#include <krd/platform/afx/CWnd.h>
#include <krd/platform/base/CodePages.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/ui/FileDialog.h>
#include <krd/platform/ui/MessageBox.h>

namespace {

constexpr const char* kFoundByBothNames = "Die gew\xE4hlte Datei ist OK und wird mit ihrem "
                                          "UNICODE-Dateinamen und ANSI-Dateinamen gefunden.";
constexpr const char* kFoundOnlyByUnicodeName =
    "Die gew\xE4hlte Datei enth\xE4lt im Dateinamen UNICODE-Zeichen die nicht mit ANSI-Zeichen "
    "kompatibel sind.\nDiese Datei ist erst nach Umbenennung in KR verwendbar.\nTipp: verwenden "
    "Sie keinerlei Sonderzeichen, nicht einmal Umlaute.\nTypische Probleme sind z.B. deutsche "
    "Umlaute wie ein \xFC dass teilw. als \"\xFC\" zu sehen ist, manchmal aber als die zwei "
    "Zeichen \"u\xA8\".";
constexpr const char* kNotFound =
    "Die gew\xE4hlte Datei auch mit dem UNICODE-Dateiname nicht gefunden.";

/// The name in the system code page, as the 8-bit file functions get it.
CString AnsiName(const WCHAR* name) {
    // With -1 the count includes the terminating NUL, so 1 means an empty name and yields an empty
    // text.
    const int needed = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 1)
        return CString();
    CString ansi;
    // ReleaseBuffer without a length takes the text up to its NUL.
    char* buffer = ansi.GetBuffer(needed);
    WideCharToMultiByte(CP_ACP, 0, name, -1, buffer, needed, nullptr, nullptr);
    ansi.ReleaseBuffer();
    return ansi;
}

} // namespace

void TesteDateinameAufUnicodeSonderzeichen() {
    WCHAR name[MAX_PATH] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    // Without a main window the dialog has no owner.
    CWnd* mainWindow = AfxGetMainWnd();
    dialog.hwndOwner = mainWindow != nullptr ? mainWindow->GetSafeHwnd() : nullptr;
    dialog.lpstrFile = name;
    dialog.nMaxFile = MAX_PATH;
    // The dialog accepts only an existing file in an existing folder.
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (!GetOpenFileNameW(&dialog))
        return;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // kNotFound stays only if even the UTF-16 name cannot be found.
    const char* verdict = kNotFound;
    // The file is looked up twice: by its UTF-16 name, and by that name converted to the system
    // code page. The conversion replaces characters the code page lacks, so the second lookup then
    // fails and the user is told to rename the file.
    if (GetFileAttributesExW(name, GetFileExInfoStandard, &data))
        verdict = GetFileAttributesExA(AnsiName(name).GetString(), GetFileExInfoStandard, &data)
                      ? kFoundByBothNames
                      : kFoundOnlyByUnicodeName;
    AfxMessageBox(verdict, MB_ICONINFORMATION);
}
