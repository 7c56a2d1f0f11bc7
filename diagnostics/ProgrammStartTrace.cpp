// ProgrammStartTrace.cpp: the program-start timing trace. Until the trace files exist the start
// is never traced: the setting's default is off, and nothing is written.
#include <krd/diagnostics/ProgrammStartTrace.h>

int DoTraceProgrammStart(DWORD /*reason*/) {
    return 0;
}

int DoTraceProgrammStart() {
    return DoTraceProgrammStart(1);
}

void TRACECurrentTime(const char* /*text*/) {}
