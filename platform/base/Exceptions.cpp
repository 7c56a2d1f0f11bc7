// Exceptions.cpp: the framework's exception classes and their German descriptions.
#include <krd/platform/base/Exceptions.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

void CException::Delete() {
    // Only an exception whose m_bAutoDelete is positive frees itself. The Afx throwers below throw
    // pointers from new, so whoever catches one releases it through Delete. An exception whose
    // flag is zero or negative is left to its owner.
    if (m_bAutoDelete > 0)
        delete this;
}

// This is the shared tail of the GetErrorMessage overrides. It clears the help context first, so
// the context is set even when there is no buffer. It then copies the text truncated to fit and
// NUL-terminates it. For example, a 10-character text with maxError 4 copies 3 characters and
// writes the NUL at error[3].
BOOL CException::CopyMessage(const CString& text, LPTSTR error, UINT maxError, PUINT helpContext) {
    if (helpContext != nullptr)
        *helpContext = 0;
    // A null buffer or a zero size returns FALSE and writes nothing. This check also keeps the
    // maxError - 1 below from wrapping around.
    if (error == nullptr || maxError == 0)
        return FALSE;
    // One slot is kept for the terminator, so at most maxError - 1 characters are copied.
    const size_t n = std::min(static_cast<size_t>(text.GetLength()), size_t{maxError} - 1);
    std::memcpy(error, text.GetString(), n);
    error[n] = '\0';
    return TRUE;
}

// The base class has no text. It still leaves an empty string in a usable buffer, so a caller that
// prints the buffer despite the FALSE gets no garbage.
BOOL CException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
    if (helpContext != nullptr)
        *helpContext = 0;
    if (error != nullptr && maxError > 0)
        *error = '\0';
    return FALSE;
}

BOOL CMemoryException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
    // The fixed text goes through CopyMessage, so truncation and the help context work as in every
    // other override.
    return CopyMessage("Nicht gen\xFCgend Arbeitsspeicher.", error, maxError, helpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
    return CopyMessage("Ein ung\xFCltiges Argument wurde gefunden.", error, maxError, helpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
    return CopyMessage("Ein nicht unterst\xFCtzter Vorgang wurde versucht.", error, maxError,
                       helpContext);
}

// The cause is stored as given. Turning an OS error into a cause is left to OsErrorToException.
CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

BOOL CFileException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
    // The table is indexed directly by the cause value, so its order must follow the causes from
    // none to endOfFile. Each entry has exactly one %s, which receives the file name.
    static const char* const kTexts[] = {
        "Kein Fehler beim Zugriff auf %s.",
        "Beim Zugriff auf %s ist ein unbekannter Fehler aufgetreten.",
        "%s wurde nicht gefunden.",
        "%s enth\xE4lt einen ung\xFCltigen Pfad.",
        ("%s konnte nicht ge\xF6"
         "ffnet werden, da zu viele Dateien ge\xF6"
         "ffnet sind."),
        "Der Zugriff auf %s wurde verweigert.",
        "Ein ung\xFCltiges Dateihandle wurde mit %s verkn\xFCpft.",
        "%s konnte nicht entfernt werden, da es das aktuelle Verzeichnis ist.",
        "%s konnte nicht erstellt werden, da das Verzeichnis voll ist.",
        "Suchen in %s fehlgeschlagen.",
        "Beim Zugriff auf %s ist ein Hardware-E/A-Fehler aufgetreten.",
        "Beim Zugriff auf %s ist eine Freigabeverletzung aufgetreten.",
        "Beim Zugriff auf %s ist eine Sperrverletzung aufgetreten.",
        "Datentr\xE4ger voll beim Zugriff auf %s.",
        "Es wurde versucht, hinter das Ende von %s zuzugreifen.",
    };
    // A cause outside none..endOfFile falls back to the genericException text, so the index stays
    // inside kTexts.
    const int cause = (m_cause >= none && m_cause <= endOfFile) ? m_cause : genericException;
    // An empty file name is replaced by a fixed phrase, so the %s is never filled with nothing.
    CString name = m_strFileName.IsEmpty() ? CString("eine unbenannte Datei") : m_strFileName;
    CString text;
    text.Format(kTexts[cause], name.GetString());
    return CopyMessage(text, error, maxError, helpContext);
}

// Several OS codes fold into one cause: for example, ERROR_WRITE_PROTECT and ERROR_ACCESS_DENIED
// both give accessDenied. Any code not listed gives genericException.
int CFileException::OsErrorToException(LONG osError) {
    switch (osError) {
    case ERROR_SUCCESS:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
        return removeCurrentDir;
    case ERROR_CANNOT_MAKE:
        return directoryFull;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
        return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    case 131: // ERROR_NEGATIVE_SEEK
        return badSeek;
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
        return hardIO;
    default:
        return genericException;
    }
}

void AfxThrowInvalidArgException() {
    // The throw is by pointer, so a handler catches CException* (or a subclass) and ends it with
    // Delete.
    throw new CInvalidArgException();
}
void AfxThrowMemoryException() {
    throw new CMemoryException();
}
void AfxThrowNotSupportedException() {
    throw new CNotSupportedException();
}

void AfxThrowUserException() {
    throw new CUserException();
}
void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
    throw new CFileException(cause, osError, fileName);
}
