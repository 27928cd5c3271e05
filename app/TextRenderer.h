#pragma once
// Text through stb_truetype: UTF-8 strings drawn from a glyph cache. Each glyph of each face and
// pixel size is rasterised once into an atlas page and drawn as a quad after that, so a label that
// changes every frame (a counter, the frame time) costs no rasterising. The same rasteriser runs on
// the desktop and in the browser, so both show the same letters.
#include <stb/stb_truetype.h>

#include "app/platform/Gl.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/Painter2D.h"
#include "host/Math.h"

// Code points of a UTF-8 string; a malformed sequence gives U+FFFD and decoding goes on after it.
std::u32string DecodeUtf8(std::string_view text);

enum class FontFace : uint8_t { Regular, Bold };

class TextRenderer {
public:
    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Opens the fonts of a folder (DejaVuSans.ttf and DejaVuSans-Bold.ttf); false with a log line when
    // they are missing. It reads files only, no GL: it may run on another thread while the window opens.
    bool Init(const std::string& fontDir);

    // Width of one line and the height of the font's line box, in pixels.
    host::Vec2 Measure(std::string_view utf8, float pixelSize, FontFace face = FontFace::Bold);
    // One line with its baseline at y, starting at x.
    void Draw(Painter2D& painter, std::string_view utf8, float x, float baseline, float pixelSize,
              const host::Color& color, FontFace face = FontFace::Bold);
    // Lines split at '\n', aligned in box: align -1 left / bottom, 0 centre, 1 right / top.
    void DrawInBox(Painter2D& painter, std::string_view utf8, const PixelRect& box, float pixelSize,
                   const host::Color& color, int32_t alignX = 0, int32_t alignY = 0, FontFace face = FontFace::Bold,
                   bool shadow = false);

    // The box DrawInBox fills with these lines: the widest line's width by the lines' height.
    PixelRect InkBox(std::string_view utf8, const PixelRect& box, float pixelSize, int32_t alignX, int32_t alignY,
                     FontFace face = FontFace::Bold);
    // The pixel size at which the widest line fits width: pixelSize, or smaller for a long text.
    float FitWidth(std::string_view utf8, float width, float pixelSize, FontFace face = FontFace::Bold);

    size_t CachedGlyphs() const { return glyphs_.size(); }

private:
    struct Glyph {
        GLuint texture = 0;
        host::Vec4 uv{0};
        float width = 0, height = 0;  // of the rasterised cell, pixels
        float left = 0, top = 0;      // of the cell from the pen on the baseline, y up
        float advance = 0;
    };
    struct Font {
        const stbtt_fontinfo* face = nullptr;
        float scale = 0;  // font units to pixels
        float ascent = 0, descent = 0, lineSkip = 0;
    };
    struct FaceFile {
        std::string path;
        std::vector<unsigned char> bytes;  // stb_truetype reads the file in place
        stbtt_fontinfo info{};
    };
    struct Page {
        GLuint texture = 0;
        int32_t x = 0, y = 0, rowHeight = 0;
    };
    Font* GetFont(FontFace face, int32_t size);
    const Glyph* GetGlyph(FontFace face, int32_t size, char32_t cp);
    bool Place(int32_t w, int32_t h, Page*& page, int32_t& x, int32_t& y);

    static constexpr int32_t kPageSize = 1024;
    FaceFile faces_[2];
    std::map<std::pair<int32_t, int32_t>, Font> fonts_;
    std::map<std::tuple<int32_t, int32_t, char32_t>, Glyph> glyphs_;
    std::vector<Page> pages_;
};
