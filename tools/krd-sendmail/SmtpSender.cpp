// SmtpSender.cpp: the MIME message and the SMTP transfer.
#include "SmtpSender.h"

#include "MailTexts.h"

#include <krd/platform/system/FileHandles.h>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace krd::sendmail {
namespace {

/// One attachment's file, read by curl as it sends.
class AttachmentReader {
public:
    // If CreateFileA fails, m_file holds INVALID_HANDLE_VALUE, which IsOpen reports; other readers
    // may still read the file at the same time.
    explicit AttachmentReader(const std::string& path)
        : m_file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    // A handle is closed only when the open succeeded.
    ~AttachmentReader() {
        if (IsOpen())
            CloseHandle(m_file);
    }
    // The handle has a single owner; readers sit behind unique_ptr, so the pointer handed to curl
    // stays valid.
    AttachmentReader(const AttachmentReader&) = delete;
    AttachmentReader& operator=(const AttachmentReader&) = delete;

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    // Returns -1 when the size cannot be found, which curl_mime_data_cb takes as an unknown size.
    curl_off_t Size() const {
        LARGE_INTEGER size{};
        return GetFileSizeEx(m_file, &size) ? static_cast<curl_off_t>(size.QuadPart) : -1;
    }

    /// curl's base64 encoder asks for a line's worth at a time: the file is read in large
    /// blocks and handed out from memory.
    static size_t Read(char* buffer, size_t size, size_t count, void* self) {
        // self is the reader pointer that MakeMessage passed to curl_mime_data_cb.
        auto& reader = *static_cast<AttachmentReader*>(self);
        // Refills only once the block is used up; at end of file the block is empty, n becomes 0,
        // and curl treats that as the end of the data.
        if (reader.m_next == reader.m_block.size() && !reader.Refill())
            return CURL_READFUNC_ABORT;
        // Hands out whatever is left, up to curl's request: with 76 bytes left in the block and
        // 4096 asked for, 76 bytes are returned.
        const size_t n = std::min(size * count, reader.m_block.size() - reader.m_next);
        std::memcpy(buffer, reader.m_block.data() + reader.m_next, n);
        reader.m_next += n;
        return n;
    }
    static int Seek(void* self, curl_off_t offset, int origin) {
        auto& reader = *static_cast<AttachmentReader*>(self);
        // Only absolute positions are supported; curl seeks with SEEK_SET when it rewinds a part.
        if (origin != SEEK_SET)
            return CURL_SEEKFUNC_CANTSEEK;
        // Dropping the buffered block makes the next Read refill from the new file position.
        reader.m_block.clear();
        reader.m_next = 0;
        LARGE_INTEGER distance{};
        distance.QuadPart = offset;
        return SetFilePointerEx(reader.m_file, distance, nullptr, FILE_BEGIN) ? CURL_SEEKFUNC_OK
                                                                              : CURL_SEEKFUNC_FAIL;
    }

private:
    /// The next block of the file; false on a read error. At the end the block is empty.
    bool Refill() {
        // Grows the block to 1 MiB for the read, then shrinks it to the bytes actually read, which
        // is 0 at end of file.
        m_block.resize(kBlockSize);
        DWORD read = 0;
        if (!ReadFile(m_file, m_block.data(), static_cast<DWORD>(m_block.size()), &read, nullptr))
            return false;
        m_block.resize(read);
        m_next = 0;
        return true;
    }

    static constexpr size_t kBlockSize = 1u << 20;
    HANDLE m_file;
    std::vector<char> m_block;
    size_t m_next = 0;
};

// One deleter serves all three curl types; overload resolution picks the free function from the
// pointer type.
struct CurlFree {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
template <class T> using CurlPtr = std::unique_ptr<T, CurlFree>;

// curl_slist_append copies the text, so a temporary string is enough.
curl_slist* Append(curl_slist* list, const std::string& line) {
    return curl_slist_append(list, line.c_str());
}

/// The body: the plain text, or text and HTML as alternatives.
void AddBody(curl_mime* message, CURL* curl, const Mail& mail) {
    // Without HTML, the text part goes straight into the message; with HTML, both parts go into a
    // nested multipart/alternative.
    curl_mime* target = message;
    curl_mime* alternatives = nullptr;
    if (!mail.html.empty()) {
        alternatives = curl_mime_init(curl);
        target = alternatives;
    }
    curl_mimepart* text = curl_mime_addpart(target);
    curl_mime_data(text, mail.text.data(), mail.text.size());
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    // Text comes before HTML, because readers show the last alternative they support.
    if (alternatives != nullptr) {
        curl_mimepart* html = curl_mime_addpart(alternatives);
        curl_mime_data(html, mail.html.data(), mail.html.size());
        curl_mime_type(html, "text/html; charset=UTF-8");
        curl_mime_encoder(html, "quoted-printable");
        curl_mimepart* part = curl_mime_addpart(message);
        // curl_mime_subparts takes ownership of alternatives, so freeing the message frees it too.
        curl_mime_subparts(part, alternatives);
        curl_mime_type(part, "multipart/alternative");
        curl_slist* inline_ = Append(nullptr, "Content-Disposition: inline");
        // The last argument 1 hands the header list to the part, which frees it.
        curl_mime_headers(part, inline_, 1);
    }
}

// Connection, TLS, login and protocol failures map to MailSystemFailed; every other code,
// recipient rejections included, maps to Refused.
SendOutcome OutcomeOf(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return SendOutcome::Sent;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_LOGIN_DENIED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_AUTH_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
        return SendOutcome::MailSystemFailed;
    default:
        return SendOutcome::Refused;
    }
}

/// The addresses must be plain ones: they go into the envelope and the headers as they are.
bool CheckAddresses(const Mail& mail, const MailSettings& settings, std::string& error) {
    // Everything is checked before the server is contacted, so a bad address ends the send without
    // any network traffic.
    if (mail.recipients.empty()) {
        error = "no recipient";
        return false;
    }
    for (const std::string& address : mail.recipients) {
        if (!IsPlainAddress(address)) {
            error = "not an address: " + address;
            return false;
        }
    }
    if (!IsPlainAddress(settings.from)) {
        error = "not a sender address: " + settings.from;
        return false;
    }
    return true;
}

/// Every attachment opened before the server is contacted; empty when one cannot be read.
std::vector<std::unique_ptr<AttachmentReader>> OpenAttachments(const Mail& mail,
                                                               std::string& error) {
    std::vector<std::unique_ptr<AttachmentReader>> readers;
    for (const Attachment& attachment : mail.attachments) {
        // Each reader is pushed before its check, so returning {} closes every file opened up to
        // that point.
        readers.push_back(std::make_unique<AttachmentReader>(attachment.path));
        if (!readers.back()->IsOpen()) {
            error = "cannot read " + attachment.path;
            return {};
        }
    }
    return readers;
}

/// Server, security and login. A login always travels inside TLS, except to a server on this
/// machine.
void SetConnection(CURL* c, const MailSettings& settings,
                   const std::optional<std::string>& password) {
    // Tls speaks TLS from the start through smtps; the other modes use smtp and upgrade by
    // STARTTLS.
    const std::string scheme = settings.security == Security::Tls ? "smtps://" : "smtp://";
    const bool bareIpv6 =
        settings.server.find(':') != std::string::npos && settings.server.front() != '[';
    const std::string host = bareIpv6 ? "[" + settings.server + "]" : settings.server;
    const std::string url = scheme + host + ":" + std::to_string(settings.port);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // Together with the next line, a transfer slower than 1 byte per second for 120 seconds is
    // aborted.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 120L);
    const bool login = !settings.user.empty();
    // StartTls always requires TLS; Auto requires it only for a login to a server that is not
    // loopback, and otherwise just tries it.
    const bool requireTls =
        settings.security == Security::StartTls ||
        (login && settings.security == Security::Auto && !IsLoopbackServer(settings.server));
    // Tls is already encrypted and None sets nothing, so curl does not attempt STARTTLS.
    if (settings.security != Security::None && settings.security != Security::Tls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY);
    if (login) {
        curl_easy_setopt(c, CURLOPT_USERNAME, settings.user.c_str());
        // A missing password is sent as an empty string.
        curl_easy_setopt(c, CURLOPT_PASSWORD, password ? password->c_str() : "");
    }
}

/// The envelope and the headers; the lists live as long as the transfer.
struct Envelope {
    std::string from;
    CurlPtr<curl_slist> recipients;
    CurlPtr<curl_slist> headers;
};

void SetEnvelope(CURL* c, const Mail& mail, const MailSettings& settings, Envelope& envelope) {
    envelope.from = "<" + settings.from + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, envelope.from.c_str());
    curl_slist* recipients = nullptr;
    std::string toHeader = "To: ";
    for (size_t i = 0; i < mail.recipients.size(); ++i) {
        recipients = Append(recipients, "<" + mail.recipients[i] + ">");
        toHeader += (i > 0 ? ", <" : "<") + mail.recipients[i] + ">";
    }
    envelope.recipients.reset(recipients);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients);
    curl_slist* headers = Append(nullptr, "From: " + envelope.from);
    headers = Append(headers, toHeader);
    headers = Append(headers, "Subject: " + HeaderText(mail.subject));
    envelope.headers.reset(headers);
    // These lists are not copied by curl, which is why Envelope keeps them alive until the
    // transfer ends.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
}

/// The body and the attachments, base64 under their names, read as they are sent.
CurlPtr<curl_mime> MakeMessage(CURL* c, const Mail& mail,
                               const std::vector<std::unique_ptr<AttachmentReader>>& readers) {
    CurlPtr<curl_mime> message(curl_mime_init(c));
    AddBody(message.get(), c, mail);
    // readers[i] belongs to attachments[i]; SendOverSmtp checks beforehand that both vectors have
    // the same size.
    for (size_t i = 0; i < mail.attachments.size(); ++i) {
        curl_mimepart* part = curl_mime_addpart(message.get());
        // No free function is given, so curl never frees the reader; the caller's readers vector
        // must outlive curl_easy_perform.
        curl_mime_data_cb(part, readers[i]->Size(), &AttachmentReader::Read,
                          &AttachmentReader::Seek, nullptr, readers[i].get());
        curl_mime_filename(part, mail.attachments[i].name.c_str());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    return message;
}

} // namespace

SendOutcome SendOverSmtp(const Mail& mail, const MailSettings& settings,
                         const std::optional<std::string>& password, std::string& error) {
    if (!CheckAddresses(mail, settings, error))
        return SendOutcome::Refused;
    const auto readers = OpenAttachments(mail, error);
    // A size that differs means OpenAttachments hit a file it could not open and returned an empty
    // vector.
    if (readers.size() != mail.attachments.size())
        return SendOutcome::Refused;
    // A login over None to a server that is not loopback is refused before connecting, since
    // SetConnection would not encrypt it.
    if (!settings.user.empty() && settings.security == Security::None &&
        !IsLoopbackServer(settings.server)) {
        error = "refusing to send the password without TLS to " + settings.server;
        return SendOutcome::MailSystemFailed;
    }
    CurlPtr<CURL> curl(curl_easy_init());
    if (!curl) {
        error = "libcurl cannot start";
        return SendOutcome::MailSystemFailed;
    }
    SetConnection(curl.get(), settings, password);
    Envelope envelope;
    SetEnvelope(curl.get(), mail, settings, envelope);
    // Declared after envelope, so the message is freed first, then the lists, and finally the curl
    // handle.
    const CurlPtr<curl_mime> message = MakeMessage(curl.get(), mail, readers);
    curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, message.get());
    char curlError[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, curlError);
    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK)
        error = curlError[0] != '\0' ? curlError : curl_easy_strerror(result);
    return OutcomeOf(result);
}

} // namespace krd::sendmail
