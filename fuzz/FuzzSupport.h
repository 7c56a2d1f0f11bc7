// FuzzSupport.h: what the fuzz targets share: a quiet presenter, files in a private folder below
// the temp folder that go away at exit, and a stop that names the broken invariant.
#pragma once

#include <krd/platform/system/detail/ExceptionDispatch.h>
#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/Presenter.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace krd::fuzz {

/// The library arms its crash report as it loads; its report ends the process before libFuzzer
/// could write the crashing input. So every target gives the crash signals back before libFuzzer
/// installs its own handlers (they run at start, before main).
inline const bool kCrashesLeftToTheFuzzer = (krd::LeaveCrashesToTheHost(), true);

/// Answers every box with its default button, without logging: the loaders show a box for
/// every bad input, and the fuzzer makes millions of them.
class QuietPresenter : public krd::Presenter {
public:
    int ShowMessageBox(const krd::MessageBoxRequest& request) override {
        return krd::DefaultButtonOfMessageBox(request.type);
    }
};

inline void InstallQuietPresenter() {
    static const bool installed = (krd::SetPresenter(std::make_shared<QuietPresenter>()), true);
    (void)installed;
}

/// Stops the run with the broken invariant on stderr; libFuzzer keeps the input as a crash.
[[noreturn]] inline void Broken(std::string_view what) {
    std::fprintf(stderr, "fuzz invariant broken: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    std::abort();
}

inline void Check(bool holds, std::string_view what) {
    if (!holds)
        Broken(what);
}

/// The temp folder of the run: the fresh environment's (scripts/fresh-env sets TMPDIR).
inline std::string TempFolder() {
    const char* temp = std::getenv("TMPDIR");
    return temp != nullptr && temp[0] == '/' ? temp : "/tmp";
}

/// A folder of this process below the temp folder, made on first use and removed with all it
/// holds when the process exits normally (a crashed run leaves it to the fresh environment).
inline const std::string& WorkFolder() {
    // Never destroyed, so that the exit handler still finds the name.
    static const std::string* folder = [] {
        auto* path = new std::string(TempFolder() + "/krd-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(*path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(WorkFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

/// The root of the run's scratch file-system tree: the fresh environment's root (home, prefix,
/// temp folder) when the target runs in one, else the work folder.
inline std::string ScratchRoot() {
    const char* root = std::getenv("KRD_TEST_ROOT");
    return root != nullptr && root[0] == '/' ? std::string(root) : WorkFolder();
}

/// Writes the bytes to a file of the work folder and returns its path.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = WorkFolder() + "/" + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

/// The Windows form of a Linux path (drive Z: is the Linux root).
inline std::string WindowsPath(const std::string& linuxPath) {
    std::string path = "Z:" + linuxPath;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

} // namespace krd::fuzz
