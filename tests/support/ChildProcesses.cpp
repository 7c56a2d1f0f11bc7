// ChildProcesses.cpp: starting helper programs of the tests as real processes.
#include "support/ChildProcesses.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace krd::test {

// Every command is spawned before any is waited for, so the children run at the same time. The
// waits then go in start order, which keeps each exit code at the index of its command.
std::vector<int> RunAllAtOnce(const std::vector<std::vector<std::string>>& commands) {
    std::vector<pid_t> children;
    for (const auto& command : commands) {
        std::vector<char*> argv;
        for (const std::string& arg : command)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        pid_t child = -1;
        // argv[0] is used as the path as it stands, since posix_spawn does no PATH search. A
        // failed start is stored as -1 so that the second loop never calls waitpid for it.
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            child = -1;
        children.push_back(child);
    }
    std::vector<int> codes;
    for (pid_t child : children) {
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
            codes.push_back(-1);
        else
            codes.push_back(WEXITSTATUS(status));
    }
    return codes;
}

} // namespace krd::test
