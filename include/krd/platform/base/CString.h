// CString.h: the 8-bit string of the family's texts (Windows-1252), with MFC's operations.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

#include <cstdarg>
#include <string>
#include <string_view>

/// The 8-bit text of the library and its programs. Bytes are Windows-1252 (ä = 0xE4); the
/// text may hold any byte, the length is kept apart from the terminating NUL. Comparison is
/// byte-wise like strcmp; MakeUpper, MakeLower and CompareNoCase use the Windows-1252 case
/// mapping, so ä and Ä are the same letter in different case.
class KRD_API CString {
public:
    CString() = default;
    CString(const char* text); // NOLINT: implicit like MFC; null gives the empty text
    CString(const char* text, int length);
    CString(char ch, int repeat = 1);
    explicit CString(std::string_view text) : m_text(text) {}
    explicit CString(std::string&& text) : m_text(std::move(text)) {}
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const char* GetString() const { return m_text.c_str(); }
    operator const char*() const { return m_text.c_str(); } // NOLINT: MFC's LPCTSTR cast
    std::string_view View() const { return m_text; }
    const std::string& StdString() const { return m_text; }

    /// Bounds-checked access; an index outside the text throws CInvalidArgException.
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch);

    CString& operator+=(const CString& text) {
        m_text += text.m_text;
        return *this;
    }
    CString& operator+=(const char* text) {
        m_text += Safe(text);
        return *this;
    }
    CString& operator+=(char ch) {
        m_text.push_back(ch);
        return *this;
    }
    void Append(const char* text, int length);
    void AppendChar(char ch) { m_text.push_back(ch); }

    /// strcmp order: negative, zero or positive.
    int Compare(const char* text) const;
    /// Order after Windows-1252 lower-case mapping of both texts.
    int CompareNoCase(const char* text) const;

    /// Position of the first match at or after start, or -1.
    int Find(char ch, int start = 0) const;
    int Find(const char* part, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* chars) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* chars) const;
    CString SpanExcluding(const char* chars) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    /// Replaces every occurrence; returns how many were replaced.
    int Replace(char oldChar, char newChar);
    int Replace(const char* oldText, const char* newText);
    /// Removes every occurrence of the character; returns how many were removed.
    int Remove(char ch);
    /// Insert and Delete return the new length; positions beyond the end are clamped.
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* chars);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* chars);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* chars);

    /// printf formatting without any length limit.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormatV(const char* format, va_list args);

    /// Writable buffer of at least minLength characters (plus the NUL); the text keeps its
    /// bytes. Call ReleaseBuffer before any other member.
    char* GetBuffer();
    char* GetBuffer(int minLength);
    char* GetBufferSetLength(int length);
    /// Ends direct writing: the new length, or the position of the first NUL for -1.
    void ReleaseBuffer(int newLength = -1);
    void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }

    /// The string resource with that id, searched through the framework's resource chain
    /// (AfxFindStringResourceHandle). FALSE when no module has it; the text is then unchanged.
    BOOL LoadString(UINT id);
    /// The string resource with that id of the module (null: the program). FALSE when the
    /// module has no such string; the text is then unchanged.
    BOOL LoadString(HINSTANCE instance, UINT id);

    /// The next token after start; start moves behind it, and becomes -1 when none is left.
    CString Tokenize(const char* tokens, int& start) const;

    // Concatenation is inline so that it costs what std::string's costs: one allocation of
    // the whole size for a fresh result, appends in place for a temporary left side.
    friend CString operator+(const CString& a, const CString& b) {
        return CString(a.m_text + b.m_text);
    }
    friend CString operator+(const CString& a, const char* b) {
        return CString(a.m_text + Safe(b));
    }
    friend CString operator+(const char* a, const CString& b) {
        return CString(Safe(a) + b.m_text);
    }
    friend CString operator+(const CString& a, char b) { return CString(a.m_text + b); }
    friend CString operator+(char a, const CString& b) { return CString(a + b.m_text); }
    friend CString operator+(CString&& a, const CString& b) { return std::move(a += b); }
    friend CString operator+(CString&& a, const char* b) { return std::move(a += b); }
    friend CString operator+(CString&& a, char b) { return std::move(a += b); }

private:
    static const char* Safe(const char* text) { return text != nullptr ? text : ""; }

    std::string m_text;
};

inline bool operator==(const CString& a, const CString& b) {
    return a.Compare(b) == 0;
}
inline bool operator==(const CString& a, const char* b) {
    return a.Compare(b) == 0;
}
inline bool operator==(const char* a, const CString& b) {
    return b.Compare(a) == 0;
}
inline bool operator!=(const CString& a, const CString& b) {
    return a.Compare(b) != 0;
}
inline bool operator!=(const CString& a, const char* b) {
    return a.Compare(b) != 0;
}
inline bool operator!=(const char* a, const CString& b) {
    return b.Compare(a) != 0;
}
inline bool operator<(const CString& a, const CString& b) {
    return a.Compare(b) < 0;
}
inline bool operator<(const CString& a, const char* b) {
    return a.Compare(b) < 0;
}
inline bool operator<(const char* a, const CString& b) {
    return b.Compare(a) > 0;
}
inline bool operator>(const CString& a, const CString& b) {
    return a.Compare(b) > 0;
}
inline bool operator>(const CString& a, const char* b) {
    return a.Compare(b) > 0;
}
inline bool operator>(const char* a, const CString& b) {
    return b.Compare(a) < 0;
}
inline bool operator<=(const CString& a, const CString& b) {
    return a.Compare(b) <= 0;
}
inline bool operator<=(const CString& a, const char* b) {
    return a.Compare(b) <= 0;
}
inline bool operator<=(const char* a, const CString& b) {
    return b.Compare(a) >= 0;
}
inline bool operator>=(const CString& a, const CString& b) {
    return a.Compare(b) >= 0;
}
inline bool operator>=(const CString& a, const char* b) {
    return a.Compare(b) >= 0;
}
inline bool operator>=(const char* a, const CString& b) {
    return b.Compare(a) <= 0;
}

typedef CString CStringA;
