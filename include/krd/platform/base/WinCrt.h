// WinCrt.h: the C run-time's number conversions with the results a Windows program gets. Windows
// keeps long at 32 bits (LLP64), so its strtol saturates at 7FFFFFFF and strtoul at FFFFFFFF,
// where the same call on Linux (64-bit long) would go on; stored files and registry values
// depend on the Windows figures.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

namespace krd {

/// strtol as Windows has it: the number in the base (0 = by its prefix, as strtol), saturated at
/// the range of a 32-bit LONG; *end (when given) points behind the digits read.
KRD_API LONG WinStrtol(const char* text, char** end, int base);

/// strtoul as Windows has it: saturated at FFFFFFFF; a minus sign negates in 32 bits.
KRD_API ULONG WinStrtoul(const char* text, char** end, int base);

} // namespace krd
