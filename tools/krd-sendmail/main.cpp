// main.cpp: krd-sendmail, the mail program of the mail dialog (installed as SendMail32 and
// SendMail64). It reads the request file named on its command line and sends the mail over
// SMTP when a server is set ("SendMail\SMTP\Server" below the company key), else hands it to
// the desktop's composer. Its exit code tells the dialog how it went.
#include "DesktopComposer.h"
#include "MailRequest.h"
#include "MailSettings.h"
#include "PasswordFile.h"
#include "SmtpSender.h"

#include <krd/mail/CNewSendMail.h>
#include <krd/platform/system/Processes.h>

#include <curl/curl.h>

#include <cstdio>

namespace {

[[noreturn]] void End(SendMailResult result, const std::string& why = {}) {
    if (!why.empty())
        std::fprintf(stderr, "krd-sendmail: %s\n", why.c_str());
    ExitProcess(result);
}

SendMailResult SendSmtp(const krd::sendmail::Mail& mail,
                        const krd::sendmail::MailSettings& settings) {
    std::optional<std::string> password;
    std::string error;
    if (!settings.user.empty()) {
        password = krd::sendmail::ReadPassword(error);
        if (!password)
            End(SendMailResult_Fehler_Sonstiges, "no usable password: " + error);
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const auto outcome = krd::sendmail::SendOverSmtp(mail, settings, password, error);
    curl_global_cleanup();
    switch (outcome) {
    case krd::sendmail::SendOutcome::Sent:
        return SendMailResult_OK;
    case krd::sendmail::SendOutcome::MailSystemFailed:
        End(SendMailResult_Fehler_MAPI, error);
    case krd::sendmail::SendOutcome::Refused:
        break;
    }
    End(SendMailResult_Fehler_Sonstiges, error);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        End(SendMailResult_Fehler_Sonstiges, "usage: krd-sendmail <request file>");
    const auto mail = krd::sendmail::LoadMailRequest(argv[1]);
    if (!mail)
        End(SendMailResult_Fehler_Sonstiges, "the request cannot be read");
    const krd::sendmail::MailSettings settings = krd::sendmail::ReadMailSettings();
    if (!settings.server.empty())
        End(SendSmtp(*mail, settings));
    // A silent mail needs a server: the composer would ask the person.
    if (mail->silent || !krd::sendmail::HasDesktopComposer())
        End(SendMailResult_Fehler_MAPI, "no SMTP server set and no desktop mail composer");
    std::string error;
    if (!krd::sendmail::OpenInComposer(*mail, error))
        End(SendMailResult_Fehler_MAPI, error);
    End(SendMailResult_OK);
}
