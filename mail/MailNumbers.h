// MailNumbers.h: how numbers are read from the texts of a mail request.
#pragma once

#include <krd/platform/base/CString.h>

namespace krd::mail {

/// The decimal number at the start of the text (leading blanks and a sign allowed, anything
/// after it ignored; 0 when there is none), saturated to 32 bits as a Windows long is.
LONG LeadingDecimalLong(const CString& text);

} // namespace krd::mail
