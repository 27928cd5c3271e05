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
    auto coins = CoinRewardData::Load(GK_DATA_DIR);
    ASSERT_TRUE(coins);

    Singleton<UIMainManager>::Instance()->EndGamePanel->EndGame(true);
    RunFor(4.0);
    const int32_t shown = std::stoi(reward->counter->TextAmount->text);
    EXPECT_GE(shown, coins->StartCoins + coins->CoinsPerWin);
    EXPECT_LT(shown, coins->StartCoins + coins->CoinsPerWin + 10);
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
