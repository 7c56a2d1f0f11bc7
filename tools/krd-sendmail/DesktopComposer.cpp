// DesktopComposer.cpp: xdg-email as the way to send when no SMTP server is set.
#include "DesktopComposer.h"

#include <krd/platform/system/Processes.h>
#include <krd/platform/system/detail/DriveMap.h>

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace krd::sendmail {

bool HasDesktopComposer() {
    const bool desktop =
        std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    return desktop && SearchPathA(nullptr, "xdg-email", nullptr, 0, nullptr, nullptr) > 0;
}

bool OpenInComposer(const Mail& mail, std::string& error) {
    std::vector<std::string> arguments = {"xdg-email", "--utf8"};
    if (!mail.subject.empty())
        arguments.insert(arguments.end(), {"--subject", mail.subject});
    if (!mail.text.empty())
        arguments.insert(arguments.end(), {"--body", mail.text});
    for (const Attachment& attachment : mail.attachments)
        arguments.insert(arguments.end(), {"--attach", ResolvedHostPath(attachment.path)});
    // Each recipient is the value of --to: none of them can pass for an option or a mailto
    // link of its own.
    for (const std::string& recipient : mail.recipients)
        arguments.insert(arguments.end(), {"--to", recipient});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (const int failure =
            ::posix_spawnp(&pid, "xdg-email", nullptr, nullptr, argv.data(), environ);
        failure != 0) {
        error = "xdg-email cannot start";
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "xdg-email failed";
        return false;
    }
    return true;
}

} // namespace krd::sendmail
