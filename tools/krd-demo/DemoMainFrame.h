// DemoMainFrame.h: the demo program's main window: the menu bar with the library's menus merged
// in, the main toolbar and the program's extra toolbar docked in one row, the status bar with
// its indicators, and a view with a few controls.
#pragma once

#include <krd/menus.h>
#include <krd/panes/CMainStatusBar.h>
#include <krd/platform/afx.h>
#include <krd/platform/system/Modules.h>

class CDemoMainFrame : public CFrameWndEx {
public:
    CDemoMainFrame() = default;
    ~CDemoMainFrame() override;

    /// Makes the window with its bars and shows it; false when a part could not be made (the
    /// reason in `failure`).
    bool CreateWithBars(CString& failure);

    CMFCMenuBar& MenuBar() { return m_menuBar; }
    CZUVAzuzBaseToolBar& MainToolBar() { return m_mainToolBar; }
    CMainStatusBar& StatusBar() { return m_statusBar; }
    HMENU Menu() const { return m_menu; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA createStruct);
    afx_msg void OnDestroy();
    afx_msg void OnDemoCommand() {}
    DECLARE_MESSAGE_MAP()

private:
    bool CreateView();
    bool CreateMenuBar();
    bool CreateToolBars();
    bool CreateStatusBar();

    HMENU m_menu = nullptr;
    CMFCMenuBar m_menuBar;
    CZUVAzuzBaseToolBar m_mainToolBar;
    CMainStatusBar m_statusBar;
    CWnd m_view;
    CStatic m_text;
    CEdit m_edit;
    CButton m_check;
    CButton m_button;
};
