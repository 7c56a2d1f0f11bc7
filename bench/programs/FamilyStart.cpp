// FamilyStart.cpp: the start of a program of the family, headless, for the start benchmark: it
// loads the library, reads five settings from the registry store and five from an INI file,
// loads its title from its string resources and renders its window, with a line of text, to a
// PNG file. "--setup" writes the settings first.
//   krd_bench_family_start [--setup] <work folder>
#include "StartWork.h"

#include <krd/platform/system/Modules.h>
#include <krd/platform/system/PrivateProfile.h>
#include <krd/platform/system/Registry.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Window.h>
#include <krd/platform/ui/WindowRender.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Creates the key under the current user or opens it if it exists, then writes each of the five
// name/value pairs twice: as a REG_SZ value and as an entry in the INI section. Because of the &&
// chain, the first failed write stops all later writes. The key is still closed, and the result is
// false.
bool Setup(const std::string& ini) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, START_REGISTRY_KEY, 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    bool ok = true;
    for (int i = 0; i < START_SETTING_COUNT; ++i) {
        const char* value = kStartSettingValues[i];
        // The size counts the terminating zero (strlen + 1), so "deutsch" is stored as 8 bytes.
        ok = ok && RegSetValueExA(key, kStartSettingNames[i], 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(value),
                                  static_cast<DWORD>(std::strlen(value) + 1)) == ERROR_SUCCESS;
        ok = ok && WritePrivateProfileStringA(START_INI_SECTION, kStartSettingNames[i], value,
                                              ini.c_str());
    }
    RegCloseKey(key);
    return ok;
}

// Opens the key for reading only, so this fails when "--setup" has not run yet. Each setting must
// match its expected text exactly in both stores.
bool ReadSettings(const std::string& ini) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, START_REGISTRY_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    bool ok = true;
    for (int i = 0; i < START_SETTING_COUNT; ++i) {
        char value[260];
        // The size is reset in every round because RegQueryValueExA overwrites it with the number
        // of bytes it read.
        DWORD size = sizeof value;
        ok = ok &&
             RegQueryValueExA(key, kStartSettingNames[i], nullptr, nullptr,
                              reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
             std::strcmp(value, kStartSettingValues[i]) == 0;
        // With "" as the default, a missing INI entry gives 0 characters and fails the > 0 test.
        // The same buffer is reused after the registry check.
        ok = ok &&
             GetPrivateProfileStringA(START_INI_SECTION, kStartSettingNames[i], "", value,
                                      sizeof value, ini.c_str()) > 0 &&
             std::strcmp(value, kStartSettingValues[i]) == 0;
    }
    RegCloseKey(key);
    return ok;
}

// Builds a visible popup frame of START_WINDOW_WIDTH x START_WINDOW_HEIGHT at the origin, adds a
// static text child and renders the frame to the PNG before destroying it. The class stays
// registered, so a second call in the same process fails at RegisterClassA.
bool RenderWindow(const char* title, const std::string& png) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "DachplanerStart";
    windowClass.hbrBackground =
        reinterpret_cast<HBRUSH>(std::uintptr_t{5 + 1}); // the window colour
    if (RegisterClassA(&windowClass) == 0)
        return false;
    const HWND frame = CreateWindowExA(
        0, "DachplanerStart", title, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0,
        START_WINDOW_WIDTH, START_WINDOW_HEIGHT, nullptr, nullptr, nullptr, nullptr);
    if (frame == nullptr)
        return false;
    // The line of text is the third setting, the last-file path.
    CreateWindowExA(0, "Static", kStartSettingValues[2], WS_CHILD | WS_VISIBLE, 12, 12, 280, 20,
                    frame, nullptr, nullptr, nullptr);
    const bool rendered = krd::RenderWindowToPng(frame, png.c_str());
    DestroyWindow(frame);
    return rendered;
}

} // namespace

// Returns 2 for wrong usage, 1 for any failure and 0 on success. The folder is always the last
// argument. "--setup /tmp/w" gives /tmp/w, while "x /tmp/w" has three arguments but no "--setup"
// and returns 2.
int main(int argc, char** argv) {
    const bool setup = argc == 3 && std::strcmp(argv[1], "--setup") == 0;
    if (argc != 2 && !setup)
        return 2;
    const std::string folder = argv[argc - 1];
    const std::string ini = folder + "/Dachplaner.ini";
    if (setup)
        return Setup(ini) ? 0 : 1;
    char title[64];
    // The steps short-circuit in order: settings, then the title from string resource
    // START_TITLE_ID, which must equal START_TITLE, then the render. LoadStringA returns 0 when
    // the resource is missing.
    if (!ReadSettings(ini) ||
        LoadStringA(GetModuleHandleA(nullptr), START_TITLE_ID, title, sizeof title) == 0 ||
        std::strcmp(title, START_TITLE) != 0 || !RenderWindow(title, folder + "/family.png"))
        return 1;
    return 0;
}
