// CZUVAzuzBaseToolBarManager.h: the registry of the programs' toolbars and menu bars, and the
// toolbar image that belongs to a menu command.
#pragma once

#include <krd/menus/CZUVAzuzBaseToolBar.h>

#include <vector>

class CZUVAzuzBaseMDIFrameWndMenuBar;

/// One per process (GetManager); each list holds an object at most once.
class KRD_API CZUVAzuzBaseToolBarManager {
public:
    static CZUVAzuzBaseToolBarManager& GetManager();

    void AddZUVAzuzBaseToolBar(CZUVAzuzBaseToolBar* toolBar);
    void RemoveZUVAzuzBaseToolBar(CZUVAzuzBaseToolBar* toolBar);
    void AddZUVAzuzBaseMDIFrameWndMenuBar(CZUVAzuzBaseMDIFrameWndMenuBar* menuBar);
    void RemoveZUVAzuzBaseMDIFrameWndMenuBar(CZUVAzuzBaseMDIFrameWndMenuBar* menuBar);
    const std::vector<CZUVAzuzBaseToolBar*>& GetToolBars() const { return m_toolBars; }
    const std::vector<CZUVAzuzBaseMDIFrameWndMenuBar*>& GetMenuBars() const { return m_menuBars; }
    BOOL IsRegistered(const CZUVAzuzBaseToolBar* toolBar) const;

    /// The toolbar image of a menu command for drawing the menu of a window: the window's
    /// toolbars and its extra toolbar are searched from the last to the first; the first
    /// registered one with a button for the command gives its images and image index.
    BOOL GetImagesForMenuID(UINT id, CMFCToolBarImages*& images, int& imageIndex,
                            CWnd* window) const;

    CZUVAzuzBaseToolBarManager(const CZUVAzuzBaseToolBarManager&) = delete;
    CZUVAzuzBaseToolBarManager& operator=(const CZUVAzuzBaseToolBarManager&) = delete;

private:
    CZUVAzuzBaseToolBarManager() = default;
    /// The toolbars a window draws its menus' images from, in the order they were made.
    std::vector<CZUVAzuzBaseToolBar*> CandidatesOf(CWnd* window) const;

    std::vector<CZUVAzuzBaseToolBar*> m_toolBars;
    std::vector<CZUVAzuzBaseMDIFrameWndMenuBar*> m_menuBars;
};

/// The image index of the command's button on the toolbar (its user image for a user button),
/// or -1 for a null toolbar or a command without button.
KRD_API int GetImageIndex(CMFCToolBar* toolBar, UINT id);
