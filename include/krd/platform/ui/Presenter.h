// Presenter.h: the interface through which the port layer shows modal boxes to a person.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#include <memory>
#include <vector>

namespace krd {

struct PrinterInfo;

/// What the print dialog (or the print-setup dialog) asks of the person: which printer, paper,
/// orientation, pages and copies. The presenter changes the fields to the answer.
struct PrintDialogRequest {
    HWND owner = nullptr;
    bool setupOnly = false; ///< the print-setup dialog (no pages, no copies)
    const std::vector<PrinterInfo>* printers = nullptr;
    int printer = 0; ///< index into printers
    short paperSize = 0;
    short orientation = 0;
    WORD fromPage = 0;
    WORD toPage = 0;
    WORD minPage = 0;
    WORD maxPage = 0;
    WORD copies = 1;
    bool printToFile = false;
    bool allPages = true;
};

/// What a message box asks of the person in front of the program.
struct MessageBoxRequest {
    HWND owner = nullptr;
    CString text;
    CString caption;
    UINT type = 0;
};

/// Shows what the program wants a person to see and returns the person's answer. The station
/// runs headless: the default presenter answers every box with its default button and logs
/// caption and text to stderr; tests install a presenter that records and answers as told.
class KRD_API Presenter {
public:
    virtual ~Presenter();
    /// The id of the chosen button (IDOK, IDYES, ...).
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
    /// The program's cursor changed (SetCursor, the wait cursor); the headless default shows
    /// nothing.
    virtual void CursorChanged(HCURSOR cursor);
    /// The print dialog: IDOK with the request changed to the choice, or IDCANCEL. The headless
    /// default takes what the request preselects.
    virtual int ShowPrintDialog(PrintDialogRequest& request);
    /// A modal dialog is shown and its loop has come to its first idle moment, on the dialog's
    /// thread: a scripted run may act on it now (press a button with BM_CLICK, set a
    /// control's text, end it). The default does nothing; the dialog waits for its person.
    virtual void ModalDialogShown(HWND dialog);
};

/// The presenter in use (never null: the default one when none was installed).
KRD_API std::shared_ptr<Presenter> GetPresenter();

/// Installs a presenter for the whole process and returns the one it replaces; null restores
/// the default presenter.
KRD_API std::shared_ptr<Presenter> SetPresenter(std::shared_ptr<Presenter> presenter);

} // namespace krd
