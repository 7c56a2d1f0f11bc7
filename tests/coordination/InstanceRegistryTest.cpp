// InstanceRegistryTest.cpp: the record of loaded modules by handle and name.
#include <krd/coordination/InstanceRegistry.h>
#include <krd/platform/base.h>
#include <krd/platform/system/Modules.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Made-up handle values: the tests only register and unregister them, and never use them as
// modules.
const HINSTANCE kModuleA = reinterpret_cast<HINSTANCE>(0x10000000);
const HINSTANCE kModuleB = reinterpret_cast<HINSTANCE>(0x20000000);

/// The registry's records as (handle, name) pairs, in order.
std::vector<std::pair<HINSTANCE, CString>> Records() {
    // Copies the registry into a new array and flattens it into plain pairs, so tests compare
    // values rather than the array's own objects.
    CDTemplateArray<CInstanceData> copies(TRUE);
    krd::CopyInstanceRegistry(copies);
    std::vector<std::pair<HINSTANCE, CString>> records;
    for (INT_PTR i = 0; i < copies.GetSize(); ++i)
        records.emplace_back(copies[i]->m_hInstance, copies[i]->m_strName);
    return records;
}

TEST(InstanceRegistry, LibraryIsRegisteredAtLoad) {
    const auto records = Records();
    // Expects the library's own record to be the only one.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].first, GetModuleHandleA("libkrd"));
    EXPECT_EQ(records[0].second, "krd dll");
    EXPECT_EQ(GetInstanceCount(), 2);
}

TEST(InstanceRegistry, AttachAppendsAndDetachRemovesEveryRecordOfTheHandle) {
    const auto before = Records();
    AddInstanceBezeichnung(kModuleA, DLL_PROCESS_ATTACH, "Modul A");
    AddInstanceBezeichnung(kModuleB, DLL_PROCESS_ATTACH, "Modul B");
    AddInstanceBezeichnung(kModuleA, DLL_PROCESS_ATTACH, "Modul A nochmal");
    // The thread attach and thread detach calls add no records, so only the three process attaches
    // are counted.
    AddInstanceBezeichnung(kModuleA, DLL_THREAD_ATTACH, "Faden");
    AddInstanceBezeichnung(kModuleB, DLL_THREAD_DETACH, "Faden");
    auto records = Records();
    ASSERT_EQ(records.size(), before.size() + 3);
    // Records keep registration order: A's second record comes after B's.
    EXPECT_EQ(records[before.size() + 2].second, "Modul A nochmal") << "registration order";

    // A process detach matches on the handle alone and ignores the name. It removes both records
    // of A and keeps B.
    AddInstanceBezeichnung(kModuleA, DLL_PROCESS_DETACH, "anderer Name zählt nicht");
    records = Records();
    ASSERT_EQ(records.size(), before.size() + 1) << "both records of A are gone";
    EXPECT_EQ(records.back().first, kModuleB);

    // Detaching a handle that was never registered is not an error and leaves the records
    // unchanged.
    AddInstanceBezeichnung(reinterpret_cast<HINSTANCE>(0x30000000), DLL_PROCESS_DETACH, "");
    EXPECT_EQ(Records().size(), before.size() + 1) << "an unknown handle changes nothing";
}

TEST(InstanceRegistry, CopiesStayWhenTheRegistryChanges) {
    AddInstanceBezeichnung(kModuleA, DLL_PROCESS_ATTACH, "Modul A");
    CDTemplateArray<CInstanceData> copies(TRUE);
    krd::CopyInstanceRegistry(copies);
    AddInstanceBezeichnung(kModuleA, DLL_PROCESS_DETACH, "");
    // The copy taken before the detach still holds A's record.
    ASSERT_EQ(copies.GetSize(), 2);
    EXPECT_EQ(copies[1]->m_strName, "Modul A");
}

TEST(InstanceRegistry, ThreadsRegisteringAtOnceLoseNothing) {
    const size_t before = Records().size();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            // Four threads each register their own handle 200 times. The count rises by exactly
            // 800 only if no concurrent append is lost.
            const auto module = reinterpret_cast<HINSTANCE>(0x40000000 + 0x1000 * t);
            for (int i = 0; i < 200; ++i)
                AddInstanceBezeichnung(module, DLL_PROCESS_ATTACH, "Faden");
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(Records().size(), before + 800);
}

} // namespace
