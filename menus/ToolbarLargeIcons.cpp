// ToolbarLargeIcons.cpp: the large-icon setting of the toolbars, kept in the registry per program.
#include <krd/menus/ToolbarLargeIcons.h>

#include <krd/menus/CHelperDarstellungGrosseToolbar.h>
#include <krd/platform/afx.h>
#include <krd/platform/system/CurrentDirectory.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/settings/CompanyRegistry.h>

// Passed to GetRegistryEntry together with the entry name when the stored toolbar option is read,
// and cast to T_SizeToolbarOption like the value read.
unsigned DefaultLargeIcons = 0;
// A nonzero value lets ShowLargeIconsRegistryMenuEntry answer true without the registry flag. It
// is read only once per process, so it must be set before the first call.
int DefaultEnableMenuLargeIcons = 0;

namespace {

constexpr const char* kLargeIconsKey = "Large Icons\\";

struct LargeIconsChoice {
    bool on;
    double ratio; // 0: the ratio stays as it is
};

// Maps a stored option to the large-icon switch and the image ratio. For example, SizeToolbar_150
// gives large icons on with ratio 1.5. SizeToolbar_Normal turns them off and sets the ratio back
// to 1.0.
LargeIconsChoice ChoiceOf(T_SizeToolbarOption option) {
    switch (option) {
    case SizeToolbar_Normal:
        return {false, 1.0};
    case SizeToolbar_Gross:
        return {true, 2.0};
    case SizeToolbar_125:
        return {true, 1.25};
    case SizeToolbar_150:
        return {true, 1.5};
    case SizeToolbar_175:
        return {true, 1.75};
    case SizeToolbar_075:
        return {true, 0.75};
    case SizeToolbar_050:
        return {true, 0.5};
    }
    return {false, 0}; // an unknown number from the registry: off, the ratio untouched
}

} // namespace

CString GetToolBarLargeIconsRegistryEntry() {
    const CWinApp* app = AfxGetApp();
    if (app == nullptr || app->m_hInstance == nullptr)
        return CString();
    char path[MAX_PATH] = "";
    if (::GetModuleFileNameA(app->m_hInstance, path, sizeof path) == 0)
        return CString();
    char name[MAX_PATH] = "";
    char extension[MAX_PATH] = "";
    _splitpath(path, nullptr, nullptr, name, extension);
    return CString(kLargeIconsKey) + name + extension;
}

// The menu-entry check runs first, which fixes its once-per-process values at startup. The stored
// option is then applied through the overload, which also writes it back.
void InitToolBarLargeIcons() {
    ShowLargeIconsRegistryMenuEntry();
    const CString entry = GetToolBarLargeIconsRegistryEntry();
    if (entry.IsEmpty())
        return;
    const auto option =
        static_cast<T_SizeToolbarOption>(GetRegistryEntry(entry, DefaultLargeIcons));
    InitToolBarLargeIcons(option);
}

void InitToolBarLargeIcons(T_SizeToolbarOption option) {
    const CString entry = GetToolBarLargeIconsRegistryEntry();
    if (entry.IsEmpty())
        return;
    // The option is stored before it is applied, so an unknown number is written back unchanged.
    SetRegistryEntry(entry, static_cast<unsigned long>(option));
    const LargeIconsChoice choice = ChoiceOf(option);
    // A ratio of 0, which comes only from an unknown option, leaves the current image ratio as it
    // is.
    if (choice.ratio > 0)
        CMFCToolBar::m_dblLargeImageRatio = choice.ratio;
    CMFCToolBar::SetLargeIcons(choice.on);
}

BOOL ShowLargeIconsRegistryMenuEntry() {
    // Each part once per process, the first time it is asked for.
    static const bool initialised = CHelperDarstellungGrosseToolbar::Initialisiert() != FALSE;
    static const bool enabledInRegistry =
        GetRegistryEntry(CString(kLargeIconsKey) + "EnableMenu") == 1;
    static const bool enabledByProgram = DefaultEnableMenuLargeIcons != 0;
    // Because the values are statics, a later change to the registry flag or to
    // DefaultEnableMenuLargeIcons has no effect within the process.
    return initialised && (enabledInRegistry || enabledByProgram);
}
