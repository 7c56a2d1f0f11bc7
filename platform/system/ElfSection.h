// ElfSection.h: finds a named section of an ELF file through its section headers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace krd {

/// Where a section lies: its address in the module's image (before relocation by the load
/// bias), its place in the file and its size.
struct ElfSectionLocation {
    std::uint64_t address = 0;
    std::uint64_t fileOffset = 0;
    std::uint64_t size = 0;
    bool inMemory = false; // allocated: mapped when the module is loaded
};

struct ElfSectionSearch {
    enum Status { Found, NoSuchSection, NotElf, Unreadable } status = Unreadable;
    ElfSectionLocation location;
};

/// Looks for the section of that name in the 64-bit little-endian ELF file. A file that is
/// no such ELF file or whose headers are damaged is NotElf.
ElfSectionSearch FindElfSection(const std::string& file, const char* name);

/// The bytes of a section, read from the file; nothing when they cannot be read.
std::optional<std::vector<std::uint8_t>> ReadElfSection(const std::string& file,
                                                        const ElfSectionLocation& section);

} // namespace krd
