// ProgrammAenderungUeberwachung.h: the hidden window through which a program answers the
// program-change requests of the family.
#pragma once

#include <krd/platform/base/KrdApi.h>

/// Creates the monitoring window (once per process); called at the library's process attach.
KRD_API void StarteProgrammAenderungUeberwachungWnd();
