// CTraceDateinamen.cpp: the names of one error protocol, composed for a new protocol or parsed
// back from the small dump of an existing one.
#include <krd/diagnostics/CTraceDateinamen.h>

#include <krd/platform/system/CurrentDirectory.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/system/SystemInfo.h>

#include <cerrno>
#include <cstdlib>

#include <krd/diagnostics/FehlerprotokollMail.h>

namespace {

// This gives the running executable's name without folder and extension.
CString ProgrammnameDerAusfuehrbarenDatei() {
    char path[1001] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    char name[_MAX_FNAME] = "";
    _splitpath(path, nullptr, nullptr, name, nullptr);
    return name;
}

/// The base name's tokens: every "_" ends one (empty ones count); while there are more than
/// eight the first two are joined again, since a program name may hold "_" itself.
void BasisnameTokens(const CString& baseName, CStringArray& tokens) {
    // The appended "_" closes the last token.
    const CString text = baseName + "_";
    int start = 0;
    for (int end = text.Find('_'); end >= 0; end = text.Find('_', start)) {
        tokens.Add(text.Mid(start, end - start));
        start = end + 1;
    }
    // For example, "a_b_1_2_3_4_5_6_7" splits into nine tokens; one join gives "a_b" followed by
    // seven number tokens, which makes eight.
    while (tokens.GetSize() >= 9) {
        tokens[0] = tokens[0] + "_" + tokens[1];
        tokens.RemoveAt(1);
    }
}

/// The decimal value of a token that the conversion consumes completely and that lies in the
/// range; false otherwise.
bool ParseField(const CString& token, long minimum, long maximum, WORD& field) {
    if (token.IsEmpty())
        return false;
    char* end = nullptr;
    // errno is cleared first, so an overflow that strtol reports is not confused with an earlier
    // error.
    errno = 0;
    const long value = std::strtol(token, &end, 10);
    // Trailing text is rejected: "12x" fails, and so does "+", because strtol consumes nothing
    // there.
    if (errno != 0 || *end != '\0' || value < minimum || value > maximum)
        return false;
    field = static_cast<WORD>(value);
    return true;
}

} // namespace

// These are the names for a new protocol: the program name plus the local time down to
// milliseconds, in the protocol folder.
CTraceDateinamen::CTraceDateinamen() : m_InfoTrace(CString()) {
    m_strPfad = GetPathFehlerprotokoll();
    m_strProgrammname = ProgrammnameDerAusfuehrbarenDatei();
    SYSTEMTIME now;
    GetLocalTime(&now);
    // The fields are zero-padded: year and milliseconds to four digits, all others to two, so
    // InitFromBasisDateiname can parse the name back.
    m_strBasisDateiname.Format("%s_%04d_%02d_%02d_%02d_%02d_%02d_%04d",
                               m_strProgrammname.GetString(), now.wYear, now.wMonth, now.wDay,
                               now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    SetDefaultNamenOhnePath();
}

CTraceDateinamen::CTraceDateinamen(const CTraceDateinamen& other)
    : CObject(), m_Zeit(other.m_Zeit), m_strBasisDateiname(other.m_strBasisDateiname),
      m_strPfad(other.m_strPfad), m_strProgrammname(other.m_strProgrammname),
      m_strInfoDateiname(other.m_strInfoDateiname),
      m_strMiniDumpDateiname(other.m_strMiniDumpDateiname),
      m_strFullDumpDateiname(other.m_strFullDumpDateiname),
      m_InfoTrace(other.m_InfoTrace.GetDateiname()) {}

CTraceDateinamen& CTraceDateinamen::operator=(const CTraceDateinamen& other) {
    if (this != &other) {
        m_Zeit = other.m_Zeit;
        m_strBasisDateiname = other.m_strBasisDateiname;
        m_strPfad = other.m_strPfad;
        m_strProgrammname = other.m_strProgrammname;
        m_strInfoDateiname = other.m_strInfoDateiname;
        m_strMiniDumpDateiname = other.m_strMiniDumpDateiname;
        m_strFullDumpDateiname = other.m_strFullDumpDateiname;
        m_InfoTrace.SetDateiname(other.m_InfoTrace.GetDateiname());
    }
    return *this;
}

CTraceDateinamen::~CTraceDateinamen() = default;

void CTraceDateinamen::SetDefaultNamenOhnePath() {
    // All three names come from the base name. The info trace receives the full info path, so
    // m_strPfad must be set before this call.
    m_strInfoDateiname = m_strBasisDateiname + "_info.txt";
    m_strMiniDumpDateiname = m_strBasisDateiname + GetStackTraceDateinamenEnde();
    m_strFullDumpDateiname = m_strBasisDateiname + "_full.dmp";
    m_InfoTrace.SetDateiname(GetInfoTraceDateiname());
}

CString CTraceDateinamen::GetInfoTraceDateiname() {
    return m_strPfad + m_strInfoDateiname;
}
CString CTraceDateinamen::GetStackTraceDateiname() {
    return m_strPfad + m_strMiniDumpDateiname;
}
CString CTraceDateinamen::GetFullDumpStackTraceDateiname() {
    return m_strPfad + m_strFullDumpDateiname;
}

// The method returns 0 unless the name ends with the stack-trace suffix, compared without regard
// to case. Find takes the first occurrence, so a name that contains the suffix twice is rejected.
int CTraceDateinamen::InitFromMiniDmpFileName(CString fileName) {
    CString upper = fileName;
    upper.MakeUpper();
    CString marker = GetStackTraceDateinamenEnde();
    marker.MakeUpper();
    const int position = upper.Find(marker);
    if (position < 0 || position + marker.GetLength() != upper.GetLength())
        return 0;
    const CString rest = fileName.Left(position);
    char drive[_MAX_DRIVE] = "", folder[_MAX_DIR] = "", title[_MAX_FNAME] = "",
         extension[_MAX_EXT] = "";
    // The extension is added back to the title because a base name may contain a dot.
    _splitpath(rest, drive, folder, title, extension);
    m_strPfad = CString(drive) + folder;
    m_strBasisDateiname = CString(title) + extension;
    return InitFromBasisDateiname();
}

int CTraceDateinamen::InitFromBasisDateiname() {
    CStringArray tokens;
    BasisnameTokens(m_strBasisDateiname, tokens);
    // The name needs a program name and seven time fields. BasisnameTokens leaves at most eight
    // tokens, so from here on there are exactly eight.
    if (tokens.GetSize() < 8)
        return 0;
    m_strProgrammname = tokens[0];
    const struct {
        WORD SYSTEMTIME::*field;
        long minimum, maximum;
    } fields[] = {
        {&SYSTEMTIME::wYear, 0, 9999},        {&SYSTEMTIME::wMonth, 1, 12},
        {&SYSTEMTIME::wDay, 1, 31},           {&SYSTEMTIME::wHour, 0, 23},
        {&SYSTEMTIME::wMinute, 0, 59},        {&SYSTEMTIME::wSecond, 0, 59},
        {&SYSTEMTIME::wMilliseconds, 0, 999},
    };
    for (size_t i = 0; i < std::size(fields); ++i) {
        // Token i+1 fills the i-th field through the member pointer. The first field out of range,
        // such as month 13 or day 0, ends the parse with 0.
        if (!ParseField(tokens[static_cast<INT_PTR>(i) + 1], fields[i].minimum, fields[i].maximum,
                        m_Zeit.*fields[i].field))
            return 0;
    }
    // On success the names are rebuilt with the default suffixes, so they take the suffix's own
    // case even when the dump was found in another case.
    SetDefaultNamenOhnePath();
    return 1;
}

void CTraceDateinamen::DeleteFehlerprotokoll() {
    // All three files are deleted; a failed deletion, for example of a file that does not exist,
    // is ignored.
    DeleteFileA(GetInfoTraceDateiname());
    DeleteFileA(GetStackTraceDateiname());
    DeleteFileA(GetFullDumpStackTraceDateiname());
}

void CTraceDateinamen::SendAsMail(int wait) {
    krd::SendeFehlerprotokoll(*this, wait);
}
