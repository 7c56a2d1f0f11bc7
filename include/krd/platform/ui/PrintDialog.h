// PrintDialog.h: the printers of the machine and the print dialog: the device-mode and
// device-names blocks that name a printer with its paper and orientation.
#pragma once

#include <krd/platform/base/CString.h>
#include <krd/platform/base/KrdApi.h>
#include <krd/platform/ui/WinUser.h>

#include <vector>

#define CCHDEVICENAME 32
#define CCHFORMNAME 32

// DEVMODEA::dmFields.
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_COPIES 0x00000100L
#define DM_DEFAULTSOURCE 0x00000200L
#define DM_PRINTQUALITY 0x00000400L
#define DM_COLOR 0x00000800L
#define DM_DUPLEX 0x00001000L

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

// Paper sizes (tenths of a millimetre in dmPaperLength/dmPaperWidth).
#define DMPAPER_LETTER 1
#define DMPAPER_TABLOID 3
#define DMPAPER_LEGAL 5
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#define DMPAPER_B4 12
#define DMPAPER_B5 13
#define DMPAPER_A2 66
#define DMPAPER_USER 256

/// A printer's settings: its name, paper and orientation.
struct DEVMODEA {
    BYTE dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};
typedef DEVMODEA* LPDEVMODEA;

/// Where a printer's driver, device and port names lie in the block (offsets in characters from
/// the start of the block), and whether it is the system's default printer.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
typedef DEVNAMES* LPDEVNAMES;
#define DN_DEFAULTPRN 0x0001

// PRINTDLGA::Flags.
#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000

/// The print dialog's exchange: in, the printer to preselect (blocks or null); out, the chosen
/// printer as new blocks (the old ones are freed), the pages and the flags.
struct tagPDA {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    void* lpfnPrintHook;
    void* lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
typedef tagPDA PRINTDLGA;
typedef tagPDA* LPPRINTDLGA;

/// Shows the print dialog (PD_PRINTSETUP: the print-setup dialog) through the presenter, or
/// with PD_RETURNDEFAULT fills the blocks with the default printer without asking. FALSE when
/// the user cancelled, (CommDlgExtendedError: PDERR_NODEFAULTPRN) the machine has no printer or
/// (PDERR_LOADDRVFAILURE) the print module is there but cannot be loaded.
KRD_API BOOL PrintDlgA(LPPRINTDLGA printDialog);
/// The reason of the last failed common dialog (0 when the user cancelled).
KRD_API DWORD CommDlgExtendedError();
#define PDERR_LOADDRVFAILURE 0x1004
#define PDERR_NODEFAULTPRN 0x1008
#define PDERR_PRINTERNOTFOUND 0x100B

/// The system's default printer's name; FALSE with ERROR_FILE_NOT_FOUND when there is none,
/// ERROR_MOD_NOT_FOUND when the print module is there but cannot be loaded.
KRD_API BOOL GetDefaultPrinterA(LPSTR buffer, LPDWORD size);

namespace krd {

/// A printer of the machine with what the dialog and the device-mode block show of it.
struct PrinterInfo {
    CString name;
    CString location;
    bool isDefault = false;
    short paperSize = DMPAPER_A4;
    short paperWidth = 2100;  ///< tenths of a millimetre
    short paperLength = 2970; ///< tenths of a millimetre
    short orientation = DMORIENT_PORTRAIT;
    /// The papers the device offers (DMPAPER_*), the default paper among them.
    std::vector<short> paperSizes;
};

/// The printers of the machine from the print system (CUPS), the default one first; none when
/// the machine has none, runs no print system or lacks the print module.
KRD_API std::vector<PrinterInfo> ListPrinters();

} // namespace krd
