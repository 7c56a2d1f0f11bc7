// MulDiv.cpp: scaled integer arithmetic without intermediate overflow.
#include <krd/platform/system/MulDiv.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

// Multiplies in 64 bits so the product cannot overflow, divides the magnitudes rounding halves
// away from zero, then restores the sign: MulDiv(5, 3, 2) gives (15 + 1) / 2 = 8, and MulDiv(-5,
// 3, 2) gives -8. A zero denominator or a magnitude above INT_MAX returns -1.
int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    const std::int64_t product = std::int64_t(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const std::uint64_t magnitude = static_cast<std::uint64_t>(product < 0 ? -product : product);
    const std::uint64_t divisor = static_cast<std::uint64_t>(std::llabs(denominator));
    const std::uint64_t rounded = (magnitude + divisor / 2) / divisor;
    if (rounded > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return -1;
    return negative ? -static_cast<int>(rounded) : static_cast<int>(rounded);
}
