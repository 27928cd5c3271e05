/*
 * Moves RGBA pictures between memory and PNG files through stb. Saving opens the file first and
 * lets stb hand over encoded bytes through a callback; loading reads the whole file, checks the
 * size in its header and only then decodes. Failures come back as false plus a text, which is
 * dropped when the caller passes no error string.
 */
#include "app/Png.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/Files.h"

namespace {

// Closes the stream on each return from SavePng and carries a short write out of the callback,
// which has no return value of its own.
struct File {
    FILE* f;
    bool failed = false;
    ~File() {
        if (f) std::fclose(f);
    }
};

void Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
}

void WriteTo(void* context, void* data, int size) {
    auto* file = static_cast<File*>(context);
    if (std::fwrite(data, 1, static_cast<size_t>(size), file->f) != static_cast<size_t>(size)) file->failed = true;
}

}  // namespace

bool SavePng(const std::string& path, const RgbaImage& image, std::string* error) {
    // Widening the width first makes the product a size_t rather than an int; a 2 x 3 picture must
    // bring exactly 24 bytes.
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
    // fwrite may only have filled the stream's buffer, so the flush is tested too before success
    // is reported.
    if (!stbi_write_png_to_func(&WriteTo, &file, image.width, image.height, 4, image.pixels.data(), image.width * 4) ||
        file.failed || std::fflush(file.f) != 0) {
        Fail(error, path + ": write failed");
        return false;
    }
    return true;
}

bool LoadPng(const std::string& path, RgbaImage& image, std::string* error) {
    // Read like every data file (bounded, no waiting on a FIFO), then decoded from memory.
    std::string bytes, why;
    if (!host::ReadTextFile(path, bytes, why)) {
        Fail(error, why);
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Reads the dimensions without decoding, so a small file that claims a huge picture is refused
    // before its pixels are allocated.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
        Fail(error, path + ": not a readable PNG (" + stbi_failure_reason() + ")");
        return false;
    }
    if (w > kMaxPngSide || h > kMaxPngSide) {
        Fail(error, path + ": " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                        std::to_string(kMaxPngSide) + " a side");
        return false;
    }
    // The final 4 makes stb deliver RGBA whatever the file stores; channels receives the file's
    // own count and is not used.
    unsigned char* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) {
        Fail(error, path + ": not a readable PNG (" + stbi_failure_reason() + ")");
        return false;
    }
    // The caller's picture is touched only from here on, so a failed load leaves it as it was.
    image.width = w;
    image.height = h;
    image.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}
