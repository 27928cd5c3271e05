/*
 * Checks how flat raw rows turn into the nested tables: levels holding waves holding spawn rows,
 * and monsters and weapons grouped by type. Each test hands a table a pointer to its raw list,
 * runs the update and then inspects the table. Rows are taken in the order given, and a changed
 * key closes the group before it. A bad row throws TableConversionError, and the groups closed
 * before that row stay in the table, so the error tests check what was kept as well as the row and
 * field named.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/ConvertStringToEnum.h"
#include "game/data/LevelData.h"
#include "game/data/MonsterData.h"
#include "game/data/TableConversionError.h"
#include "game/data/WeaponData.h"
#include "host/Log.h"

namespace {

// Builds one raw level row, so that a test spells out only what it varies. The fixed Time and Lane
// values and the LevelMonster taken from the level are expected again by
// CopiesRowFieldsIntoSpawnRows.
RawLevelData Row(int level, int wave, int count, std::string monster = "Zombie", int hpGate = 100,
                 std::string bonus = "None") {
    RawLevelData r;
    r.Level = level;
    r.Wave = wave;
    r.EnemyCount = count;
    r.Monster = std::move(monster);
    r.LevelMonster = level;
    r.Time = 1.5f;
    r.Lane = 2;
    r.BonusItem = std::move(bonus);
    r.HpGate = hpGate;
    return r;
}

// The shape of a converted level table: per level, per wave, (Level, Wave, MaxEnemy, HpGate, rows).
struct WaveShape {
    // maxEnemy is the sum of EnemyCount over the wave's rows, and rows is how many there were:
    // counts 3 and 2 give maxEnemy 5 and rows 2. A row with count 0 adds nothing to the sum but is
    // still counted in rows.
    int level, wave, maxEnemy, hpGate;
    size_t rows;
};
using LevelShape = std::vector<WaveShape>;

// Reduces the table to the numbers that grouping decides, so expected results can be written as
// nested braces. The contents of the spawn rows are left to a separate test.
std::vector<LevelShape> ShapeOf(const LevelData& data) {
    std::vector<LevelShape> out;
    for (const auto& l : data.Level) {
        LevelShape s;
        for (const auto& w : l.WaveInfors) s.push_back({w.Level, w.Wave, w.MaxEnemy, w.HpGate, w.WaveIndi.size()});
        out.push_back(s);
    }
    return out;
}

// Comparing the nested vectors in EXPECT_EQ needs this. It must stay in the same namespace as
// WaveShape for argument-dependent lookup to find it from inside the standard library.
bool operator==(const WaveShape& a, const WaveShape& b) {
    return a.level == b.level && a.wave == b.wave && a.maxEnemy == b.maxEnemy && a.hpGate == b.hpGate &&
           a.rows == b.rows;
}

struct LevelCase {
    const char* name;
    std::vector<RawLevelData> rows;
    std::vector<LevelShape> expected;
    // The default of -1 means the conversion must succeed. Rows count from 0 here, unlike those in
    // CsvError, which count from 1.
    int errorRow = -1;  // the row the conversion stops at, if any
    const char* errorField = "";
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LevelConversion : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelConversion, GroupsRowsIntoLevelsAndWaves) {
    const auto& c = GetParam();
    RawLevelDataData raw{c.rows};
    LevelData data;
    data.Level.push_back(LevelInfor{});  // a stale table must be replaced, not appended to
    data.SetRawLevelData(&raw);
    if (c.errorRow >= 0) {
        try {
            data.UpdateData();
            FAIL() << "expected a conversion error";
        } catch (const TableConversionError& e) {
            EXPECT_EQ(e.Row(), c.errorRow);
            EXPECT_EQ(e.Field(), c.errorField);
        }
    } else {
        data.UpdateData();
    }
    // Compared on the error path too, because a failed conversion still leaves the levels it had
    // closed.
    EXPECT_EQ(ShapeOf(data), c.expected);
}

// In TwoLevels the first two rows share level 1, wave 1, so they merge into maxEnemy 3 + 2 = 5;
// row 2 opens wave 2 and row 3 opens level 2. In UnknownMonsterKeepsClosedLevels row 2 closes
// level 1, then row 3 fails while level 2 is still open, so level 2 is dropped whole, its valid
// wave 1 included. Having no bonus must be written as None, since empty text is an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelConversion,
    testing::Values(
        LevelCase{"TwoLevels",
                  {Row(1, 1, 3), Row(1, 1, 2), Row(1, 2, 4), Row(2, 1, 5)},
                  {{{1, 1, 5, 100, 2}, {1, 2, 4, 100, 1}}, {{2, 1, 5, 100, 1}}}},
        LevelCase{"WaveKeepsLastRowsHpGate", {Row(1, 1, 1, "Zombie", 80), Row(1, 1, 1, "Zombie", 120)},
                  {{{1, 1, 2, 120, 2}}}},
        // Consecutive one-wave levels both numbered wave 1: the level change closes the wave too.
        LevelCase{"LevelChangeClosesWave",
                  {Row(1, 1, 2), Row(2, 1, 3), Row(3, 1, 4)},
                  {{{1, 1, 2, 100, 1}}, {{2, 1, 3, 100, 1}}, {{3, 1, 4, 100, 1}}}},
        // Rows are never sorted: a level number coming back opens another level.
        LevelCase{"NoSorting", {Row(2, 1, 1), Row(1, 1, 1), Row(2, 2, 1)},
                  {{{2, 1, 1, 100, 1}}, {{1, 1, 1, 100, 1}}, {{2, 2, 1, 100, 1}}}},
        LevelCase{"ZeroCountRowKept", {Row(1, 1, 0), Row(1, 1, 2)}, {{{1, 1, 2, 100, 2}}}},
        LevelCase{"Empty", {}, {}},
        LevelCase{"MonsterCaseIgnored", {Row(1, 1, 1, "bAT"), Row(1, 1, 1, "WOLF_BOY")}, {{{1, 1, 2, 100, 2}}}},
        // A bad row stops the conversion; only levels closed before it are kept.
        LevelCase{"UnknownMonsterKeepsClosedLevels",
                  {Row(1, 1, 1), Row(1, 2, 1), Row(2, 1, 1), Row(2, 2, 1, "Ghost")},
                  {{{1, 1, 1, 100, 1}, {1, 2, 1, 100, 1}}},
                  3,
                  "Monster"},
        LevelCase{"EmptyBonusIsAnError", {Row(1, 1, 1, "Zombie", 100, "")}, {}, 0, "BonusItem"},
        LevelCase{"EmptyMonsterIsAnError", {Row(1, 1, 1, "")}, {}, 0, "Monster"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelConversion, CopiesRowFieldsIntoSpawnRows) {
    RawLevelDataData raw{{Row(2, 3, 4, "frankenstein", 90, "Gas")}};
    LevelData data;
    data.SetRawLevelData(&raw);
    data.UpdateData();
    ASSERT_EQ(data.Level.size(), 1u);
    const WaveIndi& w = data.Level[0].WaveInfors[0].WaveIndi[0];
    // The two 2s come from the row's LevelMonster and Lane, 1.5 is its Time and 4 its EnemyCount.
    EXPECT_EQ(w, (WaveIndi{MonsterType::Frankenstein, 2, 1.5f, 2, 4, BonusType::Gas}));
}

TEST(LevelConversion, WithoutRawRowsLogsAndLeavesTableEmpty) {
    // Set up before the conversion so that its error entry is counted. A table that was never
    // given a raw list does not throw: it logs once and still drops its stale content.
    host::LogCapture log;
    LevelData data;
    data.Level.push_back(LevelInfor{});
    data.UpdateData();
    EXPECT_TRUE(data.Level.empty());
    EXPECT_EQ(log.Count(host::LogLevel::Error), 1u);
}

// Fills the fields a test does not vary with the values that PositionInGroupIsTheLevel expects
// back. The default attack text must keep its spelling, because the conversion refuses "melee".
RawMonster Monster(std::string type, int level, int hp, std::string attack = "meele") {
    return RawMonster{std::move(type), level, hp, 1.5f, 2.0f, 7, std::move(attack), 0.5f, 3};
}

TEST(MonsterConversion, PositionInGroupIsTheLevel) {
    RawMonsterData raw{{Monster("Zombie", 1, 10), Monster("Zombie", 2, 20), Monster("Bat", 1, 5, "aoe")}};
    MonsterData data;
    data.SetRawMonsterData(&raw);
    data.UpdateMonster();
    ASSERT_NE(data.GetMonster(MonsterType::Zombie, 2), nullptr);
    EXPECT_EQ(data.GetMonster(MonsterType::Zombie, 2)->Hp, 20);
    const MonsterIndie* bat = data.GetMonster(MonsterType::Bat, 1);
    ASSERT_NE(bat, nullptr);
    MonsterIndie expected;
    expected.MonsterType = MonsterType::Bat;
    expected.Level = 1;
    expected.Hp = 5;
    expected.Speed = 1.5f;
    expected.Range = 2.0f;
    expected.Damage = 7;
    expected.AttackType = AttackType::aoe;
    expected.AttackSpeed = 0.5f;
    expected.Gold = 3;
    EXPECT_EQ(*bat, expected);
    // Two kinds of miss: a type without rows gives null, while a level outside the group throws.
    // Zombie has two rows, so levels 0 and 3 both throw, and a caller has to allow for both
    // outcomes.
    EXPECT_EQ(data.GetMonster(MonsterType::Frankenstein, 1), nullptr);
    EXPECT_THROW(data.GetMonster(MonsterType::Zombie, 0), std::out_of_range);
    EXPECT_THROW(data.GetMonster(MonsterType::Zombie, 3), std::out_of_range);
}

struct GroupCase {
    const char* name;
    std::vector<RawMonster> rows;
    std::vector<MonsterType> kept;  // groups filed before the error
    int errorRow;
    const char* errorField;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class MonsterConversionError : public testing::TestWithParam<GroupCase> {};

TEST_P(MonsterConversionError, StopsAtRowKeepingClosedGroups) {
    const auto& c = GetParam();
    RawMonsterData raw{c.rows};
    MonsterData data;
    data.SetRawMonsterData(&raw);
    try {
        data.UpdateMonster();
        FAIL() << "expected a conversion error";
    } catch (const TableConversionError& e) {
        EXPECT_EQ(e.Row(), c.errorRow);
        EXPECT_EQ(e.Field(), c.errorField);
    }
    // Types are collected in the table's own iteration order, so a case's kept list must follow
    // that order.
    std::vector<MonsterType> kept;
    for (const auto& [type, infor] : data.Monster) kept.push_back(type);
    EXPECT_EQ(kept, c.kept);
}

// A group is filed when the type text changes, before the next row's type is accepted: in
// UnknownType the step from Zombie to Wolf files Zombie, then row 1 fails. UnknownAttackType and
// EmptyType fail at row 0 with no group closed, so nothing is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonsterConversionError,
    testing::Values(
        // The second Zombie run is reported at its first row.
        GroupCase{"NotContiguous",
                  {Monster("Zombie", 1, 1), Monster("Bat", 1, 1), Monster("Zombie", 2, 1), Monster("Zombie", 3, 1)},
                  {MonsterType::Zombie, MonsterType::Bat},
                  2,
                  "Type"},
        // Text comparison is exact, so a second spelling opens a new group of the same type.
        GroupCase{"SpelledInAnotherCase", {Monster("Bat", 1, 1), Monster("bat", 2, 1)}, {MonsterType::Bat}, 1, "Type"},
        GroupCase{"UnknownType", {Monster("Zombie", 1, 1), Monster("Wolf", 1, 1)}, {MonsterType::Zombie}, 1, "Type"},
        GroupCase{"UnknownAttackType", {Monster("Zombie", 1, 1, "melee")}, {}, 0, "AttackType"},
        GroupCase{"EmptyType", {Monster("", 1, 1)}, {}, 0, "Type"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonsterConversion, EmptyRawListLeavesTableEmpty) {
    RawMonsterData raw;
    MonsterData data;
    // A stale entry proves that the update clears the table even when the raw list has no rows to
    // replace it with.
    data.Monster[MonsterType::Bat] = {};
    data.SetRawMonsterData(&raw);
    data.UpdateMonster();
    EXPECT_TRUE(data.Monster.empty());
}

TEST(WeaponConversion, GroupsByTypeAndCopiesFields) {
    // Values follow the column order Type, Level, AttackType, Damage, IntervalAttack. The
    // lower-case "m134" must still map to WeaponType::M134.
    RawWeaponData raw{{{"Colt", 1, 0, 40, 0.6f}, {"Colt", 2, 0, 55, 0.5f}, {"m134", 1, 3, 7, 0.08f}}};
    WeaponData data;
    data.SetRawWeaponData(&raw);
    data.UpdateWeapon();
    ASSERT_NE(data.GetWeaponIndi(WeaponType::Colt, 2), nullptr);
    EXPECT_EQ(*data.GetWeaponIndi(WeaponType::Colt, 2), (WeaponIndi{WeaponType::Colt, 2, 0, 55, 0.5f}));
    EXPECT_EQ(*data.GetWeaponIndi(WeaponType::M134, 1), (WeaponIndi{WeaponType::M134, 1, 3, 7, 0.08f}));
    EXPECT_EQ(data.GetWeaponIndi(WeaponType::Mini_Flamegun, 1), nullptr);
    EXPECT_THROW(data.GetWeaponIndi(WeaponType::M134, 2), std::out_of_range);

    // The table holds on to the pointer, so the appended row is seen without calling
    // SetRawWeaponData again. It starts a second Colt run behind m134, which breaks the rule that
    // a type's rows are contiguous.
    raw.rawWeapons.push_back({"Colt", 3, 0, 70, 0.4f});
    EXPECT_THROW(data.UpdateWeapon(), TableConversionError);
    EXPECT_EQ(data.Weapon.size(), 2u);  // Colt and M134 were filed before the repeated Colt
}

}  // namespace
