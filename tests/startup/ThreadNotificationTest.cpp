// ThreadNotificationTest.cpp: threads send the library's thread attach and detach, which run the
// steps for all reasons only: nothing of the process attach happens again.
#include <krd/coordination/InstanceRegistry.h>
#include <krd/core/LibraryStartup.h>
#include <krd/platform/afx/ResourceChain.h>
#include <krd/platform/base.h>
#include <krd/platform/system/Modules.h>
#include <krd/platform/system/Resources.h>
#include <krd/resources/Sprachen.h>

#include <gtest/gtest.h>

#include <clocale>
#include <pthread.h>
#include <thread>

namespace {

INT_PTR RecordCount() {
    CDTemplateArray<CInstanceData> records(TRUE);
    krd::CopyInstanceRegistry(records);
    return records.GetSize();
}

/// Changes what a process attach would set again, so that a run of it would show.
class ThreadNotification : public ::testing::Test {
protected:
    void SetUp() override {
        m_records = RecordCount();
        Sprachen.Add("english");
        CurrentSprache = "unverändert";
        ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    }

    void ExpectNoAttachStepsRan() {
        EXPECT_EQ(Sprachen.GetSize(), 1) << "the language list was not read again";
        EXPECT_EQ(CurrentSprache, "unverändert");
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << "the locale was not set again";
        EXPECT_EQ(RecordCount(), m_records) << "no module was registered or removed";
        EXPECT_EQ(AfxFindResourceHandle("IDR_APP_LOOK_SUBMENU", RT_MENU),
                  GetModuleHandleA("libkrd"))
            << "the library stays in the resource chain";
    }

    INT_PTR m_records = 0;
};

TEST_F(ThreadNotification, AttachRunsBeforeTheThreadAndDetachAfterIt) {
    hInstanceKRDDLL = nullptr;
    HINSTANCE seenInThread = nullptr;
    std::thread worker([&] {
        seenInThread = hInstanceKRDDLL; // set again by the thread attach
        hInstanceKRDDLL = nullptr;      // to be set again by the thread detach
    });
    worker.join();
    EXPECT_EQ(seenInThread, GetModuleHandleA("libkrd"));
    EXPECT_EQ(hInstanceKRDDLL, GetModuleHandleA("libkrd"));
    ExpectNoAttachStepsRan();
}

TEST_F(ThreadNotification, ThreadEndingWithPthreadExitSendsTheDetachToo) {
    pthread_t thread{};
    ASSERT_EQ(::pthread_create(
                  &thread, nullptr,
                  [](void*) -> void* {
                      hInstanceKRDDLL = nullptr;
                      ::pthread_exit(nullptr);
                  },
                  nullptr),
              0);
    ASSERT_EQ(::pthread_join(thread, nullptr), 0);
    EXPECT_EQ(hInstanceKRDDLL, GetModuleHandleA("libkrd"));
    ExpectNoAttachStepsRan();
}

} // namespace
