// ExtensionGuardTest.cpp: the guard around loading modules detaches the resources of the modules
// loaded while it lives and leaves those of the others alone.
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/base.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/system/Resources.h>
#include <krd/resources/CTrenneNeueMFCExtensionsNachLoadLibrary.h>

#include <gtest/gtest.h>

namespace {

TEST(ExtensionGuard, ModulesLoadedWhileItLivesLeaveTheChain) {
    HINSTANCE extension = nullptr;
    {
        // While the guard lives, the loaded module's own start-up adds it to the resource chain;
        // when the guard ends, the module is taken out again.
        const CTrenneNeueMFCExtensionsNachLoadLibrary guard;
        extension = LoadLibraryA(KRD_STARTUP_EXTENSION);
        ASSERT_NE(extension, nullptr) << GetLastError();
        EXPECT_EQ(AfxFindResourceHandle("IDR_EXTENSION_MENU", RT_MENU), extension)
            << "the module's own start-up put it into the chain";
    }
    // Once the guard is gone, the extension's menu is no longer found through the chain.
    EXPECT_NE(AfxFindResourceHandle("IDR_EXTENSION_MENU", RT_MENU), extension);
    CString text;
    // String lookups also miss once the module has left the chain.
    EXPECT_FALSE(text.LoadString(3000));
    EXPECT_EQ(AfxFindResourceHandle("IDR_APP_LOOK_SUBMENU", RT_MENU), GetModuleHandleA("libkrd"))
        << "the library's manager existed before the guard";
    FreeLibrary(extension);
}

TEST(ExtensionGuard, GuardWithoutLoadingChangesNothing) {
    const HINSTANCE extension = LoadLibraryA(KRD_STARTUP_EXTENSION);
    ASSERT_NE(extension, nullptr);
    { const CTrenneNeueMFCExtensionsNachLoadLibrary guard; }
    EXPECT_EQ(AfxFindResourceHandle("IDR_EXTENSION_MENU", RT_MENU), extension);
    EXPECT_EQ(AfxFindResourceHandle("IDR_APP_LOOK_SUBMENU", RT_MENU), GetModuleHandleA("libkrd"));
    FreeLibrary(extension);
    EXPECT_NE(AfxFindResourceHandle("IDR_EXTENSION_MENU", RT_MENU), extension)
        << "the module's detach took it out of the chain";
}

} // namespace
