// Suspend and resume from logind on a private system bus, as a helper process's window sees
// them; the same signal from anyone else; and programs without a bus.
#include "support/HelperProcess.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using krd::test::HelperProcess;

namespace {

constexpr const char* kLogin = "org.freedesktop.login1";
const std::string kSuspend = "power " + std::to_string(PBT_APMSUSPEND);
const std::string kResume = "power " + std::to_string(PBT_APMRESUMEAUTOMATIC);

/// A policy that lets every client own any name and send and receive anything.
std::string BusConfig(const std::string& socketPath) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <listen>unix:path=" +
           socketPath +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

struct BusUnref {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusUnref>;

/// A client of the bus that DBUS_SYSTEM_BUS_ADDRESS names.
Bus Connect() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0)
        return nullptr;
    return Bus(bus);
}

/// Returns once the bus has routed everything this client sent before.
bool RoundTrip(sd_bus* bus) {
    sd_bus_message* reply = nullptr;
    const int r = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus", "GetId", nullptr, &reply, "");
    sd_bus_message_unref(reply);
    return r >= 0;
}

/// Sends PrepareForSleep(sleeping) from this client, to everyone or to one connection.
bool EmitPrepareForSleep(sd_bus* bus, bool sleeping, const char* destination = nullptr) {
    sd_bus_message* signal = nullptr;
    int r = sd_bus_message_new_signal(bus, &signal, "/org/freedesktop/login1",
                                      "org.freedesktop.login1.Manager", "PrepareForSleep");
    if (r >= 0 && destination != nullptr)
        r = sd_bus_message_set_destination(signal, destination);
    if (r >= 0)
        r = sd_bus_message_append(signal, "b", static_cast<int>(sleeping));
    if (r >= 0)
        r = sd_bus_send(bus, signal, nullptr);
    sd_bus_message_unref(signal);
    return r >= 0 && RoundTrip(bus);
}

/// The unique bus name of the connection that a process made.
std::string ConnectionOf(sd_bus* bus, pid_t pid) {
    char** names = nullptr;
    if (sd_bus_list_names(bus, &names, nullptr) < 0)
        return {};
    std::string found;
    for (char** name = names; *name != nullptr; ++name) {
        sd_bus_creds* creds = nullptr;
        pid_t owner = 0;
        if (**name == ':' && sd_bus_get_name_creds(bus, *name, SD_BUS_CREDS_PID, &creds) >= 0 &&
            sd_bus_creds_get_pid(creds, &owner) >= 0 && owner == pid)
            found = *name;
        sd_bus_creds_unref(creds);
        free(*name);
    }
    free(names);
    return found;
}

/// The station helper with one top-level window that prints the power events it gets.
const std::vector<std::string> kWindowHelper{KRD_STATION_HELPER, "window", "Stromsparen", "0"};

/// A private system bus (dbus-daemon) on which the test plays logind.
class PowerEvents : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = krd::test::MakeTempFolder("bus");
        const std::string config = folder + "/bus.conf";
        krd::test::WriteFileBytes(config, BusConfig(folder + "/system_bus_socket"));
        m_daemon = std::make_unique<HelperProcess>(std::vector<std::string>{
            "/usr/bin/dbus-daemon", "--config-file=" + config, "--nofork", "--print-address"});
        const std::string address = m_daemon->ReadLine();
        ASSERT_FALSE(address.empty()) << "dbus-daemon did not start";
        setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
        m_login = Connect();
        ASSERT_NE(m_login, nullptr);
        ASSERT_GE(sd_bus_request_name(m_login.get(), kLogin, 0), 0);
    }

    /// Starts the helper and returns once its watcher hears logind: logind announces a suspend
    /// until the window reports one. Suspends still on their way are routed when it returns.
    void StartWatchedHelper() {
        m_helper = std::make_unique<HelperProcess>(kWindowHelper);
        m_window = m_helper->WaitReady();
        ASSERT_NE(m_window, nullptr);
        for (int attempt = 0; attempt < 100; ++attempt) {
            ASSERT_TRUE(EmitPrepareForSleep(m_login.get(), true));
            if (m_helper->ReadLine(100) == kSuspend)
                return;
        }
        FAIL() << "the helper never reported a suspend";
    }

    /// The next line that is not a suspend announced while the helper was starting.
    std::string NextLineAfterSuspends() {
        std::string line;
        do
            line = m_helper->ReadLine();
        while (line == kSuspend);
        return line;
    }

    std::unique_ptr<HelperProcess> m_daemon;
    Bus m_login;
    std::unique_ptr<HelperProcess> m_helper;
    HWND m_window = nullptr;
};

TEST_F(PowerEvents, ResumeReachesTheTopLevelWindowAsPowerBroadcast) {
    StartWatchedHelper();
    ASSERT_TRUE(EmitPrepareForSleep(m_login.get(), false));
    EXPECT_EQ(NextLineAfterSuspends(), kResume);
}

TEST_F(PowerEvents, PrepareForSleepFromAnotherSenderIsIgnored) {
    StartWatchedHelper();
    const Bus other = Connect();
    ASSERT_NE(other, nullptr);
    const std::string helperConnection = ConnectionOf(other.get(), m_helper->Pid());
    ASSERT_FALSE(helperConnection.empty());
    // Broadcast, and addressed to the helper's connection, which no match rule filters.
    ASSERT_TRUE(EmitPrepareForSleep(other.get(), false));
    ASSERT_TRUE(EmitPrepareForSleep(other.get(), false, helperConnection.c_str()));
    // logind's own resume and suspend after them: a fake that got through comes first.
    ASSERT_TRUE(EmitPrepareForSleep(m_login.get(), false));
    ASSERT_TRUE(EmitPrepareForSleep(m_login.get(), true));
    EXPECT_EQ(NextLineAfterSuspends(), kResume);
    EXPECT_EQ(m_helper->ReadLine(), kSuspend);
}

TEST_F(PowerEvents, NewOwnerOfLogindsNameIsHeardAndTheOldOneNoLonger) {
    StartWatchedHelper();
    const Bus successor = Connect();
    ASSERT_NE(successor, nullptr);
    ASSERT_GE(sd_bus_release_name(m_login.get(), kLogin), 0);
    ASSERT_GE(sd_bus_request_name(successor.get(), kLogin, 0), 0);
    // The old owner's signal addressed to the helper, which only the watcher can refuse.
    const std::string helperConnection = ConnectionOf(successor.get(), m_helper->Pid());
    ASSERT_FALSE(helperConnection.empty());
    ASSERT_TRUE(EmitPrepareForSleep(m_login.get(), false, helperConnection.c_str()));
    ASSERT_TRUE(EmitPrepareForSleep(successor.get(), false));
    ASSERT_TRUE(EmitPrepareForSleep(successor.get(), true));
    EXPECT_EQ(NextLineAfterSuspends(), kResume);
    EXPECT_EQ(m_helper->ReadLine(), kSuspend);
}

/// A socket that takes connections into its backlog and never answers them.
int SilentBus(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Without a bus, or with one that never answers, the window is made, nothing arrives and the
// program ends as usual (the watcher's thread does not keep it).
TEST(PowerEventsWithoutBus, WindowsAreMadeNothingArrivesAndTheProgramEnds) {
    const std::string folder = krd::test::MakeTempFolder("nobus");
    const int silent = SilentBus(folder + "/silent");
    ASSERT_GE(silent, 0);
    for (const std::string socket : {"missing", "silent"}) {
        SCOPED_TRACE(socket);
        setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + folder + "/" + socket).c_str(), 1);
        HelperProcess helper(kWindowHelper);
        const HWND window = helper.WaitReady();
        ASSERT_NE(window, nullptr);
        // Sent, not posted: the window's thread answers before the helper ends, where a
        // posted message's answer can be lost as the process goes.
        DWORD_PTR reply = 0;
        ASSERT_TRUE(SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_BLOCK, 5000, &reply))
            << GetLastError();
        EXPECT_EQ(helper.ReadLine(), ""); // the end of its output, no power line
        EXPECT_EQ(helper.WaitExit(), 0);
    }
    close(silent);
}

} // namespace
