// CCriticalSectionTest.cpp: the recursive lock and its scoped guard.
#include <krd/platform/base.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The lock counts recursive locks by its owner; another thread gets it only after as many unlocks
// as locks.
TEST(CCriticalSection, OwnerLocksAgainOthersWaitForTheLastUnlock) {
    CCriticalSection section;
    ASSERT_TRUE(section.Lock());
    ASSERT_TRUE(section.Lock()) << "the owner may lock again";
    std::atomic<int> otherGotIt{0};
    section.Unlock();
    // The thread is joined before the check, so otherGotIt is final; a failed timed Lock stores
    // -1.
    std::thread other([&] { otherGotIt = section.Lock(50) ? 1 : -1; });
    other.join();
    EXPECT_EQ(otherGotIt, -1) << "one unlock of two does not release the lock";
    section.Unlock();
    std::thread again([&] {
        otherGotIt = section.Lock(1000) ? 1 : -1;
        section.Unlock();
    });
    again.join();
    EXPECT_EQ(otherGotIt, 1);
}

TEST(CSingleLock, UnlocksAtScopeEndAndCountsNothingTwice) {
    CCriticalSection section;
    {
        // TRUE locks the section in the constructor.
        CSingleLock lock(&section, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        // CSingleLock tracks its own state, so a Lock while already locked does not add a second
        // count that one Unlock could not release.
        lock.Lock(); // already locked: no second count
        lock.Unlock();
        EXPECT_FALSE(lock.IsLocked());
        // Left locked on purpose: the other thread's successful timed Lock shows the destructor
        // released it.
        lock.Lock();
    }
    bool free = false;
    std::thread other([&] {
        free = section.Lock(100);
        if (free)
            section.Unlock();
    });
    other.join();
    EXPECT_TRUE(free);
}

} // namespace
