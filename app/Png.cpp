#include "app/Png.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace {

struct File {
    FILE* f;
    ~File() {
        if (f) std::fclose(f);
    }
};

void Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

bool SavePng(const std::string& path, const RgbaImage& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Fail(error, path + ": no pixels to write");
        return false;
    }
    File file{std::fopen(path.c_str(), "wb")};
    if (!file.f) {
        Fail(error, path + ": cannot open for writing: " + std::strerror(errno));
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        Fail(error, path + ": out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Fail(error, path + ": write failed");
        return false;
    }
    png_init_io(png, file.f);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.At(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool LoadPng(const std::string& path, RgbaImage& image, std::string* error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        Fail(error, path + ": " + img.message);
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int32_t>(img.width);
    image.height = static_cast<int32_t>(img.height);
    image.pixels.assign(PNG_IMAGE_SIZE(img), 0);
    if (!png_image_finish_read(&img, nullptr, image.pixels.data(), 0, nullptr)) {
        Fail(error, path + ": " + img.message);
        png_image_free(&img);
        return false;
    }
    return true;
}
