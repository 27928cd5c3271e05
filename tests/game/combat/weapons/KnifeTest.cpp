#include <gtest/gtest.h>

#include <vector>

#include "WeaponFieldFixture.h"
#include "game/combat/weapons/Knife.h"

namespace {

// Records each strike instead of reaching the monster, whose own reaction is tested elsewhere.
class CountingKnife : public Knife {
    HOST_COMPONENT(CountingKnife)
public:
    std::vector<Monster*> struck;
    CountingKnife() = default;
    CountingKnife(const CountingKnife&) = default;
    void Attack() override { struck.push_back(pathHit ? pathHit->monster.Get() : nullptr); }
};

struct KnifeTest : WeaponFieldFixture {
    CountingKnife* knife = nullptr;
    void SetUp() override {
        WeaponFieldFixture::SetUp();
        auto& o = host.CreateObject("knife");
        knife = &o.Add<CountingKnife>();
        knife->tran_weapon = &o.GetTransform();
        knife->SetInfor(WeaponIndi{WeaponType::Army_Knife, 1, 0, 10, 0.1f}, nullptr);
    }
    // Drags in small steps, one frame (one physics step) each.
    void DragTo(float x0, float z0, float x1, float z1, int steps) {
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / steps;
            MoveTo(x0 + (x1 - x0) * f, z0 + (z1 - z0) * f);
            Frame();
        }
    }
};

TEST_F(KnifeTest, ASwipeAcrossARowStrikesEachMonsterOnceAndSlidingOverOneMonsterStrikesNothingMore) {
    Monster& a = AddMonster(-4, 0, {-0.5f, 0.5f});  // two hit boxes side by side: one monster
    Monster& b = AddMonster(0, 0);
    Monster& c = AddMonster(4, 0);
    Down(-7, 0);
    Frame();
    DragTo(-7, 0, 4, 0, 22);  // ends on the last monster
    EXPECT_EQ(knife->struck, (std::vector<Monster*>{&a, &b, &c}));
    // The model followed the drag on the hit plane.
    EXPECT_NEAR(knife->GetTransform().Position().x, 4.0f, 1e-3f);
    // A new stroke on the monster struck last, the ray never having left it: nothing until the ray
    // leaves and comes back.
    Up(4, 0);
    Frame();
    Down(4, 0);
    Frame();
    Frame();
    EXPECT_EQ(knife->struck.size(), 3u);
    DragTo(4, 0, 4, 3, 6);
    DragTo(4, 3, 4, 0, 6);
    ASSERT_EQ(knife->struck.size(), 4u);
    EXPECT_EQ(knife->struck.back(), &c);
}

TEST_F(KnifeTest, MovingStraightFromOneMonsterOntoAnotherStrikesTheSecondAtOnce) {
    Monster& a = AddMonster(0, 0);
    Monster& b = AddMonster(1, 0);  // boxes touch: the ray never leaves the monsters
    Down(-0.2f, 0);
    Frame();
    DragTo(-0.2f, 0, 1.2f, 0, 7);
    EXPECT_EQ(knife->struck, (std::vector<Monster*>{&a, &b}));
}

TEST_F(KnifeTest, SwipeDirectionFollowsThePointerWithStillnessAndTiesCountingAsDown) {
    Down(0, 0);
    Frame();
    struct Step {
        float x, z;
        MouseDirection want;
    };
    const Step steps[] = {
        {1, 0, MouseDirection::Right}, {1, 1, MouseDirection::Up},   {0, 1, MouseDirection::Left},
        {0, 0, MouseDirection::Down},  {0, 0, MouseDirection::Down}, {1, 1, MouseDirection::Up},
    };
    for (const Step& s : steps) {
        MoveTo(s.x, s.z);
        Frame();
        EXPECT_EQ(knife->mouseDirection, s.want) << "to (" << s.x << ", " << s.z << ")";
    }
}

TEST_F(KnifeTest, APressOnTheUiNeitherSlashesNorMovesTheKnife) {
    AddMonster(0, 0);
    host.GetSystem<BattlefieldPointer>().overUI = [](const host::Vec2& p) { return p.y < 100; };
    const host::Vec3 before = knife->GetTransform().Position();
    Down(0, -9.5f);  // the bottom strip of the screen is UI
    Frame();
    DragTo(0, -9.5f, 0, 2, 20);
    EXPECT_FALSE(knife->isAtk);
    EXPECT_TRUE(knife->struck.empty());
    EXPECT_EQ(knife->GetTransform().Position(), before);
    Up(0, 2);
    Frame();
    Down(0, 2);  // the next press on the field slashes again
    DragTo(0, 2, 0, 0, 4);
    EXPECT_EQ(knife->struck.size(), 1u);
}

TEST_F(KnifeTest, PointerOffTheHitPlaneLeavesTheModelWhereItWas) {
    Down(7, 0);
    Frame();
    DragTo(7, 0, 9.5f, 0, 5);  // the plane ends at 8
    EXPECT_NEAR(knife->GetTransform().Position().x, 7.5f, 0.6f);
    EXPECT_LT(knife->GetTransform().Position().x, 8.01f);
}

}  // namespace
