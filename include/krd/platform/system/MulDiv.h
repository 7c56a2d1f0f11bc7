// MulDiv.h: multiplication followed by division with a 64-bit intermediate and rounding.
#pragma once

#include <krd/platform/base/KrdApi.h>

/// number × numerator / denominator rounded to the nearest integer (halves away from zero);
/// -1 when the denominator is 0 or the result does not fit into 32 bits.
KRD_API int MulDiv(int number, int numerator, int denominator);
