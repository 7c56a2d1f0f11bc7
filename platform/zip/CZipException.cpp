// CZipException.cpp: the German descriptions of the zip archive errors.
#include <krd/platform/zip/CZipException.h>

// Registers the runtime class information that lets handlers test for a CZipException among
// CException objects.
IMPLEMENT_DYNAMIC(CZipException, CException)

namespace {

// Causes not listed here, genericError among them, fall to the default text.
const char* CauseText(int cause) {
    switch (cause) {
    case CZipException::badZipFile:
        return "Die Datei ist kein g\xFCltiges Zip-Archiv oder besch\xE4"
               "digt";
    case CZipException::badCrc:
        return "Die Pr\xFC"
               "fsumme eines Eintrags stimmt nicht, die Daten sind besch\xE4"
               "digt";
    case CZipException::notSupported:
        return "Diese Art von Zip-Archiv wird nicht unterst\xFCtzt";
    case CZipException::fileNotFound:
        return "Die Datei wurde nicht gefunden";
    case CZipException::accessDenied:
        return "Zugriff verweigert";
    case CZipException::fileExists:
        return "Ein Eintrag dieses Namens ist schon im Archiv";
    case CZipException::readOnlyArchive:
        return "Das Archiv ist nur zum Lesen ge\xF6"
               "ffnet";
    case CZipException::badPath:
        return "Der Name im Archiv f\xFChrt aus dem Zielordner hinaus";
    case CZipException::badIndex:
        return "Im Archiv gibt es keinen Eintrag mit dieser Nummer";
    case CZipException::noMemory:
        return "Speichermangel";
    case CZipException::ioError:
        return "Fehler beim Lesen oder Schreiben";
    default:
        return "Fehler im Zip-Archiv";
    }
}

} // namespace

CZipException::CZipException(int cause, LPCTSTR fileName, LPCTSTR detail)
    : m_iCause(cause), m_szFileName(fileName), m_strDetail(detail) {}

// The description is built as cause text, then " (detail)" when a detail is set, then ": name"
// when a file name is set. For example, fileNotFound with detail "x" and file "a.zip" gives the
// cause text followed by " (x): a.zip".
CString CZipException::GetErrorDescription() const {
    CString text = CauseText(m_iCause);
    if (!m_strDetail.IsEmpty())
        text += " (" + m_strDetail + ")";
    if (!m_szFileName.IsEmpty())
        text += ": " + m_szFileName;
    return text;
}

// Passes the same description that GetErrorDescription builds on to CopyMessage, together with the
// caller's buffer, its size and the help context pointer.
BOOL CZipException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
    return CopyMessage(GetErrorDescription(), error, maxError, helpContext);
}

void ThrowZipException(int cause, LPCTSTR fileName, LPCTSTR detail) {
    // The exception is thrown as a pointer to a heap object, so whoever catches it owns it and
    // must free it.
    throw new CZipException(cause, fileName, detail);
}
