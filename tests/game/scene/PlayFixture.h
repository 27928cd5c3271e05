/*
 * Builds the gameplay scene in a headless host and steps it at a fixed rate, so that tests can act
 * on it and read back what happened. SetUp fixes screen size and random seed and subscribes to the
 * game's events; Load then builds the scene, applies the test's changes to the data and runs one
 * frame. After that, tests advance time, press buttons by name and look through the recorded
 * events. Load has to come before any helper that uses the host, the controller or the manager.
 */
#pragma once
// Plays the real gameplay scene headless: data from data/, optionally with a test's own waves, a
// fixed seed and frame step, and the game's timeline recorded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameController.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/scene/GameplayScene.h"
#include "game/scene/SceneButtons.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/Random.h"
#include "host/Screen.h"

struct RecordedEvent {
    // Host time at which the event was raised, or 0 when no host was set.
    double t;
    std::string event;
    host::JsonValue fields;
};

class PlayFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    // A wave of rows (type, count, delay) at monster level 1.
    struct Row {
        MonsterType type;
        int32_t count;
        float delay;
    };
    static WaveInfor Wave(std::vector<Row> rows, int32_t hpGate, int32_t level = 1) {
        WaveInfor w;
        w.Level = level;
        w.HpGate = hpGate;
        for (const auto& r : rows) {
            WaveIndi i;
            i.MonsterType = r.type;
            i.EnemyCount = r.count;
            i.Time = r.delay;
            w.WaveIndi.push_back(i);
            // Keeps the wave's total in step with its rows: rows of 3 and 2 enemies add 5.
            w.MaxEnemy += r.count;
        }
        return w;
    }

    void SetUp() override {
        host::Screen::SetSize(1280, 720);
        host::Random::InitState(11);
        // The handler captures this, so TearDown must unsubscribe it before the fixture goes away.
        // It tests host_ because events can arrive while there is no host, before Load or while
        // TearDown destroys it.
        token_ = GameEvents::Raised().Subscribe([this](std::string_view e, const host::JsonValue& f) {
            events.push_back({host_ ? host_->Time() : 0.0, std::string(e), f});
        });
    }
    void TearDown() override {
        host_.reset();
        GameEvents::Raised().Unsubscribe(token_);
        host::Screen::Reset();
    }

    // Loads the scene; levels, when given, replace the level table.
    void Load(std::vector<LevelInfor> levels = {}, std::function<void(GameDataSet&)> more = {}) {
        host_ = std::make_unique<host::Host>();
        // A failed assertion here leaves only Load, not the test that called it.
        ASSERT_TRUE(LoadGameplayScene(*host_, GK_DATA_DIR, [&](GameDataSet& d, SceneFiles&) {
            if (!levels.empty()) d.LevelData.Level = levels;
            // Play starts at the first level and wave whatever the profile in the data says. The
            // test's own callback runs last and can override this.
            d.PlayerProfile.Level = 0;
            d.PlayerProfile.Wave = 0;
            if (more) more(d);
        }));
        Frame();
    }
    void Frame() { host_->RunFrame(kDt); }
    void RunFor(double seconds) {
        // The small tolerance stops rounding in the summed frame times from causing one extra
        // frame when the clock lands a hair short of the end.
        const double end = host_->Time() + seconds;
        while (host_->Time() + 1e-9 < end) Frame();
    }
    // Runs until pred holds (checked after each frame); false if it never did within limit seconds.
    bool RunUntil(const std::function<bool()>& pred, double limit = 120.0) {
        // The limit is game time, so 120 seconds means about 7200 frames. A condition that already
        // holds still costs one frame.
        const double end = host_->Time() + limit;
        while (host_->Time() < end) {
            Frame();
            if (pred()) return true;
        }
        return false;
    }
    void Press(const char* button) {
        auto* b = host_->FindObjectOfType<SceneButtons>(true);
        ASSERT_NE(b, nullptr);
        std::string why;
        ASSERT_TRUE(b->Press(button, why)) << why;
    }

    GameController& Controller() { return *GameController::Instance(); }
    GameManager& Manager() { return *GameManager::Instance(); }

    std::vector<RecordedEvent> Named(const std::string& name) const {
        std::vector<RecordedEvent> out;
        for (const auto& e : events)
            if (e.event == name) out.push_back(e);
        return out;
    }
    // Points into events, so the result is valid only until another event is recorded; fetch it
    // again after running more frames.
    const RecordedEvent* First(const std::string& name) const {
        for (const auto& e : events)
            if (e.event == name) return &e;
        return nullptr;
    }

    std::unique_ptr<host::Host> host_;
    std::vector<RecordedEvent> events;

private:
    GameEvents::Handler::Token token_ = 0;
};
