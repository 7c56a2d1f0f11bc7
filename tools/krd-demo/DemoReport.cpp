// DemoReport.cpp: the German report of the demo tour on standard output, step by step.
#include "DemoReport.h"

#include <krd/settings/TextUtilities.h>

#include <cstdarg>
#include <cstdio>

void DemoReport::BeginStep(int number, const char* title) {
    m_currentTitle = title;
    m_currentFailed = false;
    const std::string heading = std::to_string(number) + ". " + title;
    std::printf("\n%s\n", heading.c_str());
    // The underline counts characters, not the bytes of the umlauts.
    size_t characters = 0;
    for (const unsigned char c : heading)
        characters += (c & 0xC0) != 0x80;
    std::printf("%s\n", std::string(characters, '-').c_str());
}

void DemoReport::Line(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::printf("  ");
    std::vprintf(format, arguments);
    std::printf("\n");
    va_end(arguments);
}

void DemoReport::Failure(const char* what, const CString& why) {
    m_currentFailed = true;
    std::printf("  FEHLER: %s\n", what);
    if (why.IsEmpty())
        return;
    // The library's texts may span lines; they stay indented under "Grund:".
    std::string text = Utf8(why);
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', end + 1))
        text.insert(end + 1, "           ");
    std::printf("    Grund: %s\n", text.c_str());
}

void DemoReport::EndStep(bool ok) {
    if (!ok && !m_currentFailed)
        Failure("Der Schritt hat sein Ergebnis nicht erreicht.", CString());
    if (m_currentFailed)
        m_failedSteps.push_back(m_currentTitle);
    std::fflush(stdout);
}

std::string DemoReport::Utf8(const CString& text) {
    return GetAsUTF8String(text).StdString();
}
