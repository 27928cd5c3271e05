#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "host/Files.h"

namespace fs = std::filesystem;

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
