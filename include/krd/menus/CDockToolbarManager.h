// CDockToolbarManager.h: the docking policy of the programs' toolbars: the main toolbar, the
// further toolbars and an extra toolbar in the main toolbar's row, before or after it.
#pragma once

#include <krd/menus/CDockToolbarManager_DefaultToolbarInfo.h>

/// The replaceable policy: where toolbars dock and whether a frame gets an extra toolbar (from
/// resource id m_nIDExtraToolbar of m_hInstExtraToolbar; id 0: never).
class KRD_API CDockToolbarManager : public CObject {
public:
    CDockToolbarManager(UINT idExtraToolbar, HINSTANCE module);
    ~CDockToolbarManager() override;

    UINT m_nIDExtraToolbar;
    HINSTANCE m_hInstExtraToolbar;
    /// Toolbars loaded from these ids never get an extra toolbar; the program fills it.
    CArray<UINT, UINT> m_arrAusnahmen;

    virtual void DockFirstPane(CWnd* frame, CZUVAzuzBaseToolBar* toolBar, UINT dockBarId,
                               const RECT* rect);
    virtual void DockZusatzPane(CWnd* frame, CZUVAzuzBaseToolBar* toolBar, UINT dockBarId,
                                const RECT* rect);
    virtual void BevoreDelete(CWnd* frame);
    virtual void BevoreDelete(CZUVAzuzBaseToolBar* toolBar);
    virtual void UndockAndFreeToolbar(CWnd* frame);
    virtual void UndockAndFree_MainframeToolbar();
    virtual void EntferneDefaultToolbarEintraege(CZUVAzuzBaseToolBar* toolBar);
    /// Where the extra toolbars send their commands: the thread's main window.
    virtual CWnd* GetZusatzToolbarOwner();
    virtual int DoAppendZusatztoolbar(CZUVAzuzBaseToolBar* toolBar);
    /// Whether the toolbar gets an extra toolbar: not for null or an excluded id.
    virtual int HabeZusatztoolbarFuerDieseToolbar(CZUVAzuzBaseToolBar* toolBar);
    virtual CZUVAzuzBaseToolBar* GetOrCreateToolbar(CWnd* frame);
    /// Docks toolBar directly left of leftOf in its row, then arranges the row.
    void DockPaneLeftOf(CWnd* frame, CZUVAzuzBaseToolBar* toolBar, CPane* leftOf);
};

/// The extra toolbar always comes first in the main toolbar's row.
class KRD_API CDockToolbarManager_ImmerAmAnfang : public CDockToolbarManager {
public:
    using CDockToolbarManager::CDockToolbarManager;
    void DockFirstPane(CWnd* frame, CZUVAzuzBaseToolBar* toolBar, UINT dockBarId,
                       const RECT* rect) override;
};

/// The extra toolbar always comes last in the main toolbar's row.
class KRD_API CDockToolbarManager_ImmerAmEnde : public CDockToolbarManager {
public:
    using CDockToolbarManager::CDockToolbarManager;
    void DockFirstPane(CWnd* frame, CZUVAzuzBaseToolBar* toolBar, UINT dockBarId,
                       const RECT* rect) override;
};

/// The installed policy; a default one without extra toolbar is made at first use.
KRD_API CDockToolbarManager& GetDockToolbarManager();
/// Deletes the installed policy and installs this one (null: a default one next time).
KRD_API void SetDockToolbarManager(CDockToolbarManager* manager);

/// Docks the frame's main toolbar and then the others, all of them dockable at every side.
KRD_API void DockToolbars(CWnd* frame, CZUVAzuzBaseToolBar* mainToolBar,
                          CArray<CZUVAzuzBaseToolBar*, CZUVAzuzBaseToolBar*>& otherToolBars);
/// Docks the toolbar into a frame that docks bars; nothing for other windows.
KRD_API void DockPaneHelper(CWnd* frame, CZUVAzuzBaseToolBar* toolBar, UINT dockBarId,
                            const RECT* rect);
/// Packs the row the toolbar docks in from its start, without gaps.
KRD_API void ArrangeDockingPanesRow(CMFCToolBar& toolBar);
/// Undocks, destroys and deletes the pane (made with new).
KRD_API void UndockAndFree_H(CPane* pane);
/// UndockAndFree_H for each toolbar, then empties the array.
KRD_API void UndockAndFree(CArray<CZUVAzuzBaseToolBar*, CZUVAzuzBaseToolBar*>& toolBars);
