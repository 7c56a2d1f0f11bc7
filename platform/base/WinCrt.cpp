// WinCrt.cpp: the C run-time's number conversions with Windows' 32-bit long.
#include <krd/platform/base/WinCrt.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace krd {

LONG WinStrtol(const char* text, char** end, int base) {
    // The 64-bit conversion reads exactly the characters the 32-bit one reads; only the range
    // of the result differs.
    const long long wide = std::strtoll(text, end, base);
    return static_cast<LONG>(std::clamp<long long>(wide, INT32_MIN, INT32_MAX));
}

ULONG WinStrtoul(const char* text, char** end, int base) {
    const int savedErrno = errno;
    errno = 0;
    const unsigned long long wide = std::strtoull(text, end, base);
    const bool overflowed = errno == ERANGE;
    errno = savedErrno;
    // strtoull negates a value with a minus sign in 64 bits; Windows negates in 32 bits. A
    // magnitude beyond 32 bits saturates either way.
    const char* digits = text;
    while (*digits == ' ' || (*digits >= '\t' && *digits <= '\r'))
        ++digits;
    const bool negative = *digits == '-';
    if (overflowed)
        return UINT32_MAX;
    if (negative) {
        const unsigned long long magnitude = 0ULL - wide;
        return magnitude > UINT32_MAX ? UINT32_MAX
                                      : static_cast<ULONG>(0U - static_cast<ULONG>(magnitude));
    }
    return wide > UINT32_MAX ? UINT32_MAX : static_cast<ULONG>(wide);
}

} // namespace krd
