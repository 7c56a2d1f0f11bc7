// PdfPluginEntry.cpp: the PDF plugin: merging with libqpdf, and its entry for the library.
#include <krd/platform/system/detail/Plugins.h>

#include "PdfPlugin.h"

// The plugin uses none of qpdf's old PointerHolder interface.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

namespace krd::pdf {
namespace {

bool Concat(const std::string& target, const std::vector<std::string>& sources,
            std::string& error) {
    try {
        QPDF merged;
        merged.emptyPDF();
        QPDFPageDocumentHelper mergedPages(merged);
        // The sources stay open until the target is written: their page contents are copied
        // then.
        std::vector<std::unique_ptr<QPDF>> inputs;
        for (const std::string& source : sources) {
            inputs.push_back(std::make_unique<QPDF>());
            inputs.back()->processFile(source.c_str());
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*inputs.back()).getAllPages())
                mergedPages.addPage(page, false);
        }
        QPDFWriter writer(merged, target.c_str());
        writer.write();
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

constexpr PdfPluginTable kTable{&Concat};

} // namespace
} // namespace krd::pdf

KRD_PLUGIN_ENTRY const void* krd_plugin_entry(const krd::PluginHost* host,
                                              const char* interfaceName, std::uint32_t version) {
    if (!krd::plugin::AcceptHost(host, interfaceName, version, krd::pdf::kPdfInterface))
        return nullptr;
    return &krd::pdf::kTable;
}
