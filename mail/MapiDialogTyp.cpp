// MapiDialogTyp.cpp: the default dialog flags of mail requests, from the per-user settings.
#include "MapiDialogTyp.h"

#include <krd/settings/ProgrammEinstellung.h>

namespace krd::mail {

int DefaultMapiDialogTyp() {
    // Read once per process (and written back, so that the setting shows in the file).
    static const bool modeless =
        CLokaleProgrammEinstellung::GetItem().Get("MAPI", "Modeless", 0, true) == 1;
    return modeless ? 12 : 8;
}

} // namespace krd::mail
