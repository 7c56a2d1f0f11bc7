// MessageQueue.cpp: sending, posting, retrieving and dispatching the messages of a thread.
#include <krd/platform/base/LastError.h>
#include <krd/platform/base/Time.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/ui/KeyState.h>
#include <krd/platform/ui/MessageQueue.h>
#include <krd/platform/ui/Paint.h>
#include <krd/platform/ui/Window.h>

#include "DisplayBackend.h"
#include "KeyCharacters.h"
#include "MessageWait.h"
#include "StationClient.h"
#include "StationState.h"

#include <cerrno>
#include <poll.h>

using namespace krd::ui;

namespace {

// Once this many posted messages wait in one queue, further posts fail with ERROR_NOT_ENOUGH_QUOTA
// until some are taken.
constexpr size_t kPostedQuota = 10000;
// A queue that is not waiting, and whose thread has not looked for messages for longer than this,
// counts as hung for SMTO_ABORTIFHUNG.
constexpr auto kHungAfter = std::chrono::seconds(5);
// As a filter, this value selects only thread messages, which have no window.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(-1);

// A range of 0 and 0 lets every message through. Otherwise both bounds are inclusive, so a minimum
// above the maximum lets nothing through.
bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    return (filterMin == 0 && filterMax == 0) || (filterMin <= message && message <= filterMax);
}

// A null filter matches every message. A window filter matches windows that IsDescendantLocked
// relates to it, and never thread messages.
bool MatchesWindow(HWND filter, HWND hwnd) KRD_REQUIRES(gStationLock) {
    if (filter == nullptr)
        return true;
    if (filter == kThreadMessagesOnly)
        return hwnd == nullptr;
    return hwnd != nullptr && IsDescendantLocked(filter, hwnd);
}

bool IsHungLocked(const ThreadQueue& queue) KRD_REQUIRES(gStationLock) {
    return !queue.waiting && Clock::now() - queue.lastLook > kHungAfter;
}

/// The first window of the queue's thread that waits for WM_PAINT, parents before children.
HWND FindPaintLocked(const ThreadQueue& queue, const std::vector<HWND>& level, HWND filter)
    KRD_REQUIRES(gStationLock) {
    // An invisible window is skipped along with all its children, so a hidden parent's children
    // get no WM_PAINT from here.
    for (HWND hwnd : level) {
        const Window* window = FindLocked(hwnd);
        if (window == nullptr || (window->style & WS_VISIBLE) == 0)
            continue;
        if (window->queue.get() == &queue && window->updatePending && MatchesWindow(filter, hwnd))
            return hwnd;
        if (HWND child = FindPaintLocked(queue, window->children, filter))
            return child;
    }
    return nullptr;
}

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The time is the tick count when the message is made, and the point is always zero.
    return MSG{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
}

// BadFilter means a window filter that is unknown or belongs to another thread's queue.
enum class Found { Message, Nothing, BadFilter };

/// Runs what the display handed to the thread (letting go of the station lock around each).
void RunDisplayTasksLocked(ThreadQueue& queue) KRD_REQUIRES(gStationLock) {
    while (!queue.displayTasks.empty()) {
        // Popped before the lock is let go, so tasks that other threads add meanwhile are still
        // run and none runs twice.
        std::function<void()> task = std::move(queue.displayTasks.front());
        queue.displayTasks.pop_front();
        krd::ScopedUnlock unlocked(gStationLock);
        task();
    }
}

/// Whether a top-level window of the thread painted something the display has not shown yet.
bool HasPaintedLocked(const ThreadQueue& queue) KRD_REQUIRES(gStationLock) {
    for (HWND hwnd : TheStation().topLevel)
        if (const Window* window = FindLocked(hwnd);
            window != nullptr && window->presentPending && window->queue.get() == &queue)
            return true;
    return false;
}

/// Looks for the next message in the station's order: sent messages are run first, then
/// posted messages, WM_QUIT, paint and timers.
Found TakeLocked(ThreadQueue& queue, HWND filter, UINT filterMin, UINT filterMax, UINT remove,
                 MSG& out) KRD_REQUIRES(gStationLock) {
    // lastLook is renewed both before and after sent messages and display tasks run. Those call
    // out with the lock let go and may take long, and IsHungLocked reads this value.
    queue.lastLook = Clock::now();
    while (HandleOneSentLocked(queue)) {
    }
    RunDisplayTasksLocked(queue);
    queue.lastLook = Clock::now();
    // Looking counts as taking note, so GetQueueStatus reports as arrived only what comes after
    // this.
    queue.arrivedBits = 0;
    // The filter is checked only after sent messages ran, so they are handled even by a call that
    // then fails.
    if (filter != nullptr && filter != kThreadMessagesOnly) {
        const Window* window = FindLocked(filter);
        if (window == nullptr || window->queue.get() != &queue)
            return Found::BadFilter;
    }
    const bool removeIt = (remove & PM_REMOVE) != 0;
    // Posted messages leave in order of arrival. The first one both filters let through wins, and
    // without PM_REMOVE it stays for the next call.
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (InRange(it->message, filterMin, filterMax) && MatchesWindow(filter, it->hwnd)) {
            out = *it;
            if (removeIt)
                queue.posted.erase(it);
            return Found::Message;
        }
    }
    // WM_QUIT comes after every posted message and passes whatever the filters are. Without
    // PM_REMOVE it stays pending.
    if (queue.quitPending) {
        out = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
        if (removeIt)
            queue.quitPending = false;
        return Found::Message;
    }
    // WM_PAINT is made up here, never stored or removed. It keeps coming until the window is
    // validated.
    if (queue.windowsToPaint > 0 && InRange(WM_PAINT, filterMin, filterMax)) {
        if (HWND hwnd = FindPaintLocked(queue, TheStation().topLevel, filter)) {
            out = MakeMsg(hwnd, WM_PAINT, 0, 0);
            return Found::Message;
        }
    }
    if (InRange(WM_TIMER, filterMin, filterMax)) {
        const auto now = Clock::now();
        Timer* due = nullptr;
        // The earliest due timer that the window filter lets through is chosen.
        for (Timer& timer : queue.timers)
            if (timer.due <= now && MatchesWindow(filter, timer.hwnd) &&
                (!due || timer.due < due->due))
                due = &timer;
        if (due != nullptr) {
            out = MakeMsg(due->hwnd, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc));
            // The next due time counts from now, not from the old due time. With period 100, due
            // at 1000 and taken at 1250, it falls due at 1350, and the missed periods never fire.
            if (removeIt)
                due->due = now + std::chrono::milliseconds(due->period);
            return Found::Message;
        }
    }
    return Found::Nothing;
}

/// When the next timer that the filter lets through falls due; nothing when none can, so that
/// a thread waiting for other messages does not wake for timers it may not take.
std::optional<Clock::time_point> NextTimerLocked(const ThreadQueue& queue, HWND filter,
                                                 UINT filterMin, UINT filterMax)
    KRD_REQUIRES(gStationLock) {
    // The earliest timer is returned even when it is already due, which makes WaitLocked return at
    // once.
    std::optional<Clock::time_point> next;
    if (!InRange(WM_TIMER, filterMin, filterMax))
        return next;
    for (const Timer& timer : queue.timers)
        if (MatchesWindow(filter, timer.hwnd) && (!next || timer.due < *next))
            next = timer.due;
    return next;
}

bool PostToQueue(ThreadQueue& queue, const MSG& msg) KRD_REQUIRES(gStationLock) {
    // A queue whose thread has ended takes no more messages.
    if (!queue.alive) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return false;
    }
    if (queue.posted.size() >= kPostedQuota) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return false;
    }
    queue.posted.push_back(msg);
    // Marks the arrival for GetQueueStatus and wakes a thread that waits in WaitLocked.
    queue.arrivedBits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    queue.Wake();
    return true;
}

// INFINITE means no deadline. Any other value counts in milliseconds from now.
std::optional<Clock::time_point> DeadlineAfter(UINT timeout) {
    if (timeout == INFINITE)
        return std::nullopt;
    return Clock::now() + std::chrono::milliseconds(timeout);
}

/// Sends to any window: directly on the owner thread, queued for another thread, or through
/// the station to another process.
bool Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
          LRESULT* result) KRD_EXCLUDES(gStationLock) {
    *result = 0;
    // Neither the desktop nor a null handle takes messages, and the result stays 0.
    if (hwnd == nullptr || IsDesktop(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (!IsLocalHandle(hwnd))
        return SendToPeer(hwnd, message, wParam, lParam, flags, timeout, result);
    WNDPROC proc = nullptr;
    {
        krd::MutexLock lock(gStationLock);
        const Window* window = FindLockedOrError(hwnd);
        if (window == nullptr)
            return false;
        // The procedure is read only for a window of the calling thread. It runs after the lock is
        // let go, so it may itself send or post.
        if (window->queue->threadId == GetCurrentThreadId())
            proc = window->proc;
    }
    if (proc != nullptr) {
        *result = proc(hwnd, message, wParam, lParam);
        return true;
    }
    // A window of another thread in this process: the message is queued and this thread waits for
    // it.
    return SendToThread(hwnd, message, wParam, lParam, flags, DeadlineAfter(timeout), result);
}

/// Ends a sent message that the window procedure ran: its sender gets the result, or the
/// failure when the procedure threw.
void FinishSentLocked(ThreadQueue& queue, SentMessage& message, LRESULT result, bool done)
    KRD_REQUIRES(gStationLock) {
    // handlingSent counts nesting, so InSendMessage stays true while an outer sent message is
    // still running.
    --queue.handlingSent;
    // If the sender gave up at its deadline, the message is already marked Abandoned and nothing
    // is delivered.
    if (message.state == SentMessage::State::Running) {
        message.result = result;
        message.state = done ? SentMessage::State::Done : SentMessage::State::Failed;
        NotifySenderLocked(message);
    }
}

} // namespace

namespace krd::ui {

// Returns true whenever it took a message off the list, handled or not, so callers loop until the
// list is empty.
bool HandleOneSentLocked(ThreadQueue& queue) {
    if (queue.sent.empty())
        return false;
    std::shared_ptr<SentMessage> message = queue.sent.front();
    queue.sent.pop_front();
    // A message that is no longer Queued was abandoned by its sender and is dropped.
    if (message->state != SentMessage::State::Queued)
        return true;
    const Window* window = FindLocked(message->hwnd);
    // If the window has been destroyed or the deadline has passed, the message fails and its
    // sender is released without running anything.
    if (window == nullptr || (message->deadline && Clock::now() > *message->deadline)) {
        FailSentLocked(*message);
        return true;
    }
    // Everything the call needs is copied while the lock is held, because the procedure runs with
    // the lock let go.
    const WNDPROC proc = window->proc;
    const HWND hwnd = message->hwnd;
    const UINT number = message->message;
    const WPARAM wParam = message->wParam;
    const LPARAM lParam = message->lParam;
    message->state = SentMessage::State::Running;
    ++queue.handlingSent;
    LRESULT result = 0;
    try {
        krd::ScopedUnlock unlocked(gStationLock);
        result = proc(hwnd, number, wParam, lParam);
    } catch (...) {
        // A procedure that threw still releases its sender.
        FinishSentLocked(queue, *message, 0, false);
        throw;
    }
    FinishSentLocked(queue, *message, result, true);
    return true;
}

bool WaitLocked(ThreadQueue& queue, std::optional<Clock::time_point> deadline, int fd,
                short events) {
    // -1 waits without end. Otherwise the time left is rounded up, so poll never returns before
    // the deadline, and a deadline already past gives 0, a check that does not block.
    int timeoutMs = -1;
    if (deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
        timeoutMs = static_cast<int>(std::max<long long>(0, left.count()));
    }
    // The wake descriptor is always watched; the caller's descriptor only when fd is not negative.
    pollfd fds[2] = {{queue.wakeFd.Get(), POLLIN, 0}, {fd, events, 0}};
    // Set while blocked, so a thread idle in this wait never counts as hung.
    queue.waiting = true;
    int ready = 0;
    {
        krd::ScopedUnlock unlocked(gStationLock);
        do {
            // A signal restarts poll with the same timeout.
            ready = ::poll(fds, fd >= 0 ? 2 : 1, timeoutMs);
        } while (ready < 0 && errno == EINTR);
        // Drained so the next poll does not see the same wake again.
        if (ready > 0 && (fds[0].revents & POLLIN) != 0)
            queue.DrainWake();
    }
    queue.waiting = false;
    queue.lastLook = Clock::now();
    // True only when the caller's own descriptor became ready. A wake or a timeout gives false.
    return fd >= 0 && ready > 0 && fds[1].revents != 0;
}

// Queues without waiting: there is no sender thread, and onComplete gets the message when it ends.
bool QueueSentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                      std::optional<Clock::time_point> deadline,
                      std::function<void(const SentMessage&)> onComplete) {
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLocked(hwnd);
    if (window == nullptr || !window->queue->alive) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if ((flags & SMTO_ABORTIFHUNG) != 0 && IsHungLocked(*window->queue)) {
        SetLastError(ERROR_TIMEOUT);
        return false;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->onComplete = std::move(onComplete);
    sent->deadline = deadline;
    window->queue->sent.push_back(std::move(sent));
    window->queue->arrivedBits |= QS_SENDMESSAGE;
    window->queue->Wake();
    return true;
}

bool SendToThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                  std::optional<Clock::time_point> deadline, LRESULT* result) {
    // Taken before the lock, since this thread's own queue is needed both to wait and to handle
    // sends made to it.
    const auto self = CurrentQueue();
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLocked(hwnd);
    if (window == nullptr || !window->queue->alive) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    const std::shared_ptr<ThreadQueue> target = window->queue;
    if ((flags & SMTO_ABORTIFHUNG) != 0 && IsHungLocked(*target)) {
        SetLastError(ERROR_TIMEOUT);
        return false;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = self;
    target->sent.push_back(sent);
    target->arrivedBits |= QS_SENDMESSAGE;
    target->Wake();
    // While it waits, messages sent to this thread are handled unless SMTO_BLOCK is set, so two
    // threads sending to each other do not both wait for ever.
    for (;;) {
        if (sent->state == SentMessage::State::Done) {
            *result = sent->result;
            return true;
        }
        if (sent->state == SentMessage::State::Failed) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        if ((flags & SMTO_BLOCK) == 0 && HandleOneSentLocked(*self))
            continue;
        // At the deadline a still-queued message is taken out. One already running is left alone
        // but marked Abandoned, so FinishSentLocked delivers no result.
        if (deadline && Clock::now() >= *deadline) {
            std::erase(target->sent, sent);
            sent->state = SentMessage::State::Abandoned;
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
        WaitLocked(*self, deadline);
    }
}

} // namespace krd::ui

// Returns -1 for a null msg or a bad window filter, FALSE for WM_QUIT and TRUE for any other
// message. Otherwise it blocks until one comes.
BOOL GetMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax) {
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const auto queue = CurrentQueue();
    krd::MutexLock lock(gStationLock);
    for (;;) {
        switch (TakeLocked(*queue, hWnd, filterMin, filterMax, PM_REMOVE, *msg)) {
        case Found::Message:
            // The time is kept for GetMessageTime, and key messages are noted as they leave the
            // queue.
            queue->lastMessageTime = msg->time;
            krd::NoteKeyMessage(*msg);
            return msg->message == WM_QUIT ? FALSE : TRUE;
        case Found::BadFilter:
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return -1;
        case Found::Nothing:
            // The display shows what was painted once all painting is done, never a window
            // half painted; then the queue is looked at again, as something may have come.
            if (HasPaintedLocked(*queue)) {
                krd::ScopedUnlock unlocked(gStationLock);
                PresentPaintedWindows();
                break;
            }
            // Waits until woken or until the next timer the filters let through falls due. With no
            // such timer, only a wake ends the wait.
            WaitLocked(*queue, NextTimerLocked(*queue, hWnd, filterMin, filterMax));
            break;
        }
    }
}

// Never blocks. FALSE means nothing matched or the filter was bad, and only a bad filter also sets
// the last error.
BOOL PeekMessageA(LPMSG msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (msg == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto queue = CurrentQueue();
    Found found = Found::Nothing;
    bool painted = false;
    {
        krd::MutexLock lock(gStationLock);
        found = TakeLocked(*queue, hWnd, filterMin, filterMax, removeMsg, *msg);
        if (found == Found::Message)
            queue->lastMessageTime = msg->time;
        else
            painted = HasPaintedLocked(*queue);
    }
    if (found == Found::BadFilter)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    // As in GetMessageA, painted windows are shown only when no message was found.
    if (painted)
        PresentPaintedWindows(); // the queue ran dry: what was painted is complete
    if (found != Found::Message)
        return FALSE;
    // Only a removed message is noted, so a key that is peeked and then got counts once.
    if ((removeMsg & PM_REMOVE) != 0)
        krd::NoteKeyMessage(*msg);
    return TRUE;
}

// TRUE for any key message, even when no character is posted; FALSE for any other message.
BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr)
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP && msg->message != WM_SYSKEYDOWN &&
        msg->message != WM_SYSKEYUP)
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return TRUE;
    // A press from a display gives the character its layout gave it.
    const std::optional<BYTE> noted =
        krd::ui::TakeKeyCharacter(msg->hwnd, static_cast<UINT>(msg->wParam), msg->lParam);
    if (noted) {
        // A noted character of 0 means the key gives none, and then nothing is posted.
        if (*noted != 0)
            PostMessageA(msg->hwnd, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, *noted,
                         msg->lParam);
        return TRUE;
    }
    if (msg->message != WM_KEYDOWN)
        return TRUE;
    // The headless station's own presses have no layout: keys give their plain characters.
    const WPARAM key = msg->wParam;
    WPARAM ch = 0;
    // Letters become lower case whatever the shift state, so 'A' gives 'a'. Digits, space, Enter,
    // Escape, Backspace and Tab give their own codes, and other keys give no WM_CHAR.
    if (key >= 'A' && key <= 'Z')
        ch = key - 'A' + 'a';
    else if ((key >= '0' && key <= '9') || key == VK_SPACE || key == VK_RETURN ||
             key == VK_ESCAPE || key == VK_BACK || key == VK_TAB)
        ch = key;
    if (ch != 0)
        PostMessageA(msg->hwnd, WM_CHAR, ch, msg->lParam);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr)
        return 0;
    // A timer with a function carries it in lParam. Only a timer still in this thread's list runs,
    // so one killed after its message was taken does not, and the function is called without the
    // lock.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // Only a timer that still exists calls its function.
        bool live = false;
        {
            krd::MutexLock lock(gStationLock);
            if (const ThreadQueue* queue = CurrentQueueIfAny())
                for (const Timer& timer : queue->timers)
                    live = live || (timer.hwnd == msg->hwnd && timer.id == msg->wParam &&
                                    reinterpret_cast<LPARAM>(timer.proc) == msg->lParam);
        }
        if (live)
            reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam,
                                                     GetTickCount());
        // A timer message with a function never reaches the window procedure.
        return 0;
    }
    if (msg->hwnd == nullptr)
        return 0; // thread messages have no window to go to
    WNDPROC proc = nullptr;
    {
        krd::MutexLock lock(gStationLock);
        const Window* window = FindLocked(msg->hwnd);
        // A window of another thread is never dispatched to from here.
        if (window == nullptr || window->queue->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        proc = window->proc;
    }
    const LRESULT result = proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // Checked with the lock taken again after the procedure, since the procedure may have
    // validated or destroyed the window.
    if (msg->message == WM_PAINT) {
        // A procedure that did not paint must not get WM_PAINT forever.
        krd::MutexLock lock(gStationLock);
        if (Window* window = FindLocked(msg->hwnd); window != nullptr && window->updatePending)
            ValidateLocked(*window);
    }
    return result;
}

BOOL PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A null window posts a thread message to the caller's own thread.
    if (hWnd == nullptr)
        return PostThreadMessageA(GetCurrentThreadId(), msg, wParam, lParam);
    if (!IsLocalHandle(hWnd))
        return PostToPeer(hWnd, msg, wParam, lParam) ? TRUE : FALSE;
    krd::MutexLock lock(gStationLock);
    const Window* window = FindLockedOrError(hWnd);
    if (window == nullptr)
        return FALSE;
    return PostToQueue(*window->queue, MakeMsg(hWnd, msg, wParam, lParam)) ? TRUE : FALSE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    // For the calling thread, CurrentQueue runs first, before that id is looked up in the
    // station's queues.
    if (threadId == GetCurrentThreadId())
        CurrentQueue();
    Station& station = TheStation();
    krd::MutexLock lock(gStationLock);
    const auto found = station.queues.find(threadId);
    if (found == station.queues.end()) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return PostToQueue(*found->second, MakeMsg(nullptr, msg, wParam, lParam)) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) {
    const auto queue = CurrentQueue();
    krd::MutexLock lock(gStationLock);
    // This is a flag, not a posted message, so WM_QUIT comes only after every posted message. A
    // second call before it is taken only changes the code.
    queue->quitPending = true;
    queue->quitCode = exitCode;
    queue->Wake();
}

LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // A failed send returns 0, the same as a procedure that returned 0.
    Send(hWnd, msg, wParam, lParam, SMTO_NORMAL, INFINITE, &result);
    return result;
}

LRESULT SendMessageTimeoutA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeout, PDWORD_PTR result) {
    LRESULT reply = 0;
    // The reply is written even when the send fails, and is then 0.
    const bool sent = Send(hWnd, msg, wParam, lParam, flags, timeout, &reply);
    if (result != nullptr)
        *result = static_cast<DWORD_PTR>(reply);
    return sent ? TRUE : FALSE;
}

BOOL InSendMessage() {
    const ThreadQueue* queue = CurrentQueueIfAny();
    krd::MutexLock lock(gStationLock);
    // Counts only messages run through HandleOneSentLocked, not a direct send within the same
    // thread. A thread without a queue gives false.
    return queue != nullptr && queue->handlingSent > 0;
}

DWORD GetQueueStatus(UINT flags) {
    const auto queue = CurrentQueue();
    Station& station = TheStation();
    krd::MutexLock lock(gStationLock);
    DWORD current = 0;
    // A pending WM_QUIT counts as a posted message.
    if (!queue->posted.empty() || queue->quitPending)
        current |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    if (!queue->sent.empty())
        current |= QS_SENDMESSAGE;
    if (queue->windowsToPaint > 0 && FindPaintLocked(*queue, station.topLevel, nullptr))
        current |= QS_PAINT;
    const auto now = Clock::now();
    for (const Timer& timer : queue->timers)
        if (timer.due <= now)
            current |= QS_TIMER;
    // The high word is what is there now. The low word is what arrived since those flags were last
    // asked for, limited to what is still there, and due timers always count as arrived. For
    // example, one posted message asked for twice shows QS_POSTMESSAGE in both words, then only in
    // the high word.
    const DWORD arrived = (queue->arrivedBits | (current & QS_TIMER)) & current & flags;
    // Only the bits asked for are reset, so other bits keep their arrival for a later call.
    queue->arrivedBits &= ~flags;
    return MAKELONG(arrived, current & flags);
}

DWORD GetMessageTime() {
    // The time of the last message GetMessageA or PeekMessageA took; 0 for a thread without a
    // queue.
    const ThreadQueue* queue = CurrentQueueIfAny();
    krd::MutexLock lock(gStationLock);
    return queue != nullptr ? queue->lastMessageTime : 0;
}

void SendMessageToDescendants(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, BOOL deep) {
    // Children are copied under the lock and sent to without it, since their procedures may change
    // the tree. A child destroyed meanwhile is skipped.
    std::vector<HWND> children;
    {
        krd::MutexLock lock(gStationLock);
        if (const Window* window = FindLocked(hWnd))
            children = window->children;
    }
    for (HWND child : children) {
        if (!IsWindow(child))
            continue;
        SendMessageA(child, msg, wParam, lParam);
        // With deep set, each child's own children follow it, depth first.
        if (deep)
            SendMessageToDescendants(child, msg, wParam, lParam, deep);
    }
}
