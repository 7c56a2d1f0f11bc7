// ProcessImage.h: what a dump of the calling process is made of: its memory mappings and its
// loaded modules with their build ids.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace krd {

/// One mapping of the process.
struct MemoryRegion {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    /// Readable and meant for dumps: not excluded from core files (madvise MADV_DONTDUMP, as
    /// sanitizer shadows and the crash heap are), not device memory, not the kernel's pages.
    bool dumpable = false;
    /// Anonymous memory (heap, stacks, anonymous mappings): a page never touched reads as zeros.
    bool anonymous = false;
};

/// The mappings of the calling process in address order, from /proc/self/smaps.
std::vector<MemoryRegion> ReadMemoryRegions();

/// The whole text of a file of /proc (which reports no size), empty when it cannot be read.
std::string ReadProcText(const char* path);

/// One loaded module: the path of its file, the range its segments span from the ELF header
/// on, and its GNU build id (empty when it has none).
struct LoadedModule {
    std::string path;
    std::uint64_t base = 0;
    std::uint64_t size = 0;
    std::vector<std::uint8_t> buildId;
};

/// The loaded modules, the program first.
std::vector<LoadedModule> ReadLoadedModules();

} // namespace krd
