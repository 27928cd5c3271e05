#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/SaveFile.h"

namespace {

struct FakeProgress : ProgressStore {
    int level = 0, wave = 0;
    host::JsonValue Capture() const override { return {{"level", level}, {"wave", wave}}; }
    bool Restore(const host::JsonValue& j, std::string& error) override {
        if (!j.is_object() || !j.contains("level") || !j["level"].is_number_integer()) {
            error = "level missing";
            return false;
        }
        level = j["level"].get<int>();
        wave = j.value("wave", 0);
        return true;
    }
};

struct SaveFileTest : ::testing::Test {
    // Tests run in parallel processes: each gets a folder of its own.
    std::string dir = ::testing::TempDir() + "gk_save_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string path = dir + "/progress.json";
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void WriteRaw(const std::string& text) { std::ofstream(path) << text; }
};

}  // namespace

TEST_F(SaveFileTest, ProgressSurvivesARestartAndIsWrittenOnlyWhenItMoves) {
    FakeProgress p;
    SaveFile save(path);
    std::string message;
    EXPECT_EQ(save.Load(p, message), SaveFile::LoadResult::Fresh);
    EXPECT_TRUE(save.WriteIfChanged(p));
    EXPECT_FALSE(save.WriteIfChanged(p));
    p.level = 2;
    p.wave = 3;
    EXPECT_TRUE(save.WriteIfChanged(p));

    FakeProgress next;
    SaveFile again(path);
    EXPECT_EQ(again.Load(next, message), SaveFile::LoadResult::Restored);
    EXPECT_EQ(message, "");
    EXPECT_EQ(next.level, 2);
    EXPECT_EQ(next.wave, 3);
    EXPECT_FALSE(again.WriteIfChanged(next));
}

TEST_F(SaveFileTest, ADamagedFileIsReportedKeptAsideAndReplaced) {
    const std::string bad[] = {"{\"version\":1,\"progress\":", "[]", R"({"version":9,"progress":{"level":1}})",
                               R"({"version":1,"progress":{"wave":"x"}})"};
    for (const auto& text : bad) {
        WriteRaw(text);
        FakeProgress p;
        SaveFile save(path);
        std::string message;
        EXPECT_EQ(save.Load(p, message), SaveFile::LoadResult::Replaced) << text;
        EXPECT_NE(message.find("is damaged"), std::string::npos);
        EXPECT_EQ(message.find('\n'), std::string::npos);
        std::ifstream kept(path + ".damaged");
        std::string keptText((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(keptText, text);
        FakeProgress fresh;
        EXPECT_EQ(SaveFile(path).Load(fresh, message), SaveFile::LoadResult::Restored);
    }
}

#include "app/ProfileProgress.h"

TEST_F(SaveFileTest, TheProfileKeepsItsLevelAndWaveAcrossRunsAndRefusesNonsense) {
    PlayerProfile profile;
    profile.WeaponProfiles.push_back({WeaponType::Colt, 1, 30});
    ProfileProgress progress([&] { return &profile; });
    SaveFile save(path);
    std::string message;
    save.Load(progress, message);
    profile.NextWave(1);  // past a one-wave level: level 1, wave 0
    profile.NextWave(3);
    ASSERT_TRUE(save.WriteIfChanged(progress));

    PlayerProfile later;
    later.WeaponProfiles.push_back({WeaponType::Colt, 1, 45});  // a new build's designer value
    ProfileProgress again([&] { return &later; });
    EXPECT_EQ(SaveFile(path).Load(again, message), SaveFile::LoadResult::Restored);
    EXPECT_EQ(later.Level, 1);
    EXPECT_EQ(later.Wave, 1);
    EXPECT_EQ(later.WeaponProfiles[0].Power, 45);

    for (const char* bad : {R"({"Level":"2","Wave":0})", R"({"Level":-1,"Wave":0})", R"({"Wave":0})"}) {
        std::string error;
        EXPECT_FALSE(again.Restore(host::JsonValue::parse(bad), error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}
