// RegistryEnumValuesTest.cpp: RegEnumValueA: buffers too small as Windows answers them, and the
// place a handle keeps between calls following every change of the key, also by another process.
#include <krd/krd.h>

#include "RegistryTestKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using krd::test::Key;
using krd::test::SetBytes;

/// The name at the index as RegEnumValueA gives it, "<end>" past the last value, or the error.
std::string NameAt(HKEY key, DWORD index) {
    char name[64];
    DWORD length = sizeof(name);
    const LSTATUS status =
        RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS)
        return "<end>";
    if (status != ERROR_SUCCESS)
        return "<error " + std::to_string(status) + ">";
    return std::string(name, length);
}

TEST(RegistryEnumValues, SmallBuffersAnswerAsWindows) {
    Key key("Software\\EnumBuffers");
    ASSERT_EQ(SetBytes(key, "name", REG_SZ, std::string("0123456789\0", 11)), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(key, "raw", REG_SZ, "abc"), ERROR_SUCCESS);
    struct Case {
        const char* what;
        DWORD index;
        DWORD nameRoom;
        DWORD dataRoom; ///< 0: no data buffer
        LSTATUS expected;
        DWORD nameLength; ///< *lpcchValueName afterwards
        DWORD size;       ///< *lpcbData afterwards
        bool nameWritten;
        bool dataWritten;
    };
    const Case cases[] = {
        {"both fit", 0, 5, 11, ERROR_SUCCESS, 4, 11, true, true},
        {"size only", 0, 5, 0, ERROR_SUCCESS, 4, 11, true, false},
        // The name does not fit: the data's size and type are told all the same.
        {"name without room for its NUL", 0, 4, 0, ERROR_MORE_DATA, 4, 11, false, false},
        {"name too small, data fits", 0, 2, 64, ERROR_MORE_DATA, 2, 11, false, false},
        // Only the data does not fit: its size is told, the name buffer stays as it was.
        {"data too small", 0, 5, 10, ERROR_MORE_DATA, 5, 11, false, false},
        {"text without NUL, room for the bytes", 1, 8, 3, ERROR_MORE_DATA, 8, 4, false, false},
        {"text without NUL, room for the NUL", 1, 8, 4, ERROR_SUCCESS, 3, 4, true, true},
    };
    for (const Case& c : cases) {
        std::string name(16, '\x7F');
        std::string data(64, '\x7F');
        DWORD nameLength = c.nameRoom;
        DWORD size = c.dataRoom;
        DWORD type = 0;
        EXPECT_EQ(RegEnumValueA(key, c.index, name.data(), &nameLength, nullptr, &type,
                                c.dataRoom != 0 ? reinterpret_cast<BYTE*>(data.data()) : nullptr,
                                &size),
                  c.expected)
            << c.what;
        EXPECT_EQ(nameLength, c.nameLength) << c.what;
        EXPECT_EQ(size, c.size) << c.what;
        EXPECT_EQ(type, DWORD(REG_SZ)) << c.what;
        EXPECT_EQ(name[0] != '\x7F', c.nameWritten) << c.what;
        EXPECT_EQ(data[0] != '\x7F', c.dataWritten) << c.what;
        if (c.dataWritten) {
            EXPECT_EQ(data[c.size - 1], '\0') << c.what;
        }
    }
}

/// A key holding v0 ... v5 in that order, and two handles on it.
class RegistryEnumPlace : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_first.Status(), ERROR_SUCCESS);
        ASSERT_EQ(m_second.Status(), ERROR_SUCCESS);
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(SetBytes(m_first, ("v" + std::to_string(i)).c_str(), REG_DWORD,
                               std::string(4, static_cast<char>(i))),
                      ERROR_SUCCESS);
    }

    Key m_first{"Software\\EnumPlace"};
    Key m_second{"Software\\EnumPlace"};
};

TEST_F(RegistryEnumPlace, EveryIndexGivesWhatIsThereNowWhateverChangedBetweenCalls) {
    struct Step {
        const char* change; ///< what happens before the call (for the message)
        std::function<void()> make;
        HKEY handle;
        DWORD index;
        std::string expected;
    };
    const auto remove = [](HKEY key, const char* name) {
        return [key, name] { EXPECT_EQ(RegDeleteValueA(key, name), ERROR_SUCCESS); };
    };
    const auto set = [](HKEY key, const char* name) {
        return [key, name] { EXPECT_EQ(SetBytes(key, name, REG_SZ, "x"), ERROR_SUCCESS); };
    };
    const std::vector<Step> steps = {
        {"", nullptr, m_first, 0, "v0"},
        {"", nullptr, m_first, 1, "v1"},
        {"the same index again", nullptr, m_first, 1, "v1"},
        {"another handle from the start", nullptr, m_second, 0, "v0"},
        {"", nullptr, m_first, 2, "v2"},
        {"v0 removed through the other handle", remove(m_second, "v0"), m_first, 3, "v4"},
        {"v1 changed in place", set(m_first, "V1"), m_first, 4, "v5"},
        {"a new value comes last", set(m_second, "neu"), m_first, 5, "neu"},
        {"", nullptr, m_first, 6, "<end>"},
        {"back to the start", nullptr, m_first, 0, "v1"},
        {"the value just given removed", remove(m_first, "v1"), m_first, 1, "v3"},
        {"an index skipped", nullptr, m_first, 3, "v5"},
        {"the other handle goes on", nullptr, m_second, 1, "v3"},
        {"the key removed", [] { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\EnumPlace"); },
         m_first, 4, "<error " + std::to_string(ERROR_KEY_DELETED) + ">"},
    };
    for (const Step& step : steps) {
        if (step.make)
            step.make();
        EXPECT_EQ(NameAt(step.handle, step.index), step.expected)
            << "index " << step.index << " after: " << step.change;
    }
}

TEST_F(RegistryEnumPlace, ChangeByAnotherProcessBetweenCallsIsSeen) {
    ASSERT_EQ(NameAt(m_first, 0), "v0");
    ASSERT_EQ(NameAt(m_first, 1), "v1");
    const pid_t child = ::fork();
    if (child == 0) {
        // The child's calls go through a connection of its own, as another program's would.
        ::_exit(RegDeleteValueA(m_second, "v0") == ERROR_SUCCESS ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(NameAt(m_first, 2), "v3");
    EXPECT_EQ(NameAt(m_first, 5), "<end>");
}

} // namespace
