// diagnostics.h: diagnostics: the program-start trace and the crash filter.
#pragma once

#include <krd/diagnostics/ProgrammStartTrace.h>
#include <krd/diagnostics/UnhandledExceptionFilter.h>
