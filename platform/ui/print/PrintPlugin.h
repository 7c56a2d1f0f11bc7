// PrintPlugin.h: the interface of the print plugin (libkrd-print.so): the printers of the print
// system (CUPS) as it describes them, before the library turns them into its printer records.
#pragma once

#include <string>
#include <vector>

namespace krd::print {

/// The name under which the library asks the plugin for this interface.
inline constexpr char kPrintInterface[] = "print";

/// A paper size of the print system: its name (PWG self-describing as "iso_a4_210x297mm", or
/// a PPD name as "A4") and its size in hundredths of a millimetre, 0 where it is unknown.
struct PrintMedia {
    std::string name;
    int width = 0;
    int length = 0;
};

/// One destination (queue) of the print system. Texts in UTF-8.
struct PrintDestination {
    std::string name;
    std::string location;
    bool isDefault = false;
    /// The paper a job gets without asking; an empty name when the queue names none.
    PrintMedia defaultMedia;
    /// The papers the device offers, as far as its description tells (none for a raw queue).
    std::vector<PrintMedia> media;
    /// The IPP orientation-requested default (3 portrait, 4 landscape, 5 reverse landscape,
    /// 6 reverse portrait), 0 when the queue names none.
    int orientation = 0;
};

/// The plugin's table of functions.
struct PrintPluginTable {
    /// The destinations of the print system. A print system that cannot be reached or has no
    /// queues gives an empty list: to the programs that is a machine without printers.
    std::vector<PrintDestination> (*listDestinations)();
};

} // namespace krd::print
