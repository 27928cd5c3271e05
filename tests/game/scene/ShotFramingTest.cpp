#include <gtest/gtest.h>

#include <cmath>

#include "game/scene/ShotFraming.h"
#include "host/Camera.h"
#include "host/Host.h"

namespace {

float HalfWidth(float fieldOfView, float aspect) { return std::tan(glm::radians(fieldOfView) * 0.5f) * aspect; }

void Frame(ShotFraming& f) {
    f.landscape = {{-6, 18, 0}, {55, 90, 0}, 55};
    f.portrait = ShotPose{{-9, 21, 0}, {46, 90, 0}, 70};
}

}  // namespace

TEST(ShotFramingTest, EachAspectGetsItsPoseAndNarrowerScreensKeepThePortraitWidth) {
    ShotFraming f;
    Frame(f);
    const ShotPose wide = f.For(21.0f / 9.0f), land = f.For(16.0f / 9.0f), port = f.For(9.0f / 16.0f);
    EXPECT_EQ(wide.Position, f.landscape.Position);
    EXPECT_EQ(land.Position, f.landscape.Position);
    EXPECT_FLOAT_EQ(wide.FieldOfView, 55);  // a wider screen shows more at the sides, same height
    EXPECT_EQ(port.Position, f.portrait->Position);
    EXPECT_FLOAT_EQ(port.FieldOfView, 70);
    // A square screen sits halfway between the two poses.
    const ShotPose square = f.For(1.0f);
    EXPECT_NEAR(square.Position.y, 19.5f, 1e-4f);
    EXPECT_NEAR(square.Euler.x, 50.5f, 1e-4f);
    // 9:21 keeps what 9:16 shows across, growing the vertical angle instead.
    const ShotPose tall = f.For(9.0f / 21.0f);
    EXPECT_EQ(tall.Position, f.portrait->Position);
    EXPECT_NEAR(HalfWidth(tall.FieldOfView, 9.0f / 21.0f), HalfWidth(70, 9.0f / 16.0f), 1e-4f);

    // Without a portrait framing the landscape pose stays and is widened from 16:9.
    ShotFraming plain;
    plain.landscape = f.landscape;
    plain.landscape.FieldOfView = 30;
    const ShotPose p = plain.For(9.0f / 16.0f);
    EXPECT_EQ(p.Position, f.landscape.Position);
    EXPECT_NEAR(HalfWidth(p.FieldOfView, 9.0f / 16.0f), HalfWidth(30, 16.0f / 9.0f), 1e-4f);
    EXPECT_FLOAT_EQ(plain.For(0.0f).FieldOfView, 30);  // a screen with no size yet
}

TEST(ShotFramingTest, ApplyMovesTheCameraUnderItsParentAndSetsItsAngle) {
    host::Host h;
    auto& parent = h.CreateObject("Cameras");
    parent.GetTransform().SetPosition({0, 1, 0});  // a shake on the parent moves the shot with it
    auto& o = h.CreateObject("Cam", &parent.GetTransform());
    auto& cam = o.Add<host::Camera>();
    auto& f = o.Add<ShotFraming>();
    Frame(f);
    f.Apply(9.0f / 16.0f);
    EXPECT_EQ(o.GetTransform().LocalPosition(), host::Vec3(-9, 21, 0));
    EXPECT_NEAR(o.GetTransform().Position().y, 22.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 70);
    f.Apply(16.0f / 9.0f);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 55);
}
