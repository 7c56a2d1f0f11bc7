// ProgrammStartTrace.cpp: the program-start timing trace switched by the registry.
#include <krd/diagnostics/ProgrammStartTrace.h>
#include <krd/diagnostics/detail/LibraryLoadTime.h>

#include <krd/diagnostics/TraceFiles.h>
#include <krd/platform/base/Time.h>

#include <krd/settings/CompanyRegistry.h>

#include <ctime>
#include <memory>
#include <mutex>

namespace {

// The time of the library's load in whole seconds, noted by the library's start-up.
constinit std::time_t gLadezeit = 0;

/// Whether the start is traced and into which file: read from the registry once per process.
struct ProgrammStartSettings {
    std::once_flag read;
    int enabled = 0;
    std::unique_ptr<CTraceFileObject> trace;

    void Read() {
        std::call_once(read, [this] {
            enabled = GetRegistryEntry("TraceProgrammStart", 0) != 0 ? 1 : 0;
            trace = std::make_unique<CTraceFileObject>(GetRegistryStringEntry(
                "TraceProgrammStartDateiname", "C:\\TraceKRProgrammstart.out"));
        });
    }
};

ProgrammStartSettings& Settings() {
    static ProgrammStartSettings settings;
    settings.Read();
    return settings;
}

constinit std::mutex gTimingLock;
constinit std::time_t gLetzterAufruf = 0;
constinit bool gErsterAufruf = true;

} // namespace

void krd::NoteLibraryLoadTime() {
    gLadezeit = std::time(nullptr);
}

int DoTraceProgrammStart(DWORD reason) {
    const int enabled = Settings().enabled;
    return reason == 1 ? enabled : 0;
}

int DoTraceProgrammStart() {
    return DoTraceProgrammStart(1);
}

void TRACECurrentTime(const char* text) {
    const std::time_t now = std::time(nullptr);
    int sinceLoad, sinceLast;
    {
        std::lock_guard guard(gTimingLock);
        if (gErsterAufruf) {
            gLetzterAufruf = now;
            gErsterAufruf = false;
        }
        // Both counts are 32-bit signed numbers, as the stored lines have always shown them.
        sinceLoad = static_cast<int>(now - gLadezeit);
        sinceLast = static_cast<int>(now - gLetzterAufruf);
        gLetzterAufruf = now;
    }
    const CTime local(now);
    Settings().trace->DoTrace("%02d:%02d:%02d Gesamt: %03d Letzter: %03d (%s)\n", local.GetHour(),
                              local.GetMinute(), local.GetSecond(), sinceLoad, sinceLast,
                              text != nullptr ? text : "");
}

void TraceCurrentDir(const char* /*text*/) {}
