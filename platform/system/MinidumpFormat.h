// MinidumpFormat.h: the records of a minidump file (MDMP), all little-endian and packed, as
// debuggers read them.
#pragma once

#include <krd/platform/base/WinTypes.h>

#include <cstdint>

namespace krd::minidump {

constexpr std::uint32_t kSignature = 0x504D444D; // "MDMP"
constexpr std::uint32_t kVersion = 0xA793;

enum StreamType : std::uint32_t {
    kThreadList = 3,
    kModuleList = 4,
    kMemoryList = 5,
    kException = 6,
    kSystemInfo = 7,
    kMemory64List = 9,
    kMiscInfo = 15,
    kLinuxMaps = 0x47670009, // the text of /proc/<pid>/maps, which debuggers of Linux dumps read
};

constexpr std::uint16_t kArchitectureAmd64 = 9;
constexpr std::uint32_t kPlatformLinux = 0x8201;
constexpr std::uint32_t kCodeViewElfBuildId = 0x4270454C; // "BpEL" followed by the build id
constexpr std::uint32_t kMiscProcessId = 0x1;

#pragma pack(push, 4)

// Points to DataSize bytes that start Rva bytes from the start of the file; every offset in the
// format is such a 32-bit file offset.
struct LocationDescriptor {
    std::uint32_t DataSize;
    std::uint32_t Rva;
};

// Sits at file offset 0; StreamDirectoryRva leads to NumberOfStreams Directory records, each
// naming one stream by its StreamType.
struct Header {
    std::uint32_t Signature;
    std::uint32_t Version;
    std::uint32_t NumberOfStreams;
    std::uint32_t StreamDirectoryRva;
    std::uint32_t CheckSum;
    std::uint32_t TimeDateStamp;
    std::uint64_t Flags;
};
static_assert(sizeof(Header) == 32);

struct Directory {
    std::uint32_t StreamType;
    LocationDescriptor Location;
};
static_assert(sizeof(Directory) == 12);

struct MemoryDescriptor {
    std::uint64_t StartOfMemoryRange;
    LocationDescriptor Memory;
};
static_assert(sizeof(MemoryDescriptor) == 16);

// Carries no offset of its own: the bytes of all ranges in a Memory64List lie back to back from
// the header's BaseRva, each range starting DataSize bytes after the previous one.
struct MemoryDescriptor64 {
    std::uint64_t StartOfMemoryRange;
    std::uint64_t DataSize;
};

struct Memory64ListHeader {
    std::uint64_t NumberOfMemoryRanges;
    std::uint64_t BaseRva;
};

struct Thread {
    std::uint32_t ThreadId;
    std::uint32_t SuspendCount;
    std::uint32_t PriorityClass;
    std::uint32_t Priority;
    std::uint64_t Teb;
    MemoryDescriptor Stack;
    LocationDescriptor ThreadContext;
};
static_assert(sizeof(Thread) == 48);

// Thirteen 32-bit words (52 bytes), kept opaque here.
struct FixedFileInfo {
    std::uint32_t fields[13];
};

// Packing to 4 matters here: Reserved0 falls at offset 92, which is not 8-aligned, so the record
// is 108 bytes; natural alignment would pad it to 112 and shift every later module in a list.
struct Module {
    std::uint64_t BaseOfImage;
    std::uint32_t SizeOfImage;
    std::uint32_t CheckSum;
    std::uint32_t TimeDateStamp;
    std::uint32_t ModuleNameRva;
    FixedFileInfo VersionInfo;
    LocationDescriptor CvRecord;
    LocationDescriptor MiscRecord;
    std::uint64_t Reserved0;
    std::uint64_t Reserved1;
};
static_assert(sizeof(Module) == 108);

// 4 + 4 + 8 + 8 + 4 + 4 + 15 × 8 = 152 bytes, which puts ExceptionStream at 4 + 4 + 152 + 8 = 168.
struct Exception {
    std::uint32_t ExceptionCode;
    std::uint32_t ExceptionFlags;
    std::uint64_t ExceptionRecord;
    std::uint64_t ExceptionAddress;
    std::uint32_t NumberParameters;
    std::uint32_t UnusedAlignment;
    std::uint64_t ExceptionInformation[15];
};

struct ExceptionStream {
    std::uint32_t ThreadId;
    std::uint32_t Alignment;
    Exception ExceptionRecord;
    LocationDescriptor ThreadContext;
};
static_assert(sizeof(ExceptionStream) == 168);

struct SystemInfo {
    std::uint16_t ProcessorArchitecture;
    std::uint16_t ProcessorLevel;
    std::uint16_t ProcessorRevision;
    std::uint8_t NumberOfProcessors;
    std::uint8_t ProductType;
    std::uint32_t MajorVersion;
    std::uint32_t MinorVersion;
    std::uint32_t BuildNumber;
    std::uint32_t PlatformId;
    std::uint32_t CSDVersionRva;
    std::uint16_t SuiteMask;
    std::uint16_t Reserved2;
    std::uint32_t VendorId[3];
    std::uint32_t VersionInformation;
    std::uint32_t FeatureInformation;
    std::uint32_t AMDExtendedCpuFeatures;
};
static_assert(sizeof(SystemInfo) == 56);

// SizeOfInfo holds the record's own size, 24, which tells a reader how many of these fields are
// present.
struct MiscInfo {
    std::uint32_t SizeOfInfo;
    std::uint32_t Flags1;
    std::uint32_t ProcessId;
    std::uint32_t ProcessCreateTime;
    std::uint32_t ProcessUserTime;
    std::uint32_t ProcessKernelTime;
};
static_assert(sizeof(MiscInfo) == 24);

#pragma pack(pop)

} // namespace krd::minidump
