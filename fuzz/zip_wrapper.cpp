// zip_wrapper.cpp: fuzzes opening archives and extracting their entries into a folder, a memory
// file and a memory block; nothing may land outside the target folder.
#include <krd/archive/CZipArchiveMantel.h>

#include "FuzzSupport.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& work = krd::fuzz::WorkFolder();
    const std::string archive = krd::fuzz::WriteInput("input.zip", data, size);
    const std::string target = work + "/target";
    fs::remove_all(target);
    fs::create_directories(target);
    CZipArchiveMantel zip;
    CZipArchiveMantel::IsZipArchive(archive.c_str());
    if (zip.Open(archive.c_str(), CZipArchive::zipOpenReadOnly)) {
        const int count = std::min(zip.GetCount(), 64);
        for (int i = 0; i < count; ++i) {
            CZipFileHeaderMantel header;
            zip.GetFileInfo(i, header);
            zip.GetFileName(i);
            CZipArchiveBufferMantel buffer;
            zip.ExtractFile(i, buffer);
            CZipMemFile memory;
            zip.ExtractFile(i, memory);
            zip.ExtractFile(i, target.c_str(), true);
            zip.ExtractFile(i, target.c_str(), false);
        }
        zip.Close();
    }
    // The work folder holds the input and the target folder, nothing else.
    for (const auto& entry : fs::directory_iterator(work)) {
        const std::string name = entry.path().filename().string();
        if (name != "input.zip" && name != "target")
            std::abort();
    }
    return 0;
}
