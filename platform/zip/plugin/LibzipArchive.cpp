// LibzipArchive.cpp: opening, listing, adding to and closing archives over libzip.
#include "LibzipArchive.h"

#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/UniqueFd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krd::zip {
namespace {

// Maps a libzip error code to a CZipException cause. For errors while opening, renaming or
// removing files, errno decides the cause. For example, ZIP_ER_OPEN with EACCES gives
// accessDenied, and with ENOTDIR gives fileNotFound.
int CauseOf(int code, int systemError) {
    switch (code) {
    case ZIP_ER_NOENT:
        return CZipException::fileNotFound;
    case ZIP_ER_OPEN:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_REMOVE:
        if (systemError == ENOENT || systemError == ENOTDIR)
            return CZipException::fileNotFound;
        if (systemError == EACCES || systemError == EPERM || systemError == EROFS)
            return CZipException::accessDenied;
        return CZipException::ioError;
    case ZIP_ER_READ:
    case ZIP_ER_WRITE:
    case ZIP_ER_SEEK:
    case ZIP_ER_CLOSE:
    case ZIP_ER_TELL:
    case ZIP_ER_EOF:
        return CZipException::ioError;
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return CZipException::badZipFile;
    case ZIP_ER_CRC:
        return CZipException::badCrc;
    case ZIP_ER_MULTIDISK:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_OPNOTSUPP:
        return CZipException::notSupported;
    case ZIP_ER_MEMORY:
        return CZipException::noMemory;
    case ZIP_ER_EXISTS:
        return CZipException::fileExists;
    case ZIP_ER_RDONLY:
        return CZipException::readOnlyArchive;
    default:
        return CZipException::genericError;
    }
}

/// The name under which a file goes into the archive: "/" separators, no drive or leading
/// separator, UTF-8.
std::string EntryName(LPCTSTR nameInZip, const std::string& hostPath, const CString& file) {
    // A ".." anywhere in the name throws badPath here, before anything is added.
    const std::vector<std::string> parts =
        SafeComponents(Utf8FromAnsi(CString(nameInZip).View()), file);
    std::string name;
    for (const std::string& part : parts)
        name += (name.empty() ? "" : "/") + part;
    // An empty or all-separator name falls back to the file's own name. For example, the host path
    // "/home/u/f.txt" gives "f.txt".
    if (name.empty())
        name = hostPath.substr(hostPath.find_last_of('/') + 1);
    return name;
}

/// Level -1 is zlib's default level (6); libzip alone would take 9, which costs several times
/// the time for a few percent.
constexpr int kDefaultDeflateLevel = 6;

void SetCompression(zip_t* archive, zip_int64_t index, int level, const CString& file) {
    // Level 0 stores the entry uncompressed. Negative levels take the default, and higher levels
    // are capped at 9, so level 12 gives 9 and level 3 stays 3.
    const int result =
        level == 0
            ? zip_set_file_compression(archive, index, ZIP_CM_STORE, 0)
            : zip_set_file_compression(
                  archive, index, ZIP_CM_DEFLATE,
                  static_cast<zip_uint32_t>(level < 0 ? kDefaultDeflateLevel : std::min(level, 9)));
    // A failure is reported through the archive's error, which ThrowZipError turns into a
    // CZipException.
    if (result != 0)
        ThrowZipError(zip_get_error(archive), file);
}

/// An archive without entries: libzip writes no file for it, the format has one of 22 bytes.
void WriteEmptyArchive(const std::string& hostPath, const CString& file) {
    // The 22-byte record a zip file without entries consists of; only the first four bytes are
    // nonzero.
    static const unsigned char kEndRecord[22] = {'P', 'K', 5, 6};
    UniqueFd archive(::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!archive)
        ThrowZipErrorCode(ZIP_ER_OPEN, errno, file);
    const bool written =
        ::write(archive.Get(), kEndRecord, sizeof(kEndRecord)) == sizeof(kEndRecord);
    // errno is saved before Close, which could overwrite it.
    const int writeError = errno;
    if (!archive.Close() || !written)
        ThrowZipErrorCode(ZIP_ER_WRITE, writeError, file);
}

/// The libzip flags of an open mode.
int OpenFlags(int mode) {
    // zipOpen, and any other mode, maps to no flags, so libzip opens an existing archive for
    // changes and fails if it is missing.
    switch (mode) {
    case CZipArchive::zipOpenReadOnly:
        return ZIP_RDONLY;
    case CZipArchive::zipCreate:
        return ZIP_CREATE | ZIP_TRUNCATE;
    default:
        return 0;
    }
}

} // namespace

// A zip_error_t is filled only to borrow libzip's message for the code; that message becomes the
// detail text, and CauseOf picks the cause.
void ThrowZipErrorCode(int code, int systemError, const CString& file) {
    zip_error_t error;
    zip_error_init(&error);
    zip_error_set(&error, code, systemError);
    const CString detail = AnsiFromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    ThrowZipException(CauseOf(code, systemError), file, detail);
}

void ThrowZipError(const zip_error_t* error, const CString& file) {
    // A missing error object is reported as ZIP_ER_INTERNAL rather than dereferenced.
    if (error == nullptr)
        ThrowZipErrorCode(ZIP_ER_INTERNAL, 0, file);
    ThrowZipErrorCode(zip_error_code_zip(error), zip_error_code_system(error), file);
}

// Splits the name at either separator and skips empty and "." parts. For example, "C:\dir\.\x.txt"
// gives "dir" and "x.txt", while "a/../b" throws badPath at "..". The part after the last
// separator is handled by the final flush.
std::vector<std::string> SafeComponents(const std::string& name, const CString& file) {
    std::vector<std::string> parts;
    std::string part;
    auto flush = [&] {
        if (part == "..")
            ThrowZipException(CZipException::badPath, file, AnsiFromUtf8(name));
        if (!part.empty() && part != ".")
            parts.push_back(part);
        part.clear();
    };
    size_t start = 0;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        start = 2; // a drive letter says nothing about where below the folder the file goes
    for (size_t i = start; i < name.size(); ++i) {
        if (name[i] == '/' || name[i] == '\\')
            flush();
        else
            part.push_back(name[i]);
    }
    flush();
    return parts;
}

// The read-only and created flags are kept for AddNewFile and Close. Both come from the mode
// alone.
LibzipArchive::LibzipArchive(const CString& path, int mode)
    : m_path(path), m_readOnly(mode == CZipArchive::zipOpenReadOnly),
      m_created(mode == CZipArchive::zipCreate) {
    m_hostPath = ResolvedHostPath(path.View());
    // ResolvedHostPath gives an empty string when the path cannot be resolved; that is reported as
    // fileNotFound.
    if (m_hostPath.empty())
        ThrowZipException(CZipException::fileNotFound, path);
    int code = 0;
    m_archive = zip_open(m_hostPath.c_str(), OpenFlags(mode), &code);
    if (m_archive == nullptr)
        ThrowZipErrorCode(code, errno, path);
}

LibzipArchive::~LibzipArchive() {
    if (m_archive != nullptr)
        zip_discard(m_archive);
}

ULONGLONG LibzipArchive::GetCount() const {
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    // A negative result (an error) counts as zero entries.
    return count > 0 ? static_cast<ULONGLONG>(count) : 0;
}

// Returns false for an index out of range or an entry without a name. A time or size that libzip
// does not report becomes 0.
bool LibzipArchive::GetFileInfo(CZipFileHeader& header, ULONGLONG index) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0)
        return false;
    header.m_strName = AnsiFromUtf8(stat.name);
    header.m_modificationTime = (stat.valid & ZIP_STAT_MTIME) != 0 ? stat.mtime : 0;
    header.m_size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
    return true;
}

bool LibzipArchive::AddNewFile(LPCTSTR path, LPCTSTR nameInZip, int level) {
    // Writing to a read-only archive throws instead of returning false.
    if (m_readOnly)
        ThrowZipException(CZipException::readOnlyArchive, m_path);
    const CString file(path);
    const std::string hostPath = ResolvedHostPath(file.View());
    struct stat info {};
    if (hostPath.empty() || ::stat(hostPath.c_str(), &info) != 0)
        ThrowZipErrorCode(ZIP_ER_OPEN, hostPath.empty() ? ENOENT : errno, file);
    const std::string name = EntryName(nameInZip, hostPath, file);
    // Folders become directory entries with no data and no compression setting.
    if (S_ISDIR(info.st_mode)) {
        if (zip_dir_add(m_archive, name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
            ThrowZipError(zip_get_error(m_archive), file);
        return true;
    }
    // The data is read when the archive is written; whether it can be read is known now.
    if (!UniqueFd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC)))
        ThrowZipErrorCode(ZIP_ER_OPEN, errno, file);
    // Length -1 takes the file from offset 0 to its end.
    zip_source_t* source = zip_source_file(m_archive, hostPath.c_str(), 0, -1);
    if (source == nullptr)
        ThrowZipError(zip_get_error(m_archive), file);
    const zip_int64_t index = zip_file_add(m_archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // libzip takes ownership of the source only when the add succeeds, so on failure it is
        // freed here.
        zip_source_free(source);
        ThrowZipError(zip_get_error(m_archive), file);
    }
    // Runs after zip_file_add, because the compression is set per entry by its index.
    SetCompression(m_archive, index, level, file);
    return true;
}

// m_archive is cleared first, so the destructor never discards a handle that zip_close or
// zip_discard has already released.
void LibzipArchive::Close(bool discard) {
    zip_t* archive = m_archive;
    m_archive = nullptr;
    if (discard) {
        zip_discard(archive);
        return;
    }
    // Computed before zip_close, because the handle cannot be queried after a successful close.
    // Only archives made with zipCreate get the empty file written.
    const bool emptyNewArchive = m_created && zip_get_num_entries(archive, 0) == 0;
    if (zip_close(archive) != 0) {
        // The error is read out before zip_discard frees the handle that holds it.
        const int code = zip_error_code_zip(zip_get_error(archive));
        const int systemError = zip_error_code_system(zip_get_error(archive));
        zip_discard(archive);
        ThrowZipErrorCode(code, systemError, m_path);
    }
    if (emptyNewArchive)
        WriteEmptyArchive(m_hostPath, m_path);
}

// Any failure, including an unresolvable path, answers false instead of throwing. The archive is
// opened read-only and discarded, so nothing is written.
bool LibzipArchive::IsZipArchive(const CString& path) {
    const std::string hostPath = ResolvedHostPath(path.View());
    if (hostPath.empty())
        return false;
    int code = 0;
    zip_t* archive = zip_open(hostPath.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr)
        return false;
    zip_discard(archive);
    return true;
}

} // namespace krd::zip
