/*
 * Checks when guns and the flamethrower attack, on the bare field of WeaponFieldFixture with
 * weapons wired by hand. Two subclasses log Attack with the host time: the gun's goes on to the
 * real attack, the flame's replaces it, so no monster is hurt. Each SetUp builds the object and
 * its effects first and calls SetInfor last; a test then feeds pointer edges, which take effect in
 * the next frame. Times are compared with the frame in which the press was handled, with slack for
 * the 0.02 s frame step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WeaponFieldFixture.h"
#include "game/combat/weapons/FlamegGun.h"
#include "game/combat/weapons/Gun.h"
#include "game/data/AnimatorParamater.h"
#include "host/Animator.h"
#include "host/ParticleSystem.h"
#include "host/RigidBody.h"

namespace {

class TimedGun : public Gun {
    HOST_COMPONENT(TimedGun)
public:
    std::vector<double> shots;
    TimedGun() = default;
    TimedGun(const TimedGun&) = default;
    void Attack() override {
        // Logged before the base call, so an entry means an attack began, whatever the shot then
        // hits.
        shots.push_back(host::Time::Now());
        Gun::Attack();
    }
};

// Records the monsters the flame strikes instead of reaching them.
class CountingFlame : public FlamegGun {
    HOST_COMPONENT(CountingFlame)
public:
    std::vector<std::pair<double, Monster*>> struck;
    CountingFlame() = default;
    CountingFlame(const CountingFlame&) = default;
    // An attack without a target is logged as nullptr, so it still counts in the size and cannot
    // pass unnoticed.
    void Attack() override { struck.emplace_back(host::Time::Now(), pathHit ? pathHit->monster.Get() : nullptr); }
};

struct GunTest : WeaponFieldFixture {
    TimedGun* gun = nullptr;
    host::Animator* animator = nullptr;
    host::ParticleSystem* muzzle = nullptr;
    host::ParticleSystem* cartridges = nullptr;
    void SetUp() override {
        WeaponFieldFixture::SetUp();
        auto& o = host.CreateObject("pistol");
        gun = &o.Add<TimedGun>();
        animator = &o.Add<host::Animator>();
        muzzle = &host.CreateObject("muzzle", &o.GetTransform()).Add<host::ParticleSystem>();
        cartridges = &host.CreateObject("cartridges", &o.GetTransform()).Add<host::ParticleSystem>();
        muzzle->playOnWake = cartridges->playOnWake = false;
        // A looping system does not run out by itself, so when emission is off in the tap test,
        // something has stopped it.
        cartridges->looping = true;
        gun->animator_gun = animator;
        gun->fxShotPoint = muzzle;
        gun->fxCartouche = cartridges;
        gun->tran_weapon = &o.GetTransform();
        // Comes after the wiring, so the gun has its animator and effects when it is equipped. The
        // 0.5 is the firing interval the tests below count on.
        gun->SetInfor(WeaponIndi{WeaponType::Colt, 1, 0, 45, 0.5f}, nullptr);
    }
};

TEST_F(GunTest, HeldForOnePointTwoSecondsWithIntervalHalfASecondFiresAtZeroHalfAndOne) {
    // The hit plane ends at 8, so at 9 only the ground, 50 units each way, lies under the pointer.
    Down(9, 9);  // onto the ground, past every monster
    Frame();
    const double pressed = host.Time();
    EXPECT_TRUE(animator->GetBool(AnimatorParamater::Shot));
    EXPECT_FLOAT_EQ(animator->speed, 2.0f);  // one second of animation per shot interval
    EXPECT_TRUE(cartridges->IsPlaying());
    Run(1.2f);
    Up(9, 9);
    Frame();
    // The shot after 1.0 would be due at 1.5, inside this stretch, so a routine that outlived the
    // release would show up as a fourth entry.
    Run(1.0f);
    ASSERT_EQ(gun->shots.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(gun->shots[i] - pressed, 0.5 * i, 0.021) << "shot " << i;
}

TEST_F(GunTest, ATapFiresOneShotAndStopsTheVisualsAtTheRelease) {
    Down(9, 9);
    Up(9, 9);  // both edges within one frame
    Frame();
    EXPECT_EQ(gun->shots.size(), 1u);
    EXPECT_FALSE(animator->GetBool(AnimatorParamater::Shot));
    EXPECT_FALSE(cartridges->IsEmitting());
    EXPECT_FALSE(muzzle->IsEmitting());
    // Four intervals long, enough for a routine left running to fire again.
    Run(2.0f);
    EXPECT_EQ(gun->shots.size(), 1u);
}

TEST_F(GunTest, PressingAgainWithinAnIntervalKeepsOneRoutineAndTheWeaponsRate) {
    Down(9, 9);
    Frame();
    Run(0.1f);
    Up(9, 9);
    Frame();
    Run(0.1f);
    Down(9, 9);  // 0.24 s after the first shot
    Frame();
    // The second hold lasts from 0.24 to about 1.26 s after the first shot: it covers the shots
    // due at 0.5 and 1.0 but not the one at 1.5.
    Run(1.0f);
    Up(9, 9);
    Frame();
    Run(1.0f);
    // 0, then 0.5 (not at the re-press), 1.0: neither a second routine nor a shot before its time.
    ASSERT_EQ(gun->shots.size(), 3u);
    EXPECT_NEAR(gun->shots[1] - gun->shots[0], 0.5, 0.021);
    EXPECT_NEAR(gun->shots[2] - gun->shots[1], 0.5, 0.021);
}

TEST_F(GunTest, APressOnTheUiDoesNotFire) {
    host.GetSystem<BattlefieldPointer>().overUI = [](const host::Vec2&) { return true; };
    Down(9, 9);
    Frame();
    Run(1.0f);
    EXPECT_TRUE(gun->shots.empty());
    EXPECT_FALSE(gun->isAtk);
}

struct FlameTest : WeaponFieldFixture {
    CountingFlame* flame = nullptr;
    host::SceneObject* volume = nullptr;
    void SetUp() override {
        WeaponFieldFixture::SetUp();
        auto& o = host.CreateObject("flamethrower");
        // Inactive while its parts are added. The fixture does not switch it on again itself; that
        // happens through SetInfor.
        o.SetActive(false);
        flame = &o.Add<CountingFlame>();
        o.Add<host::RigidBody>().isKinematic = true;
        volume = &host.CreateObject("flame", &o.GetTransform());
        auto& box = volume->Add<host::BoxCollider>();
        box.isTrigger = true;
        // Centred on the weapon, so it reaches 2 units each way in x and z. With the weapon at the
        // origin, monsters at -1 and 1 are inside, and one at 6, whose box starts at 5.5, is not.
        box.size = {4, 3, 4};
        flame->colliderfake = volume;
        flame->fxShotPoint = &host.CreateObject("fx", &o.GetTransform()).Add<host::ParticleSystem>();
        flame->tran_weapon = &o.GetTransform();
        flame->SetInfor(WeaponIndi{WeaponType::Mini_Flamegun, 1, 1, 6, 0.25f}, nullptr);
    }
};

TEST_F(FlameTest, TheVolumeBurnsOnlyWhileFiring) {
    EXPECT_FALSE(volume->ActiveInHierarchy()) << "equipped";
    Down(0, 0);
    Frame();
    EXPECT_TRUE(volume->ActiveInHierarchy()) << "held";
    Up(0, 0);
    Frame();
    EXPECT_FALSE(volume->ActiveInHierarchy()) << "released";
    Run(1.0f);
    EXPECT_FALSE(volume->ActiveInHierarchy()) << "after the routine woke";
    flame->Off();
    flame->SetInfor(flame->WeaponIndi, nullptr);
    EXPECT_FALSE(volume->ActiveInHierarchy()) << "equipped again";
}

TEST_F(FlameTest, MonstersStandingInTheFlameAreStruckOncePerIntervalAndNoneAfterRelease) {
    Monster& a = AddMonster(-1, 0);
    Monster& b = AddMonster(1, 0);
    AddMonster(6, 0);  // outside the flame
    Down(0, 0);
    Frame();
    const double pressed = host.Time();
    Run(0.6f);  // boundaries at 0.25 and 0.5
    Up(0, 0);
    Frame();
    Run(1.0f);
    ASSERT_EQ(flame->struck.size(), 6u);
    for (size_t pulse = 0; pulse < 3; ++pulse) {
        std::vector<Monster*> who{flame->struck[2 * pulse].second, flame->struck[2 * pulse + 1].second};
        EXPECT_TRUE((who == std::vector<Monster*>{&a, &b}) || (who == std::vector<Monster*>{&b, &a})) << "pulse " << pulse;
        // 0.25 s is 12.5 frames, so a pulse can only land on a later frame, such as 0.26; the
        // slack is two frames. Which monster comes first within a pulse is left open above.
        EXPECT_NEAR(flame->struck[2 * pulse].first - pressed, 0.25 * pulse, 0.041) << "pulse " << pulse;
    }
}

}  // namespace
