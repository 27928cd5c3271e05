/*
 * Plays the first-wave guide on the real screens with simulated pointer input. SetInfor opens the
 * guide while the profile's GuideSeen is false; a swipe over the field moves it on to the weapon
 * bar, and a tap on a weapon finishes it. Finishing or skipping sets GuideSeen and raises one
 * guide_done event, which the fixture collects in done. A wave that ends first closes the guide
 * without either, so the next wave opens it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "core/tutorial/GuideMask.h"
#include "ui/FirstPlayGuide.h"
#include "ui/InGamePanel.h"
#include "ui/PlayControls.h"

namespace {

using Step = FirstPlayGuide::Step;

struct FirstPlayGuideTest : ScreensFixture {
    std::vector<host::JsonValue> done;
    GameEvents::Handler::Token doneToken = 0;

    void SetUp() override {
        ScreensFixture::SetUp();
        // Set after the base SetUp, which provides the game; with GuideSeen true the guide would
        // stay Off.
        game->PlayerProfile.GuideSeen = false;
        doneToken = GameEvents::Raised().Subscribe([this](std::string_view e, const host::JsonValue& f) {
            if (e == "guide_done") done.push_back(f);
        });
    }
    void TearDown() override {
        // The handler captures this, so it has to go before the fixture is torn down.
        GameEvents::Raised().Unsubscribe(doneToken);
        ScreensFixture::TearDown();
    }
    FirstPlayGuide& Guide() { return *ui->InGamePanel->guide; }
    // Takes the two corners of the mask's target through its transform, so the opening can be
    // compared with the PixelRect of the element it should uncover.
    host::Rect Hole() {
        auto* mask = Guide().mask.Get();
        const host::Vec3 a = mask->GetTransform().TransformPoint({mask->TargetMin(), 0.0f});
        const host::Vec3 b = mask->GetTransform().TransformPoint({mask->TargetMax(), 0.0f});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    static void ExpectNear(const host::Rect& a, const host::Rect& b) {
        EXPECT_NEAR(a.x, b.x, 0.5f);
        EXPECT_NEAR(a.y, b.y, 0.5f);
        EXPECT_NEAR(a.width, b.width, 0.5f);
        EXPECT_NEAR(a.height, b.height, 0.5f);
    }
    // Each pointer event gets its own frame, so that press, move and release are seen one after
    // another and not merged.
    void Swipe(host::Vec2 from, host::Vec2 to) {
        host::Pointer::FeedDown(from);
        Frames(1);
        host::Pointer::FeedMove(to);
        Frames(1);
        host::Pointer::FeedUp(to);
        Frames(1);
    }
    bool Shown(const host::Ref<host::SceneObject>& o) { return o->ActiveInHierarchy(); }
};

TEST_F(FirstPlayGuideTest, TheFirstWaveOpensTheFieldThenTheBarAndTheGuideIsNotShownAgain) {
    // The home screen's own tap starts the wave; its release is no answer to the guide.
    ui->HomePanel->Owner().SetActive(true);
    host::Pointer::FeedDown({640, 400});
    Frames(1);
    ui->InGamePanel->SetInfor();
    // The press came before the guide opened, so this release must leave the guide on its first
    // step.
    host::Pointer::FeedUp({640, 400});
    Frames(2);
    ASSERT_EQ(Guide().CurrentStep(), Step::Field);
    Settle();
    EXPECT_TRUE(Guide().mask->Owner().ActiveInHierarchy());
    EXPECT_TRUE(Shown(Guide().swipeCaption));
    EXPECT_FALSE(Shown(Guide().tapCaption));
    ExpectNear(Hole(), Guide().field->PixelRect());

    // A swipe across the field goes through to the field and moves the guide on to the bar.
    const host::Vec2 centre = Guide().field->PixelRect().Center();
    Swipe(centre - host::Vec2(150, 0), centre + host::Vec2(150, 0));
    ASSERT_EQ(Guide().CurrentStep(), Step::Bar);
    Frames(1);
    EXPECT_FALSE(Shown(Guide().swipeCaption));
    EXPECT_TRUE(Shown(Guide().tapCaption));
    ExpectNear(Hole(), Guide().bar->PixelRect());
    // The event belongs to the end of the guide; moving from one step to the next raises nothing.
    EXPECT_TRUE(done.empty());

    // The tap on a weapon reaches the weapon, and closes the guide for good.
    equipped.clear();
    Tap("pistol");
    EXPECT_EQ(equipped, std::vector<WeaponType>{WeaponType::Colt});
    EXPECT_EQ(Guide().CurrentStep(), Step::Off);
    EXPECT_FALSE(Guide().mask->Owner().ActiveInHierarchy());
    EXPECT_TRUE(game->PlayerProfile.GuideSeen);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]["skipped"], false);

    // A second wave start finds GuideSeen true and leaves the guide Off.
    ui->InGamePanel->SetInfor();
    Frames(1);
    EXPECT_EQ(Guide().CurrentStep(), Step::Off);
}

TEST_F(FirstPlayGuideTest, ATapSkipsTheGuideAndStillReachesWhatItLandsOn) {
    ui->InGamePanel->SetInfor();
    Settle();
    ASSERT_EQ(Guide().CurrentStep(), Step::Field);
    // The pause button lies under the cover: the wave goes on under the guide, so the tap still
    // pauses, and it skips the guide.
    Tap("pause");
    EXPECT_TRUE(ui->InGamePanel->controls->Paused());
    EXPECT_EQ(Guide().CurrentStep(), Step::Off);
    EXPECT_TRUE(game->PlayerProfile.GuideSeen);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]["skipped"], true);
}

TEST_F(FirstPlayGuideTest, AWaveThatEndsUnderTheGuideClosesItUnseen) {
    ui->InGamePanel->SetInfor();
    Settle();
    ui->EndGamePanel->EndGame(false);
    Settle();
    EXPECT_EQ(Guide().CurrentStep(), Step::Off);
    EXPECT_FALSE(Guide().mask->Owner().ActiveInHierarchy());
    // Neither the flag nor the event is set here, which is what lets the next SetInfor start again
    // at Field.
    EXPECT_FALSE(game->PlayerProfile.GuideSeen);
    EXPECT_TRUE(done.empty());
    ui->InGamePanel->SetInfor();
    EXPECT_EQ(Guide().CurrentStep(), Step::Field);
}

}  // namespace
