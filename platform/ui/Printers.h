// Printers.h: the printers of the machine together with whether the print module could be had.
#pragma once

#include <krd/platform/ui/PrintDialog.h>

#include <vector>

namespace krd {

/// The printers, and whether the print module is there but cannot be used (a machine without
/// the module at all is one without printers, not a fault).
struct PrinterQuery {
    std::vector<PrinterInfo> printers;
    bool printModuleBroken = false;
};

/// Asks the print system for its printers, the default one first.
PrinterQuery QueryPrinters();

} // namespace krd
