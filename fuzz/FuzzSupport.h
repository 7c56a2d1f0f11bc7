// FuzzSupport.h: what the fuzz targets share: a quiet presenter and files in a private folder.
#pragma once

#include <krd/platform/ui/MessageBox.h>
#include <krd/platform/ui/Presenter.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace krd::fuzz {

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

/// A folder of this process below TMPDIR, made on first use.
inline const std::string& WorkFolder() {
    static const std::string folder = [] {
        const char* temp = std::getenv("TMPDIR");
        std::string path = std::string(temp != nullptr ? temp : "/tmp") + "/krd-fuzz-" +
                           std::to_string(::getpid());
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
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

} // namespace krd::fuzz
