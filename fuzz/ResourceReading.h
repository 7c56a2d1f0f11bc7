// ResourceReading.h: reading a loaded module's resources the way programs do (strings, menus,
// accelerator tables, raw bytes) with the checks that hold for any module, for the targets that
// load modules made from fuzzed bytes.
#pragma once

#include <krd/platform/system.h>
#include <krd/platform/ui.h>

#include "FuzzSupport.h"
#include "ResourceBlobFormat.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace krd::fuzz {

namespace rsrc = krd::rsrc;

/// An entry of the blob as the input holds it, read with the target's own bounds checks.
struct InputEntry {
    // Copied raw from the blob, so every field may hold any value the input gives.
    rsrc::Entry entry;
    // Empty when the entry is numeric or its name offset lies outside the blob.
    std::string name; ///< for text names
};

// An empty result comes from a blob shorter than the header; otherwise entries are read from
// entriesOffset until the count, 256 entries or the blob's end is reached, whichever comes first.
inline std::vector<InputEntry> EntriesOf(const std::string& blob) {
    std::vector<InputEntry> entries;
    rsrc::Header header{};
    if (blob.size() < sizeof header)
        return entries;
    std::memcpy(&header, blob.data(), sizeof header);
    for (std::uint32_t i = 0; i < header.entryCount && i < 256; ++i) {
        // Computed in 64 bits, so a large offset plus index cannot wrap past the size check below.
        const std::uint64_t at = header.entriesOffset + std::uint64_t(i) * sizeof(rsrc::Entry);
        if (at + sizeof(rsrc::Entry) > blob.size())
            break;
        InputEntry input{};
        std::memcpy(&input.entry, blob.data() + at, sizeof input.entry);
        // The name ends at its NUL, at 256 bytes or at the blob's end; for example a 100-byte blob
        // with the name at 90 yields at most 10 bytes.
        if (input.entry.nameIsText && input.entry.name < blob.size())
            input.name =
                std::string(blob.c_str() + input.entry.name,
                            strnlen(blob.c_str() + input.entry.name,
                                    std::min<size_t>(256, blob.size() - input.entry.name)));
        entries.push_back(input);
    }
    return entries;
}

inline void ReadString(HMODULE module, UINT id) {
    // Static, so the 128 KiB buffer is not placed on the stack at each call.
    static char whole[1 << 17];
    const int length = LoadStringA(module, id, whole, sizeof whole);
    Check(length >= 0 && length < int(sizeof whole) && whole[length] == '\0',
          "a string without its NUL at the length given");
    char small[5];
    // With five bytes at most four characters fit: a string of length 10 must come back cut to 4
    // and NUL-terminated, one of length 2 whole.
    const int cut = LoadStringA(module, id, small, sizeof small);
    Check(cut == std::min(length, int(sizeof small) - 1) && small[cut] == '\0' &&
              std::memcmp(small, whole, static_cast<size_t>(cut)) == 0,
          "a string cut to a small buffer is not the start of the whole string");
}

inline void WalkMenu(HMENU menu, int depth) {
    const int count = GetMenuItemCount(menu);
    // The limits of 256 items and 64 levels bound time and stack for any input; the results of the
    // calls are not used, only the reads are made.
    for (int i = 0; i < count && i < 256; ++i) {
        char text[256];
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        GetMenuItemID(menu, i);
        GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (HMENU sub = GetSubMenu(menu, i); sub != nullptr && depth < 64)
            WalkMenu(sub, depth + 1);
    }
}

inline void ReadMenu(HMODULE module, LPCSTR name) {
    if (HMENU menu = LoadMenuA(module, name)) {
        WalkMenu(menu, 0);
        DestroyMenu(menu);
    }
}

inline void ReadAccelerators(HMODULE module, LPCSTR name, std::uint32_t dataSize) {
    HACCEL table = LoadAcceleratorsA(module, name);
    if (!table)
        return;
    // A null buffer asks only for the count; each accelerator must be backed by at least 8 bytes
    // of the entry's data.
    const int count = CopyAcceleratorTableA(table, nullptr, 0);
    Check(count > 0 && std::uint64_t(count) * 8 <= dataSize,
          "more accelerators than the table's bytes hold");
    std::vector<ACCEL> entries(static_cast<size_t>(count));
    // Copying must return the same number as counting did.
    Check(CopyAcceleratorTableA(table, entries.data(), count) == count,
          "accelerators copied differ in number from those counted");
    DestroyAcceleratorTable(table);
}

/// The resource of a numeric entry must be the entry's bytes, unless an entry before it has
/// the same type and number (the first one is found).
inline void CheckBytes(HMODULE module, const std::string& blob,
                       const std::vector<InputEntry>& entries, size_t index) {
    const rsrc::Entry& entry = entries[index].entry;
    // An earlier numeric entry of the same type and number is the one the lookup finds, so a later
    // duplicate is skipped.
    for (size_t i = 0; i < index; ++i) {
        if (!entries[i].entry.nameIsText && entries[i].entry.type == entry.type &&
            entries[i].entry.name == entry.name)
            return;
    }
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(entry.name), MAKEINTRESOURCEA(entry.type));
    Check(found != nullptr, "a resource of the blob is not found");
    Check(SizeofResource(module, found) == entry.dataSize, "a resource of another size");
    const void* bytes = LockResource(LoadResource(module, found));
    // A resource of zero bytes needs no pointer; otherwise its bytes must equal the blob's at
    // dataOffset.
    Check(entry.dataSize == 0 ||
              (bytes != nullptr &&
               std::memcmp(bytes, blob.data() + entry.dataOffset, entry.dataSize) == 0),
          "a resource with other bytes than the blob's");
}

inline void ReadEntry(HMODULE module, const InputEntry& input) {
    const rsrc::Entry& entry = input.entry;
    // A text name that could not be read leaves nothing to look up.
    if (entry.nameIsText && input.name.empty())
        return;
    // A numeric name is cut to 16 bits, as MAKEINTRESOURCEA takes.
    const LPCSTR name =
        entry.nameIsText ? input.name.c_str() : MAKEINTRESOURCEA(static_cast<WORD>(entry.name));
    switch (entry.type) {
    case rsrc::kTypeString:
        // String resources hold sixteen strings per block: block n holds ids (n-1)*16 to n*16-1,
        // so block 3 gives ids 32 to 47, and block 4096 reaches id 65535.
        if (!entry.nameIsText && entry.name >= 1 && entry.name <= 4096)
            for (UINT id = (entry.name - 1) * 16; id < entry.name * 16; ++id)
                ReadString(module, id);
        break;
    case rsrc::kTypeMenu:
        ReadMenu(module, name);
        break;
    case rsrc::kTypeAccelerator:
        ReadAccelerators(module, name, entry.dataSize);
        break;
    default:
        // Other types are only looked up, and the result is not used.
        FindResourceA(module, name, MAKEINTRESOURCEA(entry.type));
        break;
    }
}

} // namespace krd::fuzz
