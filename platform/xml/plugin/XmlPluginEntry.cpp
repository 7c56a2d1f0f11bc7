// XmlPluginEntry.cpp: the entry of the XML plugin: its table of functions for the library.
#include <krd/platform/system/detail/Plugins.h>

#include "XmlDocument.h"
#include "XmlPlugin.h"

namespace {

constexpr krd::xml::XmlPluginTable kTable{&krd::xml::CreateDocument};

} // namespace

KRD_PLUGIN_ENTRY const void* krd_plugin_entry(const krd::PluginHost* host,
                                              const char* interfaceName, std::uint32_t version) {
    if (!krd::plugin::AcceptHost(host, interfaceName, version, krd::xml::kXmlInterface))
        return nullptr;
    return &kTable;
}
