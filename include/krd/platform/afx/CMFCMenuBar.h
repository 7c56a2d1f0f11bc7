// CMFCMenuBar.h: the feature pack's menu bar: a bar at the top of a frame that shows the frame's
// menu in the application's look and opens its popups.
#pragma once

#include <krd/platform/afx/CPane.h>

#include <vector>

/// The child window id of a frame's menu bar.
#define AFX_IDW_MENUBAR 0xE806

/// Shows the top-level items of a menu (not owned: the frame's menu stays the frame's). A click
/// on an item opens its popup for the frame, which updates the commands' states first
/// (WM_INITMENUPOPUP) and gets the chosen command as WM_COMMAND.
class KRD_API CMFCMenuBar : public CPane {
    DECLARE_DYNCREATE(CMFCMenuBar)
public:
    CMFCMenuBar();
    ~CMFCMenuBar() override;

    using CWnd::Create; // the window's own Create stays callable
    virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER,
                        UINT id = AFX_IDW_MENUBAR);
    virtual BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = 0,
                          DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER,
                          CRect borders = CRect(1, 1, 1, 1), UINT id = AFX_IDW_MENUBAR);
    using CPane::CreateEx;

    /// Shows the menu's top-level items; null shows the frame's own menu (its menu bar, else
    /// the menu LoadFrame loaded).
    virtual void CreateFromMenu(HMENU menu, BOOL defaultMenu = FALSE, BOOL forceUpdate = FALSE);
    /// The menu shown now, or null.
    HMENU GetHMenu() const { return m_hMenu; }
    HMENU GetDefaultMenu() const { return m_hDefaultMenu; }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    CString GetItemText(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    /// The item at the point (client coordinates), or -1.
    int HitTest(CPoint point) const;

    /// Opens the popup of the item under the frame (or sends the command of a plain item).
    virtual void OpenItem(int index);
    /// The item whose caption marks the character with "&" (any case), or -1.
    int FindMnemonic(char ch) const;

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    /// The frame that gets the commands: the owner, else the frame the bar belongs to.
    CWnd* GetCommandTarget() const;

protected:
    struct Item {
        CString text;
        HMENU popup = nullptr; ///< null for a command at the top level
        UINT id = 0;
        bool disabled = false;
        CRect rect;
    };
    std::vector<Item> m_items;
    HMENU m_hMenu = nullptr;
    HMENU m_hDefaultMenu = nullptr;
    CRect m_rectBorders{1, 1, 1, 1};
    int m_iHighlighted = -1;
    int m_iOpen = -1;

    void AdjustLayout();
    CSize ItemSize(const Item& item) const;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
