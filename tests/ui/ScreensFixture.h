#pragma once
// The UI canvas as the gameplay scene builds it, with the two managers the screens reach for (the
// game's data holder with the player's profiles, and the weapon manager, here without weapon
// objects) and a record of every weapon equipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/singleton/Singleton.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/data/EnumText.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "host/Button.h"
#include "host/Canvas.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/Pointer.h"
#include "host/UIRect.h"
#include "ui/ScreensBuilder.h"
#include "ui/UIMainManager.h"

struct ScreensFixture : ::testing::Test {
    host::Host h;
    host::LogCapture log;
    GameManager* game = nullptr;
    WeaponController* weapons = nullptr;
    GameEvents::Handler::Token token = 0;
    UIMainManager* ui = nullptr;
    std::vector<WeaponType> equipped;

    static std::vector<WeaponProfile> Profiles() {
        return {{WeaponType::Army_Knife, 1, 1}, {WeaponType::Colt, 1, 30}, {WeaponType::M134, 1, 120},
                {WeaponType::Mini_Flamegun, 1, 60}};
    }

    void SetUp() override {
        std::vector<DataProblem> problems;
        auto layout = ScreensLayout::Load(GK_DATA_DIR, problems);
        ASSERT_TRUE(layout) << (problems.empty() ? "" : problems[0].ToString());
        h.BeginBatch();
        game = &h.CreateObject("GameManager").Add<GameManager>();
        game->PlayerProfile.WeaponProfiles = Profiles();
        // A returning player: the first-play guide would cover the bar these tests tap.
        game->PlayerProfile.GuideSeen = true;
        weapons = &h.CreateObject("WeaponController").Add<WeaponController>();
        ui = &ScreensBuilder::Build(h, *layout);
        h.EndBatch();
        ui->Owner().Get<host::Canvas>()->SetPixelSize({1280, 720});
        token = GameEvents::Raised().Subscribe([this](std::string_view e, const host::JsonValue& f) {
            if (e == "weapon_equipped") equipped.push_back(ParseEnumName<WeaponType>(f["weapon"].get<std::string>()));
        });
        Frames(1);
    }

    void TearDown() override { GameEvents::Raised().Unsubscribe(token); }

    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) h.RunFrame(dt);
    }
    // Long enough for any show or hide animation to end.
    void Settle() { Frames(30); }

    // A press and release on the middle of the named button, through the UI hit test.
    void Tap(std::string_view button) {
        host::Button* b = ui->FindButton(button);
        ASSERT_NE(b, nullptr) << button;
        const host::Vec2 at = b->Owner().Get<host::UIRect>()->PixelRect().Center();
        host::Pointer::FeedDown(at);
        Frames(1);
        host::Pointer::FeedUp(at);
        Frames(1);
    }
};
