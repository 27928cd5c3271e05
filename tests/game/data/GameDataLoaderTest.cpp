/*
 * Tests loading of the game data tables in three ways: a small valid set must survive a round
 * trip, the real data must load and meet some content rules, and damaged sets must be refused with
 * the right file and field named. ValidSet builds the good data and WriteSet puts it into a
 * scratch folder. Each reject case then damages one file of that set and looks for its expected
 * problem in the list that Load fills. The last test covers LoadOrLog, which reports the problems
 * to the log instead of returning them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

#include "DataDirFixture.h"
#include "game/data/EnumText.h"
#include "game/data/GameDataLoader.h"
#include "host/Log.h"

namespace {

using host::JsonValue;

// Hp is the one stat that grows with level, 10 at level 1 and 20 at level 2, so rows of different
// levels differ in more than their Level field.
MonsterIndie Stats(MonsterType type, int level) {
    MonsterIndie m;
    m.MonsterType = type;
    m.Level = level;
    m.Hp = 10 * level;
    m.Speed = 1.5f;
    m.Range = 1;
    m.Damage = 4;
    m.AttackType = AttackType::meele;
    m.AttackSpeed = 0.5f;
    m.Gold = 2;
    return m;
}

// Two levels: level 1 (Zombie then Bat), level 2 (Zombie at stats level 2); three lanes.
GameDataSet ValidSet() {
    GameDataSet d;
    // MaxEnemy has to equal the sum of the wave's EnemyCount values: 2 + 1 = 3 in the first wave
    // and 3 in the second. No row holds more monsters than there are lanes, and the wave's Level
    // picks the monster stats, so level 2 needs a second Zombie row below. The reject cases use
    // indices and numbers from this set, so a change here has to be carried over to them.
    d.LevelData.Level = {
        LevelInfor{{WaveInfor{1, 1, 3, 50,
                              {{MonsterType::Zombie, 1, 0.0f, 0, 2, BonusType::None},
                               {MonsterType::Bat, 1, 1.5f, 0, 1, BonusType::Gas}}}}},
        LevelInfor{{WaveInfor{2, 1, 3, 60, {{MonsterType::Zombie, 2, 0.0f, 0, 3, BonusType::None}}}}}};
    // Only the types that the waves use get a group, with levels counting up from 1.
    // MonsterTypeMissing depends on Frankenstein having none.
    d.MonsterData.Monster[MonsterType::Zombie].MonsterIndie = {Stats(MonsterType::Zombie, 1),
                                                               Stats(MonsterType::Zombie, 2)};
    d.MonsterData.Monster[MonsterType::Bat].MonsterIndie = {Stats(MonsterType::Bat, 1)};
    // Each weapon gets one level 1 row and one profile at that same level. Going through the enum
    // in order puts each profile at the index of its weapon, as the bar's buttons require. The
    // knife, at index 0, gets Power 1 because it may not have 0.
    for (size_t t = 0; t < EnumCount<WeaponType>(); ++t) {
        const auto type = static_cast<WeaponType>(t);
        d.WeaponData.Weapon[type].WeaponIndis = {WeaponIndi{type, 1, 0, 10, 0.5f}};
        d.PlayerProfile.WeaponProfiles.emplace_back(type, 1, t == 0 ? 1 : 20);
    }
    // Three lanes set the limit for a row's EnemyCount, so MoreMonstersThanLanes uses 4.
    d.SceneLayout.Lanes = {{20, 0, -4}, {20, 0, 0}, {20, 0, 4}};
    d.SpriteCollections.mat_monster = {{"alive", {1, 1, 1, 1}, "m"}, {"dead", {0.3f, 0.3f, 0.3f, 1}, ""}};
    return d;
}

// Writes all six files, so a reject case starts from a complete folder and what it changes
// afterwards is the only damage.
void WriteSet(const DataDir& dir, const GameDataSet& d) {
    dir.Write(GameDataLoader::LevelFile, JsonValue(d.LevelData).dump(2));
    dir.Write(GameDataLoader::MonsterFile, JsonValue(d.MonsterData).dump(2));
    dir.Write(GameDataLoader::WeaponFile, JsonValue(d.WeaponData).dump(2));
    dir.Write(GameDataLoader::PlayerFile, JsonValue(d.PlayerProfile).dump(2));
    dir.Write(GameDataLoader::SceneFile, JsonValue(d.SceneLayout).dump(2));
    dir.Write(GameDataLoader::SpriteFile, JsonValue(d.SpriteCollections).dump(2));
}

TEST(GameDataLoader, LoadsAValidSetUnchanged) {
    DataDir dir;
    const GameDataSet written = ValidSet();
    WriteSet(dir, written);
    std::vector<DataProblem> problems;
    auto loaded = GameDataLoader::Load(dir.Path(), problems);
    // The reject cases build on this result: if the untouched set did not load, their refusals
    // would prove little. The first problem is printed to show why.
    ASSERT_TRUE(loaded) << (problems.empty() ? "" : problems[0].ToString());
    EXPECT_EQ(loaded->LevelData, written.LevelData);
    EXPECT_EQ(loaded->MonsterData, written.MonsterData);
    EXPECT_EQ(loaded->WeaponData, written.WeaponData);
    EXPECT_EQ(loaded->PlayerProfile, written.PlayerProfile);
    EXPECT_EQ(loaded->SceneLayout, written.SceneLayout);
    EXPECT_EQ(loaded->SpriteCollections, written.SpriteCollections);
}

TEST(GameDataLoader, ShippedDataLoads) {
    std::vector<DataProblem> problems;
    auto data = GameDataLoader::Load(GK_DATA_DIR, problems);
    // Problems are reported before the assertion ends the test, so one run shows the whole list.
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();
    ASSERT_TRUE(data);
    // Content the game and its demo rely on: at least five levels of 4-6 waves, a gentle start.
    EXPECT_GE(data->LevelData.Level.size(), 5u);
    for (const auto& level : data->LevelData.Level) {
        EXPECT_GE(level.WaveInfors.size(), 4u);
        EXPECT_LE(level.WaveInfors.size(), 6u);
    }
    for (const auto& row : data->LevelData.Level[0].WaveInfors[0].WaveIndi)
        EXPECT_EQ(row.MonsterType, MonsterType::Zombie) << "the first wave brings one monster type";
    // Every monster type is met alone, in a wave of its own, before a wave mixes it with others.
    std::set<MonsterType> metAlone;
    for (const auto& level : data->LevelData.Level)
        for (const auto& wave : level.WaveInfors) {
            // A set folds repeated rows together, so a wave with two Zombie rows still counts as
            // Zombie alone.
            std::set<MonsterType> types;
            for (const auto& row : wave.WaveIndi) types.insert(row.MonsterType);
            // Has to come before the check below, or the wave that introduces a type would fail
            // its own test. metAlone is kept across levels, so a type met alone in level 1 may be
            // mixed in from then on, including in level 2.
            if (types.size() == 1) metAlone.insert(*types.begin());
            for (MonsterType t : types)
                EXPECT_TRUE(metAlone.contains(t)) << "level " << wave.Level << " wave " << wave.Wave << " mixes "
                                                  << EnumName(t) << " in before a wave of its own";
        }
    // Load itself accepts a set with groups for just some monster types, as ValidSet shows, so
    // full coverage is checked here.
    EXPECT_EQ(data->MonsterData.Monster.size(), EnumCount<MonsterType>());
}

// One way to damage the valid set and the problem it must cause. With text set, the file is
// replaced by it; otherwise mutate edits the parsed JSON; with neither, the file is deleted. File
// and where must match exactly, while problem only has to occur within the message.
struct BadData {
    const char* name;
    const char* file;
    std::function<void(JsonValue&)> mutate;  // applied to the valid file's JSON
    const char* where;
    const char* problem;     // a part of the message
    const char* text = nullptr;  // replaces the file's text instead, when set
};
// gtest finds this overload by argument lookup and shows the case name in its output instead of
// the raw bytes of the struct.
void PrintTo(const BadData& c, std::ostream* os) { *os << c.name; }

class GameDataLoaderRejects : public testing::TestWithParam<BadData> {};

TEST_P(GameDataLoaderRejects, NamingFileAndField) {
    const auto& c = GetParam();
    DataDir dir;
    WriteSet(dir, ValidSet());
    if (c.text) {
        dir.Write(c.file, c.text);
    } else if (c.mutate) {
        // Editing parsed JSON rather than a GameDataSet allows damage the C++ types cannot hold,
        // such as a missing field, an unknown enum name or a fraction in an int.
        JsonValue j = JsonValue::parse(dir.Read(c.file));
        c.mutate(j);
        dir.Write(c.file, j.dump(2));
    } else {
        std::filesystem::remove(dir.File(c.file));
    }
    std::vector<DataProblem> problems;
    EXPECT_FALSE(GameDataLoader::Load(dir.Path(), problems));
    // Stops here on an empty list, because the message further down reads problems[0].
    ASSERT_FALSE(problems.empty());
    // Searches the whole list, since one change may break several rules and the expected problem
    // need not come first. The file is compared as a full path inside the scratch folder.
    const auto match = std::find_if(problems.begin(), problems.end(), [&](const DataProblem& p) {
        return p.File == dir.File(c.file) && p.Where == c.where && p.Problem.find(c.problem) != std::string::npos;
    });
    EXPECT_NE(match, problems.end()) << "first problem: " << problems[0].ToString();
}

const char* L = GameDataLoader::LevelFile;
const char* M = GameDataLoader::MonsterFile;
const char* W = GameDataLoader::WeaponFile;
const char* P = GameDataLoader::PlayerFile;
const char* S = GameDataLoader::SceneFile;

// Damage to the form of the files: absent or malformed files, keys, value types and names. An
// empty where stands for a problem with the file as a whole. DuplicateKey is given as text because
// assigning to an existing key in a JsonValue replaces its value instead of adding a second one.
// InfiniteAsFloat uses 1e39, which a double can hold but which exceeds the float maximum of about
// 3.4e38. The case names become test names, so they must be unique within the suite and contain
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, GameDataLoaderRejects,
    testing::Values(
        BadData{"MissingFile", M, nullptr, "", "missing"},
        BadData{"NotJson", W, nullptr, "", "parse error", "{\"Weapon\": {"},
        BadData{"DuplicateKey", M, nullptr, "Monster.Zombie", "appears twice",
                R"({"Monster": {"Zombie": {"MonsterIndie": []}, "Zombie": {"MonsterIndie": []}}})"},
        BadData{"MissingField", L, [](JsonValue& j) { j["Level"][1]["WaveInfors"][0].erase("HpGate"); },
                "Level[1].WaveInfors[0].HpGate", "missing"},
        BadData{"UnknownEnumName", L, [](JsonValue& j) { j["Level"][0]["WaveInfors"][0]["WaveIndi"][1]["MonsterType"] = "Ghost"; },
                "Level[0].WaveInfors[0].WaveIndi[1].MonsterType", "'Ghost' names no MonsterType"},
        BadData{"EmptyText", L, [](JsonValue& j) { j["Level"][0]["WaveInfors"][0]["WaveIndi"][0]["BonusType"] = ""; },
                "Level[0].WaveInfors[0].WaveIndi[0].BonusType", "empty text"},
        BadData{"UnknownKeyName", W, [](JsonValue& j) { j["Weapon"]["Knife"] = j["Weapon"]["Army_Knife"]; },
                "Weapon.Knife", "names no WeaponType"},
        BadData{"NaNWrittenAsNull", M, [](JsonValue& j) { j["Monster"]["Bat"]["MonsterIndie"][0]["Speed"] = nullptr; },
                "Monster.Bat.MonsterIndie[0].Speed", "expected a number"},
        BadData{"InfiniteAsFloat", M, [](JsonValue& j) { j["Monster"]["Bat"]["MonsterIndie"][0]["Range"] = 1e39; },
                "Monster.Bat.MonsterIndie[0].Range", "not a finite"},
        BadData{"FractionForInt", P, [](JsonValue& j) { j["WeaponProfiles"][1]["Power"] = 2.5; },
                "WeaponProfiles[1].Power", "whole number"},
        BadData{"MaterialColour", GameDataLoader::SpriteFile, [](JsonValue& j) { j["mat_monster"][1]["color"] = {1, 1}; },
                "mat_monster[1].color", "[r, g, b, a]"},
        BadData{"LaneNotAPoint", S, [](JsonValue& j) { j["Lanes"][1] = {1, 2}; }, "Lanes[1]", "[x, y, z]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the files are well formed and the values break the game's rules, often across files.
// Frankenstein is a valid enum name but has no stats in the set; raising a wave's Level to 3 asks
// for Zombie stats beyond the two present. Swapping profiles 1 and 2 puts M134 on Colt's button,
// and erasing index 3 leaves 3 profiles for 4 weapons. Where a change would also upset a second
// rule, the case adjusts another field to keep that rule satisfied.
INSTANTIATE_TEST_SUITE_P(
    Checks, GameDataLoaderRejects,
    testing::Values(
        BadData{"NoLevel", L, [](JsonValue& j) { j["Level"] = JsonValue::array(); }, "Level", "no level"},
        BadData{"NegativeCount", L,
                [](JsonValue& j) {
                    // The other row holds 1 monster, so -1 + 1 = 0 and MaxEnemy still agrees with
                    // the sum. That leaves the negative count as the fault.
                    j["Level"][0]["WaveInfors"][0]["WaveIndi"][0]["EnemyCount"] = -1;
                    j["Level"][0]["WaveInfors"][0]["MaxEnemy"] = 0;
                },
                "Level[0].WaveInfors[0].WaveIndi[0].EnemyCount", "negative"},
        BadData{"MoreMonstersThanLanes", L,
                [](JsonValue& j) {
                    // One more than the three lanes. MaxEnemy moves along to 4, so the sum rule
                    // does not add a problem of its own.
                    j["Level"][1]["WaveInfors"][0]["WaveIndi"][0]["EnemyCount"] = 4;
                    j["Level"][1]["WaveInfors"][0]["MaxEnemy"] = 4;
                },
                "Level[1].WaveInfors[0].WaveIndi[0].EnemyCount", "has 3 lanes"},
        BadData{"MaxEnemyNotTheSum", L, [](JsonValue& j) { j["Level"][0]["WaveInfors"][0]["MaxEnemy"] = 4; },
                "Level[0].WaveInfors[0].MaxEnemy", "hold 3"},
        BadData{"WaveWithoutMonsters", L,
                [](JsonValue& j) {
                    // This is the wave's only row, so the sum is 0 and MaxEnemy matches it. The
                    // wave is refused for having no monsters, not for a wrong total.
                    j["Level"][1]["WaveInfors"][0]["WaveIndi"][0]["EnemyCount"] = 0;
                    j["Level"][1]["WaveInfors"][0]["MaxEnemy"] = 0;
                },
                "Level[1].WaveInfors[0].MaxEnemy", "never be won"},
        BadData{"NegativeDelay", L, [](JsonValue& j) { j["Level"][0]["WaveInfors"][0]["WaveIndi"][1]["Time"] = -1; },
                "Level[0].WaveInfors[0].WaveIndi[1].Time", "negative"},
        BadData{"MonsterTypeMissing", L,
                [](JsonValue& j) { j["Level"][0]["WaveInfors"][0]["WaveIndi"][0]["MonsterType"] = "Frankenstein"; },
                "Level[0].WaveInfors[0].WaveIndi[0].MonsterType",
                "no Frankenstein"},
        BadData{"MonsterLevelMissing", L, [](JsonValue& j) { j["Level"][1]["WaveInfors"][0]["Level"] = 3; },
                "Level[1].WaveInfors[0].WaveIndi[0].MonsterType", "no Zombie stats for level 3 (it has 2)"},
        BadData{"LevelNotContiguous", L,
                [](JsonValue& j) {
                    // The second level now claims to be level 1 as well. Its wave becomes 2 so
                    // that it does not also repeat wave 1 of that level, and Zombie has level 1
                    // stats, so the lookup still succeeds.
                    j["Level"][1]["WaveInfors"][0]["Level"] = 1;
                    j["Level"][1]["WaveInfors"][0]["Wave"] = 2;
                },
                "Level[1]", "level 1 appears again"},
        BadData{"WaveNotContiguous", L,
                [](JsonValue& j) { j["Level"][0]["WaveInfors"].push_back(j["Level"][0]["WaveInfors"][0]); },
                "Level[0].WaveInfors[1].Wave", "wave 1 appears again"},
        BadData{"ZeroHpGate", L, [](JsonValue& j) { j["Level"][0]["WaveInfors"][0]["HpGate"] = 0; },
                "Level[0].WaveInfors[0].HpGate", "below 1"},
        BadData{"ZeroAttackSpeed", M, [](JsonValue& j) { j["Monster"]["Zombie"]["MonsterIndie"][1]["AttackSpeed"] = 0; },
                "Monster.Zombie.MonsterIndie[1].AttackSpeed", "above 0"},
        BadData{"ZeroSpeed", M, [](JsonValue& j) { j["Monster"]["Bat"]["MonsterIndie"][0]["Speed"] = 0; },
                "Monster.Bat.MonsterIndie[0].Speed", "above 0"},
        BadData{"NegativeDamage", M, [](JsonValue& j) { j["Monster"]["Bat"]["MonsterIndie"][0]["Damage"] = -3; },
                "Monster.Bat.MonsterIndie[0].Damage", "below 0"},
        BadData{"LevelGapInGroup", M, [](JsonValue& j) { j["Monster"]["Zombie"]["MonsterIndie"][1]["Level"] = 3; },
                "Monster.Zombie.MonsterIndie[1].Level", "without gaps"},
        BadData{"RowOfOtherTypeInGroup", M,
                [](JsonValue& j) { j["Monster"]["Zombie"]["MonsterIndie"][1]["MonsterType"] = "Bat"; },
                "Monster.Zombie.MonsterIndie[1].MonsterType", "inside the Zombie group"},
        BadData{"ZeroShotInterval", W, [](JsonValue& j) { j["Weapon"]["M134"]["WeaponIndis"][0]["IntervalAttack"] = 0; },
                "Weapon.M134.WeaponIndis[0].IntervalAttack", "above 0"},
        BadData{"WeaponMissing", W, [](JsonValue& j) { j["Weapon"].erase("Colt"); }, "Weapon", "no rows for Colt"},
        BadData{"KnifeWithoutPower", P, [](JsonValue& j) { j["WeaponProfiles"][0]["Power"] = 0; },
                "WeaponProfiles[0].Power", "knife"},
        BadData{"NegativePower", P, [](JsonValue& j) { j["WeaponProfiles"][2]["Power"] = -1; },
                "WeaponProfiles[2].Power", "below 0"},
        BadData{"ProfilesOutOfOrder", P,
                [](JsonValue& j) { std::swap(j["WeaponProfiles"][1], j["WeaponProfiles"][2]); },
                "WeaponProfiles[1].WeaponType", "M134 on the bar's button for Colt"},
        BadData{"ProfileMissing", P, [](JsonValue& j) { j["WeaponProfiles"].erase(3); }, "WeaponProfiles",
                "3 profiles"},
        BadData{"ProfileLevelWithoutStats", P, [](JsonValue& j) { j["WeaponProfiles"][1]["Level"] = 2; },
                "WeaponProfiles[1].Level", "no Colt stats for level 2"},
        BadData{"NegativeProgress", P, [](JsonValue& j) { j["Level"] = -1; }, "Level", "below 0"},
        BadData{"OneMaterial", GameDataLoader::SpriteFile, [](JsonValue& j) { j["mat_monster"].erase(1); },
                "mat_monster", "the living and the dead"},
        BadData{"NoLanes", S, [](JsonValue& j) { j["Lanes"] = JsonValue::array(); }, "Lanes", "no lane"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameDataLoader, LoadOrLogRefusesToStartAndLogsEveryProblem) {
    DataDir dir;
    GameDataSet d = ValidSet();
    // The two faults sit in different files, which shows that a problem in the monster table does
    // not keep the player profile from being checked.
    d.MonsterData.Monster[MonsterType::Bat].MonsterIndie[0].AttackSpeed = 0;
    d.PlayerProfile.WeaponProfiles[0].Power = 0;
    WriteSet(dir, d);
    host::LogCapture log;
    EXPECT_FALSE(GameDataLoader::LoadOrLog(dir.Path()));
    // One error for each of the two faults plus the closing refusal. The monster problem is
    // expected first and the refusal last, and stopping on a wrong count protects the indexing
    // below.
    ASSERT_EQ(log.Count(host::LogLevel::Error), 3u);
    EXPECT_NE(log.Lines()[0].text.find(dir.File(GameDataLoader::MonsterFile) + ": Monster.Bat.MonsterIndie[0].AttackSpeed"),
              std::string::npos);
    EXPECT_NE(log.Lines()[2].text.find("the game cannot start"), std::string::npos);
}

}  // namespace
