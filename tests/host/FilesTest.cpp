#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "host/Files.h"

namespace fs = std::filesystem;

// What is not a small regular file is refused without blocking and without keeping more than the
// cap, each kind with its own status; the one-line form names the file.
TEST(Files, ReadRefusesWhatIsNotASmallRegularFile) {
    const fs::path dir = fs::temp_directory_path() / ("gk_read_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(dir / "big") << std::string(2000, 'x');
    fs::create_symlink(dir / "loop", dir / "loop");
    using S = host::FileRead::Status;
    struct Case {
        std::string path;
        S status;
        const char* says;
    };
    const Case cases[] = {
        {dir.string(), S::NotRegular, "is a folder, not a file"},
        {fifo, S::NotRegular, "is a FIFO, not a regular file"},  // opening it would block until a writer came
        {"/dev/zero", S::NotRegular, "is a character device, not a regular file"},
        {(dir / "big").string(), S::TooLarge, "is 2000 bytes, more than the 1000 bytes allowed"},
        // Says it is empty and holds more: caught while reading.
        {"/proc/self/status", S::TooLarge, "more than the 1000 bytes allowed (it grew while being read)"},
        {(dir / "none").string(), S::Missing, "is missing"},
        {(dir / "loop").string(), S::Unreadable, "cannot be read (Too many levels of symbolic links)"},
    };
    for (const Case& c : cases) {
        const host::FileRead r = host::Files::Read(c.path, 1000);
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_TRUE(r.text.empty()) << c.path;
        std::string text, error;
        EXPECT_FALSE(host::ReadTextFile(c.path, text, error, 1000)) << c.path;
        EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string text, error;
    EXPECT_TRUE(host::ReadTextFile((dir / "big").string(), text, error, 2000)) << error;
    EXPECT_EQ(text, std::string(2000, 'x'));
    fs::remove_all(dir);
}

// Two writers replacing the same file at once, each with a text of its own, and a reader reading it
// all along: every read is one writer's whole text, never a mix, a cut or an empty file.
TEST(Files, TwoWritersNeverLeaveAPartialFile) {
    const std::string dir = ::testing::TempDir() + "gk_files_" + std::to_string(::getpid());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = dir + "/shared.json";
    const std::string texts[2] = {std::string(20000, 'a'), std::string(30000, 'b')};
    std::string error;
    ASSERT_TRUE(host::Files::WriteAtomic(path, texts[0], error)) << error;

    std::atomic<int> running{2};
    std::atomic<int> failures{0};
    auto writer = [&](int w) {
        for (int i = 0; i < 300; ++i) {
            std::string e;
            if (!host::Files::WriteAtomic(path, texts[w], e)) ++failures;
        }
        --running;
    };
    std::thread a(writer, 0), b(writer, 1);
    int reads = 0, partial = 0;
    while (running > 0) {
        const host::FileRead r = host::Files::Read(path, 1 << 20);
        if (r.status != host::FileRead::Status::Ok || (r.text != texts[0] && r.text != texts[1])) ++partial;
        ++reads;
    }
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(partial, 0) << "of " << reads << " reads";
    // Nothing but the file itself is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}
