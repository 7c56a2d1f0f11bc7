// InifileWrapper.h: CInifileWrapper, reading and writing one INI file with defaults,
// hexadecimal integers and lists of texts.
#pragma once

#include <krd/platform/base.h>

/// One INI file by name. A value equal to its default is not stored (its key is removed),
/// integers are stored as lower-case hexadecimal ("%x"), and a list is the count under the key
/// "#" plus one key per element ("0", "1", ...). No operation reports a failure: a file that
/// cannot be written stays as it is, and reads of an unreadable file give the defaults. An
/// object is used by one thread at a time.
class KRD_API CInifileWrapper : public CObject {
    DECLARE_DYNAMIC(CInifileWrapper)
public:
    explicit CInifileWrapper(CString fileName);
    ~CInifileWrapper() override;

    /// Writes the value, or removes the key when the value equals the default exactly.
    void WriteString(const char* section, const char* key, const char* defaultValue, CString value);
    /// value = the stored text, or the default when file, section or key is missing. Any
    /// length is read whole: the read buffer grows as needed and keeps its size.
    void ReadString(const char* section, const char* key, const char* defaultValue, CString& value);
    /// WriteString of both numbers formatted with "%x" (-1 is stored as ffffffff).
    void WriteInt(const char* section, const char* key, int defaultValue, int value);
    /// The stored text read as a hexadecimal number, its 32-bit pattern as int; a text that
    /// does not start with a hexadecimal digit reads as 0.
    void ReadInt(const char* section, const char* key, int defaultValue, int& value);
    /// The count under "#" (default 0) and every element under its index (default empty).
    void WriteStringArray(const char* section, CStringArray& values);
    /// Appends the stored elements to the array (which is not emptied first).
    void ReadStringArray(const char* section, CStringArray& values);

private:
    CString m_strFileName;
    char* m_pReadBuffer = nullptr;
    int m_nReadBufferSize = 1024;
};
