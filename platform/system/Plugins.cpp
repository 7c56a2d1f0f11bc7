// Plugins.cpp: finds and opens the library's plugins and hands them the host table.
#include <krd/platform/system/detail/Plugins.h>

#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/SiblingFile.h>

#include <cstdlib>
#include <dlfcn.h>
#include <memory>

namespace krd {
namespace {

const PluginHost& HostTable() {
    static const PluginHost host{
        kPluginInterfaceVersion, &ResolvedHostPath, &ResolveCase,       &WindowsPath,
        &Utf8FromAnsi,           &AnsiFromUtf8,     &CreateSiblingFile,
    };
    return host;
}

/// The real path of the library's own file: the program may have found it through a link
/// (a program folder links the library), but the plugins lie beside the file itself.
std::string LibraryRealPath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&PluginFolder), &info) == 0 ||
        info.dli_fname == nullptr)
        return std::string();
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(info.dli_fname, nullptr),
                                                           &std::free);
    return real ? std::string(real.get()) : std::string();
}

/// The loader's reason, without the path it begins with (the error text names the file).
CString DlErrorText(const std::string& path) {
    const char* error = ::dlerror();
    std::string reason = error != nullptr ? error : "unbekannter Fehler";
    if (reason.rfind(path + ": ", 0) == 0)
        reason.erase(0, path.size() + 2);
    return CString(reason);
}

} // namespace

std::string PluginFolder() {
    const std::string library = LibraryRealPath();
    const size_t slash = library.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    return library.substr(0, slash + 1) + kPluginFolderName;
}

const void* PluginModule::Open() {
    std::call_once(m_once, [this] { Load(); });
    return m_table;
}

void PluginModule::Load() {
    const std::string folder = PluginFolder();
    if (folder.empty()) {
        m_failure.Format("Das Modul f\xFCr %s (%s) kann nicht geladen werden: die Bibliothek "
                         "findet ihren eigenen Ordner nicht.",
                         m_what, m_fileName);
        return;
    }
    const std::string path = folder + "/" + m_fileName;
    const CString shownPath = WindowsPath(path);
    // RTLD_NOW: a plugin whose own libraries or symbols are missing fails here, with the
    // reason, rather than at some later call. RTLD_LOCAL: its outside libraries stay its own.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        m_failure.Format("Das Modul f\xFCr %s (%s) kann nicht geladen werden: %s", m_what,
                         shownPath.GetString(), DlErrorText(path).GetString());
        return;
    }
    ::dlerror();
    const auto entry = reinterpret_cast<PluginEntry>(::dlsym(handle, kPluginEntryName));
    const void* table =
        entry != nullptr ? entry(&HostTable(), m_interfaceName, kPluginInterfaceVersion) : nullptr;
    if (table == nullptr) {
        m_failure.Format("Das Modul f\xFCr %s (%s) passt nicht zu dieser Version der Bibliothek.",
                         m_what, shownPath.GetString());
        ::dlclose(handle);
        return;
    }
    // The plugin stays loaded: the objects it made may live until the process ends.
    m_table = table;
}

} // namespace krd
