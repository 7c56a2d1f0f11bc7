// PasswordFile.h: the SMTP password, kept in a file only its owner can read.
#pragma once

#include <optional>
#include <string>

namespace krd::sendmail {

/// $XDG_CONFIG_HOME/korvalis/smtp-password (default ~/.config/korvalis/smtp-password).
std::string PasswordFilePath();

/// The password: the file's first line. nullopt with the reason in error when the file is
/// missing, is no regular file of ours, or others than its owner may read or write it (mode
/// must be 0600 or stricter).
std::optional<std::string> ReadPassword(std::string& error);

} // namespace krd::sendmail
