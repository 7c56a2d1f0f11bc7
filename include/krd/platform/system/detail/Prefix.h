// Prefix.h: where the prefix lives: the folder that holds drive_c and the registry store.
#pragma once

#include <string>

namespace krd {

/// The prefix folder as a Linux path without a trailing slash: $KRD_PREFIX, else
/// $XDG_DATA_HOME/korvalis, else ~/.local/share/korvalis. Created (mode 0700) with its
/// drive_c and drive_c/Windows on first use.
const std::string& PrefixFolder();

/// The Linux folder behind the drive C: ("<prefix>/drive_c").
const std::string& DriveCFolder();

} // namespace krd
