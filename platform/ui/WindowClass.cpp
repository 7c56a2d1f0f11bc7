// WindowClass.cpp: the window classes of this process, the station's own controls included.
#include "WindowClass.h"

#include <krd/platform/base/CString.h>
#include <krd/platform/base/LastError.h>
#include <krd/platform/ui/Cursor.h>
#include <krd/platform/ui/Dialogs.h>
#include <krd/platform/ui/Window.h>

namespace krd::ui {
namespace {

/// The class background of dialogs: COLOR_BTNFACE (15), given as its index + 1.
constexpr std::uintptr_t kButtonFaceBrush = 15 + 1;

// Compares a stored class name with a caller's name without regard to case, so "button" and
// "Button" name the same class.
bool SameName(const std::string& a, LPCSTR b) {
    return CString(b).CompareNoCase(a.c_str()) == 0;
}

// Gives the class the station's next atom and stores it as a shared, immutable object, so atoms
// follow the order of registration.
void AddClassLocked(Station& station, WindowClass windowClass) KRD_REQUIRES(gStationLock) {
    windowClass.atom = station.nextAtom++;
    station.classes.push_back(std::make_shared<const WindowClass>(std::move(windowClass)));
}

void AddSystemClassesLocked(Station& station) KRD_REQUIRES(gStationLock) {
    // The body runs only while the list is empty. The first lookup or registration seeds the
    // built-in classes, so they take the first atoms and their names are taken before any caller's
    // class.
    if (!station.classes.empty())
        return;
    // Static text, buttons and progress bars keep their values in window extra bytes, like
    // those of the system; the others keep a state object of their own.
    constexpr int font = sizeof(LONG_PTR);
    // The built-in classes share the system arrow and I-beam cursors; those given nullptr have no
    // class cursor.
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR beam = LoadCursorA(nullptr, IDC_IBEAM);
    // With an 8-byte LONG_PTR and a 4-byte LONG, static text gets 8 extra bytes, buttons 16 and
    // progress bars 24, with the font always first.
    AddClassLocked(station, WindowClass{"Static", 0, 0, StaticControlProc, font, nullptr, nullptr,
                                        arrow, nullptr});
    AddClassLocked(station, WindowClass{"Button", 0, CS_DBLCLKS, ButtonControlProc,
                                        font + 2 * sizeof(LONG), nullptr, nullptr, arrow, nullptr});
    AddClassLocked(station,
                   WindowClass{PROGRESS_CLASSA, 0, 0, ProgressControlProc, font + 4 * sizeof(LONG),
                               nullptr, nullptr, nullptr, nullptr});
    AddClassLocked(station, WindowClass{"Edit", 0, CS_DBLCLKS, EditControlProc, 0, nullptr, nullptr,
                                        beam, nullptr});
    AddClassLocked(station, WindowClass{"ListBox", 0, CS_DBLCLKS, ListBoxControlProc, 0, nullptr,
                                        nullptr, arrow, nullptr});
    AddClassLocked(station, WindowClass{"ComboBox", 0, CS_DBLCLKS, ComboBoxControlProc, 0, nullptr,
                                        nullptr, arrow, nullptr});
    AddClassLocked(station, WindowClass{kComboListClass, 0, CS_DBLCLKS, ComboListControlProc, 0,
                                        nullptr, nullptr, nullptr, nullptr});
    // The popup menu window reserves two pointer-sized values and asks for the bits under it to be
    // saved (CS_SAVEBITS).
    AddClassLocked(station, WindowClass{"#32768", 0, CS_SAVEBITS, PopupMenuProc,
                                        2 * sizeof(LONG_PTR), nullptr, nullptr, nullptr, nullptr});
    // Dialogs keep their reply, dialog procedure and user value in their extra bytes and are
    // filled with the face colour of controls (a system colour is given as its index + 1).
    AddClassLocked(station, WindowClass{WC_DIALOG, 0, CS_DBLCLKS | CS_SAVEBITS, DefDlgProcA,
                                        DLGWINDOWEXTRA, nullptr, nullptr, arrow,
                                        reinterpret_cast<HBRUSH>(kButtonFaceBrush)});
}

// The station lock is held for the whole registration, so the duplicate check and the append can't
// be split by another thread.
ATOM Register(const WindowClass& windowClass) KRD_EXCLUDES(gStationLock) {
    Station& station = TheStation();
    krd::MutexLock lock(gStationLock);
    AddSystemClassesLocked(station);
    // A name already in use is refused, built-in ones included. Because the match ignores case,
    // registering "edit" fails with ERROR_CLASS_ALREADY_EXISTS.
    if (FindClassLocked(windowClass.name.c_str())) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // Registration stops once the atom counter reaches 0xFFFF, and the failure is reported as a
    // lack of memory.
    if (station.nextAtom == 0xFFFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    AddClassLocked(station, windowClass);
    // The new class was just appended, so the last entry holds its atom.
    return station.classes.back()->atom;
}

// Rejects a null procedure, a name that is null, an integer atom or empty, and extra bytes below 0
// or above 40 KiB, with ERROR_INVALID_PARAMETER.
bool ValidRegistration(WNDPROC proc, LPCSTR name, int wndExtra) {
    if (proc == nullptr || name == nullptr || (IS_INTRESOURCE(name) || *name == '\0') ||
        wndExtra < 0 || wndExtra > 40 * 1024) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

} // namespace

// Requires the station lock. It seeds the built-in classes first, so even a lookup on a fresh
// station sees them.
std::shared_ptr<const WindowClass> FindClassLocked(LPCSTR nameOrAtom) {
    Station& station = TheStation();
    AddSystemClassesLocked(station);
    if (nameOrAtom == nullptr)
        return nullptr;
    for (const auto& windowClass : station.classes) {
        // An integer name (MAKEINTATOM) is matched on its low word against atoms; any other
        // pointer is read as a string and matched by name.
        if (IS_INTRESOURCE(nameOrAtom) ? windowClass->atom == LOWORD(nameOrAtom)
                                       : SameName(windowClass->name, nameOrAtom))
            return windowClass;
    }
    return nullptr;
}

} // namespace krd::ui

using namespace krd::ui;

// Copies the caller's WNDCLASSA fields into a class. The plain struct carries no small icon field.
ATOM RegisterClassA(const WNDCLASSA* wndClass) {
    if (wndClass == nullptr ||
        !ValidRegistration(wndClass->lpfnWndProc, wndClass->lpszClassName, wndClass->cbWndExtra))
        return 0;
    return Register(WindowClass{wndClass->lpszClassName, 0, wndClass->style, wndClass->lpfnWndProc,
                                wndClass->cbWndExtra, wndClass->hInstance, wndClass->hIcon,
                                wndClass->hCursor, wndClass->hbrBackground});
}

// Also requires cbSize to equal sizeof(WNDCLASSEXA). Any failure here reports
// ERROR_INVALID_PARAMETER.
ATOM RegisterClassExA(const WNDCLASSEXA* wndClass) {
    if (wndClass == nullptr || wndClass->cbSize != sizeof(WNDCLASSEXA) ||
        !ValidRegistration(wndClass->lpfnWndProc, wndClass->lpszClassName, wndClass->cbWndExtra)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Register(WindowClass{wndClass->lpszClassName, 0, wndClass->style, wndClass->lpfnWndProc,
                                wndClass->cbWndExtra, wndClass->hInstance, wndClass->hIcon,
                                wndClass->hCursor, wndClass->hbrBackground, wndClass->hIconSm});
}

// The instance argument is ignored; classes are found by name or atom alone.
BOOL GetClassInfoA(HINSTANCE, LPCSTR className, LPWNDCLASSA wndClass) {
    krd::MutexLock lock(gStationLock);
    const auto found = FindClassLocked(className);
    // On success every field is filled from the class, with no class extra bytes and no menu name.
    // The name given back is the caller's atom when one was passed, else the stored name.
    if (!found || wndClass == nullptr) {
        SetLastError(found ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *wndClass = WNDCLASSA{found->style,
                          found->proc,
                          0,
                          found->wndExtra,
                          found->instance,
                          found->icon,
                          found->cursor,
                          found->background,
                          nullptr,
                          IS_INTRESOURCE(className) ? className : found->name.c_str()};
    return TRUE;
}
