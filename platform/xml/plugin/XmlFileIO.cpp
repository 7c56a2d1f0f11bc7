// XmlFileIO.cpp: parsing and saving document files through libxml2 on file descriptors.
#include "XmlFileIO.h"

#include "XmlText.h"
#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/SiblingFile.h>
#include <krd/platform/system/detail/UniqueFd.h>

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace krd::xml {
namespace {

/// The Linux path of a path of the library's form (Windows form, or a Linux path).
std::string FilePath(const CString& path) {
    return ResolvedHostPath(path.View());
}

/// What the parser's callbacks share: the first error and whether a DOCTYPE was refused.
struct ParseState {
    ParseFailure failure;
    bool hasError = false;
    bool refusedDoctype = false;
};

void TakeError(ParseState& state, const xmlError* error, xmlParserCtxtPtr ctxt) {
    if (state.hasError || error == nullptr || error->level < XML_ERR_ERROR)
        return;
    state.hasError = true;
    state.failure.code = error->code;
    state.failure.line = error->line;
    state.failure.column = error->int2;
    // Errors raised outside the parser (a failed encoding conversion) carry no position: the
    // parser's position at that moment is where the reading stopped.
    if (state.failure.line == 0 && ctxt != nullptr && ctxt->input != nullptr) {
        state.failure.line = ctxt->input->line;
        state.failure.column = ctxt->input->col;
    }
    std::string reason = error->message != nullptr ? error->message : "";
    while (!reason.empty() &&
           (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
        reason.pop_back();
    state.failure.reason = FromUtf8(reason);
}

void OnStructuredError(void* userData, xmlErrorPtr error) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
    TakeError(*static_cast<ParseState*>(ctxt->_private), error, ctxt);
}

void IgnoreError(void* /*userData*/, xmlErrorPtr /*error*/) {}

/// For the time of one parse or save, routes the errors libxml2 raises on this thread outside
/// the parser context (encoding conversions, I/O) to a handler instead of its default output
/// on stderr. libxml2 keeps this handler per thread, so other threads are not affected.
class ThreadErrorCapture {
public:
    ThreadErrorCapture(void* context, xmlStructuredErrorFunc handler)
        : m_context(xmlStructuredErrorContext), m_handler(xmlStructuredError) {
        xmlSetStructuredErrorFunc(context, handler);
    }
    ~ThreadErrorCapture() { xmlSetStructuredErrorFunc(m_context, m_handler); }
    ThreadErrorCapture(const ThreadErrorCapture&) = delete;
    ThreadErrorCapture& operator=(const ThreadErrorCapture&) = delete;

private:
    void* m_context;
    xmlStructuredErrorFunc m_handler;
};

void OnDoctype(void* userData, const xmlChar* /*name*/, const xmlChar* /*publicId*/,
               const xmlChar* /*systemId*/) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
    auto& state = *static_cast<ParseState*>(ctxt->_private);
    if (!state.hasError) {
        state.hasError = true;
        state.failure.code = XML_ERR_USER_STOP;
        state.failure.line = ctxt->input != nullptr ? ctxt->input->line : 0;
        state.failure.column = ctxt->input != nullptr ? ctxt->input->col : 0;
        state.failure.reason = "Dokumenttyp-Deklarationen (DTD) werden nicht unterst\xFCtzt";
    }
    state.refusedDoctype = true;
    xmlStopParser(ctxt);
}

int ReadFromFd(void* context, char* buffer, int length) {
    const int fd = *static_cast<int*>(context);
    for (;;) {
        const ssize_t got = ::read(fd, buffer, static_cast<size_t>(length));
        if (got >= 0)
            return static_cast<int>(got);
        if (errno != EINTR)
            return -1;
    }
}

// The descriptor belongs to the caller's UniqueFd, which closes it.
int KeepOpen(void* /*context*/) {
    return 0;
}

void FailWithReason(ParseFailure& failure, const char* reason) {
    failure.code = E_FAIL;
    failure.line = 0;
    failure.column = 0;
    failure.reason = reason;
}

} // namespace

xmlDocPtr ParseXmlFile(const CString& path, ParseFailure& failure) {
    failure = ParseFailure();
    const std::string hostPath = FilePath(path);
    UniqueFd file(hostPath.empty() ? -1 : ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        FailWithReason(failure, errno == ENOENT || hostPath.empty()
                                    ? "Die Datei wurde nicht gefunden."
                                    : "Die Datei kann nicht zum Lesen ge\xF6"
                                      "ffnet werden.");
        return nullptr;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || S_ISDIR(info.st_mode)) {
        FailWithReason(failure, "Die Datei kann nicht zum Lesen ge\xF6"
                                "ffnet werden.");
        return nullptr;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (ctxt == nullptr) {
        FailWithReason(failure, "Speichermangel");
        return nullptr;
    }
    ParseState state;
    ctxt->_private = &state;
    ctxt->sax->serror = OnStructuredError;
    ctxt->sax->internalSubset = OnDoctype;
    // No XML_PARSE_NOENT, DTDLOAD, XINCLUDE or HUGE: entities stay unexpanded, nothing is
    // loaded from elsewhere, and the parser's size and depth limits stay in force.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    int fd = file.Get();
    xmlDocPtr doc = nullptr;
    {
        const ThreadErrorCapture capture(ctxt, OnStructuredError);
        doc = xmlCtxtReadIO(ctxt, ReadFromFd, KeepOpen, &fd, hostPath.c_str(), nullptr, options);
    }
    if (doc != nullptr && (state.refusedDoctype || !ctxt->wellFormed)) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    if (doc == nullptr) {
        if (!state.hasError)
            TakeError(state, xmlCtxtGetLastError(ctxt), nullptr);
        if (!state.hasError)
            FailWithReason(state.failure, "unbekannter Fehler");
        failure = state.failure;
    }
    xmlFreeParserCtxt(ctxt);
    return doc;
}

namespace {

/// Where the save writes and whether every write went through.
struct SaveTarget {
    int fd = -1;
    bool failed = false;
};

int WriteToFd(void* context, const char* buffer, int length) {
    auto& target = *static_cast<SaveTarget*>(context);
    size_t done = 0;
    while (done < static_cast<size_t>(length)) {
        const ssize_t written =
            ::write(target.fd, buffer + done, static_cast<size_t>(length) - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            target.failed = true;
            return -1;
        }
        done += static_cast<size_t>(written);
    }
    return length;
}

bool WriteDocument(xmlDocPtr doc, bool withDeclaration, SaveTarget& target) {
    int options = XML_SAVE_FORMAT;
    if (!withDeclaration)
        options |= XML_SAVE_NO_DECL;
    const ThreadErrorCapture capture(nullptr, IgnoreError); // the result says what failed
    xmlSaveCtxtPtr ctxt = xmlSaveToIO(WriteToFd, KeepOpen, &target, "UTF-8", options);
    if (ctxt == nullptr)
        return false;
    const long written = xmlSaveDoc(ctxt, doc);
    const int closed = xmlSaveClose(ctxt);
    return written >= 0 && closed >= 0 && !target.failed;
}

} // namespace

HRESULT SaveXmlFile(xmlDocPtr doc, bool withDeclaration, const CString& path) {
    const std::string hostPath = FilePath(path);
    if (hostPath.empty())
        return E_INVALIDARG;
    std::string siblingPath;
    UniqueFd sibling(CreateSiblingFile(hostPath, siblingPath));
    if (!sibling)
        return E_FAIL;
    struct stat existing {};
    if (::stat(hostPath.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(sibling.Get(), existing.st_mode & 07777);
    SaveTarget target;
    target.fd = sibling.Get();
    bool ok = WriteDocument(doc, withDeclaration, target);
    ok = sibling.Close() && ok;
    if (ok && ::rename(siblingPath.c_str(), hostPath.c_str()) == 0)
        return S_OK;
    ::unlink(siblingPath.c_str());
    return E_FAIL;
}

} // namespace krd::xml
