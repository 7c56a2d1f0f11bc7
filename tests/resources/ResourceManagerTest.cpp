// ResourceManagerTest.cpp: a module's resource manager over a program folder with language and
// string modules: which module strings and resources come from, and the switches of the
// current resource module.
#include "ModuleTestSupport.h"
#include "TestModuleIds.h"
#include "support/TestEnvironment.h"

#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/base.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/system/Resources.h>
#include <krd/resources/CResourceHandler.h>
#include <krd/resources/CResourceManager.h>
#include <krd/resources/Sprachen.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using krd::test::WindowsForm;

/// Lets the tests see which modules a manager holds.
template <class Base> class Observed : public Base {
public:
    using Base::Base;
    // These accessors expose the protected module handles of the manager, so the tests can compare
    // which modules were loaded.
    HINSTANCE LanguageModule() const { return this->m_hLanguageModule; }
    HINSTANCE StringModule() const { return this->m_hStringModule; }
    HINSTANCE BaseStringModule() const { return this->m_hBaseStringModule; }
};

/// A copy of the test module's program folder (German base strings beside it, English language
/// and string modules below System\Lang\english\), made the program folder of the library.
class ResourceManager : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = krd::test::MakeTempFolder("programm");
        fs::copy(KRD_TEST_PROGRAM_DIR, m_folder, fs::copy_options::recursive);
        CurrentPfad = WindowsForm(m_folder + "/").c_str();
        BasisPfad = CurrentPfad + "System\\Lang\\";
        m_module = LoadLibraryA(krd::test::TestModulePath().c_str());
        ASSERT_NE(m_module, nullptr);
    }
    // FreeLibrary runs after each test has detached its manager, so the manager never outlives the
    // module it was attached to.
    void TearDown() override { FreeLibrary(m_module); }

    /// Starts the manager for the test module with the language list.
    template <class Manager>
    void Start(Manager& manager, std::initializer_list<const char*> languages) {
        // Clearing first keeps a previous test's languages out. DLL_PROCESS_ATTACH then makes the
        // manager load the modules for the listed languages; an empty list leaves German.
        Sprachen.RemoveAll();
        for (const char* language : languages)
            Sprachen.Add(language);
        manager.DllMain(m_module, DLL_PROCESS_ATTACH, nullptr);
    }

    std::string m_folder;
    HINSTANCE m_module = nullptr;
};

TEST_F(ResourceManager, StringsFromTheLanguageThenTheBaseStringModule) {
    Observed<CResourceManager> manager("Test");
    Start(manager, {"english"});
    ASSERT_NE(manager.LanguageModule(), nullptr);
    ASSERT_NE(manager.StringModule(), nullptr);
    // With a language present, the string module is the language's own, separate from the German
    // base string module.
    EXPECT_NE(manager.StringModule(), manager.BaseStringModule());
    EXPECT_EQ(CurrentSprache, "english");
    // The flag bitmap is looked up in the language's folder below BasisPfad.
    EXPECT_EQ(CurrentFlagge, BasisPfad + "english\\flagge.bmp");
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {IDS_FIRST, "First"},
        {IDS_ESCAPES, "Zeile 1\nZeile 2\t\"zitiert\" \\"}, // empty in the English block
        {IDS_ONLY_GERMAN, "nur deutsch"},                  // block missing in English
        {IDS_EMPTY, ""},                                   // empty in the German strings too
        {999, "??ID:999??"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.Load(c.id), c.text) << c.id;
    // Detaching releases what the attach loaded, before TearDown frees the test module.
    manager.DllMain(m_module, DLL_PROCESS_DETACH, nullptr);
}

TEST_F(ResourceManager, LanguageModuleIsSearchedBeforeTheModule) {
    Observed<CResourceManager> manager("Test");
    Start(manager, {"english"});
    // A resource that exists in both modules is found in the language module, because it stands in
    // front of the test module in the resource chain.
    EXPECT_EQ(AfxFindResourceHandle("IDR_TEST_MENU", RT_MENU), manager.LanguageModule());
    EXPECT_EQ(TranslateInstanceToLangDLLSofernVorhanden(m_module), manager.LanguageModule());
    // A null instance stays null. A module without a language module, and a handle no manager
    // knows, come back unchanged.
    EXPECT_EQ(TranslateInstanceToLangDLLSofernVorhanden(nullptr), nullptr);
    const HINSTANCE other = GetModuleHandleA("libkrd");
    EXPECT_EQ(TranslateInstanceToLangDLLSofernVorhanden(other), other) << "no language module";
    const HINSTANCE unmanaged = reinterpret_cast<HINSTANCE>(0x7000);
    EXPECT_EQ(TranslateInstanceToLangDLLSofernVorhanden(unmanaged), unmanaged);
    {
        // Asking for the test module makes the temporary handler select its language module for
        // the block; on leaving the block, the program's own handle is current again.
        const CTempResourceHandler languageModule(m_module);
        EXPECT_EQ(AfxGetResourceHandle(), manager.LanguageModule());
    }
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleA(nullptr));
    manager.DllMain(m_module, DLL_PROCESS_DETACH, nullptr);
    EXPECT_NE(AfxFindResourceHandle("IDR_TEST_MENU", RT_MENU), m_module) << "left the chain";
}

TEST_F(ResourceManager, WithoutLanguageTheBaseStringsAndTheModuleItself) {
    Observed<CResourceManager> manager("Test");
    // With no language, CurrentSprache falls back to German, the flag is taken from the program
    // folder, and the string module is the base string module itself.
    Start(manager, {});
    EXPECT_EQ(CurrentSprache, "German");
    EXPECT_EQ(CurrentFlagge, CurrentPfad + "flagge.bmp");
    EXPECT_EQ(manager.LanguageModule(), nullptr);
    EXPECT_EQ(manager.StringModule(), manager.BaseStringModule());
    EXPECT_EQ(manager.Load(IDS_FIRST), "Erster");
    EXPECT_EQ(TranslateInstanceToLangDLLSofernVorhanden(m_module), m_module);
    manager.DllMain(m_module, DLL_PROCESS_DETACH, nullptr);
}

TEST_F(ResourceManager, LanguageWithOnlyAStringModule) {
    // Only the English string module is left: strings come out in English, while resources come
    // from the test module itself.
    fs::remove(m_folder + "/System/Lang/english/krdtestmodule.so");
    Observed<CResourceManager> manager("Test");
    Start(manager, {"english"});
    EXPECT_EQ(manager.LanguageModule(), nullptr);
    EXPECT_EQ(manager.Load(IDS_FIRST), "First");
    EXPECT_EQ(AfxFindResourceHandle("IDR_TEST_MENU", RT_MENU), m_module);
    manager.DllMain(m_module, DLL_PROCESS_DETACH, nullptr);
}

TEST_F(ResourceManager, DoneShadowResourcesFreesTheLanguageModules) {
    Observed<CResourceManager> manager("Test");
    Start(manager, {"english"});
    const std::string languageModule = m_folder + "/System/Lang/english/krdtestmodule.so";
    EXPECT_NE(GetModuleHandleA(languageModule.c_str()), nullptr);
    // DoneShadowResources unloads the English modules and clears both string module handles but
    // keeps the module in the chain. LadeShadowResourcen can load them again later.
    manager.DoneShadowResources();
    EXPECT_EQ(GetModuleHandleA(languageModule.c_str()), nullptr);
    EXPECT_EQ(manager.StringModule(), nullptr);
    EXPECT_EQ(manager.BaseStringModule(), nullptr);
    EXPECT_EQ(AfxFindResourceHandle("IDR_TEST_MENU", RT_MENU), m_module)
        << "the module itself stays in the chain";
    manager.LadeShadowResourcen();
    EXPECT_EQ(AfxFindResourceHandle("IDR_TEST_MENU", RT_MENU), manager.LanguageModule())
        << "a reload puts the language module in front again";
    manager.DllMain(m_module, DLL_PROCESS_DETACH, nullptr);
}

TEST_F(ResourceManager, DirectTranslationReadsStringsFromTheLanguageModule) {
    // The direct-translation manager opens no string modules and reads strings straight from the
    // language module. Without base strings, an id missing there gives the marker; after
    // DoneShadowResources, strings come from the test module in German.
    Observed<CDirekteUebersetzungResourceManager> manager;
    Start(manager, {"english"});
    EXPECT_EQ(manager.StringModule(), nullptr) << "no string modules";
    EXPECT_EQ(manager.GetStringResourceInstance(), manager.LanguageModule());
    EXPECT_EQ(manager.Load(IDS_FIRST), "First");
    EXPECT_EQ(manager.Load(IDS_ONLY_GERMAN), "??ID:18??") << "no base strings to fall back to";
    manager.DoneShadowResources();
    EXPECT_EQ(manager.GetStringResourceInstance(), m_module);
    EXPECT_EQ(manager.Load(IDS_FIRST), "Erster");
    manager.DllMain(m_module, DLL_PROCESS_DETACH, nullptr);
}

// ResourceManagerKRD is listed first, new managers are appended in construction order, and each
// leaves the list when it is destroyed, so the count returns to its start.
TEST_F(ResourceManager, ManagersAreListedInTheOrderOfConstruction) {
    CArray<CResourceManager*, CResourceManager*> before;
    CResourceManager::GetCurrentLoadedResourceManager(before);
    ASSERT_GE(before.GetSize(), 1);
    EXPECT_EQ(before[0], &ResourceManagerKRD);
    {
        CResourceManager first("Erster"), second("Zweiter");
        CArray<CResourceManager*, CResourceManager*> now;
        CResourceManager::GetCurrentLoadedResourceManager(now);
        ASSERT_EQ(now.GetSize(), before.GetSize() + 2);
        EXPECT_EQ(now[now.GetSize() - 2], &first);
        EXPECT_EQ(now[now.GetSize() - 1], &second);
    }
    CArray<CResourceManager*, CResourceManager*> after;
    CResourceManager::GetCurrentLoadedResourceManager(after);
    EXPECT_EQ(after.GetSize(), before.GetSize());
}

TEST_F(ResourceManager, NestedHandlersRestoreInReverseOrder) {
    const HINSTANCE program = AfxGetResourceHandle();
    {
        // Each handler restores the handle that was current when it was made: the inner one
        // restores the outer's module, and Restore on the outer brings back the program's handle.
        CResourceHandler outer(m_module);
        EXPECT_EQ(AfxGetResourceHandle(), m_module);
        {
            CResourceHandler inner(GetModuleHandleA("libkrd"));
            EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleA("libkrd"));
        }
        EXPECT_EQ(AfxGetResourceHandle(), m_module);
        outer.Restore();
        EXPECT_EQ(AfxGetResourceHandle(), program);
        AfxSetResourceHandle(m_module);
    } // restored already: the destructor leaves the handle alone
    EXPECT_EQ(AfxGetResourceHandle(), m_module);
    // The program handle is put back by hand so later tests start from it.
    AfxSetResourceHandle(program);
}

TEST_F(ResourceManager, StringsOfAGivenModule) {
    // For an unknown id, GetKRDResourceString gives an empty string, unlike the manager's Load
    // marker.
    EXPECT_EQ(GetKRDResourceString(IDS_FIRST, m_module), "Erster");
    EXPECT_EQ(GetKRDResourceString(999, m_module), "");
    char text[8] = "x";
    // _LoadDLLString returns the number of characters copied and keeps one byte for the NUL: a
    // size of 5 gives the 4-character "weit", and a miss gives 0 with an empty buffer.
    EXPECT_EQ(_LoadDLLString(m_module, IDS_FIRST, text, sizeof text), 6);
    EXPECT_STREQ(text, "Erster");
    EXPECT_EQ(_LoadDLLString(m_module, IDS_FAR, text, 5), 4);
    EXPECT_STREQ(text, "weit");
    EXPECT_EQ(_LoadDLLString(m_module, 999, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    // A null module searches the resource chain. Id 2017 is longer than the buffer, so an 8-byte
    // buffer receives 7 characters.
    EXPECT_EQ(_LoadDLLString(nullptr, 2017, text, sizeof text), 7) << "through the chain";
    EXPECT_STREQ(text, "Abbrech");
}

} // namespace
