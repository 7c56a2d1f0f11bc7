// ResourceBlobFormat.h: the layout of a module's compiled resources (the .krd_rsrc section),
// shared by the resource compiler that writes it and the resource functions that read it.
#pragma once

#include <cstdint>

namespace krd::rsrc {

/// Name of the ELF section that holds a module's resources.
inline constexpr const char* kSectionName = ".krd_rsrc";

/// Every multi-byte number is little-endian; offsets count from the first byte of the blob.
///
///   header   magic[8] "KRDRSRC", version, total size, entry count, offset of the entries
///   entries  entryCount x Entry, sorted by type, then numeric ids before names
///   data     names (NUL-terminated, upper case) and resource data, each 4-byte aligned
inline constexpr char kMagic[8] = {'K', 'R', 'D', 'R', 'S', 'R', 'C', '\0'};
inline constexpr std::uint32_t kVersion = 1;

struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t totalSize;
    std::uint32_t entryCount;
    std::uint32_t entriesOffset;
};
static_assert(sizeof(Header) == 24);

/// One resource. A numeric name is the id itself; a text name is the offset of its text.
struct Entry {
    std::uint16_t type;
    std::uint16_t nameIsText;
    std::uint32_t name;
    std::uint32_t dataOffset;
    std::uint32_t dataSize;
};
static_assert(sizeof(Entry) == 16);

/// Resource types, numbered as the family's resource files number them.
inline constexpr std::uint16_t kTypeBitmap = 2;
inline constexpr std::uint16_t kTypeIcon = 3;
inline constexpr std::uint16_t kTypeMenu = 4;
inline constexpr std::uint16_t kTypeDialog = 5;
inline constexpr std::uint16_t kTypeString = 6;
inline constexpr std::uint16_t kTypeAccelerator = 9;
inline constexpr std::uint16_t kTypeGroupIcon = 14;
inline constexpr std::uint16_t kTypeToolbar = 241;

// Data of each type:
//
// string block (id = string id / 16 + 1): 16 x (u16 length, length UTF-16 units).
//
// menu: u16 version 0, u16 header size 0, then the items of the top level. An item is
//   u16 flags; u16 id unless flags has kMenuPopup; NUL-terminated UTF-16 text. A popup's items
//   follow it directly. The last item of each level carries kMenuEnd.
inline constexpr std::uint16_t kMenuGrayed = 0x0001;
inline constexpr std::uint16_t kMenuDisabled = 0x0002;
inline constexpr std::uint16_t kMenuChecked = 0x0008;
inline constexpr std::uint16_t kMenuPopup = 0x0010;
inline constexpr std::uint16_t kMenuBarBreak = 0x0020;
inline constexpr std::uint16_t kMenuBreak = 0x0040;
inline constexpr std::uint16_t kMenuEnd = 0x0080;
inline constexpr std::uint16_t kMenuSeparator = 0x0800;
inline constexpr std::uint16_t kMenuHelp = 0x4000;

// dialog: u32 style, u32 extended style, u16 control count, i16 x, y, cx, cy; NUL-terminated
//   UTF-16 menu name, class name and caption; when style has kDialogSetFont: u16 point size
//   and NUL-terminated UTF-16 font name. Then each control, starting 4-byte aligned: u32 style,
//   u32 extended style, i16 x, y, cx, cy, u16 id (0xFFFF for -1), NUL-terminated UTF-16 class
//   name and text.
inline constexpr std::uint32_t kDialogSetFont = 0x40;

// toolbar: u16 version 1, u16 button width, u16 button height, u16 count, count x u16 command
//   id (0 = separator).
inline constexpr std::uint16_t kToolbarVersion = 1;

// bitmap: the device-independent bitmap of a .bmp file (the file without its 14-byte header).

// accelerator table: entries of u16 flags, u16 key, u16 command, u16 0; the last entry's
//   flags carry kAcceleratorLast.
inline constexpr std::uint16_t kAcceleratorVirtKey = 0x01;
inline constexpr std::uint16_t kAcceleratorNoInvert = 0x02;
inline constexpr std::uint16_t kAcceleratorShift = 0x04;
inline constexpr std::uint16_t kAcceleratorControl = 0x08;
inline constexpr std::uint16_t kAcceleratorAlt = 0x10;
inline constexpr std::uint16_t kAcceleratorLast = 0x80;

} // namespace krd::rsrc
