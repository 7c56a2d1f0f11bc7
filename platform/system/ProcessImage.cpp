// ProcessImage.cpp: the memory mappings and the loaded modules of the calling process, for dumps.
#include "ProcessImage.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

namespace krd {
namespace {

/// A mapping's header line of smaps: "start-end perms offset dev inode [path]".
bool ParseMappingLine(const std::string& line, MemoryRegion& region, bool& readable,
                      std::string& path) {
    // sscanf reads start and end in hex and up to seven permission characters, skips offset,
    // device and inode, and %n records where the inode ended; %n adds nothing to the count, so
    // fewer than three conversions means the line is no header.
    unsigned long long start = 0, end = 0;
    char permissions[8] = "";
    int consumed = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx %7s %*s %*s %*s%n", &start, &end, permissions,
                    &consumed) < 3)
        return false;
    region.start = start;
    region.end = end;
    readable = permissions[0] == 'r';
    path = line.substr(size_t(consumed));
    // Anonymous mappings have no path; if only blanks follow, find_first_not_of gives npos and the
    // erase empties the path.
    path.erase(0, path.find_first_not_of(' '));
    return true;
}

bool KernelPages(const std::string& path) {
    // Any name starting with "[vvar", the vsyscall page and mappings of files under /dev/ are kept
    // out of dumps.
    return path.rfind("[vvar", 0) == 0 || path == "[vsyscall]" || path.rfind("/dev/", 0) == 0;
}

/// The "dd" (not dumped) and "io" (device memory) flags of a VmFlags line.
bool ExcludedByFlags(const std::string& flags) {
    // VmFlags lists two-letter flags separated by one space, so stepping by three visits each: in
    // "rd wr dd" the check meets rd at 0, wr at 3 and dd at 6.
    for (size_t at = 0; at + 2 <= flags.size(); at += 3) {
        const std::string flag = flags.substr(at, 2);
        if (flag == "dd" || flag == "io")
            return true;
    }
    return false;
}

// Carries the output list and the executable's path through the void pointer that dl_iterate_phdr
// hands to NoteModule.
struct ModuleScan {
    std::vector<LoadedModule>* modules;
    std::string program;
};

void NoteBuildId(const dl_phdr_info* info, const ElfW(Phdr) & note, LoadedModule& module) {
    auto* at = reinterpret_cast<const std::uint8_t*>(info->dlpi_addr + note.p_vaddr);
    const std::uint8_t* end = at + note.p_memsz;
    // Each note is a header, a name and a descriptor, the last two padded to four bytes; the walk
    // stops when a descriptor would run past the segment's end.
    while (at + sizeof(ElfW(Nhdr)) <= end) {
        ElfW(Nhdr) header;
        // Copying the header out means its alignment in memory does not matter.
        std::memcpy(&header, at, sizeof header);
        const std::uint8_t* name = at + sizeof header;
        // Padding rounds up to a multiple of four: a name size of 4 stays 4, one of 5 becomes 8.
        const std::uint8_t* descriptor = name + ((header.n_namesz + 3) & ~3u);
        if (descriptor + header.n_descsz > end)
            return;
        if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == 4 &&
            std::memcmp(name, "GNU", 4) == 0) {
            module.buildId.assign(descriptor, descriptor + header.n_descsz);
            return;
        }
        at = descriptor + ((header.n_descsz + 3) & ~3u);
    }
}

int NoteModule(dl_phdr_info* info, size_t, void* data) {
    auto& scan = *static_cast<ModuleScan*>(data);
    LoadedModule module;
    // An object with an empty name is taken to be the executable and named by the path read from
    // /proc/self/exe.
    module.path =
        info->dlpi_name != nullptr && *info->dlpi_name != '\0' ? info->dlpi_name : scan.program;
    std::uint64_t low = UINT64_MAX, high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD) {
            // The range runs from the lowest PT_LOAD address rounded down to 4 KiB to the highest
            // segment end rounded up: segments at 0x1040 (size 0x200) and 0x3000 (size 0x1800)
            // give low 0x1000 and size 0x5000 - 0x1000 = 0x4000.
            low = std::min<std::uint64_t>(low, segment.p_vaddr & ~std::uint64_t(0xFFF));
            high = std::max<std::uint64_t>(high, segment.p_vaddr + segment.p_memsz);
        } else if (segment.p_type == PT_NOTE && module.buildId.empty()) {
            NoteBuildId(info, segment, module);
        }
    }
    // An object without loadable segments is skipped; returning 0 keeps the iteration going.
    if (low == UINT64_MAX)
        return 0;
    module.base = info->dlpi_addr + low;
    module.size = ((high + 0xFFF) & ~std::uint64_t(0xFFF)) - low;
    scan.modules->push_back(std::move(module));
    return 0;
}

} // namespace

// Reads with plain read calls until end of file or an error, needing no size in advance; a file
// that cannot be opened gives empty text, and an error midway gives the text read so far.
std::string ReadProcText(const char* path) {
    std::string text;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
    }
    ::close(fd);
    return text;
}

// smaps gives each mapping a header line followed by its field lines, VmFlags among them. A header
// starts with a hex digit and has its first space before any colon; field lines such as
// "AnonHugePages:" also start with a hex digit but have the colon first.
std::vector<MemoryRegion> ReadMemoryRegions() {
    std::vector<MemoryRegion> regions;
    const std::string smaps = ReadProcText("/proc/self/smaps");
    bool readable = false;
    std::string path;
    size_t at = 0;
    while (at < smaps.size()) {
        size_t end = smaps.find('\n', at);
        if (end == std::string::npos)
            end = smaps.size();
        const std::string line = smaps.substr(at, end - at);
        at = end + 1;
        MemoryRegion region;
        if (line.rfind("VmFlags:", 0) == 0) {
            // A flags line applies to the region pushed last; one before any header has no region
            // to mark and is ignored.
            if (!regions.empty() && ExcludedByFlags(line.substr(9)))
                regions.back().dumpable = false;
        } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                   line.find(':') > line.find(' ') &&
                   ParseMappingLine(line, region, readable, path)) {
            // A region is dumped only if readable and not kernel pages; its VmFlags line can still
            // clear this.
            region.dumpable = readable && !KernelPages(path);
            region.anonymous = path.empty() || path == "[heap]" || path.rfind("[stack", 0) == 0 ||
                               path.rfind("[anon", 0) == 0;
            regions.push_back(region);
        }
    }
    return regions;
}

std::vector<LoadedModule> ReadLoadedModules() {
    std::vector<LoadedModule> modules;
    ModuleScan scan{&modules, {}};
    char program[PATH_MAX];
    // readlink writes no terminating NUL, so only the returned length is used; on failure the
    // executable's path stays empty.
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length > 0)
        scan.program.assign(program, size_t(length));
    ::dl_iterate_phdr(&NoteModule, &scan);
    return modules;
}

} // namespace krd
