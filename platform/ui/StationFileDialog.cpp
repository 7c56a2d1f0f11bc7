// StationFileDialog.cpp: the station's own open and save dialog for presenters that have a
// person in front of a screen: the folder's entries, the name field, the type list and the
// program's check boxes, in a dialog drawn like every other dialog of the station.
#include <krd/platform/ui/Presenter.h>

#include <krd/platform/base/detail/Utf16.h>
#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/ui/Controls.h>
#include <krd/platform/ui/Dialogs.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/Window.h>
#include <krd/platform/ui/detail/DialogTemplate.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using krd::FileDialogRequest;

// The ids that the layout gives its controls and that the dialog procedure and helpers compare
// against.
enum ControlId : int {
    kFolderId = 1091,
    kTypeId = 1136,
    kListId = 1120,
    kNameId = 1152,
};

// One row of the list; folders are shown in brackets and entered on double-click, files are
// chosen.
struct Entry {
    std::string name; ///< UTF-8
    bool folder = false;
};

/// The dialog's state while it is up; the request gets the answer.
struct FileChooser {
    // The caller's request, held by reference: the answer and the ticks are written straight into
    // it.
    FileDialogRequest& request;
    std::string folder; ///< the Windows form of the folder shown, UTF-8
    std::vector<Entry> entries;
    /// The entry last put into the name field, in both forms: the field holds 8-bit text,
    /// which cannot spell every name.
    std::string fieldAnsi, fieldUtf8;
};

// Converts to the 8-bit text the dialog's controls take; a name it cannot spell differs from what
// is on disk.
CString Ansi(std::string_view utf8) {
    return krd::AnsiFromUtf8(utf8);
}

// Folds case unit by unit in UTF-16, so that pattern matching and sorting ignore case in any
// script, not just ASCII.
std::string Lower(std::string_view utf8) {
    std::u16string units;
    krd::utf16::FromUtf8(utf8, units, false);
    for (char16_t& unit : units)
        unit = krd::utf16::FoldCase(unit);
    std::string folded;
    krd::utf16::ToUtf8(units, folded);
    return folded;
}

/// "*" and "?" as in file patterns, without regard to case (on folded names).
bool Matches(std::string_view name, std::string_view pattern) {
    // An empty pattern matches only an empty name, which ends the recursion.
    if (pattern.empty())
        return name.empty();
    // A star either matches nothing (skip it) or eats one character and stays; "*.txt" against
    // "a.txt" eats "a", then matches ".txt" literally.
    if (pattern.front() == '*')
        return Matches(name, pattern.substr(1)) ||
               (!name.empty() && Matches(name.substr(1), pattern));
    if (name.empty())
        return false;
    return (pattern.front() == '?' || pattern.front() == name.front()) &&
           Matches(name.substr(1), pattern.substr(1));
}

/// Whether a name fits one of the patterns "*.dach;*.txt" ("*.*" and none: every name).
bool FitsPatterns(const std::string& name, const std::string& patterns) {
    // Both sides are folded here, since Matches compares characters exactly.
    const std::string folded = Lower(name);
    const std::string all = Lower(patterns);
    size_t start = 0;
    bool anyPattern = false;
    // Uses <= so the part after the last semicolon is checked too; with patterns "" the loop runs
    // once on an empty part and ends.
    while (start <= all.size()) {
        const size_t end = std::min(all.find(';', start), all.size());
        std::string pattern = all.substr(start, end - start);
        // Spaces around each part are trimmed; a part of only spaces becomes empty and is skipped.
        pattern.erase(0, pattern.find_first_not_of(' '));
        pattern.erase(pattern.find_last_not_of(' ') + 1);
        if (!pattern.empty()) {
            anyPattern = true;
            // "*.*" is taken as every name, since Matches would demand a dot and reject "readme";
            // for "*.dach; *.TXT" the name "Notes.txt" fails the first part and fits the second.
            if (pattern == "*.*" || Matches(folded, pattern))
                return true;
        }
        start = end + 1;
    }
    // Patterns with no real part (empty or ";;") let every file through.
    return !anyPattern;
}

// True for "C:" and "C:\" (any character at index 2), which have no parent.
bool IsDriveRoot(std::string_view folder) {
    return folder.size() <= 3 && folder.size() >= 2 && folder[1] == ':';
}

// Adds a backslash only when the folder does not already end in a slash: "C:\" and "a" give
// "C:\a", "C:\x" and "a" give "C:\x\a".
std::string Joined(const std::string& folder, const std::string& name) {
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        return folder + name;
    return folder + "\\" + name;
}

std::string ParentOf(const std::string& folder) {
    const size_t slash = folder.find_last_of("\\/");
    if (slash == std::string::npos || IsDriveRoot(folder))
        return folder;
    // "C:\a\b" gives "C:\a", and "C:\a" (slash at index 2) keeps the slash and gives "C:\"; a
    // folder without a slash or a drive root stays as it is.
    return folder.substr(0, slash == 2 ? 3 : slash);
}

std::string HostPathOf(const std::string& windowsPath) {
    return krd::ResolveCase(krd::HostPathFromUtf8(windowsPath));
}

// An error while checking counts as not a folder.
bool IsFolder(const std::string& windowsPath) {
    std::error_code ignored;
    return std::filesystem::is_directory(HostPathOf(windowsPath), ignored);
}

/// The folder's sub-folders, then its files that fit the patterns, each in name order; hidden
/// entries (a leading dot) are left out, as on a Linux desktop.
std::vector<Entry> ListFolder(const std::string& folder, const std::string& patterns) {
    std::vector<Entry> folders, files;
    std::error_code error;
    // The error-code form does not throw: a folder that cannot be read gives no entries, only
    // "..".
    for (const auto& item : std::filesystem::directory_iterator(HostPathOf(folder), error)) {
        std::string name = item.path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        std::error_code ignored;
        // A directory entry that cannot be checked counts as a file and is then filtered by the
        // patterns.
        if (item.is_directory(ignored))
            folders.push_back({std::move(name), true});
        else if (FitsPatterns(name, patterns))
            files.push_back({std::move(name), false});
    }
    // Sorts by folded name, then by the name itself, so names differing only in case keep a fixed
    // order.
    const auto byName = [](const Entry& a, const Entry& b) {
        return std::pair(Lower(a.name), a.name) < std::pair(Lower(b.name), b.name);
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    std::vector<Entry> entries;
    // "..", always first, is offered everywhere but at a drive root, where ParentOf could not go
    // higher.
    if (!IsDriveRoot(folder))
        entries.push_back({"..", true});
    entries.insert(entries.end(), folders.begin(), folders.end());
    entries.insert(entries.end(), files.begin(), files.end());
    return entries;
}

std::string CurrentPatterns(HWND dialog, const FileChooser& chooser) {
    const auto selected = int(SendDlgItemMessageA(dialog, kTypeId, CB_GETCURSEL, 0, 0));
    const auto& filters = chooser.request.filters;
    // With no selection (-1) or an index beyond the filters, the patterns are empty and every file
    // is listed.
    return selected >= 0 && size_t(selected) < filters.size() ? filters[size_t(selected)].patterns
                                                              : std::string();
}

std::string FullPathOf(const FileChooser& chooser, const std::string& name) {
    // Only a drive letter, colon and slash count as full; "C:x" or "sub\x" are joined to the shown
    // folder.
    const bool full = name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/');
    return full ? name : Joined(chooser.folder, name);
}

void ShowFolder(HWND dialog, FileChooser& chooser) {
    SetDlgItemTextA(dialog, kFolderId, Ansi(chooser.folder).GetString());
    chooser.entries = ListFolder(chooser.folder, CurrentPatterns(dialog, chooser));
    SendDlgItemMessageA(dialog, kListId, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < chooser.entries.size(); ++i) {
        const Entry& entry = chooser.entries[i];
        // Folders are bracketed so that they stand apart from files of the same name.
        const CString text = entry.folder ? "[" + Ansi(entry.name) + "]" : Ansi(entry.name);
        const LRESULT index =
            SendDlgItemMessageA(dialog, kListId, LB_ADDSTRING, 0, LPARAM(text.GetString()));
        // Each row keeps the index of its entry, so SelectedEntry finds the entry whatever
        // position the row takes.
        SendDlgItemMessageA(dialog, kListId, LB_SETITEMDATA, WPARAM(index), LPARAM(i));
    }
}

// Both forms are kept so that NamesInField can return the exact UTF-8 name while the field still
// holds this text.
void PutIntoNameField(HWND dialog, FileChooser& chooser, const std::string& name) {
    chooser.fieldUtf8 = name;
    chooser.fieldAnsi = Ansi(name).GetString();
    SetDlgItemTextA(dialog, kNameId, chooser.fieldAnsi.c_str());
}

/// Shows another folder: ".." the parent, else a name in the folder or a full path.
void EnterFolder(HWND dialog, FileChooser& chooser, const std::string& name) {
    // The name field is cleared, since a file name picked in the old folder would not belong to
    // the new one.
    chooser.folder = name == ".." ? ParentOf(chooser.folder) : FullPathOf(chooser, name);
    PutIntoNameField(dialog, chooser, "");
    ShowFolder(dialog, chooser);
}

/// The names in the field: one name, or several in double quotes ("a.txt" "b.txt").
std::vector<std::string> NamesInField(HWND dialog, const FileChooser& chooser) {
    // Text longer than the buffer is cut off.
    char buffer[4096] = "";
    GetDlgItemTextA(dialog, kNameId, buffer, int(sizeof buffer));
    const std::string text = buffer;
    // Unedited field text gives back the stored UTF-8 name, which survives names the 8-bit text
    // cannot spell.
    if (!text.empty() && text == chooser.fieldAnsi)
        return {chooser.fieldUtf8};
    std::vector<std::string> names;
    // Without quotes the whole field, trimmed of spaces, is one name; a field of only spaces gives
    // none.
    if (text.find('"') == std::string::npos) {
        const size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos)
            names.push_back(
                krd::Utf8FromAnsi(text.substr(first, text.find_last_not_of(' ') + 1 - first)));
        return names;
    }
    // For "a.txt" "b.txt" the quotes at 0 and 6 give a.txt, those at 8 and 14 give b.txt; an
    // unclosed quote ends the scan, keeping the names before it.
    for (size_t open = text.find('"'); open != std::string::npos;) {
        const size_t close = text.find('"', open + 1);
        if (close == std::string::npos)
            break;
        // Empty quotes ("") add no name.
        if (close > open + 1)
            names.push_back(
                krd::Utf8FromAnsi(std::string_view(text).substr(open + 1, close - open - 1)));
        open = text.find('"', close + 1);
    }
    return names;
}

void TakeTicks(HWND dialog, FileChooser& chooser) {
    // Reads every check box back into the request, both on OK and on Cancel.
    for (krd::FileDialogCheckButton& button : chooser.request.checkButtons)
        button.checked = IsDlgButtonChecked(dialog, int(button.id)) == BST_CHECKED;
}

/// OK: a folder in the field is entered; names become the answer.
void Choose(HWND dialog, FileChooser& chooser, std::vector<std::string> names) {
    // Nothing to take: the dialog stays as it is, for the person to correct the field.
    if (names.empty() || (names.size() > 1 && !chooser.request.multiSelect))
        return;
    // Only a single name can enter a folder; among several names a folder is taken as a chosen
    // path.
    if (names.size() == 1 && (names[0] == ".." || IsFolder(FullPathOf(chooser, names[0])))) {
        EnterFolder(dialog, chooser, names[0]);
        return;
    }
    chooser.request.chosen.clear();
    for (const std::string& name : names)
        chooser.request.chosen.push_back(FullPathOf(chooser, name));
    // With no type selected (-1), filter 0 is reported.
    chooser.request.filter =
        std::max(0, int(SendDlgItemMessageA(dialog, kTypeId, CB_GETCURSEL, 0, 0)));
    TakeTicks(dialog, chooser);
    EndDialog(dialog, IDOK);
}

const Entry* SelectedEntry(HWND dialog, const FileChooser& chooser) {
    // No selection (-1) gives no entry.
    const LRESULT index = SendDlgItemMessageA(dialog, kListId, LB_GETCURSEL, 0, 0);
    if (index < 0)
        return nullptr;
    const auto item =
        size_t(SendDlgItemMessageA(dialog, kListId, LB_GETITEMDATA, WPARAM(index), 0));
    return item < chooser.entries.size() ? &chooser.entries[item] : nullptr;
}

void OnListNotification(HWND dialog, FileChooser& chooser, WORD code) {
    const Entry* entry = SelectedEntry(dialog, chooser);
    if (entry == nullptr)
        return;
    const Entry chosen = *entry; // the list may be refilled below
    // A single click on a file fills the name field, a double click on a folder (or "..") enters
    // it, and a double click on a file chooses it as OK would.
    if (code == LBN_SELCHANGE && !chosen.folder)
        PutIntoNameField(dialog, chooser, chosen.name);
    else if (code == LBN_DBLCLK && chosen.folder)
        EnterFolder(dialog, chooser, chosen.name);
    else if (code == LBN_DBLCLK)
        Choose(dialog, chooser, {chosen.name});
}

void Start(HWND dialog, FileChooser& chooser) {
    // Descriptions are added in the request's order so that a combo index is also an index into
    // filters.
    for (const krd::FileDialogFilter& filter : chooser.request.filters) {
        const CString text = Ansi(filter.description);
        SendDlgItemMessageA(dialog, kTypeId, CB_ADDSTRING, 0, LPARAM(text.GetString()));
    }
    // The type list must be filled and selected before ShowFolder, which reads the selection for
    // its patterns.
    SendDlgItemMessageA(dialog, kTypeId, CB_SETCURSEL, WPARAM(chooser.request.filter), 0);
    for (const krd::FileDialogCheckButton& button : chooser.request.checkButtons)
        CheckDlgButton(dialog, int(button.id), button.checked ? BST_CHECKED : BST_UNCHECKED);
    PutIntoNameField(dialog, chooser, chooser.request.fileName);
    ShowFolder(dialog, chooser);
}

INT_PTR CALLBACK FileChooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // lParam is the chooser passed by ShowStationFileDialog; kept in DWLP_USER for every later
        // message.
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Start(dialog, *reinterpret_cast<FileChooser*>(lParam));
        return TRUE;
    }
    auto* chooser = reinterpret_cast<FileChooser*>(GetWindowLongPtrA(dialog, DWLP_USER));
    // Messages before WM_INITDIALOG find no chooser and are left to the default handling.
    if (chooser == nullptr || message != WM_COMMAND)
        return FALSE;
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (id == kListId)
        OnListNotification(dialog, *chooser, code);
    else if (id == kTypeId && code == CBN_SELCHANGE)
        ShowFolder(dialog, *chooser);
    else if (id == IDOK)
        Choose(dialog, *chooser, NamesInField(dialog, *chooser));
    else if (id == IDCANCEL) {
        TakeTicks(dialog, *chooser);
        EndDialog(dialog, IDCANCEL);
    } else
        return FALSE;
    return TRUE;
}

krd::ui::DialogControlTemplate Control(const char* className, DWORD style, short x, short y,
                                       short cx, short cy, int id, std::string text = {}) {
    krd::ui::DialogControlTemplate control;
    control.className = className;
    // Every control is made visible, so callers pass only the style that differs.
    control.style = style | WS_VISIBLE;
    control.x = x;
    control.y = y;
    control.cx = cx;
    control.cy = cy;
    control.id = id;
    control.text = std::move(text);
    return control;
}

/// The dialog's layout, in dialog units; the check boxes go below the type list.
krd::ui::DialogTemplate Layout(const FileDialogRequest& request) {
    krd::ui::DialogTemplate dialog;
    dialog.style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.caption = Ansi(request.title).GetString();
    dialog.pointSize = 8;
    dialog.fontFace = "MS Shell Dlg";
    // Each check box takes 12 dialog units: with two boxes the dialog is 198 tall and they sit at
    // 170 and 182.
    const short checks = short(12 * request.checkButtons.size());
    dialog.cx = 280;
    dialog.cy = short(174 + checks);
    auto& c = dialog.controls;
    c.push_back(Control("STATIC", SS_LEFTNOWORDWRAP, 7, 8, 40, 8, -1, "Suchen in:"));
    c.push_back(Control("STATIC", SS_LEFTNOWORDWRAP, 50, 8, 223, 8, kFolderId));
    const DWORD listStyle = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    c.push_back(Control("LISTBOX", listStyle, 7, 20, 266, 108, kListId));
    c.push_back(Control("STATIC", SS_LEFTNOWORDWRAP, 7, 136, 45, 8, -1, "&Dateiname:"));
    c.push_back(
        Control("EDIT", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 55, 134, 160, 12, kNameId));
    c.push_back(Control("STATIC", SS_LEFTNOWORDWRAP, 7, 154, 45, 8, -1, "Datei&typ:"));
    c.push_back(
        Control("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 55, 152, 160, 80, kTypeId));
    c.push_back(Control("BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, 221, 133, 52, 14, IDOK,
                        request.open ? "\xD6"
                                       "ffnen"
                                     : "Speichern"));
    c.push_back(
        Control("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 221, 151, 52, 14, IDCANCEL, "Abbrechen"));
    short y = 170;
    for (const krd::FileDialogCheckButton& button : request.checkButtons) {
        c.push_back(Control("BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 55, y, 160, 10, int(button.id),
                            Ansi(button.label).GetString()));
        y = short(y + 12);
    }
    return dialog;
}

} // namespace

namespace krd {

int ShowStationFileDialog(FileDialogRequest& request) {
    // The chooser lives on this stack frame for as long as the modal dialog runs, which the
    // pointer in DWLP_USER relies on.
    FileChooser chooser{request, request.folder, {}, {}, {}};
    // An empty or vanished start folder falls back to the process's current folder.
    if (chooser.folder.empty() || !IsFolder(chooser.folder))
        chooser.folder = WindowsPathUtf8(CurrentHostFolder());
    const INT_PTR result = ui::DialogBoxFromTemplate(nullptr, Layout(request), request.owner,
                                                     &FileChooserProc, LPARAM(&chooser));
    // Any other result, a failure to show the dialog included, is reported as Cancel.
    return result == IDOK ? IDOK : IDCANCEL;
}

} // namespace krd
