// module_resources.cpp: fuzzes loading a module as a data file (the ELF section walk and the check
// of the resource blob) and reading its resources: string tables, menus and accelerator tables.
// The first byte chooses whether the rest is a whole file or a blob that the target puts into a
// well-formed ELF file. A blob's resources must come back byte for byte where its entries say,
// and a string read into a small buffer must be the start of the whole string.
#include "ResourceModule.h"
#include "ResourceReading.h"

#include <string>
#include <vector>

namespace {

using namespace krd::fuzz;

/// Resources every module of the family might have, for files whose blob the target does not
/// know.
void ReadUsualResources(HMODULE module) {
    for (UINT id = 0; id < 64; ++id)
        ReadString(module, id);
    for (WORD id = 1; id <= 8; ++id) {
        ReadMenu(module, MAKEINTRESOURCEA(id));
        ReadAccelerators(module, MAKEINTRESOURCEA(id), 1u << 20);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const bool wholeFile = (data[0] & 1) != 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string file = wholeFile ? rest : krd::fuzz::ResourceModule(rest);
    const std::string path = krd::fuzz::WriteInput(
        "module.so", reinterpret_cast<const uint8_t*>(file.data()), file.size());
    HMODULE module =
        LoadLibraryExA(krd::fuzz::WindowsPath(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return 0;
    if (wholeFile) {
        ReadUsualResources(module);
    } else {
        const std::vector<InputEntry> entries = EntriesOf(rest);
        for (size_t i = 0; i < entries.size(); ++i) {
            const rsrc::Entry& entry = entries[i].entry;
            if (!entry.nameIsText && entry.type != 0 && entry.name != 0 && entry.name <= 0xFFFF)
                CheckBytes(module, rest, entries, i);
            ReadEntry(module, entries[i]);
        }
    }
    FreeLibrary(module);
    return 0;
}
