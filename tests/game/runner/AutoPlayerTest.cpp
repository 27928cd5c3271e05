// The runner's auto player, and the weapons as a script plays them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/runner/HeadlessRunner.h"
#include "host/Json.h"

namespace {

std::vector<host::JsonValue> Timeline(const std::vector<std::string>& args, std::string* log = nullptr) {
    std::ostringstream out, err;
    EXPECT_EQ(HeadlessRunner::Main(args, out, err), 0) << err.str();
    if (log) *log = err.str();
    std::vector<host::JsonValue> events;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        if (auto j = host::Json::Parse(line)) events.push_back(*j);
    return events;
}

std::vector<std::string> Named(const std::vector<host::JsonValue>& events, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e["event"] == name) out.push_back(e.dump());
    return out;
}

}  // namespace

TEST(AutoPlayerTest, PlaysFromTheHomeScreenAndWinsTheFirstWavesOfTheAuthoredData) {
    std::string log;
    const auto events = Timeline({"--headless", "--autoplay", "--seconds", "40", "--seed", "3", "--events", "-"}, &log);
    std::vector<std::string> outcomes;
    for (const auto& e : events)
        if (e["event"] == "wave_won" || e["event"] == "wave_lost") outcomes.push_back(e["event"]);
    ASSERT_GE(outcomes.size(), 3u) << log;
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(outcomes[i], "wave_won") << "wave " << i + 1;
    EXPECT_FALSE(Named(events, "weapon_equipped").empty());
    EXPECT_FALSE(Named(events, "shot").empty());
    EXPECT_NE(log.find("the auto player won"), std::string::npos);
}

TEST(AutoPlayerTest, AScriptTakesUpAWeaponByItsButtonAndItsShotsReachTheTimeline) {
    const auto script = std::filesystem::temp_directory_path() / "gk_weapon_buttons.txt";
    std::ofstream(script) << "at 0.5 button play\n"
                             "at 1 button pistol\n"
                             "at 1.5 press-world 10 6\n"  // open ground: every shot misses
                             "at 2.6 release\n";
    const auto events = Timeline({"--headless", "--seconds", "4", "--script", script.string(), "--events", "-"});
    std::vector<std::string> equipped;
    for (const auto& e : events)
        if (e["event"] == "weapon_equipped") equipped.push_back(e["weapon"]);
    // The home screen's tap fills the weapon bar twice (through play starting, then once more), and
    // each fill takes up the knife.
    EXPECT_EQ(equipped, (std::vector<std::string>{"Army_Knife", "Army_Knife", "Colt"}));
    const auto shots = Named(events, "shot");
    ASSERT_GE(shots.size(), 2u);  // at the press, then one per interval while held
    for (const auto& e : events)
        if (e["event"] == "shot") {
            EXPECT_EQ(e["weapon"], "Colt");
            EXPECT_EQ(e["hit"], false);
        }
    // Each button's power is written once when the bar is filled; misses change none of it.
    std::vector<std::string> powers;
    for (const auto& e : events)
        if (e["event"] == "power") powers.push_back(e["weapon"].get<std::string>() + "=" + std::to_string(e["power"].get<int>()));
    EXPECT_EQ(powers, (std::vector<std::string>{"Army_Knife=1", "Colt=30", "M134=120", "Mini_Flamegun=60"}));
}
