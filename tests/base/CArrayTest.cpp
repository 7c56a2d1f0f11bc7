// CArrayTest.cpp: growth rule, checked indices, insertion and removal of the framework array.
#include <krd/platform/base.h>

#include <gtest/gtest.h>

#include "support/FrameworkExceptions.h"

#include <vector>

namespace {

// Reads the elements through operator[] and casts them to int, so the same helper works for
// CUIntArray and for CArray<int, int>.
template <class Array> std::vector<int> Values(const Array& array) {
    std::vector<int> values;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        values.push_back(static_cast<int>(array[i]));
    return values;
}

// Growth is size / 8, at least 4 and at most 1024: from 1 element the next Add gives 1 + 4 = 5; at
// 100 it gives 100 + 12 = 112; at 20000 an eighth is 2500, capped to 1024, giving 21024.
TEST(CArray, GrowsByAnEighthBetweenFourAnd1024) {
    CUIntArray array;
    array.Add(1);
    EXPECT_EQ(array.GetAllocatedSize(), 1) << "the first allocation holds just the new size";
    array.Add(2);
    EXPECT_EQ(array.GetAllocatedSize(), 5) << "small arrays grow by at least 4";
    array.SetSize(100);
    array.Add(0);
    EXPECT_EQ(array.GetAllocatedSize(), 112) << "100 / 8 = 12 more";
    array.SetSize(20000);
    array.Add(0);
    EXPECT_EQ(array.GetAllocatedSize(), 21024) << "at most 1024 more";

    CUIntArray fixedStep;
    // The second argument sets a fixed grow-by count, so the first Add allocates 10 places instead
    // of 1.
    fixedStep.SetSize(0, 10);
    fixedStep.Add(7);
    EXPECT_EQ(fixedStep.GetAllocatedSize(), 10) << "an explicit grow-by count is used";
    fixedStep.RemoveAll();
    EXPECT_EQ(fixedStep.GetAllocatedSize(), 0) << "RemoveAll frees the memory";
}

TEST(CArray, NewElementsAreZero) {
    CArray<int, int> array;
    array.SetSize(3);
    EXPECT_EQ(Values(array), (std::vector<int>{0, 0, 0}));
    // SetAtGrow at index 5 extends the size to 6 and fills indices 3 and 4 with zero.
    array.SetAtGrow(5, 9);
    EXPECT_EQ(Values(array), (std::vector<int>{0, 0, 0, 0, 0, 9}));
}

TEST(CArray, InsertAndRemoveKeepOrder) {
    CArray<int, int> array;
    for (int v : {1, 2, 3, 4})
        array.Add(v);
    array.InsertAt(1, 7, 2);
    EXPECT_EQ(Values(array), (std::vector<int>{1, 7, 7, 2, 3, 4}));
    // Inserting at 8 when the size is 6 pads indices 6 and 7 with zero before placing 5.
    array.InsertAt(8, 5);
    EXPECT_EQ(Values(array), (std::vector<int>{1, 7, 7, 2, 3, 4, 0, 0, 5}));
    array.RemoveAt(1, 2);
    EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 3, 4, 0, 0, 5}));
    // array[3] is 4; the inserted value is 4 even though that element moves one place while the
    // array shifts.
    array.InsertAt(0, array[3]); // an element of the array itself
    EXPECT_EQ(Values(array), (std::vector<int>{4, 1, 2, 3, 4, 0, 0, 5}));

    CArray<int, int> other;
    other.Add(8);
    other.Add(9);
    // The pointer form inserts all elements of the other array at the index, in their order.
    array.InsertAt(2, &other);
    EXPECT_EQ(Values(array), (std::vector<int>{4, 1, 8, 9, 2, 3, 4, 0, 0, 5}));
    // Append returns the index of the first appended element, 10, and the upper bound becomes 11
    // for the 12 elements.
    EXPECT_EQ(array.Append(other), 10);
    EXPECT_EQ(array.GetUpperBound(), 11);
    CArray<int, int> copy;
    copy.Copy(array);
    EXPECT_EQ(Values(copy), Values(array));
}

TEST(CArray, EveryIndexOutsideThrows) {
    CArray<int, int> array;
    array.Add(1);
    array.Add(2);
    const auto throwsInvalidArgument = [](auto&& operation) {
        return krd::test::ThrowsFrameworkException<CInvalidArgException>(operation);
    };
    EXPECT_TRUE(throwsInvalidArgument([&] { (void)array.GetAt(2); }));
    EXPECT_TRUE(throwsInvalidArgument([&] { (void)array.GetAt(-1); }));
    EXPECT_TRUE(throwsInvalidArgument([&] { array.SetAt(2, 0); }));
    EXPECT_TRUE(throwsInvalidArgument([&] { (void)array.ElementAt(5); }));
    // Index 1 is valid but removing 2 from there would run past the end, so the whole call is
    // rejected.
    EXPECT_TRUE(throwsInvalidArgument([&] { array.RemoveAt(1, 2); }));
    EXPECT_TRUE(throwsInvalidArgument([&] { array.RemoveAt(-1); }));
    EXPECT_TRUE(throwsInvalidArgument([&] { array.InsertAt(-1, 0); }));
    EXPECT_TRUE(throwsInvalidArgument([&] { array.SetSize(-1); }));
    EXPECT_TRUE(throwsInvalidArgument([&] { array.SetAtGrow(-1, 0); }));
    // Checks that none of the rejected calls above left a partial change behind.
    EXPECT_EQ(Values(array), (std::vector<int>{1, 2})) << "failed calls change nothing";
}

TEST(CStringArray, HoldsTextsInOrder) {
    CStringArray texts;
    texts.Add("eins");
    texts.Add(CString("zwei"));
    texts.InsertAt(0, "null");
    ASSERT_EQ(texts.GetSize(), 3);
    EXPECT_STREQ(texts[0], "null");
    EXPECT_STREQ(texts.GetAt(2), "zwei");
    texts.RemoveAt(0);
    EXPECT_STREQ(texts[0], "eins");
}

} // namespace
