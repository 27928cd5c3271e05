/*
 * Runs SaveFile against real files in a temporary folder and checks what Load reports, what
 * WriteIfChanged writes and what is left on disk. A ProgressStore supplies the progress: SaveFile
 * captures it for a save, checks what it reads or is about to write, and restores it once
 * accepted. A live SaveFile that has loaded holds a lock on its path, so the tests play a restart
 * by ending one object's scope before another loads. Most cases use a small fake store; the last
 * ones use ProfileProgress over a PlayerProfile to cover the real fields and their ranges.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

#include "app/ProfileProgress.h"
#include "app/SaveFile.h"
#include "host/Log.h"

namespace fs = std::filesystem;

namespace {

// Smallest store that can still refuse a save: level must be a whole number no higher than 100,
// while wave is not checked. The tests use that limit to tell progress that may be saved (7) from
// progress that may not (101).
struct FakeProgress : ProgressStore {
    int level = 0, wave = 0;
    host::JsonValue Capture() const override { return {{"level", level}, {"wave", wave}}; }
    bool Check(const host::JsonValue& j, std::string& error) const override {
        if (!j.contains("level") || !j["level"].is_number_integer()) {
            error = "level missing";
            return false;
        }
        // Compared as 64 bits before anything narrows it: 4294967297 cut down to a 32-bit int
        // would be 1 and pass the limit.
        if (j["level"].get<int64_t>() > 100) {
            error = "level above 100";
            return false;
        }
        return true;
    }
    // Relies on Check having accepted j, since level is read here without a test. A save without a
    // wave is still valid and gives wave 0.
    void Restore(const host::JsonValue& j) override {
        level = j["level"].get<int>();
        wave = j.value("wave", 0);
    }
};

struct SaveFileTest : ::testing::Test {
    // One folder per test: CTest runs the cases of this file as parallel processes.
    // (A parameterised case's name holds a '/': one folder each, not one inside another.)
    std::string dir = ::testing::TempDir() + "gk_save_test_" + std::to_string(getpid()) + "_" + FolderName();
    // Static because it runs while the member dir is being initialised, before the rest of the
    // fixture exists. A parameterised name such as "Reports/Fifo" becomes "Reports_Fifo".
    static std::string FolderName() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }
    // Must stay declared after dir: members are initialised in the order of declaration, and this
    // one is built from dir.
    std::string path = dir + "/progress.json";
    // Clears first, because a run that died before TearDown may have left a folder under the same
    // process id and name. Removing a folder that does not exist is no error.
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Replaces the whole file, by default the one at path. The stream is a temporary, so it is
    // flushed and closed by the end of the statement and a Load on the next line sees all the
    // bytes.
    void WriteRaw(const std::string& text, const std::string& to = {}) {
        std::ofstream(to.empty() ? path : to, std::ios::binary | std::ios::trunc) << text;
    }
    // A file that is missing or cannot be opened reads as an empty string, so comparing the result
    // with a text that is not empty also proves that the file is there.
    static std::string ReadRaw(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Sorted because a directory iterator gives its entries in no set order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

const std::string kGood = R"({"version":1,"progress":{"level":4,"wave":2}})";

}  // namespace

TEST_F(SaveFileTest, ProgressSurvivesARestartAndIsWrittenOnlyWhenItMoves) {
    FakeProgress p;
    std::string message;
    {
        // The block ends the first run: its SaveFile must be gone before the next one loads, or
        // the second would be treated as another running copy and could not save.
        SaveFile save(path);
        EXPECT_EQ(save.Load(p, message), SaveFile::LoadResult::Fresh);
        EXPECT_EQ(message, "");
        EXPECT_TRUE(save.Saving());
        // The first call writes although level and wave are still 0, since a Fresh load counts
        // nothing as saved yet. The second finds the same values and returns false.
        EXPECT_TRUE(save.WriteIfChanged(p));
        EXPECT_FALSE(save.WriteIfChanged(p));
        p.level = 2;
        p.wave = 3;
        EXPECT_TRUE(save.WriteIfChanged(p));
    }
    FakeProgress next;
    SaveFile again(path);
    EXPECT_EQ(again.Load(next, message), SaveFile::LoadResult::Restored);
    EXPECT_EQ(message, "");
    EXPECT_EQ(next.level, 2);
    EXPECT_EQ(next.wave, 3);
    // What Load restored counts as already saved, so a game that starts and changes nothing does
    // not rewrite its file.
    EXPECT_FALSE(again.WriteIfChanged(next));
    // Only the save and its lock are left in the folder: no temporary files.
    EXPECT_EQ(Names(), (std::vector<std::string>{"progress.json", "progress.json.lock"}));
}

TEST_F(SaveFileTest, ADamagedFileIsReportedKeptAsideAndReplaced) {
    // Each text fails at a different step: cut-off JSON, a root that is no object, version 0, no
    // level, a version that is a string, no version, progress that is an array. The last is valid
    // JSON padded with kMaxBytes spaces, so only its length can condemn it.
    const std::string bad[] = {"{\"version\":1,\"progress\":", "[]", R"({"version":0,"progress":{"level":1}})",
                               R"({"version":1,"progress":{"wave":"x"}})", R"({"version":"1","progress":{"level":1}})",
                               R"({"progress":{"level":1}})", R"({"version":1,"progress":[1]})",
                               // Larger than any save: refused by its size, not parsed.
                               "{\"version\":1,\"progress\":{\"level\":1}}" + std::string(SaveFile::kMaxBytes, ' ')};
    for (const auto& text : bad) {
        // Starts each text in an empty folder, so that the .damaged file compared below can only
        // come from this pass.
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteRaw(text);
        FakeProgress p;
        std::string message;
        {
            SaveFile save(path);
            EXPECT_EQ(save.Load(p, message), SaveFile::LoadResult::Replaced) << text;
            EXPECT_TRUE(save.Saving());
        }
        EXPECT_NE(message.find(path + " is damaged"), std::string::npos) << message;
        EXPECT_NE(message.find("kept as " + path + ".damaged"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
        EXPECT_EQ(ReadRaw(path + ".damaged"), text);
        FakeProgress fresh;
        // Nothing called WriteIfChanged since the damage, so Restored here shows that the Replaced
        // load itself left a readable save at path.
        EXPECT_EQ(SaveFile(path).Load(fresh, message), SaveFile::LoadResult::Restored) << message;
    }
}

TEST_F(SaveFileTest, SeveralDamagedCopiesAreKeptNewestFirst) {
    // Each pass damages the save that the previous Load put in place. The SaveFile is a temporary
    // that dies with its statement, so its lock is free again for the next pass.
    for (int i = 1; i <= 7; ++i) {
        WriteRaw("damage " + std::to_string(i));
        FakeProgress p;
        std::string message;
        SaveFile(path).Load(p, message);
        EXPECT_NE(message.find("kept as " + path + ".damaged"), std::string::npos) << message;
        // The message speaks of a copy that made way only once there are more damaged files than
        // names for them, so never in the first kDamagedKept passes.
        EXPECT_EQ(message.find("made way") != std::string::npos, i > SaveFile::kDamagedKept) << message;
    }
    EXPECT_EQ(ReadRaw(path + ".damaged"), "damage 7");
    // The number in the name grows with age: .damaged holds 7, .damaged.2 holds 8 - 2 = 6,
    // .damaged.3 holds 5. The check for .damaged.6 below fits a kDamagedKept of at most 5, and the
    // seven passes must outnumber the limit; raise one and the others need another look.
    for (int n = 2; n <= SaveFile::kDamagedKept; ++n)
        EXPECT_EQ(ReadRaw(path + ".damaged." + std::to_string(n)), "damage " + std::to_string(8 - n));
    EXPECT_FALSE(fs::exists(path + ".damaged.6"));
}

TEST_F(SaveFileTest, ADamagedFileThatCannotBeKeptAsideIsLeftAndNothingIsSaved) {
    WriteRaw("not a save");
    // Every name for a damaged copy is taken by a folder that holds something: no rename can free one.
    for (int n = 1; n <= SaveFile::kDamagedKept; ++n)
        fs::create_directories(path + ".damaged" + (n == 1 ? "" : "." + std::to_string(n)) + "/x");
    FakeProgress p;
    std::string message;
    SaveFile save(path);
    EXPECT_EQ(save.Load(p, message), SaveFile::LoadResult::Refused);
    EXPECT_NE(message.find("is damaged ("), std::string::npos) << message;
    EXPECT_NE(message.find("cannot be kept aside ("), std::string::npos) << message;
    EXPECT_NE(message.find("this session plays without saving"), std::string::npos) << message;
    EXPECT_EQ(message.find("the old file is kept as"), std::string::npos) << message;
    EXPECT_FALSE(save.Saving());
    // Moves the progress first, so that the false below means saving is off and not that there was
    // nothing new to write.
    p.level = 9;
    EXPECT_FALSE(save.WriteIfChanged(p));
    EXPECT_EQ(ReadRaw(path), "not a save");
}

// Things in the save's place that are not a save this game can read: reported, never replaced.
struct Unreadable {
    // Also the last part of the test's name, so it may hold only letters, digits and underscores,
    // and no two cases may share it. The test compares it with "PermissionDenied", so renaming
    // that case means changing both places.
    const char* name;
    // Called with a path at which nothing exists yet, inside the test's own empty folder.
    std::function<void(const std::string& path)> make;
    const char* reason;
};
// GoogleTest finds this by its argument's type and prints the case's name in failures instead of
// the raw bytes of the struct.
void PrintTo(const Unreadable& c, std::ostream* os) { *os << c.name; }

// SaveFileTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SaveFileRefuses : public SaveFileTest, public testing::WithParamInterface<Unreadable> {};

TEST_P(SaveFileRefuses, ReportsInOneLineLeavesItAndPlaysWithoutSaving) {
    const Unreadable& c = GetParam();
    c.make(path);
    // lstat looks at the link itself. With stat, LinkLoop would fail outright and LinkToDevZero
    // would describe the device, which says nothing about whether the link was replaced.
    struct stat before {};
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    // Root can read a file of mode 0, so there would be nothing to refuse; asking access covers
    // that without testing for a particular user.
    if (std::string(c.name) == "PermissionDenied" && ::access(path.c_str(), R_OK) == 0)
        GTEST_SKIP() << "this user reads files whatever their permissions";
    // The error_code form keeps LinkLoop from throwing. Only regular files are read: a FIFO would
    // block and /dev/zero would never end. PermissionDenied gives an empty string as well, because
    // mode 0 stops this read too.
    std::error_code ec;
    const std::string content = fs::is_regular_file(path, ec) ? ReadRaw(path) : "";

    FakeProgress p;
    std::string message;
    SaveFile save(path);
    EXPECT_EQ(save.Load(p, message), SaveFile::LoadResult::Refused);
    EXPECT_NE(message.find("gatekeeper: the save file " + path), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_NE(message.find("it is left as it is and this session plays without saving"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_FALSE(save.Saving());
    p.level = 5;
    EXPECT_FALSE(save.WriteIfChanged(p));

    struct stat after {};
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    // A save written to a new file and renamed into place would have another inode, so an equal
    // inode and mode show that the very same entry is still there.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // Comes after the comparison of modes, since the chmod changes the mode. Cases without content
    // rest on the inode and mode alone.
    if (!content.empty()) {
        ::chmod(path.c_str(), 0644);
        EXPECT_EQ(ReadRaw(path), content);
    }
    EXPECT_FALSE(fs::exists(path + ".damaged"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileRefuses,
    testing::Values(
        Unreadable{"PermissionDenied",
                   [](const std::string& p) {
                       std::ofstream(p) << kGood;
                       ::chmod(p.c_str(), 0);
                   },
                   "cannot be read (Permission denied)"},
        Unreadable{"Folder", [](const std::string& p) { fs::create_directories(p + "/x"); }, "a folder, not a file"},
        // Opening a FIFO for reading waits for a writer: the reader must not.
        Unreadable{"Fifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "a FIFO, not a regular file"},
        Unreadable{"LinkToDevZero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
                   "a character device, not a regular file"},
        Unreadable{"LinkLoop", [](const std::string& p) { fs::create_symlink(p, p); },
                   "Too many levels of symbolic links"},
        Unreadable{"FromANewerBuild",
                   [](const std::string& p) { std::ofstream(p) << R"({"version":2,"progress":{"level":1}})"; },
                   "comes from a newer Gatekeeper (version 2, this build reads version 1)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, ASecondCopyOfTheGameReadsTheSaveButNeverWritesIt) {
    WriteRaw(kGood);
    FakeProgress first, second;
    std::string message;
    // Stays alive to the end of the test and so keeps the lock. Two objects in one process stand
    // for two running games, which means the lock must tell SaveFile objects apart and not just
    // processes.
    SaveFile owner(path);
    ASSERT_EQ(owner.Load(first, message), SaveFile::LoadResult::Restored);

    SaveFile other(path);
    EXPECT_EQ(other.Load(second, message), SaveFile::LoadResult::Restored);
    EXPECT_EQ(second.level, 4);
    EXPECT_EQ(message, "gatekeeper: another copy of Gatekeeper is using the save file " + path +
                           "; this session plays without saving");
    EXPECT_FALSE(other.Saving());
    // 50 differs from the loaded 4 and is within the limit of 100, so the refusal below can only
    // come from the lock.
    second.level = 50;
    EXPECT_FALSE(other.WriteIfChanged(second));

    // Nor does it touch a damaged save: the copy that holds the lock decides.
    WriteRaw("damaged");
    SaveFile third(path);
    EXPECT_EQ(third.Load(second, message), SaveFile::LoadResult::Refused);
    EXPECT_NE(message.find("another copy of Gatekeeper is using it"), std::string::npos) << message;
    EXPECT_EQ(ReadRaw(path), "damaged");
    EXPECT_FALSE(fs::exists(path + ".damaged"));
}

TEST_F(SaveFileTest, ReadersNeverSeeAPartialSaveWhileTwoCopiesRun) {
    WriteRaw(kGood);
    FakeProgress a, b;
    std::string message;
    // Held by pointer so that the lock can be given up before the final load, while the rest of
    // the test's objects live on.
    auto first = std::make_unique<SaveFile>(path);
    SaveFile second(path);
    ASSERT_EQ(first->Load(a, message), SaveFile::LoadResult::Restored);
    ASSERT_EQ(second.Load(b, message), SaveFile::LoadResult::Restored);
    std::atomic<bool> done{false};
    std::atomic<int> secondWrites{0};
    // Both copies save as fast as they can, each with progress of its own...
    std::thread writerA([&] {
        for (int i = 0; i < 200; ++i) {
            // The level stays within 0 to 99, so the check passes each time. The wave makes every
            // turn a change: i = 0 and i = 100 share level 0 but not the wave.
            a.level = i % 100;
            a.wave = i;
            first->WriteIfChanged(a);
        }
        // Set after the last write; both the other writer and the reading loop below stop on it.
        done = true;
    });
    std::thread writerB([&] {
        while (!done) {
            b.level = (b.level + 1) % 100;
            if (second.WriteIfChanged(b)) ++secondWrites;
        }
    });
    // ...while a third starts up again and again: every start finds a whole save.
    int reads = 0, bad = 0;
    while (!done) {
        FakeProgress r;
        std::string m;
        // The first object holds the lock all this time, so these loads only read. Each must
        // report Restored; a half-written file would come out as Refused.
        if (SaveFile(path).Load(r, m) != SaveFile::LoadResult::Restored) ++bad;
        ++reads;
    }
    writerA.join();
    writerB.join();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    EXPECT_EQ(secondWrites, 0);
    first.reset();
    FakeProgress last;
    EXPECT_EQ(SaveFile(path).Load(last, message), SaveFile::LoadResult::Restored);
    // The owner's last turn had i = 199, so its final write is the one on disk, untouched by the
    // second copy's progress.
    EXPECT_EQ(last.wave, 199);
}

TEST_F(SaveFileTest, ASaveThatIsALinkKeepsPointingWhereItPointed) {
    const std::string elsewhere = dir + "/elsewhere";
    fs::create_directories(elsewhere);
    const std::string real = elsewhere + "/real.json";
    fs::create_symlink("elsewhere/real.json", path);  // relative, as a user would make it
    FakeProgress p;
    std::string message;
    {
        SaveFile save(path);
        EXPECT_EQ(save.Load(p, message), SaveFile::LoadResult::Fresh);  // the link leads nowhere yet
        p.level = 3;
        EXPECT_TRUE(save.WriteIfChanged(p));
    }
    // Renaming a new file onto path itself would have put a plain file where the link was. The
    // save has to go to the link's target instead.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), "elsewhere/real.json");
    FakeProgress back;
    EXPECT_EQ(SaveFile(path).Load(back, message), SaveFile::LoadResult::Restored);
    EXPECT_EQ(back.level, 3);

    // Damage through the link is kept beside the file it points to; the link stays.
    WriteRaw("damaged", real);
    EXPECT_EQ(SaveFile(path).Load(back, message), SaveFile::LoadResult::Replaced);
    EXPECT_EQ(ReadRaw(real + ".damaged"), "damaged");
    EXPECT_EQ(fs::read_symlink(path), "elsewhere/real.json");
    EXPECT_EQ(SaveFile(path).Load(back, message), SaveFile::LoadResult::Restored);
}

TEST_F(SaveFileTest, ProgressTheReaderWouldRefuseIsNeverWritten) {
    FakeProgress p;
    std::string message;
    {
        SaveFile save(path);
        save.Load(p, message);
        p.level = 7;
        ASSERT_TRUE(save.WriteIfChanged(p));
        // Capture starts after the good write, so the single line expected below belongs to the
        // refused one.
        host::LogCapture log;
        // One above the highest level the check accepts. The file must still hold the 7 written
        // before.
        p.level = 101;
        EXPECT_FALSE(save.WriteIfChanged(p));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, "save: the progress to save fails the save's own check (level above 100); " +
                                           path + " is left as it was");
    }
    FakeProgress back;
    EXPECT_EQ(SaveFile(path).Load(back, message), SaveFile::LoadResult::Restored) << message;
    EXPECT_EQ(back.level, 7);
}

TEST_F(SaveFileTest, FieldsOfANewerBuildSurviveAnOlderOnesSave) {
    WriteRaw(R"({"version":1,"progress":{"level":4,"wave":2,"purse":{"coins":30},"guide_seen":true}})");
    FakeProgress p;
    std::string message;
    {
        SaveFile save(path);
        ASSERT_EQ(save.Load(p, message), SaveFile::LoadResult::Restored);
        // FakeProgress captures only level and wave, so purse and guide_seen can reach the new
        // file only if SaveFile carries over fields from the one it loaded. The level moves to
        // force that write.
        p.level = 5;
        ASSERT_TRUE(save.WriteIfChanged(p));
    }
    const auto j = host::Json::Parse(ReadRaw(path));
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["progress"]["level"], 5);
    EXPECT_EQ((*j)["progress"]["purse"]["coins"], 30);
    EXPECT_EQ((*j)["progress"]["guide_seen"], true);
}

TEST_F(SaveFileTest, TheProfilesCountersRoundTripUpToTheLargestInt) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    PlayerProfile profile;
    profile.Level = kMax;
    profile.Wave = kMax;
    ProfileProgress store([&] { return &profile; });
    std::string message;
    {
        SaveFile save(path);
        save.Load(store, message);
        ASSERT_TRUE(save.WriteIfChanged(store));
    }
    PlayerProfile back;
    ProfileProgress backStore([&] { return &back; });
    EXPECT_EQ(SaveFile(path).Load(backStore, message), SaveFile::LoadResult::Restored) << message;
    EXPECT_EQ(back.Level, kMax);
    EXPECT_EQ(back.Wave, kMax);

    // One past the largest int, one below zero, and the largest unsigned 64-bit number, which
    // would turn into -1 if it were read as signed.
    for (const char* text : {R"({"version":1,"progress":{"Level":2147483648,"Wave":0}})",
                             R"({"version":1,"progress":{"Level":-1,"Wave":0}})",
                             R"({"version":1,"progress":{"Level":1,"Wave":18446744073709551615}})"}) {
        WriteRaw(text);
        EXPECT_EQ(SaveFile(path).Load(backStore, message), SaveFile::LoadResult::Replaced) << text;
        EXPECT_NE(message.find("outside 0 to 2147483647"), std::string::npos) << message;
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
    ASSERT_TRUE(restore.Check(saved, error)) << error;
    restore.Restore(saved);
    EXPECT_EQ(back.Level, 2);
    EXPECT_TRUE(back.GuideSeen);

    // Set beforehand so that the false below proves that Restore clears the flag when the field is
    // missing, rather than leaving it alone.
    back.GuideSeen = true;
    const host::JsonValue old = {{"Level", 1}, {"Wave", 0}};  // a save from before the guide
    ASSERT_TRUE(restore.Check(old, error)) << error;
    restore.Restore(old);
    EXPECT_FALSE(back.GuideSeen);
    EXPECT_FALSE(restore.Check({{"Level", 1}, {"Wave", 0}, {"GuideSeen", "yes"}}, error));
    EXPECT_EQ(error, "'GuideSeen' is not true or false");
}

TEST_F(SaveFileTest, ThePurseAndTheWeaponLevelsAreSavedAndAnOldSaveLoadsWithAnEmptyPurse) {
    // Gives every profile the same weapons in the same order, as the checks go by position: index
    // 1 is the Colt and index 2 the M134.
    const auto fresh = [] {
        PlayerProfile p;
        p.WeaponProfiles = {{WeaponType::Army_Knife, 1, 1}, {WeaponType::Colt, 1, 30}, {WeaponType::M134, 1, 120},
                            {WeaponType::Mini_Flamegun, 1, 60}};
        return p;
    };
    PlayerProfile profile = fresh();
    ProfileProgress store([&] { return &profile; });
    std::string message;
    {
        SaveFile save(path);
        save.Load(store, message);
        // 160 earned less 100 spent leaves the 60 coins expected after the reload.
        profile.Earn(160);
        profile.WeaponProfiles[2].Level = 3;
        profile.Coins -= 100;
        ASSERT_TRUE(save.WriteIfChanged(store));
    }
    PlayerProfile back = fresh();
    ProfileProgress backStore([&] { return &back; });
    ASSERT_EQ(SaveFile(path).Load(backStore, message), SaveFile::LoadResult::Restored) << message;
    EXPECT_EQ(back.Coins, 60);
    EXPECT_EQ(back.WeaponProfiles[2].Level, 3);
    EXPECT_EQ(back.WeaponProfiles[1].Level, 1);

    // A save from before the purse: no coins, the weapons as the designers start them.
    WriteRaw(R"({"version":1,"progress":{"Level":2,"Wave":1,"GuideSeen":true}})");
    back = fresh();
    // A value the old save does not mention: reading 0 afterwards shows that a missing purse
    // empties the profile's coins instead of keeping what was there.
    back.Coins = 99;
    ASSERT_EQ(SaveFile(path).Load(backStore, message), SaveFile::LoadResult::Restored) << message;
    EXPECT_EQ(back.Level, 2);
    EXPECT_EQ(back.Coins, 0);
    EXPECT_EQ(back.WeaponProfiles[2].Level, 1);
    // A weapon this build does not know is no damage.
    WriteRaw(R"({"version":1,"progress":{"Level":0,"Wave":0,"Coins":5,"WeaponLevels":{"Colt":2,"Laser":4}}})");
    ASSERT_EQ(SaveFile(path).Load(backStore, message), SaveFile::LoadResult::Restored) << message;
    EXPECT_EQ(back.Coins, 5);
    EXPECT_EQ(back.WeaponProfiles[1].Level, 2);

    // Damage in the new fields is damage: kept aside, never half read.
    for (const char* text : {R"({"version":1,"progress":{"Level":0,"Wave":0,"Coins":-1}})",
                             R"({"version":1,"progress":{"Level":0,"Wave":0,"Coins":2147483648}})",
                             R"({"version":1,"progress":{"Level":0,"Wave":0,"Coins":"lots"}})",
                             R"({"version":1,"progress":{"Level":0,"Wave":0,"WeaponLevels":{"Colt":0}}})",
                             R"({"version":1,"progress":{"Level":0,"Wave":0,"WeaponLevels":[2]}})"}) {
        WriteRaw(text);
        EXPECT_EQ(SaveFile(path).Load(backStore, message), SaveFile::LoadResult::Replaced) << text;
        EXPECT_TRUE(fs::exists(path + ".damaged")) << text;
        // Makes room for the next text; otherwise the copy from this pass would satisfy the next
        // pass's check.
        fs::remove(path + ".damaged");
    }
}
