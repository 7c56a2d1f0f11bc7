// UnhandledExceptionFilter.cpp: the library's crash filter. Installs nothing until crash
// handling exists; the entry notification already calls it at every reason.
#include <krd/diagnostics/UnhandledExceptionFilter.h>

void InitUnhandledExceptionFilter() {}
