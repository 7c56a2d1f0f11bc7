// MiniDumpWriter.cpp: MiniDumpWriteDump: dump files of the calling process in the minidump format.
//
// Layout: header, stream directory, the small streams (system information, process id,
// exception, thread list with the registers of each thread, module list with build ids, the
// process's maps), then the memory: for a normal dump the thread stacks (memory list), for a
// full dump every dumpable mapping (memory64 list, at the end of the file, written straight from
// the process's memory). The stacks in a full dump are the copies taken while the threads were
// stopped, so they match the registers.
#include <krd/platform/base/LastError.h>
#include <krd/platform/base/detail/Utf16.h>
#include <krd/platform/system/MiniDump.h>
#include <krd/platform/system/ThreadIds.h>

#include "FileObject.h"
#include "MinidumpFormat.h"
#include "PosixError.h"
#include "ProcessImage.h"
#include "ThreadSnapshot.h"

#include <algorithm>
#include <cerrno>
#include <cpuid.h>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace krd {
namespace {

namespace md = minidump;

/// The metadata part of the file, built in memory; offsets into it are the file's RVAs.
class Blob {
public:
    std::uint32_t Size() const { return std::uint32_t(m_bytes.size()); }
    // Pads with zero bytes up to the next multiple: 13 bytes aligned to 8 become 16, and a size
    // already aligned stays as it is.
    void Align(std::size_t alignment) {
        m_bytes.resize((m_bytes.size() + alignment - 1) / alignment * alignment);
    }
    // Returns the offset where the data starts, which becomes its RVA in the file.
    std::uint32_t Append(const void* data, std::size_t size) {
        const std::uint32_t at = Size();
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        return at;
    }
    template <class T> std::uint32_t Append(const T& value) { return Append(&value, sizeof value); }
    // Appends zero bytes as a placeholder and returns their offset, for a record whose contents
    // are written later with Write.
    std::uint32_t Reserve(std::size_t size) {
        const std::uint32_t at = Size();
        m_bytes.resize(m_bytes.size() + size);
        return at;
    }
    // memcpy rather than a cast, because the offset need not be aligned for T. The range from at
    // to at plus sizeof(T) must already lie inside the blob: neither Read nor Write grows it.
    template <class T> T Read(std::uint32_t at) const {
        T value;
        std::memcpy(&value, m_bytes.data() + at, sizeof value);
        return value;
    }
    template <class T> void Write(std::uint32_t at, const T& value) {
        std::memcpy(m_bytes.data() + at, &value, sizeof value);
    }
    /// A MINIDUMP_STRING: byte length, UTF-16 text, NUL.
    std::uint32_t AppendString(const std::string& utf8) {
        std::u16string text;
        utf16::FromUtf8(utf8, text, false);
        // The alignment comes before the length field, whose offset is returned. The length counts
        // the UTF-16 bytes without the final NUL, so "ab" is stored as 4, then four bytes of text,
        // then two zero bytes.
        Align(4);
        const std::uint32_t length = std::uint32_t(text.size() * 2);
        const std::uint32_t at = Append(length);
        Append(text.data(), text.size() * 2);
        Append(std::uint16_t(0));
        return at;
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

/// The signal a Linux dump names in its exception code (debuggers of Linux dumps read it so).
std::uint32_t SignalOfException(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_GUARD_PAGE:
        return SIGSEGV;
    case EXCEPTION_DATATYPE_MISALIGNMENT:
        return SIGBUS;
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
        return SIGILL;
    case EXCEPTION_BREAKPOINT:
    case EXCEPTION_SINGLE_STEP:
        return SIGTRAP;
    // Every code from EXCEPTION_ARRAY_BOUNDS_EXCEEDED to EXCEPTION_INT_OVERFLOW becomes SIGFPE;
    // any code not matched above gets SIGABRT.
    default:
        return (code >= EXCEPTION_ARRAY_BOUNDS_EXCEEDED && code <= EXCEPTION_INT_OVERFLOW)
                   ? SIGFPE
                   : SIGABRT;
    }
}

std::uint32_t AppendSystemInfo(Blob& blob) {
    md::SystemInfo info{};
    info.ProcessorArchitecture = md::kArchitectureAmd64;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Leaf 0 gives the vendor string in EBX, EDX, ECX order, which is the order it is stored in.
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx)) {
        info.VendorId[0] = ebx;
        info.VendorId[1] = edx;
        info.VendorId[2] = ecx;
    }
    // Only the base fields of leaf 1's EAX are used: with EAX 0x000906EA the family in bits 8-11
    // is 6 and becomes ProcessorLevel, and model 0xE with stepping 0xA (bits 4-7 and 0-3) give
    // ProcessorRevision 0x0E0A.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        info.VersionInformation = eax;
        info.FeatureInformation = edx;
        info.ProcessorLevel = std::uint16_t((eax >> 8) & 0xF);
        info.ProcessorRevision = std::uint16_t((((eax >> 4) & 0xF) << 8) | (eax & 0xF));
    }
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure, which becomes 1; counts above 255 are cut to 255 to fit the
    // byte.
    info.NumberOfProcessors = std::uint8_t(std::clamp(processors, 1L, 255L));
    info.ProductType = 1;
    info.PlatformId = md::kPlatformLinux;
    utsname system{};
    std::string description = "Linux";
    if (::uname(&system) == 0) {
        unsigned major = 0, minor = 0, build = 0;
        // A release of "6.8.0-45-generic" gives 6, 8 and 0. Fields sscanf cannot read keep 0, so
        // "5.15-rc1" gives build 0.
        std::sscanf(system.release, "%u.%u.%u", &major, &minor, &build);
        info.MajorVersion = major;
        info.MinorVersion = minor;
        info.BuildNumber = build;
        description = std::string(system.sysname) + " " + system.release + " " + system.version +
                      " " + system.machine;
    }
    // The record goes in first so its offset is fixed; the description string follows, and only
    // then is its RVA known, so the record is written again over its first copy.
    blob.Align(4);
    const std::uint32_t at = blob.Append(info);
    info.CSDVersionRva = blob.AppendString(description);
    blob.Write(at, info);
    return at;
}

std::uint32_t AppendMiscInfo(Blob& blob) {
    md::MiscInfo info{};
    info.SizeOfInfo = sizeof info;
    // Flags1 marks ProcessId as the one filled field of the record.
    info.Flags1 = md::kMiscProcessId;
    info.ProcessId = std::uint32_t(::getpid());
    blob.Align(4);
    return blob.Append(info);
}

md::LocationDescriptor AppendContext(Blob& blob, const CONTEXT& context) {
    blob.Align(16);
    return {sizeof context, blob.Append(context)};
}

md::LocationDescriptor AppendException(Blob& blob, const MINIDUMP_EXCEPTION_INFORMATION& info) {
    const EXCEPTION_RECORD& record = *info.ExceptionPointers->ExceptionRecord;
    md::ExceptionStream stream{};
    stream.ThreadId = info.ThreadId;
    stream.ExceptionRecord.ExceptionCode = SignalOfException(record.ExceptionCode);
    stream.ExceptionRecord.ExceptionFlags = record.ExceptionFlags;
    stream.ExceptionRecord.ExceptionAddress =
        reinterpret_cast<std::uint64_t>(record.ExceptionAddress);
    // The Windows code first, then the record's own parameters.
    const DWORD parameters = std::min<DWORD>(record.NumberParameters, 14);
    // At most 14 of the record's parameters are kept, so with the Windows code in slot 0 at most
    // 15 slots are filled: a record with 2 parameters stores 3, one with 20 stores 15.
    stream.ExceptionRecord.NumberParameters = parameters + 1;
    stream.ExceptionRecord.ExceptionInformation[0] = record.ExceptionCode;
    for (DWORD i = 0; i < parameters; ++i)
        stream.ExceptionRecord.ExceptionInformation[i + 1] = record.ExceptionInformation[i];
    // The context goes into the blob before the stream, so its RVA is known when the stream is
    // appended and nothing has to be rewritten. Without a context the descriptor stays zero.
    if (info.ExceptionPointers->ContextRecord != nullptr)
        stream.ThreadContext = AppendContext(blob, *info.ExceptionPointers->ContextRecord);
    blob.Align(8);
    return {sizeof stream, blob.Append(stream)};
}

md::LocationDescriptor AppendModules(Blob& blob, const std::vector<LoadedModule>& modules) {
    // Names and build-id records are appended first, so each record already carries final RVAs
    // when the list, a 32-bit count followed by the records, is appended after them.
    std::vector<md::Module> records(modules.size());
    for (std::size_t i = 0; i < modules.size(); ++i) {
        const LoadedModule& module = modules[i];
        md::Module& record = records[i];
        record.BaseOfImage = module.base;
        // SizeOfImage has 32 bits; a larger module is recorded as UINT32_MAX.
        record.SizeOfImage = std::uint32_t(std::min<std::uint64_t>(module.size, UINT32_MAX));
        record.ModuleNameRva = blob.AppendString(module.path);
        if (!module.buildId.empty()) {
            blob.Align(4);
            const std::uint32_t at = blob.Append(md::kCodeViewElfBuildId);
            blob.Append(module.buildId.data(), module.buildId.size());
            // The CodeView record is a 4-byte signature followed by the build id, so a 20-byte id
            // gives a size of 24.
            record.CvRecord = {std::uint32_t(4 + module.buildId.size()), at};
        }
    }
    blob.Align(8);
    const std::uint32_t count = std::uint32_t(records.size());
    const std::uint32_t at = blob.Append(count);
    blob.Append(records.data(), records.size() * sizeof(md::Module));
    return {blob.Size() - at, at};
}

/// Where the bytes of a full dump's memory lie in the file.
struct MemoryPlan {
    // The dumped regions in file order; their bytes follow one another with no gap from baseRva
    // on.
    std::vector<MemoryRegion> regions;
    std::uint64_t baseRva = 0;
    /// The file offset of an address, 0 when it is not dumped or lies beyond 4 GiB.
    std::uint32_t RvaOf(std::uint64_t address) const {
        // The offset is baseRva plus the sizes of all earlier regions plus the distance into the
        // region: with baseRva 0x1000 and regions [0x10000, 0x12000) and [0x20000, 0x21000),
        // address 0x20010 gives 0x1000 + 0x2000 + 0x10 = 0x3010. An address in no region gives 0.
        std::uint64_t offset = baseRva;
        for (const MemoryRegion& region : regions) {
            if (address >= region.start && address < region.end) {
                offset += address - region.start;
                return offset <= UINT32_MAX ? std::uint32_t(offset) : 0;
            }
            offset += region.end - region.start;
        }
        return 0;
    }
};

md::LocationDescriptor AppendThreads(Blob& blob, const ThreadSnapshot& snapshot,
                                     std::vector<md::MemoryDescriptor>& stacks) {
    // Contexts are appended as each record is built and the list comes after them. Stack RVAs are
    // left 0 here, since where the stack bytes go depends on the dump type; PlaceStacks fills them
    // in.
    std::vector<md::Thread> records;
    for (const ThreadSnapshot::Thread& thread : snapshot.Threads()) {
        md::Thread record{};
        record.ThreadId = thread.id;
        // A thread without a context keeps an empty descriptor.
        if (thread.haveContext)
            record.ThreadContext = AppendContext(blob, thread.context);
        record.Stack.StartOfMemoryRange = thread.stackStart;
        record.Stack.Memory.DataSize = std::uint32_t(thread.stack.size());
        records.push_back(record);
    }
    blob.Align(8);
    const std::uint32_t count = std::uint32_t(records.size());
    const std::uint32_t at = blob.Append(count);
    blob.Append(records.data(), records.size() * sizeof(md::Thread));
    // stacks gets one descriptor per thread in the order of snapshot.Threads(); WriteDump and
    // PlaceStacks count on that order.
    for (std::size_t i = 0; i < records.size(); ++i)
        stacks.push_back(records[i].Stack);
    return {blob.Size() - at, at};
}

/// Sets the RVA of every thread's stack in the thread list (and returns the descriptors).
void PlaceStacks(Blob& blob, std::uint32_t threadList, std::vector<md::MemoryDescriptor>& stacks) {
    for (std::size_t i = 0; i < stacks.size(); ++i) {
        // Each record sits after the list's 4-byte count: the third thread's record (i = 2) is at
        // threadList + 4 + 2 * sizeof(md::Thread). Reading the whole record and writing it back
        // keeps every other field.
        const std::uint32_t at = std::uint32_t(threadList + 4 + i * sizeof(md::Thread));
        md::Thread record = blob.Read<md::Thread>(at);
        record.Stack = stacks[i];
        blob.Write(at, record);
    }
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* at = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, at, size);
        // Interrupted writes are retried and short ones continued; a write of 0 bytes counts as
        // failure, so the loop cannot spin.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        size -= std::size_t(written);
    }
    return true;
}

/// Writes memory of the process straight into the file; pages that cannot be read (unmapped
/// since the plan was made) are written as zeros.
bool WriteMemory(int fd, std::uint64_t address, std::uint64_t size) {
    // One page of zeros is enough, since pageRest never exceeds 4096.
    static const std::vector<std::uint8_t> zeros(4096);
    // The process's memory is written in pieces of at most 8 MiB.
    constexpr std::uint64_t kChunk = 8u << 20;
    while (size > 0) {
        const std::size_t piece = std::size_t(std::min(size, kChunk));
        // The raw call: a sanitizer's check of write()'s buffer would take the dump's walk over
        // the process's own memory (red zones among it) for an overflow.
        const auto written = static_cast<ssize_t>(
            ::syscall(SYS_write, fd, reinterpret_cast<const void*>(address), piece));
        if (written > 0) {
            address += std::uint64_t(written);
            size -= std::uint64_t(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        // EFAULT means the piece reached a page that cannot be read; any other error ends the
        // dump.
        if (written < 0 && errno != EFAULT)
            return false;
        // Zeros stand in up to the end of the current page, then the next page is tried: at an
        // address ending in 0x800 that is 0x800 bytes, or less when fewer remain.
        const std::uint64_t pageRest = std::min<std::uint64_t>(4096 - (address & 4095), size);
        if (!WriteAll(fd, zeros.data(), std::size_t(pageRest)))
            return false;
        address += pageRest;
        size -= pageRest;
    }
    return true;
}

/// Anonymous memory that was never touched reads as zeros: the file gets a hole there instead
/// (it reads as zeros too), which spares writing the untouched rest of every thread's stack and
/// of reserved heap. A page counts as untouched when the kernel reports it neither present nor
/// swapped out.
class UntouchedPages {
public:
    // When pagemap cannot be opened, m_fd is negative and Write falls back to writing every page.
    UntouchedPages() : m_fd(::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC)) {}
    ~UntouchedPages() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Copying is deleted because the object owns the descriptor its destructor closes.
    UntouchedPages(const UntouchedPages&) = delete;
    UntouchedPages& operator=(const UntouchedPages&) = delete;

    /// Writes the anonymous range, skipping untouched pages with a seek.
    bool Write(int fd, std::uint64_t address, std::uint64_t size) {
        constexpr std::uint64_t kPage = 4096, kPagesPerRead = 2048;
        // Ranges that are not whole pages are written plainly, since pagemap describes whole
        // pages.
        if (m_fd < 0 || (address % kPage) != 0 || (size % kPage) != 0)
            return WriteMemory(fd, address, size);
        while (size > 0) {
            const std::uint64_t pages = std::min(size / kPage, kPagesPerRead);
            // pagemap has one 8-byte entry per page, at the page number times 8; one read takes up
            // to 2048 entries, covering 8 MiB. A short read falls back to writing the rest
            // plainly.
            const ssize_t got = ::pread(m_fd, m_entries, pages * 8, off_t(address / kPage * 8));
            if (got != ssize_t(pages * 8))
                return WriteMemory(fd, address, size);
            // Runs of pages with the same state are handled together: entries touched, touched,
            // untouched, untouched, untouched, touched give a write of 2 pages, a seek over 3 and
            // a write of 1.
            for (std::uint64_t first = 0; first < pages;) {
                const bool touched = Touched(m_entries[first]);
                std::uint64_t end = first + 1;
                while (end < pages && Touched(m_entries[end]) == touched)
                    ++end;
                const std::uint64_t from = address + first * kPage, bytes = (end - first) * kPage;
                if (touched ? !WriteMemory(fd, from, bytes)
                            : ::lseek(fd, off_t(bytes), SEEK_CUR) < 0)
                    return false;
                first = end;
            }
            address += pages * kPage;
            size -= pages * kPage;
        }
        return true;
    }

private:
    // Bit 63 of an entry means present and bit 62 swapped; either one set counts as touched.
    static bool Touched(std::uint64_t entry) { return (entry >> 62) != 0; }

    int m_fd;
    // These 16 KiB of entries make the object large; WriteDump creates it on the heap.
    std::uint64_t m_entries[2048];
};

/// Writes a dumped region; where a stack copy of the snapshot overlaps it, the copy is written.
bool WriteRegion(int fd, const MemoryRegion& region, const ThreadSnapshot& snapshot,
                 UntouchedPages& untouched) {
    std::uint64_t at = region.start;
    // For a region [0x1000, 0x9000) with a stack copy at [0x3000, 0x5000), live memory
    // 0x1000-0x3000 is written, then the copy 0x3000-0x5000, then in the next pass, with no copy
    // left, live memory 0x5000-0x9000.
    while (at < region.end) {
        // Among the stack copies that reach past at and start before the region's end, the one
        // starting lowest is next.
        const ThreadSnapshot::Thread* next = nullptr;
        for (const ThreadSnapshot::Thread& thread : snapshot.Threads()) {
            const std::uint64_t end = thread.stackStart + thread.stack.size();
            if (thread.stack.empty() || end <= at || thread.stackStart >= region.end)
                continue;
            if (next == nullptr || thread.stackStart < next->stackStart)
                next = &thread;
        }
        // A copy that starts before at, because it began in an earlier region, resumes at at: max
        // keeps plainEnd from going backwards, and the offset at minus stackStart skips what was
        // written already.
        const std::uint64_t plainEnd =
            next != nullptr ? std::max(at, next->stackStart) : region.end;
        // Anonymous regions go through UntouchedPages so untouched pages become holes; other
        // regions go through WriteMemory with zeros for unreadable pages.
        if (plainEnd > at && !(region.anonymous ? untouched.Write(fd, at, plainEnd - at)
                                                : WriteMemory(fd, at, plainEnd - at)))
            return false;
        at = plainEnd;
        if (next == nullptr)
            break;
        // The copy is written only up to the region's end; any rest of it is picked up in the next
        // region.
        const std::uint64_t copyEnd = std::min(next->stackStart + next->stack.size(), region.end);
        if (!WriteAll(fd, next->stack.data() + (at - next->stackStart), std::size_t(copyEnd - at)))
            return false;
        at = copyEnd;
    }
    return true;
}

bool WriteDump(int fd, MINIDUMP_TYPE type, const MINIDUMP_EXCEPTION_INFORMATION* exception) {
    // Modules, maps and the thread snapshot are gathered before anything is written. Without an
    // exception the snapshot gets thread 0 and no context.
    const std::vector<LoadedModule> modules = ReadLoadedModules();
    const std::string maps = ReadProcText("/proc/self/maps");
    ThreadSnapshot snapshot;
    snapshot.Take(exception != nullptr ? exception->ThreadId : 0,
                  exception != nullptr ? exception->ExceptionPointers->ContextRecord : nullptr);
    const bool full = type == MiniDumpWithFullMemory;

    Blob blob;
    std::vector<md::Directory> directory;
    blob.Reserve(sizeof(md::Header));
    // Six streams always (system, misc, threads, modules, maps and one memory list) plus the
    // exception when given. The directory is reserved right after the header, so its RVA is fixed
    // before the streams are appended.
    const std::uint32_t streamCount = exception != nullptr ? 7 : 6;
    const std::uint32_t directoryAt = blob.Reserve(streamCount * sizeof(md::Directory));
    const std::uint32_t systemAt = AppendSystemInfo(blob);
    directory.push_back({md::kSystemInfo, {sizeof(md::SystemInfo), systemAt}});
    directory.push_back({md::kMiscInfo, {sizeof(md::MiscInfo), AppendMiscInfo(blob)}});
    if (exception != nullptr)
        directory.push_back({md::kException, AppendException(blob, *exception)});
    std::vector<md::MemoryDescriptor> stacks;
    const md::LocationDescriptor threads = AppendThreads(blob, snapshot, stacks);
    directory.push_back({md::kThreadList, threads});
    directory.push_back({md::kModuleList, AppendModules(blob, modules)});
    directory.push_back(
        {md::kLinuxMaps, {std::uint32_t(maps.size()), blob.Append(maps.data(), maps.size())}});

    MemoryPlan plan;
    if (full) {
        // Only regions marked dumpable go into the plan, in the order ReadMemoryRegions gives
        // them, which is also the order their bytes are written.
        for (const MemoryRegion& region : ReadMemoryRegions())
            if (region.dumpable)
                plan.regions.push_back(region);
        blob.Align(8);
        const std::uint32_t listAt = blob.Reserve(
            sizeof(md::Memory64ListHeader) + plan.regions.size() * sizeof(md::MemoryDescriptor64));
        blob.Align(16);
        // The memory follows the metadata directly: nothing may be appended to the blob after
        // this, or every offset RvaOf computes would be off by what was added. PlaceStacks and the
        // header below only overwrite bytes already there.
        plan.baseRva = blob.Size();
        // The header carries the count and where the memory starts; each descriptor gives a
        // region's start and length, and where its bytes lie follows from the order.
        blob.Write(listAt, md::Memory64ListHeader{plan.regions.size(), plan.baseRva});
        for (std::size_t i = 0; i < plan.regions.size(); ++i)
            blob.Write(std::uint32_t(listAt + sizeof(md::Memory64ListHeader) +
                                     i * sizeof(md::MemoryDescriptor64)),
                       md::MemoryDescriptor64{plan.regions[i].start,
                                              plan.regions[i].end - plan.regions[i].start});
        directory.push_back({md::kMemory64List, {blob.Size() - listAt, listAt}});
        // A thread's stack RVA points at where its region's bytes land, which WriteRegion fills
        // from the stack copy; an empty stack, or one RvaOf cannot place, gets 0.
        for (md::MemoryDescriptor& stack : stacks)
            stack.Memory.Rva =
                stack.Memory.DataSize != 0 ? plan.RvaOf(stack.StartOfMemoryRange) : 0;
    } else {
        std::vector<md::MemoryDescriptor> list;
        // Index i of stacks and of the snapshot's threads name the same thread. Only non-empty
        // stacks get bytes and a list entry; the others keep RVA 0 in the thread list.
        for (std::size_t i = 0; i < stacks.size(); ++i) {
            const ThreadSnapshot::Thread& thread = snapshot.Threads()[i];
            if (thread.stack.empty())
                continue;
            blob.Align(16);
            stacks[i].Memory.Rva = blob.Append(thread.stack.data(), thread.stack.size());
            list.push_back(stacks[i]);
        }
        blob.Align(8);
        const std::uint32_t count = std::uint32_t(list.size());
        const std::uint32_t listAt = blob.Append(count);
        blob.Append(list.data(), list.size() * sizeof(md::MemoryDescriptor));
        directory.push_back({md::kMemoryList, {blob.Size() - listAt, listAt}});
    }
    // Runs for both kinds of dump, once every stack RVA is final.
    PlaceStacks(blob, threads.Rva, stacks);

    md::Header header{};
    header.Signature = md::kSignature;
    header.Version = md::kVersion;
    header.NumberOfStreams = std::uint32_t(directory.size());
    header.StreamDirectoryRva = directoryAt;
    header.TimeDateStamp = std::uint32_t(std::time(nullptr));
    // Flags repeats the dump type.
    header.Flags = type;
    blob.Write(0, header);
    for (std::size_t i = 0; i < directory.size(); ++i)
        blob.Write(std::uint32_t(directoryAt + i * sizeof(md::Directory)), directory[i]);

    // Writing starts at offset 0 of an emptied file, so offsets in the blob are offsets in the
    // file and nothing of an earlier file remains past the new end.
    if (::lseek(fd, 0, SEEK_SET) != 0 || ::ftruncate(fd, 0) != 0)
        return false;
    if (!WriteAll(fd, blob.Bytes().data(), blob.Bytes().size()))
        return false;
    // One reader of pagemap serves every region.
    auto untouched = std::make_unique<UntouchedPages>();
    for (const MemoryRegion& region : plan.regions)
        if (!WriteRegion(fd, region, snapshot, *untouched))
            return false;
    // A hole at the end of the last region still belongs to the file.
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    return end >= 0 && ::ftruncate(fd, end) == 0;
}

} // namespace
} // namespace krd

BOOL MiniDumpWriteDump(HANDLE process, DWORD processId, HANDLE file, MINIDUMP_TYPE dumpType,
                       PMINIDUMP_EXCEPTION_INFORMATION exceptionParam,
                       PMINIDUMP_USER_STREAM_INFORMATION userStreamParam,
                       PMINIDUMP_CALLBACK_INFORMATION callbackParam) {
    // Only the calling process can be dumped, named by its pseudo handle and its id. Only the two
    // dump types, exception data in this process's memory (ClientPointers false), and no user
    // streams or callbacks are accepted.
    const bool ownProcess = process == GetCurrentProcess() && processId == GetCurrentProcessId();
    const bool knownType = dumpType == MiniDumpNormal || dumpType == MiniDumpWithFullMemory;
    const bool usableException =
        exceptionParam == nullptr ||
        (!exceptionParam->ClientPointers && exceptionParam->ExceptionPointers != nullptr &&
         exceptionParam->ExceptionPointers->ExceptionRecord != nullptr);
    if (!ownProcess || !knownType || !usableException || userStreamParam != nullptr ||
        callbackParam != nullptr)
        return krd::FailWith(ERROR_INVALID_PARAMETER);
    const std::shared_ptr<krd::FileObject> target = krd::LookupFile(file);
    // A handle that names no file gives null; FALSE is returned without setting an error here.
    if (target == nullptr)
        return FALSE;
    if (!krd::WriteDump(target->Fd(), dumpType, exceptionParam))
        return krd::FailWithErrno(errno != 0 ? errno : EIO);
    return TRUE;
}
