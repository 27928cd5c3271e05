// The pieces the gameplay scene carries beside the game: the coins of a won wave on the end screen,
// and the hand cursor, which stays out of the way unless switched on.
#include "core/singleton/Singleton.h"
#include "game/scene/PlayFixture.h"
#include "host/Fingers.h"
#include "host/TextLabel.h"
#include "host/UIRect.h"
#include "input/HandController.h"
#include "ui/CoinReward.h"
#include "ui/CurrencyManager.h"
#include "ui/ParticleAttractorPool.h"
#include "ui/UIMainManager.h"

using Kestrel::Core::Runtime::Singleton::Singleton;

class SceneExtrasTest : public PlayFixture {};

TEST_F(SceneExtrasTest, AWonWavesEndScreenCountsTheCoinsThatFlyIn) {
    host::LogCapture log;
    Load();
    CoinReward* reward = host_->FindObjectOfType<CoinReward>(true);
    ASSERT_NE(reward, nullptr);
    GameManager* gm = GameManager::Instance().Get();
    ASSERT_NE(gm, nullptr);
    gm->PlayerProfile.Coins = 100;

    // A win with the gate untouched pays the whole bonus into the purse; the panel counts from the
    // purse before the win up to the purse after it.
    Singleton<GameController>::Instance()->EndGame(true);
    const int32_t paid = gm->Upgrades.WinCoins(1.0f);
    EXPECT_EQ(gm->PlayerProfile.Coins, 100 + paid);
    RunFor(3.2);
    EXPECT_EQ(reward->counter->TextAmount->text, "100");
    ASSERT_TRUE(reward->earned);
    EXPECT_NE(reward->earned->text.find("+" + std::to_string(paid) + " coins"), std::string::npos) << reward->earned->text;
    EXPECT_NE(reward->earned->text.find("100%"), std::string::npos) << reward->earned->text;
    RunFor(4.0);
    EXPECT_EQ(std::stoi(reward->counter->TextAmount->text), 100 + paid);
    ASSERT_TRUE(ParticleAttractorPool::Instance());
    EXPECT_EQ(ParticleAttractorPool::Instance()->GetActiveObjCount(), 0u);
    EXPECT_EQ(log.Count(host::LogLevel::Error), 0u);
}

TEST_F(SceneExtrasTest, TheHandCursorIsBuiltHiddenAndIgnoresTouchesByDefault) {
    HandController::ResetSettings();
    Load();
    HandController* hand = HandController::Instance().Get();
    ASSERT_NE(hand, nullptr);
    host::Fingers::FeedDown(0, {640, 360});
    RunFor(0.5);
    EXPECT_FALSE(hand->handTrans->Owner().ActiveSelf());
    EXPECT_FALSE(hand->IsHolding());
}
