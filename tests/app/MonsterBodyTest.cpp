// Each monster's model measured as the renderer draws it (the unit meshes with data/render.json's
// proportions, through every part's transform): standing, its hit boxes fit the body; dead, the body
// lies on the ground.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/MeshFactory.h"
#include "app/RenderData.h"
#include "game/combat/Monster.h"
#include "game/combat/PathHit.h"
#include "game/data/AnimatorParamater.h"
#include "game/scene/PlayFixture.h"
#include "host/BoxCollider.h"
#include "host/MeshRenderer.h"
#include "host/SceneObject.h"

namespace {

struct Box3 {
    host::Vec3 lo{1e9f}, hi{-1e9f};
    void Add(const host::Vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    void Add(const host::Bounds& b) {
        Add(b.min);
        Add(b.max);
    }
};

class MonsterBodyTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        RenderData look;
        std::string error;
        ASSERT_TRUE(LoadRenderData(std::string(GK_DATA_DIR) + "/render.json", look, error)) << error;
        for (size_t k = 0; k < meshes_.size(); ++k) meshes_[k] = BuildMesh(static_cast<MeshKind>(k), look);
    }

    Monster& LoadOne(MonsterType type) {
        host_.reset();  // one scene at a time: the managers are singletons
        Load({LevelInfor{{Wave({{type, 1, 0.0f}}, 100000)}}});
        return *Controller().monsters.at(0);
    }

    // World bounds of every drawn part under the monster.
    Box3 Body(Monster& m) {
        Box3 box;
        Visit(m.GetTransform(), box);
        return box;
    }
    static Box3 HitBoxes(Monster& m) {
        Box3 box;
        for (auto& ph : m.pathhits) box.Add(ph->collider->WorldBounds());
        return box;
    }

private:
    void Visit(host::Transform& t, Box3& box) {
        if (auto* r = t.Owner().Get<host::MeshRenderer>(); r && r->ActiveAndEnabled()) {
            const host::Mat4 model = glm::scale(glm::translate(t.LocalToWorld(), r->offset), r->size);
            for (const auto& v : meshes_[static_cast<size_t>(KindOf(r->shape))].vertices)
                box.Add(host::Vec3(model * host::Vec4(v.position, 1.0f)));
        }
        for (host::Transform* c : t.Children()) Visit(*c, box);
    }
    std::array<MeshData, static_cast<size_t>(MeshKind::Count)> meshes_;
};

constexpr MonsterType kTypes[] = {MonsterType::Zombie, MonsterType::Wolf_Boy, MonsterType::Frankenstein,
                                  MonsterType::Bat};

}  // namespace

TEST_F(MonsterBodyTest, EveryTypesHitBoxFitsItsStandingBody) {
    // A limb may stick out of the box a little and the box may reach a little past the body; more and
    // a weapon would miss what the player sees or strike the air beside it.
    constexpr float kTolerance = 0.35f;
    for (MonsterType type : kTypes) {
        SCOPED_TRACE(EnumName(type));
        Monster& m = LoadOne(type);
        RunFor(0.5);
        const Box3 body = Body(m), hit = HitBoxes(m);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(body.lo[a], hit.lo[a], kTolerance) << "axis " << a;
            EXPECT_NEAR(body.hi[a], hit.hi[a], kTolerance) << "axis " << a;
        }
    }
}

TEST_F(MonsterBodyTest, EveryTypeFallsAndLiesOnTheGround) {
    for (MonsterType type : kTypes) {
        SCOPED_TRACE(EnumName(type));
        Monster& m = LoadOne(type);
        Press("play");
        RunFor(3.0);  // walking (a bat flying) when it is killed
        ASSERT_TRUE(m.animator->LastTrigger() == AnimatorParamater::Move);
        const float ground = m.GetTransform().Position().y;
        const Box3 standing = Body(m);
        m.pathhits.at(0)->TakeDamage(100000, m.GetTransform().Position());
        RunFor(0.1);
        EXPECT_GT(Body(m).hi.y, ground + 0.5f * (standing.hi.y - ground)) << "it falls, it does not drop flat at once";
        RunFor(1.9);  // the fall is over, the sink (5 s after death) not begun
        const Box3 dead = Body(m);
        EXPECT_NEAR(dead.lo.y, ground, 0.12f) << "its lowest point rests on the ground, neither floating nor sunk";
        EXPECT_LT(dead.hi.y - ground, 0.5f * (standing.hi.y - ground)) << "it lies down";
    }
}
