// Fehlerprotokolle.cpp: the protocol folder, the time-ordered list of its protocols, and the
// clean-up that keeps the newest ones.
#include <krd/diagnostics/CTraceDateinamen.h>

#include <krd/platform/system/FileFind.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/system/ShellFolders.h>
#include <krd/settings/UserFolders.h>

#include <tuple>

namespace {

auto Zeitschluessel(const SYSTEMTIME& t) {
    return std::make_tuple(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
                           t.wMilliseconds);
}

} // namespace

CTraceDateinamenArray::CTraceDateinamenArray() = default;

CTraceDateinamenArray::~CTraceDateinamenArray() {
    Clear(0);
}

void CTraceDateinamenArray::Clear(int from) {
    if (from < 0 || from > GetSize())
        AfxThrowInvalidArgException();
    for (INT_PTR i = from; i < GetSize(); ++i)
        delete GetAt(i);
    SetSize(from);
}

void CTraceDateinamenArray::DeleteAndRemoveFirstFehlerprotokoll() {
    if (IsEmpty())
        return;
    CTraceDateinamen* oldest = GetAt(0);
    oldest->DeleteFehlerprotokoll();
    RemoveAt(0);
    delete oldest;
}

CString GetStackTraceDateinamenEnde() {
    return "_mini.dmp";
}

CString GetPathFehlerprotokoll() {
    // The documents folder is created when the account has none yet (Windows always has one).
    // Without any, the protocols go below the Windows folder, as the settings file does, and
    // never into whatever folder happens to be current.
    CString documents = GetSpecialFolder(CSIDL_PERSONAL | CSIDL_FLAG_CREATE);
    if (documents.IsEmpty())
        documents = GetSpecialFolder_Privat();
    const CString company = documents + "Korvalis\\";
    const CString folder = company + "Fehlerprotokolle\\";
    CreateDirectoryA(company, nullptr); // failures show in the searches and writes that follow
    CreateDirectoryA(folder, nullptr);
    return folder;
}

void SortAppend(CTraceDateinamenArray& protocols, CTraceDateinamen* record) {
    const auto key = Zeitschluessel(record->m_Zeit);
    for (INT_PTR i = 0; i < protocols.GetSize(); ++i) {
        if (Zeitschluessel(protocols[i]->m_Zeit) > key) {
            protocols.InsertAt(i, record);
            return;
        }
    }
    protocols.Add(record);
}

void GetFehlerprotokolle(CTraceDateinamenArray& protocols) {
    GetFehlerprotokolle(GetPathFehlerprotokoll(), protocols);
}

void GetFehlerprotokolle(const CString& folder, CTraceDateinamenArray& protocols) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA(folder + "*" + GetStackTraceDateinamenEnde(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        auto* record = new CTraceDateinamen();
        if (record->InitFromMiniDmpFileName(folder + entry.cFileName))
            SortAppend(protocols, record);
        else
            delete record;
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

void BehalteNeuesteFehlerprotokolle(int keep) {
    CTraceDateinamenArray protocols;
    GetFehlerprotokolle(protocols);
    while (protocols.GetSize() > keep)
        protocols.DeleteAndRemoveFirstFehlerprotokoll();
}
