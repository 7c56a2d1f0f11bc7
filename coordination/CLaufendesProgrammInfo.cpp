// CLaufendesProgrammInfo.cpp: the list of running programs, one element per program name.
#include <krd/coordination/LaufendeProgramme.h>

#include <algorithm>
#include <utility>

namespace {

/// The file title of a path: the name without folder and extension.
CString FileTitleOf(const CString& path) {
    // Takes whichever separator comes last. When there is none, -1 + 1 = 0 keeps the whole text.
    // "C:\Prog\Dach.exe" becomes "Dach".
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    CString name = path.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    // dot > 0 keeps a leading dot, so ".profile" stays as it is.
    return dot > 0 ? name.Left(dot) : name;
}

} // namespace

CLaufendesProgrammInfo::CLaufendesProgrammInfo(CString name, HWND window)
    : m_ProgrammName(std::move(name)) {
    m_Fenster.Add(window);
}

CLaufendesProgrammInfo::CLaufendesProgrammInfo(const CLaufendesProgrammInfo& other)
    : m_ProgrammName(other.m_ProgrammName) {
    m_Fenster.Copy(other.m_Fenster);
}

CLaufendesProgrammInfo& CLaufendesProgrammInfo::operator=(const CLaufendesProgrammInfo& other) {
    if (this != &other) {
        m_ProgrammName = other.m_ProgrammName;
        m_Fenster.Copy(other.m_Fenster);
    }
    return *this;
}

// The comparison ignores case. The returned pointer points into the array and is no longer valid
// once Add grows the array.
CLaufendesProgrammInfo* CLaufendesProgrammInfoArray::Find(CString name) {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (ElementAt(i).m_ProgrammName.CompareNoCase(name) == 0)
            return &ElementAt(i);
    }
    return nullptr;
}

// Windows of the same program are grouped: two windows titled with paths to Dach.exe give one
// element holding both windows.
void CLaufendesProgrammInfoArray::AddInfo(CString windowText, HWND window) {
    const CString name = FileTitleOf(windowText);
    if (CLaufendesProgrammInfo* info = Find(name))
        info->m_Fenster.Add(window);
    else
        Add(CLaufendesProgrammInfo(name, window));
}

// Entries are joined with "\n" and no trailing newline. An empty list gives an empty text.
CString CLaufendesProgrammInfoArray::GetGefundeneProgrammeText() {
    CString text;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const CLaufendesProgrammInfo& info = ElementAt(i);
        CString line = info.m_ProgrammName;
        if (info.m_Fenster.GetSize() > 1)
            line.Format("%x x %s", static_cast<unsigned>(info.m_Fenster.GetSize()),
                        static_cast<const char*>(info.m_ProgrammName));
        if (i > 0)
            text += "\n";
        text += line;
    }
    return text;
}
