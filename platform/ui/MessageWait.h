// MessageWait.h: how a thread waits for its queue (and a socket) and handles sent messages.
#pragma once

#include "StationState.h"

#include <optional>

namespace krd::ui {

/// Runs the first message another thread sent to this queue (letting go of the station lock
/// around the call); false when none was waiting.
bool HandleOneSentLocked(ThreadQueue& queue) KRD_REQUIRES(gStationLock);

/// Waits until the queue is woken, `fd` (when not -1) is ready for `events`, or the deadline
/// passes, with the station lock let go of meanwhile. Returns true when `fd` is ready.
bool WaitLocked(ThreadQueue& queue, std::optional<Clock::time_point> deadline, int fd = -1,
                short events = 0) KRD_REQUIRES(gStationLock);

/// Sends a message to a window of another thread of this process and waits for the reply.
bool SendToThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                  std::optional<Clock::time_point> deadline, LRESULT* result)
    KRD_EXCLUDES(gStationLock);

/// Queues a message for the thread of a window of this process without waiting; the
/// completion function runs in that thread (lock held) with the outcome. False with the last
/// error when the window is gone or its thread hangs (SMTO_ABORTIFHUNG).
bool QueueSentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                      std::optional<Clock::time_point> deadline,
                      std::function<void(const SentMessage&)> onComplete)
    KRD_EXCLUDES(gStationLock);

} // namespace krd::ui
