/*
 * Models a person at the controls: it reads skill presets, turns what the player would aim at into
 * delayed and imprecise finger moves, and spends coins between waves. For PlayerHand, the caller
 * reports a sight with See and asks Act what the finger does, giving both the same clock, which
 * must not run backwards. See fills a queue of timed sights and Act takes from its front those old
 * enough to react to. The random draws come from the hand's own seed, so equal seeds and inputs
 * give equal play.
 */
#include "game/runner/PlayerModel.h"

#include <algorithm>

#include "game/flow/WeaponUpgrades.h"

#include <cmath>

#include "host/Json.h"

namespace {

// The reason starts with the bare field name because the caller puts the file and entry before it,
// as in "skills.json: Skills[2].SwipeSpeed is missing or not a number". Zero is accepted.
bool ReadField(const host::JsonValue& skill, const char* name, double& out, std::string& why) {
    auto it = skill.find(name);
    if (it == skill.end() || !it->is_number()) {
        why = std::string(name) + " is missing or not a number";
        return false;
    }
    out = it->get<double>();
    if (!std::isfinite(out) || out < 0) {
        why = std::string(name) + " must be a number from 0, got " + it->dump();
        return false;
    }
    return true;
}

}  // namespace

// All or nothing: one bad preset discards those already read, so an empty result means failure and
// error says where.
std::vector<PlayerModel> LoadPlayerModels(const std::string& path, std::string& error) {
    std::string why;
    auto json = host::Json::ReadFile(path, &why);
    if (!json) {
        error = path + ": " + why;
        return {};
    }
    auto skills = json->find("Skills");
    if (!json->is_object() || skills == json->end() || !skills->is_array() || skills->empty()) {
        error = path + ": Skills must be a list of skill presets";
        return {};
    }
    std::vector<PlayerModel> models;
    for (size_t i = 0; i < skills->size(); ++i) {
        const host::JsonValue& s = (*skills)[i];
        const std::string where = path + ": Skills[" + std::to_string(i) + "]";
        auto name = s.is_object() ? s.find("Name") : s.end();
        if (!s.is_object() || name == s.end() || !name->is_string() || name->get<std::string>().empty()) {
            error = where + ".Name is missing or empty";
            return {};
        }
        PlayerModel m;
        m.Name = name->get<std::string>();
        double aim = 0, swipe = 0, taps = 0;
        if (!ReadField(s, "ReactionDelay", m.ReactionDelay, why) || !ReadField(s, "AimErrorPixels", aim, why) ||
            !ReadField(s, "SwipeSpeed", swipe, why) || !ReadField(s, "WeaponChangeDelay", m.WeaponChangeDelay, why) ||
            !ReadField(s, "TapsPerSecond", taps, why)) {
            error = where + "." + why;
            return {};
        }
        m.AimErrorPixels = static_cast<float>(aim);
        m.SwipeSpeed = static_cast<float>(swipe);
        m.TapsPerSecond = static_cast<float>(taps);
        models.push_back(std::move(m));
    }
    return models;
}

uint64_t HandRandom::Next() {
    // splitmix64: well mixed even from neighbouring seeds, which is how the balance runs are seeded.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Takes the top 24 bits, as many as a float holds exactly. The largest result is (2^24 - 1) /
// 2^24, so rounding cannot lift it to 1.
float HandRandom::Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

PlayerHand::PlayerHand(const PlayerModel& model, uint64_t seed) : model_(model), random_(seed) {}

host::Vec2 PlayerHand::Offset() {
    // Anywhere in the disc of the aim error, evenly.
    const float r = model_.AimErrorPixels * std::sqrt(random_.Unit());
    const float a = 6.28318530718f * random_.Unit();
    return {r * std::cos(a), r * std::sin(a)};
}

void PlayerHand::See(double now, const Aim& aim) { seen_.emplace_back(now, aim); }

PlayerHand::Finger PlayerHand::Act(double now, bool down, host::Vec2 pointer) {
    // The first call has no earlier one to measure from and counts as no time passed.
    const double dt = lastAct_ < 0 ? 0.0 : now - lastAct_;
    lastAct_ = now;
    const double seenBy = now - model_.ReactionDelay + 1e-9;
    // Keep the latest sight old enough to act on, and what came after it.
    while (seen_.size() > 1 && seen_[1].first <= seenBy) seen_.pop_front();
    Finger f;
    if (seen_.empty() || seen_.front().first > seenBy) return f;
    const Aim& due = seen_.front().second;
    if (due.target < 0) {
        // Forgetting the target makes the hand draw a fresh offset even if the same one comes
        // back.
        aimed_ = -1;
        if (down) f.kind = Finger::Kind::Lift;
        return f;
    }
    if (due.target != aimed_) {
        aimed_ = due.target;
        // Drawn once for a target and then kept, so the finger holds a steady error instead of
        // trembling.
        offset_ = Offset();
        // A firearm moves to its next target by a new tap, not by sweeping its fire across the field.
        if (down && !due.drag) {
            f.kind = Finger::Kind::Lift;
            // The new target is already stored, so the next call with the finger up goes on to
            // press instead of lifting again.
            return f;
        }
    }
    const host::Vec2 goal = due.screen + offset_;
    if (!down) {
        // Measured from press to press: 4 taps a second need 0.25 s between them. Until that has
        // passed the finger stays up.
        const double gap = model_.TapsPerSecond > 0 ? 1.0 / model_.TapsPerSecond : 0.0;
        if (now - lastPress_ + 1e-9 < gap) return f;
        lastPress_ = now;
        f.kind = Finger::Kind::Press;
        f.at = goal;
        return f;
    }
    host::Vec2 to = goal - pointer;
    const float length = std::sqrt(to.x * to.x + to.y * to.y);
    // A speed of 600 pixels a second covers 10 pixels in a 1/60 s frame, so a goal 30 pixels away
    // takes three frames. Speed 0 makes the reach the whole distance.
    const float reach = model_.SwipeSpeed > 0 ? model_.SwipeSpeed * static_cast<float>(dt) : length;
    f.kind = Finger::Kind::Move;
    f.at = length <= reach || length <= 0 ? goal : pointer + to * (reach / length);
    return f;
}

int32_t BuyUpgradesByRule(PlayerProfile& profile, const UpgradeData& prices, const WeaponData& table,
                          const std::array<int32_t, 4>& kills) {
    std::array<size_t, 4> order{0, 1, 2, 3};
    // Stability settles ties in favour of the lower index: kills of {5, 9, 9, 0} give the order 1,
    // 2, 0, 3.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return kills[a] > kills[b]; });
    int32_t bought = 0;
    for (size_t w : order) {
        const auto weapon = static_cast<WeaponType>(w);
        UpgradeOffer offer = OfferUpgrade(profile, prices, table, weapon);
        // Other refusals, such as too few coins, do not move on to the next weapon: the loop below
        // then buys nothing and the break keeps the purse for this one.
        if (offer.Refusal == UpgradeRefusal::NoWeapon || offer.Refusal == UpgradeRefusal::TopLevel ||
            offer.Refusal == UpgradeRefusal::NotInTable)
            continue;
        while (BuyUpgrade(profile, prices, table, weapon).ForSale()) ++bought;
        break;
    }
    return bought;
}
