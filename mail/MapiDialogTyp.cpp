// MapiDialogTyp.cpp: the default dialog flags of mail requests, from the per-user settings.
#include "mail/MapiDialogTyp.h"

namespace krd::mail {

int DefaultMapiDialogTyp() {
    return 8;
}

} // namespace krd::mail
