/*
 * Builds the win panel's coin reward from the shipped data inside a small host scene, shows the
 * panel and checks what the player ends up seeing. Activating the end screen starts the reward:
 * coins fly out of the shared particle pool and the counter's label climbs by the worth of a win.
 * Hiding and showing the screen again must pay once more with the same pooled coins. Separate
 * tests cover refused data and the drawing order and centring of the finished panel.
 */
#include "ui/CoinReward.h"

#include <gtest/gtest.h>

#include <string>

#include "host/Canvas.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/TextLabel.h"
#include "host/UIRect.h"
#include "ui/CurrencyManager.h"
#include "ui/ParticleAttractor.h"
#include "ui/ParticleAttractorPool.h"

namespace {

TEST(CoinReward, EachShowingOfTheWinPanelFliesCoinsToTheCounterAndCountsUpAWinsWorth) {
    std::string error;
    auto data = CoinRewardData::Load(GK_DATA_DIR, &error);
    ASSERT_TRUE(data) << error;
    ASSERT_FALSE(data->Scenario.empty());

    host::Host host;
    host::LogCapture log;
    host::Canvas& canvas = host::Canvas::Create(host, "Canvas");
    host::SceneObject& end = host.CreateObject("EndScreen", &canvas.GetTransform());
    end.Add<host::UIRect>();
    // The screen is hidden before the reward is built, so the first showing is the SetActive(true)
    // in show().
    end.SetActive(false);
    host::SceneObject& win = host.CreateObject("WinPanel", &end.GetTransform());
    win.Add<host::UIRect>();
    CoinReward& reward = BuildCoinReward(win, *data);
    host::TextLabel& label = *reward.counter->TextAmount;

    auto show = [&] {
        end.SetActive(true);
        for (int i = 0; i < 200; ++i) host.RunFrame(1.0f / 60.0f);  // a few seconds: every coin has landed
    };
    show();
    const int32_t first = data->StartCoins + data->CoinsPerWin;
    EXPECT_GE(std::stoi(label.text), first);
    // The count climbs in tens and stops at or above its final amount, so it can overshoot by up
    // to nine: a final amount of 135 reached from 100 shows 140.
    EXPECT_LT(std::stoi(label.text), first + 10);
    ParticleAttractorPool& pool = *ParticleAttractorPool::Instance();
    EXPECT_EQ(pool.GetActiveObjCount(), 0u);
    // With no coin in flight, the idle queue holds exactly one burst, which shows that landed
    // coins came back to the pool.
    EXPECT_EQ(pool.GetPooledObjCount(), static_cast<size_t>(data->SpawnAmount));

    end.SetActive(false);
    // A frame runs while the screen is hidden, so that the next show is a new activation.
    host.RunFrame(0.1f);
    show();
    // Just a lower bound, since the overshoot of the first count may carry into the second.
    EXPECT_GE(std::stoi(label.text), first + data->CoinsPerWin);
    EXPECT_EQ(pool.GetPooledObjCount(), static_cast<size_t>(data->SpawnAmount));  // the same coins again
    EXPECT_EQ(log.Count(host::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(host::LogLevel::Warning), 0u);
}

TEST(CoinReward, BadDataIsRefusedWithTheFieldNamed) {
    std::string error;
    // The first entry is valid, so the index 1 in the message proves that the path names the
    // failing entry and not simply the first.
    auto parsed = host::Json::FromJson<CoinRewardData>(R"({"Scenario": [{"ActionID": 2}, {"TweenEase": 99}]})", &error);
    EXPECT_FALSE(parsed);
    EXPECT_NE(error.find("Scenario[1].TweenEase: no ease numbered 99"), std::string::npos) << error;
    EXPECT_FALSE(host::Json::FromJson<CoinRewardData>(R"({"SpawnMode": 3})", &error));
    EXPECT_NE(error.find("SpawnMode"), std::string::npos) << error;
}

}  // namespace

namespace {

TEST(CoinReward, TheTitleStaysOverTheFlyingCoinsAndTheCounterIsCentred) {
    std::string error;
    auto data = CoinRewardData::Load(GK_DATA_DIR, &error);
    ASSERT_TRUE(data) << error;
    host::Host host;
    host::Canvas& canvas = host::Canvas::Create(host, "Canvas");
    host::SceneObject& end = host.CreateObject("EndScreen", &canvas.GetTransform());
    end.Add<host::UIRect>();
    end.SetActive(false);
    host::SceneObject& win = host.CreateObject("WinPanel", &end.GetTransform());
    win.Add<host::UIRect>().SetSizeDelta({760, 460});
    host::SceneObject& title = host.CreateObject("Title", &win.GetTransform());
    title.Add<host::UIRect>();
    // The title exists before the reward is built, so in plain creation order the pool would come
    // after it and the coins would cover the text.
    title.Add<host::TextLabel>().text = "Wave cleared!";
    CoinReward& reward = BuildCoinReward(win, *data);
    end.SetActive(true);
    // Waits out the data's Delay with five frames to spare: a Delay of 0.5 s gives 35 frames.
    for (int i = 0; i < 5 + static_cast<int>(data->Delay * 60); ++i) host.RunFrame(1.0f / 60.0f);
    // Later siblings are drawn over earlier ones: the coins' pool sits under the panel, the title after it.
    const auto& children = win.GetTransform().Children();
    EXPECT_EQ(children.back(), &title.GetTransform());
    EXPECT_EQ(ParticleAttractorPool::Instance()->GetTransform().Parent(), &win.GetTransform());
    // Icon over the amount, both on the panel's centre line whatever the amount's width.
    const host::Vec3 icon = reward.counter->Coins->Position();
    const host::Vec3 amount = reward.counter->TextAmount->GetTransform().Position();
    const host::Vec3 panel = win.GetTransform().Position();
    EXPECT_NEAR(icon.x, panel.x, 1e-3f);
    EXPECT_NEAR(amount.x, panel.x, 1e-3f);
    EXPECT_EQ(reward.counter->TextAmount->alignment, host::TextAlignment::MiddleCenter);
    EXPECT_GT(icon.y, amount.y);
}

}  // namespace
