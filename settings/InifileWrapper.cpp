// InifileWrapper.cpp: CInifileWrapper, reading and writing one INI file with defaults,
// hexadecimal integers and lists of texts.
#include <krd/settings/InifileWrapper.h>

#include <krd/platform/base/WinCrt.h>
#include <krd/platform/system/PrivateProfile.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CInifileWrapper, CObject)

namespace {

// A stored count beyond this is not a list this class wrote but a damaged file; reading it
// would only fill memory with empty texts.
constexpr int kMaxListElements = 100000;

CString Hex(int value) {
    CString text;
    text.Format("%x", static_cast<unsigned>(value));
    return text;
}

// Like the 32-bit strtoul of Windows: too large a number gives 0xFFFFFFFF.
int ParseHex(const CString& text) {
    if (text.IsEmpty() || !std::isxdigit(static_cast<unsigned char>(text[0])))
        return 0;
    return static_cast<int>(krd::WinStrtoul(text, nullptr, 16));
}

} // namespace

CInifileWrapper::CInifileWrapper(CString fileName) : m_strFileName(std::move(fileName)) {}

CInifileWrapper::~CInifileWrapper() {
    delete[] m_pReadBuffer;
}

void CInifileWrapper::WriteString(const char* section, const char* key, const char* defaultValue,
                                  CString value) {
    const bool isDefault = value.Compare(defaultValue != nullptr ? defaultValue : "") == 0;
    WritePrivateProfileStringA(section, key, isDefault ? nullptr : value.GetString(),
                               m_strFileName);
}

void CInifileWrapper::ReadString(const char* section, const char* key, const char* defaultValue,
                                 CString& value) {
    for (;;) {
        if (m_pReadBuffer == nullptr)
            m_pReadBuffer = new char[m_nReadBufferSize + 1]();
        const DWORD copied =
            GetPrivateProfileStringA(section, key, defaultValue, m_pReadBuffer,
                                     static_cast<DWORD>(m_nReadBufferSize), m_strFileName);
        // Close to the end of the buffer the value may have been cut: read again with twice
        // the room.
        if (static_cast<long long>(copied) < m_nReadBufferSize - 5)
            break;
        delete[] m_pReadBuffer;
        m_pReadBuffer = nullptr;
        m_nReadBufferSize *= 2;
    }
    value = m_pReadBuffer;
}

void CInifileWrapper::WriteInt(const char* section, const char* key, int defaultValue, int value) {
    WriteString(section, key, Hex(defaultValue), Hex(value));
}

void CInifileWrapper::ReadInt(const char* section, const char* key, int defaultValue, int& value) {
    CString text;
    ReadString(section, key, Hex(defaultValue), text);
    value = ParseHex(text);
}

void CInifileWrapper::WriteStringArray(const char* section, CStringArray& values) {
    WriteInt(section, "#", 0, static_cast<int>(values.GetSize()));
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        CString key;
        key.Format("%d", static_cast<int>(i));
        WriteString(section, key, "", values[i]);
    }
}

void CInifileWrapper::ReadStringArray(const char* section, CStringArray& values) {
    int count = 0;
    ReadInt(section, "#", 0, count);
    if (count > kMaxListElements)
        count = kMaxListElements;
    for (int i = 0; i < count; ++i) {
        CString key;
        key.Format("%d", i);
        CString text;
        ReadString(section, key, "", text);
        values.Add(text);
    }
}
