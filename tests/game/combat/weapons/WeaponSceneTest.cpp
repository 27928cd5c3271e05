// Weapons played through the real gameplay scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "WeaponSceneFixture.h"
#include "game/combat/BonusItem.h"
#include "game/combat/Effect.h"
#include "game/combat/KnifeEffect.h"
#include "game/combat/PathHit.h"
#include "game/combat/weapons/FlamegGun.h"
#include "game/combat/weapons/Gun.h"
#include "game/combat/weapons/Knife.h"
#include "game/combat/weapons/SlashTrail.h"
#include "game/combat/weapons/WeaponButtonNames.h"
#include "game/data/EnumText.h"
#include "host/ParticleSystem.h"
#include "game/combat/weapons/WeaponBarAccess.h"
#include "host/UIRect.h"
#include "ui/InGamePanel.h"
#include "ui/UIMainManager.h"
#include "host/Image.h"
#include "ui/BonusMarks.h"
#include "ui/DamageNumbers.h"
#include "ui/ParticleAttractorPool.h"
#include "ui/WeaponGroup.h"

namespace {

using host::Vec3;

// Gives -1 when the bar has no value for the weapon, which keeps that case apart from a weapon
// whose power is 0.
int32_t Power(WeaponType w) { return WeaponBarAccess::Power(w).value_or(-1); }

// The centre of the first hit box in world space. A press aimed here sends the ray through the
// box, whatever the monster's height.
Vec3 Body(const Monster* m) { return m->pathhits[0]->collider->WorldBounds().Center(); }

// The root's position dropped to ground level, for strokes drawn along the field.
Vec3 Feet(const Monster* m) {
    Vec3 p = m->GetTransform().Position();
    p.y = 0;
    return p;
}

struct WeaponSceneTest : WeaponSceneFixture {};

TEST_F(WeaponSceneTest, AKnifeSwipeAcrossARowStrikesEachMonsterOnceAndSplitsTheTrailAtEachTurn) {
    Load({{MonsterType::Zombie, 3, 1000.0f}});
    Play();
    ASSERT_EQ(Weapons().weaponCurrent, WeaponType::Army_Knife);
    auto* knife = dynamic_cast<Knife*>(Weapons().weapons[0].Get());
    ASSERT_NE(knife, nullptr);
    EXPECT_TRUE(knife->Owner().ActiveSelf());
    EXPECT_NEAR(glm::length(knife->GetTransform().Position() - Vec3(5, 0, 0)), 0.0f, 1e-3f) << "at the start point";

    std::vector<Monster*> row = Monsters();
    ASSERT_EQ(row.size(), 3u);
    // Descending z is left to right on this screen, so the stroke can start 3 units before row[0]
    // and leave 3 units after row[2].
    std::sort(row.begin(), row.end(), [](Monster* a, Monster* b) { return a->GetTransform().Position().z > b->GetTransform().Position().z; });
    // The monsters are of one type, so one starting value serves for the whole row.
    const int32_t hp = row[0]->monsterIndie.Hp;

    // Across the row (screen right is world -z), then a turn up the screen, then one to the left,
    // high enough that the ray passes over the monsters' heads. Each leg is drawn within the slash
    // mark's one-second life.
    // Far enough beside the row that a ray to the turns clears the monsters' hit boxes.
    const Vec3 from = Feet(row[0]) + Vec3(0, 0, 3.0f);
    const Vec3 corner1 = Feet(row[2]) + Vec3(0, 0, -3.0f);
    const Vec3 corner2 = corner1 + Vec3(8, 0, 0);
    const Vec3 last = corner2 + Vec3(0, 0, 5);
    Press(from);
    Frame();
    Vec3 at = from;
    for (Monster* m : row) {
        // Each leg starts at the feet of the monster before, so the stroke is continuous and
        // passes through all three.
        DragTo(at, Feet(m), 0.6f);
        at = Feet(m);
    }
    DragTo(at, corner1, 0.6f);
    DragTo(corner1, corner2, 0.6f);
    DragTo(corner2, last, 0.6f);

    // Several steps of the stroke may cross one monster, yet exactly one knife damage is missing
    // from each.
    for (Monster* m : row) EXPECT_EQ(m->monsterIndie.Hp, hp - knife->WeaponIndi.Damage) << "struck once";
    // Each strike is a shot on the timeline (the slash is heard) and a hit on a monster.
    const auto shots = Events("shot");
    ASSERT_EQ(shots.size(), 3u);
    for (const auto& s : shots) {
        EXPECT_EQ(s.fields["weapon"], "Army_Knife");
        EXPECT_EQ(s.fields["hit"], true);
    }
    EXPECT_EQ(Events("monster_hit").size(), 3u);
    EXPECT_NEAR(glm::length(knife->GetTransform().Position() - last), 0.0f, 0.05f) << "the model follows";

    // The segments kept on the field: one per leg, each starting where the one before ended, at the
    // first step after a turn (the step in which the turn is seen).
    struct Segment {
        Vec3 start, end;
    };
    std::vector<Segment> kept;
    for (KnifeEffect* fx : host.FindObjectsOfType<KnifeEffect>()) {
        // A mark is stretched along its forward axis: its length in world units is the z scale
        // times the knife's deltx. The end point below is rebuilt from the same product.
        const float length = fx->GetTransform().LocalScale().z * knife->deltx;
        if (length > 0.738f)
            kept.push_back({fx->GetTransform().Position(), fx->GetTransform().Position() + fx->GetTransform().Forward() * length});
    }
    ASSERT_EQ(kept.size(), 3u);
    // The search gives no drawing order, so the marks are ordered by how far they start from the
    // press. This works because each corner of the path lies farther from the press point than the
    // one before.
    std::sort(kept.begin(), kept.end(), [&](const Segment& a, const Segment& b) {
        return glm::length(a.start - from) < glm::length(b.start - from);
    });
    // A turn is noticed one step late. The 8 unit leg is walked in 13 steps of about 0.615, so a
    // start one step past the corner still lies within 0.7.
    EXPECT_LT(glm::length(kept[0].start - from), 0.7f);
    EXPECT_LT(glm::length(kept[1].start - corner1), 0.7f);
    EXPECT_LT(glm::length(kept[2].start - corner2), 0.7f);
    // The joints are held to a far tighter limit than the corners: a mark may start late, but it
    // must start where its predecessor stopped.
    EXPECT_LT(glm::length(kept[0].end - kept[1].start), 1e-3f);
    EXPECT_LT(glm::length(kept[1].end - kept[2].start), 1e-3f);
    EXPECT_LT(glm::length(kept[2].end - last), 1e-3f);
}

TEST_F(WeaponSceneTest, ADiagonalSwipeLeavesOneUnbrokenTrailThatFadesAndASwishPerStretchOfSwipe) {
    Load({{MonsterType::Zombie, 1, 1000.0f}});
    Play();
    auto* knife = dynamic_cast<Knife*>(Weapons().weapons[0].Get());
    ASSERT_NE(knife, nullptr);
    SlashTrail* trail = knife->trail.Get();
    ASSERT_NE(trail, nullptr);
    // The stroke is about 18.9 units long, which at 0.4 a step makes 47 frames or 0.94 s. With 5 s
    // of life its first point is still there when the last one is drawn.
    trail->Life = 5.0f;  // long enough to see the whole stroke at once
    trail->MaxPoints = 1000;
    // Diagonal on screen: the stroke turns at nearly every step, so its slash marks are short stubs.
    const Vec3 from(4, 0, 8), to(14, 0, -8);
    Press(from);
    Frame();
    DragTo(from, to, 0.4f);
    const auto& pts = trail->Points();
    ASSERT_GT(pts.size(), 10u);
    for (size_t i = 1; i < pts.size(); ++i) {
        EXPECT_EQ(pts[i].stroke, pts[0].stroke) << "one stroke";
        // Steps are about 0.4 units, so a limit of 1 leaves room for uneven points but not for a
        // lost stretch.
        EXPECT_LT(glm::distance(pts[i].position, pts[i - 1].position), 1.0f) << "no gap at point " << i;
    }
    EXPECT_LT(glm::distance(pts.front().position, from), 0.5f);
    EXPECT_LT(glm::distance(pts.back().position, to), 0.05f);
    const float length = glm::distance(from, to);
    // The cast rounds down, so only full stretches make a swish and the rest at the end makes
    // none. With a spacing of 5, say, 18.87 units would give 3.
    EXPECT_EQ(Events("swipe").size(), static_cast<size_t>(length / knife->swipeEvery));
    Release();
    // Counted from the release, so even the newest point has passed its life.
    Run(trail->Life + 0.05f);
    EXPECT_TRUE(trail->Points().empty()) << "faded out";
}

TEST_F(WeaponSceneTest, APistolWithIntervalHalfASecondHeldForOnePointTwoSecondsFiresAtZeroHalfAndOne) {
    Load({{MonsterType::Zombie, 1, 1000.0f}}, 1000, [](GameDataSet& data) {
        // Changed in the data before the scene is played, so the pistol takes the interval up when
        // it is equipped.
        data.WeaponData.Weapon[WeaponType::Colt].WeaponIndis[0].IntervalAttack = 0.5f;
    });
    Play();
    Button("pistol");
    Frame();
    ASSERT_EQ(Weapons().weaponCurrent, WeaponType::Colt);
    const int32_t hp = Monsters()[0]->monsterIndie.Hp;
    const int32_t power = Power(WeaponType::Colt);
    // A button without power ignores the tap, and the unchanged power checked at the end would
    // mean little if it were zero.
    ASSERT_GT(power, 0);

    const Vec3 miss(10, 0, 6);  // open ground, far from the monster
    Press(miss);
    Frame();
    const double pressed = host.Time();
    // A miss shows a ground hit where the shot met the ground.
    bool mark = false;
    // Effects are pooled, so the type alone is not enough: the mark must also lie where this shot
    // landed.
    for (Effect* fx : host.FindObjectsOfType<Effect>())
        mark = mark || (fx->effectType == EffectType::HitGround && glm::length(fx->GetTransform().Position() - miss) < 0.3f);
    EXPECT_TRUE(mark);
    // Shots fall due at 0, 0.5 and 1.0 while the pointer is held. The one at 1.5 would come after
    // the release and within the second that follows it.
    Run(1.2f);
    Release();
    Frame();
    Run(1.0f);

    const auto shots = Events("shot");
    ASSERT_EQ(shots.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(shots[i].t - pressed, 0.5 * i, 0.021) << "shot " << i;
        EXPECT_EQ(shots[i].fields["weapon"], "Colt");
        EXPECT_EQ(shots[i].fields["hit"], false);
    }
    EXPECT_EQ(Monsters()[0]->monsterIndie.Hp, hp);
    EXPECT_EQ(Power(WeaponType::Colt), power) << "misses cost no power";
}

TEST_F(WeaponSceneTest, TheMinigunsLastUnitOfPowerEquipsTheKnifeMidPressAndNoFurtherShotLeaves) {
    Load({{MonsterType::Frankenstein, 1, 1000.0f}}, 1000,
         [](GameDataSet& data) { data.PlayerProfile.WeaponProfiles[2].Power = 3; });
    Play();
    Button("minigun");
    Frame();
    Monster* big = Monsters()[0];
    const int32_t hp = big->monsterIndie.Hp;
    const int32_t damage = Weapons().weapons[2]->WeaponIndi.Damage;
    // If the monster died early, later shots would no longer be hits on a living target and the
    // health sum below would not hold.
    ASSERT_GT(hp, 3 * damage) << "survives three hits";
    // Counted here because the equips made so far are on the timeline too; the one caused by the
    // empty minigun must be the only addition.
    const size_t equipsBefore = Events("weapon_equipped").size();

    Press(Body(big));
    Frame();
    Run(1.0f);  // still held
    std::vector<TimelineEvent> shots;
    // The knife's strike is recorded as a shot as well, so the list is narrowed to the minigun's
    // own.
    for (const auto& s : Events("shot"))
        if (s.fields["weapon"] == "M134") shots.push_back(s);
    ASSERT_EQ(shots.size(), 3u);
    for (const auto& s : shots) EXPECT_EQ(s.fields["hit"], true);
    // The knife, equipped under the held finger, strikes from its next physics step on (once: the
    // ray stays on the monster) but does not take the model along until its own press.
    const auto* knife = Weapons().weapons[0].Get();
    EXPECT_EQ(big->monsterIndie.Hp, hp - 3 * damage - knife->WeaponIndi.Damage);
    EXPECT_FALSE(knife->isAtk);
    EXPECT_EQ(Power(WeaponType::M134), 0);
    EXPECT_EQ(Weapons().weaponCurrent, WeaponType::Army_Knife);
    const auto equips = Events("weapon_equipped");
    ASSERT_EQ(equips.size(), equipsBefore + 1);
    EXPECT_EQ(equips.back().fields["weapon"], "Army_Knife");
    // Host time stands still within a frame, so equal times mean the switch happened in the same
    // frame as the third shot.
    EXPECT_NEAR(equips.back().t, shots.back().t, 1e-9) << "in the middle of the press, with the last shot";
    EXPECT_FALSE(Weapons().weapons[2]->Owner().ActiveSelf());

    Button("minigun");  // no power left: the tap is ignored
    Frame();
    EXPECT_EQ(Weapons().weaponCurrent, WeaponType::Army_Knife);
}

TEST_F(WeaponSceneTest, TheFlamethrowerStrikesEachMonsterStandingInItsFlameOncePerInterval) {
    Load({{MonsterType::Frankenstein, 3, 1000.0f}});
    Play();
    Button("flamethrower");
    Frame();
    std::vector<Monster*> m = Monsters();
    ASSERT_EQ(m.size(), 3u);
    // Placed by hand around the spot x = 20. The row's long delay keeps them from walking, so who
    // stands in the flame does not change during the test.
    m[0]->GetTransform().SetPosition({20, 0, -1});
    m[1]->GetTransform().SetPosition({20, 0, 1});
    m[2]->GetTransform().SetPosition({20, 0, 8});  // out of the flame
    const int32_t hp = m[0]->monsterIndie.Hp;
    const int32_t power = Power(WeaponType::Mini_Flamegun);
    auto* flame = Weapons().weapons[3].Get();
    const float interval = flame->WeaponIndi.IntervalAttack;
    const int32_t damage = flame->WeaponIndi.Damage;

    // The flamethrower is equipped but not pressed here; health lost in this second would mean
    // that the flame burns unasked.
    Run(1.0f);
    EXPECT_EQ(m[0]->monsterIndie.Hp, hp) << "no flame while not firing";
    Press({18.5f, 0, 0});  // the flame reaches ahead of the model towards the monsters
    Frame();
    // Half an interval of margin on both sides: strikes fall at 0, 1 and 2 intervals, and the
    // release comes before the third boundary.
    Run(interval * 2.5f);  // the press and two interval boundaries
    Release();
    Frame();
    Run(1.0f);
    EXPECT_EQ(m[0]->monsterIndie.Hp, hp - 3 * damage);
    EXPECT_EQ(m[1]->monsterIndie.Hp, hp - 3 * damage);
    EXPECT_EQ(m[2]->monsterIndie.Hp, hp);
    // Three pulses on two monsters make six strikes, and each is a shot of its own that costs a
    // unit of power.
    EXPECT_EQ(Events("shot").size(), 6u);
    EXPECT_EQ(Power(WeaponType::Mini_Flamegun), power - 6) << "one unit a strike";
}

// The particles a system has out, all within reach of a point.
::testing::AssertionResult BurstAt(const host::ParticleSystem* ps, const Vec3& at, float reach) {
    // Checked first so that LiveBurst finding nothing reads as a test failure instead of a null
    // access.
    if (!ps) return ::testing::AssertionFailure() << "no particle system";
    // Needed because the loop below would accept an empty system without looking at anything.
    if (ps->Particles().empty()) return ::testing::AssertionFailure() << "no particles out";
    for (const auto& p : ps->Particles())
        if (glm::length(p.position - at) > reach)
            return ::testing::AssertionFailure() << "a particle at " << glm::length(p.position - at) << " units";
    return ::testing::AssertionSuccess();
}

// Takes the first effect of the type that is active in the scene and passes over those resting in
// the pool. The result is null when none is out, which BurstAt reports as a failure.
const host::ParticleSystem* LiveBurst(host::Host& host, EffectType type) {
    for (Effect* fx : host.FindObjectsOfType<Effect>())
        if (fx->effectType == type && fx->Owner().ActiveInHierarchy()) return fx->Owner().Get<host::ParticleSystem>();
    return nullptr;
}

TEST_F(WeaponSceneTest, AHitSparksAtTheHitPointAndAMissMarksTheGroundWhereTheShotLanded) {
    Load({{MonsterType::Zombie, 2, 1000.0f}});  // one left standing after the shot, so the wave goes on
    Play();
    Button("pistol");
    Frame();
    Monster* m = Monsters()[0];
    const Vec3 body = Body(m);
    Press(body);
    Frame();
    // Only queued: no frame runs before the checks below, so the particles are seen as the shot's
    // frame left them.
    Release();
    ASSERT_EQ(Events("monster_hit").size(), 1u);
    // The hit point lies on the hit box, within its size of the body's centre; the pooled effect was
    // last placed far from here.
    EXPECT_TRUE(BurstAt(LiveBurst(host, EffectType::HitZombie), body, 1.8f));

    Run(1.0f);
    const Vec3 miss(10, 0, 6);
    Press(miss);
    Frame();
    Release();
    EXPECT_TRUE(BurstAt(LiveBurst(host, EffectType::HitGround), miss, 0.3f));
}

TEST_F(WeaponSceneTest, AStruckMonsterShowsTheDamageOverTheHitAndABodyShowsNone) {
    Load({{MonsterType::Zombie, 2, 1000.0f}});
    Play();
    Button("pistol");
    Frame();
    Monster* m = Monsters()[0];
    const int32_t damage = Weapons().weapons[1]->WeaponIndi.Damage;
    // The second half of the test needs a dead body after a single shot. The wave's second zombie
    // keeps the play going meanwhile.
    ASSERT_GE(damage, m->monsterIndie.Hp) << "one shot kills";
    // Labels are reused, so only those active in the scene count as shown.
    auto shown = [&] {
        std::vector<host::TextLabel*> out;
        for (auto& l : DamageNumbers::Current()->labels)
            if (l && l->Owner().ActiveInHierarchy()) out.push_back(l.Get());
        return out;
    };
    ASSERT_NE(DamageNumbers::Current(), nullptr);
    const Vec3 body = Body(m);
    Press(body);
    Frame();
    Release();
    auto labels = shown();
    ASSERT_EQ(labels.size(), 1u);
    // The label gives the weapon's damage even when the monster had less health left than that.
    EXPECT_EQ(labels[0]->text, std::to_string(damage));
    const host::Vec2 at = labels[0]->Owner().Get<host::UIRect>()->PixelRect().Center();
    // The label is laid out in screen pixels, so the hit is projected to pixels too. The 80 pixels
    // allow for its rise.
    EXPECT_LT(glm::length(at - Pixel(body)), 80.0f) << "over the hit, a little risen";
    Run(1.0f);
    EXPECT_TRUE(shown().empty()) << "gone after its life";

    // A second shot into the dead body: an effect, but no number.
    Press(body);
    Frame();
    Release();
    EXPECT_TRUE(shown().empty());
}

struct FirearmSceneTest : WeaponSceneFixture, ::testing::WithParamInterface<WeaponType> {
    void Equip() {
        // The enum value is the index into the button names here and into the weapon slots in the
        // test, so all three must keep the same order. The temporary string lives until Button
        // returns.
        Button(std::string(WeaponButtonNames[static_cast<size_t>(GetParam())]).c_str());
        Frame();
        ASSERT_EQ(Weapons().weaponCurrent, GetParam());
    }
};

TEST_P(FirearmSceneTest, TheMuzzleFlashesAtTheMuzzleOnTheFirstShotOfEachPress) {
    Load({{MonsterType::Zombie, 1, 1000.0f}});
    Play();
    Equip();
    Weapon* w = Weapons().weapons[static_cast<size_t>(GetParam())].Get();
    const host::ParticleSystem* muzzle = nullptr;
    // The two weapon classes each have their own fxShotPoint, so both casts are tried. A weapon
    // that is neither leaves the pointer null and stops the test at the assertion.
    if (auto* gun = dynamic_cast<Gun*>(w)) muzzle = gun->fxShotPoint.Get();
    if (auto* flame = dynamic_cast<FlamegGun*>(w)) muzzle = flame->fxShotPoint.Get();
    ASSERT_NE(muzzle, nullptr);
    // Two taps far from the start point and from each other: each flash is where the weapon is.
    for (const Vec3 at : {Vec3(14, 0, 6), Vec3(8, 0, -6)}) {
        Press(at);
        Frame();
        EXPECT_LT(glm::length(w->GetTransform().Position() - at), 0.05f) << "the model is under the finger";
        // The flash sits at the muzzle's place on the model, so within its offset of the finger.
        EXPECT_TRUE(BurstAt(muzzle, at, glm::length(muzzle->GetTransform().LocalPosition()) + 0.5f));
        Release();
        Frame();
        // BurstAt wants every particle near the finger, so this pause gives the first flash time
        // to vanish; a leftover at the first spot would fail the second tap.
        Run(1.0f);
    }
}

// The knife is left out because the test needs a muzzle. Cases are named after the weapon, which
// shows in the output which one failed.
INSTANTIATE_TEST_SUITE_P(Firearms, FirearmSceneTest,
                         ::testing::Values(WeaponType::Colt, WeaponType::M134, WeaponType::Mini_Flamegun),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

struct FlameSceneTest : WeaponSceneFixture, ::testing::WithParamInterface<MonsterType> {};

// The flame's volume must reach from the feet of a walker to the wings of a bat.
TEST_P(FlameSceneTest, AMonsterStandingInTheFlameBurnsToDeath) {
    // Each strike costs a unit of power, and an empty weapon gives way to the knife. This much
    // keeps the flame burning until even a sturdy monster dies.
    Load({{GetParam(), 1, 1000.0f}}, 1000,
         [](GameDataSet& data) { data.PlayerProfile.WeaponProfiles[3].Power = 100000; });
    Play();
    Button("flamethrower");
    Frame();
    Monster* m = Monsters()[0];
    m->GetTransform().SetPosition({20, 0, 0});
    Press({18.5f, 0, 0});
    // Ends at the death, or after 3000 frames, which is 60 s of play, so a flame that misses fails
    // the test instead of hanging it.
    for (int i = 0; i < 3000 && !m->die; ++i) Frame();
    EXPECT_TRUE(m->die);
}

INSTANTIATE_TEST_SUITE_P(EveryType, FlameSceneTest,
                         ::testing::Values(MonsterType::Zombie, MonsterType::Wolf_Boy, MonsterType::Frankenstein,
                                           MonsterType::Bat),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

TEST_F(WeaponSceneTest, ABonusUnderAHeldWeaponIsCollectedWithoutSwitchingWeapons) {
    Load({{MonsterType::Zombie, 1, 1000.0f}});
    Play();
    Button("minigun");
    Frame();
    // Taken straight from the pool, since CreateBonus leaves the drop to chance. The test then
    // does the rest by hand: place it, start it with SetInfor and list it with the controller.
    BonusItem* bonus = GameManager::Instance()->Pool.InstantiateBonus(BonusType::Handgun);
    ASSERT_NE(bonus, nullptr);
    bonus->GetTransform().SetPosition({12, 0, 5});
    bonus->SetInfor();
    Controller().bonusItems.emplace_back(bonus);
    Run(2.0f);  // landed and pickable
    // Read after the landing and before the press, so the checks below see only what the pick-up
    // changed.
    const size_t equips = Events("weapon_equipped").size();
    const int32_t pistolPower = Power(WeaponType::Colt);
    const int32_t minigunPower = Power(WeaponType::M134);

    const Vec3 over = bonus->GetTransform().Position();
    MoveTo(over + Vec3(0, 0, 4));
    // Pressed 4 units to the side, so the bonus is met by a weapon already held and not by the
    // press itself.
    Press(over + Vec3(0, 0, 4));
    Frame();
    host::Pointer::FeedMove(Pixel(over));
    Frame();
    Frame();
    EXPECT_FALSE(bonus->Owner().ActiveSelf()) << "back in its pool";
    EXPECT_TRUE(Controller().bonusItems.empty());
    EXPECT_EQ(Weapons().weaponCurrent, WeaponType::M134);
    EXPECT_EQ(Events("weapon_equipped").size(), equips);
    // The amount goes to the handgun's button although the minigun is in use, and the minigun's
    // own power stays as it was.
    EXPECT_EQ(Power(WeaponType::Colt), pistolPower + bonus->amount) << "the pistol's button";
    EXPECT_EQ(Power(WeaponType::M134), minigunPower);
}

TEST_F(WeaponSceneTest, ABonusShowsItsWeaponsIconAndAPickUpFliesPlusNToThatWeaponsButton) {
    Load({{MonsterType::Zombie, 1, 1000.0f}});
    Play();
    BonusMarks* marks = BonusMarks::Current();
    ASSERT_NE(marks, nullptr);
    BonusItem* bonus = GameManager::Instance()->Pool.InstantiateBonus(BonusType::Gas, {12, 0, 5});
    ASSERT_NE(bonus, nullptr);
    bonus->SetInfor();
    Controller().bonusItems.emplace_back(bonus);
    Run(2.0f);
    WeaponItem* button = UIMainManager::Instance()->InGamePanel->weaponGroup->weaponItems[3].Get();
    std::vector<host::Image*> icons;
    for (auto& i : marks->icons)
        if (i && i->Owner().ActiveInHierarchy()) icons.push_back(i.Get());
    ASSERT_EQ(icons.size(), 1u);
    // Slot 3 of the bar is the flamethrower, the weapon that a Gas bonus feeds.
    EXPECT_EQ(icons[0]->sprite, button->icon->sprite) << "the flamethrower's icon";
    const host::Vec2 over = icons[0]->Owner().Get<host::UIRect>()->PixelRect().Center();
    const host::Vec2 cube = Pixel(bonus->GetTransform().Position());
    // The mark hangs at a world height above the bonus, so that raised point is projected and
    // compared with the icon's centre, to within 2 pixels.
    EXPECT_LT(glm::length(over - Pixel(bonus->GetTransform().Position() + Vec3(0, marks->Height, 0))), 2.0f);
    // Pixel y grows upwards here, so the larger value is the higher one.
    EXPECT_GT(over.y, cube.y) << "above the cube";

    const Vec3 at = bonus->GetTransform().Position();
    Press(at + Vec3(0, 0, 4));
    Frame();
    MoveTo(at);
    Frame();
    Frame();
    // No frame runs between this release and the checks on the label, so the plus and its icons
    // are caught in flight.
    Release();
    ASSERT_FALSE(bonus->Owner().ActiveSelf()) << "picked up";
    host::TextLabel* plus = nullptr;
    for (auto& p : marks->pluses)
        if (p && p->Owner().ActiveInHierarchy()) plus = p.Get();
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->text, "+" + std::to_string(bonus->amount));
    auto* pool = ParticleAttractorPool::Instance().Get();
    ASSERT_NE(pool, nullptr);
    EXPECT_GT(pool->GetActiveObjCount(), 0) << "icons in flight";
    // One more frame lets the marks notice that the bonus is gone and hide its icon.
    Frame();
    EXPECT_FALSE(marks->icons[0]->Owner().ActiveInHierarchy()) << "no icon over a picked-up bonus";
    Run(1.0f);
    EXPECT_FALSE(plus->Owner().ActiveInHierarchy()) << "arrived and hidden";
    // Compared after the flight: the hidden label keeps its last position, which must be the
    // button of the weapon that gained the power.
    EXPECT_LT(glm::length(host::Vec2(plus->GetTransform().Position()) - host::Vec2(button->GetTransform().Position())), 1.0f);
    EXPECT_EQ(pool->GetActiveObjCount(), 0) << "the icons landed";
}

TEST_F(WeaponSceneTest, ATapOnTheWeaponBarNeitherSlashesNorFires) {
    Load({{MonsterType::Zombie, 1, 1000.0f}});
    Play();
    WeaponItem* pistolButton = UIMainManager::Instance()->InGamePanel->weaponGroup->weaponItems[1].Get();
    auto* rect = pistolButton->Owner().Get<host::UIRect>();
    ASSERT_NE(rect, nullptr);
    // Already in screen pixels, so it is fed to the pointer directly; Press would treat it as a
    // world point and project it.
    const host::Vec2 onButton = rect->PixelRect().Center();
    Monster* m = Monsters()[0];
    const int32_t hp = m->monsterIndie.Hp;
    const Vec3 knifeAt = Weapons().weapons[0]->GetTransform().Position();

    host::Pointer::FeedDown(onButton);
    Frame();
    EXPECT_FALSE(Weapons().weapons[0]->isAtk) << "the knife ignores a press on the bar";
    host::Pointer::FeedUp(onButton);
    Frame();
    Frame();
    ASSERT_EQ(Weapons().weaponCurrent, WeaponType::Colt) << "the tap reached the button";
    EXPECT_TRUE(Events("shot").empty());
    // Compared exactly, not within a tolerance: the knife must not have moved at all.
    EXPECT_EQ(Weapons().weapons[0]->GetTransform().Position(), knifeAt);

    // A press on the bar dragged onto a monster still belongs to the bar.
    host::Pointer::FeedDown(onButton);
    Frame();
    // The pistol is equipped by now, and the pointer rests on a living monster for a second. No
    // shot may follow, because the press began on the bar.
    host::Pointer::FeedMove(Pixel(Body(m)));
    Run(1.0f);
    EXPECT_TRUE(Events("shot").empty());
    EXPECT_EQ(m->monsterIndie.Hp, hp);
}

TEST_F(WeaponSceneTest, AFullWaveIsWonWithTheKnifeAlone) {
    Load({{MonsterType::Zombie, 2, 0.0f}, {MonsterType::Wolf_Boy, 2, 3.0f}, {MonsterType::Zombie, 3, 3.0f}}, 100);
    Play();
    // Swipe to and fro across the monster nearest the gate, in steps shorter than a hit box, until
    // the wave ends.
    bool down = false;
    // The offset runs along z from 1.5 to about -1.5 and back in steps of 0.3, so one sweep takes
    // roughly ten frames or 0.2 s. Leaving the monster at each end lets the next sweep strike it
    // again.
    float offset = 1.5f, step = -0.3f;
    // The limit of 90 s of host time ends a wave that is neither won nor lost; the count of wins
    // below then fails.
    while (Controller().GameState == GameState::Ingame && host.Time() < 90.0) {
        Monster* target = nullptr;
        for (Monster* m : Monsters())
            if (!m->die && (!target || m->GetTransform().Position().x < target->GetTransform().Position().x)) target = m;
        // Nobody may be alive between two rows. Frames must still run then, or the time for the
        // next row would never come.
        if (!target) {
            Frame();
            continue;
        }
        // Worked out anew each frame, so the stroke stays with a walking monster and jumps to the
        // next one when the target dies.
        const Vec3 at = Feet(target) + Vec3(0, 0, offset);
        // One press serves for the whole wave; after it the finger stays down and only moves.
        if (!down) {
            Press(at);
            down = true;
        } else {
            MoveTo(at);
        }
        offset += step;
        if (offset < -1.5f || offset > 1.5f) step = -step;
        Frame();
    }
    EXPECT_EQ(Events("wave_won").size(), 1u);
    EXPECT_TRUE(Events("wave_lost").empty());
    // Proves that the win used no other weapon, since each equip puts its weapon's name on the
    // timeline.
    for (const auto& e : Events("weapon_equipped")) EXPECT_EQ(e.fields["weapon"], "Army_Knife");
}

}  // namespace
