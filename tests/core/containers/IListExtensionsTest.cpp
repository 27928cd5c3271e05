/*
 * Exercises the list helpers on small int vectors: appending with and without repeats, conditional
 * random picks, shuffling, and a history list with a size limit. Lists are passed both by
 * reference and by pointer, the pointer form being how an absent list is expressed. The random
 * helpers draw from the one generator in host::Random, so those tests seed it first and compare
 * either results or the generator's next value.
 */
#include "core/containers/IListExtensions.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "host/Random.h"

using namespace Kestrel::Core::Runtime::Extensions;

namespace {

// keepAll is the result expected of AddRangeNoDuplicate and noDuplicate that of
// AddRangeNoDuplicate2, both starting from the same items.
struct AppendCase {
    std::vector<int> items;
    std::vector<int> added;
    std::vector<int> keepAll;
    std::vector<int> noDuplicate;
};

}  // namespace

TEST(IListExtensionsTest, AddRangeKeepsDuplicatesAndAddRange2SkipsThem) {
    // In the second row 3 is added twice to {1}: the second function yields {1, 3}, so it also
    // compares against what it has just appended.
    const AppendCase cases[] = {
        {{1, 2}, {2, 3}, {1, 2, 2, 3}, {1, 2, 3}},
        {{1}, {3, 3}, {1, 3, 3}, {1, 3}},
        {{}, {}, {}, {}},
        {{4}, {}, {4}, {4}},
    };
    for (const auto& c : cases) {
        auto all = c.items;
        AddRangeNoDuplicate(all, c.added);
        EXPECT_EQ(all, c.keepAll);
        auto unique = c.items;
        IListExtensions::AddRangeNoDuplicate2(unique, c.added);
        EXPECT_EQ(unique, c.noDuplicate);
    }
}

TEST(IListExtensionsTest, AddRangeOfAListOntoItselfDoublesIt) {
    std::vector<int> list{1, 2};
    // Source and target are the same vector here, so the append must cope with its source growing
    // and reallocating while it is read.
    AddRangeNoDuplicate(list, list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 1, 2}));
    // Every element is already present, so the list keeps its four elements.
    AddRangeNoDuplicate2(list, list);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 1, 2}));
}

TEST(IListExtensionsTest, AddRangeWithAnAbsentListThrowsNamingIt) {
    std::vector<int> list{1};
    const std::vector<int>* none = nullptr;
    std::vector<int>* noTarget = nullptr;
    EXPECT_THROW(AddRangeNoDuplicate(&list, none), std::invalid_argument);
    EXPECT_THROW(AddRangeNoDuplicate2(noTarget, &list), std::invalid_argument);
    try {
        AddRangeNoDuplicate2(&list, none);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("addedList"), std::string::npos);
    }
    // None of the failed calls has touched the list that was present.
    EXPECT_EQ(list, std::vector<int>{1});
}

TEST(IListExtensionsTest, GetRandomItemOnAnEmptyListNeverCallsTheCondition) {
    int calls = 0;
    auto condition = [&](int) {
        ++calls;
        return true;
    };
    const std::vector<int> empty;
    const std::vector<int>* none = nullptr;
    // With nothing to pick from, the result is int's default value, 0.
    EXPECT_EQ(GetRandomItemInList(empty, 5, condition), 0);
    EXPECT_EQ(GetRandomItemInList(none, 5, condition), 0);
    EXPECT_EQ(calls, 0);
}

TEST(IListExtensionsTest, GetRandomItemDrawsUntilTheConditionOrTheAttemptLimit) {
    const std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        int randomCountMax;
        bool (*condition)(int);
        int expectedCalls;  // -1: as many as it takes
    };
    // The limit is checked after a draw: a limit of 0 still calls the condition once, just as 1
    // does.
    const Case cases[] = {
        {0, [](int) { return false; }, 1},
        {1, [](int) { return false; }, 1},
        {4, [](int) { return false; }, 4},
        {1000, [](int v) { return v == 6; }, -1},
    };
    for (const auto& c : cases) {
        // A fixed seed makes the draws repeatable, so the last case finds its 6 within 1000
        // attempts on every run or on none.
        host::Random::InitState(11);
        int calls = 0;
        int last = 0;
        const int got = GetRandomItemInList(list, c.randomCountMax, [&](int v) {
            ++calls;
            last = v;
            return c.condition(v);
        });
        EXPECT_EQ(got, last) << "the last drawn item comes back, satisfied or not";
        if (c.expectedCalls >= 0) EXPECT_EQ(calls, c.expectedCalls) << c.randomCountMax;
        else EXPECT_EQ(got, 6);
    }
}

TEST(IListExtensionsTest, IsNullOrEmpty) {
    const std::vector<int> empty;
    const std::vector<int> one{1};
    const std::vector<int>* none = nullptr;
    EXPECT_TRUE(IsNullOrEmpty(none));
    EXPECT_TRUE(IsNullOrEmpty(empty));
    EXPECT_FALSE(IsNullOrEmpty(&one));
}

TEST(IListExtensionsTest, ShuffleOfFewerThanTwoDrawsNothing) {
    host::Random::InitState(3);
    // This is the first value after seeding with 3; seeing it again after both shuffles shows that
    // they consumed no draw.
    const int32_t expectedNext = host::Random::Range(0, 1000000);
    host::Random::InitState(3);
    std::vector<int> one{9};
    std::vector<int> none;
    Shuffle(one);
    Shuffle(none);
    EXPECT_EQ(one, std::vector<int>{9});
    EXPECT_EQ(host::Random::Range(0, 1000000), expectedNext);
}

TEST(IListExtensionsTest, ShuffleIsForwardFisherYatesOverTheSharedGenerator) {
    host::Random::InitState(42);
    std::vector<int> expected{0, 1, 2, 3, 4, 5};
    // Position i swaps with a partner from i to 5, the upper bound being exclusive. Six elements
    // take five draws, as the last has no partner left.
    for (int i = 0; i < 5; ++i) std::swap(expected[i], expected[host::Random::Range(i, 6)]);
    host::Random::InitState(42);
    std::vector<int> list{0, 1, 2, 3, 4, 5};
    Shuffle(list);
    EXPECT_EQ(list, expected);
}

TEST(IListExtensionsTest, AddValueToListKeepsABoundedHistory) {
    struct Case {
        std::vector<int> before;
        int maximum;
        bool isAddList;
        std::vector<int> after;
    };
    // A full list loses its front element before 4 goes on the end. An empty list with a maximum
    // of 0 has nothing to drop, yet still gains the 4.
    const Case cases[] = {
        {{1, 2, 3}, 3, true, {2, 3, 4}},
        {{1, 2, 3}, 3, false, {1, 2, 3}},
        {{1, 2}, 3, true, {1, 2, 4}},
        {{1, 2, 3, 5}, 3, true, {2, 3, 5, 4}},  // one element dropped per call
        {{}, 0, true, {4}},
    };
    for (const auto& c : cases) {
        auto list = c.before;
        AddValueToList(list, c.maximum, c.isAddList, 4);
        EXPECT_EQ(list, c.after);
    }
    AddValueToList(nullptr, 3, true, 4);  // nothing to write to, nothing happens
}
