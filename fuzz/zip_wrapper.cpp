// zip_wrapper.cpp: fuzzes opening archives and extracting their entries into a folder, a memory
// file and a memory block. Nothing may land anywhere in the run's scratch tree outside the
// target folder (which sits two levels below the work folder, so that a climb out of it stays
// inside the tree to be seen), no absolute entry name may reach the place it names, and the
// two memory forms must give the same bytes.
#include <krd/archive/CZipArchiveMantel.h>

#include "FuzzSupport.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// What a path is: enough to see that something new was written there.
struct Stamp {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const Stamp& other) const {
        return exists == other.exists && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

Stamp StampOf(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return Stamp{};
    return Stamp{true, info.st_ino, info.st_size, info.st_mtim};
}

/// Every path below the root with its stamp, except those below the target folder.
std::map<std::string, Stamp> TreeOf(const std::string& root, const std::string& target) {
    std::map<std::string, Stamp> tree;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string path = it->path().string();
        if (path == target || path.rfind(target + "/", 0) == 0)
            continue;
        tree[path] = StampOf(path);
    }
    return tree;
}

/// The Linux path an entry name would name if it were taken as absolute: "/x", "\x" and
/// "Z:\x" (drive Z: is the Linux root); empty for a relative name. Other drives lie inside
/// the prefix, within the scratch tree.
std::string AbsoluteMeaning(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.size() >= 2 && (name[1] == ':') && (name[0] == 'Z' || name[0] == 'z'))
        name = name.substr(2);
    if (name.empty() || name[0] != '/' || name == "/")
        return std::string();
    return name;
}

void CheckMemoryForms(CZipArchiveMantel& zip, int index) {
    CZipArchiveBufferMantel buffer;
    const bool inBuffer = zip.ExtractFile(index, buffer);
    CZipMemFile memory;
    const bool inMemory = zip.ExtractFile(index, memory);
    krd::fuzz::Check(inBuffer == inMemory, "memory block and memory file disagree on success");
    if (!inBuffer)
        return;
    krd::fuzz::Check(buffer.m_nSize == memory.GetLength(), "memory forms of different length");
    BYTE* bytes = memory.Detach();
    const bool same =
        buffer.m_nSize == 0 || std::equal(bytes, bytes + buffer.m_nSize, buffer.m_pData);
    std::free(bytes);
    krd::fuzz::Check(same, "memory forms with different bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& work = krd::fuzz::WorkFolder();
    const std::string archive = krd::fuzz::WriteInput("input.zip", data, size);
    const std::string target = work + "/a/b/target";
    fs::remove_all(work + "/a");
    fs::create_directories(target);
    const std::string root = krd::fuzz::ScratchRoot();
    const auto before = TreeOf(root, target);

    CZipArchiveMantel zip;
    CZipArchiveMantel::IsZipArchive(archive.c_str());
    if (zip.Open(archive.c_str(), CZipArchive::zipOpenReadOnly)) {
        const int count = std::min(zip.GetCount(), 64);
        std::vector<std::pair<std::string, Stamp>> absolute;
        for (int i = 0; i < count; ++i) {
            const std::string meaning = AbsoluteMeaning(zip.GetFileName(i).GetString());
            if (!meaning.empty())
                absolute.emplace_back(meaning, StampOf(meaning));
        }
        for (int i = 0; i < count; ++i) {
            CZipFileHeaderMantel header;
            zip.GetFileInfo(i, header);
            CheckMemoryForms(zip, i);
            zip.ExtractFile(i, target.c_str(), true);
            zip.ExtractFile(i, target.c_str(), false);
        }
        zip.Close();
        for (const auto& [path, stamp] : absolute)
            krd::fuzz::Check(StampOf(path) == stamp, "an absolute entry name wrote " + path);
    }
    krd::fuzz::Check(TreeOf(root, target) == before,
                     "extraction changed the scratch tree outside the target folder");
    return 0;
}
