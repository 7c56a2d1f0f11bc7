// CMenuContextWnd.h: the hidden window a popup menu is shown for when its items are to keep the
// states they have: it handles no commands, so nothing changes them.
#pragma once

#include <krd/platform/afx/CWnd.h>

class CMenuContextWnd : public CWnd {
public:
    CMenuContextWnd() = default;

protected:
    DECLARE_MESSAGE_MAP()
};
