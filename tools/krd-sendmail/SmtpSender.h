// SmtpSender.h: sending a mail over SMTP with libcurl.
#pragma once

#include "MailRequest.h"
#include "MailSettings.h"

#include <optional>
#include <string>

namespace krd::sendmail {

enum class SendOutcome {
    Sent,
    MailSystemFailed, ///< no connection, no TLS, login refused: another way may work
    Refused,          ///< the server or this mail refused (recipient, size, unreadable file)
};

/// Builds the MIME message (UTF-8 text, an HTML alternative where given, each attachment
/// base64 with its name) and sends it to every recipient. The password (when a user is set)
/// goes to the server only, over TLS unless the server is this machine. The reason of a
/// failure goes into error.
SendOutcome SendOverSmtp(const Mail& mail, const MailSettings& settings,
                         const std::optional<std::string>& password, std::string& error);

} // namespace krd::sendmail
