// MapiDialogTypTest.cpp: the dialog flags a new request asks for follow the per-user setting.
#include <krd/mail.h>

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string SettingsFile() {
    return std::string(std::getenv("HOME")) + "/Dokumente/Korvalis/KR_ProgrammEinstellungen.ini";
}

} // namespace

TEST(MapiDialogTyp, ModelessSettingGivesTwelve) {
    std::filesystem::create_directories(std::filesystem::path(SettingsFile()).parent_path());
    krd::test::WriteFileBytes(SettingsFile(), "[MAPI]\r\nModeless=1\r\n");
    CSendMailItem request;
    EXPECT_EQ(request.m_Main.m_DlgTyp.m_Value, 12);
}

TEST(MapiDialogTyp, WithoutSettingItIsEightAndTheDefaultIsWrittenOnce) {
    CSendMailItem first;
    EXPECT_EQ(first.m_Main.m_DlgTyp.m_Value, 8);
    const std::string written = krd::test::ReadFileBytes(SettingsFile());
    EXPECT_NE(written.find("[MAPI]"), std::string::npos) << written;
    EXPECT_NE(written.find("Modeless=0"), std::string::npos) << written;
    // Read once per process: a later change counts from the next start on.
    krd::test::WriteFileBytes(SettingsFile(), "[MAPI]\r\nModeless=1\r\n");
    CSendMailItem second;
    EXPECT_EQ(second.m_Main.m_DlgTyp.m_Value, 8);
}
