// Plugins.h: the library's own plugins (XML, zip, image codecs): small shared objects in the
// plugin folder beside the library, opened on first use, and what the library lends them.
#pragma once

#include <krd/platform/base/CString.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace krd {

/// The version of the plugin interface: the host table below and every plugin's own table.
/// Raised with any change of either, so that a plugin of another build is refused rather than
/// called with the wrong layout.
inline constexpr std::uint32_t kPluginInterfaceVersion = 1;

/// The folder of the plugins, beside the real file of the library.
inline constexpr char kPluginFolderName[] = "krd-plugins";

/// What the library lends its plugins: path translation, the code page and new files beside
/// a target, each as the library's own file functions do it.
struct PluginHost {
    std::uint32_t version;
    std::string (*resolvedHostPath)(std::string_view windowsPath);
    std::string (*resolveCase)(std::string_view hostPath);
    CString (*windowsPath)(std::string_view hostPath);
    std::string (*utf8FromAnsi)(std::string_view text);
    CString (*ansiFromUtf8)(std::string_view text);
    int (*createSiblingFile)(const std::string& target, std::string& siblingPath);
};

/// The one function a plugin exports (under kPluginEntryName): its table of functions for the
/// interface of that name and version, or null when it has no such interface.
using PluginEntry = const void* (*)(const PluginHost* host, const char* interfaceName,
                                    std::uint32_t version);
inline constexpr char kPluginEntryName[] = "krd_plugin_entry";

/// One plugin of the library, opened on its first use and kept open for the life of the
/// process (the objects it makes may live as long). Use it as a function-local static.
class PluginModule {
public:
    /// fileName: the file in the plugin folder ("libkrd-xml.so"); interfaceName: the interface
    /// the library expects of it ("xml"); what: what it does, for the error text ("XML").
    PluginModule(const char* fileName, const char* interfaceName, const char* what)
        : m_fileName(fileName), m_interfaceName(interfaceName), m_what(what) {}
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    /// The plugin's table of functions, or null when the plugin is missing, cannot be loaded or
    /// is of another version; the first call opens it, later calls give the same answer.
    template <class Table> const Table* Get() { return static_cast<const Table*>(Open()); }

    /// Why the plugin cannot be had: a German text (Windows-1252) that names the file.
    const CString& Failure() const { return m_failure; }

private:
    const void* Open();
    void Load();

    const char* m_fileName;
    const char* m_interfaceName;
    const char* m_what;
    std::once_flag m_once;
    const void* m_table = nullptr;
    CString m_failure;
};

/// The plugin folder: kPluginFolderName beside the real path of the library (links resolved),
/// as a Linux path without trailing slash; empty when the library cannot find its own file.
std::string PluginFolder();

namespace plugin {

/// For the plugin's entry: checks that the library is of the plugin's interface version and
/// asks for the interface the plugin has; keeps the host table for the calls below.
bool AcceptHost(const PluginHost* host, const char* interfaceName, std::uint32_t version,
                const char* ownInterface);

} // namespace plugin

} // namespace krd

/// Marks a plugin's entry function, the one symbol a plugin exports.
#define KRD_PLUGIN_ENTRY extern "C" __attribute__((visibility("default")))
