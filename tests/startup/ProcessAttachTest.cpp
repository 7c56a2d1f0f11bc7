// ProcessAttachTest.cpp: what the library's process attach has done when a program starts.
#include <krd/coordination/InstanceRegistry.h>
#include <krd/core/LibraryStartup.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/base.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/system/Resources.h>
#include <krd/platform/system/SystemInfo.h>
#include <krd/resources/Sprachen.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

namespace {

// Counts the entries in a copy of the instance registry that belong to the given module and carry
// the name "krd dll". The test expects 1, so an attach that registered the module twice would show
// up as 2.
int KrdDllRecords(HINSTANCE module) {
    CDTemplateArray<CInstanceData> records(TRUE);
    krd::CopyInstanceRegistry(records);
    int count = 0;
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        count += records[i]->m_hInstance == module && records[i]->m_strName == "krd dll";
    return count;
}

TEST(ProcessAttach, StepsOfTheAttachHaveRun) {
    const HINSTANCE library = GetModuleHandleA("libkrd");
    EXPECT_EQ(hInstanceKRDDLL, library);
    EXPECT_EQ(KrdDllRecords(library), 1);

    char path[MAX_PATH * 4];
    ASSERT_GT(GetModuleFileNameA(library, path, sizeof path), 0u);
    const CString file(path);
    // Left(ReverseFind('\\') + 1) keeps the library's file path up to and including its last
    // backslash, so CurrentPfad must be the library's folder with a trailing separator.
    EXPECT_EQ(CurrentPfad, file.Left(file.ReverseFind('\\') + 1));
    EXPECT_EQ(CurrentLangPfad, CurrentPfad + "System\\Lang\\");
    EXPECT_EQ(BasisPfad, CurrentLangPfad);
    EXPECT_EQ(Sprachen.GetSize(), 0) << "no language chosen next to the library";
    EXPECT_EQ(CurrentSprache, "German");
    EXPECT_EQ(CurrentFlagge, CurrentPfad + "flagge.bmp");

    // The attach switched the numeric locale, so the decimal point is now a comma, and no error
    // message was recorded for that step.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE");
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(m_LetzteFehlermeldungSetNumericLocale, "");
}

TEST(ProcessAttach, LibraryIsInTheResourceChain) {
    const HINSTANCE library = GetModuleHandleA("libkrd");
    EXPECT_EQ(AfxFindResourceHandle("IDR_APP_LOOK_SUBMENU", RT_MENU), library);
    char text[32];
    // AfxLoadString returns the number of characters copied without the terminator, and 9 is the
    // length of "Abbrechen".
    EXPECT_EQ(AfxLoadString(2017, text, sizeof text), 9);
    EXPECT_STREQ(text, "Abbrechen");
    CString menuCaption;
    EXPECT_TRUE(menuCaption.LoadString(1));
    EXPECT_EQ(menuCaption, "Ansicht");
}

} // namespace
