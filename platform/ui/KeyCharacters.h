// KeyCharacters.h: the character a display's layout gave each key press, kept until the program
// translates the press (TranslateMessage).
#pragma once

#include <krd/platform/ui/WinUser.h>

#include <optional>

namespace krd::ui {

/// Notes the character (Windows-1252; 0: the key gives none) of a key press posted to the
/// window. Only the latest presses are kept; one never translated is dropped in time.
void RememberKeyCharacter(HWND hwnd, UINT virtualKey, LPARAM lParam, BYTE character);
/// The character noted for this key press, taken out; nothing when the press did not come from
/// a display (the headless station's own presses).
std::optional<BYTE> TakeKeyCharacter(HWND hwnd, UINT virtualKey, LPARAM lParam);

} // namespace krd::ui
