/*
 * Checks how a camera converts between pixels, viewport and world, and which camera Main picks.
 * The fixture sets a 1000 by 500 screen and lays a large plane at height 0 on a layer of its own.
 * The projection tests send a pixel through a ray to that plane, compare the point with one worked
 * out by hand, and project it back to the same pixel.
 */
#include <gtest/gtest.h>

#include "host/Camera.h"
#include "host/Host.h"
#include "host/Physics.h"
#include "host/PlaneCollider.h"
#include "host/Screen.h"

using namespace host;

namespace {
constexpr int32_t kPlaneHit = 12;

struct CameraTest : ::testing::Test {
    Host host;
    void SetUp() override {
        Screen::SetSize(1000, 500);  // aspect 2
        auto& plane = host.CreateObject("hit plane");
        plane.SetLayer(kPlaneHit);
        plane.Add<PlaneCollider>().size = {1000, 1000};
    }
    // The screen size is shared beyond this fixture, so it is put back for the tests that follow.
    void TearDown() override { Screen::Reset(); }

    Camera& MakeCamera(Vec3 position, Vec3 euler, const char* tag = "MainCamera") {
        auto& o = host.CreateObject("camera");
        o.SetTag(tag);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerDegrees(euler);
        return o.Add<Camera>();
    }
    static void ExpectNear(Vec3 got, Vec3 want, const char* what) {
        // Compares the distance between the two points, so one tolerance of 0.001 covers all three
        // axes together.
        EXPECT_NEAR(glm::length(got - want), 0.0f, 1e-3f) << what << ": got (" << got.x << ", " << got.y << ", " << got.z << ")";
    }
};

Vec3 HitPlane(const Ray& ray) {
    RaycastHit hit;
    // A miss gives a point far from every expected one, so it fails the comparison like a wrong
    // hit would.
    if (!Physics::Raycast(ray, hit, 100, 1u << kPlaneHit)) return Vec3(-999.0f);
    return hit.point;
}
}  // namespace

TEST_F(CameraTest, PerspectiveRaysThroughKnownPixelsMeetTheHitPlane) {
    // 10 up and 10 back, pitched 45 degrees down, 90 degree field: the centre looks at the origin.
    auto& cam = MakeCamera({0, 10, -10}, {45, 0, 0});
    cam.fieldOfView = 90;
    EXPECT_FLOAT_EQ(cam.Aspect(), 2.0f);
    struct Case {
        Vec2 pixel;
        Vec3 ground;
    };
    // The camera is 10√2 from the origin, and half of a 90 degree field has tangent 1, so the view
    // there reaches 10√2 up and, at aspect 2, 20√2 sideways. Halfway up, the ray is forward plus
    // half of up, which goes 3 along z for each 1 down: from height 10 it travels 30, from z -10
    // to 20.
    const Case cases[] = {
        {{500, 250}, {0, 0, 0}},
        {{1000, 250}, {20 * std::sqrt(2.0f), 0, 0}},  // right edge: one aspect-width to the side
        {{500, 375}, {0, 0, 20}},                     // halfway up: a shallower ray lands farther
    };
    for (const Case& c : cases) {
        const Ray ray = cam.ScreenPointToRay(c.pixel);
        ExpectNear(HitPlane(ray), c.ground, "ray hit");
        // The dot product measures depth along the view direction, not distance from the camera,
        // so it equals the near plane for rays off the centre too.
        EXPECT_NEAR(glm::dot(ray.origin - cam.GetTransform().Position(), cam.GetTransform().Forward()),
                    cam.nearClipPlane, 1e-4f);  // rays start on the near plane
        // x and y are pixels and z is depth, so z is left out of the comparison and only has to be
        // positive, meaning in front of the camera.
        const Vec3 back = cam.WorldToScreenPoint(c.ground);
        ExpectNear(Vec3(back.x, back.y, 0), Vec3(c.pixel, 0), "back to screen");
        EXPECT_GT(back.z, 0);
    }
    ExpectNear(cam.WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10 * std::sqrt(2.0f)}, "viewport");
    // 250 of 1000 pixels is 0.25 and 500 of 500 is 1; the depth passes through unchanged.
    ExpectNear(cam.ScreenToViewportPoint({250, 500, 3}), {0.25f, 1, 3}, "screen to viewport");
    ExpectNear(cam.ScreenToWorldPoint({500, 250, 2}), cam.GetTransform().Position() + cam.GetTransform().Forward() * 2.0f,
               "screen to world");
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndSpanTheOrthographicSize) {
    auto& cam = MakeCamera({0, 10, 0}, {90, 0, 0});  // straight down, screen up is world +z
    cam.orthographic = true;
    cam.orthographicSize = 5;
    struct Case {
        Vec2 pixel;
        Vec3 ground;
    };
    // A size of 5 is half the view's height, so 500 pixels span 10 units, or 50 pixels a unit.
    // Pixel (750, 375) is 250 right and 125 above the centre, which gives 5 and 2.5.
    const Case cases[] = {
        {{500, 250}, {0, 0, 0}},
        {{750, 375}, {5, 0, 2.5f}},
        {{0, 0}, {-10, 0, -5}},
        {{1000, 500}, {10, 0, 5}},
    };
    for (const Case& c : cases) {
        const Ray ray = cam.ScreenPointToRay(c.pixel);
        ExpectNear(glm::normalize(ray.direction), {0, -1, 0}, "direction");
        ExpectNear(HitPlane(ray), c.ground, "ray hit");
        const Vec3 back = cam.WorldToScreenPoint(c.ground);
        ExpectNear(Vec3(back.x, back.y, 0), Vec3(c.pixel, 0), "back to screen");
    }
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    // Created first but with another tag, so Main cannot simply return the oldest camera.
    auto& other = MakeCamera({}, {}, "Untagged");
    auto& ready = MakeCamera({}, {});
    auto& inGame = MakeCamera({}, {});
    EXPECT_EQ(Camera::Main(), &ready);
    ready.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), &inGame);
    ready.Owner().SetActive(true);  // back in first place: creation order, not activation order
    EXPECT_EQ(Camera::Main(), &ready);
    // Switching off the component and deactivating the object must both rule a camera out. The
    // untagged one is still live here, yet Main returns null.
    ready.SetEnabled(false);
    inGame.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    (void)other;
}
