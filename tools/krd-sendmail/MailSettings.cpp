// MailSettings.cpp: the SMTP settings in the registry store.
#include "MailSettings.h"

#include "MailTexts.h"

#include <krd/platform/system/SystemInfo.h>
#include <krd/settings/CompanyRegistry.h>

namespace krd::sendmail {
namespace {

// Matches case-insensitively; any other text, an empty value included, falls back to Auto.
Security SecurityFromText(const CString& text) {
    if (text.CompareNoCase("starttls") == 0)
        return Security::StartTls;
    if (text.CompareNoCase("tls") == 0)
        return Security::Tls;
    if (text.CompareNoCase("none") == 0)
        return Security::None;
    return Security::Auto;
}

} // namespace

MailSettings ReadMailSettings() {
    MailSettings settings;
    settings.server = Utf8(GetRegistryStringEntry("SendMail\\SMTP\\Server"));
    settings.security = SecurityFromText(GetRegistryStringEntry("SendMail\\SMTP\\Security"));
    // The registry number is taken as unsigned, so it only has to fall inside 1..65535 to be kept
    // as it is.
    settings.port = static_cast<unsigned>(GetRegistryEntry("SendMail\\SMTP\\Port"));
    // A port of 0 or above 65535 (e.g. 70000) is replaced: 465 when security is Tls, 587 for every
    // other security.
    if (settings.port == 0 || settings.port > 65535)
        settings.port = settings.security == Security::Tls ? 465 : 587;
    settings.user = Utf8(GetRegistryStringEntry("SendMail\\SMTP\\User"));
    settings.from = Utf8(GetRegistryStringEntry("SendMail\\SMTP\\From"));
    // An empty From takes the user name, which may itself be empty.
    if (settings.from.empty())
        settings.from = settings.user;
    // Still no '@' (e.g. the user is "mailer", or both values are empty): the sender becomes the
    // login name at localhost, such as "builder@localhost".
    if (settings.from.find('@') == std::string::npos) {
        char login[256] = "";
        DWORD size = sizeof login;
        GetUserNameA(login, &size);
        settings.from = Utf8(login) + "@localhost";
    }
    return settings;
}

bool IsLoopbackServer(const std::string& server) {
    return server == "localhost" || server == "::1" || server == "[::1]" ||
           server.rfind("127.", 0) == 0;
}

} // namespace krd::sendmail
