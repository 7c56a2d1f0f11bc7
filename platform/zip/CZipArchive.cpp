// CZipArchive.cpp: the archive object; the zip plugin, opened with the first archive, does the
// work on the archive files.
#include <krd/platform/zip/CZipArchive.h>

#include <krd/platform/system/detail/Plugins.h>

#include "ZipPlugin.h"

using krd::zip::ArchiveEngine;
using krd::zip::ZipPluginTable;

// Holds the plugin's engine for one open archive, so every query and operation on an archive
// passes through this one pointer.
struct CZipArchive::Impl {
    std::unique_ptr<ArchiveEngine> engine; ///< the open archive; null when closed
};

namespace {

/// The zip plugin; without it every operation on archive files throws, naming the module.
const ZipPluginTable& ZipPlugin(const CString& file) {
    // A function-local static: the plugin is loaded on the first call only and then shared by
    // every archive, including calls made while no archive is open.
    static krd::PluginModule plugin("libkrd-zip.so", krd::zip::kZipInterface, "Zip-Archive");
    const auto* zip = plugin.Get<ZipPluginTable>();
    // Get yields null when the module or its interface is not available; Failure supplies the
    // detail text for the thrown exception.
    if (zip == nullptr)
        ThrowZipException(CZipException::genericError, file, plugin.Failure());
    return *zip;
}

ArchiveEngine& OpenEngine(const std::unique_ptr<ArchiveEngine>& engine) {
    // Thrown without a file name, because a closed archive has no path.
    if (!engine)
        ThrowZipException(CZipException::genericError, nullptr,
                          "kein Archiv ge\xF6"
                          "ffnet");
    return *engine;
}

} // namespace

CZipArchive::CZipArchive() : m_impl(std::make_unique<Impl>()) {}

CZipArchive::~CZipArchive() = default;

// Returns false, without throwing, when an archive is already open or the mode is unknown. A
// nonzero volume size throws notSupported. The plugin's open throws on failure, so true means the
// engine is in place.
bool CZipArchive::Open(LPCTSTR path, int mode, ULONGLONG volumeSize) {
    if (m_impl->engine)
        return false;
    // The plugin expects only these three modes and relies on this check.
    if (mode != zipOpen && mode != zipOpenReadOnly && mode != zipCreate)
        return false;
    const CString file(path);
    if (volumeSize != 0)
        ThrowZipException(CZipException::notSupported, file, "Archive in mehreren Teilen");
    m_impl->engine = ZipPlugin(file).open(file, mode);
    return true;
}

bool CZipArchive::IsClosed() const {
    return !m_impl->engine;
}

ULONGLONG CZipArchive::GetCount() const {
    // A closed archive counts zero entries instead of throwing.
    return m_impl->engine ? m_impl->engine->GetCount() : 0;
}

bool CZipArchive::GetFileInfo(CZipFileHeader& header, ULONGLONG index) const {
    return m_impl->engine && m_impl->engine->GetFileInfo(header, index);
}

bool CZipArchive::ExtractFile(ULONGLONG index, LPCTSTR folder, bool fullPath, LPCTSTR newName,
                              int overwriteMode, DWORD bufferSize) {
    return OpenEngine(m_impl->engine)
        .ExtractFile(index, folder, fullPath, newName, overwriteMode, bufferSize);
}

bool CZipArchive::ExtractFile(ULONGLONG index, CZipAbstractFile& file, bool rewind,
                              DWORD bufferSize) {
    return OpenEngine(m_impl->engine).ExtractFile(index, file, rewind, bufferSize);
}

// Smartness and buffer size are accepted for the interface but not passed on; the engine only gets
// the path, the name and the level.
bool CZipArchive::AddNewFile(LPCTSTR path, LPCTSTR nameInZip, int level, int /*smartness*/,
                             unsigned long /*bufferSize*/) {
    return OpenEngine(m_impl->engine).AddNewFile(path, nameInZip, level);
}

// A nonzero afterException discards the changes instead of writing them.
void CZipArchive::Close(int afterException, bool /*updateTimeStamp*/) {
    // Closed whatever the outcome: the engine goes with this function.
    const std::unique_ptr<ArchiveEngine> engine = std::move(m_impl->engine);
    if (engine)
        engine->Close(afterException != 0);
}

bool CZipArchive::IsZipArchive(LPCTSTR path) {
    const CString file(path);
    return ZipPlugin(file).isZipArchive(file);
}

CString CZipArchive::GetVersionText() const {
    // An empty name is passed, so a missing plugin throws without naming an archive.
    return ZipPlugin(CString()).versionText();
}
