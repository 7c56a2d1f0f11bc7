// StationServer.h: this process's socket in the station folder, through which peers reach its
// windows.
#pragma once

namespace krd::ui {

/// Starts serving the station socket once per process (when the first window is created).
/// Without a usable station folder the windows stay reachable from this process only.
void StartStationServer();

} // namespace krd::ui
