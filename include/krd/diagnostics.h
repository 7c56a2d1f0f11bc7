// diagnostics.h: trace files, the function trace and the error-protocol files.
#pragma once

#include <krd/diagnostics/CSendMailTraceFileObject.h>
#include <krd/diagnostics/CTraceDateinamen.h>
#include <krd/diagnostics/CTraceFileObject.h>
#include <krd/diagnostics/CTraceFunction.h>
#include <krd/diagnostics/FehlerprotokollMail.h>
#include <krd/diagnostics/TraceFiles.h>
