// CDriveInformation.cpp: the computer's drives: one record per drive and the process-wide list.
#include <krd/settings/CDriveInformation.h>

#include <krd/platform/system/Drives.h>
#include <krd/platform/ui/Icons.h>
#include <krd/platform/ui/ShellFileInfo.h>

#include <memory>
#include <mutex>

// The icon is duplicated, so each copy owns its own handle and its destructor frees only that one.
CDriveInformation::CDriveInformation(const CDriveInformation& other)
    : m_cDriveLetter(other.m_cDriveLetter), m_strDriveName(other.m_strDriveName),
      m_strRootPath(other.m_strRootPath), m_nDriveType(other.m_nDriveType),
      m_strVolumeName(other.m_strVolumeName),
      m_nFreeBytesAvailableToCaller(other.m_nFreeBytesAvailableToCaller),
      m_nTotalNumberOfBytes(other.m_nTotalNumberOfBytes),
      m_nTotalNumberOfFreeBytes(other.m_nTotalNumberOfFreeBytes),
      m_hIcon(other.m_hIcon ? DuplicateIcon(nullptr, other.m_hIcon) : nullptr) {}

CDriveInformation& CDriveInformation::operator=(const CDriveInformation& other) {
    if (this == &other)
        return *this;
    // The icon held so far would be lost without its destruction.
    HICON icon = other.m_hIcon ? DuplicateIcon(nullptr, other.m_hIcon) : nullptr;
    // The source icon is duplicated before the old one is destroyed.
    if (m_hIcon)
        DestroyIcon(m_hIcon);
    m_hIcon = icon;
    m_cDriveLetter = other.m_cDriveLetter;
    m_strDriveName = other.m_strDriveName;
    m_strRootPath = other.m_strRootPath;
    m_nDriveType = other.m_nDriveType;
    m_strVolumeName = other.m_strVolumeName;
    m_nFreeBytesAvailableToCaller = other.m_nFreeBytesAvailableToCaller;
    m_nTotalNumberOfBytes = other.m_nTotalNumberOfBytes;
    m_nTotalNumberOfFreeBytes = other.m_nTotalNumberOfFreeBytes;
    return *this;
}

CDriveInformation::~CDriveInformation() {
    if (m_hIcon)
        DestroyIcon(m_hIcon);
}

// The shell icon is fetched on the first call and kept. Each call returns a fresh duplicate that
// the caller must destroy, or null when the shell gives none.
HICON CDriveInformation::GetIcon() {
    if (!m_hIcon) {
        SHFILEINFOA info{};
        if (SHGetFileInfoA(m_strDriveName, 0, &info, sizeof info, SHGFI_ICON))
            m_hIcon = info.hIcon;
    }
    return m_hIcon ? DuplicateIcon(nullptr, m_hIcon) : nullptr;
}

bool CDriveInformation::Init(char letter) {
    m_cDriveLetter = letter;
    // For 'C' this gives "C:" and the root "C:\".
    m_strDriveName = CString(letter) + ":";
    m_strRootPath = m_strDriveName + "\\";

    // No system box may ask for a medium while the volume is read.
    const UINT formerMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    char label[MAX_PATH + 1] = {};
    const BOOL readable = GetVolumeInformationA(m_strRootPath, label, MAX_PATH, nullptr, nullptr,
                                                nullptr, nullptr, 0);
    // The former mode is restored before the result is checked, so the failure path restores it
    // too.
    SetErrorMode(formerMode);
    // A volume that cannot be read, such as an empty drive, is rejected. The letter and names are
    // already set at that point.
    if (!readable)
        return false;
    m_strVolumeName = label;

    m_nDriveType = static_cast<int>(GetDriveTypeA(m_strRootPath));
    // Unknown drives and drives without a root folder are rejected.
    if (m_nDriveType == DRIVE_UNKNOWN || m_nDriveType == DRIVE_NO_ROOT_DIR)
        return false;

    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER free{};
    if (GetDiskFreeSpaceExA(m_strRootPath, &available, &total, &free)) {
        m_nFreeBytesAvailableToCaller = available.QuadPart;
        m_nTotalNumberOfBytes = total.QuadPart;
        m_nTotalNumberOfFreeBytes = free.QuadPart;
    } else {
        // A failed space query keeps the drive with all three sizes set to zero.
        ResetUsedFreeInfo();
    }
    return true;
}

void CDriveInformation::ResetUsedFreeInfo() {
    m_nFreeBytesAvailableToCaller = 0;
    m_nTotalNumberOfBytes = 0;
    m_nTotalNumberOfFreeBytes = 0;
}

CDriveInformationArray::~CDriveInformationArray() {
    Clear();
}

// The source's records are copied deeply, so each array owns and deletes its own.
CDriveInformationArray& CDriveInformationArray::operator=(const CDriveInformationArray& source) {
    if (this == &source)
        return *this;
    Clear();
    for (INT_PTR i = 0; i < source.GetSize(); ++i)
        Add(new CDriveInformation(*source.GetAt(i)));
    return *this;
}

// The array owns its pointers: each one is deleted before the entries are removed.
void CDriveInformationArray::Clear() {
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
}

void CDriveInformationArray::BuildArray() {
    Clear();
    const DWORD drives = GetLogicalDrives();
    // Bit 0 is drive A. A mask of 0x0C sets bits 2 and 3, which gives drives C and D.
    for (int bit = 0; bit < 26; ++bit) {
        if ((drives & (1u << bit)) == 0)
            continue;
        // The record is freed automatically when Init rejects the drive, and handed to the array
        // only on success.
        auto drive = std::make_unique<CDriveInformation>();
        if (drive->Init(static_cast<char>('A' + bit)))
            Add(drive.release());
    }
}

namespace {

struct GlobalDrives {
    std::mutex lock;
    std::unique_ptr<CDriveInformationArray> drives;
};

GlobalDrives& Global() {
    static GlobalDrives global;
    return global;
}

} // namespace

// The list is built once, under the lock, on the first call. Later calls return the same array
// until ClearGlobalDriveInformationArray, and a reference is only valid until then.
const CDriveInformationArray& GetGlobalDriveInformationArray() {
    GlobalDrives& global = Global();
    std::lock_guard<std::mutex> guard(global.lock);
    if (global.drives == nullptr) {
        global.drives = std::make_unique<CDriveInformationArray>();
        global.drives->BuildArray();
    }
    return *global.drives;
}

void ClearGlobalDriveInformationArray() {
    GlobalDrives& global = Global();
    std::lock_guard<std::mutex> guard(global.lock);
    // The next GetGlobalDriveInformationArray call builds the list afresh.
    global.drives.reset();
}
