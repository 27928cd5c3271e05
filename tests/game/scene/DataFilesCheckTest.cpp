// Every data file the gameplay scene reads is checked whole before anything is built.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/combat/ScreenShake.h"
#include "game/flow/GameController.h"
#include "game/scene/GameplayScene.h"
#include "host/Host.h"
#include "host/Json.h"
#include "host/Log.h"
#include "ui/DamageNumbers.h"

namespace fs = std::filesystem;

namespace {

// A copy of a data folder that one test edits.
class DataCopy {
public:
    // The process id in the folder name keeps test processes that run at the same time apart. Two
    // copies alive in one process would still share the folder, and the second constructor would
    // wipe the first one's files, so a test holds one DataCopy at a time. Clearing the folder
    // first matters because copying onto files left by an aborted run would throw.
    explicit DataCopy(const fs::path& from) {
        dir_ = fs::temp_directory_path() / ("gk_datacheck_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::copy(from, dir_, fs::copy_options::recursive);
    }
    ~DataCopy() { fs::remove_all(dir_); }
    std::string Path() const { return dir_.string(); }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    // The result is dereferenced without a check, so the name must belong to a file that exists
    // and parses. The caller gets a value in memory; nothing changes on disk until Write.
    host::JsonValue Read(const std::string& name) const { return *host::Json::ReadFile(File(name)); }
    void Write(const std::string& name, const host::JsonValue& j) const { host::Json::WriteFile(File(name), j); }

private:
    fs::path dir_;
};

size_t Count(const host::LogCapture& log, host::LogLevel level) { return log.Count(level); }

// An error line that starts with the file's path and then says this.
bool Says(const host::LogCapture& log, const std::string& start) {
    // rfind with position 0 can match only at the very start, which makes this a prefix test: text
    // may follow the expected words, but nothing may stand before the path.
    for (const auto& l : log.Lines())
        if (l.level == host::LogLevel::Error && l.text.rfind(start, 0) == 0) return true;
    return false;
}

// Mostly used to explain a failed expectation. The feedback test also searches the result, and
// relies on the line break after each entry to prove that a phrase ends its line.
std::string Lines(const host::LogCapture& log) {
    std::string s;
    for (const auto& l : log.Lines()) s += std::string(host::ToString(l.level)) + " " + l.text + "\n";
    return s;
}

}  // namespace

TEST(DataFilesCheckTest, TheShippedFolderAndTodaysFormatLoadWithoutAWord) {
    // data_format_1 is the data folder as it was when the check came in: it must keep loading
    // whatever fields are added later.
    for (const std::string& dir : {std::string(GK_DATA_DIR), std::string(GK_TEST_DIR) + "/game/scene/data_format_1"}) {
        // A fresh capture and host for each folder, so the counts below belong to one load alone.
        host::LogCapture log;
        host::Host h;
        EXPECT_TRUE(LoadGameplayScene(h, dir)) << dir << "\n" << Lines(log);
        // LoadGameplayScene also returns true when it has only warned, for example about an
        // unknown key, so the return value is not enough and both levels must stay at zero.
        EXPECT_EQ(Count(log, host::LogLevel::Warning) + Count(log, host::LogLevel::Error), 0u) << dir << "\n" << Lines(log);
    }
}

TEST(DataFilesCheckTest, ABrokenFileRefusesTheStartNamingFilePathAndExpectation) {
    // The edit is a plain function pointer, so the lambdas in the table cannot capture anything.
    // The expected text is compared as a prefix and may stop early, as "Weapons[1].Parts: expected
    // a list" does before saying what was found.
    struct Case {
        const char* name;
        const char* file;
        void (*edit)(host::JsonValue&);
        const char* says;  // in one error line, after the file's name
    };
    const Case cases[] = {
        {"HugePool", "stage.json", [](host::JsonValue& j) { j["Pools"]["Monster"] = 10000000; },
         "Pools.Monster: expected a whole number up to 1000, found 10000000"},
        {"TextForNumber", "stage.json", [](host::JsonValue& j) { j["Gate"]["Position"][1] = "high"; },
         "Gate.Position[1]: expected a number, found \"high\""},
        {"TooManyLanes", "scene.json",
         [](host::JsonValue& j) {
             // The lanes are added to those already in scene.json. The expected total of 1006 is
             // 1001 plus the 5 shipped ones, so adding or removing a shipped lane changes the
             // number in the message.
             for (int i = 0; i < 1001; ++i) j["Lanes"].push_back({20.0, 0.0, i});
         },
         "Lanes: expected at most 1000 values, found 1006 values"},
        {"WeaponsBroken", "weapons.json", [](host::JsonValue& j) { j["Weapons"][1]["Parts"] = 3; },
         "Weapons[1].Parts: expected a list"},
        {"LookCount", "monsters_look.json", [](host::JsonValue& j) { j["Zombie"]["BurstCount"] = "many"; },
         "Zombie.BurstCount: expected a whole number from 0 to 1000"},
        {"ZeroFont", "ui.json", [](host::JsonValue& j) { j["WinTitle"]["FontSize"] = 0; },
         "WinTitle.FontSize: must be above 0"},
        {"CoinFlood", "coins.json", [](host::JsonValue& j) { j["SpawnAmount"] = 1000000000; },
         "SpawnAmount: expected a whole number from 0 to 1000"},
    };
    for (const Case& c : cases) {
        // Made anew in each pass and deleted at its end, so a case sees the shipped files with
        // just its own edit.
        DataCopy data(GK_DATA_DIR);
        host::JsonValue j = data.Read(c.file);
        c.edit(j);
        data.Write(c.file, j);
        host::LogCapture log;
        host::Host h;
        EXPECT_FALSE(LoadGameplayScene(h, data.Path())) << c.name;
        EXPECT_TRUE(Says(log, data.File(c.file) + ": " + c.says)) << c.name << "\n" << Lines(log);
        // The false result alone would not show that the host was left without a game, so the
        // controller is looked up as well.
        EXPECT_EQ(h.FindObjectOfType<GameController>(true), nullptr) << c.name;
    }
}

TEST(DataFilesCheckTest, AMisspeltKeyIsWarnedOnceAndTheGameStillStarts) {
    struct Case {
        const char* file;
        const char* key;
        const char* says;  // the whole warning, after the file's name
    };
    const Case cases[] = {
        {"stage.json", "TimeTakeDamge",
         "TimeTakeDamge: unknown key \"TimeTakeDamge\", ignored (did you mean \"TimeTakeDamage\"?)"},
        // The files the start checks and the builders then use: read once, so said once.
        {"weapons.json", "Knive", "Knive: unknown key \"Knive\", ignored (did you mean \"Knife\"?)"},
        {"ui.json", "WinTitel", "WinTitel: unknown key \"WinTitel\", ignored (did you mean \"WinTitle\"?)"},
        {"coins.json", "SpawnAmout", "SpawnAmout: unknown key \"SpawnAmout\", ignored (did you mean \"SpawnAmount\"?)"},
        {"feedback.json", "ShakeFrequncy",
         "ShakeFrequncy: unknown key \"ShakeFrequncy\", ignored (did you mean \"ShakeFrequency\"?)"},
    };
    for (const Case& c : cases) {
        DataCopy data(GK_DATA_DIR);
        host::JsonValue j = data.Read(c.file);
        // The misspelt key goes in beside what the file already holds. No real value is lost, so
        // the load can still succeed and the warning is the only effect under test.
        j[c.key] = 1;
        data.Write(c.file, j);
        host::LogCapture log;
        host::Host h;
        EXPECT_TRUE(LoadGameplayScene(h, data.Path())) << c.file << "\n" << Lines(log);
        size_t said = 0;
        // Lines of every level are counted, and each adds 0 or 1, so a warning that holds the key
        // several times still counts once. A second reader of the same file that repeated the
        // warning would bring the count to 2.
        for (const auto& l : log.Lines()) said += l.text.find(c.key) != std::string::npos;
        EXPECT_EQ(said, 1u) << c.file << "\n" << Lines(log);
        EXPECT_TRUE(log.Contains(host::LogLevel::Warning, data.File(c.file) + ": " + c.says)) << Lines(log);
    }
}

// feedback.json is a setting file: one that fails its check is thrown away whole in one error line
// naming the file and the field, and the game plays on without any of the feedback.
TEST(DataFilesCheckTest, ABrokenFeedbackFileIsLeftOutWholeInOneLine) {
    struct Case {
        const char* name;
        void (*edit)(host::JsonValue&);
        const char* says;  // after the file's name
    };
    // These limits are stated in the messages, so changing one in the check means changing its
    // text here. The last case replaces the whole document with a list; there is no field to name
    // then, and the expected text follows the file's path directly.
    const Case cases[] = {
        {"NumberFlood", [](host::JsonValue& j) { j["DamageNumbers"]["Count"] = 100000000; },
         "DamageNumbers.Count: expected a whole number from 0 to 256"},
        {"IconFlood", [](host::JsonValue& j) { j["BonusMarks"]["FlyAmount"] = 2147483647; },
         "BonusMarks.FlyAmount: expected a whole number from 0 to 100"},
        {"TextForNumber", [](host::JsonValue& j) { j["GateHit"]["Shake"] = "hard"; },
         "GateHit.Shake: expected a number"},
        {"NegativeTime", [](host::JsonValue& j) { j["GateFall"]["FlashSeconds"] = -1; },
         "GateFall.FlashSeconds: expected a number from 0 to 60"},
        {"LongFlight", [](host::JsonValue& j) {
             // A hundred entries exceed 64 however many the shipped list holds, so the expected
             // text needs no exact total.
             for (int i = 0; i < 100; ++i) j["BonusMarks"]["FlyScenario"].push_back({{"ActionID", 2}});
         },
         "BonusMarks.FlyScenario: expected at most 64 values"},
        {"NotAnObject", [](host::JsonValue& j) { j = host::JsonValue::array({1, 2}); }, "expected an object"},
    };
    for (const Case& c : cases) {
        DataCopy data(GK_DATA_DIR);
        host::JsonValue j = data.Read("feedback.json");
        c.edit(j);
        data.Write("feedback.json", j);
        host::LogCapture log;
        host::Host h;
        EXPECT_TRUE(LoadGameplayScene(h, data.Path())) << c.name << "\n" << Lines(log);
        // Exactly one error line: reporting the bad field and the dropped file separately would
        // fail here.
        EXPECT_EQ(Count(log, host::LogLevel::Error), 1u) << c.name << "\n" << Lines(log);
        EXPECT_TRUE(Says(log, data.File("feedback.json") + ": " + c.says)) << c.name << "\n" << Lines(log);
        // The closing line break ties this phrase to the end of a log line, after the field and
        // the expectation.
        EXPECT_NE(Lines(log).find("; the game plays without shakes, flashes, damage numbers and bonus icons\n"),
                  std::string::npos)
            << c.name;
        // The two feedback objects must be missing while the controller exists, which tells a game
        // without feedback from a game that was not built.
        EXPECT_EQ(h.FindObjectOfType<ScreenShake>(true), nullptr) << c.name;
        EXPECT_EQ(h.FindObjectOfType<DamageNumbers>(true), nullptr) << c.name;
        EXPECT_NE(h.FindObjectOfType<GameController>(true), nullptr) << c.name;
    }
}

TEST(DataFilesCheckTest, ADataFileThatIsAFolderOrHugeIsRefused) {
    // Two files are spoilt in the same copy and both errors are expected from one load, so the
    // first bad file must not stop the others from being checked.
    DataCopy data(GK_DATA_DIR);
    // The file has to go first, because a directory cannot be created where a file of that name
    // stands.
    fs::remove(data.File("stage.json"));
    fs::create_directory(data.File("stage.json"));
    {
        // The inner block closes the stream, so all bytes are on disk before the load reads the
        // file's size.
        std::ofstream big(data.File("ui.json"), std::ios::binary | std::ios::trunc);
        // 8 << 20 is 8388608, the largest size allowed, and the extra byte puts the file just past
        // it. Blanks are not valid JSON either, yet the size is what must be reported.
        big << std::string((8u << 20) + 1, ' ');
    }
    host::LogCapture log;
    host::Host h;
    EXPECT_FALSE(LoadGameplayScene(h, data.Path()));
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, data.File("stage.json") + ": is a folder, not a file")) << Lines(log);
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, data.File("ui.json") + ": is 8388609 bytes, more than the 8388608 bytes allowed"))
        << Lines(log);
}
