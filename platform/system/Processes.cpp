// Processes.cpp: CreateProcessA and the functions on process handles.
#include <krd/platform/system/Processes.h>

#include <krd/platform/base/LastError.h>
#include <krd/platform/system/detail/DriveMap.h>
#include <krd/platform/system/detail/UniqueFd.h>

#include "KernelHandles.h"
#include "PosixError.h"
#include "ProcessCommandLine.h"
#include "ProcessObject.h"
#include "ProgramFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace krd {
namespace {

constexpr DWORD kAcceptedFlags = DEBUG_PROCESS | DEBUG_ONLY_THIS_PROCESS | DETACHED_PROCESS |
                                 CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS |
                                 CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW;

/// The child's environment: the caller's or the block's entries (UTF-8), without an exit-code
/// variable of our own parent, and with the one naming the child's pipe: "fd:inode", so that a
/// program never writes its code into a descriptor that is not that very pipe.
std::vector<std::string> ChildEnvironment(LPVOID block, const std::string& channel) {
    std::vector<std::string> entries;
    if (block != nullptr) {
        for (auto* entry = static_cast<const char*>(block); *entry != '\0';
             entry += std::strlen(entry) + 1)
            entries.push_back(Utf8FromAnsi(entry));
    } else {
        for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
            entries.emplace_back(*entry);
    }
    const std::string prefix = std::string(kExitCodeFdVariable) + "=";
    std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(prefix); });
    entries.push_back(prefix + channel);
    return entries;
}

std::vector<char*> PointerList(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

/// The pipe a child reports its exit code on: the read end (ours, non-blocking) and the write
/// end, moved above the standard descriptors' neighbourhood so that it never is the number
/// the child finds it on already (a dup2 onto itself would leave it closed on exec).
bool MakeExitCodePipe(UniqueFd& readEnd, UniqueFd& writeEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    readEnd.Reset(fds[0]);
    UniqueFd original(fds[1]);
    writeEnd.Reset(::fcntl(original.Get(), F_DUPFD_CLOEXEC, kExitCodeFd + 1));
    if (!writeEnd)
        return false;
    // The child's end blocks as usual: its four bytes always fit into the pipe.
    ::fcntl(writeEnd.Get(), F_SETFL, 0);
    return true;
}

/// Starts the program; the errno value on failure.
int Spawn(const std::string& program, std::vector<std::string> arguments,
          std::vector<std::string> environment, const std::string& folder, int pipeWriteEnd,
          pid_t& pid) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, pipeWriteEnd, kExitCodeFd);
    // Only the standard streams and the exit-code pipe go to the child: no descriptor of ours
    // (store, station, open files) leaks into another program.
    posix_spawn_file_actions_addclosefrom_np(&actions, kExitCodeFd + 1);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv = PointerList(arguments);
    std::vector<char*> envp = PointerList(environment);
    const int error =
        ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

DWORD SpawnError(int error) {
    return error == ENOEXEC ? DWORD(ERROR_BAD_EXE_FORMAT) : Win32ErrorFromErrno(error);
}

std::shared_ptr<ChildProcess> ChildOfHandle(HANDLE process) {
    const auto object = LookupHandleAs<ProcessObject>(process);
    if (!object || object->IsThread())
        return nullptr;
    return std::shared_ptr<ChildProcess>(object, &object->Child());
}

} // namespace
} // namespace krd

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInformation) {
    if (processInformation == nullptr || startupInfo == nullptr ||
        (applicationName == nullptr && commandLine == nullptr))
        return krd::FailWith(ERROR_INVALID_PARAMETER);
    // Handles of the port layer are no descriptors a child could use.
    if (inheritHandles || (startupInfo->dwFlags & STARTF_USESTDHANDLES) != 0 ||
        (creationFlags & ~krd::kAcceptedFlags) != 0)
        return krd::FailWith(ERROR_NOT_SUPPORTED);
    std::vector<std::string> words =
        krd::SplitCommandLine(commandLine != nullptr ? commandLine : applicationName);
    const std::string programName = applicationName != nullptr ? applicationName : words[0];
    const auto program = krd::FindProgramFile(programName);
    if (!program)
        return krd::FailWith(ERROR_FILE_NOT_FOUND);
    std::string folder;
    if (currentDirectory != nullptr) {
        folder = krd::ResolvedHostPath(currentDirectory);
        if (folder.empty())
            return krd::FailWith(ERROR_DIRECTORY);
    }
    for (std::string& word : words)
        word = krd::Utf8FromAnsi(word);
    krd::UniqueFd readEnd;
    krd::UniqueFd writeEnd;
    if (!krd::MakeExitCodePipe(readEnd, writeEnd))
        return krd::FailWithErrno(errno);
    struct stat pipeInfo {};
    ::fstat(writeEnd.Get(), &pipeInfo);
    const std::string channel =
        std::to_string(krd::kExitCodeFd) + ":" + std::to_string(pipeInfo.st_ino);
    pid_t pid = 0;
    const int error =
        krd::Spawn(*program, std::move(words), krd::ChildEnvironment(environment, channel), folder,
                   writeEnd.Get(), pid);
    if (error != 0)
        return krd::FailWith(krd::SpawnError(error));
    writeEnd.Reset();
    krd::UniqueFd pidFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    auto child = std::make_shared<krd::ChildProcess>(pid, std::move(pidFd), std::move(readEnd));
    processInformation->hProcess =
        krd::InsertHandle(std::make_shared<krd::ProcessObject>(child, false));
    processInformation->hThread =
        krd::InsertHandle(std::make_shared<krd::ProcessObject>(child, true));
    processInformation->dwProcessId = static_cast<DWORD>(pid);
    processInformation->dwThreadId = static_cast<DWORD>(pid);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    const auto child = krd::ChildOfHandle(process);
    if (!child)
        return krd::FailWith(ERROR_INVALID_HANDLE);
    if (exitCode == nullptr)
        return krd::FailWith(ERROR_INVALID_PARAMETER);
    *exitCode = child->ExitCode();
    return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    const auto child = krd::ChildOfHandle(process);
    if (!child)
        return krd::FailWith(ERROR_INVALID_HANDLE);
    if (!child->Terminate(exitCode))
        return krd::FailWith(ERROR_ACCESS_DENIED);
    return TRUE;
}

DWORD GetProcessId(HANDLE process) {
    const auto child = krd::ChildOfHandle(process);
    if (!child) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(child->Pid());
}

namespace krd {
namespace {

/// The descriptor of the exit-code pipe our parent named, or -1: only when the descriptor
/// still is that pipe (same inode), so a variable passed on by a program in between can never
/// make us write into a file.
int ExitCodeChannel() {
    const char* text = std::getenv(kExitCodeFdVariable);
    if (text == nullptr)
        return -1;
    char* end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    if (end == text || *end != ':' || fd < 0 || fd > 1024)
        return -1;
    const char* inodeText = end + 1;
    const unsigned long long inode = std::strtoull(inodeText, &end, 10);
    struct stat info {};
    if (end == inodeText || *end != '\0' || ::fstat(static_cast<int>(fd), &info) != 0 ||
        !S_ISFIFO(info.st_mode) || info.st_ino != inode)
        return -1;
    return static_cast<int>(fd);
}

} // namespace
} // namespace krd

void ExitProcess(UINT exitCode) {
    // A parent of ours reads the whole code from the pipe it named; the system keeps 8 bits.
    if (const int fd = krd::ExitCodeChannel(); fd >= 0) {
        const ssize_t written = ::write(fd, &exitCode, sizeof exitCode);
        (void)written;
    }
    std::exit(static_cast<int>(exitCode & 0xFFu));
}
