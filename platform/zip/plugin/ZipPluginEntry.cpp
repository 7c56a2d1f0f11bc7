// ZipPluginEntry.cpp: the entry of the zip plugin: its table of functions for the library.
#include <krd/platform/system/detail/Plugins.h>

#include "LibzipArchive.h"

namespace krd::zip {
namespace {

std::unique_ptr<ArchiveEngine> OpenArchive(const CString& path, int mode) {
    return std::make_unique<LibzipArchive>(path, mode);
}

CString VersionText() {
    return CString(zip_libzip_version());
}

constexpr ZipPluginTable kTable{&OpenArchive, &LibzipArchive::IsZipArchive, &VersionText};

} // namespace
} // namespace krd::zip

KRD_PLUGIN_ENTRY const void* krd_plugin_entry(const krd::PluginHost* host,
                                              const char* interfaceName, std::uint32_t version) {
    if (!krd::plugin::AcceptHost(host, interfaceName, version, krd::zip::kZipInterface))
        return nullptr;
    return &krd::zip::kTable;
}
