#include "input/HandController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Canvas.h"
#include "host/DebugLines.h"
#include "host/DropShadow.h"
#include "host/Fingers.h"
#include "host/Host.h"
#include "host/Image.h"
#include "host/Log.h"
#include "host/ParticleSystem.h"
#include "host/Pointer.h"
#include "host/Screen.h"
#include "host/Sprites.h"
#include "host/UIRect.h"
#include "input/HandCursorBuilder.h"

using host::Vec2;

namespace {

constexpr float kFrame = 0.03f;  // 0.1 s waits end in the 4th frame, 0.21 s ones in the 7th

struct HandControllerTest : ::testing::Test {
    host::Host host;
    host::LogCapture log;
    HandController* hand = nullptr;

    void SetUp() override {
        HandController::ResetSettings();
        host::Screen::SetSize(1000, 600);
        for (int i = 1; i <= 3; ++i) {
            const std::string n = std::to_string(i);
            host::Sprites::Register({"test_up_" + n, "", {100, 200}, {10.0f * i, 150}});
            host::Sprites::Register({"test_down_" + n, "", {100, 200}, {20.0f * i, 180}});
        }
    }
    void TearDown() override {
        HandController::ResetSettings();
        host::Screen::Reset();
    }

    // Builds the cursor with the settings as the test left them, and lets it start.
    void Build(int poses = 2, float tapTime = 0.21f) {
        HandCursorData d;
        for (int i = 1; i <= poses; ++i) {
            d.FingerUpSprites.push_back("test_up_" + std::to_string(i));
            d.FingerDownSprites.push_back("test_down_" + std::to_string(i));
        }
        d.TapTime = tapTime;
        hand = &BuildHandCursor(host, d);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame(kFrame);
    }
    bool Visible() const { return hand->handTrans->Owner().ActiveSelf(); }
    Vec2 HandAt() const { return hand->handTrans->AnchoredPosition(); }
    const std::string& Pose() const { return hand->handImg->sprite; }
    // The canvas is the 1000 x 600 screen with its pivot in the middle.
    static Vec2 Local(Vec2 screen) { return screen - Vec2(500, 300); }
};

TEST_F(HandControllerTest, WithTheStartSettingsTouchesChangeNothing) {
    Build();
    const Vec2 at = HandAt();
    host::Fingers::FeedDown(0, {700, 400});
    Frames(2);
    host::Fingers::FeedUp(0, {710, 410});
    Frames(20);
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(hand->IsHolding());
    EXPECT_EQ(HandAt(), at);
    EXPECT_EQ(Pose(), "test_down_1");  // the start pose; no press or release routine changed it
    EXPECT_FALSE(hand->clickEff->IsPlaying());
}

TEST_F(HandControllerTest, SetHandTypeWrapsEveryValueIntoThePoseLists) {
    Build(3);
    struct Case {
        int32_t given, index;
    };
    // 1-based in, 0-based stored; n + 1 wraps to the first, 0 and below count back from the last.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 0}, Case{8, 1}, Case{0, 2}, Case{-1, 1},
                         Case{-3, 2}, Case{INT32_MIN, 0}}) {
        hand->SetHandType(c.given);
        EXPECT_EQ(HandController::handTypeIndex, c.index) << "hand type " << c.given;
        EXPECT_EQ(Pose(), "test_down_" + std::to_string(c.index + 1)) << "hand type " << c.given;
    }
    // The picture turns about the sprite's own pivot, which sits on the hand position.
    hand->SetHandType(2);
    EXPECT_EQ(hand->handImg->Rect()->Pivot(), Vec2(0.4f, 0.9f));
    EXPECT_EQ(hand->handImg->Rect()->AnchoredPosition(), Vec2(0, 0));

    hand->fingerUpSprites.clear();
    hand->SetHandType(1);
    EXPECT_EQ(HandController::handTypeIndex, 1);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "HandController: no hand poses to choose hand type 1 from"));
}

TEST_F(HandControllerTest, TouchOnlyModeShowsTheHandAroundATouchAndHidesItAfterTheRelease) {
    HandController::isShowHand = true;
    HandController::handOffset = {5, -5};
    Build(2, 0.21f);
    EXPECT_FALSE(Visible());

    host::Fingers::FeedDown(0, {700, 400});
    Frames(1);
    EXPECT_TRUE(Visible());
    EXPECT_TRUE(hand->IsHolding());
    EXPECT_EQ(HandAt(), Local({700, 400}) + Vec2(5, -5));
    EXPECT_EQ(Pose(), "test_up_1");  // the press routine opens with the release pose
    Frames(3);
    EXPECT_EQ(Pose(), "test_up_1");  // 0.09 s
    Frames(1);
    EXPECT_EQ(Pose(), "test_down_1");
    EXPECT_TRUE(hand->clickEff->IsPlaying());
    EXPECT_EQ(hand->clickEff->GetTransform().Position(), hand->handTrans->GetTransform().Position());

    host::Fingers::FeedMove(0, {650, 350});
    Frames(1);
    EXPECT_EQ(HandAt(), Local({650, 350}) + Vec2(5, -5));

    host::Fingers::FeedUp(0, {640, 340});
    Frames(1);
    EXPECT_FALSE(hand->IsHolding());
    EXPECT_EQ(HandAt(), Local({640, 340}) + Vec2(5, -5));
    EXPECT_EQ(Pose(), "test_down_1");
    Frames(4);  // 0.12 s after the lift
    EXPECT_EQ(Pose(), "test_up_1");
    Frames(6);  // 0.30 s: still held in the release pose
    EXPECT_TRUE(Visible());
    Frames(1);  // 0.33 s: past 0.1 s + tapTime
    EXPECT_FALSE(Visible());
}

TEST_F(HandControllerTest, ANewTouchStopsTheReleaseOfTheTouchBefore) {
    HandController::isShowHand = true;
    Build(2, 0.21f);
    host::Fingers::FeedDown(0, {700, 400});
    Frames(2);
    host::Fingers::FeedUp(0, {700, 400});
    Frames(2);
    host::Fingers::FeedDown(0, {300, 200});
    Frames(20);  // well past when the first release would have hidden the hand
    EXPECT_TRUE(Visible());
    EXPECT_TRUE(hand->IsHolding());
    EXPECT_EQ(Pose(), "test_down_1");
}

TEST_F(HandControllerTest, FollowModeKeepsTheHandOnThePointerWheneverNoFingerIsDown) {
    HandController::isShowHand = true;
    HandController::isHandFollowMouse = true;
    Build(2, 0.21f);
    EXPECT_TRUE(Visible());

    host::Pointer::FeedMove({100, 100});
    Frames(1);
    EXPECT_EQ(HandAt(), Local({100, 100}));

    // A finger drives the hand while it is down, then the pointer again; the hand never hides.
    host::Fingers::FeedDown(3, {800, 500});
    host::Pointer::FeedMove({200, 200});
    Frames(1);
    EXPECT_EQ(HandAt(), Local({800, 500}));
    host::Fingers::FeedUp(3, {810, 510});
    Frames(1);
    EXPECT_EQ(HandAt(), Local({200, 200}));
    Frames(20);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(Pose(), "test_up_1");

    hand->SetHandFollowMouse(false);
    EXPECT_FALSE(Visible());
}

TEST_F(HandControllerTest, AFingerDownThatDoesNotConvertStillPausesPointerFollowing) {
    HandController::isShowHand = true;
    HandController::isHandFollowMouse = true;
    Build();
    host::Pointer::FeedMove({100, 100});
    Frames(1);
    const std::string pose = Pose();

    // Seen edge-on, the canvas takes no screen point. The canvas squares itself up again at the end of
    // the frame, so only this finger-down misses.
    hand->GetTransform().SetLocalEulerDegrees({0, 90, 0});
    host::Fingers::FeedDown(1, {700, 400});
    Frames(1);
    EXPECT_TRUE(hand->IsHolding());
    EXPECT_EQ(HandAt(), Local({100, 100}));
    EXPECT_EQ(Pose(), pose);  // no press routine

    host::Fingers::FeedUp(1, {0, 0});  // lift it without an update moving the hand meanwhile
    host::Fingers::FeedDown(2, {650, 350});
    hand->GetTransform().SetLocalEulerDegrees({0, 90, 0});
    Frames(1);
    host::Pointer::FeedMove({400, 400});
    Frames(5);
    EXPECT_TRUE(hand->IsHolding());
    EXPECT_EQ(HandAt(), Local({650, 350}));  // moved by the finger's updates, not by the pointer

    host::Fingers::FeedUp(2, {600, 300});
    Frames(1);
    EXPECT_FALSE(hand->IsHolding());
    EXPECT_EQ(HandAt(), Local({400, 400}));
}

TEST_F(HandControllerTest, StartAppliesTheSettingsAndSetHandRotationLeavesTheStoredOne) {
    HandController::isHandShadow = true;
    HandController::handRotation = 30;
    HandController::handTypeIndex = 2;
    Build();
    EXPECT_TRUE(hand->handShadow->Enabled());
    EXPECT_NEAR(hand->handImg->GetTransform().LocalEulerDegrees().z, 30, 1e-3);
    EXPECT_EQ(HandController::handTypeIndex, 1);
    EXPECT_EQ(Pose(), "test_down_2");

    hand->SetHandRotation(45);
    EXPECT_NEAR(hand->handImg->GetTransform().LocalEulerDegrees().z, 45, 1e-3);
    EXPECT_EQ(HandController::handRotation, 30);
    hand->SetHandShadow(false);
    EXPECT_FALSE(hand->handShadow->Enabled());
    EXPECT_FALSE(HandController::isHandShadow);
}

TEST_F(HandControllerTest, FrameRectUsesIntegerArithmeticAndTheAidStopsOnceItGoesNegative) {
    Build();
    struct Case {
        int32_t width, height;
        host::Rect rect;
    };
    for (const Case c : {Case{1920, 1080, {658, 0, 603, 1080}}, Case{1080, 2400, {-135, 0, 1350, 2400}},
                         Case{1001, 160, {455, 0, 90, 160}}}) {
        host::Screen::SetSize(c.width, c.height);
        hand->CalculateFrameRect();
        EXPECT_EQ(hand->FrameRect(), c.rect) << c.width << " x " << c.height;
    }

    HandController::frameSize = {9, 0};
    hand->CalculateFrameRect();
    EXPECT_EQ(hand->FrameRect().x, 455);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error,
                             "HandController: frame size 9 x 0 has no aspect; the frame is left as it was"));
}

TEST_F(HandControllerTest, FrameAidDrawsTwoRedEdgesEachFrameOnTheDesktopOnly) {
    HandController::isFrame16x9 = true;
    host::Screen::SetSize(1920, 1080);
    Build();
    std::vector<host::DebugLine> seen;
    host.SetRenderCallback([&] { seen = host.GetSystem<host::DebugLines>().ScreenLines(); });
    Frames(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].from, host::Vec3(658, 0, 0));
    EXPECT_EQ(seen[0].to, host::Vec3(658, 1080, 0));
    EXPECT_EQ(seen[1].from, host::Vec3(1261, 1080, 0));
    EXPECT_EQ(seen[1].to, host::Vec3(1261, 0, 0));
    EXPECT_EQ(seen[0].color, host::Color(1, 0, 0, 1));
    EXPECT_EQ(seen[0].width, 10.0f);
    EXPECT_TRUE(host.GetSystem<host::DebugLines>().ScreenLines().empty());  // emptied after rendering

    // A portrait screen gives the frame a negative x; from then on the aid draws nothing.
    host::Screen::SetSize(1080, 2400);
    Frames(1);
    EXPECT_EQ(seen.size(), 2u);
    Frames(1);
    EXPECT_TRUE(seen.empty());

    host::Screen::SetSize(1920, 1080);
    host::Screen::SetPlatform(host::Platform::Android);
    Frames(1);
    EXPECT_TRUE(seen.empty());
}

TEST_F(HandControllerTest, DestroyingTheControllerUnsubscribesItsFingerHandlers) {
    Build();
    const size_t before = host::Fingers::FingerDown().Count();
    host.Destroy(hand->Owner());
    EXPECT_EQ(host::Fingers::FingerDown().Count(), before - 1);
    EXPECT_EQ(host::Fingers::FingerUp().Count(), 0u);
    EXPECT_EQ(host::Fingers::FingerUpdate().Count(), 0u);
}

}  // namespace
