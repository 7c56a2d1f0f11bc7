// InvalidParameter.h: the C run-time's hook for invalid arguments that its checked functions
// detect.
#pragma once

#include <krd/platform/base/KrdApi.h>
#include <krd/platform/base/WinTypes.h>

/// Called with the failed expression, the function and the source file (each may be null; the
/// port layer passes them in release builds too) and the line.
typedef void (*_invalid_parameter_handler)(const WCHAR* expression, const WCHAR* function,
                                           const WCHAR* file, unsigned int line, UINT_PTR reserved);

/// Installs the handler for the whole process and returns the previous one (null: none).
KRD_API _invalid_parameter_handler
_set_invalid_parameter_handler(_invalid_parameter_handler handler);
KRD_API _invalid_parameter_handler _get_invalid_parameter_handler();

/// What a checked function calls when an argument is invalid: the installed handler, and when
/// none is installed or the handler returns, the caller goes on and fails with EINVAL as the
/// function documents. Without a handler the event is written to stderr.
KRD_API void _invalid_parameter(const WCHAR* expression, const WCHAR* function, const WCHAR* file,
                                unsigned int line, UINT_PTR reserved);
