// ModuleLoadingTest.cpp: loading modules with and without their code, their handles, names and
// exported functions.
#include "ModuleTestSupport.h"
#include "support/TestEnvironment.h"

#include <krd/platform/base.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/system/SystemInfo.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

using krd::test::PlainModulePath;
using krd::test::TestModulePath;
using krd::test::WindowsForm;

// A file in the test root into which the test module's start-up writes "started\n"; the tests read
// it to see whether that code ran.
std::string Marker() {
    return krd::test::TestRoot() + "/module-started";
}

class ModuleLoading : public ::testing::Test {
protected:
    // Overwrites any earlier value, so every test names the same marker file.
    void SetUp() override { ::setenv("KRD_TEST_MODULE_MARKER", Marker().c_str(), 1); }
};

TEST_F(ModuleLoading, LoadLibraryRunsTheModuleAndItsHandleIsTheLoadBase) {
    const HINSTANCE module = LoadLibraryA(WindowsForm(TestModulePath()).c_str());
    ASSERT_NE(module, nullptr) << GetLastError();
    EXPECT_EQ(krd::test::ReadFileBytes(Marker()), "started\n");

    Dl_info info{};
    const FARPROC answer = GetProcAddress(module, "KrdTestModuleAnswer");
    ASSERT_NE(answer, nullptr);
    // dladdr gives the base of the shared object that holds the export, which must equal the
    // returned handle.
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(answer), &info), 0);
    EXPECT_EQ(info.dli_fbase, static_cast<void*>(module));
    // The FARPROC is cast through void* to its real signature before it is called.
    EXPECT_EQ(reinterpret_cast<int (*)()>(reinterpret_cast<void*>(answer))(), 42);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleLoading, ModuleStaysUntilEveryLoadIsFreed) {
    const std::string name = WindowsForm(TestModulePath());
    const HINSTANCE first = LoadLibraryA(name.c_str());
    const HINSTANCE second = LoadLibraryA(name.c_str());
    ASSERT_NE(first, nullptr);
    // A second load of the same file returns the same handle and only adds a reference.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(GetModuleHandleA("krdtestmodule.so"), first) << "one load is still held";
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(GetModuleHandleA("krdtestmodule.so"), nullptr) << "the last free unloads it";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModuleLoading, GetModuleHandleAcceptsTheNamesCallersUse) {
    const HINSTANCE module = LoadLibraryA(TestModulePath().c_str());
    ASSERT_NE(module, nullptr);
    // The base name without suffix, another case, a .dll suffix, the Linux path and its Windows
    // form all name the same module.
    for (const std::string& name :
         {std::string("krdtestmodule"), std::string("KRDTESTMODULE.SO"),
          std::string("krdtestmodule.dll"), TestModulePath(), WindowsForm(TestModulePath())}) {
        EXPECT_EQ(GetModuleHandleA(name.c_str()), module) << name;
    }
    // The versioned file name libkrd.so.1 finds the same module as the bare name.
    EXPECT_EQ(GetModuleHandleA("libkrd"), GetModuleHandleA("libkrd.so.1"));
    EXPECT_NE(GetModuleHandleA("libkrd"), nullptr);
    // A null name gives the program's own handle, not the library's.
    EXPECT_NE(GetModuleHandleA(nullptr), GetModuleHandleA("libkrd"));
    FreeLibrary(module);
}

TEST_F(ModuleLoading, GetProcAddressFindsOnlyTheModulesOwnExports) {
    const HINSTANCE module = LoadLibraryA(TestModulePath().c_str());
    ASSERT_NE(module, nullptr);
    // fopen is there through the module's dependency on the C library, not as its export.
    EXPECT_EQ(GetProcAddress(module, "fopen"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // A lookup by ordinal finds nothing either.
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(1)), nullptr);
    FreeLibrary(module);
}

TEST_F(ModuleLoading, DataFileLoadReadsResourcesAndRunsNothing) {
    // DONT_RESOLVE_DLL_REFERENCES is accepted together with the data-file flag; alone it is
    // refused, as the failure test checks.
    const HINSTANCE data = LoadLibraryExA(WindowsForm(TestModulePath()).c_str(), nullptr,
                                          DONT_RESOLVE_DLL_REFERENCES | LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(data, nullptr) << GetLastError();
    EXPECT_EQ(krd::test::ReadFileBytes(Marker()), "") << "the module's start-up must not run";
    EXPECT_EQ(GetModuleHandleA("krdtestmodule"), nullptr) << "nothing of it is mapped";

    char text[64];
    // 6 is the byte count of "Erster" without the terminating NUL.
    EXPECT_EQ(LoadStringA(data, 1, text, sizeof text), 6);
    EXPECT_STREQ(text, "Erster");
    // Exports cannot be reached through a data handle; the error says the handle is unfit, not
    // that the name is missing.
    EXPECT_EQ(GetProcAddress(data, "KrdTestModuleAnswer"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    EXPECT_TRUE(FreeLibrary(data));
    // The freed handle is tried once more: finding fails, and a second free is refused with
    // ERROR_INVALID_HANDLE.
    EXPECT_EQ(FindResourceA(data, MAKEINTRESOURCEA(1), RT_STRING), nullptr)
        << "a freed handle has no resources any more";
    EXPECT_FALSE(FreeLibrary(data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ModuleLoading, FailuresReportTheWindowsErrors) {
    const std::string folder = krd::test::MakeTempFolder("bad");
    // A file that exists and has a module suffix but holds text, to tell format errors apart from
    // missing files.
    krd::test::WriteFileBytes(folder + "/text.so", "kein Modul");
    struct Case {
        const char* what;
        std::string name;
        DWORD flags;
        DWORD error;
    } cases[] = {
        {"missing file", folder + "/missing.so", 0, ERROR_MOD_NOT_FOUND},
        {"missing file as data", folder + "/missing.so", LOAD_LIBRARY_AS_DATAFILE,
         ERROR_MOD_NOT_FOUND},
        {"no shared object", folder + "/text.so", 0, ERROR_BAD_EXE_FORMAT},
        {"no ELF file as data", folder + "/text.so", LOAD_LIBRARY_AS_DATAFILE,
         ERROR_BAD_EXE_FORMAT},
        {"unmapped drive", "Q:\\modul.so", 0, ERROR_MOD_NOT_FOUND},
        {"code cannot be kept from running", TestModulePath(), DONT_RESOLVE_DLL_REFERENCES,
         ERROR_INVALID_PARAMETER},
        {"unknown flag", TestModulePath(), 0x100000, ERROR_INVALID_PARAMETER},
        {"empty name", "", 0, ERROR_INVALID_PARAMETER},
    };
    // Each case starts from error 0, so the expected code must come from this call.
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(LoadLibraryExA(c.name.c_str(), nullptr, c.flags), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    // None of the refused loads ran the module's start-up code, not even the ones naming the real
    // module.
    EXPECT_EQ(krd::test::ReadFileBytes(Marker()), "");
    // A handle value that no load returned cannot be freed.
    EXPECT_FALSE(FreeLibrary(reinterpret_cast<HINSTANCE>(0x1234000)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ModuleLoading, ModuleFileNamesAreWindowsPaths) {
    const HINSTANCE module = LoadLibraryA(TestModulePath().c_str());
    ASSERT_NE(module, nullptr);
    char path[MAX_PATH];
    // The name comes back in Windows form, and the length excludes the terminating NUL.
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    EXPECT_EQ(CString(path), CString(WindowsForm(TestModulePath()).c_str()));
    EXPECT_EQ(length, std::strlen(path));

    ASSERT_GT(GetModuleFileNameA(GetModuleHandleA("libkrd"), path, MAX_PATH), 0u);
    // Right(12) is the backslash and the 11 characters of libkrd.so.1.
    EXPECT_EQ(CString(path).Right(12), "\\libkrd.so.1");
    EXPECT_EQ(CString(path).Left(3), "Z:\\");
    FreeLibrary(module);
    // After the last free the name is gone with the module.
    EXPECT_EQ(GetModuleFileNameA(module, path, MAX_PATH), 0u) << "unloaded";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    const HINSTANCE data =
        LoadLibraryExA(TestModulePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // A data-file handle has no module file name.
    EXPECT_EQ(GetModuleFileNameA(data, path, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    FreeLibrary(data);
}

TEST_F(ModuleLoading, ModulesLinkedWithTheProgramStayOnFree) {
    const HINSTANCE library = GetModuleHandleA("libkrd");
    // Freeing a module linked with the program reports success, yet the module keeps its handle.
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_EQ(GetModuleHandleA("libkrd"), library);
}

TEST_F(ModuleLoading, PlainModuleHasNoResources) {
    const HINSTANCE module = LoadLibraryA(PlainModulePath().c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(1), RT_STRING), nullptr);
    // A module without any resources reports missing resource data, not a missing name or type.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    FreeLibrary(module);
}

} // namespace
