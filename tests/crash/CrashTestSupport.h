// CrashTestSupport.h: running the crash program and reading what it left: the presenter's log,
// the protocol files and the way the process ended.
#pragma once

#include <string>
#include <vector>

namespace krd::test {

/// What one run of the crash program left behind.
struct CrashRun {
    bool ended = false;             ///< false: it did not end within two minutes and was killed
    int signal = 0;                 ///< the signal that ended it, 0 for a normal exit
    int exitCode = -1;              ///< the exit code of a normal exit
    std::string log;                ///< what its presenter, save and mail hooks wrote
    std::vector<std::string> files; ///< the protocol folder's files, sorted
};

/// Runs the crash program (or a copy at programPath) with the mode and the answers, with the
/// extra environment entries, and collects what it left in the test's protocol folder.
CrashRun RunCrashProgram(const std::string& mode, const std::vector<std::string>& answers = {},
                         const std::vector<std::string>& environment = {},
                         const std::string& programPath = "");

/// The protocol folder of the test's home (Linux path, with "/").
std::string ProtocolFolder();

/// The boxes of a presenter log in order: caption and type ("Exception occured 10"), and their
/// texts.
struct LoggedBox {
    std::string heading;
    std::string text;
};
std::vector<LoggedBox> BoxesOf(const std::string& log);

/// The log's event lines in order (boxes by heading, "SAVE", "MAIL ...", "CURSOR ...").
std::vector<std::string> EventsOf(const std::string& log);

/// The number of the line of the crash program's source that carries "CRASH-LINE <mode>".
int CrashLine(const std::string& mode);

/// A file's text with CR LF turned into LF.
std::string ReadText(const std::string& path);

} // namespace krd::test
