// FileFind.cpp: searching a folder for names that match a pattern with the wildcards * and ?.
#include <krd/platform/system/FileFind.h>

#include "FileInfo.h"
#include "KernelHandles.h"
#include "PosixError.h"
#include "Wildcard.h"
#include <krd/platform/base/detail/Cp1252.h>
#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/Prefix.h>

#include <krd/platform/base/LastError.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

using krd::FailWith;

// Holds every match collected by FindFirstFileA and hands them out in order. Later changes to the
// folder are not seen. FindClose removes it from the handle table.
class FindObject : public krd::KernelObject {
public:
    explicit FindObject(std::vector<WIN32_FIND_DATAA> entries) : m_entries(std::move(entries)) {}
    bool ClosedByCloseHandle() const override { return false; }
    // Returns false once every entry has been handed out; m_next never passes the end.
    bool Next(WIN32_FIND_DATAA& data) {
        if (m_next >= m_entries.size())
            return false;
        data = m_entries[m_next++];
        return true;
    }

private:
    std::vector<WIN32_FIND_DATAA> m_entries;
    size_t m_next = 0;
};

// Compares names with code page 1252 upper-casing. Names equal apart from case fall back to
// strcmp, so "A.txt" sorts before "a.txt". The loop ends because both names end with a NUL.
bool LessIgnoringCase(const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
    for (size_t i = 0;; ++i) {
        const int ca = krd::cp1252::ToUpper(static_cast<unsigned char>(a.cFileName[i]));
        const int cb = krd::cp1252::ToUpper(static_cast<unsigned char>(b.cFileName[i]));
        if (ca != cb)
            return ca < cb;
        if (ca == 0)
            return std::strcmp(a.cFileName, b.cFileName) < 0;
    }
}

// stat follows symbolic links; when that fails, as for a dangling link, lstat describes the link
// itself. Joining with "" for "/" avoids a double slash.
WIN32_FIND_DATAA EntryData(const std::string& folder, const std::string& hostName,
                           const CString& name) {
    WIN32_FIND_DATAA data{};
    const std::string path = (folder == "/" ? "" : folder) + "/" + hostName;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        ::lstat(path.c_str(), &status);
    data.dwFileAttributes = krd::AttributesFromStatus(status, hostName);
    data.ftCreationTime = krd::FileTimeFromUnixTime(status.st_ctim.tv_sec, status.st_ctim.tv_nsec);
    data.ftLastAccessTime =
        krd::FileTimeFromUnixTime(status.st_atim.tv_sec, status.st_atim.tv_nsec);
    data.ftLastWriteTime = krd::FileTimeFromUnixTime(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    // Folders report size 0. A 5 GiB file, 0x140000000 bytes, gives high part 1 and low part
    // 0x40000000.
    const auto size = S_ISDIR(status.st_mode) ? 0 : static_cast<std::uint64_t>(status.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
    // Copies the terminating NUL as well. The caller has already skipped names of MAX_PATH
    // characters or more.
    std::memcpy(data.cFileName, name.GetString(), static_cast<size_t>(name.GetLength()) + 1);
    return data;
}

bool IsDriveRoot(const std::string& hostFolder) {
    // The folders whose "." and ".." entries FindFirstFileA leaves out.
    return hostFolder == "/" || hostFolder == krd::DriveCFolder() ||
           hostFolder == krd::DriveCFolder() + "/";
}

// Splits "folder\pattern" into the folder (with its separator, or "." for none) and the
// pattern of names.
void SplitSearchPath(std::string_view path, std::string& folder, std::string& pattern) {
    // Splits at the last separator of either kind: "C:\data\*.txt" gives "C:\data\" and "*.txt".
    // "C:*.txt" gives "C:" and "*.txt", and "*.txt" gives "." and "*.txt".
    const size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) {
        folder = std::string(path.substr(0, separator + 1));
        pattern = std::string(path.substr(separator + 1));
    } else if (path.size() >= 2 && path[1] == ':') {
        folder = std::string(path.substr(0, 2));
        pattern = std::string(path.substr(2));
    } else {
        folder = ".";
        pattern = std::string(path);
    }
}

} // namespace

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
    if (fileName == nullptr || findData == nullptr) {
        FailWith(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string folder;
    std::string pattern;
    SplitSearchPath(fileName, folder, pattern);
    std::string hostFolder = krd::ResolvedHostPath(folder);
    // A path ending in a separator leaves an empty pattern and reports file not found. A folder
    // that cannot be resolved reports path not found.
    if (pattern.empty() || hostFolder.empty()) {
        FailWith(hostFolder.empty() ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Trailing slashes are dropped, but "/" is kept, so IsDriveRoot and EntryData see a single
    // form of the folder.
    while (hostFolder.size() > 1 && hostFolder.back() == '/')
        hostFolder.pop_back();
    DIR* dir = ::opendir(hostFolder.c_str());
    if (dir == nullptr) {
        FailWith(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const bool root = IsDriveRoot(hostFolder);
    std::vector<WIN32_FIND_DATAA> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string hostName = entry->d_name;
        if (root && (hostName == "." || hostName == ".."))
            continue;
        // Names are matched and returned in their ANSI form converted from UTF-8. Names too long
        // for cFileName are skipped.
        const CString name = krd::AnsiFromUtf8(hostName);
        if (name.GetLength() >= MAX_PATH || !krd::MatchesWildcard(pattern, name.View()))
            continue;
        entries.push_back(EntryData(hostFolder, hostName, name));
    }
    ::closedir(dir);
    // When nothing matches, no handle is made and the error is ERROR_FILE_NOT_FOUND.
    if (entries.empty()) {
        FailWith(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Sorting makes the order independent of readdir; stable_sort keeps readdir order for names
    // that compare equal.
    std::stable_sort(entries.begin(), entries.end(), LessIgnoringCase);
    auto search = std::make_shared<FindObject>(std::move(entries));
    // The first entry is returned here; FindNextFileA hands out the rest.
    search->Next(*findData);
    SetLastError(ERROR_SUCCESS);
    return krd::InsertHandle(std::move(search));
}

BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData) {
    // Handles of any other kind look up as null and are refused as invalid.
    const std::shared_ptr<FindObject> search = krd::LookupHandleAs<FindObject>(findFile);
    if (search == nullptr)
        return FailWith(ERROR_INVALID_HANDLE);
    if (findData == nullptr)
        return FailWith(ERROR_INVALID_PARAMETER);
    // Once the last entry has been handed out, every further call fails with ERROR_NO_MORE_FILES.
    if (!search->Next(*findData))
        return FailWith(ERROR_NO_MORE_FILES);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL FindClose(HANDLE findFile) {
    // The kind is checked before removal, so FindClose cannot drop a file or other handle.
    if (krd::LookupHandleAs<FindObject>(findFile) == nullptr ||
        krd::RemoveHandle(findFile) == nullptr)
        return FailWith(ERROR_INVALID_HANDLE);
    return TRUE;
}
