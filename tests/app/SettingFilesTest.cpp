// render.json and sounds.json are setting files: one that fails its check is thrown away whole, with
// an error naming the file and the field, and the game goes on with the built-in look or silent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/RenderData.h"
#include "app/SoundPlayer.h"
#include "host/Json.h"
#include "host/Log.h"

namespace {

// One way to spoil a shipped file, with the complaint it must cause. Every edit works on a fresh
// copy, so a case shows the effect of one bad value.
struct Edit {
    const char* name;
    // A plain function pointer, so the lambdas in the tables cannot capture anything.
    void (*edit)(host::JsonValue&);
    const char* says;  // an error line holds the file's path then this
};

// Only builds a path and creates nothing. The process id keeps test processes running side by side
// from sharing a file, and `name` keeps the two tests apart.
std::string Scratch(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("gk_settings_") + name + std::to_string(::getpid()))).string();
}

std::string Lines(const host::LogCapture& log) {
    std::string s;
    for (const auto& l : log.Lines()) s += l.text + "\n";
    return s;
}

// Only lines logged as errors count; the same words in a warning or a plain note would not satisfy
// the test.
bool Says(const host::LogCapture& log, const std::string& text) {
    for (const auto& l : log.Lines())
        if (l.level == host::LogLevel::Error && l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(SettingFilesTest, ARefusedRenderFileLeavesTheBuiltInLookWhole) {
    const Edit edits[] = {
        {"NegativeSegments", [](host::JsonValue& j) { j["shapes"]["segments"] = -5; },
         ": shapes.segments: expected a whole number from 6 to 128, found -5"},
        {"HugeSegments", [](host::JsonValue& j) { j["shapes"]["segments"] = 100000; },
         ": shapes.segments: expected a whole number from 6 to 128, found 100000"},
        {"TextForNumber", [](host::JsonValue& j) { j["fog"]["start"] = "near"; }, ": fog.start: expected a number"},
        {"BadBoolean", [](host::JsonValue& j) { j["sky"]["use_camera_background"] = "yes"; }, ": sky.use_camera_background"},
    };
    const auto shipped = host::Json::ReadFile(GK_DATA_DIR "/render.json");
    ASSERT_TRUE(shipped);
    const std::string path = Scratch("render");
    for (const Edit& e : edits) {
        // A new copy for each case; otherwise the bad values would pile up and the first one would
        // hide the rest.
        host::JsonValue j = *shipped;
        // A good value ahead of the bad one must not slip through either.
        j["fog"]["end"] = 999.0;
        // Applied after fog.end is set to 999, so the file holds a valid change next to the bad
        // one.
        e.edit(j);
        ASSERT_TRUE(host::Json::WriteFile(path, j));
        RenderData look;
        const RenderData builtIn;
        std::string error;
        EXPECT_FALSE(LoadRenderData(path, look, error)) << e.name;
        EXPECT_NE(error.find(path + e.says), std::string::npos) << e.name << ": " << error;
        // Still the built-in distance and not 999: values are not taken over one by one while the
        // file is being checked.
        EXPECT_EQ(look.fogEnd, builtIn.fogEnd) << e.name;
        EXPECT_EQ(look.segments, builtIn.segments) << e.name;
    }
    std::filesystem::remove(path);
    RenderData look;
    std::string error;
    // The same file without an edit passes, so the refusals above come from the edits and not from
    // the shipped data.
    EXPECT_TRUE(LoadRenderData(GK_DATA_DIR "/render.json", look, error)) << error;
    EXPECT_EQ(look.fogEnd, 140.0f);
    EXPECT_TRUE(look.ui.is_object());
}

TEST(SettingFilesTest, ARefusedSoundFileIsNamedAndLeavesNoSound) {
    const Edit edits[] = {
        {"ZeroVoices", [](host::JsonValue& j) { j["max_voices"] = 0; }, ": max_voices: expected a whole number from 1 to 256, found 0"},
        {"NegativeRate", [](host::JsonValue& j) { j["sample_rate"] = -44100; }, ": sample_rate: expected a whole number from 8000"},
        {"TextForNumber", [](host::JsonValue& j) { j["master_volume"] = "loud"; }, ": master_volume: expected a number from 0 to 1"},
        {"TextLayerField", [](host::JsonValue& j) { j["sounds"]["hit"]["layers"][0]["f0"] = "high"; },
         ": sounds.hit.layers[0].f0: expected a number from 1 to 96000"},
        {"HourLongSound", [](host::JsonValue& j) { j["sounds"]["hit"]["layers"][0]["duration"] = 3600; },
         ": sounds.hit.layers[0].duration: expected a number from 0.0001 to 10"},
        {"AllTooLong",
         [](host::JsonValue& j) {
             // Twenty sounds of 10 seconds each. A layer of 10 is just within the limit for a
             // single duration, so it is the sum, at least 200 seconds, that gets the file
             // refused.
             for (int i = 0; i < 20; ++i)
                 j["sounds"]["long" + std::to_string(i)] = host::JsonValue::parse(R"({"layers": [{"duration": 10}]})");
         },
         ": sounds: the layers add up to"},
    };
    const auto shipped = host::Json::ReadFile(GK_DATA_DIR "/sounds.json");
    ASSERT_TRUE(shipped);
    const std::string path = Scratch("sounds");
    for (const Edit& e : edits) {
        host::JsonValue j = *shipped;
        e.edit(j);
        ASSERT_TRUE(host::Json::WriteFile(path, j));
        // Created anew for each case, so an error logged for an earlier edit cannot satisfy this
        // one.
        host::LogCapture log;
        SoundPlayer player;
        EXPECT_FALSE(player.Load(path)) << e.name;
        EXPECT_TRUE(Says(log, path + e.says)) << e.name << "\n" << Lines(log);
        EXPECT_TRUE(Says(log, path + " is not used; the game plays without sound") || Says(log, "plays without sound"))
            << e.name;
        // The whole file is dropped: with only max_voices spoiled, the recipe for "hit" is as good
        // as in the shipped file and still does not play.
        EXPECT_FALSE(player.Play("hit")) << e.name;
    }
    std::filesystem::remove(path);
}
