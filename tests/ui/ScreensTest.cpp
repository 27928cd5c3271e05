/*
 * Checks the home, in-game and end screens on a canvas built without the full gameplay scene,
 * calling the panels directly and tapping buttons where the pointer's path matters. Each screen is
 * judged by two flags, visible and active, which differ while it fades out. The health bar is
 * stepped in small frames to catch its tween part-way, and the pause and speed controls are read
 * through the host's time scale. The layout loader is then given one broken value at a time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "host/Panel.h"
#include "host/PanelManager.h"
#include "host/TextLabel.h"
#include "ui/EndGamePanel.h"
#include "ui/HomePanel.h"
#include "ui/InGamePanel.h"
#include "ui/PlayControls.h"

namespace {

struct ScreensTest : ScreensFixture {
    // Visible flags of home, in-game and end, then whether each is still on screen (active).
    std::vector<bool> Screens() {
        // Six flags come out, three visible and then three active. A screen that is fading out
        // reads false in the first half and true in the second.
        const BaseUI* s[] = {ui->HomePanel.Get(), ui->InGamePanel.Get(), ui->EndGamePanel.Get()};
        std::vector<bool> out;
        for (auto* x : s) out.push_back(x->IsVisible());
        for (auto* x : s) out.push_back(x->Owner().ActiveSelf());
        return out;
    }
    // What preparing a wave does to the screens.
    void Prepare() {
        ui->HomePanel->Show();
        // OnHide does more than the plain Hide of the other two screens: it also puts the health
        // bar away and lifts a pause, as tests below check.
        ui->InGamePanel->OnHide();
        ui->EndGamePanel->Hide();
    }
    InGamePanel& Game() { return *ui->InGamePanel; }
    // The fill's share of full health is its horizontal scale: 1 is full and 0 is empty.
    float Fill() { return Game().slider->LocalScale().x; }
};

TEST_F(ScreensTest, OnlyTheHomeScreenIsUpAtStartAndScreensAnimateInAndOut) {
    EXPECT_EQ(Screens(), (std::vector<bool>{true, false, false, true, false, false}));
    ASSERT_NE(host::PanelManager::Current().Backdrop(), nullptr);
    EXPECT_EQ(host::PanelManager::Current().Backdrop()->Owner().Name(), "Backdrop");

    Game().SetInfor();
    ui->HomePanel->Hide();
    // Not instantly: the home screen stays on screen through its out-animation.
    EXPECT_EQ(Screens(), (std::vector<bool>{false, true, false, true, true, false}));
    EXPECT_EQ(Game().UiElement()->CurrentState(), host::Panel::State::Showing);
    Settle();
    EXPECT_EQ(Screens(), (std::vector<bool>{false, true, false, false, true, false}));

    ui->EndGamePanel->EndGame(true);
    Settle();
    EXPECT_EQ(Screens(), (std::vector<bool>{false, false, true, false, false, true}));

    Prepare();
    Settle();
    EXPECT_EQ(Screens(), (std::vector<bool>{true, false, false, true, false, false}));
}

TEST_F(ScreensTest, TheEndScreenShowsOnlyTheContentOfTheOutcome) {
    // The third round wins again after a loss, which shows that content switched off for one
    // outcome comes back for the next.
    for (bool win : {true, false, true}) {
        SCOPED_TRACE(win);
        Game().SetInfor();
        // Brings the health bar up, so the check below can see EndGame put it away.
        Game().ChangedHP(10, 5);
        Settle();
        ui->EndGamePanel->EndGame(win);
        EXPECT_FALSE(Game().IsVisible());
        EXPECT_FALSE(Game().hp->ActiveSelf());
        EXPECT_EQ(ui->EndGamePanel->winpanel->ActiveSelf(), win);
        EXPECT_EQ(ui->EndGamePanel->losepane->ActiveSelf(), !win);
        // Both buttons stay active in either outcome, so neither can sit under the win or lose
        // content, one of which is always inactive here.
        EXPECT_TRUE(ui->FindButton("next")->Owner().ActiveInHierarchy());
        EXPECT_TRUE(ui->FindButton("retry")->Owner().ActiveInHierarchy());
        Prepare();
        Settle();
    }
}

TEST_F(ScreensTest, TheHealthBarAppearsAtTheFirstHitAndTweensToTheLatestShare) {
    Game().SetInfor();
    Frames(50);
    EXPECT_FALSE(Game().hp->ActiveSelf());  // never hit: never shown

    // 150 of 200 is a share of 0.75. The bar appears full and shrinks towards that, so it still
    // reads 1 before a frame has run.
    Game().ChangedHP(200, 150);
    EXPECT_TRUE(Game().hp->ActiveSelf());
    EXPECT_EQ(Fill(), 1.0f);
    Frames(4, 0.025f);  // 0.1 s of 0.15
    EXPECT_GT(Fill(), 0.75f);
    EXPECT_LT(Fill(), 1.0f);
    // Two more steps of 0.025 s bring the total to 0.15 s, the whole length of the tween.
    Frames(2, 0.025f);
    EXPECT_FLOAT_EQ(Fill(), 0.75f);

    // A burst: each hit restarts from where the fill is; it ends at the latest share.
    Game().ChangedHP(200, 120);
    Frames(1, 0.025f);
    Game().ChangedHP(200, 100);
    Frames(1, 0.025f);
    Game().ChangedHP(200, 50);
    // The three hits ask for 0.6, 0.5 and 0.25. The fill set out from 0.75 and has had one frame
    // for each of the first two, so it must still lie between 0.5 and 0.75.
    const float during = Fill();
    EXPECT_LT(during, 0.75f);
    EXPECT_GT(during, 0.5f);
    Frames(8, 0.025f);
    EXPECT_FLOAT_EQ(Fill(), 0.25f);

    // The last hit reports below 0: the fill stops empty rather than turning inside out.
    Game().ChangedHP(200, -30);
    Frames(8, 0.025f);
    // -30 of 200 would give a scale of -0.15; the share is held at 0.
    EXPECT_FLOAT_EQ(Fill(), 0.0f);

    // The next wave's gate stands at full health: hidden, and full again when first hit.
    Game().OnHide();
    EXPECT_FALSE(Game().hp->ActiveSelf());
    Game().SetInfor();
    EXPECT_FALSE(Game().hp->ActiveSelf());
    EXPECT_EQ(Fill(), 1.0f);
}

TEST_F(ScreensTest, PauseStopsGameTimeAndHidingTheScreenLiftsItWhileTheSpeedChoiceStays) {
    Game().SetInfor();
    Settle();
    PlayControls& c = *Game().controls;
    // Starting the wave equips the knife, and that entry would spoil the later check that the tap
    // under the banner equips nothing.
    equipped.clear();
    Tap("speed");
    EXPECT_EQ(h.TimeScale(), 2.0f);
    EXPECT_EQ(c.speedLabel->text, "2x");
    Tap("pause");
    EXPECT_EQ(h.TimeScale(), 0.0f);
    EXPECT_TRUE(c.pausedBanner->ActiveSelf());
    EXPECT_EQ(c.pauseLabel->text, "\u25B6");
    Tap("minigun");  // under the banner: the tap resumes and the bar does not take it
    EXPECT_TRUE(equipped.empty());
    EXPECT_FALSE(c.Paused());
    EXPECT_EQ(h.TimeScale(), 2.0f);
    Tap("pause");
    Tap("pause");
    EXPECT_EQ(h.TimeScale(), 2.0f);
    EXPECT_FALSE(c.pausedBanner->ActiveSelf());

    Tap("pause");
    Game().OnHide();
    EXPECT_EQ(h.TimeScale(), 2.0f);
    EXPECT_FALSE(c.Paused());
    // The choice was still 2x after the screen was hidden, so a single tap brings it back to 1x.
    Tap("speed");
    EXPECT_EQ(h.TimeScale(), 1.0f);

    // Mute is only remembered here (the front-end plays the sounds); it leaves game time alone.
    Tap("mute");
    EXPECT_TRUE(c.Muted());
    EXPECT_EQ(c.muteLabel->text, "\u2715");
    EXPECT_EQ(h.TimeScale(), 1.0f);
    Tap("mute");
    EXPECT_FALSE(c.Muted());
}

TEST(ScreensLayoutTest, BadLayoutDataNamesTheFileAndThePlace) {
    struct Case {
        std::string edit, where, problem;
    };
    const std::vector<Case> cases{
        {R"({"HomeTitle": {"Colour": [1, 1, 1]}})", "HomeTitle.Colour", "is not a known key"},
        {R"({"NextButton": {"Color": [1, 2, 1]}})", "NextButton.Color", "colour channels run from 0 to 1"},
        {R"({"WeaponBar": {"Size": [1, 2, 3]}})", "WeaponBar.Size", "expected [x, y], found 3 numbers"},
        {R"({"Weapons": [{"Name": "Knife"}]})", "Weapons[0].Color", "is missing (expected [r, g, b] or [r, g, b, a])"},
        {R"({"Weapons": [{"Name": "Knife", "Color": [1, 1, 1]}]})", "Weapons",
         "expected 4 weapons (one per weapon type, in weapon order), found 1"},
    };
    auto base = host::Json::ReadFile(std::string(GK_DATA_DIR) + "/ui.json");
    ASSERT_TRUE(base);
    const std::string dir = ::testing::TempDir() + "screens_layout";
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        // Each case starts from a fresh copy of the real layout, so edits do not pile up. The
        // merge patch joins objects key by key but replaces an array whole, which is why a
        // one-entry Weapons edit leaves a list of one weapon.
        host::JsonValue j = *base;
        j.merge_patch(host::JsonValue::parse(c.edit));
        ASSERT_TRUE(host::Json::WriteFile(dir + "/ui.json", j));
        std::vector<DataProblem> problems;
        EXPECT_FALSE(ScreensLayout::Load(dir, problems));
        // Exactly one problem is expected, and it is asserted before the list is indexed. The
        // weapon without a colour also stands in a list that is too short, yet only the colour is
        // reported.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].File, dir + "/ui.json");
        EXPECT_EQ(problems[0].Where, c.where);
        EXPECT_EQ(problems[0].Problem, c.problem);
    }
}

}  // namespace
