// DesktopComposer.cpp: xdg-email as the way to send when no SMTP server is set.
#include "DesktopComposer.h"

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace krd::sendmail {
namespace {

/// The Linux path of an attachment path of the library's form: Z: is the root, C: the
/// prefix's drive_c; a Linux path stays.
std::string LinuxPath(const std::string& path) {
    if (path.size() < 3 || path[1] != ':' || (path[2] != '\\' && path[2] != '/'))
        return path;
    std::string root;
    const char drive = static_cast<char>(path[0] | 0x20);
    if (drive == 'c') {
        const char* prefix = std::getenv("KRD_PREFIX");
        const char* data = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        root = prefix != nullptr ? std::string(prefix)
               : data != nullptr
                   ? std::string(data) + "/korvalis"
                   : std::string(home != nullptr ? home : "") + "/.local/share/korvalis";
        root += "/drive_c";
    } else if (drive != 'z') {
        return path;
    }
    std::string rest = path.substr(2);
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    return root + rest;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path != nullptr ? path : "";
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t end = rest.find(':', start);
        const std::string folder = rest.substr(start, end - start);
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

} // namespace

bool HasDesktopComposer() {
    const bool desktop =
        std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    return desktop && OnPath("xdg-email");
}

bool OpenInComposer(const Mail& mail, std::string& error) {
    std::vector<std::string> arguments = {"xdg-email", "--utf8"};
    if (!mail.subject.empty())
        arguments.insert(arguments.end(), {"--subject", mail.subject});
    if (!mail.text.empty())
        arguments.insert(arguments.end(), {"--body", mail.text});
    for (const Attachment& attachment : mail.attachments)
        arguments.insert(arguments.end(), {"--attach", LinuxPath(attachment.path)});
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
