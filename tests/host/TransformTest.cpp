#include <gtest/gtest.h>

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
