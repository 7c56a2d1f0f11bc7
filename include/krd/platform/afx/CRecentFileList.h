// CRecentFileList.h: the list of the files a program opened last, kept in its settings.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/KrdApi.h>

#include <vector>

class CCmdUI;

/// The most recently used files, newest first, at most a fixed number; the same file (paths
/// compared without regard to case) is listed once.
class KRD_API CRecentFileList {
public:
    /// start: the command id of the first entry's menu item; section and entryFormat ("File%d")
    /// name where the list is kept in the application's settings.
    CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size,
                    int maxDisplayLength = 260);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_nSize; }
    /// The entry (the empty text past the end of the list).
    CString& operator[](int index);
    /// Puts the file first (moved there when it is listed already; the oldest drops out).
    virtual void Add(LPCSTR pathName);
    virtual void Remove(int index);
    /// How many entries are filled.
    int GetCount() const;
    virtual void ReadList();
    virtual void WriteList();
    /// The menu text of an entry: "&1 name" with the file name, the folder shortened.
    virtual BOOL GetDisplayName(CString& name, int index, LPCSTR currentDirectory,
                                int currentDirectoryLength, BOOL atLeastName = TRUE) const;
    /// Puts the entries into the menu at the command's item (ids start, start + 1, ...).
    virtual void UpdateMenu(CCmdUI* cmdUI);

    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    int m_nMaxDisplayLength;
    CString m_strOriginal;

private:
    int m_nSize;
    std::vector<CString> m_files;
};
