// X11KeyCodes.cpp: keys of the X server as Windows virtual keys and PC scan codes.
#include <krd/platform/ui/KeyState.h>

#include "X11Keyboard.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <utility>

namespace krd::ui {
namespace {

struct KeysymKey {
    std::uint32_t keysym;
    UINT virtualKey;
};

// Keys whose symbol names them whatever the layout.
constexpr KeysymKey kNamedKeys[] = {
    {XKB_KEY_BackSpace, VK_BACK},
    {XKB_KEY_Tab, VK_TAB},
    {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_Return, VK_RETURN},
    {XKB_KEY_KP_Enter, VK_RETURN},
    {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_Delete, VK_DELETE},
    {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_Home, VK_HOME},
    {XKB_KEY_End, VK_END},
    {XKB_KEY_Prior, VK_PRIOR},
    {XKB_KEY_Next, VK_NEXT},
    {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_Up, VK_UP},
    {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Shift_L, VK_LSHIFT},
    {XKB_KEY_Shift_R, VK_RSHIFT},
    {XKB_KEY_Control_L, VK_LCONTROL},
    {XKB_KEY_Control_R, VK_RCONTROL},
    {XKB_KEY_Alt_L, VK_LMENU},
    {XKB_KEY_Alt_R, VK_RMENU},
    {XKB_KEY_ISO_Level3_Shift, VK_RMENU},
    {XKB_KEY_Meta_L, VK_LMENU},
    {XKB_KEY_Super_L, VK_LWIN},
    {XKB_KEY_Super_R, VK_RWIN},
    {XKB_KEY_Menu, VK_APPS},
    {XKB_KEY_Caps_Lock, VK_CAPITAL},
    {XKB_KEY_Num_Lock, VK_NUMLOCK},
    {XKB_KEY_Scroll_Lock, VK_SCROLL},
    {XKB_KEY_Pause, VK_PAUSE},
    {XKB_KEY_Print, VK_SNAPSHOT},
    {XKB_KEY_KP_Multiply, VK_MULTIPLY},
    {XKB_KEY_KP_Add, VK_ADD},
    {XKB_KEY_KP_Subtract, VK_SUBTRACT},
    {XKB_KEY_KP_Decimal, VK_DECIMAL},
    {XKB_KEY_KP_Separator, VK_DECIMAL},
    {XKB_KEY_KP_Divide, VK_DIVIDE},
    {XKB_KEY_KP_Home, VK_HOME},
    {XKB_KEY_KP_End, VK_END},
    {XKB_KEY_KP_Left, VK_LEFT},
    {XKB_KEY_KP_Right, VK_RIGHT},
    {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_KP_Down, VK_DOWN},
    {XKB_KEY_KP_Prior, VK_PRIOR},
    {XKB_KEY_KP_Next, VK_NEXT},
    {XKB_KEY_KP_Insert, VK_INSERT},
    {XKB_KEY_KP_Delete, VK_DELETE},
};

struct PlaceKey {
    std::uint32_t evdevCode;
    UINT virtualKey;
};

// Keys whose character depends on the layout take the name of their place (the US keyboard's).
constexpr PlaceKey kPlaces[] = {
    {12, VK_OEM_MINUS}, {13, VK_OEM_PLUS},   {26, VK_OEM_4}, {27, VK_OEM_6},
    {39, VK_OEM_1},     {40, VK_OEM_7},      {41, VK_OEM_3}, {43, VK_OEM_5},
    {51, VK_OEM_COMMA}, {52, VK_OEM_PERIOD}, {53, VK_OEM_2}, {86, VK_OEM_102},
};

// Places whose PC scan code is an extended one (a second byte after E0).
constexpr std::pair<std::uint32_t, UINT> kExtendedScanCodes[] = {
    {96, 0x1C},  {97, 0x1D},  {98, 0x35},  {100, 0x38}, {102, 0x47}, {103, 0x48},
    {104, 0x49}, {105, 0x4B}, {106, 0x4D}, {107, 0x4F}, {108, 0x50}, {109, 0x51},
    {110, 0x52}, {111, 0x53}, {125, 0x5B}, {126, 0x5C}, {127, 0x5D},
};

} // namespace

UINT VirtualKeyOf(std::uint32_t keysym, std::uint32_t evdevCode) {
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z)
        return keysym - XKB_KEY_a + 'A';
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z)
        return keysym - XKB_KEY_A + 'A';
    // Digits by place: the top row gives them shifted on some layouts (French).
    if (evdevCode >= 2 && evdevCode <= 10)
        return '1' + (evdevCode - 2);
    if (evdevCode == 11)
        return '0';
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24)
        return VK_F1 + (keysym - XKB_KEY_F1);
    if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9)
        return VK_NUMPAD0 + (keysym - XKB_KEY_KP_0);
    for (const KeysymKey& key : kNamedKeys)
        if (key.keysym == keysym)
            return key.virtualKey;
    for (const PlaceKey& place : kPlaces)
        if (place.evdevCode == evdevCode)
            return place.virtualKey;
    return 0;
}

UINT ScanCodeOf(std::uint32_t evdevCode, bool& extended) {
    extended = false;
    for (const auto& [code, scan] : kExtendedScanCodes) {
        if (code == evdevCode) {
            extended = true;
            return scan;
        }
    }
    // Below these the evdev codes are the PC keyboard's own scan codes.
    return evdevCode < 0x59 ? evdevCode : 0;
}

} // namespace krd::ui
