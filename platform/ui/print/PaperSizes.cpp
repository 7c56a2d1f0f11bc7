// PaperSizes.cpp: the paper sizes of the device-mode block (DMPAPER_*) and their measures.
#include "print/PaperSizes.h"

#include <cstdlib>

namespace krd::print {
namespace {

struct Paper {
    short size;
    short width;  ///< tenths of a millimetre
    short length; ///< tenths of a millimetre
};

constexpr Paper kPapers[] = {
    {DMPAPER_A4, 2100, 2970},     {DMPAPER_A3, 2970, 4200},    {DMPAPER_A5, 1480, 2100},
    {DMPAPER_A2, 4200, 5940},     {DMPAPER_B4, 2570, 3640},    {DMPAPER_B5, 1820, 2570},
    {DMPAPER_LETTER, 2159, 2794}, {DMPAPER_LEGAL, 2159, 3556}, {DMPAPER_TABLOID, 2794, 4318},
};

/// Sizes differ by rounding between the PWG names (whole millimetres or inches) and ours.
constexpr int kTolerance = 10;

bool Near(int measured, int paper) {
    return std::abs(measured - paper) <= kTolerance;
}

} // namespace

short PaperSizeOfMeasures(int width, int length) {
    for (const Paper& paper : kPapers) {
        if ((Near(width, paper.width) && Near(length, paper.length)) ||
            (Near(width, paper.length) && Near(length, paper.width)))
            return paper.size;
    }
    return DMPAPER_USER;
}

bool MeasuresOfPaperSize(short paperSize, short& width, short& length) {
    for (const Paper& paper : kPapers) {
        if (paper.size == paperSize) {
            width = paper.width;
            length = paper.length;
            return true;
        }
    }
    return false;
}

} // namespace krd::print
