// FehlerprotokollMail.h: the e-mail that offers an error protocol to the maker's support, and
// the hook through which the mail dialog sends it.
#pragma once

#include <krd/platform/base.h>

#include <vector>

class CTraceDateinamen;

namespace krd {

/// What the mail dialog is given for one error protocol.
struct KRD_API FehlerprotokollMail {
    std::vector<CString> anhangPfade; ///< full paths of the attached files, in order
    std::vector<CString> anhangNamen; ///< their names without folder
    CString betreff;
    CString text;
    CString empfaenger;
    int warten = 0; ///< non-zero: the dialog stays until the mail program has ended
};

/// The mail of a protocol: the information file and the small dump when they exist (never the
/// full dump), subject "Fehlermeldung <information file title>", the request for a short
/// description, and the maker's support address.
KRD_API FehlerprotokollMail ErstelleFehlerprotokollMail(CTraceDateinamen& protocol, int wait);

/// Installed by the library's start-up: shows the mail dialog modally with the mail. Returns the
/// sender installed before, so that whoever replaces it for a while can put it back.
using FehlerprotokollMailSender = void (*)(const FehlerprotokollMail& mail);
KRD_API FehlerprotokollMailSender SetFehlerprotokollMailSender(FehlerprotokollMailSender sender);

/// Builds the protocol's mail and hands it to the mail dialog; without one it notes in the
/// common trace that the protocol could not be offered.
void SendeFehlerprotokoll(CTraceDateinamen& protocol, int wait);

} // namespace krd
