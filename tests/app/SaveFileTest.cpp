#include <gtest/gtest.h>
#include <unistd.h>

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
    // One folder per test: CTest runs the cases of this file as parallel processes.
    std::string dir = ::testing::TempDir() + "gk_save_test_" + std::to_string(getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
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
                               R"({"version":1,"progress":{"wave":"x"}})", R"({"version":"1","progress":{"level":1}})",
                               R"({"progress":{"level":1}})"};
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

TEST(ProfileProgressTest, TheGuideFlagIsSavedAndASaveWithoutItHasNotSeenTheGuide) {
    PlayerProfile profile;
    ProfileProgress progress([&profile] { return &profile; });
    profile.Level = 2;
    profile.GuideSeen = true;
    const host::JsonValue saved = progress.Capture();
    PlayerProfile back;
    ProfileProgress restore([&back] { return &back; });
    std::string error;
    ASSERT_TRUE(restore.Restore(saved, error)) << error;
    EXPECT_EQ(back.Level, 2);
    EXPECT_TRUE(back.GuideSeen);

    back.GuideSeen = true;
    ASSERT_TRUE(restore.Restore({{"Level", 1}, {"Wave", 0}}, error)) << error;  // a save from before the guide
    EXPECT_FALSE(back.GuideSeen);
    EXPECT_FALSE(restore.Restore({{"Level", 1}, {"Wave", 0}, {"GuideSeen", "yes"}}, error));
    EXPECT_EQ(error, "'GuideSeen' is not true or false");
}
