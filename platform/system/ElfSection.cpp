// ElfSection.cpp: finds a named section of an ELF file through its section headers.
#include "ElfSection.h"

#include <krd/platform/system/detail/UniqueFd.h>

#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krd {
namespace {

/// Section name tables and resource sections beyond this are not believed.
constexpr std::uint64_t kMaxSectionBytes = 256u << 20;

// Opens the file read-only. The size is taken only for a regular file; otherwise m_size stays 0
// and every non-empty Read fails.
class FileReader {
public:
    explicit FileReader(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat info {};
        if (m_fd && ::fstat(m_fd.Get(), &info) == 0 && S_ISREG(info.st_mode))
            m_size = static_cast<std::uint64_t>(info.st_size);
    }
    bool IsOpen() const { return m_fd.IsValid(); }

    /// Reads exactly size bytes at offset; false when they are not all in the file.
    bool Read(std::uint64_t offset, void* out, std::uint64_t size) const {
        // offset is checked against m_size first, so m_size - offset cannot wrap. Comparing size
        // with that difference avoids computing offset + size, which could overflow.
        if (!m_fd || offset > m_size || size > m_size - offset)
            return false;
        auto* bytes = static_cast<char*>(out);
        while (size > 0) {
            // pread may return fewer bytes than asked, so the loop continues from where it
            // stopped. A return of 0 (the file got shorter) or an error ends with false.
            const ssize_t got = ::pread(m_fd.Get(), bytes, size, static_cast<off_t>(offset));
            if (got <= 0)
                return false;
            bytes += got;
            offset += static_cast<std::uint64_t>(got);
            size -= static_cast<std::uint64_t>(got);
        }
        return true;
    }

private:
    UniqueFd m_fd;
    std::uint64_t m_size = 0;
};

// Accepts only 64-bit little-endian ELF files whose section header entries have the Elf64_Shdr
// size and that have a section header table at all.
bool IsOurKindOfElf(const Elf64_Ehdr& header) {
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB &&
           header.e_shentsize == sizeof(Elf64_Shdr) && header.e_shoff != 0;
}

/// The section headers; the count and the name-table index may sit in the first header when
/// the file has very many sections.
bool ReadSectionHeaders(const FileReader& file, const Elf64_Ehdr& header,
                        std::vector<Elf64_Shdr>& sections, std::uint32_t& nameTable) {
    Elf64_Shdr first{};
    if (!file.Read(header.e_shoff, &first, sizeof first))
        return false;
    // When e_shnum is 0, the real count is in the first header's sh_size. When e_shstrndx is
    // SHN_XINDEX, the name table's index is in its sh_link.
    const std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
    nameTable = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
    // At most 0x100000 headers, which is 64 MiB at 64 bytes each, are read. The name table index
    // must be below the count, so sections[nameTable] stays in bounds.
    if (count == 0 || count > 0x100000 || nameTable >= count)
        return false;
    sections.resize(count);
    // Read refuses a table that does not lie wholly inside the file.
    return file.Read(header.e_shoff, sections.data(), count * sizeof(Elf64_Shdr));
}

} // namespace

ElfSectionSearch FindElfSection(const std::string& path, const char* name) {
    // The status only moves forward: Unreadable until the file opens, NotElf until the name table
    // is loaded, then NoSuchSection, and Found on a match.
    ElfSectionSearch search;
    const FileReader file(path);
    Elf64_Ehdr header{};
    if (!file.IsOpen())
        return search;
    search.status = ElfSectionSearch::NotElf;
    if (!file.Read(0, &header, sizeof header) || !IsOurKindOfElf(header))
        return search;
    std::vector<Elf64_Shdr> sections;
    std::uint32_t nameTableIndex = 0;
    if (!ReadSectionHeaders(file, header, sections, nameTableIndex))
        return search;
    const Elf64_Shdr& nameTable = sections[nameTableIndex];
    if (nameTable.sh_type != SHT_STRTAB || nameTable.sh_size > kMaxSectionBytes)
        return search;
    std::vector<char> names(nameTable.sh_size + 1, '\0'); // the extra NUL ends the last name
    if (!file.Read(nameTable.sh_offset, names.data(), nameTable.sh_size))
        return search;
    search.status = ElfSectionSearch::NoSuchSection;
    // The first section with the requested name decides the result; later sections with the same
    // name are ignored.
    for (const Elf64_Shdr& section : sections) {
        // A name offset outside the table is skipped. strcmp stops at the latest at the extra NUL
        // placed after the table.
        if (section.sh_name >= nameTable.sh_size ||
            std::strcmp(names.data() + section.sh_name, name) != 0)
            continue;
        // A matching SHT_NOBITS section, such as .bss, has no bytes in the file. Like an oversized
        // match, it is reported as NotElf rather than NoSuchSection.
        if (section.sh_type == SHT_NOBITS || section.sh_size > kMaxSectionBytes) {
            search.status = ElfSectionSearch::NotElf;
            return search;
        }
        search.status = ElfSectionSearch::Found;
        search.location.address = section.sh_addr;
        search.location.fileOffset = section.sh_offset;
        search.location.size = section.sh_size;
        // SHF_ALLOC marks the sections that are mapped when the module is loaded.
        search.location.inMemory = (section.sh_flags & SHF_ALLOC) != 0;
        return search;
    }
    return search;
}

std::optional<std::vector<std::uint8_t>> ReadElfSection(const std::string& path,
                                                        const ElfSectionLocation& section) {
    const FileReader file(path);
    // The whole section is allocated at once. Sizes coming from FindElfSection are at most
    // kMaxSectionBytes.
    std::vector<std::uint8_t> bytes(section.size);
    // Fails when the file cannot be opened or is shorter than fileOffset + size. With size 0, an
    // open file whose length reaches fileOffset gives an empty vector.
    if (!file.Read(section.fileOffset, bytes.data(), section.size))
        return std::nullopt;
    return bytes;
}

} // namespace krd
