// ResourceChainTest.cpp: the framework's module state and resource search chain.
#include "ModuleTestSupport.h"
#include "TestModuleIds.h"

#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/base.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/system/Resources.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// The test module (German) and its English language module, both with the menu
/// "IDR_TEST_MENU" and the strings 1 and 2; only the German one has the second string block.
class ResourceChain : public ::testing::Test {
protected:
    // Both handles are checked only after both loads; GetLastError then tells why the English
    // module failed. Each module gets its own extension record, which the tests put into the
    // chain.
    void SetUp() override {
        m_german = LoadLibraryA(krd::test::TestModulePath().c_str());
        m_english = LoadLibraryA(KRD_TEST_PROGRAM_DIR "/System/Lang/english/krdtestmodule.so");
        ASSERT_NE(m_german, nullptr);
        ASSERT_NE(m_english, nullptr) << GetLastError();
        ASSERT_TRUE(AfxInitExtensionModule(m_germanRecord, m_german));
        ASSERT_TRUE(AfxInitExtensionModule(m_englishRecord, m_english));
    }
    // The records are ended and the libraries freed in the reverse order of SetUp.
    void TearDown() override {
        AfxTermExtensionModule(m_englishRecord);
        AfxTermExtensionModule(m_germanRecord);
        FreeLibrary(m_english);
        FreeLibrary(m_german);
    }

    // A string missing from every module gives "", because AfxLoadString writes an empty text, as
    // the fallback test shows.
    CString Load(UINT id) {
        char text[100];
        AfxLoadString(id, text, sizeof text);
        return text;
    }

    HINSTANCE m_german = nullptr, m_english = nullptr;
    AFX_EXTENSION_MODULE m_germanRecord, m_englishRecord;
};

// Before any entry is added, the instance and resource handles are the program's own module, and
// no app name is set.
TEST_F(ResourceChain, ModuleStateStartsWithTheProgram) {
    const AFX_MODULE_STATE* state = AfxGetModuleState();
    EXPECT_EQ(state->m_hCurrentInstanceHandle, GetModuleHandleA(nullptr));
    EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandleA(nullptr));
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleA(nullptr));
    EXPECT_EQ(AfxGetAppName(), nullptr);
}

TEST_F(ResourceChain, NewestEntryIsSearchedFirst) {
    // The German entry lives until the end of the test. The English entry in the inner scope
    // leaves the chain when its destructor runs.
    auto german = std::make_unique<CDynLinkLibrary>(m_germanRecord);
    EXPECT_EQ(AfxFindResourceHandle("IDR_TEST_MENU", RT_MENU), m_german);
    {
        CDynLinkLibrary english(m_englishRecord);
        EXPECT_EQ(AfxFindResourceHandle("IDR_TEST_MENU", RT_MENU), m_english);
        EXPECT_EQ(Load(IDS_FIRST), "First");
        // Strings are found per block of ids. A module without the block is passed over, but a
        // module with the block ends the search even when the id is missing.
        EXPECT_EQ(Load(IDS_ONLY_GERMAN), "nur deutsch") << "block 2 only in the German module";
        EXPECT_EQ(Load(IDS_ESCAPES), "") << "the English module has block 1, without this id";
        CString text;
        EXPECT_TRUE(text.LoadString(IDS_UMLAUTS));
        EXPECT_EQ(text, "Change size");
    }
    EXPECT_EQ(AfxFindResourceHandle("IDR_TEST_MENU", RT_MENU), m_german) << "entry left the chain";
    EXPECT_EQ(Load(IDS_FIRST), "Erster");
}

TEST_F(ResourceChain, CurrentResourceModuleComesFirstAndIsTheFallback) {
    CDynLinkLibrary german(m_germanRecord);
    // The program's handle is saved so it can be restored and used as the fallback.
    const HINSTANCE program = AfxGetResourceHandle();
    AfxSetResourceHandle(m_english);
    EXPECT_EQ(AfxFindResourceHandle("IDR_TEST_MENU", RT_MENU), m_english);
    AfxSetResourceHandle(program);
    EXPECT_EQ(AfxFindResourceHandle("KEIN_MENU", RT_MENU), program);
    // Id 5600 is in no module, so no handle is found. AfxLoadString returns 0 with an empty text,
    // and CString::LoadString fails and leaves the string as it was.
    EXPECT_EQ(AfxFindStringResourceHandle(4000 + 16 * 100), nullptr);
    char text[8] = "x";
    EXPECT_EQ(AfxLoadString(4000 + 16 * 100, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    CString unchanged("bleibt");
    EXPECT_FALSE(unchanged.LoadString(4000 + 16 * 100));
    EXPECT_EQ(unchanged, "bleibt");
}

TEST_F(ResourceChain, SystemEntriesAreSearchedLast) {
    // The English module is entered with TRUE and the German one after it. The menu that both have
    // comes from the German module.
    CDynLinkLibrary english(m_englishRecord, TRUE);
    CDynLinkLibrary german(m_germanRecord);
    EXPECT_EQ(AfxFindResourceHandle("IDR_TEST_MENU", RT_MENU), m_german);
}

TEST_F(ResourceChain, TermRemovesAndDeletesTheModulesEntries) {
    CDynLinkLibrary german(m_germanRecord);
    // These entries are never deleted by the test. AfxTermExtensionModule below deletes them.
    new CDynLinkLibrary(m_englishRecord); // owned by the chain from here on
    new CDynLinkLibrary(m_englishRecord);
    EXPECT_EQ(Load(IDS_FIRST), "First");
    AfxTermExtensionModule(m_englishRecord);
    // Ending the record marks it uninitialised again, and the German entry alone answers.
    EXPECT_FALSE(m_englishRecord.bInitialized);
    EXPECT_EQ(Load(IDS_FIRST), "Erster") << "both English entries are gone";
}

TEST_F(ResourceChain, InitExtensionModuleChecksTheHandleAndKeepsAnInitialisedRecord) {
    AFX_EXTENSION_MODULE record;
    // A null handle and an address that is no loaded module are both refused, and the record stays
    // uninitialised.
    EXPECT_FALSE(AfxInitExtensionModule(record, nullptr));
    EXPECT_FALSE(AfxInitExtensionModule(record, reinterpret_cast<HMODULE>(0x5000)));
    EXPECT_FALSE(record.bInitialized);
    // Initialising a record that is already initialised succeeds but keeps its first module.
    EXPECT_TRUE(AfxInitExtensionModule(m_germanRecord, m_english));
    EXPECT_EQ(m_germanRecord.hModule, m_german) << "an initialised record stays as it is";
    const HINSTANCE data =
        LoadLibraryExA(krd::test::TestModulePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // A module loaded as a data file is accepted, and its handle becomes the record's resource
    // handle.
    EXPECT_TRUE(AfxInitExtensionModule(record, data));
    EXPECT_EQ(record.hResource, data);
    FreeLibrary(data);
}

} // namespace
