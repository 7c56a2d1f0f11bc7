// ApplicationLook.cpp: the look table, the stored look and the change of look.
#include <krd/core/app/ApplicationLook.h>

#include <krd/core/app/CZUVAzuzBaseWinApp.h>
#include <krd/platform/afx/VisualManagerSuite.h>
#include <krd/platform/ui/Cursor.h>

#include <iterator>

// This look is used when the id is 0 and when nothing is stored. 65503 is at index 3 of kLooks, so
// the default index is 3 and its style is 2.
const unsigned int DEFAULT_APPLICATION_LOOK = 65503;

namespace {

/// A look: its command in the "Darstellung" menu and the visual style it chooses.
struct Look {
    UINT id;
    int style;
};
// The setting stores a position in this table, not a command id, so inserting or reordering
// entries changes which look a saved index means. The ids are not contiguous: 65513 follows 65508.
constexpr Look kLooks[] = {
    {65500, 0}, {65501, 1}, {65502, 3}, {65503, 2}, {65504, 4},
    {65505, 6}, {65506, 7}, {65507, 8}, {65508, 9}, {65513, 10},
};

constexpr const char* kLookSetting = "ApplicationLook2";
constexpr const char* kProfileSection = "Programm";

/// The look the process shows (-1 until one is applied); meant for the main thread.
int gCurrentLookIndex = -1;

// The look is stored under the registry key only when both the key and the profile name are set;
// otherwise it goes to the profile section "Programm".
bool UsesRegistrySection(const CWinApp& app) {
    return app.m_pszRegistryKey != nullptr && app.m_pszProfileName != nullptr;
}

int ReadLookIndex(int defaultIndex) {
    CZUVAzuzBaseWinApp* app = GetZUVAzuzBaseWinApp();
    if (app == nullptr)
        return defaultIndex;
    if (UsesRegistrySection(*app))
        return app->GetInt(kLookSetting, defaultIndex);
    return static_cast<int>(app->GetProfileInt(kProfileSection, kLookSetting, defaultIndex));
}

void WriteLookIndex(int index) {
    CZUVAzuzBaseWinApp* app = GetZUVAzuzBaseWinApp();
    if (app == nullptr)
        return;
    if (UsesRegistrySection(*app))
        app->WriteInt(kLookSetting, index);
    else
        app->WriteProfileInt(kProfileSection, kLookSetting, index);
}

/// The visual style of the look at the index, or -1 for none.
int StyleOf(int index) {
    // Out-of-range indices give -1. This includes the -1 that IDToIndex returns for an unknown id.
    return index >= 0 && index < static_cast<int>(std::size(kLooks)) ? kLooks[index].style : -1;
}

} // namespace

CAppLookIDArray::CAppLookIDArray() {
    for (const Look& look : kLooks)
        Add(look.id);
}

// This is a linear search that returns -1 when the id is not in the table.
int CAppLookIDArray::IDToIndex(UINT id) const {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (GetAt(i) == id)
            return static_cast<int>(i);
    }
    return -1;
}

UINT CAppLookIDArray::IndexToID(int index) const {
    return index >= 0 && index < GetSize() ? GetAt(index) : 0;
}

CAppLookIDArray& GetAppLookIDArray() {
    // The array is built once, on first use, from kLooks, so its order matches the table.
    static CAppLookIDArray looks;
    return looks;
}

int GetDefaultApplicationAppLookIndex() {
    return GetAppLookIDArray().IDToIndex(DEFAULT_APPLICATION_LOOK);
}

int GetApplicationAppLookIndex() {
    return ReadLookIndex(GetDefaultApplicationAppLookIndex());
}

void OnChangeApplicationLook(CWnd* wnd, UINT id, int& index) {
    // An id of 0 selects the default look. An unknown id gives -1: if nothing has been applied yet
    // the call returns at once; otherwise -1 is stored and written, and no style is set.
    const int chosen = GetAppLookIDArray().IDToIndex(id == 0 ? DEFAULT_APPLICATION_LOOK : id);
    // Choosing the look that is already shown does nothing, not even a redraw or a write.
    if (chosen == gCurrentLookIndex)
        return;
    gCurrentLookIndex = chosen;
    index = chosen;
    BeginWaitCursor();
    if (const int style = StyleOf(chosen); style >= 0)
        BCGPSetVisualManagerSuite(style);
    // The whole window tree, frames included, is redrawn at once, so the new style shows without
    // waiting for the next paint.
    if (wnd != nullptr && wnd->m_hWnd != nullptr)
        wnd->RedrawWindow(nullptr, nullptr,
                          RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    // The index is stored after the redraw, and GetApplicationAppLookIndex reads it back on the
    // next start.
    WriteLookIndex(chosen);
    EndWaitCursor();
}

void OnUpdateChangeApplicationLook(int currentIndex, CCmdUI* cmdUI) {
    if (cmdUI != nullptr)
        cmdUI->SetCheck(GetAppLookIDArray().IDToIndex(cmdUI->m_nID) == currentIndex);
}
