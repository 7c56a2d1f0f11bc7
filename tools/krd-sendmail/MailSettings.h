// MailSettings.h: where and how the mail program sends, from the registry store.
#pragma once

#include <string>

namespace krd::sendmail {

/// How the connection is secured.
enum class Security {
    Auto,     ///< STARTTLS when the server offers it; required when a user logs in
    StartTls, ///< STARTTLS required
    Tls,      ///< TLS from the first byte (smtps)
    None,     ///< no TLS (logging in then only to a server on this machine)
};

/// The values below the company key, "SendMail\SMTP\...": Server (text; empty: no server),
/// Port (number; 0 or missing: 465 for Tls, else 587), Security ("auto", "starttls", "tls",
/// "none"), User (text; empty: no login) and From (the sender's address; default the user, or
/// the login name at localhost). The password is never stored there (PasswordFile.h).
struct MailSettings {
    std::string server;
    unsigned port = 0;
    Security security = Security::Auto;
    std::string user;
    std::string from;
};

MailSettings ReadMailSettings();

/// True for a server name that is this machine (localhost, 127.0.0.0/8, ::1).
bool IsLoopbackServer(const std::string& server);

} // namespace krd::sendmail
