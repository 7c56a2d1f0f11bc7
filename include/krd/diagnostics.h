// diagnostics.h: trace files, the function trace, the program-start trace, error-protocol
// files and the crash filter.
#pragma once

#include <krd/diagnostics/CSendMailTraceFileObject.h>
#include <krd/diagnostics/CTraceDateinamen.h>
#include <krd/diagnostics/CTraceFileObject.h>
#include <krd/diagnostics/CTraceFunction.h>
#include <krd/diagnostics/FehlerprotokollMail.h>
#include <krd/diagnostics/ProgrammStartTrace.h>
#include <krd/diagnostics/SonderbehandlungFehlerprotokoll.h>
#include <krd/diagnostics/TraceFiles.h>
#include <krd/diagnostics/UnhandledExceptionFilter.h>
