#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "host/Host.h"
#include "host/Transform.h"

using namespace host;

// Caches of world values (the physics' collider bounds) trust a pose whose version has not moved,
// so every way a world pose can change must move it, and reading must not.
TEST(TransformTest, PoseVersionMovesWithEveryWorldPoseChangeAndNotOnReads) {
    Host host;
    Transform& root = host.CreateObject("root").GetTransform();
    Transform& child = host.CreateObject("child", &root).GetTransform();
    Transform& other = host.CreateObject("other").GetTransform();
    root.LocalToWorld();
    child.LocalToWorld();
    other.LocalToWorld();

    struct Case {
        const char* change;
        void (*apply)(Transform& root, Transform& child, Transform& other);
        bool child;  // whether the child's world pose changes
        bool any = true;  // whether any pose changes
    };
    const Case cases[] = {
        {"child moves", [](Transform&, Transform& c, Transform&) { c.SetLocalPosition({1, 0, 0}); }, true},
        {"child turns", [](Transform&, Transform& c, Transform&) { c.SetEulerDegrees({0, 30, 0}); }, true},
        {"child scales", [](Transform&, Transform& c, Transform&) { c.SetLocalScale({2, 2, 2}); }, true},
        {"root moves", [](Transform& r, Transform&, Transform&) { r.SetPosition({0, 5, 0}); }, true},
        {"reparented keeping the world pose", [](Transform&, Transform& c, Transform& o) { c.SetParent(&o); }, true},
        {"an unrelated object moves", [](Transform& r, Transform&, Transform&) { r.SetPosition({0, 9, 0}); }, false},
        {"the child set to the pose it has",
         [](Transform&, Transform& c, Transform&) {
             c.SetLocalPosition(c.LocalPosition());
             c.SetLocalRotation(c.LocalRotation());
             c.SetLocalScale(c.LocalScale());
         },
         false, false},
    };
    for (const Case& c : cases) {
        child.LocalToWorld();
        const uint32_t version = child.PoseVersion();
        const uint64_t epoch = Transform::PoseEpoch();
        child.Position();
        child.LocalToWorld();
        EXPECT_EQ(child.PoseVersion(), version) << c.change << ": reading";
        c.apply(root, child, other);
        EXPECT_EQ(child.PoseVersion() != version, c.child) << c.change;
        EXPECT_EQ(Transform::PoseEpoch() != epoch, c.any) << c.change;
    }
    // Changes piled up on an unread pose still leave the version moved once read.
    child.LocalToWorld();
    const uint32_t version = child.PoseVersion();
    other.SetPosition({1, 1, 1});
    other.SetPosition({2, 2, 2});
    EXPECT_NE(child.PoseVersion(), version);
}

// A world pose is kept with the newest change of its chain: a change anywhere above, however deep,
// or a parent's change of parent, is seen by every transform below it, and only by those.
TEST(TransformTest, ADeepChainSeesEveryChangeAboveIt) {
    Host host;
    Transform& root = host.CreateObject("root").GetTransform();
    Transform& mid = host.CreateObject("mid", &root).GetTransform();
    Transform& leaf = host.CreateObject("leaf", &mid).GetTransform();
    Transform& side = host.CreateObject("side", &root).GetTransform();
    Transform& elsewhere = host.CreateObject("elsewhere").GetTransform();
    mid.SetLocalPosition({1, 0, 0});
    leaf.SetLocalPosition({0, 1, 0});
    elsewhere.SetLocalPosition({0, 0, 5});
    auto expect = [&](const Vec3& at, const char* when) {
        EXPECT_LT(glm::length(leaf.Position() - at), 1e-5f) << when;
    };
    expect({1, 1, 0}, "built");
    uint32_t version = leaf.PoseVersion();
    root.SetPosition({0, 0, 3});
    expect({1, 1, 3}, "the root moved");
    EXPECT_NE(leaf.PoseVersion(), version);
    version = leaf.PoseVersion();
    const uint32_t sideVersion = side.PoseVersion();
    mid.SetLocalEulerDegrees({0, 0, 90});
    expect({0, 0, 3}, "the middle turned");
    EXPECT_NE(leaf.PoseVersion(), version);
    EXPECT_EQ(side.PoseVersion(), sideVersion) << "a sibling's turn is not the side's";
    version = leaf.PoseVersion();
    mid.SetParent(&elsewhere, false);
    expect({0, 0, 5}, "the middle moved to another parent with its local pose");
    EXPECT_NE(leaf.PoseVersion(), version);
    version = leaf.PoseVersion();
    root.SetPosition({9, 9, 9});
    EXPECT_EQ(leaf.PoseVersion(), version) << "the old root is no longer above it";
    expect({0, 0, 5}, "the old root moved");
}

// The world matrix is the parent's world matrix times the local one (rotation columns scaled, then
// the position), to the bit, the signs of zeros included: caches and replays compare poses exactly.
TEST(TransformTest, WorldMatricesAreTheExactProductOfTheChainsLocalMatrices) {
    Host host;
    std::mt19937 rng(7);
    auto pick = [&](std::initializer_list<float> special, float range) {
        std::uniform_int_distribution<size_t> which(0, special.size() * 2);
        const size_t i = which(rng);
        if (i < special.size()) return *(special.begin() + i);
        return std::uniform_real_distribution<float>(-range, range)(rng);
    };
    auto pose = [&](Transform& t) {
        t.SetLocalPosition({pick({0.0f, -0.0f, 1.0f}, 50), pick({0.0f, -0.0f}, 50), pick({-0.0f, 3.0f}, 50)});
        const Quat axes[] = {kIdentity, Quat(-1, 0, 0, 0), Quat(1, -0.0f, -0.0f, -0.0f), Quat(0, 1, 0, 0),
                             Quat(0, -0.0f, 0, 1), Quat(0.5f, -0.5f, 0.5f, -0.5f)};
        std::uniform_int_distribution<size_t> axis(0, std::size(axes) * 2);
        const size_t a = axis(rng);
        t.SetLocalRotation(a < std::size(axes) ? axes[a]
                                               : Quat(pick({}, 1), pick({}, 1), pick({}, 1), pick({}, 1)));
        t.SetLocalScale({pick({1.0f, -1.0f, 0.0f, -0.0f}, 4), pick({1.0f, -2.0f}, 4), pick({1.0f, -0.0f}, 4)});
    };
    auto reference = [](auto& self, const Transform& t) -> Mat4 {
        Mat4 local = glm::mat4_cast(t.LocalRotation());
        local[0] *= t.LocalScale().x;
        local[1] *= t.LocalScale().y;
        local[2] *= t.LocalScale().z;
        local[3] = Vec4(t.LocalPosition(), 1.0f);
        return t.Parent() ? self(self, *t.Parent()) * local : local;
    };
    for (int chain = 0; chain < 200; ++chain) {
        std::vector<Transform*> links{&host.CreateObject("link").GetTransform()};
        const int depth = 1 + chain % 9;
        for (int i = 1; i < depth; ++i) links.push_back(&host.CreateObject("link", links.back()).GetTransform());
        for (int round = 0; round < 3; ++round) {
            // Re-pose some links (first all of them), then read from a random one down.
            for (size_t i = 0; i < links.size(); ++i)
                if (round == 0 || rng() % 3 == 0) pose(*links[i]);
            for (size_t i = rng() % links.size(); i < links.size(); ++i) {
                const Mat4 expected = reference(reference, *links[i]);
                ASSERT_EQ(std::memcmp(&links[i]->LocalToWorld(), &expected, sizeof expected), 0)
                    << "chain " << chain << " link " << i << " round " << round;
            }
        }
        host.Destroy(links.front()->Owner());
    }
}
