// CRecentFileList.cpp: the most recently used files, kept in the application's settings.
#include <krd/platform/afx/CRecentFileList.h>

#include <krd/platform/afx/CMenu.h>
#include <krd/platform/afx/CWinApp.h>

#include <algorithm>

// A negative size counts as zero; the vector always has m_nSize slots, with empty strings in the
// unused ones.
CRecentFileList::CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size,
                                 int maxDisplayLength)
    : m_nStart(start), m_strSectionName(section), m_strEntryFormat(entryFormat),
      m_nMaxDisplayLength(maxDisplayLength), m_nSize(std::max(size, 0)),
      m_files(static_cast<std::size_t>(std::max(size, 0))) {}

CString& CRecentFileList::operator[](int index) {
    static CString none;
    // An index out of range gets a shared static string, emptied on each such call, so text
    // written through one bad index does not show up on the next.
    if (index < 0 || index >= m_nSize) {
        none.Empty();
        return none;
    }
    return m_files[static_cast<std::size_t>(index)];
}

// Empty paths are ignored, and so is any path when the list has no slots.
void CRecentFileList::Add(LPCSTR pathName) {
    if (pathName == nullptr || *pathName == '\0' || m_nSize == 0)
        return;
    const CString path(pathName);
    // Paths compare without regard to case, so "C:\A.txt" and "c:\a.TXT" are one entry.
    auto found = std::find_if(m_files.begin(), m_files.end(),
                              [&](const CString& file) { return file.CompareNoCase(path) == 0; });
    // A path not in the list takes the last slot, whose entry drops out. Example: [a,b,c,d] plus b
    // gives [b,a,c,d]; plus e gives [e,a,b,c].
    if (found == m_files.end())
        found = m_files.end() - 1;
    // The entries before it move down one place; the new one goes first.
    std::move_backward(m_files.begin(), found, found + 1);
    m_files.front() = path;
}

void CRecentFileList::Remove(int index) {
    if (index < 0 || index >= m_nSize)
        return;
    // An empty slot is appended after the erase, so the vector keeps m_nSize slots and the later
    // entries each move up one.
    m_files.erase(m_files.begin() + index);
    m_files.emplace_back();
}

// Only filled slots count, so this can be less than m_nSize.
int CRecentFileList::GetCount() const {
    return static_cast<int>(std::count_if(m_files.begin(), m_files.end(),
                                          [](const CString& f) { return !f.IsEmpty(); }));
}

void CRecentFileList::ReadList() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        // Entry names count from 1: with the format "File%d", slot 0 is read from "File1".
        entry.Format(m_strEntryFormat, i + 1);
        m_files[static_cast<std::size_t>(i)] = app->GetProfileString(m_strSectionName, entry);
    }
}

void CRecentFileList::WriteList() {
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    // The section is written anew, so that entries dropped since are gone from it.
    app->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < m_nSize; ++i) {
        const CString& file = m_files[static_cast<std::size_t>(i)];
        // Empty slots write nothing, but a filled slot keeps its own number: slot 2 goes to
        // "File3" even when slot 1 is empty.
        if (file.IsEmpty())
            continue;
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        app->WriteProfileString(m_strSectionName, entry, file);
    }
}

BOOL CRecentFileList::GetDisplayName(CString& name, int index, LPCSTR, int,
                                     BOOL atLeastName) const {
    if (index < 0 || index >= m_nSize || m_files[static_cast<std::size_t>(index)].IsEmpty())
        return FALSE;
    CString path = m_files[static_cast<std::size_t>(index)];
    if (path.GetLength() > m_nMaxDisplayLength) {
        // Too long: the file name with as much of the folder's end as fits after "...\".
        const int slash = path.ReverseFind('\\');
        const CString file = slash >= 0 ? path.Mid(slash + 1) : path;
        // Unless atLeastName is set, a file name that does not fit on its own gives no display
        // name, and UpdateMenu leaves that entry out.
        if (!atLeastName && file.GetLength() > m_nMaxDisplayLength)
            return FALSE;
        // Example: max 20, "C:\data\longfolder\plan.txt" (27 chars): file "plan.txt" (8), keep
        // 20-8-4 = 8, giving "...ngfolder\plan.txt", exactly 20 characters.
        const int keep = std::max(0, m_nMaxDisplayLength - file.GetLength() - 4);
        path = slash >= 0 && keep > 0 ? "..." + path.Mid(slash - keep, keep) + "\\" + file : file;
    }
    name = path;
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* cmdUI) {
    if (cmdUI == nullptr)
        return;
    CMenu* menu = cmdUI->m_pMenu;
    // The command's original menu text is read once, on the first update, before any file items
    // replace it.
    if (m_strOriginal.IsEmpty() && menu != nullptr)
        menu->GetMenuString(cmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    if (GetCount() == 0) {
        // An empty list shows the menu's own text, disabled.
        if (!m_strOriginal.IsEmpty())
            cmdUI->SetText(m_strOriginal);
        cmdUI->Enable(FALSE);
        return;
    }
    if (menu == nullptr)
        return;
    // Every slot's command id is deleted first, so items from an earlier update, however many
    // there were, do not stay behind.
    for (int i = 0; i < m_nSize; ++i)
        menu->DeleteMenu(m_nStart + static_cast<UINT>(i), MF_BYCOMMAND);
    int shown = 0;
    for (int i = 0; i < m_nSize; ++i) {
        CString display;
        if (!GetDisplayName(display, i, nullptr, 0))
            continue;
        // Doubling ampersands stops characters in a path from becoming menu mnemonics.
        display.Replace("&", "&&");
        CString text;
        // The shown numbers run on past empty slots (&1, &2, ...), while the command id stays
        // m_nStart plus the slot index, so a chosen item names its slot.
        text.Format("&%d %s", ++shown, display.GetString());
        menu->InsertMenu(cmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION,
                         m_nStart + static_cast<UINT>(i), text);
    }
    // The items were put where the command was; the menu's update goes on after them.
    cmdUI->m_nIndex--;
    // The menu now has a different number of items, so the update's upper bound is read again.
    cmdUI->m_nIndexMax = menu->GetMenuItemCount();
    // The update counts as handled, so the caller does not change the enabled state of the new
    // items.
    cmdUI->m_bEnableChanged = TRUE;
}
