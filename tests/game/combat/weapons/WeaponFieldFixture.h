#pragma once
// A bare battlefield for weapon tests: a camera looking straight down (screen up is world +z), the
// hit plane and the ground, and monsters made of hit boxes. Pointer positions are given in world
// coordinates and converted to pixels.
#include <gtest/gtest.h>

#include <vector>

#include "game/combat/Monster.h"
#include "game/combat/PathHit.h"
#include "game/combat/weapons/BattlefieldPointer.h"
#include "host/BoxCollider.h"
#include "host/Camera.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/PlaneCollider.h"
#include "host/Pointer.h"
#include "host/Screen.h"

struct WeaponFieldFixture : ::testing::Test {
    host::Host host;
    host::Camera* camera = nullptr;
    host::LogCapture log;  // the bare field has no weapon bar or pools: their errors are expected

    void SetUp() override {
        host::Screen::SetSize(1000, 1000);
        auto& cam = host.CreateObject("camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 30, 0});
        cam.GetTransform().SetEulerDegrees({90, 0, 0});
        camera = &cam.Add<host::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 10;  // the screen spans x and z in [-10, 10]

        auto& plane = host.CreateObject("hit plane");
        plane.SetLayer(12);
        plane.Add<host::PlaneCollider>().size = {16, 16};  // leaves a border where rays miss it
        auto& ground = host.CreateObject("ground");
        ground.SetLayer(14);
        ground.GetTransform().SetPosition({0, -0.1f, 0});
        ground.Add<host::PlaneCollider>().size = {100, 100};
    }
    void TearDown() override { host::Screen::Reset(); }

    host::Vec2 Pixel(float x, float z) const {
        const host::Vec3 p = camera->WorldToScreenPoint({x, 0, z});
        return {p.x, p.y};
    }
    void Down(float x, float z) { host::Pointer::FeedDown(Pixel(x, z)); }
    void MoveTo(float x, float z) { host::Pointer::FeedMove(Pixel(x, z)); }
    void Up(float x, float z) { host::Pointer::FeedUp(Pixel(x, z)); }
    void Frame(float dt = 0.02f) { host.RunFrame(dt); }
    void Run(float seconds, float dt = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) host.RunFrame(dt);
    }

    // A monster standing at (x, z) with the given hit boxes (offsets along x from its root).
    Monster& AddMonster(float x, float z, std::vector<float> boxOffsets = {0.0f}) {
        auto& root = host.CreateObject("monster");
        root.GetTransform().SetPosition({x, 0, z});
        auto& monster = root.Add<Monster>();
        for (float dx : boxOffsets) {
            auto& box = host.CreateObject("hitbox", &root.GetTransform());
            box.SetLayer(10);
            box.SetTag("Monster");
            box.GetTransform().SetLocalPosition({dx, 1, 0});
            auto& c = box.Add<host::BoxCollider>();
            c.isTrigger = true;
            c.size = {1, 2, 1};
            auto& hit = box.Add<PathHit>();
            hit.collider = &c;
            hit.monster = &monster;
        }
        return monster;
    }
};
