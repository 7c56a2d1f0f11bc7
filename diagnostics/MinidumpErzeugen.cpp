// MinidumpErzeugen.cpp: the dump writer's set-up, writing the dumps of a protocol, the protocol on
// request and the report of an internal error.
#include <krd/diagnostics/UnhandledExceptionFilter.h>
#include <krd/platform/system/CurrentDirectory.h>
#include <krd/platform/system/FileHandles.h>
#include <krd/platform/system/FileSystem.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/platform/system/ThreadIds.h>
#include <krd/platform/system/detail/ExceptionDispatch.h>
#include <krd/platform/ui/Cursor.h>
#include <krd/platform/ui/MessageBox.h>

#include <krd/diagnostics/detail/CrashReport.h>

#include "CrashProtocol.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <thread>
#include <vector>

namespace krd {

// Shown before both dumps are written, both by SchreibeMinidumpAlsThread and by the crash filter.
const char kDumpHinweis[] = "Es wird jetzt das Fehlerprotokoll geschrieben.\n"
                            "Dieser Vorgang kann einige Zeit dauern.\n\n"
                            "Wenn dieser Vorgang abgeschlossen ist, sollte eine EMail-Dialogbox "
                            "erscheinen.";

// A null module handle means the process's own executable; a longer path is cut at the buffer's
// size.
CString ProgrammPfad() {
    char path[MAX_PATH * 4] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

CString ProgrammTitel() {
    char name[_MAX_FNAME] = "", extension[_MAX_EXT] = "";
    _splitpath(ProgrammPfad(), nullptr, nullptr, name, extension);
    // For a path ending in "\app.exe" this gives "app.exe".
    return CString(name) + extension;
}

CString ProtokollAusgabeZeilen(CTraceDateinamen& protocol) {
    CString lines = "Ausgabe Fehlerprotokoll 1 nach: " + protocol.GetInfoTraceDateiname() + "\n";
    // The second line depends on the writer pointer, which InitMiniDump sets or clears, so that
    // call must come first for the line to be right.
    if (pMiniDumpWriteDumpFct != nullptr)
        lines += "Ausgabe Fehlerprotokoll 2 nach: " + protocol.GetStackTraceDateiname() + "\n";
    else
        lines += "Erstellung Fehlerprotokoll 2 nicht m\xF6glich, da dbghelp.dll nicht gefunden.\n";
    return lines;
}

int ZeigeMeldung(const CString& text, const char* caption, UINT type) {
    // The guard lives for as long as the box is open, so the whole wait for a person is one step.
    const CrashReportDialogStep person;
    return MessageBoxA(nullptr, text, caption, type);
}

void SchreibeDump(const CString& path, MINIDUMP_TYPE type, EXCEPTION_POINTERS* exception,
                  DWORD threadId) {
    // CREATE_ALWAYS overwrites a dump left from before; share mode 0 keeps other opens out while
    // the dump is written.
    const HANDLE file =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ZeigeMeldung(path + "\nkann nicht zum Schreiben ge\xF6"
                            "ffnet werden.",
                     ProgrammTitel(), MB_OK | MB_ICONHAND);
        return;
    }
    // The exception information is passed only when there is an exception; the dumps written on
    // request pass null and thread 0.
    MINIDUMP_EXCEPTION_INFORMATION information{threadId, exception, FALSE};
    // Read once into a local, so the null check and the call see the same pointer.
    const MINIDUMPWRITEDUMP writer = pMiniDumpWriteDumpFct;
    if (writer == nullptr ||
        !writer(GetCurrentProcess(), GetCurrentProcessId(), file, type,
                exception != nullptr ? &information : nullptr, nullptr, nullptr)) {
        CString code;
        code.Format("%x", static_cast<unsigned>(GetLastError()));
        ZeigeMeldung(path + "\nkonnte nicht geschrieben werden.\nFehlercode: " + code,
                     ProgrammTitel(), MB_OK | MB_ICONHAND);
    }
    // Reached after both a successful and a failed write, so the handle is closed either way.
    CloseHandle(file);
}

} // namespace krd

namespace {

// The reentry flag of MinidumpErzeugen; a plain flag, since requests come from the program's
// user-interface thread.
bool gMinidumpErzeugenLaeuft = false;

// Ends the wait cursor on every return path; copying is deleted, so each BeginWaitCursor is
// matched by exactly one EndWaitCursor.
class Wartecursor {
public:
    Wartecursor() { BeginWaitCursor(); }
    ~Wartecursor() { EndWaitCursor(); }
    Wartecursor(const Wartecursor&) = delete;
    Wartecursor& operator=(const Wartecursor&) = delete;
};

/// The installation's switch that turns dumps off: a file of this name beside the program.
bool DumpsAbgeschaltet() {
    char folder[_MAX_DIR] = "", drive[_MAX_DRIVE] = "";
    _splitpath(krd::ProgrammPfad(), drive, folder, nullptr, nullptr);
    // Only the attributes are read, so a folder of that name switches dumps off just as a file
    // does.
    return GetFileAttributesA(CString(drive) + folder + "MinidumpAus") != INVALID_FILE_ATTRIBUTES;
}

CString FormatiereOhneGrenze(const char* format, va_list args) {
    constexpr int kSchritt = 20000;
    std::vector<char> buffer(kSchritt);
    for (;;) {
        va_list again;
        // Each try works on a fresh copy, because a va_list cannot be used again after vsnprintf
        // has consumed it.
        va_copy(again, args);
        const int needed = std::vsnprintf(buffer.data(), buffer.size(), format, again);
        va_end(again);
        if (needed < 0)
            return CString();
        // A result of exactly the buffer size still grows the buffer, since the terminator needs
        // one more byte. A 25000-character message fails in 20000 and fits in 40000.
        if (size_t(needed) < buffer.size())
            return CString(buffer.data(), needed);
        buffer.resize(buffer.size() + kSchritt);
    }
}

} // namespace

void InitMiniDump() {
    static std::atomic<bool> loaded{false};
    // The flag is set only after a successful set-up; while the switch file exists, each call
    // checks again and keeps the pointer null, so removing the file enables dumps at the next
    // call.
    if (loaded.load())
        return;
    if (DumpsAbgeschaltet()) {
        pMiniDumpWriteDumpFct = nullptr;
        return;
    }
    pMiniDumpWriteDumpFct = &MiniDumpWriteDump;
    loaded.store(true);
}

void SchreibeMinidumpAlsThread(CTraceDateinamen& protocol) {
    // The cursor is begun before the early return, so it shows even when no dump can be written.
    const Wartecursor wait;
    if (pMiniDumpWriteDumpFct == nullptr)
        return;
    krd::ZeigeMeldung(krd::kDumpHinweis, krd::ProgrammTitel(), MB_OK | MB_ICONINFORMATION);
    constexpr DWORD kStillActive = 259;
    std::atomic<DWORD> exitCode{kStillActive};
    // The names are built before the thread starts, so the worker only reads finished strings.
    const CString small = protocol.GetStackTraceDateiname();
    const CString full = protocol.GetFullDumpStackTraceDateiname();
    // Captures by reference; the join below keeps the captured locals alive until the worker has
    // finished.
    std::thread worker([&] {
        krd::SchreibeDump(small, MiniDumpNormal, nullptr, 0);
        krd::SchreibeDump(full, MiniDumpWithFullMemory, nullptr, 0);
        exitCode.store(0);
    });
    // Checks once a second until the worker stores 0 after both dumps, then joins it.
    while (exitCode.load() == kStillActive)
        Sleep(1000);
    worker.join();
}

void MinidumpErzeugen(const CString& text, bool ask) {
    // A request that arrives while one is still running returns without doing anything.
    if (gMinidumpErzeugenLaeuft)
        return;
    gMinidumpErzeugenLaeuft = true;
    // Clears the flag on every way out, including a declined question.
    struct Ende {
        ~Ende() { gMinidumpErzeugenLaeuft = false; }
    } ende;
    // Built before the question so that its folder and base name can be shown in it.
    CTraceDateinamen protocol;
    if (ask) {
        const CString question = "Fehlerprotokoll nach\n" + protocol.m_strPfad +
                                 protocol.m_strBasisDateiname + "...\nschreiben?";
        if (krd::ZeigeMeldung(question, krd::ProgrammTitel(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    const Wartecursor wait;
    InitMiniDump();
    // The information file gets the text first, then the program path, the build date and the time
    // of the request.
    protocol.m_InfoTrace.DoTrace("%s\n", text.GetString());
    protocol.m_InfoTrace.DoTrace("%s\n%s\n\n", krd::ProgrammPfad().GetString(),
                                 krd::BuildDate().GetString());
    protocol.m_InfoTrace.DoTrace("Protokoll vom %s\n\n",
                                 CTime::GetCurrentTime().Format("%d.%m.%Y %H:%M:%S").GetString());
    SchreibeMinidumpAlsThread(protocol);
    protocol.SendAsMail(1);
}

void AssertInternerFehler(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const CString message = FormatiereOhneGrenze(format, args);
    va_end(args);
    const CString question = "Interner Fehler!\n" + message + "\nFehlerprotokoll anlegen?";
    if (krd::ZeigeMeldung(question, krd::ProgrammTitel(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The person has already agreed, so MinidumpErzeugen is told not to ask again.
    MinidumpErzeugen("AssertInternerFehler:\n" + message + "\n", false);
}
