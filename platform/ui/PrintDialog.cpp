// PrintDialog.cpp: the print dialog through the presenter and the device-mode and device-names
// blocks it hands back.
#include <krd/platform/ui/PrintDialog.h>

#include "CommonDialogError.h"
#include "Printers.h"
#include "print/PaperSizes.h"

#include <krd/platform/base/LastError.h>
#include <krd/platform/system/GlobalMemory.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/Presenter.h>

#include <algorithm>
#include <cstring>

namespace {

/// Frees the block unless it is null.
void Free(HGLOBAL& block) {
    if (block != nullptr)
        GlobalFree(block);
    // Reset through the reference, so the caller's field holds null until a new block is stored in
    // it.
    block = nullptr;
}

// Builds a zero-filled DEVMODEA for the printer, where a zero paperSize or orientation means the
// printer's own default. When the block cannot be locked, it is handed back unfilled.
HGLOBAL MakeDevMode(const krd::PrinterInfo& printer, short paperSize, short orientation) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(block));
    if (mode == nullptr)
        return block;
    // At most CCHDEVICENAME - 1 bytes are copied into a zero-filled block, so dmDeviceName stays
    // NUL-terminated; a 40-character name keeps only its first 31 characters.
    const std::size_t length = std::min<std::size_t>(
        static_cast<std::size_t>(printer.name.GetLength()), CCHDEVICENAME - 1);
    std::memcpy(mode->dmDeviceName, printer.name.GetString(), length);
    mode->dmSpecVersion = 0x0401;
    mode->dmSize = sizeof(DEVMODEA);
    mode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    // A zero from the caller means no preference, so the printer's default stands.
    mode->dmOrientation = orientation != 0 ? orientation : printer.orientation;
    mode->dmPaperSize = paperSize != 0 ? paperSize : printer.paperSize;
    // The measures belong to the paper the block names: the printer's own for its default
    // paper, the table's for another one chosen; a paper of no fixed size has none.
    if (mode->dmPaperSize == printer.paperSize) {
        mode->dmPaperWidth = printer.paperWidth;
        mode->dmPaperLength = printer.paperLength;
        mode->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    } else if (krd::print::MeasuresOfPaperSize(mode->dmPaperSize, mode->dmPaperWidth,
                                               mode->dmPaperLength)) {
        mode->dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
    }
    mode->dmCopies = 1;
    mode->dmScale = 100;
    GlobalUnlock(block);
    return block;
}

/// DEVNAMES followed by the driver ("winspool", as the programs expect), device (the CUPS
/// queue) and port names: every queue prints through CUPS.
HGLOBAL MakeDevNames(const krd::PrinterInfo& printer) {
    const CString driver = "winspool";
    const CString port = "CUPS";
    // Three strings follow the header, each with its terminating NUL, hence the + 3; a queue named
    // "Office" needs sizeof(DEVNAMES) + 8 + 6 + 4 + 3 bytes.
    const std::size_t bytes = sizeof(DEVNAMES) + static_cast<std::size_t>(driver.GetLength()) +
                              static_cast<std::size_t>(printer.name.GetLength()) +
                              static_cast<std::size_t>(port.GetLength()) + 3;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
    if (names == nullptr)
        return block;
    auto* text = reinterpret_cast<char*>(names);
    WORD offset = sizeof(DEVNAMES);
    // Copies a string with its NUL at the running offset, moves the offset past it and returns
    // where the string began, which is what DEVNAMES stores. The driver therefore lands at
    // sizeof(DEVNAMES) and the device 9 bytes after it.
    const auto put = [&](const CString& value) {
        const WORD at = offset;
        std::memcpy(text + at, value.GetString(), static_cast<std::size_t>(value.GetLength()) + 1);
        offset = static_cast<WORD>(offset + value.GetLength() + 1);
        return at;
    };
    names->wDriverOffset = put(driver);
    names->wDeviceOffset = put(printer.name);
    names->wOutputOffset = put(port);
    names->wDefault = printer.isDefault ? DN_DEFAULTPRN : 0;
    GlobalUnlock(block);
    return block;
}

/// The device name the blocks preselect (the device-names block first), or empty.
CString PreselectedName(const PRINTDLGA& dialog) {
    CString name;
    if (dialog.hDevNames != nullptr) {
        if (const auto* names = static_cast<const DEVNAMES*>(GlobalLock(dialog.hDevNames))) {
            // The stored offset counts from the start of the block, so it is added to the header's
            // address.
            name = reinterpret_cast<const char*>(names) + names->wDeviceOffset;
            GlobalUnlock(dialog.hDevNames);
        }
    } else if (dialog.hDevMode != nullptr) {
        if (const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(dialog.hDevMode))) {
            // dmDeviceName has no NUL when the name fills all CCHDEVICENAME bytes, so its length
            // is bounded with strnlen.
            name = CString(reinterpret_cast<const char*>(mode->dmDeviceName),
                           static_cast<int>(strnlen(
                               reinterpret_cast<const char*>(mode->dmDeviceName), CCHDEVICENAME)));
            GlobalUnlock(dialog.hDevMode);
        }
    }
    return name;
}

// Copies the paper size and orientation from a caller-supplied DEVMODEA. Without one, the
// request's values stay untouched.
void PreselectedMode(const PRINTDLGA& dialog, short& paperSize, short& orientation) {
    if (dialog.hDevMode == nullptr)
        return;
    if (const auto* mode = static_cast<const DEVMODEA*>(GlobalLock(dialog.hDevMode))) {
        paperSize = mode->dmPaperSize;
        orientation = mode->dmOrientation;
        GlobalUnlock(dialog.hDevMode);
    }
}

} // namespace

// QueryPrinters puts the default printer first, so only the front entry is checked. A null or too
// small buffer gets the needed size, NUL included, and the call fails with
// ERROR_INSUFFICIENT_BUFFER; "Office" needs 7.
BOOL GetDefaultPrinterA(LPSTR buffer, LPDWORD size) {
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const krd::PrinterQuery query = krd::QueryPrinters();
    const auto& printers = query.printers;
    if (printers.empty() || !printers.front().isDefault) {
        // A print module that is present but unusable is reported apart from a machine that simply
        // has no default printer.
        SetLastError(query.printModuleBroken ? ERROR_MOD_NOT_FOUND : ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const CString& name = printers.front().name;
    const auto needed = static_cast<DWORD>(name.GetLength() + 1);
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, name.GetString(), needed);
    *size = needed;
    return TRUE;
}

// Fills a request from the caller's structure and lets the presenter show it, unless
// PD_RETURNDEFAULT asks only for the defaults. On acceptance it replaces hDevMode and hDevNames
// with blocks built for the chosen printer and writes back the pages, copies and flags.
BOOL PrintDlgA(LPPRINTDLGA dialog) {
    krd::SetCommonDialogError(0);
    if (dialog == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const krd::PrinterQuery query = krd::QueryPrinters();
    const std::vector<krd::PrinterInfo>& printers = query.printers;
    if (printers.empty()) {
        // As on a machine without printers (or without a loadable driver): no dialog opens.
        krd::SetCommonDialogError(query.printModuleBroken ? PDERR_LOADDRVFAILURE
                                                          : PDERR_NODEFAULTPRN);
        return FALSE;
    }
    krd::PrintDialogRequest request;
    request.owner = dialog->hwndOwner;
    request.setupOnly = (dialog->Flags & PD_PRINTSETUP) != 0;
    request.printers = &printers;
    const CString wanted = PreselectedName(*dialog);
    const auto found =
        std::find_if(printers.begin(), printers.end(),
                     [&](const krd::PrinterInfo& p) { return p.name.CompareNoCase(wanted) == 0; });
    // A preselected name that is absent or matches no queue falls back to index 0, the default
    // printer when there is one.
    request.printer = found != printers.end() ? static_cast<int>(found - printers.begin()) : 0;
    PreselectedMode(*dialog, request.paperSize, request.orientation);
    request.fromPage = dialog->nFromPage;
    request.toPage = dialog->nToPage;
    request.minPage = dialog->nMinPage;
    request.maxPage = dialog->nMaxPage;
    // A count of zero copies is taken as one.
    request.copies = dialog->nCopies != 0 ? dialog->nCopies : 1;
    request.printToFile = (dialog->Flags & PD_PRINTTOFILE) != 0;
    // Without PD_PAGENUMS, the whole document is printed.
    request.allPages = (dialog->Flags & PD_PAGENUMS) == 0;
    // A cancelled dialog returns FALSE before anything in the caller's structure is changed.
    if ((dialog->Flags & PD_RETURNDEFAULT) == 0 &&
        krd::GetPresenter()->ShowPrintDialog(request) != IDOK)
        return FALSE;
    // The presenter may return any index, so it is clamped into the list, which is not empty here:
    // -1 becomes 0, and 7 with three printers becomes 2.
    const std::size_t chosen = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(request.printer, 0)), printers.size() - 1);
    // The old blocks are freed only here, after the preselections were read from them and the
    // dialog was accepted.
    Free(dialog->hDevMode);
    Free(dialog->hDevNames);
    dialog->hDevMode = MakeDevMode(printers[chosen], request.paperSize, request.orientation);
    dialog->hDevNames = MakeDevNames(printers[chosen]);
    dialog->nFromPage = request.fromPage;
    dialog->nToPage = request.toPage;
    dialog->nCopies = request.copies;
    // Only the print-to-file and page-range bits come from the request; every other flag the
    // caller passed stays as it was.
    dialog->Flags = (dialog->Flags & ~(PD_PRINTTOFILE | PD_PAGENUMS)) |
                    (request.printToFile ? PD_PRINTTOFILE : 0) |
                    (request.allPages ? 0 : PD_PAGENUMS);
    return TRUE;
}
