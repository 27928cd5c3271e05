#pragma once
// PNG files of RGBA pixels, rows top to bottom.
#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    const uint8_t* At(int32_t x, int32_t y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A picture larger than this a side is refused before it is decoded: no texture needs more.
constexpr int32_t kMaxPngSide = 8192;

// Both return false and set error (naming the file) on failure. LoadPng reads only regular files
// of at most host::kMaxDataFileBytes.
bool SavePng(const std::string& path, const RgbaImage& image, std::string* error = nullptr);
bool LoadPng(const std::string& path, RgbaImage& image, std::string* error = nullptr);
