/*
 * Checks how raw CSV text becomes typed table rows. One test reads a well-formed monster table, a
 * parameterised suite feeds in one broken text per case and compares the position and wording
 * carried by the thrown CsvError, and the last test pins the column lists of the other two tables
 * and reads one level row. The broken texts are mostly a shared valid header plus a row, so a
 * change to the monster columns means changing that header and the row literals together.
 */
#include <gtest/gtest.h>

#include "game/data/RawTableCsv.h"

namespace {

const std::string kHeader = "Type,Level,Hp,Speed,Range,Damage,AttackType,AttackSpeed,Gold\n";

TEST(RawTableCsv, ReadsRowsSkippingCommentsAndBlankLines) {
    const std::string text = std::string("\xEF\xBB\xBF# stats\r\n") + kHeader +
                             "\n"
                             "Zombie, 1 ,30,1.2,1.5,5,meele,0.8,5\r\n"
                             "# the bat\n"
                             "\"Bat\",2,12,+3.5,3,3,\"a\"\"oe\",2,-6";
    const auto csv = RawTableCsv::ReadMonsters(text);
    ASSERT_EQ(csv.rows.size(), 2u);
    EXPECT_EQ(csv.lines, (std::vector<int>{4, 6}));
    EXPECT_EQ(csv.rows[0].Type, "Zombie");
    EXPECT_EQ(csv.rows[0].Level, 1);
    EXPECT_FLOAT_EQ(csv.rows[0].AttackSpeed, 0.8f);
    EXPECT_EQ(csv.rows[1].Type, "Bat");
    EXPECT_FLOAT_EQ(csv.rows[1].Speed, 3.5f);
    // Inside a quoted cell a doubled quote mark stands for one, and the reader passes the text on
    // without checking it against the known attack types.
    EXPECT_EQ(csv.rows[1].AttackType, "a\"oe");
    EXPECT_EQ(csv.rows[1].Gold, -6);  // range checks belong to the game's data checks
}

struct BadCsv {
    const char* name;
    std::string text;
    // Line counts physical lines from 1, header included, while row counts data rows from 1. Zero
    // means the error has no such position: a bad header has row 0, an unclosed quote has column
    // 0.
    int line, row, column;
    const char* problem;  // a part of the message
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const BadCsv& c, std::ostream* os) { *os << c.name; }

class RawTableCsvError : public testing::TestWithParam<BadCsv> {};

TEST_P(RawTableCsvError, NamesLineRowAndColumn) {
    const auto& c = GetParam();
    try {
        RawTableCsv::ReadMonsters(c.text);
        FAIL() << "expected an error";
    } catch (const CsvError& e) {
        EXPECT_EQ(e.Line(), c.line);
        EXPECT_EQ(e.Row(), c.row);
        EXPECT_EQ(e.Column(), c.column);
        EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
    }
}

const std::string kGood = "Zombie,1,30,1.2,1.5,5,meele,0.8,5\n";

// The numeric limits are just crossed: 3000000000 is above 2147483647, and 1e39 is above the
// largest 32-bit float, about 3.4e38. ExtraHeaderColumn inserts its text before the header's
// newline, giving a tenth cell. In ExtraCell the trailing comma alone makes an empty tenth cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, RawTableCsvError,
    testing::Values(BadCsv{"NoHeader", "", 0, 0, 0, "no header"},
                    BadCsv{"WrongHeader", "Type,Level,HP,Speed\n", 1, 0, 3, "expected 'Hp'"},
                    BadCsv{"ExtraHeaderColumn", std::string(kHeader).insert(kHeader.size() - 1, ",X"),
                           1, 0, 10, "more columns"},
                    BadCsv{"FractionForInt", kHeader + kGood + "Bat,1.5,12,3,3,3,aoe,2,6\n", 3, 2, 2,
                           "not a whole number"},
                    BadCsv{"IntOverflow", kHeader + "Bat,1,3000000000,3,3,3,aoe,2,6\n", 2, 1, 3, "32-bit int"},
                    BadCsv{"NaN", kHeader + "Bat,1,12,nan,3,3,aoe,2,6\n", 2, 1, 4, "not a finite"},
                    BadCsv{"Infinity", kHeader + "Bat,1,12,3,inf,3,aoe,2,6\n", 2, 1, 5, "not a finite"},
                    BadCsv{"FloatOverflow", kHeader + "Bat,1,12,3,1e39,3,aoe,2,6\n", 2, 1, 5, "32-bit float"},
                    BadCsv{"EmptyNumber", kHeader + "Bat,1,12,3,3,,aoe,2,6\n", 2, 1, 6, "empty"},
                    BadCsv{"TrailingGarbage", kHeader + "Bat,1,12,3,3,3,aoe,2x,6\n", 2, 1, 8, "not a number"},
                    BadCsv{"MissingCell", kHeader + "Bat,1,12,3,3,3,aoe,2\n", 2, 1, 9, "missing"},
                    BadCsv{"ExtraCell", kHeader + "Bat,1,12,3,3,3,aoe,2,6,\n", 2, 1, 10, "10 cells"},
                    BadCsv{"UnclosedQuote", kHeader + "\"Bat,1,12,3,3,3,aoe,2,6\n", 2, 1, 0, "not closed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RawTableCsv, HeadersMatchRowFieldsInOrder) {
    EXPECT_EQ(RawTableCsv::LevelColumns(),
              (std::vector<std::string>{"Level", "Wave", "EnemyCount", "Monster", "LevelMonster", "Time", "Lane",
                                        "BonusItem", "HpGate"}));
    EXPECT_EQ(RawTableCsv::WeaponColumns(),
              (std::vector<std::string>{"Type", "Level", "AttackType", "Damage", "IntervalAttack"}));
    const auto levels = RawTableCsv::ReadLevels("Level,Wave,EnemyCount,Monster,LevelMonster,Time,Lane,BonusItem,HpGate\n"
                                                "2,3,4,Bat,2,1.25,1,Gas,150\n");
    ASSERT_EQ(levels.rows.size(), 1u);
    const auto& r = levels.rows[0];
    // Exact comparison works for the float because 1.25 has an exact binary form.
    EXPECT_EQ((std::tuple{r.Level, r.Wave, r.EnemyCount, r.Monster, r.LevelMonster, r.Time, r.Lane, r.BonusItem,
                          r.HpGate}),
              (std::tuple{2, 3, 4, std::string("Bat"), 2, 1.25f, 1, std::string("Gas"), 150}));
}

}  // namespace
