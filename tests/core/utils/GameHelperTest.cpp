/*
 * Tests free-standing helpers: lists stored as JSON, in-place shuffles, joining name parts,
 * mapping between ranges and trimming a suffix. The shuffle tests lean on the global random
 * generator. They seed it, replay the expected draws and compare its state afterwards, because a
 * different number of draws would change what later users of the generator receive.
 */
#include "core/utils/GameHelper.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/DrawCount.h"
#include "host/Log.h"
#include "host/Random.h"

using namespace Kestrel::Core::Runtime::Utils;

namespace {

struct Reward {
    std::string Name;
    int32_t Amount = 0;
    // Lets the round-trip checks compare whole lists member by member.
    bool operator==(const Reward&) const = default;
};
// The JSON library finds this pair through argument-dependent lookup, so both functions must stay
// in the namespace of Reward.
void to_json(host::JsonValue& j, const Reward& r) { j = {{"Name", r.Name}, {"Amount", r.Amount}}; }
void from_json(const host::JsonValue& j, Reward& r) {
    j.at("Name").get_to(r.Name);
    j.at("Amount").get_to(r.Amount);
}

TEST(GameHelperJson, ListsRoundTripInsideAnItemsObject) {
    EXPECT_EQ(GameHelper::ToJson(std::vector<int>{}), R"({"Items":[]})");
    const std::vector<Reward> rewards{{"coin", 5}, {"gem", 1}};
    const std::string json = GameHelper::ToJson(rewards);
    EXPECT_EQ(json, R"({"Items":[{"Name":"coin","Amount":5},{"Name":"gem","Amount":1}]})");
    EXPECT_EQ(GameHelper::FromJson<Reward>(json), rewards);
    const std::string pretty = GameHelper::ToJson(rewards, true);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    EXPECT_EQ(GameHelper::FromJson<Reward>(pretty), rewards);
}

TEST(GameHelperJson, EmptyMissingAndBrokenText) {
    host::LogCapture log;
    // Empty text, a missing list and a null list all count as no data: the result is empty and
    // nothing is logged.
    EXPECT_TRUE(GameHelper::FromJson<int>("").empty());
    EXPECT_TRUE(GameHelper::FromJson<int>("{}").empty());
    EXPECT_TRUE(GameHelper::FromJson<int>(R"({"Items":null})").empty());
    EXPECT_TRUE(log.Lines().empty());

    // Cut-off text, a bare array and an element of the wrong type are real errors. Each gives an
    // empty list and exactly one logged error.
    EXPECT_TRUE(GameHelper::FromJson<int>("{\"Items\":[1,").empty());
    EXPECT_TRUE(GameHelper::FromJson<int>("[1,2]").empty());
    EXPECT_TRUE(GameHelper::FromJson<int>(R"({"Items":["x"]})").empty());
    ASSERT_EQ(log.Count(host::LogLevel::Error), 3u);
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.rfind("GameHelper.FromJson: ", 0), 0u) << line.text;
}

TEST(GameHelperShuffle, SwapsEachPositionWithADrawAndConsumesOneDrawMore) {
    // Replays the draws the shuffle should make and compares the result and the generator's state.
    std::vector<int> expected{0, 1, 2, 3, 4};
    host::Random::InitState(42);
    // Each position is swapped with a draw from the whole list, 0 to 4, and not just from the part
    // still ahead, so the replay must use the same range.
    for (size_t i = 0; i < expected.size(); ++i) std::swap(expected[i], expected[host::Random::Range(0, 5)]);
    // The result is unused, but the draw moves the generator on by one. Without it the two
    // sequences would be a step apart.
    host::Random::Range(0, 5);
    // The next draw serves as a fingerprint of the generator's state.
    const int32_t nextAfterReplay = host::Random::Range(0, 1000000);

    std::vector<int> list{0, 1, 2, 3, 4};
    host::Random::InitState(42);
    std::vector<int>& same = GameHelper::MixElementList(list);
    EXPECT_EQ(&same, &list);
    EXPECT_EQ(list, expected);
    EXPECT_EQ(host::Random::Range(0, 1000000), nextAfterReplay);

    std::vector<std::string> empty;
    EXPECT_TRUE(GameHelper::MixStringList(empty).empty());
}

TEST(GameHelperShuffle, AListOfNElementsTakesNPlusOneDrawsAnEmptyOneIncluded) {
    for (size_t n : {0u, 1u, 2u, 7u}) {
        // Equal elements are enough, since only the number of draws matters: a list of 2 takes 3,
        // and an empty one still takes 1.
        std::vector<int> list(n, 3);
        EXPECT_EQ(core_test::DrawsMadeBy([&] { GameHelper::MixElementList(list); }), static_cast<int>(n) + 1) << n;
        std::vector<std::string> names(n, "x");
        EXPECT_EQ(core_test::DrawsMadeBy([&] { GameHelper::MixStringList(names); }), static_cast<int>(n) + 1) << n;
    }
}

TEST(GameHelperShuffle, MixTwoListStringPairsEveryPrefixWithASuffix) {
    host::Random::InitState(7);
    std::vector<std::string> prefix{"Brave", "Swift", "Grim"};
    std::vector<std::string> suffixes{"Wolf", "Bat", "Knight", "Spare"};
    const auto names = GameHelper::MixTwoListString(prefix, suffixes);
    ASSERT_EQ(names.size(), 3u);
    // Compared with the lists as they stand after the call, because shuffling may have reordered
    // them. The fourth suffix in that order goes unused.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], prefix[i] + " " + suffixes[i]);
    // The order depends on the seed, so sorting first checks only that no prefix was lost or
    // repeated.
    std::sort(prefix.begin(), prefix.end());
    EXPECT_EQ(prefix, (std::vector<std::string>{"Brave", "Grim", "Swift"}));

    host::LogCapture log;
    std::vector<std::string> few{"Wolf"};
    // A failing call must leave the list as it was, so the shortage has to be noticed before any
    // shuffling.
    const std::vector<std::string> before = prefix;
    EXPECT_TRUE(GameHelper::MixTwoListString(prefix, few).empty());
    EXPECT_EQ(prefix, before);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "GameHelper.MixTwoListString: 3 prefixes but only 1 suffixes"));
}

TEST(GameHelperMisc, RemapExtrapolatesAndTrimEndCutsOnlyASuffix) {
    EXPECT_FLOAT_EQ(GameHelper::Remap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(GameHelper::Remap(-5, 0, 10, 100, 200), 50);
    // 15 lies at 1.5 times the input range, and the output range runs downwards: 200 - 1.5 * 100 =
    // 50.
    EXPECT_FLOAT_EQ(GameHelper::Remap(15, 0, 10, 200, 100), 50);

    EXPECT_EQ(GameHelper::TrimEnd("level_clone_clone", "_clone"), "level_clone");
    EXPECT_EQ(GameHelper::TrimEnd("a_clone_b", "_clone"), "a_clone_b");
    // The suffix is cut once, from the end only, so one "a" remains.
    EXPECT_EQ(GameHelper::TrimEnd("aaa", "aa"), "a");
    EXPECT_EQ(GameHelper::TrimEnd("name", ""), "name");
    EXPECT_EQ(GameHelper::TrimEnd("x", "longer"), "x");
}

}  // namespace
