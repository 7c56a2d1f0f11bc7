// PowerEvents.h: suspend and resume of the machine, told to this process's top-level windows.
#pragma once

namespace krd::ui {

/// Starts watching logind on the system bus once per process (when the first top-level window
/// is created). Returns at once: connecting happens on the watcher's own thread, and where
/// there is no system bus or no logind the watcher ends quietly and nothing is ever sent.
void StartPowerEvents();

} // namespace krd::ui
