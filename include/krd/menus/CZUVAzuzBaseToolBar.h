// CZUVAzuzBaseToolBar.h: the base of every toolbar of the programs: resources from a chosen
// module, the toolbar registry, no stored layouts, the create/destroy check, merging and hiding
// buttons, and shortcut keys of extra accelerators.
#pragma once

#include <krd/platform/afx.h>

#include <functional>
#include <vector>

/// Counts the window creations and destructions of one bar and reports when they do not match.
class KRD_API CCreateDestroyChecker {
public:
    explicit CCreateDestroyChecker(CWnd* owner) : m_pOwner(owner) {}
    /// Before the window's creation (WM_CREATE): a creation while the last one still stands is
    /// reported, then counted.
    void OnCreate();
    /// At WM_DESTROY: counted, then reported when the counts differ.
    void OnDestroy();
    /// When the bar object goes: reports counts other than none or one of each.
    void OnObjectGone() const;
    int GetCreateCalled() const { return m_nCreateCalled; }
    int GetDestroyCalled() const { return m_nDestroyCalled; }

private:
    int m_nCreateCalled = 0;
    int m_nDestroyCalled = 0;
    CWnd* m_pOwner;
};

/// The toolbar base of the programs. It is registered with the toolbar registry for its whole
/// life and tells the toolbar docking manager when it goes.
class KRD_API CZUVAzuzBaseToolBar : public CMFCToolBar {
    DECLARE_DYNCREATE(CZUVAzuzBaseToolBar)
public:
    CZUVAzuzBaseToolBar();
    ~CZUVAzuzBaseToolBar() override;

    /// The module the toolbar loads its bitmap and strings from (null: the framework's current
    /// resource module).
    HINSTANCE m_hResourceModule = nullptr;
    /// The bar of the menu-and-toolbar dialog clears it for the toolbars it embeds.
    BOOL m_bNichtImMenuToolbarDialog = TRUE;
    int m_nReserviert = 0;
    /// Where command-UI updates go instead of the frame the framework passes; null for none.
    CFrameWnd* m_pCmdUITarget = nullptr;

    /// Creates the window (flat, borders 1, id AFX_IDW_TOOLBAR) and loads the toolbar; a toolbar
    /// that cannot be loaded has its window destroyed again. FALSE only when the window could not
    /// be created.
    virtual BOOL CreateAndLoad(UINT resId, CWnd* parent, DWORD style);
    /// Remembers the id and loads from the toolbar's resource module, always locked.
    BOOL LoadToolBarEx(UINT resId, CMFCToolBarInfo& params, BOOL locked = FALSE) override;
    /// The id last given to LoadToolBarEx; all bits set before.
    UINT GetResourceID() const { return m_uiResourceIdEx; }

    /// Stored toolbar layouts are neither read nor written.
    virtual BOOL LoadState(LPCSTR profileName = nullptr, int index = -1, UINT id = (UINT)-1);
    virtual BOOL SaveState(LPCSTR profileName = nullptr, int index = -1, UINT id = (UINT)-1);

    /// A toolbar in a dialog stays where it is.
    BOOL FloatPane(CRect rect, AFX_DOCK_METHOD method = DM_UNKNOWN, bool show = true) override;
    CSize GetOriginalButtonSize() const;
    CSize GetOriginalImageSize() const;
    void SetIsDialogControl(int isDialogControl) { m_bIsDlgControl = isDialogControl; }

    /// Puts the buttons of another toolbar at index (-1: the end), with their images appended to
    /// this toolbar's images; the other toolbar's image indexes are moved along with them.
    void InsertOtherToolbar(CZUVAzuzBaseToolBar& other, int index, bool separatorBefore,
                            bool separatorAfter);
    /// The same for the toolbar resource of a module. FALSE when it cannot be loaded (then
    /// nothing is inserted).
    BOOL InsertOtherToolbar(UINT resId, int index, HINSTANCE module, bool separatorBefore = true,
                            bool separatorAfter = true);
    /// Hides every shown button whose command the program does not support, then the
    /// separators that became double.
    void HideNotSupportedButtons(const std::function<bool(UINT id)>& supported);
    /// Hides separators that follow a shown separator or come before any shown button.
    void SetDoppelteSeparatorenInvisible();

    /// Adds the entries of the accelerator table; the first one of a command gives the shortcut
    /// shown with the command's tooltip.
    void AddZusatzAccelArray(HACCEL accelerators);
    const std::vector<ACCEL>& GetZusatzAccel() const { return m_ZusatzAccel; }
    BOOL GetCommandShortcut(UINT id, CString& text) const override;

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    /// A control's notification: posted to the owner as WM_COMMAND (id, code) unless the button
    /// declines it; from an accelerator it is always posted.
    virtual BOOL NotifyControlCommand(CMFCToolBarButton* button, BOOL accelerator, int notifyCode,
                                      WPARAM wParam, LPARAM lParam);
    static BOOL ShowTooltips() { return CMFCToolBar::GetShowTooltips(); }
    virtual BOOL OnUserToolTipTitleDescr(CMFCToolBarButton* button, CString& text) const;

    CRect GetFirstVisibleButtonRect() const;
    CRect GetLastVisibleButtonRect() const;
    void RedrawNowMitGripper(int erase);

    const CCreateDestroyChecker& GetCreateDestroyChecker() const { return m_checker; }

protected:
    CCreateDestroyChecker m_checker{this};
    UINT m_uiResourceIdEx = static_cast<UINT>(-1);
    std::vector<ACCEL> m_ZusatzAccel;

    afx_msg int OnCreate(LPCREATESTRUCTA createStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

/// Redraws the bar with its gripper and children now (erase: the background too).
KRD_API void RedrawNowMitGripper(CWnd* bar, int erase);

/// TRUE when the toolbar or one of its parents is a dialog; FALSE when the chain ends or reaches
/// an object without a window.
KRD_API int ToolbarIstInDialogEingebettet(CZUVAzuzBaseToolBar* toolBar);
