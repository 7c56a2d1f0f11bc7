// Constants.cpp: the predefined names a resource source may use for styles, keys and ids.
#include "Constants.h"

#include <map>

namespace krdrc {

// Looks a name up by exact, case-sensitive match. A name missing from the table is tried as a
// function key, and anything else gives an empty optional, so the caller can treat the word as
// unknown.
std::optional<std::int64_t> PredefinedConstant(const std::string& name) {
    // The table is built once, on the first call, and shared by later calls; C++11 makes the
    // initialization of a static local thread-safe. Values are int64 so that flags with the top
    // bit set, such as WS_POPUP at 0x80000000, stay positive and IDC_STATIC can be -1. Some names
    // share a value, such as WS_GROUP and WS_MINIMIZEBOX, and DS_SHELLFONT is DS_SETFONT plus
    // DS_FIXEDSYS.
    static const std::map<std::string, std::int64_t> constants = {
        // window styles
        {"WS_OVERLAPPED", 0x00000000},
        {"WS_POPUP", 0x80000000},
        {"WS_CHILD", 0x40000000},
        {"WS_MINIMIZE", 0x20000000},
        {"WS_VISIBLE", 0x10000000},
        {"WS_DISABLED", 0x08000000},
        {"WS_CLIPSIBLINGS", 0x04000000},
        {"WS_CLIPCHILDREN", 0x02000000},
        {"WS_MAXIMIZE", 0x01000000},
        {"WS_CAPTION", 0x00C00000},
        {"WS_BORDER", 0x00800000},
        {"WS_DLGFRAME", 0x00400000},
        {"WS_VSCROLL", 0x00200000},
        {"WS_HSCROLL", 0x00100000},
        {"WS_SYSMENU", 0x00080000},
        {"WS_THICKFRAME", 0x00040000},
        {"WS_GROUP", 0x00020000},
        {"WS_TABSTOP", 0x00010000},
        {"WS_MINIMIZEBOX", 0x00020000},
        {"WS_MAXIMIZEBOX", 0x00010000},
        {"WS_EX_DLGMODALFRAME", 0x00000001},
        {"WS_EX_TOPMOST", 0x00000008},
        {"WS_EX_TRANSPARENT", 0x00000020},
        {"WS_EX_TOOLWINDOW", 0x00000080},
        {"WS_EX_CLIENTEDGE", 0x00000200},
        {"WS_EX_STATICEDGE", 0x00020000},
        {"WS_EX_APPWINDOW", 0x00040000},
        // dialog styles
        {"DS_ABSALIGN", 0x0001},
        {"DS_SYSMODAL", 0x0002},
        {"DS_3DLOOK", 0x0004},
        {"DS_FIXEDSYS", 0x0008},
        {"DS_NOFAILCREATE", 0x0010},
        {"DS_LOCALEDIT", 0x0020},
        {"DS_SETFONT", 0x0040},
        {"DS_MODALFRAME", 0x0080},
        {"DS_NOIDLEMSG", 0x0100},
        {"DS_SETFOREGROUND", 0x0200},
        {"DS_CONTROL", 0x0400},
        {"DS_CENTER", 0x0800},
        {"DS_CENTERMOUSE", 0x1000},
        {"DS_CONTEXTHELP", 0x2000},
        {"DS_SHELLFONT", 0x0048},
        // static controls
        {"SS_LEFT", 0x0000},
        {"SS_CENTER", 0x0001},
        {"SS_RIGHT", 0x0002},
        {"SS_ICON", 0x0003},
        {"SS_BLACKRECT", 0x0004},
        {"SS_GRAYRECT", 0x0005},
        {"SS_WHITERECT", 0x0006},
        {"SS_BLACKFRAME", 0x0007},
        {"SS_SIMPLE", 0x000B},
        {"SS_LEFTNOWORDWRAP", 0x000C},
        {"SS_BITMAP", 0x000E},
        {"SS_ETCHEDHORZ", 0x0010},
        {"SS_NOPREFIX", 0x0080},
        {"SS_NOTIFY", 0x0100},
        {"SS_CENTERIMAGE", 0x0200},
        {"SS_SUNKEN", 0x1000},
        {"SS_ENDELLIPSIS", 0x4000},
        {"SS_PATHELLIPSIS", 0x8000},
        // buttons
        {"BS_PUSHBUTTON", 0x0000},
        {"BS_DEFPUSHBUTTON", 0x0001},
        {"BS_CHECKBOX", 0x0002},
        {"BS_AUTOCHECKBOX", 0x0003},
        {"BS_RADIOBUTTON", 0x0004},
        {"BS_3STATE", 0x0005},
        {"BS_AUTO3STATE", 0x0006},
        {"BS_GROUPBOX", 0x0007},
        {"BS_AUTORADIOBUTTON", 0x0009},
        {"BS_OWNERDRAW", 0x000B},
        {"BS_LEFTTEXT", 0x0020},
        {"BS_MULTILINE", 0x2000},
        {"BS_FLAT", 0x8000},
        // edit controls
        {"ES_LEFT", 0x0000},
        {"ES_CENTER", 0x0001},
        {"ES_RIGHT", 0x0002},
        {"ES_MULTILINE", 0x0004},
        {"ES_UPPERCASE", 0x0008},
        {"ES_LOWERCASE", 0x0010},
        {"ES_PASSWORD", 0x0020},
        {"ES_AUTOVSCROLL", 0x0040},
        {"ES_AUTOHSCROLL", 0x0080},
        {"ES_NOHIDESEL", 0x0100},
        {"ES_READONLY", 0x0800},
        {"ES_WANTRETURN", 0x1000},
        {"ES_NUMBER", 0x2000},
        // progress bars, combo and list boxes
        {"PBS_SMOOTH", 0x01},
        {"PBS_VERTICAL", 0x04},
        {"CBS_SIMPLE", 0x0001},
        {"CBS_DROPDOWN", 0x0002},
        {"CBS_DROPDOWNLIST", 0x0003},
        {"CBS_AUTOHSCROLL", 0x0040},
        {"CBS_SORT", 0x0100},
        {"LBS_NOTIFY", 0x0001},
        {"LBS_SORT", 0x0002},
        // dialog ids
        {"IDOK", 1},
        {"IDCANCEL", 2},
        {"IDC_STATIC", -1},
        // virtual keys for accelerators
        {"VK_BACK", 0x08},
        {"VK_TAB", 0x09},
        {"VK_RETURN", 0x0D},
        {"VK_ESCAPE", 0x1B},
        {"VK_SPACE", 0x20},
        {"VK_PRIOR", 0x21},
        {"VK_NEXT", 0x22},
        {"VK_END", 0x23},
        {"VK_HOME", 0x24},
        {"VK_LEFT", 0x25},
        {"VK_UP", 0x26},
        {"VK_RIGHT", 0x27},
        {"VK_DOWN", 0x28},
        {"VK_INSERT", 0x2D},
        {"VK_DELETE", 0x2E},
    };
    // A table hit wins. Only on a miss is the pattern below tried, and it accepts "VK_F" followed
    // by one or two decimal digits and nothing else, so VK_FX and VK_F123 fall through to the
    // empty result.
    if (const auto it = constants.find(name); it != constants.end())
        return it->second;
    // VK_F1 to VK_F24
    if (name.size() >= 5 && name.compare(0, 4, "VK_F") == 0 &&
        name.find_first_not_of("0123456789", 4) == std::string::npos && name.size() <= 6) {
        // The size and digit checks leave exactly one or two digits, so stoi can neither throw nor
        // overflow here. A leading zero passes, so VK_F07 reads as 7.
        const int number = std::stoi(name.substr(4));
        // The value is 0x6F plus the number, so VK_F1 gives 0x70 and VK_F12 gives 0x7B. VK_F0 and
        // VK_F25 to VK_F99 fail this range test.
        if (number >= 1 && number <= 24)
            return 0x6F + number;
    }
    // Reached both for unknown names and for function-key numbers outside 1 to 24.
    return std::nullopt;
}

} // namespace krdrc
