// CDialog.cpp: the framework's dialog: creation from templates, the modal run, its end, the
// dialog keyboard and data exchange on start and on OK.
#include <krd/platform/afx/CDialog.h>

#include <krd/platform/afx/AfxWindowMessages.h>
#include <krd/platform/afx/CWinApp.h>
#include <krd/platform/afx/CWinThread.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/base/LastError.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/ui/Cursor.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/Presenter.h>

// Registers CDialog's run-time class, so the IsKindOf test in AfxDlgProc accepts CDialog and any
// class derived from it.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    // Only WM_INITDIALOG is handled here. Every other message returns FALSE, which leaves it to
    // the dialog manager's default processing.
    if (message != WM_INITDIALOG)
        return FALSE;
    // The object is found by its handle, so it must already be attached to the window when
    // WM_INITDIALOG arrives. CreateFromTemplate therefore hooks window creation before it calls
    // the dialog API.
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd != nullptr && wnd->IsKindOf(RUNTIME_CLASS(CDialog)))
        return static_cast<CDialog*>(wnd)->OnInitDialog();
    // TRUE with no dialog object lets the system give the first control the focus, as a plain
    // dialog would.
    return TRUE;
}

CDialog::CDialog() = default;

// A numeric template name (IS_INTRESOURCE) also becomes the help ID. A string name leaves
// m_nIDHelp at its declared value.
CDialog::CDialog(LPCSTR templateName, CWnd* parent)
    : m_lpszTemplateName(templateName), m_pParentWnd(parent) {
    if (IS_INTRESOURCE(templateName))
        m_nIDHelp = LOWORD(reinterpret_cast<UINT_PTR>(templateName));
}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEA(templateId)), m_nIDHelp(templateId),
      m_pParentWnd(parent) {}

CDialog::~CDialog() {
    // A modeless dialog still open goes with its object, while the object is still a dialog.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

// Needs an in-memory template or a resource name; when both are set, the in-memory template wins.
// On failure it returns FALSE and leaves the system's last error set for the caller.
BOOL CDialog::CreateFromTemplate(HWND owner) {
    if (m_lpDialogTemplate == nullptr && m_lpszTemplateName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    krd::afx::HookWindowCreate(this);
    HWND hwnd = nullptr;
    if (m_lpDialogTemplate != nullptr) {
        hwnd = ::CreateDialogIndirectParamA(AfxGetInstanceHandle(), m_lpDialogTemplate, owner,
                                            &AfxDlgProc, 0);
    } else {
        // The module that holds the dialog resource is looked up through the resource chain rather
        // than taken from the instance handle.
        const HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
        hwnd = ::CreateDialogParamA(module, m_lpszTemplateName, owner, &AfxDlgProc, 0);
    }
    // The error is read before unhooking and restored after it, so whatever UnhookWindowCreate
    // does to the last error cannot replace the creation error.
    const DWORD error = GetLastError();
    krd::afx::UnhookWindowCreate();
    SetLastError(error);
    return hwnd != nullptr;
}

// Clearing m_lpDialogTemplate makes CreateFromTemplate load the named resource even if an indirect
// template was set earlier. The help ID is taken from a numeric name only when none is set yet.
BOOL CDialog::Create(LPCSTR templateName, CWnd* parent) {
    m_lpszTemplateName = templateName;
    m_lpDialogTemplate = nullptr;
    if (IS_INTRESOURCE(templateName) && m_nIDHelp == 0)
        m_nIDHelp = LOWORD(reinterpret_cast<UINT_PTR>(templateName));
    m_pParentWnd = parent;
    return CreateFromTemplate(parent != nullptr ? parent->GetSafeHwnd() : nullptr);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    return Create(MAKEINTRESOURCEA(templateId), parent);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA dialogTemplate, CWnd* parent) {
    m_lpDialogTemplate = dialogTemplate;
    m_pParentWnd = parent;
    return CreateFromTemplate(parent != nullptr ? parent->GetSafeHwnd() : nullptr);
}

// Only records the template and parent; nothing is created until DoModal. Returns FALSE for a null
// template.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATEA dialogTemplate, CWnd* parent) {
    m_lpDialogTemplate = dialogTemplate;
    m_pParentWnd = parent;
    return dialogTemplate != nullptr;
}

// Chooses the owner in this order: the parent's window; else the active window if it is enabled;
// else the main window, unless the main window is this dialog. The result is raised to its
// top-level ancestor, so a child control is never the owner.
HWND CDialog::OwnerForModal() const {
    HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (owner == nullptr) {
        // Without a parent the dialog belongs to what the thread shows now: the active window
        // (an open dialog, so that nested dialogs stack), else the main window.
        owner = ::GetActiveWindow();
        if (owner == nullptr || !::IsWindowEnabled(owner)) {
            CWnd* mainWnd = AfxGetMainWnd();
            owner = mainWnd != nullptr && mainWnd != this ? mainWnd->GetSafeHwnd() : nullptr;
        }
    }
    return owner != nullptr ? ::GetAncestor(owner, GA_ROOT) : nullptr;
}

// Order of the run: disable the owner, create the dialog, run the loop, hide the dialog, re-enable
// the owner, hand activation back, and destroy the dialog. Returns -1 if creation fails, with the
// creation error left as the last error.
INT_PTR CDialog::DoModal() {
    const HWND owner = OwnerForModal();
    const HWND previousActive = ::GetActiveWindow();
    const bool enableOwner = owner != nullptr && ::IsWindowEnabled(owner);
    if (enableOwner)
        ::EnableWindow(owner, FALSE);
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL; // an EndDialog in OnInitDialog ends the run before it starts
    const BOOL created = CreateFromTemplate(owner);
    // Saved now because the calls that follow can change the last error before it is restored at
    // the end.
    const DWORD error = GetLastError();
    if (created && ContinueModal()) {
        DWORD flags = MLF_SHOWONIDLE;
        if ((GetStyle() & DS_NOIDLEMSG) != 0)
            flags |= MLF_NOIDLEMSG;
        // Set only for the length of the run, so WindowProc reports the dialog to the presenter at
        // most once per DoModal, and only while the modal loop is running.
        m_bTellPresenter = true;
        RunModalLoop(flags);
        m_bTellPresenter = false;
    }
    // Both flags are cleared, so an EndDialog called after the run no longer calls EndModalLoop.
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    // When creation fails, m_nModalResult is not reported and the result is -1.
    const INT_PTR result = created ? m_nModalResult : -1;
    if (m_hWnd != nullptr)
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    // The owner comes back and is activated again before the dialog goes.
    if (enableOwner && ::IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    // The window that was active before the run gets activation back if it still exists. Otherwise
    // the owner is activated.
    if (previousActive != nullptr && previousActive != m_hWnd && ::IsWindow(previousActive))
        ::SetActiveWindow(previousActive);
    else if (owner != nullptr && ::IsWindow(owner))
        ::SetActiveWindow(owner);
    if (m_hWnd != nullptr)
        DestroyWindow();
    // A successful creation reports ERROR_SUCCESS. A failed one reports the error saved right
    // after creation.
    SetLastError(created ? ERROR_SUCCESS : error);
    return result;
}

// Ends the framework's loop while it runs, and also while it is about to start (DoModal sets
// WF_CONTINUEMODAL before creating). It also tells the system dialog manager through the handle.
void CDialog::EndDialog(int result) {
    if ((m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) != 0)
        EndModalLoop(result);
    if (m_hWnd != nullptr)
        ::EndDialog(m_hWnd, result);
}

// UpdateData(FALSE) moves member data into the controls before the dialog is shown. TRUE lets the
// system set the focus.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

// UpdateData(TRUE) moves control contents into members and validates them. The dialog ends only
// when that succeeds.
void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return; // the exchange has shown what is wrong; the dialog stays
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// Only keyboard messages go to IsDialogMessageA, and only when aimed at the dialog or any of its
// descendants. This gives them Tab, arrow, Enter and Esc handling; all other messages return
// FALSE.
BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (m_hWnd == nullptr || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, msg);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The modal loop's first idle moment: the dialog is on the screen now, and a scripted run
    // acts on it before the dialog's own idle work.
    if (message == WM_KICKIDLE && m_bTellPresenter) {
        // Cleared before the presenter is called, so a message that arrives again during that call
        // does not report a second time.
        m_bTellPresenter = false;
        krd::GetPresenter()->ModalDialogShown(m_hWnd);
        // The presenter may have ended the dialog. The idle message then stops here instead of
        // running the dialog's idle work.
        if (!ContinueModal())
            return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnSetCursor(CWnd*, UINT, UINT) {
    // While a wait cursor is wanted it is restored on every cursor query, and TRUE stops the
    // default cursor from replacing it.
    if (krd::IsWaitCursorWanted()) {
        ::RestoreWaitCursor();
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}

// DM_GETDEFID puts the default button's ID in the low word and DC_HASDEFID in the high word when a
// default exists.
DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0));
}

void CDialog::SetDefID(UINT id) {
    ::SendMessageA(m_hWnd, DM_SETDEFID, id, 0);
}

// WM_NEXTDLGCTL with wParam 0 and lParam 0 moves the focus to the next tab-stop control.
void CDialog::NextDlgCtrl() const {
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

// wParam 1 with lParam 0 moves the focus to the previous tab-stop control.
void CDialog::PrevDlgCtrl() const {
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

// lParam 1 tells WM_NEXTDLGCTL that wParam is a control handle to focus. A null control is
// ignored.
void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control != nullptr)
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), 1);
}

// Converts dialog template units to pixels for this dialog's font, in place.
void CDialog::MapDialogRect(LPRECT rect) const {
    ::MapDialogRect(m_hWnd, rect);
}
