// CMFCAcceleratorKey.h: the text of a shortcut key as menus and tooltips show it ("Strg+S").
#pragma once

#include <krd/platform/base/CObject.h>
#include <krd/platform/base/CString.h>
#include <krd/platform/ui/Accelerators.h>

/// Formats one accelerator entry: the modifiers in German ("Strg", "Umschalt", "Alt") joined
/// with "+", then the key's name.
class KRD_API CMFCAcceleratorKey : public CObject {
public:
    CMFCAcceleratorKey() = default;
    explicit CMFCAcceleratorKey(LPACCEL accel) : m_accel(accel != nullptr ? *accel : ACCEL{}) {}

    void SetAccelerator(LPACCEL accel) { m_accel = accel != nullptr ? *accel : ACCEL{}; }
    /// The text of the entry; empty for an entry without key.
    void Format(CString& text) const;

private:
    ACCEL m_accel{};
};
