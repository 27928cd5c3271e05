// Monsters, effects and bonuses come back from their pools wave after wave: once the first wave has
// warmed the pools up, nothing is created any more.
#include <set>

#include "game/combat/BonusItem.h"
#include "game/combat/StrikeHelpers.h"
#include "game/scene/PlayFixture.h"

class PoolReuseTest : public PlayFixture {
protected:
    // Plays the prepared wave to a win, forcing bonus drops off the first kill; returns the ids of
    // the monsters and bonuses that took part.
    void WinWave(std::set<int32_t>& monsterIds, std::set<int32_t>& bonusIds) {
        Press("play");
        RunFor(0.5);
        std::vector<host::Ref<Monster>> wave(Controller().monsters.begin(), Controller().monsters.end());
        for (auto& m : wave) {
            monsterIds.insert(m->Owner().InstanceId());
            ASSERT_TRUE(StrikeFromAbove(m->GetTransform().Position(), 1000));
        }
        // A bonus drops one time in ten: ask until two lie on the field.
        for (int i = 0; i < 400 && Controller().bonusItems.size() < 2; ++i) Controller().CreateBonus(wave[0].Get());
        ASSERT_EQ(Controller().bonusItems.size(), 2u);
        for (auto& b : Controller().bonusItems) bonusIds.insert(b->Owner().InstanceId());
        ASSERT_TRUE(RunUntil([&] { return First("end_screen") != nullptr; }));
        events.clear();
    }
};

TEST_F(PoolReuseTest, NothingIsCreatedAfterTheFirstWave) {
    const auto wave = Wave({{MonsterType::Zombie, 3, 0.0f}, {MonsterType::Bat, 2, 0.0f}}, 100);
    Load({LevelInfor{{wave, wave}}});
    std::set<int32_t> firstMonsters, firstBonuses;
    WinWave(firstMonsters, firstBonuses);
    RunFor(9.0);  // every body back in its pool
    const size_t warmed = host_->LiveObjectCount();

    std::set<int32_t> monsters, bonuses;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Press(round == 1 ? "retry" : "next");
        WinWave(monsters, bonuses);
        RunFor(9.0);
        EXPECT_EQ(host_->LiveObjectCount(), warmed);
    }
    // The same monsters came back (the pools hand out the last returned first), not others.
    for (int32_t id : monsters) EXPECT_TRUE(firstMonsters.contains(id)) << id;
    EXPECT_GE(bonuses.size(), 2u);
}

TEST_F(PoolReuseTest, PreparingAWaveReturnsOnlyTheBonusesStillOnTheField) {
    const auto wave = Wave({{MonsterType::Zombie, 1, 0.0f}}, 100);
    Load({LevelInfor{{wave, wave}}});
    Press("play");
    RunFor(0.5);
    host::Ref<Monster> m = Controller().monsters[0];
    ASSERT_TRUE(StrikeFromAbove(m->GetTransform().Position(), 1000));
    for (int i = 0; i < 400 && Controller().bonusItems.size() < 2; ++i) Controller().CreateBonus(m.Get());
    ASSERT_EQ(Controller().bonusItems.size(), 2u);
    host::Ref<BonusItem> picked = Controller().bonusItems[0];
    host::Ref<BonusItem> lying = Controller().bonusItems[1];
    RunFor(1.6);  // both have landed
    EXPECT_TRUE(lying->collider->Enabled());

    picked->OnRecive();
    EXPECT_FALSE(picked->Owner().ActiveSelf());
    EXPECT_FALSE(picked->collider->Enabled());
    ASSERT_EQ(Controller().bonusItems.size(), 1u);
    EXPECT_TRUE(Controller().bonusItems[0] == lying.Get());
    ASSERT_EQ(Named("bonus_picked").size(), 1u);
    EXPECT_EQ(Named("bonus_picked")[0].fields["amount"], picked->amount);

    ASSERT_TRUE(RunUntil([&] { return First("end_screen") != nullptr; }));
    Press("next");
    EXPECT_FALSE(lying->Owner().ActiveSelf()) << "swept back to its pool";
    EXPECT_TRUE(Controller().bonusItems.empty());
}
