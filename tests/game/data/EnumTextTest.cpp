/*
 * Checks the ways the data enums meet text: enum to name through JSON, text to enum through
 * ToEnum, and JSON back to enum. ToEnum ignores letter case while the JSON path wants the exact
 * name, and both report a failure by throwing EnumParseError. The first test compares complete
 * lists, so renaming or reordering an enumerator fails it.
 */
#include <gtest/gtest.h>

#include "game/data/AttackType.h"
#include "game/data/BonusType.h"
#include "game/data/ConvertStringToEnum.h"
#include "game/data/EffectType.h"
#include "game/data/MonsterType.h"
#include "game/data/WeaponType.h"
#include "host/Json.h"

namespace {

// The values index designer arrays (templates, weapon objects, bar buttons) and the names are the
// tables' text, so both are pinned here.
template <class E>
std::vector<std::pair<int, std::string>> All() {
    std::vector<std::pair<int, std::string>> out;
    // Walks 0 to EnumCount - 1, which relies on enumerators being contiguous from 0. An added
    // enumerator shows up as an extra pair.
    for (size_t i = 0; i < EnumCount<E>(); ++i) {
        const E e = static_cast<E>(i);
        out.emplace_back(static_cast<int>(e), host::JsonValue(e).get<std::string>());
    }
    return out;
}

using V = std::vector<std::pair<int, std::string>>;

TEST(EnumText, NamesAndValues) {
    static_assert(sizeof(MonsterType) == 1 && sizeof(WeaponType) == 1 && sizeof(AttackType) == 1 &&
                  sizeof(BonusType) == 1 && sizeof(EffectType) == 1);
    EXPECT_EQ(All<MonsterType>(), (V{{0, "Zombie"}, {1, "Wolf_Boy"}, {2, "Frankenstein"}, {3, "Bat"}}));
    EXPECT_EQ(All<WeaponType>(), (V{{0, "Army_Knife"}, {1, "Colt"}, {2, "M134"}, {3, "Mini_Flamegun"}}));
    EXPECT_EQ(All<AttackType>(), (V{{0, "meele"}, {1, "aoe"}}));
    EXPECT_EQ(All<BonusType>(), (V{{0, "None"}, {1, "Handgun"}, {2, "Bullet"}, {3, "Gas"}}));
    EXPECT_EQ(All<EffectType>(), (V{{0, "Vetchem"},
                                    {1, "HitZombie"},
                                    {2, "HitWolfBoy"},
                                    {3, "HitFrankenstein"},
                                    {4, "Bat"},
                                    {5, "HitGround"}}));
}

TEST(EnumText, ToEnumIgnoresCaseAndRejectsUnknownOrEmpty) {
    EXPECT_EQ(ToEnum<MonsterType>("BAT"), MonsterType::Bat);
    EXPECT_EQ(ToEnum<MonsterType>("wolf_boy"), MonsterType::Wolf_Boy);
    EXPECT_EQ(ConvertStringToEnum::ToEnum<BonusType>("gas"), BonusType::Gas);
    EXPECT_THROW(ToEnum<BonusType>(""), EnumParseError);
    // The underscore is part of the name, so a space does not match, and a name with a letter
    // added at the end is refused too.
    EXPECT_THROW(ToEnum<MonsterType>("Wolf Boy"), EnumParseError);
    EXPECT_THROW(ToEnum<MonsterType>("Zombies"), EnumParseError);
    try {
        // The enumerator is spelled meele, so the usual spelling is unknown, and the message lists
        // the accepted names in value order.
        ToEnum<AttackType>("melee");
    } catch (const EnumParseError& e) {
        EXPECT_STREQ(e.what(), "'melee' names no AttackType (meele, aoe)");
    }
}

TEST(EnumText, JsonIsExactName) {
    EXPECT_EQ(host::JsonValue::parse("\"Gas\"").get<BonusType>(), BonusType::Gas);
    EXPECT_THROW(host::JsonValue::parse("\"gas\"").get<BonusType>(), EnumParseError);
    // Gas has the value 3, yet the number is refused: JSON carries the name, not the index.
    EXPECT_THROW(host::JsonValue::parse("3").get<BonusType>(), EnumParseError);
}

}  // namespace
