// rc_source.cpp: fuzzes the source reader of krd-rc (lexer and compiler). The input is a resource
// source beside a header of #defines and a small bitmap that it may include and name. A bad
// source must end in a SourceError or another std::runtime_error (what krd-rc reports); a source
// that compiles must give resources the library reads back: the module made of them loads, and
// every resource is found under its type and name with the bytes the compiler wrote.
#include "Compiler.h"
#include "Lexer.h"
#include "Resources.h"

#include "ResourceModule.h"
#include "ResourceReading.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace krd::fuzz;

constexpr char kHeader[] = "#define IDS_TITEL 1\n#define IDR_MAIN 100\n#define ID_FILE_OPEN 57601\n"
                           "#define IDD_INFO 200\n#define IDR_ACCEL 300\n";

/// The folder with resource.h and bild.bmp (a 1 x 1 bitmap of 24 bits), made once.
const std::string& SourceFolder() {
    static const std::string folder = [] {
        const std::string path = WorkFolder() + "/rc";
        std::filesystem::create_directories(path);
        WriteInput("rc/resource.h", reinterpret_cast<const uint8_t*>(kHeader), sizeof kHeader - 1);
        const uint8_t bitmap[58] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0,    54,   0,    0, 0,  40,
                                    0,   0,   0,  1, 0, 0, 0, 1, 0, 0,    0,    1,    0, 24, 0,
                                    0,   0,   0,  0, 4, 0, 0, 0, 0, 0,    0,    0,    0, 0,  0,
                                    0,   0,   0,  0, 0, 0, 0, 0, 0, 0x20, 0x40, 0x80, 0};
        WriteInput("rc/bild.bmp", bitmap, sizeof bitmap);
        return path;
    }();
    return folder;
}

/// The blob of the source, or nothing when krd-rc would refuse it.
std::optional<std::string> Compile(const std::string& source) {
    try {
        krdrc::Lexer lexer({SourceFolder()});
        lexer.ReadFile(source);
        krdrc::ResourceSet resources;
        krdrc::Compiler compiler(lexer, resources);
        compiler.Compile();
        const std::vector<std::uint8_t> blob = resources.Blob();
        return std::string(blob.begin(), blob.end());
    } catch (const std::runtime_error&) {
        return std::nullopt; // SourceError among them: krd-rc's message and exit code 1
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = SourceFolder() + "/fuzz.rc";
    WriteInput("rc/fuzz.rc", data, size);
    const std::optional<std::string> blob = Compile(source);
    if (!blob)
        return 0;
    const std::string module = ResourceModule(*blob);
    const std::string path =
        WriteInput("compiled.so", reinterpret_cast<const uint8_t*>(module.data()), module.size());
    HMODULE loaded = LoadLibraryExA(WindowsPath(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    Check(loaded != nullptr, "the compiled resources do not load as a module");
    for (const InputEntry& input : EntriesOf(*blob)) {
        const rsrc::Entry& entry = input.entry;
        const LPCSTR name =
            entry.nameIsText ? input.name.c_str() : MAKEINTRESOURCEA(static_cast<WORD>(entry.name));
        HRSRC found = FindResourceA(loaded, name, MAKEINTRESOURCEA(entry.type));
        Check(found != nullptr, "a compiled resource is not found");
        Check(SizeofResource(loaded, found) == entry.dataSize,
              "a compiled resource of another size");
        const void* bytes = LockResource(LoadResource(loaded, found));
        Check(entry.dataSize == 0 ||
                  (bytes != nullptr &&
                   std::memcmp(bytes, blob->data() + entry.dataOffset, entry.dataSize) == 0),
              "a compiled resource with other bytes");
        ReadEntry(loaded, input);
    }
    FreeLibrary(loaded);
    return 0;
}
