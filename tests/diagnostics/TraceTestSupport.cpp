// TraceTestSupport.cpp: running the helper process and reading trace files back.
#include "TraceTestSupport.h"

#include "support/TestEnvironment.h"

#include <cstdio>
#include <stdexcept>

namespace krd::test {

// Each argument is wrapped in single quotes so Windows-form paths with backslashes reach the
// helper as one word. A nonzero exit status throws, so a failed delete fails the calling test.
std::string RunTraceHelper(const std::vector<std::string>& arguments) {
    std::string command = std::string(KRD_TEST_BINARY_DIR) + "/tests/diagnostics/krd_trace_helper";
    for (const auto& argument : arguments)
        command += " '" + argument + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot start " + command);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    if (pclose(pipe) != 0)
        throw std::runtime_error("helper failed: " + command);
    return output;
}

// Worked example: "a\r\nb\nc" yields "a", "<LF>" and "c". Text after the last LF becomes a final
// line without any check.
std::vector<std::string> ReadCrLfLines(const std::string& path) {
    const std::string content = ReadFileBytes(path);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t lf = content.find('\n'); lf != std::string::npos; lf = content.find('\n', start)) {
        if (lf == 0 || content[lf - 1] != '\r')
            lines.push_back("<LF>");
        else
            lines.push_back(content.substr(start, lf - 1 - start));
        start = lf + 1;
    }
    if (start < content.size())
        lines.push_back(content.substr(start));
    return lines;
}

} // namespace krd::test
