// CDockToolbarManager_DefaultToolbarInfo.h: the extra toolbars the docking policy makes, one per
// frame, and the process-wide list of them.
#pragma once

#include <krd/menus/CZUVAzuzBaseToolBar.h>
#include <krd/platform/base/CArray.h>

/// The class of the extra toolbars: a toolbar base that updates its states at idle.
class KRD_API CDockToolbarManager_ZusatzToolBar : public CZUVAzuzBaseToolBar {
    DECLARE_DYNCREATE(CDockToolbarManager_ZusatzToolBar)
public:
    CDockToolbarManager_ZusatzToolBar() = default;

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

/// One extra toolbar (owned) and the frame it belongs to (the key).
class KRD_API CDockToolbarManager_DefaultToolbarInfo : public CObject {
public:
    CDockToolbarManager_DefaultToolbarInfo(CZUVAzuzBaseToolBar* toolBar, CWnd* frame)
        : m_pToolBar(toolBar), m_pFrame(frame) {}
    /// Deletes the toolbar when it still has one.
    ~CDockToolbarManager_DefaultToolbarInfo() override;

    CZUVAzuzBaseToolBar* m_pToolBar;
    CWnd* m_pFrame;
};

/// The process-wide list of extra toolbars; it owns its entries and their toolbars.
class KRD_API CDockToolbarManager_DefaultToolbarInfoArray
    : public CArray<CDockToolbarManager_DefaultToolbarInfo*,
                    CDockToolbarManager_DefaultToolbarInfo*> {
public:
    CDockToolbarManager_DefaultToolbarInfoArray() = default;
    ~CDockToolbarManager_DefaultToolbarInfoArray() override;

    /// The extra toolbar of the frame, or null.
    CZUVAzuzBaseToolBar* GetToolbar(CWnd* frame) const;
    /// The frame's extra toolbar, made from resource id of the module when it has none yet (id
    /// 0: none is made). Its commands go to commandOwner when that is another window than the
    /// frame. Null when the toolbar cannot be made or loaded.
    CZUVAzuzBaseToolBar* GetOrCreateToolbar(CWnd* frame, UINT id, HINSTANCE module,
                                            CWnd* commandOwner);
    /// Removes the entry and deletes it with its toolbar; an index out of range is ignored.
    void SaveRemoveAndDelete(int index);
    /// Removes the entry, undocks and frees its toolbar, deletes the entry.
    void SaveRemoveAndUndock(int index);
    /// Room for tidying the list; there is nothing to tidy.
    void Aufraeumen() {}
    /// The toolbar goes: its entry leaves the list (the toolbar is not deleted again).
    void BevoreDelete(CZUVAzuzBaseToolBar* toolBar);
    /// The frame goes: its extra toolbar is deleted.
    void BevoreDelete(CWnd* frame);
    /// The frame frees its toolbars: its extra toolbar is undocked and freed.
    void UndockAndFreeToolbar(CWnd* frame);
};

/// The process-wide list of extra toolbars (made at first use).
KRD_API CDockToolbarManager_DefaultToolbarInfoArray&
GetDockToolbarManager_DefaultToolbarInfoArray();
