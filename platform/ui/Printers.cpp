// Printers.cpp: the printers of the machine.
#include <krd/platform/ui/PrintDialog.h>

namespace krd {

// PENDING(printers): the list comes from CUPS through a plugin of its own (the print system's
// library is heavy, and servers of the family never print); until then the machine shows as one
// without printers.
std::vector<PrinterInfo> ListPrinters() {
    return {};
}

} // namespace krd
