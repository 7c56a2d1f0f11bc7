// PdfMerge.cpp: the library's side of PDF merging: paths and the plugin.
#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/PdfMerge.h>
#include <krd/platform/system/detail/Plugins.h>

#include "PdfPlugin.h"

namespace krd {

bool ConcatPdfFiles(const CString& target, const CStringArray& sources, CString& error) {
    // Only the programs that merge PDFs load libqpdf.
    static PluginModule plugin("libkrd-pdf.so", pdf::kPdfInterface, "PDF");
    const auto* table = plugin.Get<pdf::PdfPluginTable>();
    if (table == nullptr) {
        error = plugin.Failure();
        return false;
    }
    std::vector<std::string> hostSources;
    for (INT_PTR i = 0; i < sources.GetSize(); ++i)
        hostSources.push_back(ResolvedHostPath(sources[i].GetString()));
    std::string reason;
    if (table->concat(ResolvedHostPath(target.GetString()), hostSources, reason))
        return true;
    error = "Die PDF-Dateien konnten nicht zusammengef\xFCgt werden: " + AnsiFromUtf8(reason);
    return false;
}

} // namespace krd
