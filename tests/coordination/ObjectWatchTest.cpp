// ObjectWatchTest.cpp: the watch of the objects that are alive.
#include <krd/coordination/CGlobalObjectUeberwachung.h>
#include <krd/platform/base.h>

#include <gtest/gtest.h>

namespace {

// A plain CObject subclass that gives the test two distinct addresses, which it registers and
// removes by hand.
class Watched : public CObject {};

TEST(ObjectWatch, RegistrationsAreCountedPerObject) {
    CGlobalObjectUeberwachung& watch = GetGlobalObjectUeberwachung();
    // The accessor hands back one shared instance, so registrations outlive a test; each test
    // therefore removes every address it adds.
    EXPECT_EQ(&watch, &GetGlobalObjectUeberwachung());
    Watched first, second;
    EXPECT_FALSE(watch.IsCurrentConstructed(&first));
    watch.OnConstruction(&first);
    watch.OnConstruction(&first);
    watch.OnConstruction(&second);
    watch.OnDestruction(&first);
    // Registration is counted per address: two constructions need two destructions before the
    // object counts as gone.
    EXPECT_TRUE(watch.IsCurrentConstructed(&first)) << "registered twice, removed once";
    watch.OnDestruction(&first);
    EXPECT_FALSE(watch.IsCurrentConstructed(&first));
    EXPECT_TRUE(watch.IsCurrentConstructed(&second));
    watch.OnDestruction(&first); // not registered any more: nothing happens
    EXPECT_TRUE(watch.IsCurrentConstructed(&second));
    // Removing second leaves the shared watch as the test found it.
    watch.OnDestruction(&second);
}

TEST(ObjectWatch, NullIsRegisteredOnlyWhenItWasAdded) {
    CGlobalObjectUeberwachung& watch = GetGlobalObjectUeberwachung();
    // A null pointer is not rejected: it is counted like any other address.
    EXPECT_FALSE(watch.IsCurrentConstructed(nullptr));
    watch.OnConstruction(nullptr);
    EXPECT_TRUE(watch.IsCurrentConstructed(nullptr));
    watch.OnDestruction(nullptr);
    EXPECT_FALSE(watch.IsCurrentConstructed(nullptr));
}

} // namespace
