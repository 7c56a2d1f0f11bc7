// locale_txt.cpp: fuzzes the reader of a language's locale.txt, whose first line names the
// numeric locale of the C run time. The file lies in the program's folder, so at start the target
// runs itself again from a copy in its work folder, where it can write system/locale.txt and
// system/lang/english/locale.txt. The name read must be the file's first line (without its line
// end), or the built-in one when that line is empty; setting the locale must either take that
// name (and leave no message) or leave the locale as it was (and say why).
#include <krd/platform/base.h>
#include <krd/resources/Sprachen.h>

#include "FuzzSupport.h"

#include <clocale>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr char kCopyVariable[] = "KRD_FUZZ_PROGRAM_COPY";

fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

/// Runs the program again from its own folder below the work folder (a hard link where the file
/// system allows one, else a copy).
void RunFromCopy(char** argv) {
    const fs::path program = fs::read_symlink("/proc/self/exe");
    const fs::path folder = fs::path(krd::fuzz::WorkFolder()) / "program";
    fs::create_directories(folder / "system" / "lang" / "english");
    const fs::path copy = folder / program.filename();
    std::error_code error;
    fs::create_hard_link(program, copy, error);
    if (error)
        fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    ::setenv(kCopyVariable, "1", 1);
    ::execv(copy.c_str(), argv);
    krd::fuzz::Broken("the program cannot run from its copy");
}

/// Up to the first NUL: a locale name is a C string.
std::string Text(const std::string& bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

std::string FirstLine(const std::string& bytes) {
    const size_t end = bytes.find('\n');
    std::string line = bytes.substr(0, end);
    if (end != std::string::npos && !line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

void CheckName(const CString& language, const std::string& firstLine, const char* builtIn) {
    const CString name = GetLocaleNameFuerSprache(language);
    const std::string expected = Text(firstLine).empty() ? builtIn : Text(firstLine);
    krd::fuzz::Check(std::string(name.GetString(), size_t(name.GetLength())) == expected,
                     "the locale name is not the file's first line");
}

void CheckSetting(const std::string& firstLine) {
    std::setlocale(LC_NUMERIC, "C");
    SetNumericLocale("english");
    const std::string now = std::setlocale(LC_NUMERIC, nullptr);
    const std::string name = Text(firstLine).empty() ? std::string("en_US") : Text(firstLine);
    std::string dashed = name;
    for (char& c : dashed) {
        if (c == '_')
            c = '-';
    }
    if (m_LetzteFehlermeldungSetNumericLocale.IsEmpty())
        krd::fuzz::Check(!name.empty() && (now == name || now == dashed),
                         "the numeric locale is not the one named, yet there is no message");
    else
        krd::fuzz::Check(now == "C", "a locale refused, yet the numeric locale changed");
    krd::fuzz::Check(std::localeconv()->decimal_point != nullptr, "no decimal point");
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    if (std::getenv(kCopyVariable) == nullptr)
        RunFromCopy(*argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path folder = ProgramFolder() / "system";
    for (const fs::path& file : {folder / "locale.txt", folder / "lang" / "english" / "locale.txt"})
        krd::fuzz::WriteInput(fs::relative(file, krd::fuzz::WorkFolder()).string(), data, size);
    const std::string firstLine = FirstLine(bytes);
    CheckName("", firstLine, "de_DE");
    CheckName("english", firstLine, "en_US");
    CheckSetting(firstLine);
    return 0;
}
