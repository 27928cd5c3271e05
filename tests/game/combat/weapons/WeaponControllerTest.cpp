// Equipping and putting away through the real scene's weapon controller.
#include <gtest/gtest.h>

#include "WeaponSceneFixture.h"
#include "game/combat/weapons/Gun.h"

namespace {

using host::Vec3;

struct WeaponControllerTest : WeaponSceneFixture {
    int ActiveWeapons() {
        int n = 0;
        // Empty slots count as zero, and each active weapon adds one.
        for (auto& w : Weapons().weapons) n += w && w->Owner().ActiveSelf();
        return n;
    }
};

TEST_F(WeaponControllerTest, AWeaponEquippedDuringAPressWaitsForItsOwnPress) {
    Load({{MonsterType::Zombie, 1, 1000.0f}});
    Play();
    Press({10, 0, 6});
    Frame();
    Button("pistol");  // the finger is still down from the knife's stroke
    Frame();
    MoveTo({12, 0, 4});
    Run(0.5f);
    Gun* pistol = dynamic_cast<Gun*>(Weapons().weapons[1].Get());
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(ActiveWeapons(), 1);
    EXPECT_FALSE(pistol->isAtk);
    EXPECT_TRUE(Events("shot").empty());
    // The scene's start point is (5, 0, 0). The pointer moved while held, so a pistol that had
    // taken over the knife's press would have left it.
    EXPECT_LT(glm::length(pistol->GetTransform().Position() - Vec3(5, 0, 0)), 1e-3f) << "still at the start point";
    Release();
    Frame();
    Press({12, 0, 4});
    Frame();
    Frame();
    EXPECT_EQ(Events("shot").size(), 1u);
    EXPECT_LT(glm::length(pistol->GetTransform().Position() - Vec3(12, 0, 4)), 1e-3f);
}

TEST_F(WeaponControllerTest, EquippingTheSameWeaponAgainStopsItAndPutsItBackAtTheStart) {
    Load({{MonsterType::Zombie, 1, 1000.0f}});
    Play();
    Button("minigun");
    Frame();
    Press({12, 0, 4});
    Run(0.3f);
    // The pointer is not released in this test, so a count that stays the same after the second
    // tap shows that equipping again ended the firing, not a lifted finger.
    const size_t shots = Events("shot").size();
    EXPECT_GT(shots, 1u);
    Button("minigun");
    Run(0.5f);
    EXPECT_EQ(Events("shot").size(), shots) << "its firing routine ended";
    EXPECT_LT(glm::length(Weapons().weapons[2]->GetTransform().Position() - Vec3(5, 0, 0)), 1e-3f);
}

TEST_F(WeaponControllerTest, PuttingAwayTwiceIsHarmlessAndAWeaponWithoutStatsIsStillEquipped) {
    // Removing the stats from the loaded data makes the lookup fail later, when the flamethrower
    // is equipped by hand.
    Load({{MonsterType::Zombie, 1, 1000.0f}}, 1000,
         [](GameDataSet& data) { data.WeaponData.Weapon.erase(WeaponType::Mini_Flamegun); });
    Play();
    Weapons().HideAll();
    Weapons().HideAll();
    EXPECT_EQ(ActiveWeapons(), 0);
    // Putting everything away leaves the current type as it was, so it can name a weapon that is
    // not active.
    EXPECT_EQ(Weapons().weaponCurrent, WeaponType::Army_Knife);
    // Created here so that it holds the messages of the equip below and not those of loading.
    host::LogCapture log;
    Weapons().SetMonsterIndi(WeaponProfile(WeaponType::Mini_Flamegun, 1, 5));
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "WeaponController: no stats for Mini_Flamegun level 1"));
    EXPECT_EQ(ActiveWeapons(), 1);
    EXPECT_TRUE(Weapons().weapons[3]->Owner().ActiveSelf());
    // With no stats found the weapon is still shown, but its damage is zero.
    EXPECT_EQ(Weapons().weapons[3]->WeaponIndi.Damage, 0);
}

}  // namespace
