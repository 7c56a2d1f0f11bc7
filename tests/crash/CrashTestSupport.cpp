// CrashTestSupport.cpp: running the crash program and reading what it left.
#include "CrashTestSupport.h"

#include "support/TestEnvironment.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The process environment, copied entry by entry into the child's so that the crash program
// inherits everything except the replaced sanitizer options.
extern char** environ;

namespace krd::test {

// The path is appended to HOME and ends with '/', so callers such as ClearFolder can append a bare
// file name.
std::string ProtocolFolder() {
    return std::string(std::getenv("HOME")) + "/Dokumente/Korvalis/Fehlerprotokolle/";
}

// Every carriage return is dropped, wherever it stands, so texts compare equal whether their lines
// ended in CR LF or LF.
std::string ReadText(const std::string& path) {
    std::string text = ReadFileBytes(path);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

namespace {

// Names starting with '.' are skipped, which drops '.', '..' and hidden files; a folder that
// cannot be opened yields an empty list. Sorting makes the order independent of readdir's, so
// tests can compare whole lists.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> files;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                files.push_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Errors of unlink are ignored, so a subfolder or a file that is already gone does not stop the
// loop.
void ClearFolder(const std::string& folder) {
    for (const std::string& file : FilesIn(folder))
        ::unlink((folder + file).c_str());
}

} // namespace

CrashRun RunCrashProgram(const std::string& mode, const std::vector<std::string>& answers,
                         const std::vector<std::string>& environment,
                         const std::string& programPath) {
    // A fresh temporary folder for each run keeps an earlier run's log from being read back.
    const std::string logPath = MakeTempFolder("crash-log") + "/log";
    // Cleared before the fork so that run.files afterwards lists only what this run wrote.
    ClearFolder(ProtocolFolder());
    // argv[0] doubles as the path handed to execve, so it must be a real path; an empty
    // programPath selects the built crash program.
    std::vector<std::string> arguments = {programPath.empty() ? KRD_CRASH_PROGRAM : programPath,
                                          mode, logPath};
    arguments.insert(arguments.end(), answers.begin(), answers.end());
    std::vector<std::string> variables;
    // The sanitizer's own crash handling would get between the signal and the library's.
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::string(*entry).rfind("ASAN_OPTIONS=", 0) != 0)
            variables.push_back(*entry);
    variables.push_back("ASAN_OPTIONS=detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:"
                        "handle_sigill=0:handle_abort=0:use_sigaltstack=0");
    variables.insert(variables.end(), environment.begin(), environment.end());
    // The pointers point into arguments and variables, which must stay unchanged and alive until
    // execve; data() gives the writable char* that execve's signature asks for.
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    CrashRun run;
    const pid_t child = ::fork();
    // In the child only setrlimit, execve and _exit run; _exit with 127 is reached only when
    // execve fails, and it skips the parent's exit handlers.
    if (child == 0) {
        const rlimit noCore{0, 0}; // the protocol is what the test looks at, not a core file
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    // Polling with WNOHANG every 20 ms instead of a blocking wait lets the parent give up on a
    // program that hangs.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        // On timeout the child is killed and reaped; the run keeps ended false, signal 0, exitCode
        // -1 and an empty file list, with only the log filled.
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            run.log = ReadText(logPath);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.ended = true;
    // A normal exit gives signal 0 and its code; death by a signal gives that signal and exitCode
    // -1.
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = ReadText(logPath);
    run.files = FilesIn(ProtocolFolder());
    return run;
}

// Each box is 'BOX ' plus heading, a newline, the text and '\n<END>\n'. For 'BOX A 1\nT\n<END>\n'
// headingEnd is 7 and textEnd 9, giving heading 'A 1' and text 'T', and the search resumes at 16.
// An empty text works too, since textEnd may equal headingEnd. 'BOX ' is found anywhere, not only
// at a line start; a box without its end stops the scan.
std::vector<LoggedBox> BoxesOf(const std::string& log) {
    std::vector<LoggedBox> boxes;
    size_t at = 0;
    while ((at = log.find("BOX ", at)) != std::string::npos) {
        const size_t headingEnd = log.find('\n', at);
        const size_t textEnd = log.find("\n<END>\n", headingEnd);
        if (headingEnd == std::string::npos || textEnd == std::string::npos)
            break;
        boxes.push_back({log.substr(at + 4, headingEnd - at - 4),
                         log.substr(headingEnd + 1, textEnd - headingEnd - 1)});
        // Resuming after the 7 characters of '\n<END>\n' means a 'BOX ' inside a box text is never
        // taken for a new box.
        at = textEnd + 7;
    }
    return boxes;
}

// A box contributes only its heading, without 'BOX '; the lines of its text, the '<END>' line
// included, are skipped, as are empty lines outside boxes.
std::vector<std::string> EventsOf(const std::string& log) {
    std::vector<std::string> events;
    std::istringstream lines(log);
    std::string line;
    bool inText = false;
    while (std::getline(lines, line)) {
        if (inText) {
            inText = line != "<END>";
            continue;
        }
        if (line.rfind("BOX ", 0) == 0) {
            events.push_back(line.substr(4));
            inText = true;
        } else if (!line.empty()) {
            events.push_back(line);
        }
    }
    return events;
}

// Lines are counted from 1 and the first line containing the marker wins; -1 means the source
// could not be opened or has no such line.
int CrashLine(const std::string& mode) {
    std::ifstream source(KRD_CRASH_PROGRAM_SOURCE);
    std::string line;
    for (int number = 1; std::getline(source, line); ++number)
        if (line.find("// CRASH-LINE " + mode) != std::string::npos)
            return number;
    return -1;
}

} // namespace krd::test
