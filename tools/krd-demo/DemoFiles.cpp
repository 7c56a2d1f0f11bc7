// DemoFiles.cpp: small file helpers of the demo: text lines of a file and the Linux form of a
// path on the root drive.
#include "DemoFiles.h"

#include <krd/platform/system/CStdioFile.h>
#include <krd/resources/MessageTexts.h>

bool ReadTextLines(const CString& path, CStringArray& lines, CString& error) {
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText)) {
        error = GetFehlermeldungText_DateiOeffnenLesen().GetFehlermeldungText_Datei(path);
        return false;
    }
    CString line;
    while (file.ReadString(line))
        lines.Add(line);
    return true;
}

CString LinuxPathOf(const CString& windowsPath) {
    if (windowsPath.Left(3).CompareNoCase("Z:\\") != 0)
        return CString();
    CString path = windowsPath.Mid(2);
    path.Replace('\\', '/');
    return path;
}
