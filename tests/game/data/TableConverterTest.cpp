/*
 * Runs the command that converts raw CSV tables to the game's JSON tables, and checks its exit
 * code, messages and files. Most tests write a sound raw set, convert it once to get current
 * tables, then change the raw text and run again in write or check mode. Exit code 0 means
 * converted or up to date, 1 means refused input or stale tables, and 2 means a table could not be
 * replaced. After a failed write the tables must read as they did before, so that levels, monsters
 * and weapons still come from one conversion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "DataDirFixture.h"
#include "game/data/GameDataLoader.h"
#include "game/data/TableConverter.h"

namespace {

const std::string kLevels =
    "Level,Wave,EnemyCount,Monster,LevelMonster,Time,Lane,BonusItem,HpGate\n"
    "# level 1\n"
    "1,1,2,Zombie,1,0,0,None,50\n"
    "1,2,1,bat,1,0.7,0,Gas,60\n";
const std::string kMonsters =
    "Type,Level,Hp,Speed,Range,Damage,AttackType,AttackSpeed,Gold\n"
    "Zombie,1,30,1.2,1.5,5,meele,0.8,5\n"
    "Bat,1,12,3.2,3,3,aoe,2,6\n";
const std::string kWeapons =
    "Type,Level,AttackType,Damage,IntervalAttack\n"
    "Army_Knife,1,0,10,0.1\n"
    "Colt,1,0,45,0.6\n"
    "M134,1,0,7,0.08\n"
    "Mini_Flamegun,1,1,6,0.25\n";
// Three lanes cap the EnemyCount of a single row at 3, and the MoreMonstersThanLanes case goes
// over that with 4.
const std::string kScene = R"({"Lanes": [[20, 0, -4], [20, 0, 0], [20, 0, 4]]})";
// Each profile names a weapon and level that has a row in kWeapons. Keep the two in step.
const std::string kPlayer = R"({"Level": 0, "Wave": 0, "WeaponProfiles": [
    {"WeaponType": "Army_Knife", "Level": 1, "Power": 1}, {"WeaponType": "Colt", "Level": 1, "Power": 5},
    {"WeaponType": "M134", "Level": 1, "Power": 5}, {"WeaponType": "Mini_Flamegun", "Level": 1, "Power": 5}]})";

// Writes the raw tables and the scene, player and sprite files, but not the converted tables.
// Calling it again with other text after a run therefore leaves those tables out of date. The
// scene is needed by the converter as well as the game, since its lanes limit the rows.
void WriteRaw(const DataDir& dir, const std::string& levels = kLevels, const std::string& monsters = kMonsters,
              const std::string& weapons = kWeapons) {
    dir.Write(TableConverter::LevelRaw, levels);
    dir.Write(TableConverter::MonsterRaw, monsters);
    dir.Write(TableConverter::WeaponRaw, weapons);
    dir.Write(GameDataLoader::SceneFile, kScene);
    dir.Write(GameDataLoader::PlayerFile, kPlayer);
    dir.Write(GameDataLoader::SpriteFile, R"({"mat_monster": [{"name": "a", "color": [1, 1, 1, 1]},
                                                              {"name": "d", "color": [0, 0, 0, 1]}]})");
}

// Runs the converter in-process and returns its exit code. With check set it compares instead of
// converting; normal output is dropped, and error text is handed over only when asked for.
int RunCommand(const DataDir& dir, bool check, std::string* err = nullptr) {
    std::ostringstream out, errs;
    const int rc = TableConverter::Run(dir.Path(), check, out, errs);
    if (err) *err = errs.str();
    return rc;
}

TEST(TableConverter, WritesTablesTheGameLoads) {
    DataDir dir;
    WriteRaw(dir);
    ASSERT_EQ(RunCommand(dir, false), 0);
    std::vector<DataProblem> problems;
    auto data = GameDataLoader::Load(dir.Path(), problems);
    // The message is evaluated only when the load failed, so problems[0] is not touched on
    // success.
    ASSERT_TRUE(data) << problems[0].ToString();
    ASSERT_EQ(data->LevelData.Level.size(), 1u);
    EXPECT_EQ(data->LevelData.Level[0].WaveInfors[1].WaveIndi[0].MonsterType, MonsterType::Bat);
    // Exact equality on purpose: 0.7 has no exact binary form, so the JSON text has to parse back
    // to the very same float. The text search below also wants the short form 0.7 and not a longer
    // expansion.
    EXPECT_EQ(data->LevelData.Level[0].WaveInfors[1].WaveIndi[0].Time, 0.7f);  // no float drift through the text
    EXPECT_NE(dir.Read(GameDataLoader::LevelFile).find("\"Time\": 0.7,"), std::string::npos);
    EXPECT_EQ(RunCommand(dir, true), 0);
}

TEST(TableConverter, CheckReportsStaleTables) {
    DataDir dir;
    WriteRaw(dir);
    ASSERT_EQ(RunCommand(dir, false), 0);
    // Only the level rows change, so the check must name LevelData.json and leave MonsterData.json
    // out.
    WriteRaw(dir, kLevels + "1,3,3,Zombie,1,0,0,None,70\n");
    std::string err;
    EXPECT_EQ(RunCommand(dir, true, &err), 1);
    EXPECT_NE(err.find(dir.File(GameDataLoader::LevelFile) + ": out of date"), std::string::npos) << err;
    EXPECT_EQ(err.find("MonsterData.json"), std::string::npos) << err;
}

TEST(TableConverter, AFailureOnTheLastTableLeavesTheOldSetWhole) {
    DataDir dir;
    WriteRaw(dir);
    ASSERT_EQ(RunCommand(dir, false), 0);
    const std::string oldLevels = dir.Read(GameDataLoader::LevelFile);
    const std::string oldMonsters = dir.Read(GameDataLoader::MonsterFile);
    // New rows for every table, and a third table that cannot be replaced (a folder stands in its place).
    auto changed = [](std::string text, const std::string& from, const std::string& to) {
        // The searched text must occur: otherwise find gives npos and replace throws
        // std::out_of_range. Only the first occurrence is changed.
        return text.replace(text.find(from), from.size(), to);
    };
    WriteRaw(dir, kLevels + "1,3,3,Zombie,1,0,0,None,70\n", changed(kMonsters, "Zombie,1,30", "Zombie,1,31"),
             changed(kWeapons, "Colt,1,0,45", "Colt,1,0,46"));
    // The file has to go first, because a folder cannot be created where a file stands. The inner
    // folder keeps the outer one non-empty, so a plain remove cannot clear it out of the way
    // either.
    std::filesystem::remove(dir.File(GameDataLoader::WeaponFile));
    std::filesystem::create_directories(dir.File(GameDataLoader::WeaponFile) + "/inside");
    std::string err;
    EXPECT_EQ(RunCommand(dir, false, &err), 2);
    EXPECT_NE(err.find(dir.File(GameDataLoader::WeaponFile) + ": cannot be replaced"), std::string::npos) << err;
    // Levels and monsters both had new rows, so finding the old text proves that neither kept its
    // new version.
    EXPECT_EQ(dir.Read(GameDataLoader::LevelFile), oldLevels);
    EXPECT_EQ(dir.Read(GameDataLoader::MonsterFile), oldMonsters);
    // No temporary or kept copies are left among the tables.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.File("tables"))) names.push_back(e.path().filename());
    // A directory iterator gives no fixed order. WeaponData.json is still listed because the
    // blocking folder has that name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LevelData.json", "MonsterData.json", "WeaponData.json"}));
}

struct BadRaw {
    const char* name;
    std::string levels, monsters, weapons;
    const char* message;  // after the data folder
};
void PrintTo(const BadRaw& c, std::ostream* os) { *os << c.name; }

class TableConverterRejects : public testing::TestWithParam<BadRaw> {};

TEST_P(TableConverterRejects, NamesFileLineRowAndColumnAndWritesNothing) {
    const auto& c = GetParam();
    DataDir dir;
    WriteRaw(dir);
    // Converts the sound set first, so there are existing tables that the refused run could
    // damage.
    ASSERT_EQ(RunCommand(dir, false), 0);
    const std::string before = dir.Read(GameDataLoader::LevelFile) + dir.Read(GameDataLoader::MonsterFile) +
                               dir.Read(GameDataLoader::WeaponFile);
    WriteRaw(dir, c.levels, c.monsters, c.weapons);
    std::string err;
    EXPECT_EQ(RunCommand(dir, false, &err), 1);
    std::string expected = dir.Path() + "/" + c.message;
    // Limit messages end with the full path of the raw source, known only at run time, so the case
    // text marks its place with DIR.
    if (auto at = expected.find("DIR"); at != std::string::npos) expected.replace(at, 3, dir.Path());
    EXPECT_NE(err.find(expected), std::string::npos) << err;
    EXPECT_EQ(dir.Read(GameDataLoader::LevelFile) + dir.Read(GameDataLoader::MonsterFile) +
                  dir.Read(GameDataLoader::WeaponFile),
              before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableConverterRejects,
    testing::Values(
        BadRaw{"UnknownMonster", kLevels + "2,1,1,Ghost,1,0,0,None,50\n", kMonsters, kWeapons,
               "raw/levels.csv:5: row 3, column 4 (Monster): 'Ghost' names no MonsterType"},
        BadRaw{"EmptyBonus", kLevels + "2,1,1,Zombie,1,0,0,,50\n", kMonsters, kWeapons,
               "raw/levels.csv:5: row 3, column 8 (BonusItem): empty text"},
        BadRaw{"TypeNotContiguous", kLevels, kMonsters + "Zombie,2,40,1.3,1.5,7,meele,0.9,7\n", kWeapons,
               "raw/monsters.csv:4: row 3, column 1 (Type): the rows of Zombie are not contiguous"},
        BadRaw{"UnknownAttackType", kLevels, kMonsters, kWeapons + "Knife,2,0,12,0.1\n",
               "raw/weapons.csv:6: row 5, column 1 (Type): 'Knife' names no WeaponType"},
        BadRaw{"BadNumber", kLevels, "Type,Level,Hp,Speed,Range,Damage,AttackType,AttackSpeed,Gold\nZombie,1,30,fast,1.5,5,meele,0.8,5\n",
               kWeapons, "raw/monsters.csv:2: row 1, column 4 (Speed): 'fast' is not a number"},
        // Sound rows that break the game's limits are refused with the converted table's path.
        BadRaw{"MoreMonstersThanLanes", kLevels + "2,1,4,Zombie,1,0,0,None,50\n", kMonsters, kWeapons,
               "tables/LevelData.json: Level[1].WaveInfors[0].WaveIndi[0].EnemyCount: 4 monsters in one row but "
               "the scene has 3 lanes (DIR/raw/levels.csv:5, row 3)"},
        BadRaw{"ZeroAttackSpeed", kLevels, kMonsters + "Bat,2,12,3.2,3,3,aoe,0,6\n", kWeapons,
               "tables/MonsterData.json: Monster.Bat.MonsterIndie[1].AttackSpeed: 0 must be above 0: the "
               "monster strikes every 1 / AttackSpeed seconds (DIR/raw/monsters.csv:4, row 3)"},
        BadRaw{"MissingFile", kLevels, kMonsters, "", "raw/weapons.csv:0: there is no header line"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
