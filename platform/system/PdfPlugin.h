// PdfPlugin.h: the interface of the PDF plugin (libkrd-pdf.so).
#pragma once

#include <string>
#include <vector>

namespace krd::pdf {

/// The name under which the library asks the plugin for this interface.
inline constexpr char kPdfInterface[] = "pdf";

/// The plugin's table of functions.
struct PdfPluginTable {
    /// The pages of the sources (Linux paths), in order, into the target; the reason in error
    /// (UTF-8) when it fails.
    bool (*concat)(const std::string& target, const std::vector<std::string>& sources,
                   std::string& error);
};

} // namespace krd::pdf
