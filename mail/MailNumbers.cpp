// MailNumbers.cpp: reading the numbers of a mail request.
#include "MailNumbers.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace krd::mail {

LONG LeadingDecimalLong(const CString& text) {
    const long long number = std::strtoll(text.GetString(), nullptr, 10);
    return static_cast<LONG>(std::clamp<long long>(number, std::numeric_limits<LONG>::min(),
                                                   std::numeric_limits<LONG>::max()));
}

} // namespace krd::mail
