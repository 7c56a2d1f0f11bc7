// CMFCAcceleratorKey.cpp: the text of a shortcut key.
#include <krd/platform/afx/CMFCAcceleratorKey.h>

#include <krd/platform/ui/WinUser.h>

namespace {

// One row of the name table: a virtual key code and its fixed display name.
struct KeyName {
    WORD key;
    const char* name;
};

// The names of the keys that are neither letters, digits nor function keys.
constexpr KeyName kKeyNames[] = {
    {0x08, "R\xFC"
           "cktaste"},
    {0x09, "Tab"},
    {0x0D, "Eingabe"},
    {0x1B, "Esc"},
    {0x20, "Leertaste"},
    {0x21, "Bild auf"},
    {0x22, "Bild ab"},
    {0x23, "Ende"},
    {0x24, "Pos1"},
    {0x25, "Links"},
    {0x26, "Nach oben"},
    {0x27, "Rechts"},
    {0x28, "Nach unten"},
    {0x2D, "Einfg"},
    {0x2E, "Entf"},
    {0x6B, "Num +"},
    {0x6D, "Num -"},
    {0x6A, "Num *"},
    {0x6F, "Num /"},
};

// Digits and capital letters show as themselves. For keys in the F1 to F24 range, the number is
// key minus 0x70 plus 1, so 0x72 gives "F3". The number block's digits give "Num" and the offset
// from 0x60, so 0x65 gives "Num 5". The table is searched next, and any other code is shown in
// hex, for example "0x90".
CString VirtualKeyName(WORD key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return CString(static_cast<char>(key));
    if (key >= 0x70 && key <= 0x87) { // F1 to F24
        CString name;
        name.Format("F%d", key - 0x70 + 1);
        return name;
    }
    if (key >= 0x60 && key <= 0x69) { // the number block's digits
        CString name;
        name.Format("Num %d", key - 0x60);
        return name;
    }
    for (const KeyName& known : kKeyNames)
        if (known.key == key)
            return known.name;
    CString name;
    name.Format("0x%02X", key);
    return name;
}

} // namespace

// An accelerator with key 0 gives empty text. Modifier prefixes come in a fixed order (control,
// shift, alt) before the key. A virtual key is named through VirtualKeyName, while a character
// accelerator shows its character directly. FVIRTKEY | FCONTROL with 'S' gives "Strg+S".
void CMFCAcceleratorKey::Format(CString& text) const {
    text.Empty();
    if (m_accel.key == 0)
        return;
    const bool virtualKey = (m_accel.fVirt & FVIRTKEY) != 0;
    if ((m_accel.fVirt & FCONTROL) != 0)
        text += "Strg+";
    if ((m_accel.fVirt & FSHIFT) != 0)
        text += "Umschalt+";
    if ((m_accel.fVirt & FALT) != 0)
        text += "Alt+";
    text += virtualKey ? VirtualKeyName(m_accel.key) : CString(static_cast<char>(m_accel.key));
}
