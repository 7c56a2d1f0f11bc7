// InvalidParameter.cpp: the C run-time's hook for invalid arguments that its checked functions
// detect.
#include <krd/platform/base/InvalidParameter.h>
#include <krd/platform/base/detail/Utf16.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace {

// There is one process-wide handler. It is atomic, so setting, reading and invoking it from
// different threads needs no lock. Null selects the stderr message below.
constinit std::atomic<_invalid_parameter_handler> gHandler{nullptr};

std::string Narrow(const WCHAR* text) {
    // A null argument prints as "?" rather than an empty field.
    std::string narrow = "?";
    if (text != nullptr) {
        narrow.clear();
        krd::utf16::ToUtf8(text, narrow);
    }
    return narrow;
}

} // namespace

_invalid_parameter_handler _set_invalid_parameter_handler(_invalid_parameter_handler handler) {
    // exchange returns the previous handler, so a caller can restore it later.
    return gHandler.exchange(handler);
}

_invalid_parameter_handler _get_invalid_parameter_handler() {
    return gHandler.load();
}

void _invalid_parameter(const WCHAR* expression, const WCHAR* function, const WCHAR* file,
                        unsigned int line, UINT_PTR reserved) {
    // A registered handler replaces the default output completely; nothing is printed after it
    // returns.
    if (const _invalid_parameter_handler handler = gHandler.load()) {
        handler(expression, function, file, line, reserved);
        return;
    }
    std::fprintf(stderr, "invalid parameter: %s in %s (%s:%u)\n", Narrow(expression).c_str(),
                 Narrow(function).c_str(), Narrow(file).c_str(), line);
}
