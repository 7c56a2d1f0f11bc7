// MailRequest.h: the mail a request file asks for, in the form the senders use.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace krd::sendmail {

struct Attachment {
    std::string path; ///< the file, as the library names it (Windows form, 8-bit)
    std::string name; ///< the name it is attached under (UTF-8)
};

struct Mail {
    std::vector<std::string> recipients; ///< UTF-8
    std::string subject;                 ///< UTF-8
    std::string text;                    ///< UTF-8
    std::string html;                    ///< UTF-8, empty for a plain mail
    std::vector<Attachment> attachments;
    bool silent = false;
};

/// Reads the request file (a path of the library's form or a Linux path); nullopt when it
/// cannot be read (the request's own message tells why).
std::optional<Mail> LoadMailRequest(const char* path);

} // namespace krd::sendmail
