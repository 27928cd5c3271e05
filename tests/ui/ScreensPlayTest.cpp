/*
 * Plays waves in the loaded gameplay scene by tapping buttons and stepping frames of 0.02 s, then
 * reads which of the three screens are visible and how far the player's profile has moved. The
 * fixture loads the scene first and only then takes the UI manager and game controller from their
 * singletons, so a test body relies on SetUp having succeeded. Tap positions are worked out on a
 * canvas fixed at 1280 by 720. The last test stands outside the fixture: it copies the data
 * directory, spoils one layout value and expects the scene to refuse to load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/singleton/Singleton.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/flow/GameController.h"
#include "game/flow/GameManager.h"
#include "game/scene/GameplayScene.h"
#include "host/Button.h"
#include "host/Canvas.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/Pointer.h"
#include "host/UIRect.h"
#include "host/UISystem.h"
#include "host/Panel.h"
#include "ui/UIMainManager.h"

// The screens in the real gameplay scene, driven through taps on their buttons.
namespace {

using Kestrel::Core::Runtime::Singleton::Singleton;

struct ScreensPlayTest : ::testing::Test {
    host::Host h;
    host::LogCapture log;
    UIMainManager* ui = nullptr;
    GameController* game = nullptr;

    void SetUp() override {
        ASSERT_TRUE(LoadGameplayScene(h, GK_DATA_DIR));
        ui = Singleton<UIMainManager>::Instance().Get();
        game = Singleton<GameController>::Instance().Get();
        ASSERT_TRUE(ui && game);
        ui->Owner().Get<host::Canvas>()->SetPixelSize({1280, 720});
        Settle();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) h.RunFrame(0.02f);
    }
    void Settle() { Frames(30); }
    // The press and the release each get a frame of their own, so the UI sees the button go down
    // before it comes up. A missing button fails the test but returns only from this helper; the
    // test body carries on.
    void Tap(std::string_view name) {
        host::Button* b = ui->FindButton(name);
        ASSERT_NE(b, nullptr) << name;
        const host::Vec2 at = b->Owner().Get<host::UIRect>()->PixelRect().Center();
        host::Pointer::FeedDown(at);
        Frames(1);
        host::Pointer::FeedUp(at);
        Frames(1);
    }
    // Visible flags of home, in-game and end.
    std::string Screens() const {
        std::string s;
        s += ui->HomePanel->IsVisible() ? 'H' : '-';
        s += ui->InGamePanel->IsVisible() ? 'G' : '-';
        s += ui->EndGamePanel->IsVisible() ? 'E' : '-';
        return s;
    }
    const PlayerProfile& Progress() const { return Singleton<GameManager>::Instance()->PlayerProfile; }
};

TEST_F(ScreensPlayTest, AWaveRunsFromTheHomeScreenToTheEndScreenAndNextMovesOnOnce) {
    EXPECT_EQ(Screens(), "H--");

    Tap("play");
    EXPECT_EQ(Screens(), "-G-");
    EXPECT_FALSE(ui->InGamePanel->hp->ActiveSelf());
    EXPECT_EQ(Singleton<WeaponController>::Instance()->weaponCurrent, WeaponType::Army_Knife);
    // Keeps the handle of the spawn routine that the tap started, so a second start would show up
    // as a different handle.
    const host::RoutineHandle spawn = game->espawnMonster;
    EXPECT_EQ(ui->HomePanel->UiElement()->CurrentState(), host::Panel::State::Hiding);
    // The fading home screen takes no more taps: a press in mid-screen is the battlefield's.
    host::Pointer::FeedDown({640, 360});
    Frames(1);
    EXPECT_FALSE(host::UISystem::PointerOverUI());
    host::Pointer::FeedUp({640, 360});
    Frames(1);
    ui->HomePanel->Taptoplay();  // and a late call does not start play twice
    EXPECT_EQ(game->espawnMonster, spawn);

    Frames(2);
    EXPECT_EQ(ui->InGamePanel->controls->waveLabel->text, "Level 1  Wave 1");
    EXPECT_EQ(ui->InGamePanel->controls->monstersLabel->text,
              "Monsters left: " + std::to_string(game->waveInfor.MaxEnemy));

    game->EndGame(true);
    Frames(140);  // 2.8 s: not yet
    EXPECT_EQ(Screens(), "-G-");
    // Twelve more frames make 152, or 3.04 s, so the end screen has to take over within 0.24 s of
    // the check above.
    Frames(12);
    EXPECT_EQ(Screens(), "--E");
    EXPECT_TRUE(ui->EndGamePanel->winpanel->ActiveSelf());
    EXPECT_FALSE(ui->EndGamePanel->losepane->ActiveSelf());
    Settle();

    Tap("next");
    Tap("next");  // during the out-animation: ignored
    EXPECT_EQ(Progress().Wave, 1);
    EXPECT_EQ(Progress().Level, 0);
    Settle();
    EXPECT_EQ(Screens(), "H--");
}

TEST_F(ScreensPlayTest, ALostWaveOffersRetryWhichPreparesTheSameWave) {
    Tap("play");
    game->EndGame(false);
    // 160 frames are 3.2 s, past the delay that the winning test places between 2.8 s and 3.04 s.
    Frames(160);
    EXPECT_EQ(Screens(), "--E");
    EXPECT_FALSE(ui->EndGamePanel->winpanel->ActiveSelf());
    EXPECT_TRUE(ui->EndGamePanel->losepane->ActiveSelf());
    Settle();
    Tap("retry");
    EXPECT_EQ(Progress().Wave, 0);
    EXPECT_EQ(Progress().Level, 0);
    Settle();
    EXPECT_EQ(Screens(), "H--");
}

TEST(ScreensDataTest, ABadLayoutStopsTheGameFromStartingAndSaysWhere) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "screens_bad_layout";
    // Clears what an earlier run left behind, because this copy reports an error when a target
    // file already exists.
    fs::remove_all(dir);
    fs::copy(GK_DATA_DIR, dir, fs::copy_options::recursive);
    auto layout = host::Json::ReadFile((dir / "ui.json").string());
    ASSERT_TRUE(layout);
    (*layout)["HomePrompt"]["FontSize"] = 0;
    ASSERT_TRUE(host::Json::WriteFile((dir / "ui.json").string(), *layout));

    host::Host h;
    host::LogCapture log;
    EXPECT_FALSE(LoadGameplayScene(h, dir.string()));
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, (dir / "ui.json").string() + ": HomePrompt.FontSize: must be above 0"))
        << (log.Lines().empty() ? "" : log.Lines()[0].text);
    // A refused load must not leave a canvas in the host.
    EXPECT_EQ(h.FindObject("UICanvas"), nullptr);
}

}  // namespace
