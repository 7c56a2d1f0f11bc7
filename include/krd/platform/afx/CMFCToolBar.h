// CMFCToolBar.h: the feature pack's toolbar: buttons and separators from a toolbar resource with
// their images, command states at idle, tooltips from the string resources, large icons, and
// the list of every toolbar window.
#pragma once

#include <krd/platform/afx/AfxRes.h>
#include <krd/platform/afx/CMFCToolBarButton.h>
#include <krd/platform/afx/CMFCToolBarImages.h>
#include <krd/platform/afx/CPane.h>

#include <memory>
#include <vector>

class CMFCToolTipCtrl;

/// The toolbar control style that draws buttons without an edge until the mouse is over them.
#define TBSTYLE_FLAT 0x0800
#define TBSTYLE_LIST 0x1000
#define TBSTYLE_TOOLTIPS 0x0100

/// The resources of a toolbar besides the toolbar itself (0: none).
struct KRD_API CMFCToolBarInfo {
    UINT m_uiColdResID = 0;     ///< images shown while the mouse is elsewhere
    UINT m_uiHotResID = 0;      ///< images under the mouse (else the toolbar's own bitmap)
    UINT m_uiDisabledResID = 0; ///< images of disabled buttons (else the images made grey)
    UINT m_uiLargeColdResID = 0;
    UINT m_uiLargeHotResID = 0;
    UINT m_uiLargeDisabledResID = 0;
    UINT m_uiMenuResID = 0;
    UINT m_uiMenuDisabledResID = 0;
};

/// A toolbar: a pane whose buttons carry commands. Each toolbar keeps its own images. Clicks post
/// WM_COMMAND to the owner (the parent frame unless an owner is set); the idle update asks the
/// frame for the buttons' states through a CCmdUI.
class KRD_API CMFCToolBar : public CPane {
    DECLARE_DYNCREATE(CMFCToolBar)
public:
    CMFCToolBar();
    ~CMFCToolBar() override;

    using CWnd::Create; // the window's own Create stays callable
    virtual BOOL Create(CWnd* parent, DWORD style = AFX_DEFAULT_TOOLBAR_STYLE,
                        UINT id = AFX_IDW_TOOLBAR);
    /// Makes the toolbar's window: control style (TBSTYLE_), window and pane style, the borders
    /// around the buttons, the control id.
    virtual BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                          DWORD style = AFX_DEFAULT_TOOLBAR_STYLE,
                          CRect borders = CRect(1, 1, 1, 1), UINT id = AFX_IDW_TOOLBAR);
    using CPane::CreateEx;

    /// Loads buttons and images from the toolbar resource and the bitmap of the same id, found
    /// through the resource chain. FALSE when either is missing or malformed; the toolbar then
    /// keeps the buttons it had.
    virtual BOOL LoadToolBar(UINT resId, UINT coldResId = 0, UINT menuResId = 0,
                             BOOL locked = FALSE, UINT disabledResId = 0,
                             UINT menuDisabledResId = 0, UINT hotResId = 0);
    virtual BOOL LoadToolBarEx(UINT resId, CMFCToolBarInfo& params, BOOL locked = FALSE);
    /// Makes the buttons from command ids (0: a separator), images in order.
    BOOL SetButtons(const UINT* ids, int count);

    // Buttons.
    int GetCount() const { return static_cast<int>(m_Buttons.size()); }
    CMFCToolBarButton* GetButton(int index) const;
    /// Inserts a copy of the button at index (at the end for -1 or past the end); returns its
    /// index, or -1.
    virtual int InsertButton(const CMFCToolBarButton& button, INT_PTR insertAt = -1);
    virtual int InsertSeparator(INT_PTR insertAt = -1);
    virtual BOOL RemoveButton(int index);
    void RemoveAllButtons();
    /// The index of the first button with the command at or after start, or -1.
    int CommandToIndex(UINT id, int start = 0) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    /// The button text; with text labels on, the texts show with the images.
    BOOL SetButtonText(int index, LPCSTR text);
    CString GetButtonText(int index) const;
    void EnableTextLabels(BOOL enable = TRUE);
    BOOL AreTextLabels() const { return m_bTextLabels; }

    // Images and sizes.
    CMFCToolBarImages* GetImages() { return &m_Images; }
    CMFCToolBarImages* GetColdImages() { return &m_ColdImages; }
    CMFCToolBarImages* GetDisabledImages() { return &m_DisabledImages; }
    BOOL IsLocked() const { return m_bLocked; }
    /// The size of the buttons and images: the toolbar's own when it is locked, else the
    /// framework's (SetSizes).
    CSize GetButtonSize() const;
    CSize GetImageSize() const;
    CSize GetLockedButtonSize() const { return m_sizeButtonLocked; }
    CSize GetLockedImageSize() const { return m_sizeImageLocked; }
    void SetLockedSizes(SIZE button, SIZE image);
    static void SetSizes(SIZE button, SIZE image);
    static CSize GetDefaultButtonSize() { return m_sizeButton; }
    static CSize GetDefaultImageSize() { return m_sizeImage; }

    /// Large icons: every toolbar draws its images m_dblLargeImageRatio times their size.
    static void SetLargeIcons(BOOL on = TRUE);
    static BOOL IsLargeIcons() { return m_bLargeIcons; }
    static double m_dblLargeImageRatio;
    /// The framework's tooltip switches.
    static void SetShowTooltips(BOOL show) { m_bShowTooltips = show; }
    static BOOL GetShowTooltips() { return m_bShowTooltips; }

    /// Every toolbar that has a window, in the order of creation.
    static const std::vector<CMFCToolBar*>& GetAllToolbars();

    // Layout.
    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    /// A bar docked at another side turns its buttons.
    void SetPaneAlignment(DWORD alignment) override;
    /// Places the buttons in the window (after a change of buttons, size or alignment).
    virtual void AdjustLayout();
    /// The index of the shown button at the point (client coordinates), or -1.
    int HitTest(CPoint point) const;

    // Commands.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    /// Asks the target (any window or command target) for the states of the buttons' commands.
    void UpdateButtonStates(CCmdTarget* target, BOOL disableIfNoHandler);
    /// Sends the button's command; TRUE when done. The base posts WM_COMMAND to the owner.
    virtual BOOL OnSendCommand(const CMFCToolBarButton* button);
    /// A click on the arrow of a drop-down button (TBBS_DROPDOWN); the base sends the command.
    virtual void OnDropDown(int index);
    /// The owner that gets the commands: the set owner, else the parent.
    CWnd* GetCommandTarget() const;

    // Tooltips.
    /// The program's own tooltip of a button; FALSE leaves it to the string resource.
    virtual BOOL OnUserToolTip(CMFCToolBarButton* button, CString& text) const;
    /// The tooltip of the button at index, looked up now (so it follows the resource module's
    /// language): the program's own, else the part after "\n" of the command's string resource.
    virtual BOOL GetToolTipText(int index, CString& text) const;
    /// Shows the tooltip of the button at index under it (hides it for -1).
    void ShowToolTip(int index);
    CMFCToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    /// The shortcut shown after the tooltip of a command; the base has none.
    virtual BOOL GetCommandShortcut(UINT id, CString& text) const;

    /// The index of the button under the mouse (-1 for none) and the one pressed.
    int GetHighlightedButton() const { return m_iHighlighted; }

protected:
    std::vector<std::unique_ptr<CMFCToolBarButton>> m_Buttons;
    CMFCToolBarImages m_Images;
    CMFCToolBarImages m_ColdImages;
    CMFCToolBarImages m_DisabledImages;
    BOOL m_bLocked = FALSE;
    BOOL m_bTextLabels = FALSE;
    DWORD m_dwCtrlStyle = TBSTYLE_FLAT;
    CRect m_rectBorders{1, 1, 1, 1};
    CSize m_sizeButtonLocked{0, 0};
    CSize m_sizeImageLocked{0, 0};
    UINT m_uiResourceId = 0;
    int m_iHighlighted = -1;
    int m_iPressed = -1;
    CMFCToolTipCtrl* m_pToolTip = nullptr;

    // Plain sizes: constant-initialised, like every static of the library.
    static SIZE m_sizeButton;
    static SIZE m_sizeImage;
    static BOOL m_bLargeIcons;
    static BOOL m_bShowTooltips;

    /// The size the images are drawn in: their size, times the ratio with large icons.
    CSize DrawnImageSize() const;
    /// The factor the images are drawn larger by on this screen (1 near 96 dots per inch).
    static double ScreenImageScale();
    /// Scales a loaded image set to the screen once, so it is drawn without stretching.
    static void ScaleToScreen(CMFCToolBarImages& images);
    /// The size of one button in the current orientation and icon size.
    CSize ButtonSizeOf(const CMFCToolBarButton& button, BOOL horz) const;
    int DropDownArrowWidth() const;
    /// The thickness of a separator (across the direction of the buttons).
    int SeparatorSize() const;
    /// The room for the gripper at the start of the bar.
    int GripperSize() const;
    void DrawGripper(CDC* dc, const CRect& client);
    void DrawButton(CDC* dc, const CMFCToolBarButton& button, int index);
    void DrawButtonImage(CDC* dc, const CMFCToolBarButton& button, const CRect& place, bool hot);
    void DrawDropDownArrow(CDC* dc, const CRect& rect, bool disabled);
    void SetHighlighted(int index);

    afx_msg int OnCreate(LPCREATESTRUCTA createStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
