// PasswordFile.cpp: reading the password file, refusing one that others can read.
#include "PasswordFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krd::sendmail {

// A relative XDG_CONFIG_HOME is ignored; when HOME is unset too, the path becomes
// "/.config/korvalis/smtp-password".
std::string PasswordFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home != nullptr ? home : "") + "/.config";
    }
    return folder + "/korvalis/smtp-password";
}

// The caller's error must arrive empty: any text already in it makes the function return nullopt.
std::optional<std::string> ReadPassword(std::string& error) {
    const std::string path = PasswordFilePath();
    // With O_NOFOLLOW, the open fails when the last path component is a symbolic link; O_CLOEXEC
    // keeps the descriptor out of child processes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::string content;
    // The checks use the open descriptor, so they apply to the very file that will be read,
    // whatever the path points to later.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        error = path + ": not a file of this user";
    } else if ((info.st_mode & 077) != 0) {
        error = path + ": others may read it (chmod 600 " + path + ")";
    } else {
        char buffer[512];
        ssize_t n;
        // The loop reads until end of file (0) or an error (-1); on an error, the bytes read so
        // far are kept.
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!error.empty())
        return std::nullopt;
    // Only the first line is used: "secret\r\n" gives "secret", and an empty file gives an empty
    // password.
    const size_t end = content.find_first_of("\r\n");
    if (end != std::string::npos)
        content.resize(end);
    return content;
}

} // namespace krd::sendmail
