/*
 * Checks how weights become running totals and how a random draw below the final total selects a
 * value. Entries are added through AddOrUpdateValue and their totals read back through
 * ElementList, while GetRandom is tested by seeding the shared generator so that its draw is known
 * beforehand. The remaining tests fix what happens when nothing can be chosen, how many draws a
 * pick consumes, and when the constructor's second argument reseeds the generator.
 */
#include "core/containers/WeightedRandomizer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/DrawCount.h"
#include "host/Random.h"

using Kestrel::Core::Runtime::WeightedRandomization::WeightedRandomizer;

namespace {

// Collects the running totals in list order.
std::vector<float> Adjusted(const WeightedRandomizer<std::string>& r) {
    std::vector<float> out;
    for (const auto& c : r.ElementList()) out.push_back(c.AdjustedWeight);
    return out;
}

// Finds seeds whose next draw in [0, total) is each r, then checks which value GetRandom gives for it.
std::map<int, std::string> ValueForEachDraw(const WeightedRandomizer<std::string>& r, int total) {
    std::map<int, std::string> got;
    // The search stops once every draw from 0 to total - 1 has turned up; if the seeds run out
    // first, the map stays short and the caller's comparison fails.
    for (uint64_t seed = 1; seed < 500 && static_cast<int>(got.size()) < total; ++seed) {
        host::Random::InitState(seed);
        const int draw = host::Random::Range(0, total);
        // Seeding again makes GetRandom see the same draw that was just recorded as the key.
        host::Random::InitState(seed);
        got[draw] = r.GetRandom();
    }
    return got;
}

}  // namespace

TEST(WeightedRandomizerTest, RunningTotalsMapEachDrawToItsValue) {
    WeightedRandomizer<std::string> r(3, 0);
    r.AddOrUpdateValue("a", 1);
    r.AddOrUpdateValue("zero", 0);
    r.AddOrUpdateValue("c", 3);
    // A weight of 0 repeats the total before it, leaving no draw of its own: draw 0 is below 1 and
    // gives "a", draw 1 is not below either 1 and falls to "c".
    EXPECT_EQ(Adjusted(r), (std::vector<float>{1, 1, 4}));
    const std::map<int, std::string> expected{{0, "a"}, {1, "c"}, {2, "c"}, {3, "c"}};
    EXPECT_EQ(ValueForEachDraw(r, 4), expected);
}

TEST(WeightedRandomizerTest, UpdatingAWeightKeepsThePositionAndRecomputesEveryTotal) {
    WeightedRandomizer<std::string> r(3, 0);
    r.AddOrUpdateValue("a", 1);
    r.AddOrUpdateValue("b", 2);
    r.AddOrUpdateValue("c", 3);
    r.AddOrUpdateValue("a", 5);
    ASSERT_EQ(r.ElementList().size(), 3u);
    EXPECT_EQ(r.ElementList()[0].Value, "a");
    EXPECT_EQ(r.GetWeight("a"), 5);
    EXPECT_EQ(r.GetWeight("missing"), 0);
    // The new 5 shifts the later totals too: 5, 5 + 2 = 7, 7 + 3 = 10.
    EXPECT_EQ(Adjusted(r), (std::vector<float>{5, 7, 10}));
}

TEST(WeightedRandomizerTest, NothingToChooseGivesTheDefaultValue) {
    WeightedRandomizer<std::string> empty(0, 0);
    EXPECT_EQ(empty.GetRandom(), "");

    WeightedRandomizer<std::string> zeros(2, 0);
    zeros.AddOrUpdateValue("a", 0);
    zeros.AddOrUpdateValue("b", 0);
    EXPECT_EQ(zeros.GetRandom(), "");

    WeightedRandomizer<std::string> cleared(1, 0);
    cleared.AddOrUpdateValue("a", 4);
    cleared.ClearElementList();
    EXPECT_EQ(cleared.GetRandom(), "");
    EXPECT_EQ(cleared.GetWeight("a"), 0);
}

// The shared sequence is what seeded runs replay: GetRandom draws once whatever the list holds, a
// cleared list (its stale total) and an empty one included.
TEST(WeightedRandomizerTest, GetRandomDrawsOnceWhateverTheListHolds) {
    WeightedRandomizer<std::string> filled(2, 0);
    filled.AddOrUpdateValue("a", 3);
    WeightedRandomizer<std::string> cleared(2, 0);
    cleared.AddOrUpdateValue("a", 3);
    cleared.ClearElementList();
    WeightedRandomizer<std::string> empty(2, 0);
    WeightedRandomizer<std::string> zeros(2, 0);
    zeros.AddOrUpdateValue("a", 0);
    for (auto* r : {&filled, &cleared, &empty, &zeros})
        EXPECT_EQ(core_test::DrawsMadeBy([&] { r->GetRandom(); }), 1) << r->ElementList().size();
}

TEST(WeightedRandomizerTest, ANonZeroSeedReseedsTheSharedGenerator) {
    host::Random::InitState(77);
    const int expected = host::Random::Range(0, 1 << 30);
    // Moving the generator to another seed first means the expected value can only come from the
    // constructor's own reseeding with 77.
    host::Random::InitState(5);
    WeightedRandomizer<int> seeded(1, 77);
    EXPECT_EQ(host::Random::Range(0, 1 << 30), expected);

    host::Random::InitState(77);
    WeightedRandomizer<int> unseeded(1, 0);
    EXPECT_EQ(host::Random::Range(0, 1 << 30), expected) << "a seed of 0 leaves the generator alone";
}
