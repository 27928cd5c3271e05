#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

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
