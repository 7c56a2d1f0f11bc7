// PaperSizes.h: the paper sizes of the device-mode block (DMPAPER_*) and their measures.
#pragma once

#include <krd/platform/ui/PrintDialog.h>

namespace krd::print {

/// The DMPAPER_* number of a paper width x length in tenths of a millimetre (either way up,
/// within a millimetre); DMPAPER_USER for a size without a number of its own.
short PaperSizeOfMeasures(int width, int length);

/// The width and length of a DMPAPER_* paper in tenths of a millimetre; false for a number
/// without fixed measures (DMPAPER_USER, unknown numbers).
bool MeasuresOfPaperSize(short paperSize, short& width, short& length);

} // namespace krd::print
