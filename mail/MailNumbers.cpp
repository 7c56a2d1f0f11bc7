// MailNumbers.cpp: reading the numbers of a mail request.
#include "MailNumbers.h"

#include <krd/platform/base/WinCrt.h>

namespace krd::mail {

LONG LeadingDecimalLong(const CString& text) {
    return krd::WinStrtol(text.GetString(), nullptr, 10);
}

} // namespace krd::mail
