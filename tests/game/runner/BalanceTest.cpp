// The balance tool: the modelled player's hand, the skill presets, and the tool's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/runner/Balance.h"
#include "game/runner/HeadlessRunner.h"
#include "game/runner/PlayerModel.h"

namespace {

using Kind = PlayerHand::Finger::Kind;

PlayerModel Model(double reaction, float aim, float swipe, double change, float taps) {
    PlayerModel m;
    m.Name = "test";
    m.ReactionDelay = reaction;
    m.AimErrorPixels = aim;
    m.SwipeSpeed = swipe;
    m.WeaponChangeDelay = change;
    m.TapsPerSecond = taps;
    return m;
}

float Distance(host::Vec2 a, host::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::string TempFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path) << text;
    return path.string();
}

}  // namespace

TEST(PlayerHandTest, ActsOnWhatItSawAReactionTimeAgo) {
    PlayerHand hand(Model(0.5, 0, 0, 0, 0), 1);
    const double dt = 0.1;
    // A target at (100, 100) from t = 0; at t = 0.3 it has moved to (300, 100).
    int32_t firstPress = -1;
    host::Vec2 pressedAt{0.0f};
    for (int32_t i = 0; i <= 10; ++i) {
        const double t = i * dt;
        hand.See(t, {7, t < 0.3 - 1e-9 ? host::Vec2{100, 100} : host::Vec2{300, 100}, false});
        const auto f = hand.Act(t, firstPress >= 0, pressedAt);
        if (f.kind == Kind::Press && firstPress < 0) {
            firstPress = i;
            pressedAt = f.at;
        }
    }
    EXPECT_EQ(firstPress, 5);  // not before half a second
    EXPECT_EQ(pressedAt, (host::Vec2{100, 100}));  // where the target was when it was seen
    // And the target going away is noticed as late: the finger stays down for the reaction time.
    hand.See(1.1, {});
    EXPECT_NE(hand.Act(1.1, true, pressedAt).kind, Kind::Lift);
    hand.See(1.6, {});
    EXPECT_EQ(hand.Act(1.6, true, pressedAt).kind, Kind::Lift);
}

TEST(PlayerHandTest, TapsNoFasterThanItsRateAndRetapsForEachNewFirearmTarget) {
    PlayerHand hand(Model(0, 0, 0, 0, 2), 1);  // two taps a second
    std::vector<double> presses;
    bool down = false;
    host::Vec2 at{0.0f};
    // A new target every frame: a firearm lifts and taps again for each, at most twice a second.
    for (int32_t i = 0; i < 60; ++i) {
        const double t = i / 60.0;
        hand.See(t, {i, {static_cast<float>(i), 0.0f}, false});
        const auto f = hand.Act(t, down, at);
        if (f.kind == Kind::Press) presses.push_back(t), down = true, at = f.at;
        if (f.kind == Kind::Lift) down = false;
    }
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_NEAR(presses[1] - presses[0], 0.5, 1e-6);
}

TEST(PlayerHandTest, DragsAtItsSwipeSpeedAndLandsWithinItsAimError) {
    PlayerHand hand(Model(0, 20, 600, 0, 0), 9);
    hand.See(0, {1, {0, 0}, true});
    const auto press = hand.Act(0, false, {});
    ASSERT_EQ(press.kind, Kind::Press);
    EXPECT_LE(Distance(press.at, {0, 0}), 20.0f);
    // The same target far away: a knife drags to it, 10 pixels a frame at 600 pixels a second.
    hand.See(1.0 / 60, {1, {1000, 0}, true});
    const auto move = hand.Act(1.0 / 60, true, press.at);
    ASSERT_EQ(move.kind, Kind::Move);
    EXPECT_NEAR(Distance(move.at, press.at), 10.0f, 1e-3f);

    // Offsets spread over the disc of the aim error, never past it.
    float most = 0;
    for (int64_t target = 2; target < 200; ++target) {
        PlayerHand h(Model(0, 20, 0, 0, 0), static_cast<uint64_t>(target));
        h.See(0, {target, {500, 500}, false});
        most = std::max(most, Distance(h.Act(0, false, {}).at, {500, 500}));
    }
    EXPECT_LE(most, 20.0f);
    EXPECT_GT(most, 15.0f);
}

TEST(PlayerModelTest, TheShippedPresetsLoadAndBadOnesAreNamed) {
    std::string error;
    const auto shipped = LoadPlayerModels(std::string(GK_DATA_DIR) + "/skills.json", error);
    ASSERT_EQ(shipped.size(), 3u) << error;
    EXPECT_EQ(shipped[0].Name, "novice");
    EXPECT_EQ(shipped[2].Name, "expert");
    EXPECT_GT(shipped[0].ReactionDelay, shipped[2].ReactionDelay);
    EXPECT_GT(shipped[0].AimErrorPixels, shipped[2].AimErrorPixels);

    const std::string good =
        R"("ReactionDelay": 0.2, "AimErrorPixels": 5, "SwipeSpeed": 100, "WeaponChangeDelay": 1, "TapsPerSecond": 3)";
    struct Case {
        std::string text, says;
    } cases[] = {
        {"{", "skills_bad.json"},
        {R"({"Skills": []})", "Skills must be a list"},
        {R"({"Skills": [{"Name": "", )" + good + "}]}", "Skills[0].Name is missing"},
        {R"({"Skills": [{"Name": "a", "ReactionDelay": -1, "AimErrorPixels": 5, "SwipeSpeed": 100, "WeaponChangeDelay": 1, "TapsPerSecond": 3}]})",
         "Skills[0].ReactionDelay must be a number from 0"},
        {R"({"Skills": [{"Name": "a", )" + good + R"(}, {"Name": "b", "ReactionDelay": 0.2}]})",
         "Skills[1].AimErrorPixels is missing"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_TRUE(LoadPlayerModels(TempFile("skills_bad.json", c.text), error).empty()) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " gave: " << error;
    }
}

namespace {

struct BalanceOutput {
    int code = -1;
    std::string table, log, svg;
};

BalanceOutput Balance(const std::string& seed, const std::string& jobs, const std::string& svgName,
                      const std::string& wave = "1") {
    const auto svg = std::filesystem::temp_directory_path() / svgName;
    std::filesystem::remove(svg);
    std::ostringstream out, err;
    BalanceOutput r;
    std::vector<std::string> args{"--headless", "--balance", "--level", "1", "--runs", "2", "--seed", seed,
                                  "--jobs", jobs, "--balance-svg", svg.string()};
    if (!wave.empty()) args.insert(args.end(), {"--wave", wave});
    r.code = HeadlessRunner::Main(args, out, err);
    r.table = out.str();
    r.log = err.str();
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    r.svg = text.str();
    return r;
}

}  // namespace

TEST(BalanceTest, TheSameSeedGivesTheSameTableWhateverTheNumberOfWorkers) {
    const BalanceOutput one = Balance("5", "1", "gk_balance_1.svg");
    ASSERT_EQ(one.code, 0) << one.log;
    const BalanceOutput three = Balance("5", "3", "gk_balance_3.svg");
    ASSERT_EQ(three.code, 0) << three.log;
    EXPECT_EQ(one.table, three.table);
    EXPECT_EQ(one.svg, three.svg);
    // The seed is what the table depends on: another one plays other games.
    const BalanceOutput other = Balance("6", "3", "gk_balance_6.svg");
    ASSERT_EQ(other.code, 0) << other.log;
    EXPECT_NE(other.table, one.table);
    // One row per skill for level 1's first wave, two runs each, and progress on the log.
    for (const char* skill : {"| 1 | novice | 2 |", "| 1 | regular | 2 |", "| 1 | expert | 2 |"})
        EXPECT_NE(one.table.find(skill), std::string::npos) << one.table;
    EXPECT_NE(one.log.find("6 of 6 runs played"), std::string::npos) << one.log;
    EXPECT_NE(three.log.find("on 3 workers"), std::string::npos) << three.log;
    // The chart: a line per skill, named in its legend.
    size_t lines = 0;
    for (size_t at = one.svg.find("<polyline"); at != std::string::npos; at = one.svg.find("<polyline", at + 1)) ++lines;
    EXPECT_EQ(lines, 3u);
    EXPECT_NE(one.svg.find(">expert</text>"), std::string::npos);
}

TEST(BalanceTest, EachRunHasItsOwnSeed) {
    const BalanceJob a{0, 0, 0, 0};
    std::vector<uint64_t> seeds;
    for (BalanceJob j : {a, BalanceJob{1, 0, 0, 0}, BalanceJob{0, 1, 0, 0}, BalanceJob{0, 0, 1, 0}, BalanceJob{0, 0, 0, 1}})
        seeds.push_back(BalanceSeed(1, j));
    seeds.push_back(BalanceSeed(2, a));
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(std::unique(seeds.begin(), seeds.end()), seeds.end());
    EXPECT_EQ(BalanceSeed(1, a), BalanceSeed(1, a));
}

TEST(BalanceTest, BadBalanceOptionsAndPresetsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string says;
    } cases[] = {
        {{"--runs", "0"}, 2, "--runs needs a number from 1"},
        {{"--jobs", "x"}, 2, "--jobs needs a number from 0"},
        {{"--level", "99"}, 2, "--level 99 is past the last level"},
        {{"--skills", "/nonexistent/skills.json"}, 1, "/nonexistent/skills.json"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--balance"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        EXPECT_EQ(HeadlessRunner::Main(args, out, err), c.code) << c.args[0];
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
}

TEST(BalanceTest, PlayersBuyLevelsBetweenWavesAndTheTableStaysTheSameWhateverTheWorkers) {
    // All of level 1: each skill's two players carry their purse and levels from wave to wave.
    const BalanceOutput one = Balance("5", "1", "gk_balance_up_1.svg", "");
    ASSERT_EQ(one.code, 0) << one.log;
    const BalanceOutput four = Balance("5", "4", "gk_balance_up_4.svg", "");
    ASSERT_EQ(four.code, 0) << four.log;
    EXPECT_EQ(one.table, four.table);
    // Every player starts at the designers' levels, and by the last wave some have bought more.
    EXPECT_NE(one.table.find("| 1 | expert | 2 | 100 |"), std::string::npos) << one.table;
    const auto last = one.table.find("| 5 | expert |");
    ASSERT_NE(last, std::string::npos) << one.table;
    const std::string row = one.table.substr(last, one.table.find('\n', last) - last);
    EXPECT_EQ(row.find("| 1.0 / 1.0 / 1.0 / 1.0 |"), std::string::npos) << row;
}

TEST(BalanceTest, TheBuyRuleRaisesTheMostUsedWeaponWhileThePurseAffordsIt) {
    WeaponData table;
    for (WeaponType w : {WeaponType::Army_Knife, WeaponType::Colt, WeaponType::M134, WeaponType::Mini_Flamegun})
        table.Weapon[w].WeaponIndis = {WeaponIndi{w, 1, 0, 10, 0.1f}, WeaponIndi{w, 2, 0, 20, 0.1f},
                                       WeaponIndi{w, 3, 0, 30, 0.1f}};
    UpgradeData prices;
    prices.Prices[WeaponType::Colt] = {50, 100};
    prices.Prices[WeaponType::M134] = {100, 200, 400};  // level 4 is not in the table
    PlayerProfile p;
    p.WeaponProfiles = {{WeaponType::Army_Knife, 1, 1}, {WeaponType::Colt, 1, 30}, {WeaponType::M134, 1, 120},
                        {WeaponType::Mini_Flamegun, 1, 60}};
    // Kills so far, knife / pistol / minigun / flame. The knife has no price, so the minigun is
    // the most used weapon for sale; short of its price the player saves rather than buy the pistol.
    p.Earn(90);
    EXPECT_EQ(BuyUpgradesByRule(p, prices, table, {9, 1, 5, 0}), 0);
    EXPECT_EQ(p.Coins, 90);
    p.Earn(220);  // 310: level 2 for 100, level 3 for 200
    EXPECT_EQ(BuyUpgradesByRule(p, prices, table, {9, 1, 5, 0}), 2);
    EXPECT_EQ(p.WeaponProfiles[2].Level, 3);
    EXPECT_EQ(p.Coins, 10);
    // The minigun's next level is not in the table: the pistol, used next most, gets the coins.
    p.Earn(200);
    EXPECT_EQ(BuyUpgradesByRule(p, prices, table, {9, 1, 5, 0}), 2);
    EXPECT_EQ(p.WeaponProfiles[1].Level, 3);
    EXPECT_EQ(p.WeaponProfiles[2].Level, 3);
    EXPECT_EQ(p.Coins, 60);
}
