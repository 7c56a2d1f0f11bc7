// Printers.cpp: the printers of the machine, from CUPS through the print plugin, as the
// records the print dialog and the device-mode and device-names blocks are made from.
#include "Printers.h"

#include "print/PaperSizes.h"
#include "print/PrintPlugin.h"

#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/Plugins.h>

#include <algorithm>
#include <climits>
#include <filesystem>

namespace krd {
namespace {

constexpr char kPrintPluginFile[] = "libkrd-print.so";

/// IPP orientation-requested values.
constexpr int kIppLandscape = 4;
constexpr int kIppReverseLandscape = 5;

/// The print plugin, opened with the first question for printers; null when it cannot be had.
const print::PrintPluginTable* PrintPlugin() {
    static PluginModule plugin(kPrintPluginFile, print::kPrintInterface, "Drucker");
    return plugin.Get<print::PrintPluginTable>();
}

/// Whether the plugin's file is there, so that its failure is a fault and not an installation
/// without printing.
bool PrintPluginInstalled() {
    const std::string folder = PluginFolder();
    std::error_code error;
    return !folder.empty() && std::filesystem::exists(folder + "/" + kPrintPluginFile, error);
}

/// Hundredths of a millimetre as the block's tenths, within what the block can hold.
short Tenths(int hundredths) {
    return static_cast<short>(std::clamp((hundredths + 5) / 10, 0, SHRT_MAX));
}

short PaperSizeOf(const print::PrintMedia& media) {
    return print::PaperSizeOfMeasures(Tenths(media.width), Tenths(media.length));
}

void SetDefaultPaper(const print::PrintMedia& media, PrinterInfo& printer) {
    if (media.width <= 0 || media.length <= 0)
        return; // a paper CUPS has no size for: the printer keeps the usual A4
    printer.paperSize = PaperSizeOf(media);
    if (!print::MeasuresOfPaperSize(printer.paperSize, printer.paperWidth, printer.paperLength)) {
        printer.paperWidth = Tenths(media.width);
        printer.paperLength = Tenths(media.length);
    }
}

void AddPaperSize(short paperSize, std::vector<short>& paperSizes) {
    if (std::find(paperSizes.begin(), paperSizes.end(), paperSize) == paperSizes.end())
        paperSizes.push_back(paperSize);
}

PrinterInfo PrinterOf(const print::PrintDestination& destination) {
    PrinterInfo printer;
    printer.name = AnsiFromUtf8(destination.name);
    printer.location = AnsiFromUtf8(destination.location);
    printer.isDefault = destination.isDefault;
    SetDefaultPaper(destination.defaultMedia, printer);
    printer.orientation =
        destination.orientation == kIppLandscape || destination.orientation == kIppReverseLandscape
            ? DMORIENT_LANDSCAPE
            : DMORIENT_PORTRAIT;
    AddPaperSize(printer.paperSize, printer.paperSizes);
    for (const print::PrintMedia& media : destination.media) {
        if (media.width > 0 && media.length > 0)
            AddPaperSize(PaperSizeOf(media), printer.paperSizes);
    }
    return printer;
}

} // namespace

PrinterQuery QueryPrinters() {
    PrinterQuery query;
    const print::PrintPluginTable* plugin = PrintPlugin();
    if (plugin == nullptr) {
        query.printModuleBroken = PrintPluginInstalled();
        return query;
    }
    for (const print::PrintDestination& destination : plugin->listDestinations())
        query.printers.push_back(PrinterOf(destination));
    std::stable_partition(query.printers.begin(), query.printers.end(),
                          [](const PrinterInfo& printer) { return printer.isDefault; });
    return query;
}

std::vector<PrinterInfo> ListPrinters() {
    return QueryPrinters().printers;
}

} // namespace krd
