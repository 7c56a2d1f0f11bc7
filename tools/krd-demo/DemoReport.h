// DemoReport.h: the German report of the demo tour on standard output, step by step.
#pragma once

#include <krd/platform/base.h>

#include <string>
#include <vector>

/// Prints the headings and result lines of the tour as UTF-8 and keeps which steps failed.
/// The library's texts are Windows-1252; every CString is converted before it is printed.
class DemoReport {
public:
    /// "<number>. <title>" with an underline.
    void BeginStep(int number, const char* title);
    /// One result line (a UTF-8 format; CString arguments go through Utf8 first).
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Reports what failed and why (the library's error text); the step counts as failed.
    void Failure(const char* what, const CString& why);
    /// Closes the step; it failed when a failure was reported or ok is false.
    void EndStep(bool ok);
    /// The titles of the failed steps, in order.
    const std::vector<std::string>& FailedSteps() const { return m_failedSteps; }

    /// The Windows-1252 text as UTF-8.
    static std::string Utf8(const CString& text);

private:
    std::string m_currentTitle;
    bool m_currentFailed = false;
    std::vector<std::string> m_failedSteps;
};
