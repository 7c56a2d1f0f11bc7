// CDlgModalToModeless.h: a modal dialog run in a user-interface thread of its own, so that the
// caller's thread goes on at once.
#pragma once

#include <krd/platform/afx/CDialog.h>
#include <krd/platform/afx/CWinThread.h>

/// Runs a dialog's modal loop in a thread of its own: DoDialog returns at once, the dialog is
/// modal in its thread, and the thread ends when the dialog closes. The object deletes itself
/// with its thread (create it with new and leave it after DoDialog); the dialog belongs to the
/// caller and must outlive the thread. Its window belongs to the new thread: other threads
/// reach it through messages only.
class KRD_API CDlgModalToModeless : public CWinThread {
    DECLARE_DYNCREATE(CDlgModalToModeless)
public:
    CDlgModalToModeless();

    /// Keeps the dialog, makes it the thread's main window and starts the thread.
    void DoDialog(CDialog* dialog);

    /// In the new thread: runs the dialog's DoModal to its end (when there is a dialog) and
    /// returns FALSE, so that the thread ends without a message loop of its own.
    BOOL InitInstance() override;
    /// Forgets the dialog.
    int ExitInstance() override;

protected:
    CDialog* m_pDialog = nullptr;
};
