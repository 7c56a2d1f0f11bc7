// StationFolder.h: the folder of the window station shared by the user's processes of a prefix.
#pragma once

#include <optional>
#include <string>

namespace krd::ui {

/// $XDG_RUNTIME_DIR/krd/<hash of the prefix>, created with mode 0700 and owned by the user;
/// nothing when it cannot be made or belongs to someone else.
std::optional<std::string> StationFolder();

/// The socket file of a process in the station folder.
std::string SocketPath(const std::string& folder, unsigned long processId);

} // namespace krd::ui
