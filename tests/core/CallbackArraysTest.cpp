// CallbackArraysTest.cpp: the owning array and the keyed action lists: order, keys, the
// snapshot during a run, exceptions, removal from inside a run, and several threads.
#include <krd/core.h>

#include <gtest/gtest.h>

#include "support/FrameworkExceptions.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Counts live instances through the shared counter, so the test can see which elements an array
// deleted.
struct Counted {
    explicit Counted(int* alive) : m_alive(alive) { ++*m_alive; }
    ~Counted() { --*m_alive; }
    int* m_alive;
};

TEST(CDTemplateArray, OwningArrayDeletesFromStartAndSkipsNulls) {
    int alive = 0;
    {
        // The constructor argument decides ownership: with 1 the array deletes the objects it
        // drops, with 0, as in the borrowed array below, it only holds them.
        CDTemplateArray<Counted> array(1);
        for (int i = 0; i < 4; ++i)
            array.Add(new Counted(&alive));
        // The null entry is stored and counted, but it is never deleted.
        array.Add(nullptr);
        // Clear(n) shrinks the array to its first n entries and deletes the objects from index n
        // on: of four objects and a null, objects 2 and 3 are deleted and the null is skipped,
        // leaving 2 alive and a size of 2.
        array.Clear(2);
        EXPECT_EQ(alive, 2);
        EXPECT_EQ(array.GetSize(), 2);
        array.Clear(7); // beyond the count: nothing happens
        EXPECT_EQ(array.GetSize(), 2);
    }
    EXPECT_EQ(alive, 0) << "the destructor deletes the rest";

    Counted kept(&alive);
    {
        CDTemplateArray<Counted> borrowed(0);
        borrowed.Add(&kept);
        // Clear(0) empties the array; since the array does not own, kept survives.
        borrowed.Clear(0);
        EXPECT_EQ(borrowed.GetSize(), 0);
    }
    EXPECT_EQ(alive, 1) << "a non-owning array deletes nothing";
}

TEST(CDTemplateArray, ReversesFindsAndVisits) {
    int values[5] = {0, 1, 2, 3, 4};
    CDTemplateArray<int> array(0);
    // AddIfNotExist compares pointers, not the values they point to.
    for (int& v : values)
        array.AddIfNotExist(&v);
    array.AddIfNotExist(&values[2]);
    EXPECT_EQ(array.GetSize(), 5) << "the same pointer is added once";
    array.Add(nullptr);
    // Five pointers and a trailing null reversed put the null at index 0 and &values[4] at index
    // 1.
    array.ArrayUmkehren();
    EXPECT_EQ(array.GetIndex(&values[4]), 1);
    EXPECT_EQ(array.GetIndex(nullptr), 0);
    EXPECT_EQ(array.GetIndex(&array), -1);
    std::vector<int> seen;
    // ForEach skips the null entry: the array holds six entries but five values are seen.
    array.ForEach([&](int* v) { seen.push_back(*v); });
    EXPECT_EQ(seen, (std::vector<int>{4, 3, 2, 1, 0}));
    // A negative count raises the framework's invalid-argument exception, unlike a count beyond
    // the size, which is ignored.
    EXPECT_TRUE(
        krd::test::ThrowsFrameworkException<CInvalidArgException>([&] { array.Clear(-1); }));
}

// Each action appends its name to m_log, so the string Run returns spells the order in which the
// list called the actions.
class ActionList : public ::testing::Test {
protected:
    void
    Add(const std::string& name,
        T_OnNotify_FunctionHelperArray_AddAction_Position position = AddAction_Position_AmEnde) {
        m_list.AddAction([this, name] { m_log += name; }, KeyOf(name), position);
    }
    // The first letter of a name picks one of the 26 chars of m_keys; only the address is used, so
    // names with different first letters get distinct keys.
    void* KeyOf(const std::string& name) { return &m_keys[name[0] - 'A']; }
    std::string Run() {
        m_log.clear();
        m_list.Execute();
        return m_log;
    }

    COnNotify_FunctionArray m_list;
    std::string m_log;
    char m_keys[26] = {};
};

TEST_F(ActionList, PositionsKeysAndRemovalShapeTheRunOrder) {
    Add("A");
    Add("B");
    // AmAnfang puts N ahead of the A and B added earlier.
    Add("N", AddAction_Position_AmAnfang);
    EXPECT_EQ(Run(), "NAB");
    Add("E", AddAction_Position_AmEnde);
    EXPECT_EQ(Run(), "NABE");
    // A second AddAction under an existing key is ignored, even with another position and another
    // function.
    m_list.AddAction([this] { m_log += "duplicate"; }, KeyOf("A"), AddAction_Position_AmAnfang);
    EXPECT_EQ(Run(), "NABE") << "the first registration under a key stays";
    m_list.RemoveAction(KeyOf("A"));
    m_list.RemoveAction(KeyOf("Z")); // unknown: ignored
    EXPECT_EQ(Run(), "NBE");
    // An empty std::function can be registered under a key without making Execute fail.
    m_list.AddAction(std::function<void()>(), KeyOf("X"));
    EXPECT_EQ(Run(), "NBE") << "an empty function is skipped";
    m_list.ClearArray();
    EXPECT_EQ(Run(), "");
    Add("A", AddAction_Position_AmAnfang);
    EXPECT_EQ(Run(), "A") << "on an empty list both positions append";
}

TEST_F(ActionList, ActionAddedDuringARunRunsFromTheNextRun) {
    m_list.AddAction(
        [this] {
            m_log += "A";
            Add("B");
        },
        KeyOf("A"));
    // The run calls the actions it held when it started, so B, added by A, is called only from the
    // next run on.
    EXPECT_EQ(Run(), "A");
    EXPECT_EQ(Run(), "AB");
}

TEST_F(ActionList, ExceptionLeavesTheRunAndReleasesTheLock) {
    Add("A");
    // The exception passes out of Execute to the caller.
    m_list.AddAction([] { throw std::runtime_error("kaputt"); }, KeyOf("T"));
    Add("C");
    EXPECT_THROW(Run(), std::runtime_error);
    EXPECT_EQ(m_log, "A") << "the actions after the throwing one are not called";
    std::atomic<bool> added{false};
    // AddAction from another thread would block if Execute had kept its lock after the throw, and
    // join would then hang instead of failing.
    std::thread other([&] {
        m_list.AddAction([] {}, KeyOf("O"));
        added = true;
    });
    other.join();
    EXPECT_TRUE(added) << "another thread gets the lock after the exception";
}

TEST_F(ActionList, RemovalFromInsideARunIsSafeAndTakesEffectAtOnce) {
    m_list.AddAction(
        [this] {
            m_log += "A";
            // Removal acts on the running list at once: C is skipped in this run even though the
            // run started with it.
            m_list.RemoveAction(KeyOf("A")); // removes itself while it runs
            m_list.RemoveAction(KeyOf("C")); // and a later one of the same run
        },
        KeyOf("A"));
    Add("B");
    Add("C");
    // A removed itself and C during its own call, so only B runs after it.
    EXPECT_EQ(Run(), "AB");
    EXPECT_EQ(Run(), "B");
    m_list.AddAction(
        [this] {
            m_log += "K";
            // K runs first and empties the list, so nothing else runs in this run or the next.
            m_list.ClearArray();
        },
        KeyOf("K"), AddAction_Position_AmAnfang);
    EXPECT_EQ(Run(), "K");
    EXPECT_EQ(Run(), "");
}

TEST(COnPreTranslateMessage_FunctionArray, ResultIsTrueWhenAnyActionSaysSoAndAllRun) {
    COnPreTranslateMessage_FunctionArray list;
    MSG message{};
    // Execute combines the results of all actions into TRUE or FALSE; with no actions it is FALSE.
    EXPECT_EQ(list.Execute(&message), FALSE) << "an empty list returns FALSE";
    int calls = 0;
    int keys[3];
    list.AddAction(
        [&](MSG*) {
            ++calls;
            return 5;
        },
        &keys[0]);
    EXPECT_EQ(list.Execute(&message), TRUE) << "5 becomes TRUE (1)";
    list.AddAction(
        [&](MSG* m) {
            ++calls;
            // Answers TRUE only for the message value set below, so this action decides the result
            // once the first one is removed.
            return m->message == 0x100 ? 1 : 0;
        },
        &keys[1]);
    list.AddAction(
        [&](MSG*) {
            ++calls;
            return 0;
        },
        &keys[2]);
    calls = 0;
    EXPECT_EQ(list.Execute(&message), TRUE);
    EXPECT_EQ(calls, 3) << "the run goes on after an action returned TRUE";
    list.RemoveAction(&keys[0]);
    // The always-TRUE action is gone and the message is still zero, so both remaining actions
    // return 0.
    EXPECT_EQ(list.Execute(&message), FALSE);
    message.message = 0x100;
    EXPECT_EQ(list.Execute(&message), TRUE) << "the actions see the message";
}

TEST(GetInitInstance_FunctionArray, IsOneListForTheWholeProcess) {
    // Each thread stores the address it got; equal addresses show that concurrent first calls
    // share a single list.
    COnNotify_FunctionArray* seen[2] = {};
    std::thread a([&] { seen[0] = &GetInitInstance_FunctionArray(); });
    std::thread b([&] { seen[1] = &GetInitInstance_FunctionArray(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], &GetInitInstance_FunctionArray());
    int ran = 0;
    GetInitInstance_FunctionArray().AddAction([&] { ++ran; }, &ran);
    GetInitInstance_FunctionArray().Execute();
    // The action captures the local ran, so it must leave the process-wide list before the test
    // returns.
    GetInitInstance_FunctionArray().RemoveAction(&ran);
    EXPECT_EQ(ran, 1);
}

TEST(CallbackArraysThreads, AddRemoveAndRunFromSeveralThreadsTogether) {
    COnNotify_FunctionArray list;
    std::atomic<int> runningNow{0};
    std::atomic<bool> overlapped{false};
    std::atomic<long> calls{0};
    constexpr int kThreads = 4;
    constexpr int kRounds = 400;
    // Static storage gives every thread and round a distinct key address: 4 × 400 = 1600 keys.
    static char keys[kThreads][kRounds];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each round adds an action under a fresh key, at the start on odd rounds and at the end
        // on even ones, runs the list, and removes the action on every third round.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                list.AddAction(
                    [&] {
                        // A value above zero on entry means another Execute is calling actions at
                        // the same time.
                        if (runningNow.fetch_add(1) != 0)
                            overlapped = true;
                        ++calls;
                        runningNow.fetch_sub(1);
                    },
                    &keys[t][i], i % 2 ? AddAction_Position_AmAnfang : AddAction_Position_AmEnde);
                list.Execute();
                if (i % 3 == 0)
                    list.RemoveAction(&keys[t][i]);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(overlapped) << "runs of one list never overlap";
    // Each thread removes rounds 0, 3, …, 399, which is (400 + 2) / 3 = 134 of its 400 actions,
    // and keeps 266; four threads leave 1064.
    EXPECT_EQ(list.GetSize(), kThreads * (kRounds - (kRounds + 2) / 3));
    EXPECT_GT(calls.load(), 0);
    calls = 0;
    list.Execute();
    EXPECT_EQ(calls.load(), list.GetSize()) << "every surviving action runs once";
}

} // namespace
