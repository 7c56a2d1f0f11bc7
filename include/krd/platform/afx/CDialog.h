// CDialog.h: the framework's dialog from a dialog template: modal with the framework's modal
// loop, or modeless; data exchange on start and on OK, the dialog keyboard.
#pragma once

#include <krd/platform/afx/CWnd.h>
#include <krd/platform/ui/Dialogs.h>

/// A dialog window made from a template resource (found along the resource chain) or from a
/// template in memory. DoModal disables the owner, runs the framework's modal loop
/// (RunModalLoop, WM_KICKIDLE at idle, the presenter told at the first idle moment) until
/// EndDialog, then enables the owner again, gives the activation back and destroys the window.
class KRD_API CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    /// The dialog of the template with that name (or MAKEINTRESOURCE id); the parent is the
    /// owner (null: the main window of the thread).
    explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    /// Modeless: creates the dialog from the template; it shows when its template has
    /// WS_VISIBLE. FALSE with the last error of the station when the template is missing or
    /// damaged or a control cannot be made.
    virtual BOOL Create(LPCSTR templateName, CWnd* parent = nullptr);
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    using CWnd::Create; // a dialog is a window too
    virtual BOOL CreateIndirect(LPCDLGTEMPLATEA dialogTemplate, CWnd* parent = nullptr);
    /// Makes DoModal use the template in memory instead of a template resource.
    BOOL InitModalIndirect(LPCDLGTEMPLATEA dialogTemplate, CWnd* parent = nullptr);

    /// Runs the dialog modally; returns the EndDialog result, or -1 when the dialog could not
    /// be made (the last error says why).
    virtual INT_PTR DoModal();
    /// Ends the dialog with the result: a modal loop ends, a modeless dialog is hidden.
    void EndDialog(int result);

    /// WM_INITDIALOG: moves the members to the controls (UpdateData(FALSE)); TRUE gives the
    /// focus to the first tab stop.
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* msg) override;

    /// The default button's id (DM_GETDEFID: DC_HASDEFID in the high word when there is one).
    DWORD GetDefID() const;
    void SetDefID(UINT id);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void MapDialogRect(LPRECT rect) const;

    /// The template resource's name (MAKEINTRESOURCE for an id).
    LPCSTR m_lpszTemplateName = nullptr;
    /// The help context: the template id of a dialog made from an id.
    UINT m_nIDHelp = 0;
    /// The owner the dialog was given.
    CWnd* m_pParentWnd = nullptr;
    /// A template in memory (InitModalIndirect, CreateIndirect).
    LPCDLGTEMPLATEA m_lpDialogTemplate = nullptr;

protected:
    /// Enter without another default button: the controls' data back to the members
    /// (UpdateData(TRUE)), then EndDialog(IDOK) when it validated.
    virtual void OnOK();
    /// Escape and the close box: EndDialog(IDCANCEL).
    virtual void OnCancel();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    /// Over a dialog the wait cursor stays while the application waits.
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);

    DECLARE_MESSAGE_MAP()

private:
    /// Makes the window from the template (resource along the resource chain, or in memory).
    BOOL CreateFromTemplate(HWND owner);
    /// The top-level window that owns the dialog: the parent's, else the thread's main window.
    HWND OwnerForModal() const;

    bool m_bTellPresenter = false;
};

/// The framework's dialog procedure of CDialog windows: WM_INITDIALOG goes to OnInitDialog.
KRD_API INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
