// CDriveInformation.h: the computer's drives: one record per drive and the process-wide list.
#pragma once

#include <krd/platform/base.h>

/// Name, root, type, volume label, byte counts and icon of one drive.
class KRD_API CDriveInformation {
public:
    CDriveInformation() = default;
    /// Copies every member; the copy gets an icon of its own (a duplicate).
    CDriveInformation(const CDriveInformation& other);
    CDriveInformation& operator=(const CDriveInformation& other);
    /// Destroys the icon.
    virtual ~CDriveInformation();

    /// Fills the record for the drive letter; false when its volume cannot be read or it is no
    /// drive (unknown type or no root folder).
    bool Init(char letter);
    /// Sets the three byte counts to 0.
    void ResetUsedFreeInfo();
    /// The shell's icon of the drive, asked for on the first call and kept; returns a duplicate
    /// that the caller destroys (null when the shell has none for the drive).
    HICON GetIcon();

    char m_cDriveLetter = 0;
    CString m_strDriveName;
    CString m_strRootPath;
    int m_nDriveType = 0;
    CString m_strVolumeName;
    ULONGLONG m_nFreeBytesAvailableToCaller = 0;
    ULONGLONG m_nTotalNumberOfBytes = 0;
    ULONGLONG m_nTotalNumberOfFreeBytes = 0;
    HICON m_hIcon = nullptr; ///< owned; null until GetIcon asks for it
};

/// The drives whose volume can be read, in letter order; owns its records.
class KRD_API CDriveInformationArray : public CArray<CDriveInformation*, CDriveInformation*> {
public:
    CDriveInformationArray() = default;
    ~CDriveInformationArray() override;
    /// Clears, then copies every record of the source.
    CDriveInformationArray& operator=(const CDriveInformationArray& source);
    /// Deletes the records and empties the array.
    void Clear();
    /// Clears, then adds a record for every drive of the system that Init accepts.
    void BuildArray();
};

/// The process-wide drive list, built on the first call after start or after a clear.
KRD_API const CDriveInformationArray& GetGlobalDriveInformationArray();
/// Destroys the process-wide drive list; the next GetGlobalDriveInformationArray builds it anew.
KRD_API void ClearGlobalDriveInformationArray();
