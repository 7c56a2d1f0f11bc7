// IniFileCache.cpp: parsed INI files kept per process, re-read whenever the file changed.
#include "IniFileCache.h"

#include "PosixError.h"

#include <krd/platform/base/detail/ThreadSafety.h>
#include <krd/platform/system/detail/UniqueFd.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace krd::ini {
namespace {

// A program reads a handful of INI files; more entries would only hold descriptors open.
constexpr size_t kMaxCachedFiles = 16;

// Two stats give equal identities only when device, inode, size and both times match to the
// nanosecond; any difference makes Read reload the file.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileIdentity Of(const struct stat& info) {
        return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    }
    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

struct CachedFile {
    std::string name; // as the caller names the file
    std::string path; // the Linux path it was found at
    UniqueFd fd;      // keeps the inode allocated while its parse is cached
    FileIdentity identity;
    std::shared_ptr<const IniDocument> document;
    unsigned long long lastUse = 0;
};

// A directory gives ERROR_ACCESS_DENIED, any other non-regular file ERROR_INVALID_DATA. The stat
// size is checked before allocating, and reading goes on past it until read returns 0, so a file
// that grew since the stat is read whole, up to the limit.
bool ReadAllBytes(int fd, const struct stat& info, std::string& bytes, DWORD& error) {
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? ERROR_ACCESS_DENIED : ERROR_INVALID_DATA;
        return false;
    }
    if (info.st_size > kMaxIniFileSize) {
        error = ERROR_INVALID_DATA;
        return false;
    }
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    for (;;) {
        if (done == bytes.size())
            bytes.resize(bytes.size() + 4096); // the file grew meanwhile
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = Win32ErrorFromErrno(errno);
            return false;
        }
        // When the file is exactly its stat size, the buffer grows once more and this read of 0
        // confirms the end.
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
        if (done > static_cast<size_t>(kMaxIniFileSize)) {
            error = ERROR_INVALID_DATA;
            return false;
        }
    }
    // Cut to the bytes actually read, dropping the spare room of a growth.
    bytes.resize(done);
    return true;
}

class Cache {
public:
    // The whole call, resolve and file reads included, runs under the one mutex. A cached entry
    // whose path stats with the same identity is returned; a changed file is reloaded from its
    // known path without resolving; a path that no longer stats drops the entry, and the name is
    // resolved anew.
    std::shared_ptr<const IniDocument> Read(std::string_view name, ResolveIniName resolve,
                                            DWORD& error) {
        MutexLock lock(m_mutex);
        struct stat info {};
        if (CachedFile* cached = Find(name)) {
            if (::stat(cached->path.c_str(), &info) == 0) {
                if (cached->identity == FileIdentity::Of(info)) {
                    cached->lastUse = ++m_clock;
                    return cached->document;
                }
                // Copied because Load forgets the entry, and a reference into m_files would
                // dangle.
                const std::string path = cached->path;
                return Load(name, path, error);
            }
            Forget(cached); // gone, or the name now names another file: translate again
        }
        const std::string path = resolve(name);
        if (::stat(path.c_str(), &info) != 0) {
            error = Win32ErrorFromErrno(errno);
            return nullptr;
        }
        return Load(name, path, error);
    }

private:
    // Names match byte for byte, without case folding.
    CachedFile* Find(std::string_view name) KRD_REQUIRES(m_mutex) {
        for (CachedFile& file : m_files)
            if (file.name == name)
                return &file;
        return nullptr;
    }

    // Erasing shifts later entries, so no CachedFile pointer outlives a call that may forget one.
    void Forget(CachedFile* file) KRD_REQUIRES(m_mutex) {
        m_files.erase(m_files.begin() + (file - m_files.data()));
    }

    std::shared_ptr<const IniDocument> Load(std::string_view name, const std::string& path,
                                            DWORD& error) KRD_REQUIRES(m_mutex) {
        // An old entry of the name goes first, so there is one per name, and a failed load leaves
        // none.
        if (CachedFile* cached = Find(name))
            Forget(cached);
        UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd) {
            error = Win32ErrorFromErrno(errno);
            return nullptr;
        }
        // The identity is taken before the bytes are read: a change while reading gives a
        // newer identity at the next stat, and the file is read again then.
        struct stat info {};
        std::string bytes;
        if (::fstat(fd.Get(), &info) != 0 || !ReadAllBytes(fd.Get(), info, bytes, error))
            return nullptr;
        // Parsed for reading, so keys are indexed. Documents are shared and const: a reader keeps
        // its parse even after the entry is evicted or replaced.
        auto document = std::make_shared<const IniDocument>(IniDocument::Parse(bytes));
        // Eviction runs only when the cache is full, so min_element in Evict always finds an
        // entry; the least recently read one goes.
        if (m_files.size() >= kMaxCachedFiles)
            Evict();
        m_files.push_back(
            {std::string(name), path, std::move(fd), FileIdentity::Of(info), document, ++m_clock});
        return document;
    }

    void Evict() KRD_REQUIRES(m_mutex) {
        const auto oldest = std::min_element(
            m_files.begin(), m_files.end(),
            [](const CachedFile& a, const CachedFile& b) { return a.lastUse < b.lastUse; });
        Forget(&*oldest);
    }

    Mutex m_mutex;
    std::vector<CachedFile> m_files KRD_GUARDED_BY(m_mutex);
    unsigned long long m_clock KRD_GUARDED_BY(m_mutex) = 0;
};

Cache& TheCache() {
    static Cache* cache = new Cache; // kept to the end, so late readers still find it
    return *cache;
}

} // namespace

std::shared_ptr<const IniDocument> ReadIniFile(std::string_view name, ResolveIniName resolve,
                                               DWORD& error) {
    return TheCache().Read(name, resolve, error);
}

// Only a missing file (ENOENT) succeeds with existed false; other failures to open, stat or read
// return false, and existed is true only after a full read.
bool ReadIniBytes(const std::string& hostPath, std::string& bytes, bool& existed, DWORD& error) {
    bytes.clear();
    existed = false;
    const UniqueFd fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        if (errno == ENOENT)
            return true;
        error = Win32ErrorFromErrno(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd.Get(), &info) == 0;
    if (!ok)
        error = Win32ErrorFromErrno(errno);
    ok = ok && ReadAllBytes(fd.Get(), info, bytes, error);
    existed = ok;
    return ok;
}

} // namespace krd::ini
