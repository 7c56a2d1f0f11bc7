// UnhandledExceptionFilter.h: the library's crash filter and invalid-parameter handler.
#pragma once

#include <krd/platform/base/KrdApi.h>

/// Installs the crash filter and the invalid-parameter handler; called by the library's entry
/// notification for every reason.
KRD_API void InitUnhandledExceptionFilter();
