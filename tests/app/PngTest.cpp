#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/Png.h"

TEST(PngTest, RoundTripKeepsPixelsAndRowOrder) {
    RgbaImage img;
    img.width = 3;
    img.height = 2;
    img.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 8, 7, 255, 1, 2, 3, 128, 0, 0, 0, 0};
    const std::string path = ::testing::TempDir() + "gk_png_test_" + std::to_string(getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(SavePng(path, img, &error)) << error;
    RgbaImage back;
    ASSERT_TRUE(LoadPng(path, back, &error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, img.pixels);
    std::remove(path.c_str());
}

TEST(PngTest, FailuresNameTheFile) {
    RgbaImage img;
    std::string error;
    EXPECT_FALSE(SavePng("/nonexistent-dir/x.png", RgbaImage{1, 1, {0, 0, 0, 0}}, &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
    EXPECT_FALSE(SavePng("x.png", img, &error));  // no pixels
    EXPECT_FALSE(LoadPng("/nonexistent-dir/y.png", img, &error));
    EXPECT_NE(error.find("/nonexistent-dir/y.png"), std::string::npos);
}

// A sprite picture is read like every data file: what is not a small regular file is refused at once
// (a FIFO is not waited on), and a picture is not decoded into more pixels than a texture may hold.
TEST(PngTest, APictureThatIsNotASmallPngIsRefusedAtOnce) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gk_png_bad_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string fifo = (dir / "fifo.png").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A real picture whose header then claims 16000 x 16000 pixels (the decoder does not check CRCs).
    const std::string wide = (dir / "wide.png").string();
    ASSERT_TRUE(SavePng(wide, RgbaImage{1, 1, {1, 2, 3, 4}}));
    {
        std::fstream f(wide, std::ios::in | std::ios::out | std::ios::binary);
        const unsigned char size[8] = {0, 0, 0x3e, 0x80, 0, 0, 0x3e, 0x80};
        f.seekp(16);
        f.write(reinterpret_cast<const char*>(size), sizeof size);
    }
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {fifo, "is a FIFO, not a regular file"},
        {"/dev/zero", "is a character device, not a regular file"},
        {dir.string(), "is a folder, not a file"},
        {wide, "16000 x 16000 pixels, more than 8192 a side"},
    };
    for (const Case& c : cases) {
        RgbaImage img;
        std::string error;
        EXPECT_FALSE(LoadPng(c.path, img, &error)) << c.path;
        EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(img.pixels.empty()) << c.path;
    }
    fs::remove_all(dir);
}
