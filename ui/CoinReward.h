#pragma once
// The coins of a won wave, on the end screen's win panel: a coin counter and a burst of coins that
// fly from the panel's title to the counter. Each time the panel shows, the total grows by a win's
// coins and a burst starts shortly after; the counter counts up once the first coin lands.
// BuildCoinReward adds the whole piece to a win panel, with the designer values of data/coins.json:
//   { "StartCoins": n, "CoinsPerWin": n, "Delay": s, "Sprite": name, "CounterPosition": [x, y],
//     "IconSize": px, "LabelSize": [w, h], "FontSize": n, "TextColor": [r, g, b, a], "Layout": "Row" | "Column",
//     "SourcePosition": [x, y], "SpawnAmount": n, "SpawnMode": 0 | 1, "SpawnRange": px, "Scale": f,
//     "Alpha": f, "DurationRandomRange": f, "Scenario": [ ScenarioAction, ... ],
//     "EarnedText": "+{coins} ...{gate}%", "EarnedPosition": [x, y], "EarnedFontSize": n }
// In play the counter counts from the purse before the win to the purse after it and the earned
// line (none without EarnedText) says what the win paid and how much of the gate ("{gate}", in
// percent) was left; without a game to ask (a panel on its own) it adds CoinsPerWin to StartCoins.
// Positions are anchored positions from the panel's centre; the coins fly to the counter's icon. In a
// "Column" the icon sits over the amount, both centred, so the counter stays centred whatever the
// amount's width; a "Row" puts the amount right of the icon. The panel's own captions (its title)
// are kept over the flying coins.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/Behaviour.h"
#include "host/Json.h"
#include "host/JsonSchema.h"
#include "host/Math.h"
#include "host/Object.h"
#include "host/Routine.h"
#include "host/Transform.h"
#include "ui/ScenarioAction.h"

class CurrencyManager;
class ParticleAttractor;
namespace host {
class TextLabel;
}

struct CoinRewardData {
    static constexpr const char* FileName = "coins.json";
    static const host::Schema& Schema();

    int32_t StartCoins = 0;
    int32_t CoinsPerWin = 50;
    float Delay = 0.5f;
    std::string Sprite = "coin";
    host::Vec2 CounterPosition{0.0f};
    float IconSize = 52.0f;
    host::Vec2 LabelSize{200.0f, 60.0f};
    int32_t FontSize = 48;
    host::Color TextColor{};
    bool Column = false;
    host::Vec2 SourcePosition{0.0f};
    int32_t SpawnAmount = 10;
    int32_t SpawnMode = 0;
    float SpawnRange = 100.0f;
    float Scale = 1.0f;
    float Alpha = 1.0f;
    float DurationRandomRange = 0.0f;
    std::vector<ScenarioAction> Scenario;
    std::string EarnedText;
    host::Vec2 EarnedPosition{0.0f};
    int32_t EarnedFontSize = 30;

    // Reads dataDir/coins.json; empty with a message naming the file and field when it is wrong.
    static std::optional<CoinRewardData> Load(const std::string& dataDir, std::string* error = nullptr);
};

void from_json(const host::JsonValue& j, CoinRewardData& v);

class CoinReward : public host::Behaviour {
    HOST_COMPONENT(CoinReward)
public:
    host::Ref<ParticleAttractor> attractor;
    host::Ref<CurrencyManager> counter;
    // Drawn over the coins: moved to the end of the panel's children when a burst starts.
    std::vector<host::Ref<host::Transform>> keepOnTop;
    host::Ref<host::TextLabel> earned;
    std::string earnedText;
    int32_t CoinsPerWin = 50;
    float Delay = 0.5f;

    CoinReward() = default;
    CoinReward(const CoinReward&) = default;

    void OnActivate() override;
    void VisitReferences(host::ReferenceVisitor& v) override;

private:
    host::Routine Burst();
};

CoinReward& BuildCoinReward(host::SceneObject& winPanel, const CoinRewardData& data);
