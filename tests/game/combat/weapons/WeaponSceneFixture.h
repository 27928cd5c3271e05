/*
 * Loads the gameplay scene with one wave chosen by the test and lets the test act through buttons
 * and pointer input. Load must come first: it sets the screen size and random seed, subscribes to
 * the game events, builds the scene and runs one frame. Pointer calls take world positions, turn
 * them into pixels through the main camera and only queue input, so a Frame or Run has to follow
 * before the game reacts. What happened is then read from the timeline or from the live objects.
 */
#pragma once
// The real gameplay scene built from data/, with waves and weapon stats a test chooses, played
// through the pointer the way a finger plays it. The timeline's weapon events are recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/combat/Monster.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/flow/GameController.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/scene/GameplayScene.h"
#include "game/scene/SceneButtons.h"
#include "host/Camera.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/Pointer.h"
#include "host/Random.h"
#include "host/Screen.h"

struct TimelineEvent {
    double t;
    std::string event;
    host::JsonValue fields;
};

struct WeaponSceneFixture : ::testing::Test {
    host::Host host;
    std::vector<TimelineEvent> timeline;
    // Zero means not subscribed, which is how TearDown copes with a test that never called Load.
    GameEvents::Handler::Token token = 0;

    // One wave of rows (type, count, delay); rows after the first wait so long they never walk
    // unless a test says so.
    struct Row {
        MonsterType type;
        int32_t count;
        float delay;
    };

    void TearDown() override {
        // The handler captures this fixture, while the event source is reached statically and
        // outlives it. Left subscribed, it would write into a destroyed timeline during the next
        // test.
        if (token) GameEvents::Raised().Unsubscribe(token);
        host::Screen::Reset();
    }

    void Load(const std::vector<Row>& rows, int32_t hpGate = 1000,
              const std::function<void(GameDataSet&)>& more = {}) {
        host::Screen::SetSize(1280, 720);
        // A fixed seed makes random choices the same from run to run.
        host::Random::InitState(7);
        token = GameEvents::Raised().Subscribe([this](std::string_view e, const host::JsonValue& f) {
            timeline.push_back({host.Time(), std::string(e), f});
        });
        const bool ok = LoadGameplayScene(host, GK_DATA_DIR, [&](GameDataSet& data, SceneFiles&) {
            WaveInfor wave;
            wave.Level = 1;
            wave.Wave = 1;
            wave.HpGate = hpGate;
            for (const Row& r : rows) {
                WaveIndi row;
                row.MonsterType = r.type;
                row.EnemyCount = r.count;
                row.Time = r.delay;
                wave.WaveIndi.push_back(row);
                // Kept equal to the sum of the row counts: rows of 2, 2 and 3 give 7.
                wave.MaxEnemy += r.count;
            }
            data.LevelData.Level = {LevelInfor{{wave}}};
            data.PlayerProfile.Level = 0;
            data.PlayerProfile.Wave = 0;
            // Runs last, so a test can override anything set above, including the wave and the
            // player profile.
            if (more) more(data);
        });
        ASSERT_TRUE(ok);
        Frame();
    }

    void Frame(float dt = 0.02f) { host.RunFrame(dt); }
    void Run(float seconds, float dt = 0.02f) {
        // The small slack absorbs rounding. Fifty steps of 0.02f add up to slightly less than 1,
        // and without it Run(1.0f) would take a 51st frame.
        const double until = host.Time() + seconds - 1e-6;
        while (host.Time() < until) host.RunFrame(dt);
    }
    void Button(const char* name) {
        auto* buttons = host.FindObjectOfType<SceneButtons>(true);
        ASSERT_NE(buttons, nullptr);
        std::string why;
        ASSERT_TRUE(buttons->Press(name, why)) << name << ": " << why;
    }
    void Play() {
        Button("play");
        Frame();
    }

    GameController& Controller() { return *GameController::Instance(); }
    WeaponController& Weapons() { return *WeaponController::Instance(); }
    std::vector<Monster*> Monsters() {
        std::vector<Monster*> out;
        for (auto& m : Controller().monsters)
            if (m) out.push_back(m.Get());
        return out;
    }

    host::Vec2 Pixel(const host::Vec3& world) const {
        const host::Vec3 p = host::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    void Press(const host::Vec3& at) { host::Pointer::FeedDown(Pixel(at)); }
    void MoveTo(const host::Vec3& at) { host::Pointer::FeedMove(Pixel(at)); }
    // Lifts the finger where it last was, so a release adds no movement.
    void Release() { host::Pointer::FeedUp(host::Pointer::Position()); }
    // Moves in straight steps of about step units, one frame each.
    void DragTo(const host::Vec3& from, const host::Vec3& to, float step = 0.25f) {
        // Rounded down, so steps may be a little longer than asked: 1.1 units at 0.25 gives 4
        // steps of 0.275. At least one step keeps the division valid and still reaches the end
        // point.
        const int n = std::max(1, static_cast<int>(glm::length(to - from) / step));
        for (int i = 1; i <= n; ++i) {
            MoveTo(from + (to - from) * (static_cast<float>(i) / n));
            Frame();
        }
    }

    std::vector<TimelineEvent> Events(const std::string& name) const {
        std::vector<TimelineEvent> out;
        for (const auto& e : timeline)
            if (e.event == name) out.push_back(e);
        return out;
    }
};
