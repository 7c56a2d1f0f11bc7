// CProgrammZugriffMenuData.h: the commands a program allows while its main frame has no document
// window open; every other command is disabled then.
#pragma once

#include <krd/platform/afx/CCmdTarget.h>
#include <krd/platform/afx/CMFCToolBar.h>
#include <krd/platform/base/CArray.h>

class CWnd;

class KRD_API CProgrammZugriffMenuData {
public:
    CProgrammZugriffMenuData() = default;
    virtual ~CProgrammZugriffMenuData() = default;

    /// Allows the command (once, at the end of the list).
    void Stammdaten_Items_Enable(UINT nID);
    /// Takes the command out of the list, every time it occurs.
    void Stammdaten_Items_Disable(UINT nID);
    void Stammdaten_Items_EnableDisable(UINT nID, int bEnable);

    /// Every command of the menu and its sub-menus.
    void Stammdaten_Items_EnableDisable_MenuKomplett(HMENU hMenu, int bEnable);
    /// Every command of the menu resource of the module.
    void Stammdaten_Items_Enable_MenuKomplett(HINSTANCE hInst, const char* menuName);

    /// Every command of the toolbar's buttons.
    void Stammdaten_Items_EnableDisable_ToolbarKomplett(const CMFCToolBar& toolBar, int bEnable);
    /// Every command of the toolbar resource of the module.
    void Stammdaten_Items_Enable_ToolbarKomplett(HINSTANCE hInst, UINT nToolBarID);

    /// Every command of the first top-level menu with the caption (without "&", any case).
    void Stammdaten_Items_EnableDisable_SubMenu(HMENU hMenu, const char* subMenuName, int bEnable);
    void Stammdaten_Items_EnableDisable_SubMenu(HINSTANCE hInst, const char* menuName,
                                                const char* subMenuName, int bEnable);
    void Stammdaten_Items_Enable_SubMenu(HMENU hMenu, const char* subMenuName);
    void Stammdaten_Items_Enable_SubMenu(HINSTANCE hInst, const char* menuName,
                                         const char* subMenuName);
    void Stammdaten_Items_Disable_SubMenu(HMENU hMenu, const char* subMenuName);
    void Stammdaten_Items_Disable_SubMenu(HINSTANCE hInst, const char* menuName,
                                          const char* subMenuName);

    /// The file commands: open, new, print setup, print, preview, direct print, exit and the
    /// sixteen recent files.
    void Stammdaten_Items_Enable_Default_FileMenu();
    /// About and the help commands.
    void Stammdaten_Items_Enable_Default_HelpMenu();
    /// Toolbar, status bar and the library's look menu.
    void Stammdaten_Items_Enable_Default_ViewMenu();
    void Stammdaten_Items_Enable_Default_FileHelpViewMenu();

    /// The allowed commands, in the order they were allowed.
    const CArray<UINT, UINT>& GetIDs() const { return m_IDs; }
    bool IsAllowed(UINT nID) const;

private:
    CArray<UINT, UINT> m_IDs;
};

/// Called by a frame's command routing after the normal routing: while no document window is
/// active, a command-UI request for a command not in the list is answered by disabling it
/// (TRUE); otherwise FALSE and the request stays as it was.
KRD_API int Sonderbehandlung_OnCmdMsg_ProgrammZugriffMenuData_H(CWnd* pFrame,
                                                                CProgrammZugriffMenuData* pData,
                                                                UINT nID, int nCode, void* pExtra,
                                                                AFX_CMDHANDLERINFO* pHandlerInfo);
