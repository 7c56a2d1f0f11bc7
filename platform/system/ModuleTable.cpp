// ModuleTable.cpp: what the port layer knows of module handles: the loaded ELF objects (a
// handle is the object's load base address), the modules loaded as data files, and their
// resources.
#include <krd/platform/system/detail/ModuleTable.h>

#include "ElfSection.h"
#include "HostFiles.h"

#include <krd/platform/base/detail/ThreadSafety.h>
#include <krd/platform/system/Modules.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <link.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace krd {
namespace {

/// One ELF object of the process as the dynamic linker reports it.
struct LoadedObject {
    std::uintptr_t base = 0; // lowest mapped address: the module handle
    std::uintptr_t bias = 0; // what the linker added to the object's addresses
    std::string path;
    const ElfW(Phdr) * headers = nullptr;
    int headerCount = 0;

    bool Holds(std::uintptr_t address, std::uintptr_t size = 1) const {
        for (int i = 0; i < headerCount; ++i) {
            const ElfW(Phdr)& segment = headers[i];
            const std::uintptr_t start = bias + segment.p_vaddr;
            if (segment.p_type == PT_LOAD && (segment.p_flags & PF_R) != 0 && address >= start &&
                size <= segment.p_memsz && address - start <= segment.p_memsz - size)
                return true;
        }
        return false;
    }
};

LoadedObject Describe(const dl_phdr_info& info) {
    LoadedObject object;
    object.bias = info.dlpi_addr;
    object.headers = info.dlpi_phdr;
    object.headerCount = info.dlpi_phnum;
    std::uintptr_t lowest = UINTPTR_MAX;
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        if (info.dlpi_phdr[i].p_type == PT_LOAD)
            lowest = std::min<std::uintptr_t>(lowest, info.dlpi_phdr[i].p_vaddr);
    }
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    object.base = lowest == UINTPTR_MAX ? info.dlpi_addr : (info.dlpi_addr + lowest) & ~(page - 1);
    const bool isProgram = info.dlpi_name == nullptr || info.dlpi_name[0] == '\0';
    object.path = isProgram ? ExecutableHostPath() : info.dlpi_name;
    return object;
}

/// Calls the visitor for each loaded object (the program first) until it returns true; the
/// object it stopped at, if any. The program headers stay valid only while the object stays
/// loaded.
std::optional<LoadedObject> FindObject(const std::function<bool(const LoadedObject&)>& match) {
    struct Search {
        const std::function<bool(const LoadedObject&)>* match;
        std::optional<LoadedObject> found;
    } search{&match, std::nullopt};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* search = static_cast<Search*>(data);
            LoadedObject object = Describe(*info);
            if (!(*search->match)(object))
                return 0;
            search->found = std::move(object);
            return 1;
        },
        &search);
    return search.found;
}

std::optional<LoadedObject> ObjectAt(HINSTANCE module) {
    const auto base = reinterpret_cast<std::uintptr_t>(module);
    return FindObject([base](const LoadedObject& object) { return object.base == base; });
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// The file name without its library suffix: "libkrd" for libkrd.so.1.
std::string ModuleTitle(const std::string& fileName) {
    const size_t suffix = fileName.find(".so");
    return suffix == std::string::npos ? fileName : fileName.substr(0, suffix);
}

bool MatchesName(const LoadedObject& object, const std::string& name) {
    if (name.find('/') != std::string::npos)
        return object.path == name;
    const std::string file = LowerCase(object.path.substr(object.path.rfind('/') + 1));
    std::string wanted = LowerCase(name);
    if (wanted == file || wanted == ModuleTitle(file))
        return true;
    for (const char* extension : {".dll", ".so"}) {
        const size_t length = std::strlen(extension);
        if (wanted.size() > length &&
            wanted.compare(wanted.size() - length, length, extension) == 0)
            return wanted.substr(0, wanted.size() - length) == ModuleTitle(file);
    }
    return false;
}

/// A module's resources and the bytes they live in when they are a copy.
struct ResourceHolder {
    std::string path;
    std::vector<std::uint8_t> copy;
    std::optional<ResourceBlob> blob;
};

std::shared_ptr<ResourceHolder> ReadFileResources(const std::string& path, DWORD& error) {
    const ElfSectionSearch search = FindElfSection(path, rsrc::kSectionName);
    auto holder = std::make_shared<ResourceHolder>();
    holder->path = path;
    if (search.status == ElfSectionSearch::Unreadable) {
        error = ERROR_MOD_NOT_FOUND;
        return nullptr;
    }
    if (search.status == ElfSectionSearch::NotElf) {
        error = ERROR_BAD_EXE_FORMAT;
        return nullptr;
    }
    if (search.status == ElfSectionSearch::NoSuchSection)
        return holder;
    auto bytes = ReadElfSection(path, search.location);
    if (!bytes) {
        error = ERROR_BAD_EXE_FORMAT;
        return nullptr;
    }
    holder->copy = std::move(*bytes);
    holder->blob = ResourceBlob::Open(holder->copy.data(), holder->copy.size());
    if (!holder->blob) {
        error = ERROR_BAD_EXE_FORMAT;
        return nullptr;
    }
    return holder;
}

/// The resources of a loaded object, read in place from its mapped image.
std::shared_ptr<ResourceHolder> MappedResources(const LoadedObject& object) {
    auto holder = std::make_shared<ResourceHolder>();
    holder->path = object.path;
    const ElfSectionSearch search = FindElfSection(object.path, rsrc::kSectionName);
    if (search.status != ElfSectionSearch::Found)
        return holder;
    const std::uintptr_t address = object.bias + search.location.address;
    // The file on disk may have been replaced since it was loaded: believe its section
    // headers only as far as the mapped image reaches.
    if (search.location.inMemory && object.Holds(address, search.location.size)) {
        holder->blob = ResourceBlob::Open(reinterpret_cast<const std::uint8_t*>(address),
                                          search.location.size);
    }
    return holder;
}

/// A module loaded as a data file: its handle is the record's address with the low bit set,
/// which no load base address has.
struct DataModule {
    std::shared_ptr<ResourceHolder> resources;
};

class Table {
public:
    static Table& Instance() {
        static Table* table = new Table; // used up to the last destructor of the process
        return *table;
    }

    // The dynamic linker's lock is never taken while m_mutex is held: a module's start-up
    // code runs under that lock and may ask for resources itself.
    std::shared_ptr<const ResourceBlob> Resources(HINSTANCE module) {
        {
            MutexLock lock(m_mutex);
            if (const auto data = m_dataModules.find(Key(module)); data != m_dataModules.end())
                return Blob(data->second->resources);
        }
        const auto object = ObjectAt(module);
        if (!object) {
            MutexLock lock(m_mutex);
            m_mapped.erase(Key(module));
            return nullptr;
        }
        {
            MutexLock lock(m_mutex);
            const auto cached = m_mapped.find(Key(module));
            if (cached != m_mapped.end() && cached->second->path == object->path)
                return Blob(cached->second);
        }
        auto fresh = MappedResources(*object);
        MutexLock lock(m_mutex);
        m_mapped[Key(module)] = fresh;
        return Blob(fresh);
    }

    bool IsData(HINSTANCE module) {
        MutexLock lock(m_mutex);
        return m_dataModules.count(Key(module)) != 0;
    }

    ModuleLoad LoadCode(const std::string& path) {
        ModuleLoad result;
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            struct stat info {};
            result.error =
                ::stat(path.c_str(), &info) == 0 ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND;
            return result;
        }
        link_map* map = nullptr;
        ::dlinfo(handle, RTLD_DI_LINKMAP, &map);
        const auto object = FindObject([map](const LoadedObject& o) {
            return map != nullptr && o.bias == map->l_addr && o.path == map->l_name;
        });
        if (!object) {
            ::dlclose(handle);
            result.error = ERROR_MOD_NOT_FOUND;
            return result;
        }
        MutexLock lock(m_mutex);
        auto& loaded = m_loaded[object->base];
        loaded.handle = handle;
        ++loaded.count;
        result.module = reinterpret_cast<HINSTANCE>(object->base);
        return result;
    }

    ModuleLoad LoadData(const std::string& path) {
        ModuleLoad result;
        auto module = std::make_unique<DataModule>();
        module->resources = ReadFileResources(path, result.error);
        if (!module->resources)
            return result;
        const std::uintptr_t handle = reinterpret_cast<std::uintptr_t>(module.get()) | 1;
        MutexLock lock(m_mutex);
        m_dataModules.emplace(handle, std::move(module));
        result.module = reinterpret_cast<HINSTANCE>(handle);
        return result;
    }

    bool Free(HINSTANCE module) {
        MutexLock lock(m_mutex);
        if (m_dataModules.erase(Key(module)) != 0)
            return true;
        const auto loaded = m_loaded.find(Key(module));
        if (loaded == m_loaded.end()) {
            lock.Unlock();
            return ObjectAt(module).has_value();
        }
        void* handle = loaded->second.handle;
        if (--loaded->second.count == 0)
            m_loaded.erase(loaded);
        m_mapped.erase(Key(module));
        lock.Unlock();
        return ::dlclose(handle) == 0;
    }

    /// The dlopen handle of a loaded module and whether the caller must close it again.
    void* OpenHandle(HINSTANCE module, bool& mustClose) {
        mustClose = false;
        {
            MutexLock lock(m_mutex);
            if (const auto loaded = m_loaded.find(Key(module)); loaded != m_loaded.end())
                return loaded->second.handle;
        }
        const auto object = ObjectAt(module);
        if (!object)
            return nullptr;
        mustClose = true;
        const bool isProgram = object->base == Key(ExecutableModule());
        return ::dlopen(isProgram ? nullptr : object->path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    }

private:
    static std::uintptr_t Key(HINSTANCE module) { return reinterpret_cast<std::uintptr_t>(module); }

    static std::shared_ptr<const ResourceBlob> Blob(const std::shared_ptr<ResourceHolder>& holder) {
        if (!holder || !holder->blob)
            return nullptr;
        return std::shared_ptr<const ResourceBlob>(holder, &*holder->blob);
    }

    struct Loaded {
        void* handle = nullptr;
        int count = 0;
    };

    Mutex m_mutex;
    std::map<std::uintptr_t, std::shared_ptr<ResourceHolder>> m_mapped KRD_GUARDED_BY(m_mutex);
    std::map<std::uintptr_t, std::unique_ptr<DataModule>> m_dataModules KRD_GUARDED_BY(m_mutex);
    std::map<std::uintptr_t, Loaded> m_loaded KRD_GUARDED_BY(m_mutex);
};

} // namespace

HINSTANCE ExecutableModule() {
    static const HINSTANCE program = [] {
        bool first = true;
        const auto object =
            FindObject([&first](const LoadedObject&) { return std::exchange(first, false); });
        return object ? reinterpret_cast<HINSTANCE>(object->base) : nullptr;
    }();
    return program;
}

HINSTANCE ModuleContaining(const void* address) {
    const auto where = reinterpret_cast<std::uintptr_t>(address);
    const auto object = FindObject([where](const LoadedObject& o) { return o.Holds(where); });
    return object ? reinterpret_cast<HINSTANCE>(object->base) : nullptr;
}

std::optional<std::string> ModuleHostPath(HINSTANCE module) {
    const auto object = ObjectAt(module != nullptr ? module : ExecutableModule());
    if (!object)
        return std::nullopt;
    return object->path;
}

HINSTANCE FindLoadedModule(const std::string& name) {
    const auto object = FindObject([&name](const LoadedObject& o) { return MatchesName(o, name); });
    return object ? reinterpret_cast<HINSTANCE>(object->base) : nullptr;
}

bool IsDataModule(HINSTANCE module) {
    return Table::Instance().IsData(module);
}

std::shared_ptr<const ResourceBlob> ModuleResources(HINSTANCE module) {
    return Table::Instance().Resources(module != nullptr ? module : ExecutableModule());
}

ModuleLoad LoadCodeModule(const std::string& hostPath) {
    return Table::Instance().LoadCode(hostPath);
}

ModuleLoad LoadDataModule(const std::string& hostPath) {
    return Table::Instance().LoadData(hostPath);
}

bool FreeModule(HINSTANCE module) {
    return Table::Instance().Free(module);
}

void* ModuleSymbol(HINSTANCE module, const char* name) {
    bool mustClose = false;
    void* handle = Table::Instance().OpenHandle(module, mustClose);
    if (handle == nullptr)
        return nullptr;
    void* symbol = ::dlsym(handle, name);
    if (mustClose)
        ::dlclose(handle);
    // dlsym also searches the module's dependencies; an export of another module is none of
    // this module's.
    if (symbol != nullptr && ModuleContaining(symbol) != module)
        return nullptr;
    return symbol;
}

} // namespace krd
