// MailProgramFolder.h: where the mail programs (SendMail32, SendMail64) are looked for.
#pragma once

#include <krd/platform/base.h>

namespace krd::mail {

/// The folder of the running program, with its drive and a trailing backslash: the mail
/// programs are installed beside it.
CString MailProgramFolder();

} // namespace krd::mail
