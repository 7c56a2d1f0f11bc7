// ResourceModule.h: the smallest ELF file that holds compiled resources in its .krd_rsrc section,
// for the targets that hand resources to the library's module loader.
#pragma once

#include "ResourceBlobFormat.h"

#include <cstdint>
#include <cstring>
#include <elf.h>
#include <string>

namespace krd::fuzz {

/// A 64-bit little-endian ELF file with three sections: the empty one, .krd_rsrc holding the
/// blob and the section name table.
inline std::string ResourceModule(const std::string& blob) {
    const std::string names =
        std::string("\0", 1) + krd::rsrc::kSectionName + '\0' + ".shstrtab" + '\0';
    const std::uint32_t resourceName = 1;
    const auto tableName = static_cast<std::uint32_t>(2 + std::strlen(krd::rsrc::kSectionName));

    std::string file(sizeof(Elf64_Ehdr), '\0');
    auto alignTo = [&file](size_t boundary) {
        file.resize((file.size() + boundary - 1) / boundary * boundary, '\0');
    };
    alignTo(16);
    const size_t blobOffset = file.size();
    file += blob;
    const size_t namesOffset = file.size();
    file += names;
    alignTo(8);
    const size_t headersOffset = file.size();

    Elf64_Shdr sections[3] = {};
    sections[1].sh_name = resourceName;
    sections[1].sh_type = SHT_PROGBITS;
    sections[1].sh_flags = SHF_ALLOC;
    sections[1].sh_offset = blobOffset;
    sections[1].sh_size = blob.size();
    sections[1].sh_addralign = 16;
    sections[2].sh_name = tableName;
    sections[2].sh_type = SHT_STRTAB;
    sections[2].sh_offset = namesOffset;
    sections[2].sh_size = names.size();
    sections[2].sh_addralign = 1;
    file.append(reinterpret_cast<const char*>(sections), sizeof sections);

    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_DYN;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_shoff = headersOffset;
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = 3;
    header.e_shstrndx = 2;
    std::memcpy(file.data(), &header, sizeof header);
    return file;
}

} // namespace krd::fuzz
