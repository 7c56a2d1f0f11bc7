// TempFileFailureWriter.cpp: hands the failures of the temporary-file functions to their writer.
#include <krd/settings/detail/TempFileFailureTrace.h>

#include <atomic>

namespace krd {
namespace {

constinit std::atomic<TempFileFailureWriter> gWriter{nullptr};

} // namespace

void SetTempFileFailureWriter(TempFileFailureWriter writer) {
    gWriter = writer;
}

void AppendTempFileFailureTrace(const CString& text) {
    if (const TempFileFailureWriter writer = gWriter)
        writer(text);
}

} // namespace krd
