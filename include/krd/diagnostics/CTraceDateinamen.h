// CTraceDateinamen.h: the names of one error protocol (information file, small and full dump)
// and the time-ordered list of the protocols in a folder.
#pragma once

#include <krd/diagnostics/CTraceFileObject.h>

/// The file names of one error protocol: base name "<program>_yyyy_mm_dd_hh_mm_ss_mmmm" in the
/// protocol folder, with "_info.txt", "_mini.dmp" and "_full.dmp". Made for a new protocol
/// (default constructor) or parsed back from the small dump of an existing one.
class KRD_API CTraceDateinamen : public CObject {
public:
    CTraceDateinamen();
    CTraceDateinamen(const CTraceDateinamen& other);
    CTraceDateinamen& operator=(const CTraceDateinamen& other);
    ~CTraceDateinamen() override;

    void SetDefaultNamenOhnePath();
    CString GetInfoTraceDateiname();
    CString GetStackTraceDateiname();
    CString GetFullDumpStackTraceDateiname();
    /// Takes the full path of a small dump; 1 when it names a protocol, else 0.
    int InitFromMiniDmpFileName(CString fileName);
    /// Parses the base name into program name and time; 1 on success, else 0.
    int InitFromBasisDateiname();
    /// Deletes the information file, the small and the full dump; missing files are no error.
    void DeleteFehlerprotokoll();
    /// Offers the protocol (information file and small dump) for sending by e-mail; with wait
    /// non-zero the mail dialog stays until the mail program has ended.
    void SendAsMail(int wait);

    SYSTEMTIME m_Zeit{};
    CString m_strBasisDateiname;
    CString m_strPfad;
    CString m_strProgrammname;
    CString m_strInfoDateiname;
    CString m_strMiniDumpDateiname;
    CString m_strFullDumpDateiname;
    CTraceFileObject m_InfoTrace;
};

/// Owning list of protocols in time order, oldest first.
class KRD_API CTraceDateinamenArray : public CArray<CTraceDateinamen*, CTraceDateinamen*> {
public:
    CTraceDateinamenArray();
    ~CTraceDateinamenArray() override;
    /// Deletes the records from index from on (0 <= from <= count, else CInvalidArgException).
    void Clear(int from);
    /// Deletes the files of the first (oldest) protocol and removes its record.
    void DeleteAndRemoveFirstFehlerprotokoll();
};

/// The protocol folder: documents folder + "Korvalis\Fehlerprotokolle\", created when missing.
KRD_API CString GetPathFehlerprotokoll();
/// "_mini.dmp", the ending by which protocols are recognised.
KRD_API CString GetStackTraceDateinamenEnde();
/// Adds the protocols of the protocol folder (or of the given folder, ending in "\") in time
/// order; the array is not emptied first.
KRD_API void GetFehlerprotokolle(CTraceDateinamenArray& protocols);
KRD_API void GetFehlerprotokolle(const CString& folder, CTraceDateinamenArray& protocols);
/// Inserts the record before the first later one; the array takes ownership.
KRD_API void SortAppend(CTraceDateinamenArray& protocols, CTraceDateinamen* record);
/// Deletes the oldest protocols of the folder until at most `keep` remain (the application
/// object keeps 3 at its start).
KRD_API void BehalteNeuesteFehlerprotokolle(int keep);
