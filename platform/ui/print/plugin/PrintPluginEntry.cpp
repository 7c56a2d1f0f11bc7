// PrintPluginEntry.cpp: the entry of the print plugin: the printers of CUPS for the library.
#include <krd/platform/system/detail/Plugins.h>

#include "CupsDestinations.h"

namespace krd::print {
namespace {

constexpr PrintPluginTable kTable{&ListCupsDestinations};

} // namespace
} // namespace krd::print

KRD_PLUGIN_ENTRY const void* krd_plugin_entry(const krd::PluginHost* host,
                                              const char* interfaceName, std::uint32_t version) {
    if (!krd::plugin::AcceptHost(host, interfaceName, version, krd::print::kPrintInterface))
        return nullptr;
    return &krd::print::kTable;
}
