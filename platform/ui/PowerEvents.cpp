// PowerEvents.cpp: suspend and resume of the machine, told to this process's top-level windows.
//
// logind announces both on the system bus with the signal PrepareForSleep(b): true before the
// machine sleeps, false once it has resumed. A thread of its own listens for it and posts
// WM_POWERBROADCAST to every top-level window, as the system broadcasts it on Windows; posting
// keeps a busy window thread from holding up the watcher.
#include "PowerEvents.h"

#include <krd/platform/system/detail/UniqueFd.h>
#include <krd/platform/ui/MessageQueue.h>

#include "StationState.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace krd::ui {
namespace {

constexpr const char* kLogin = "org.freedesktop.login1";
constexpr const char* kBusDriver = "org.freedesktop.DBus";

void PostToTopLevelWindows(WPARAM event) KRD_EXCLUDES(gStationLock) {
    std::vector<HWND> windows;
    {
        krd::MutexLock lock(gStationLock);
        windows = TheStation().topLevel;
    }
    for (HWND hwnd : windows)
        PostMessageA(hwnd, WM_POWERBROADCAST, event, 0);
}

/// What the watcher knows on its thread. The bus tells who sent a message by its unique
/// connection name only, so the watcher follows which connection owns logind's name: a
/// signal addressed to us directly reaches us whatever its sender, and the match rule alone
/// would let any client of the bus fake a resume.
struct Listener {
    std::string loginOwner; // the unique name owning org.freedesktop.login1, empty when none
};

bool IsFrom(sd_bus_message* message, const std::string& owner) {
    const char* sender = sd_bus_message_get_sender(message);
    return sender != nullptr && !owner.empty() && owner == sender;
}

int OnPrepareForSleep(sd_bus_message* message, void* data, sd_bus_error*) {
    const auto& listener = *static_cast<const Listener*>(data);
    int sleeping = 0;
    if (!IsFrom(message, listener.loginOwner) || !sd_bus_message_has_signature(message, "b") ||
        sd_bus_message_read(message, "b", &sleeping) < 0)
        return 0;
    PostToTopLevelWindows(sleeping != 0 ? PBT_APMSUSPEND : PBT_APMRESUMEAUTOMATIC);
    return 0;
}

int OnNameOwnerChanged(sd_bus_message* message, void* data, sd_bus_error*) {
    auto& listener = *static_cast<Listener*>(data);
    const char* sender = sd_bus_message_get_sender(message);
    const char *name = nullptr, *previous = nullptr, *next = nullptr;
    if (sender == nullptr || std::string(sender) != kBusDriver ||
        sd_bus_message_read(message, "sss", &name, &previous, &next) < 0 ||
        std::string(name) != kLogin)
        return 0;
    listener.loginOwner = next;
    return 0;
}

int OnNameOwnerReply(sd_bus_message* reply, void* data, sd_bus_error*) {
    auto& listener = *static_cast<Listener*>(data);
    const char* owner = nullptr;
    // No owner yet (an error reply): the owner-changed signal tells when logind comes.
    if (!sd_bus_message_is_method_error(reply, nullptr) &&
        sd_bus_message_read(reply, "s", &owner) >= 0)
        listener.loginOwner = owner;
    return 0;
}

/// Asks for the signals and the owner of logind's name without waiting for any answer, so
/// that a bus that does not answer holds up nothing. The owner changes are asked for before
/// the owner itself: the bus keeps the order, so no change falls between the two.
bool Subscribe(sd_bus* bus, Listener& listener) {
    static constexpr char kOwnerRule[] =
        "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
        "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.freedesktop.login1'";
    return sd_bus_add_match_async(bus, nullptr, kOwnerRule, OnNameOwnerChanged, nullptr,
                                  &listener) >= 0 &&
           sd_bus_call_method_async(bus, nullptr, kBusDriver, "/org/freedesktop/DBus", kBusDriver,
                                    "GetNameOwner", OnNameOwnerReply, &listener, "s",
                                    kLogin) >= 0 &&
           sd_bus_match_signal_async(bus, nullptr, kLogin, "/org/freedesktop/login1",
                                     "org.freedesktop.login1.Manager", "PrepareForSleep",
                                     OnPrepareForSleep, nullptr, &listener) >= 0;
}

/// Milliseconds until the bus's next deadline (an absolute monotonic time in µs), -1 for none.
int PollTimeout(sd_bus* bus) {
    std::uint64_t due = 0;
    if (sd_bus_get_timeout(bus, &due) < 0 || due == UINT64_MAX)
        return -1;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t nowUs = static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
                                static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
    if (due <= nowUs)
        return 0;
    return static_cast<int>(std::min<std::uint64_t>((due - nowUs + 999) / 1000, 60000));
}

/// Serves the connection until it fails or `stop` becomes readable.
void Serve(sd_bus* bus, int stop) {
    for (;;) {
        const int processed = sd_bus_process(bus, nullptr);
        if (processed < 0)
            return; // connection refused, lost, or the bus closed it
        if (processed > 0)
            continue;
        const int events = sd_bus_get_events(bus);
        if (events < 0)
            return;
        pollfd fds[2] = {{sd_bus_get_fd(bus), static_cast<short>(events), 0}, {stop, POLLIN, 0}};
        if (poll(fds, 2, PollTimeout(bus)) < 0 && errno != EINTR)
            return;
        if (fds[1].revents != 0)
            return;
    }
}

void Watch(int stop) {
    Listener listener; // outlives the connection whose callbacks point to it
    sd_bus* raw = nullptr;
    // Honours DBUS_SYSTEM_BUS_ADDRESS; a missing bus fails here at once.
    if (sd_bus_open_system(&raw) < 0)
        return;
    // Closed without flushing: nothing we would write matters, and a flush waits for a bus
    // that may not read.
    const std::unique_ptr<sd_bus, decltype(&sd_bus_close_unref)> bus(raw, &sd_bus_close_unref);
    if (Subscribe(bus.get(), listener))
        Serve(bus.get(), stop);
}

/// The watcher's thread, ended and joined when the process exits or the library is unloaded.
class PowerWatcher {
public:
    PowerWatcher() : m_stop(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_process(getpid()) {
        if (m_stop)
            m_thread = std::thread(Watch, m_stop.Get());
    }
    ~PowerWatcher() {
        if (!m_thread.joinable())
            return;
        // A forked child has a copy of this object but not the thread.
        if (getpid() != m_process) {
            m_thread.detach();
            return;
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_stop.Get(), &one, sizeof one);
        m_thread.join();
    }
    PowerWatcher(const PowerWatcher&) = delete;
    PowerWatcher& operator=(const PowerWatcher&) = delete;

private:
    UniqueFd m_stop;
    pid_t m_process;
    std::thread m_thread;
};

} // namespace

void StartPowerEvents() {
    static const PowerWatcher watcher;
}

} // namespace krd::ui
