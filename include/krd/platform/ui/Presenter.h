// Presenter.h: the interface through which the port layer shows modal boxes to a person.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#include <memory>
#include <string>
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

/// One entry of a file dialog's type list: "Texte" with the patterns "*.txt;*.ini".
struct FileDialogFilter {
    std::string description;
    std::string patterns;
};

/// A check box that a program adds to a file dialog, and the person's tick.
struct FileDialogCheckButton {
    DWORD id = 0;
    std::string label;
    bool checked = false;
};

/// What an open or save dialog asks of the person. Texts are UTF-8, since file names may hold
/// any character; paths are full paths in the library's Windows form ("C:\..." or "Z:\...").
/// The presenter answers by filling chosen (and changing filter and the check buttons' ticks).
struct FileDialogRequest {
    HWND owner = nullptr;
    bool open = true;         ///< an open dialog; else a save dialog
    bool multiSelect = false; ///< several files may be chosen (all in one folder)
    DWORD flags = 0;          ///< the OFN_ flags the program gave
    std::string title;
    std::string folder;   ///< where the dialog starts
    std::string fileName; ///< the name it proposes
    std::vector<FileDialogFilter> filters;
    int filter = 0; ///< index into filters
    std::string defaultExtension;
    std::vector<FileDialogCheckButton> checkButtons;
    std::vector<std::string> chosen; ///< the answer: the full paths of the chosen files
};

/// A popup menu shown to the person: the menu, its owner and the popup window that shows it
/// (already on the screen, so a presenter may take its picture or let a person use it).
struct PopupMenuRequest {
    HMENU menu = nullptr;
    HWND owner = nullptr;
    HWND window = nullptr;
    POINT at{}; ///< the point the menu was opened at, in screen coordinates
    UINT flags = 0;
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
    /// An open or save dialog: IDOK with the request's answer filled in, or IDCANCEL. The
    /// dialog asks again (after the port layer's message box) when the answer breaks the
    /// request's flags, such as a file that must exist. The headless default cancels: nobody
    /// is there to choose.
    virtual int ShowFileDialog(FileDialogRequest& request);
    /// A modal dialog is shown and its loop has come to its first idle moment, on the dialog's
    /// thread: a scripted run may act on it now (press a button with BM_CLICK, set a
    /// control's text, end it). The default does nothing; the dialog waits for its person.
    virtual void ModalDialogShown(HWND dialog);
    /// A popup menu: the id of the command the person chose (an item of the menu or of one of
    /// its sub-menus), or 0 when the menu was closed without a choice. The headless default
    /// chooses nothing: nobody is there.
    virtual UINT ShowPopupMenu(const PopupMenuRequest& request);
};

/// The station's own open and save dialog, for presenters that have a person in front of a
/// screen: the folder's sub-folders and the files of the chosen type, the name field (several
/// names in double quotes where several may be chosen), the type list and the request's check
/// boxes. IDOK with the request's answer filled in, or IDCANCEL; the ticks are the person's
/// either way.
KRD_API int ShowStationFileDialog(FileDialogRequest& request);

/// The presenter in use (never null: the default one when none was installed).
KRD_API std::shared_ptr<Presenter> GetPresenter();

/// Installs a presenter for the whole process and returns the one it replaces; null restores
/// the default presenter.
KRD_API std::shared_ptr<Presenter> SetPresenter(std::shared_ptr<Presenter> presenter);

} // namespace krd
