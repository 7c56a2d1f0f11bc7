// CString.cpp: the 8-bit string of the family's texts.
#include <krd/platform/base/CString.h>

#include <krd/platform/base/Exceptions.h>

#include <krd/platform/base/detail/Cp1252.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The same six characters that isspace accepts in the C locale.
bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// With length 5, index -3 gives 0 and index 9 gives 5.
int ClampIndex(int index, int length) {
    return std::clamp(index, 0, length);
}

// Counts the leading characters that are in chars (including) or not in it. strchr finds the
// terminator when asked for '\0', so an embedded NUL is treated as not in the set. For example,
// "aab c" with "ab", including, gives 2.
int SpanLength(std::string_view text, const char* chars, bool including) {
    size_t n = 0;
    while (n < text.size() &&
           (std::strchr(chars, text[n]) != nullptr && text[n] != '\0') == including)
        ++n;
    return static_cast<int>(n);
}

} // namespace

CString::CString(const char* text) {
    if (text != nullptr)
        m_text.assign(text);
}

// A null text or a length of 0 or less gives an empty string; otherwise exactly length bytes are
// copied, embedded NULs included.
CString::CString(const char* text, int length) {
    if (text != nullptr && length > 0)
        m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat) {
    if (repeat > 0)
        m_text.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(const char* text) {
    if (text == nullptr)
        m_text.clear();
    else
        m_text.assign(text);
    return *this;
}

CString& CString::operator=(char ch) {
    m_text.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const {
    if (index < 0 || index >= GetLength())
        AfxThrowInvalidArgException();
    return m_text[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch) {
    if (index < 0 || index >= GetLength())
        AfxThrowInvalidArgException();
    m_text[static_cast<size_t>(index)] = ch;
}

void CString::Append(const char* text, int length) {
    if (text != nullptr && length > 0)
        m_text.append(text, static_cast<size_t>(length));
}

// A null text compares as empty. The comparison is by bytes and stops at the first NUL of either
// side.
int CString::Compare(const char* text) const {
    return std::strcmp(m_text.c_str(), text != nullptr ? text : "");
}

// Both sides are folded byte by byte through code page 1252 before comparing. The result is the
// difference of the first folded pair that differs, or 0 at the shared end.
int CString::CompareNoCase(const char* text) const {
    const auto* a = reinterpret_cast<const unsigned char*>(m_text.c_str());
    const auto* b = reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
    for (;; ++a, ++b) {
        const int ca = krd::cp1252::ToLower(*a);
        const int cb = krd::cp1252::ToLower(*b);
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

int CString::Find(char ch, int start) const {
    if (start < 0)
        start = 0;
    if (start >= GetLength())
        return -1;
    const size_t pos = m_text.find(ch, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// Unlike Find(char), a start equal to the length still searches, so "abc".Find("", 3) returns 3.
int CString::Find(const char* part, int start) const {
    if (part == nullptr)
        return -1;
    if (start < 0)
        start = 0;
    if (start > GetLength())
        return -1;
    const size_t pos = m_text.find(part, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
    const size_t pos = m_text.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* chars) const {
    if (chars == nullptr || *chars == '\0')
        return -1;
    const size_t pos = m_text.find_first_of(chars);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// Takes everything from the clamped first: "hello".Mid(-2) is the whole text and Mid(9) is empty.
CString CString::Mid(int first) const {
    return Mid(first, GetLength() - ClampIndex(first, GetLength()));
}

// For "hello".Mid(3, 10), first stays 3 and count is clamped to 2, which gives "lo".
CString CString::Mid(int first, int count) const {
    first = ClampIndex(first, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(
        std::string_view(m_text).substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const {
    return Mid(0, count);
}

// A count larger than the length gives the whole text, and a negative count gives an empty one.
CString CString::Right(int count) const {
    count = ClampIndex(count, GetLength());
    return Mid(GetLength() - count, count);
}

// A null set gives an empty result here, but the whole text in SpanExcluding.
CString CString::SpanIncluding(const char* chars) const {
    return Left(chars != nullptr ? SpanLength(m_text, chars, true) : 0);
}

CString CString::SpanExcluding(const char* chars) const {
    return Left(chars != nullptr ? SpanLength(m_text, chars, false) : GetLength());
}

CString& CString::MakeUpper() {
    for (char& ch : m_text)
        ch = static_cast<char>(krd::cp1252::ToUpper(static_cast<unsigned char>(ch)));
    return *this;
}

CString& CString::MakeLower() {
    for (char& ch : m_text)
        ch = static_cast<char>(krd::cp1252::ToLower(static_cast<unsigned char>(ch)));
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

int CString::Replace(char oldChar, char newChar) {
    int count = 0;
    for (char& ch : m_text) {
        if (ch == oldChar) {
            ch = newChar;
            ++count;
        }
    }
    return count;
}

// Replaces non-overlapping matches from left to right, and text that was just inserted is not
// searched again: "aaa" with "aa" replaced by "b" becomes "ba", with a count of 1. A null newText
// deletes the matches. When nothing matches, the string is left as it is.
int CString::Replace(const char* oldText, const char* newText) {
    if (oldText == nullptr || *oldText == '\0')
        return 0;
    const std::string_view from(oldText);
    const std::string_view to(newText != nullptr ? newText : "");
    size_t pos = m_text.find(from);
    if (pos == std::string::npos)
        return 0;
    int count = 0;
    std::string result;
    result.reserve(m_text.size());
    size_t done = 0;
    for (; pos != std::string::npos; pos = m_text.find(from, done)) {
        result.append(m_text, done, pos - done);
        result.append(to);
        done = pos + from.size();
        ++count;
    }
    result.append(m_text, done, std::string::npos);
    m_text = std::move(result);
    return count;
}

int CString::Remove(char ch) {
    const auto removed = std::erase(m_text, ch);
    return static_cast<int>(removed);
}

// The index is clamped, so a negative index inserts at the front and one past the end appends. The
// new length is returned.
int CString::Insert(int index, char ch) {
    m_text.insert(static_cast<size_t>(ClampIndex(index, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text) {
    if (text != nullptr)
        m_text.insert(static_cast<size_t>(ClampIndex(index, GetLength())), text);
    return GetLength();
}

// A negative index is treated as 0 without shortening count, and count is cut to the rest:
// "hello".Delete(3, 10) leaves "hel" and returns 3.
int CString::Delete(int index, int count) {
    index = std::max(index, 0);
    if (count > 0 && index < GetLength())
        m_text.erase(static_cast<size_t>(index),
                     static_cast<size_t>(std::min(count, GetLength() - index)));
    return GetLength();
}

CString& CString::Trim() {
    return TrimRight().TrimLeft();
}
CString& CString::Trim(char ch) {
    return TrimRight(ch).TrimLeft(ch);
}
CString& CString::Trim(const char* chars) {
    return TrimRight(chars).TrimLeft(chars);
}

CString& CString::TrimLeft() {
    const auto first = std::find_if_not(m_text.begin(), m_text.end(), IsBlank);
    m_text.erase(m_text.begin(), first);
    return *this;
}

// The character is used as a one-character set. For '\0' that set is empty, so nothing is trimmed.
CString& CString::TrimLeft(char ch) {
    const char chars[2] = {ch, '\0'};
    return TrimLeft(chars);
}

CString& CString::TrimLeft(const char* chars) {
    if (chars != nullptr && *chars != '\0')
        m_text.erase(0, std::min(m_text.find_first_not_of(chars), m_text.size()));
    return *this;
}

CString& CString::TrimRight() {
    const auto last = std::find_if_not(m_text.rbegin(), m_text.rend(), IsBlank);
    m_text.erase(last.base(), m_text.end());
    return *this;
}

CString& CString::TrimRight(char ch) {
    const char chars[2] = {ch, '\0'};
    return TrimRight(chars);
}

CString& CString::TrimRight(const char* chars) {
    if (chars != nullptr && *chars != '\0') {
        const size_t keep = m_text.find_last_not_of(chars);
        // npos means every character is in the set, so the whole string is erased.
        m_text.erase(keep == std::string::npos ? 0 : keep + 1);
    }
    return *this;
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
    // Format replaces the text, and AppendFormatV adds to it. A null format therefore leaves
    // Format with an empty string.
    m_text.clear();
    AppendFormatV(format, args);
}

void CString::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::AppendFormatV(const char* format, va_list args) {
    if (format == nullptr)
        return;
    // Most texts fit into a small stack buffer: one vsnprintf call. Longer ones are formatted
    // a second time straight into the string, so there is no length limit.
    char small[256];
    va_list again;
    // The first vsnprintf uses up args, so the second pass needs this copy.
    va_copy(again, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    // A negative result (a formatting error) or 0 appends nothing.
    if (needed > 0) {
        if (static_cast<size_t>(needed) < sizeof small) {
            m_text.append(small, static_cast<size_t>(needed));
        } else {
            const size_t old = m_text.size();
            // For needed 300, the string grows by 300 and vsnprintf may write 301 bytes: the last
            // is the terminator, which lands in the string's own terminating slot.
            m_text.resize(old + static_cast<size_t>(needed));
            std::vsnprintf(m_text.data() + old, static_cast<size_t>(needed) + 1, format, again);
        }
    }
    va_end(again);
}

char* CString::GetBuffer() {
    return m_text.data();
}

// Only grows the string, never shrinks it, and new bytes are '\0'. Callers set the real length
// afterwards with ReleaseBuffer.
char* CString::GetBuffer(int minLength) {
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength));
    return m_text.data();
}

char* CString::GetBufferSetLength(int length) {
    m_text.resize(static_cast<size_t>(std::max(length, 0)));
    return m_text.data();
}

// A negative length means up to the first NUL. The string never grows here, so ReleaseBuffer(10)
// on a 4-character string keeps 4.
void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(m_text.c_str()));
    m_text.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

CString CString::Tokenize(const char* tokens, int& start) const {
    // After the last token start is -1, which must not be passed back in because it throws.
    if (start < 0)
        AfxThrowInvalidArgException();
    if (tokens == nullptr || *tokens == '\0') {
        if (start < GetLength())
            return Mid(start);
    } else if (start < GetLength()) {
        // For "a,,b" with "," and start 0, the result is "a" and start becomes 2. The next call
        // skips one comma, returns "b" and sets start to 5. The call after that finds start past
        // the end and returns an empty string with start -1.
        const std::string_view rest = std::string_view(m_text).substr(static_cast<size_t>(start));
        const int skip = SpanLength(rest, tokens, true);
        if (skip < static_cast<int>(rest.size())) {
            const int length = SpanLength(rest.substr(static_cast<size_t>(skip)), tokens, false);
            const int from = start + skip;
            start = from + length + 1;
            return Mid(from, length);
        }
    }
    start = -1;
    return CString();
}
