// PluginHostCalls.cpp: inside a plugin, the library's path, code-page and new-file helpers,
// reached through the host table the library hands over at the plugin's entry. The plugin's
// code calls them under the names it would use inside the library.
#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/Plugins.h>
#include <krd/platform/system/detail/SiblingFile.h>

#include <cstring>

namespace krd {
namespace {

// Set once, by the entry, before the library calls anything else of the plugin.
constinit const PluginHost* gHost = nullptr;

} // namespace

bool plugin::AcceptHost(const PluginHost* host, const char* interfaceName, std::uint32_t version,
                        const char* ownInterface) {
    if (host == nullptr || interfaceName == nullptr || version != kPluginInterfaceVersion ||
        host->version != kPluginInterfaceVersion || std::strcmp(interfaceName, ownInterface) != 0)
        return false;
    gHost = host;
    return true;
}

std::string ResolvedHostPath(std::string_view windowsPath) {
    return gHost->resolvedHostPath(windowsPath);
}

std::string ResolveCase(std::string_view hostPath) {
    return gHost->resolveCase(hostPath);
}

CString WindowsPath(std::string_view hostPath) {
    return gHost->windowsPath(hostPath);
}

std::string Utf8FromAnsi(std::string_view text) {
    return gHost->utf8FromAnsi(text);
}

CString AnsiFromUtf8(std::string_view text) {
    return gHost->ansiFromUtf8(text);
}

int CreateSiblingFile(const std::string& target, std::string& siblingPath) {
    return gHost->createSiblingFile(target, siblingPath);
}

} // namespace krd
