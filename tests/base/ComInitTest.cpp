// ComInitTest.cpp: the component runtime's per-thread start count and its results.
#include <krd/krd.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ComInit, CountsPerThreadAndRefusesAChangedModel) {
    struct Step {
        const char* what;
        HRESULT (*call)();
        HRESULT expected;
    };
    // The steps run in order on this thread and depend on each other. Successful starts, and
    // S_FALSE repeats, add to the thread's start count, and each CoUninitialize takes one away. A
    // start that asks for a different model fails while the count is above zero.
    const Step steps[] = {
        {"first start", [] { return CoInitialize(nullptr); }, S_OK},
        {"second start", [] { return CoInitialize(nullptr); }, S_FALSE},
        {"other model", [] { return CoInitializeEx(nullptr, COINIT_MULTITHREADED); },
         RPC_E_CHANGED_MODE},
        {"unknown flag", [] { return CoInitializeEx(nullptr, 0x100); }, E_INVALIDARG},
        {"end one",
         [] {
             CoUninitialize();
             return S_OK;
         },
         S_OK},
        {"still started", [] { return CoInitialize(nullptr); }, S_FALSE},
        {"end all",
         [] {
             // After these calls, a start in the multithreaded model returns S_OK. That shows the
             // thread's earlier single-threaded model has been released.
             CoUninitialize();
             CoUninitialize();
             CoUninitialize();
             return S_OK;
         },
         S_OK},
        {"other model after the end", [] { return CoInitializeEx(nullptr, COINIT_MULTITHREADED); },
         S_OK},
    };
    for (const Step& step : steps)
        EXPECT_EQ(step.call(), step.expected) << step.what;
    // Another thread starts on its own.
    HRESULT other = E_FAIL;
    // The new thread has its own count and model, so its single-threaded start gets S_OK even
    // though this thread is in the multithreaded model.
    std::thread([&] {
        other = CoInitialize(nullptr);
        CoUninitialize();
    }).join();
    EXPECT_EQ(other, S_OK);
    // Ends the multithreaded start made by the last step, so the thread ends the test with no
    // start left.
    CoUninitialize();
}

} // namespace
