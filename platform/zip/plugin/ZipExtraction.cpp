// ZipExtraction.cpp: extracting archive entries into folders and into file objects, never
// outside the target folder.
#include "LibzipArchive.h"

#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/SiblingFile.h>
#include <krd/platform/system/detail/UniqueFd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace krd::zip {
namespace {

// 16 MiB, the largest read buffer ReadEntry allocates.
constexpr DWORD kLargestBuffer = 16u << 20;

/// Closes an entry opened for reading.
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using EntryHandle = std::unique_ptr<zip_file_t, EntryCloser>;

/// Removes a file written beside its target unless it was moved into place.
class SiblingFile {
public:
    SiblingFile() = default;
    // The descriptor is closed before the unlink. A file that was moved into place has an empty
    // path and is kept.
    ~SiblingFile() {
        m_file.Reset();
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    SiblingFile(const SiblingFile&) = delete;
    SiblingFile& operator=(const SiblingFile&) = delete;

    bool Create(const std::string& target) {
        m_file.Reset(CreateSiblingFile(target, m_path));
        // Clearing the path on failure keeps the destructor from unlinking a name this object
        // never created.
        if (!m_file)
            m_path.clear();
        return m_file.IsValid();
    }
    int Fd() const { return m_file.Get(); }
    /// Closes the file; false when that reports an error.
    bool Close() { return m_file.Close(); }
    /// Gives the file the entry's time stamp (a file without it is no failure).
    void SetModificationTime(time_t seconds) {
        // Errors are dropped, so a file system that cannot take the time stamp does not fail the
        // extraction.
        std::error_code ignored;
        std::filesystem::last_write_time(
            m_path,
            std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(seconds)),
            ignored);
    }
    /// Moves it over the target; from then on it is the target's and stays.
    bool MoveTo(const std::string& target) {
        // The rename replaces an existing target in one step, so readers see either the old file
        // or the complete new one.
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            return false;
        // From here on the destructor leaves the file alone.
        m_path.clear();
        return true;
    }

private:
    UniqueFd m_file;
    std::string m_path;
};

zip_stat_t StatEntry(zip_t* archive, ULONGLONG index, const CString& file) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Any failure to stat the entry, or an entry without a name, is reported as badIndex.
    if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0)
        ThrowZipException(CZipException::badIndex, file);
    return stat;
}

/// Reads the entry's bytes and hands them to sink in pieces of at most bufferSize; checks
/// that as many bytes came as the directory promised (libzip checks the checksum at the end).
template <class Sink>
void ReadEntry(zip_t* archive, ULONGLONG index, const zip_stat_t& stat, DWORD bufferSize,
               const CString& file, Sink sink) {
    // The handle closes the entry on every path, including the throws below.
    EntryHandle entry(zip_fopen_index(archive, index, 0));
    if (!entry)
        ThrowZipError(zip_get_error(archive), file);
    // The buffer size is clamped to between 1 byte and kLargestBuffer. For example, 0 gives 1 byte
    // and 100 MiB gives 16 MiB.
    const size_t size = std::clamp<DWORD>(bufferSize, 1, kLargestBuffer);
    const auto buffer = std::make_unique<char[]>(size);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer.get(), size);
        if (got < 0)
            ThrowZipError(zip_file_get_error(entry.get()), file);
        if (got == 0)
            break;
        total += static_cast<zip_uint64_t>(got);
        sink(buffer.get(), static_cast<size_t>(got));
    }
    // The length is checked only when the directory states a size. A mismatch counts as an
    // inconsistent archive, which CauseOf maps to badZipFile.
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && total != stat.size)
        ThrowZipErrorCode(ZIP_ER_INCONS, 0, file);
}

/// Creates the folder and its missing parents.
void MakeFolders(const std::string& folder, const CString& file) {
    // Creates each prefix of the path in turn. For example, "/a/b" tries "/a" and then "/a/b". The
    // search starts one past the position, so a leading "/" does not yield an empty prefix.
    std::string path;
    size_t position = 0;
    while (position <= folder.size()) {
        const size_t next = folder.find('/', position + 1);
        path = folder.substr(0, next);
        // An EEXIST is accepted here; the check after the loop catches a prefix that exists but is
        // not a folder.
        if (!path.empty() && ::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
            ThrowZipErrorCode(ZIP_ER_OPEN, errno, file);
        if (next == std::string::npos)
            break;
        position = next;
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        ThrowZipErrorCode(ZIP_ER_OPEN, ENOTDIR, file);
}

// A missing target is fine. lstat looks at a link itself, not at what it points to.
void CheckReplaceable(const std::string& target, int overwriteMode, const CString& file) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0)
        return;
    // A folder in the target's place is reported with EISDIR, which CauseOf maps to ioError.
    if (S_ISDIR(info.st_mode))
        ThrowZipErrorCode(ZIP_ER_OPEN, EISDIR, file);
    const bool readOnly = (info.st_mode & S_IWUSR) == 0;
    // A target without the owner's write bit is replaced only in mode fomRemoveReadOnly.
    if (readOnly && overwriteMode != CZipArchive::fomRemoveReadOnly)
        ThrowZipErrorCode(ZIP_ER_OPEN, EACCES, file);
}

void WriteAll(int fd, const char* data, size_t length, const CString& file) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        // A write interrupted by a signal is retried.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            ThrowZipErrorCode(ZIP_ER_WRITE, written < 0 ? errno : ENOSPC, file);
        data += written;
        length -= static_cast<size_t>(written);
    }
}

} // namespace

bool LibzipArchive::ExtractFile(ULONGLONG index, LPCTSTR folder, bool fullPath, LPCTSTR newName,
                                int overwriteMode, DWORD bufferSize) {
    const zip_stat_t stat = StatEntry(m_archive, index, m_path);
    const std::string entryName = stat.name;
    // Whether the entry is a folder always follows the name stored in the archive, even when
    // newName replaces it.
    const bool isFolder =
        !entryName.empty() && (entryName.back() == '/' || entryName.back() == '\\');
    const CString newNameText(newName);
    std::vector<std::string> parts = SafeComponents(
        newNameText.IsEmpty() ? entryName : Utf8FromAnsi(newNameText.View()), m_path);
    // Without fullPath only the last component is kept. For example, "docs/img/a.png" becomes
    // "a.png".
    if (!fullPath && parts.size() > 1)
        parts.erase(parts.begin(), parts.end() - 1);

    const CString folderText(folder);
    const std::string folderPath = ResolvedHostPath(folderText.View());
    // An unresolvable folder is reported as fileNotFound under the name the caller gave.
    if (folderPath.empty())
        ThrowZipException(CZipException::fileNotFound, folderText);
    std::string relative;
    for (const std::string& part : parts)
        relative += "/" + part;
    const std::string target = ResolveCase(folderPath + relative);
    if (isFolder) {
        // For a folder entry the whole relative path is created, and nothing is written. An entry
        // with no parts creates the target folder itself.
        MakeFolders(target, folderText + "\\" + AnsiFromUtf8(relative));
        return true;
    }
    // A file entry whose name has no usable component, such as ".", has nothing to be written to.
    if (parts.empty())
        ThrowZipException(CZipException::badPath, m_path, AnsiFromUtf8(entryName));
    const CString targetText = WindowsPath(target);
    MakeFolders(target.substr(0, target.find_last_of('/')), targetText);
    CheckReplaceable(target, overwriteMode, targetText);

    // The data goes to a sibling file first, so a failed extraction leaves any existing target
    // unchanged and removes the partial file.
    SiblingFile output;
    if (!output.Create(target))
        ThrowZipErrorCode(ZIP_ER_OPEN, errno, targetText);
    ReadEntry(m_archive, index, stat, bufferSize, m_path, [&](const char* data, size_t length) {
        WriteAll(output.Fd(), data, length, targetText);
    });
    if (!output.Close())
        ThrowZipErrorCode(ZIP_ER_WRITE, errno, targetText);
    // The time stamp is set before the move, while the sibling's path is still known.
    if ((stat.valid & ZIP_STAT_MTIME) != 0)
        output.SetModificationTime(stat.mtime);
    if (!output.MoveTo(target))
        ThrowZipErrorCode(ZIP_ER_RENAME, errno, targetText);
    return true;
}

// Writes at the file object's current position, in pieces no larger than the clamped buffer. With
// rewind set, it then seeks back to the beginning so the caller can read what was written.
bool LibzipArchive::ExtractFile(ULONGLONG index, CZipAbstractFile& file, bool rewind,
                                DWORD bufferSize) {
    const zip_stat_t stat = StatEntry(m_archive, index, m_path);
    ReadEntry(m_archive, index, stat, bufferSize, m_path, [&](const char* data, size_t length) {
        file.Write(data, static_cast<UINT>(length));
    });
    if (rewind)
        file.SeekToBegin();
    return true;
}

} // namespace krd::zip
