/*
 * Turns the designer values of a JSON file into a coin counter, an attractor and an optional text
 * line on a win panel, and replays the reward when the component is activated. Load checks the
 * file against Schema and from_json fills a CoinRewardData, which BuildCoinReward uses to create
 * and wire the objects inside one batch. OnActivate then sets the counter's start and end amounts
 * and starts Burst, which waits, raises the captions and spawns the coins. The attractor's done
 * callback sets the counter going, so the amounts must be in place before the burst starts.
 */
#include "ui/CoinReward.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "game/flow/GameController.h"
#include "game/flow/GameManager.h"
#include "host/Host.h"
#include "host/Image.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/TextLabel.h"
#include "host/UIRect.h"
#include "ui/CurrencyManager.h"
#include "ui/ParticleAttractor.h"

namespace {

// Leaves out untouched when the field is absent, so the struct's initial values serve as defaults.
// A failed conversion is rethrown with the field's name in front, which callers further up extend
// with a step index or the file path.
template <class T>
void Read(const host::JsonValue& j, const char* field, T& out) {
    if (!j.contains(field)) return;
    try {
        out = j.at(field).get<T>();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string(field) + ": " + e.what());
    }
}

// An absent field leaves the list empty and so fails the count check as well; ReadVec2 and
// ReadColor therefore test for the field first. Three numbers for LabelSize give "LabelSize:
// expected 2 numbers".
std::vector<float> ReadNumbers(const host::JsonValue& j, const char* field, size_t count) {
    std::vector<float> v;
    Read(j, field, v);
    if (v.size() != count) throw std::runtime_error(std::string(field) + ": expected " + std::to_string(count) + " numbers");
    return v;
}

void ReadVec2(const host::JsonValue& j, const char* field, host::Vec2& out) {
    if (!j.contains(field)) return;
    const auto v = ReadNumbers(j, field, 2);
    out = {v[0], v[1]};
}

void ReadColor(const host::JsonValue& j, const char* field, host::Color& out) {
    if (!j.contains(field)) return;
    const auto v = ReadNumbers(j, field, 4);
    out = {v[0], v[1], v[2], v[3]};
}

host::UIRect& Element(host::Host& h, host::SceneObject& parent, const char* name, const host::Vec2& at,
                      const host::Vec2& size) {
    host::SceneObject& o = h.CreateObject(name, &parent.GetTransform());
    host::UIRect& r = o.Add<host::UIRect>();
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(at);
    return r;
}

}  // namespace

void from_json(const host::JsonValue& j, CoinRewardData& v) {
    Read(j, "StartCoins", v.StartCoins);
    Read(j, "CoinsPerWin", v.CoinsPerWin);
    Read(j, "Delay", v.Delay);
    Read(j, "Sprite", v.Sprite);
    ReadVec2(j, "CounterPosition", v.CounterPosition);
    Read(j, "IconSize", v.IconSize);
    ReadVec2(j, "LabelSize", v.LabelSize);
    Read(j, "FontSize", v.FontSize);
    ReadColor(j, "TextColor", v.TextColor);
    if (j.contains("Layout")) {
        std::string layout;
        Read(j, "Layout", layout);
        if (layout != "Row" && layout != "Column") throw std::runtime_error("Layout: expected \"Row\" or \"Column\"");
        v.Column = layout == "Column";
    }
    ReadVec2(j, "SourcePosition", v.SourcePosition);
    Read(j, "SpawnAmount", v.SpawnAmount);
    Read(j, "SpawnMode", v.SpawnMode);
    Read(j, "SpawnRange", v.SpawnRange);
    Read(j, "Scale", v.Scale);
    Read(j, "Alpha", v.Alpha);
    Read(j, "DurationRandomRange", v.DurationRandomRange);
    Read(j, "EarnedText", v.EarnedText);
    ReadVec2(j, "EarnedPosition", v.EarnedPosition);
    Read(j, "EarnedFontSize", v.EarnedFontSize);
    if (j.contains("Scenario")) {
        const host::JsonValue& list = j.at("Scenario");
        if (!list.is_array()) throw std::runtime_error("Scenario: expected a list of steps");
        v.Scenario.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            try {
                v.Scenario.push_back(list[i].get<ScenarioAction>());
            } catch (const std::exception& e) {
                throw std::runtime_error("Scenario[" + std::to_string(i) + "]." + e.what());
            }
        }
    }
    // These limits hold for a direct conversion too, which does not pass through Schema.
    // BuildCoinReward casts SpawnMode straight to an enum, so another value must not get that far.
    if (v.SpawnMode != 0 && v.SpawnMode != 1) throw std::runtime_error("SpawnMode: expected 0 or 1");
    if (v.CoinsPerWin < 0 || v.SpawnAmount < 0) throw std::runtime_error("CoinsPerWin and SpawnAmount: not below 0");
}

// The keys here mirror the ones from_json reads, so the two lists have to change together.
const host::Schema& CoinRewardData::Schema() {
    using S = host::Schema;
    const S positive = S::Number(0);
    static const S schema = S::Object({
        S::Optional("StartCoins", S::Int(0)),
        S::Optional("Layout", S::Text({"Row", "Column"})),
        S::Optional("CoinsPerWin", S::Int(0, 1000000)),
        S::Optional("Delay", positive),
        S::Optional("Sprite", S::Text()),
        S::Optional("CounterPosition", S::Vec2()),
        S::Optional("IconSize", positive),
        S::Optional("LabelSize", S::Vec2()),
        S::Optional("FontSize", S::Int(1, 1000)),
        S::Optional("TextColor", S::Rgba()),
        S::Optional("SourcePosition", S::Vec2()),
        // Every coin is a flying object of its own.
        S::Optional("SpawnAmount", S::Int(0, 1000)),
        S::Optional("SpawnMode", S::Int(0, 1)),
        S::Optional("SpawnRange", positive),
        S::Optional("Scale", positive),
        S::Optional("Alpha", S::Number(0, 1)),
        S::Optional("DurationRandomRange", positive),
        S::Optional("Scenario", S::List(ScenarioActionSchema(), 0, 64)),
        S::Optional("EarnedText", S::Text()),
        S::Optional("EarnedPosition", S::Vec2()),
        S::Optional("EarnedFontSize", S::Int(1, 1000)),
    });
    return schema;
}

std::optional<CoinRewardData> CoinRewardData::Load(const std::string& dataDir, std::string* error) {
    const std::string path = dataDir + "/" + FileName;
    auto json = host::ReadCheckedJson(path, Schema(), error);
    if (!json) return std::nullopt;
    try {
        return json->get<CoinRewardData>();
    } catch (const std::exception& e) {
        if (error) *error = path + ": " + e.what();
        return std::nullopt;
    }
}

void CoinReward::VisitReferences(host::ReferenceVisitor& v) {
    v(attractor);
    v(counter);
    v(keepOnTop);
    v(earned);
}

void CoinReward::OnActivate() {
    const GameController* game = GameController::Instance().Get();
    const GameManager* data = GameManager::Instance().Get();
    if (CurrencyManager* c = counter.Get()) {
        if (game && data) {
            // The purse already holds the win: count up to it from where it stood. The counter
            // steps by ten and stops at the first step at or above its end, so it starts a whole
            // number of steps below the purse (up to 9 coins early) to end on the purse itself.
            const int32_t purse = data->PlayerProfile.Coins;
            // Rounds the win up to whole steps: with a purse of 137 and a win of 25, steps is (25
            // + 9) / 10 = 3 and the count runs 107, 117, 127, 137. A negative win counts as 0.
            const int64_t steps = (static_cast<int64_t>(std::max(game->lastWinCoins, 0)) + 9) / 10;
            c->FinalAmount = purse;
            c->BaseAmount = static_cast<int32_t>(std::max<int64_t>(0, purse - steps * 10));
            // OnStart is called by hand so that the label shows the new start amount at once, in
            // place of the total left from the last showing.
            c->OnStart();
        } else {
            // Summed in 64 bits and capped, so repeated showings stop at the largest 32-bit amount
            // rather than wrapping. BaseAmount stays where the last count left it, so the next
            // count goes on from there.
            const int64_t total = static_cast<int64_t>(c->FinalAmount) + CoinsPerWin;
            c->FinalAmount = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
        }
    } else {
        host::Log::Error("CoinReward on " + Name() + " has no coin counter");
    }
    if (host::TextLabel* line = earned.Get(); line && game) {
        std::string text = earnedText;
        const auto fill = [&text](std::string_view key, int32_t value) {
            // The search restarts from the front after each replacement; it ends because the
            // digits put in can never contain the key.
            for (auto at = text.find(key); at != std::string::npos; at = text.find(key))
                text.replace(at, key.size(), std::to_string(value));
        };
        fill("{coins}", game->lastWinCoins);
        // lastWinGate is taken as a fraction: 0.756 becomes 75.6 and is shown as 76.
        fill("{gate}", static_cast<int32_t>(std::lround(100.0f * game->lastWinGate)));
        line->text = text;
        line->SetAllDirty();
    }
    StartRoutine(Burst());
}

host::Routine CoinReward::Burst() {
    // The panel's own show animation and the attractor's first start come first.
    co_await host::WaitForSeconds{Delay};
    // The coins' images are made under the panel once the attractor wakes, after the captions.
    for (const auto& t : keepOnTop)
        if (host::Transform* top = t.Get()) top->SetAsLastSibling();
    ParticleAttractor* a = attractor.Get();
    if (!a) {
        host::Log::Error("CoinReward on " + Name() + " has no coin attractor");
        co_return;
    }
    // The callback holds its own copy of the counter reference and looks it up when it runs, so it
    // does nothing if the counter has gone by then. It is set before the spawn so that the first
    // coin already finds it.
    a->SetOnParticleDoneEvent([c = counter] {
         if (CurrencyManager* m = c.Get()) m->OnFirstCoinCounted();
     })
        .SetAttractorSetupState(true)
        .InvokeSafeSpawn();
}

CoinReward& BuildCoinReward(host::SceneObject& winPanel, const CoinRewardData& data) {
    host::Host& h = winPanel.GetHost();
    h.BeginBatch();  // the attractor wakes with its values set
    // Collected before any element is added, so the list holds the panel's own direct children
    // with a label and not the CoinsEarned line created below.
    std::vector<host::Ref<host::Transform>> captions;
    for (host::Transform* child : winPanel.GetTransform().Children())
        if (child->Owner().Get<host::TextLabel>()) captions.emplace_back(child);

    // The box encloses icon and label side by side or stacked. With the default sizes a row is 52
    // + 200 = 252 wide and 60 high, a column 200 wide and 52 + 60 = 112 high.
    const host::Vec2 counterSize =
        data.Column ? host::Vec2(std::max(data.IconSize, data.LabelSize.x), data.IconSize + data.LabelSize.y)
                    : host::Vec2(data.IconSize + data.LabelSize.x, std::max(data.IconSize, data.LabelSize.y));
    host::UIRect& counterRect = Element(h, winPanel, "CoinCounter", data.CounterPosition, counterSize);
    // Offsets from the box's centre push the two parts to opposite edges so that they touch
    // without overlapping. In the default row the icon sits at (52 - 252) / 2 = -100 and the label
    // at (252 - 200) / 2 = 26, meeting at -74; in a column the icon is at y = 30 and the label at
    // y = -26.
    const host::Vec2 iconAt = data.Column ? host::Vec2(0.0f, (counterSize.y - data.IconSize) * 0.5f)
                                          : host::Vec2((data.IconSize - counterSize.x) * 0.5f, 0.0f);
    const host::Vec2 labelAt = data.Column ? host::Vec2(0.0f, (data.LabelSize.y - counterSize.y) * 0.5f)
                                           : host::Vec2((counterSize.x - data.LabelSize.x) * 0.5f, 0.0f);
    host::UIRect& iconRect = Element(h, counterRect.Owner(), "CoinIcon", iconAt, host::Vec2(data.IconSize));
    host::Image& icon = iconRect.Owner().Add<host::Image>();
    icon.sprite = data.Sprite;
    icon.raycastTarget = false;
    host::UIRect& labelRect = Element(h, counterRect.Owner(), "CoinAmount", labelAt, data.LabelSize);
    host::TextLabel& label = labelRect.Owner().Add<host::TextLabel>();
    label.fontSize = data.FontSize;
    label.color = data.TextColor;
    label.alignment = data.Column ? host::TextAlignment::MiddleCenter : host::TextAlignment::MiddleLeft;
    CurrencyManager& counter = counterRect.Owner().Add<CurrencyManager>();
    counter.Coins = &iconRect.GetTransform();
    counter.TextAmount = &label;
    counter.BaseAmount = data.StartCoins;
    counter.FinalAmount = data.StartCoins;

    host::UIRect& source = Element(h, winPanel, "CoinSource", data.SourcePosition, host::Vec2(0.0f));
    host::UIRect& attractorRect = Element(h, winPanel, "CoinAttractor", data.SourcePosition, host::Vec2(0.0f));
    ParticleAttractor& attractor = attractorRect.Owner().Add<ParticleAttractor>();
    attractor.SpawnMode = static_cast<ParticleAttractor::ParticleSpawnMode>(data.SpawnMode);
    attractor.SpawnImage = data.Sprite;
    attractor.SpawnAmount = data.SpawnAmount;
    attractor.SpawnRange = data.SpawnRange;
    attractor.Scale = data.Scale;
    attractor.Alpha = data.Alpha;
    attractor.DurationRandomRange = data.DurationRandomRange;
    attractor.ScenarioList = data.Scenario;
    attractor.SourceTransform = &source.GetTransform();
    attractor.DestinationTransform = &iconRect.GetTransform();

    CoinReward& reward = winPanel.Add<CoinReward>();
    if (!data.EarnedText.empty()) {
        host::UIRect& line = Element(h, winPanel, "CoinsEarned", data.EarnedPosition,
                                     host::Vec2(std::max(data.LabelSize.x, 600.0f), data.EarnedFontSize * 1.4f));
        host::TextLabel& text = line.Owner().Add<host::TextLabel>();
        text.fontSize = data.EarnedFontSize;
        text.color = data.TextColor;
        text.alignment = host::TextAlignment::MiddleCenter;
        reward.earned = &text;
        reward.earnedText = data.EarnedText;
    }
    // These fields are filled before EndBatch as well, since OnActivate and Burst read them.
    reward.attractor = &attractor;
    reward.counter = &counter;
    reward.keepOnTop = std::move(captions);
    reward.CoinsPerWin = data.CoinsPerWin;
    reward.Delay = data.Delay;
    h.EndBatch();
    return reward;
}
