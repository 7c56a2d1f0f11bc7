// ApplicationLook.h: the looks a program of the family offers in its "Darstellung" menu, and the
// look it shows.
#pragma once

#include <krd/platform/afx/CCmdTarget.h>
#include <krd/platform/afx/CWnd.h>
#include <krd/platform/base/CArray.h>

/// The command of the look a program shows until its user chooses another ("Office 2003").
KRD_API extern const unsigned int DEFAULT_APPLICATION_LOOK; // 65503

/// The command ids of the looks; a look's index is its position in the array.
class KRD_API CAppLookIDArray : public CArray<UINT, UINT> {
public:
    CAppLookIDArray();
    /// The index of the command id, or -1 for an id that is no look.
    int IDToIndex(UINT id) const;
    /// The command id at the index, or 0 outside the table.
    UINT IndexToID(int index) const;
};

/// The process's look table (made once, safe against concurrent first calls).
KRD_API CAppLookIDArray& GetAppLookIDArray();
/// The index of DEFAULT_APPLICATION_LOOK (3).
KRD_API int GetDefaultApplicationAppLookIndex();
/// The index stored in the setting "ApplicationLook2", the default index when there is none.
KRD_API int GetApplicationAppLookIndex();
/// Applies the look of the command (0: the default look) when it is not the current one:
/// chooses its visual style, redraws `wnd`, stores the index in "ApplicationLook2" and sets
/// `index` to it.
KRD_API void OnChangeApplicationLook(CWnd* wnd, UINT id, int& index);
/// Checks the command's menu entry when it is the look at `currentIndex`.
KRD_API void OnUpdateChangeApplicationLook(int currentIndex, CCmdUI* cmdUI);
