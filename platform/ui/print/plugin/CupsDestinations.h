// CupsDestinations.h: the destinations of CUPS as the print plugin hands them to the library.
#pragma once

#include "print/PrintPlugin.h"

namespace krd::print {

/// The CUPS destinations (queues, not their instances) with what CUPS tells of their paper and
/// orientation; empty when the scheduler cannot be reached or has no queues.
std::vector<PrintDestination> ListCupsDestinations();

} // namespace krd::print
