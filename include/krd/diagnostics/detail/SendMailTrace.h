// SendMailTrace.h: the two accessors of the mail sending's one log object.
#pragma once

#include <krd/diagnostics/CSendMailTraceFileObject.h>

namespace krd {

/// The mail log; its next write truncates the file (a new mail dialog starts the log anew).
CSendMailTraceFileObject& GetSendMailTrace_Neustart();
/// The mail log; its next write appends.
CSendMailTraceFileObject& GetSendMailTrace_Weiter();

} // namespace krd
