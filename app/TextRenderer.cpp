/*
 * Turns UTF-8 text into tinted quads, with a font cache and a glyph cache filled on demand.
 * Measuring and drawing both round the requested size to a whole pixel, decode the string and ask
 * GetGlyph for each code point; on a miss it scales the face through GetFont, reserves a cell with
 * Place and uploads the bitmap. Init has to finish before the first measure or draw, and misses
 * need a current GL context, even when only measuring. Vertical coordinates run upwards, so
 * descent is negative and a box's y is its bottom edge.
 */
#include "app/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "host/Log.h"

// A rejected sequence advances by a single byte, so its remaining bytes are examined again: C0 80
// gives two U+FFFD. No byte yields more than one code point, which makes the byte count enough to
// reserve.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int32_t extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // A stray continuation byte has no valid lead pattern, and a sequence cut off by the end
        // of the string would read past it; both stop here before any following byte is touched.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For E2 82 AC that is 2, and the loop below
        // shifts in 02 and 2C to reach 0x20AC.
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int32_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms and surrogates are malformed too.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Deletes GL textures, so once a page exists the context must still be current when this object is
// destroyed.
TextRenderer::~TextRenderer() {
    for (auto& p : pages_) glDeleteTextures(1, &p.texture);
}

bool TextRenderer::Init(const std::string& fontDir) {
    const char* names[2] = {"/DejaVuSans.ttf", "/DejaVuSans-Bold.ttf"};
    for (int32_t i = 0; i < 2; ++i) {
        FaceFile& f = faces_[i];
        f.path = fontDir + names[i];
        std::ifstream in(f.path, std::ios::binary);
        if (!in) {
            host::Log::Error("text: font " + f.path + " is missing (install fonts-dejavu-core)");
            return false;
        }
        in.seekg(0, std::ios::end);
        const std::streamoff length = in.tellg();
        in.seekg(0, std::ios::beg);
        f.bytes.resize(length > 0 ? static_cast<size_t>(length) : 0);
        // An empty file, a failed length query or a short read all leave bytes empty, which the
        // next line turns into offset -1 and so into the error return.
        if (!in.read(reinterpret_cast<char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()))) f.bytes.clear();
        const int offset = f.bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(f.bytes.data(), 0);
        // The font info keeps pointing into bytes, so that vector must not be resized or replaced
        // while glyphs may still be rasterised.
        if (offset < 0 || !stbtt_InitFont(&f.info, f.bytes.data(), offset)) {
            host::Log::Error("text: font " + f.path + " is not a TrueType font");
            return false;
        }
    }
    return true;
}

// Returns null while the face has no file loaded. The pointer stays valid as more fonts are added,
// because map nodes do not move.
TextRenderer::Font* TextRenderer::GetFont(FontFace face, int32_t size) {
    auto key = std::make_pair(static_cast<int32_t>(face), size);
    // A failed lookup is cached as well, with a null face: the error is logged once per face and
    // size, and that entry stays null even if Init succeeds later.
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.face ? &it->second : nullptr;
    Font f;
    const FaceFile& file = faces_[static_cast<int32_t>(face)];
    if (file.bytes.empty()) {
        host::Log::Error("text: the fonts are not loaded");
    } else {
        // The size is the em square in pixels, as type sizes are everywhere else.
        f.face = &file.info;
        f.scale = stbtt_ScaleForMappingEmToPixels(f.face, static_cast<float>(size));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(f.face, &ascent, &descent, &gap);
        // Ascent rounds up and descent, being negative, rounds down, so the line box covers the
        // scaled metrics and baselines derived from it stay whole pixels.
        f.ascent = std::ceil(static_cast<float>(ascent) * f.scale);
        f.descent = std::floor(static_cast<float>(descent) * f.scale);
        f.lineSkip = std::ceil(static_cast<float>(ascent - descent + gap) * f.scale);
    }
    auto& slot = fonts_[key] = f;
    return slot.face ? &slot : nullptr;
}

// Fills pages in rows, left to right, and reserves the cell it returns. False means the glyph is
// larger than a page. The page pointer holds only until the next page is pushed, which is why
// glyphs store the texture name instead.
bool TextRenderer::Place(int32_t w, int32_t h, Page*& page, int32_t& x, int32_t& y) {
    if (w > kPageSize || h > kPageSize) return false;
    if (pages_.empty() || [&] {
            Page& p = pages_.back();
            // With the cursor at 1010, a glyph 20 wide would end at 1030, beyond 1024, so a new
            // row starts one texel below the tallest cell of this one. If the height no longer
            // fits, a new page is opened and the old one is not revisited.
            if (p.x + w > kPageSize) {
                p.x = 0;
                p.y += p.rowHeight + 1;
                p.rowHeight = 0;
            }
            return p.y + h > kPageSize;
        }()) {
        // The page starts without content: each glyph is written with the ring of clear texels
        // around it that filtering may read, so the driver neither copies nor keeps resident a
        // page's worth of zeros, only the rows glyphs fill.
        Page p;
        glGenTextures(1, &p.texture);
        glBindTexture(GL_TEXTURE_2D, p.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        pages_.push_back(p);
    }
    page = &pages_.back();
    x = page->x;
    y = page->y;
    page->x += w + 1;
    page->rowHeight = std::max(page->rowHeight, h);
    return true;
}

// Null comes back only when the font is not loaded or when neither the code point nor '?' exists
// in the face. A substituted '?' is cached under its own key, not the missing character's.
const TextRenderer::Glyph* TextRenderer::GetGlyph(FontFace face, int32_t size, char32_t cp) {
    auto key = std::make_tuple(static_cast<int32_t>(face), size, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    Font* font = GetFont(face, size);
    if (!font) return nullptr;
    const int index = stbtt_FindGlyphIndex(font->face, static_cast<int>(cp));
    if (index == 0) {
        if (cp == U'?') return nullptr;
        return GetGlyph(face, size, U'?');
    }
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(font->face, index, &advance, &bearing);
    g.advance = std::round(static_cast<float>(advance) * font->scale);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(font->face, index, font->scale, font->scale, &x0, &y0, &x1, &y1);
    const int32_t w = x1 - x0, h = y1 - y0;
    Page* page = nullptr;
    int32_t x = 0, y = 0;
    // Blank glyphs such as the space, and ones too big for a page, skip this block: they keep
    // texture 0 and are cached for their advance alone.
    if (w > 0 && h > 0 && Place(w, h, page, x, y)) {
        std::vector<unsigned char> coverage(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(font->face, coverage.data(), w, h, w, font->scale, font->scale, index);
        // White with the coverage as alpha (the painter tints it with the text's colour), inside a
        // one-texel clear border where the page has room: the gaps Place leaves between glyphs.
        const int32_t bx0 = std::max(0, x - 1), by0 = std::max(0, y - 1);
        const int32_t bx1 = std::min(kPageSize, x + w + 1), by1 = std::min(kPageSize, y + h + 1);
        const int32_t bw = bx1 - bx0, bh = by1 - by0;
        std::vector<uint8_t> rgba(static_cast<size_t>(bw) * bh * 4, 0);
        for (int32_t row = 0; row < h; ++row) {
            uint8_t* out = &rgba[(static_cast<size_t>(y + row - by0) * bw + (x - bx0)) * 4];
            for (int32_t col = 0; col < w; ++col, out += 4) {
                out[0] = out[1] = out[2] = 255;
                out[3] = coverage[static_cast<size_t>(row) * w + col];
            }
        }
        glBindTexture(GL_TEXTURE_2D, page->texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, bx0, by0, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        g.texture = page->texture;
        const float k = 1.0f / kPageSize;
        g.uv = {x * k, y * k, (x + w) * k, (y + h) * k};
        g.width = static_cast<float>(w);
        g.height = static_cast<float>(h);
        g.left = static_cast<float>(x0);
        // stb measures y downwards from the baseline, hence the sign change. A box from -12 to 3
        // gives top 12 and height 15, so Draw puts the quad's bottom 3 pixels below the baseline.
        g.top = static_cast<float>(-y0);
    }
    return &(glyphs_[key] = g);
}

host::Vec2 TextRenderer::Measure(std::string_view utf8, float pixelSize, FontFace face) {
    const int32_t size = std::max(1, static_cast<int32_t>(std::lround(pixelSize)));
    Font* font = GetFont(face, size);
    if (!font) return {0, 0};
    float w = 0;
    for (char32_t cp : DecodeUtf8(utf8))
        if (const Glyph* g = GetGlyph(face, size, cp)) w += g->advance;
    return {w, font->ascent - font->descent};
}

void TextRenderer::Draw(Painter2D& painter, std::string_view utf8, float x, float baseline, float pixelSize,
                        const host::Color& color, FontFace face) {
    const int32_t size = std::max(1, static_cast<int32_t>(std::lround(pixelSize)));
    Font* font = GetFont(face, size);
    if (!font) return;
    // Whole-pixel baseline, pen and advances keep each glyph's texels aligned with the pixel grid.
    const float base = std::round(baseline);
    float pen = std::round(x);
    for (char32_t cp : DecodeUtf8(utf8)) {
        const Glyph* g = GetGlyph(face, size, cp);
        if (!g) continue;
        if (g->texture)
            painter.Image({pen + g->left, base + g->top - g->height, g->width, g->height}, g->texture, g->uv, color);
        pen += g->advance;
    }
}

namespace {
// Gives at least one line, even for empty text, so size() - 1 in the callers cannot wrap around. A
// trailing newline adds an empty last line. The views point into the caller's string.
std::vector<std::string_view> SplitLines(std::string_view utf8) {
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
        size_t nl = utf8.find('\n', start);
        lines.push_back(utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}
}  // namespace

// Scales by the ratio of widths: 400 pixels of text at size 40 in a width of 300 gives 40 * 300 /
// 400 * 0.98 = 29.4. The result never drops below 1, so a very narrow width can still overflow.
float TextRenderer::FitWidth(std::string_view utf8, float width, float pixelSize, FontFace face) {
    float widest = 0;
    for (auto line : SplitLines(utf8)) widest = std::max(widest, Measure(line, pixelSize, face).x);
    // Glyph sizes are whole pixels, so one step down may still overflow by a hair: a little margin.
    return widest > width && widest > 0 ? std::max(1.0f, pixelSize * width / widest * 0.98f) : pixelSize;
}

PixelRect TextRenderer::InkBox(std::string_view utf8, const PixelRect& box, float pixelSize, int32_t alignX,
                               int32_t alignY, FontFace face) {
    const int32_t size = std::max(1, static_cast<int32_t>(std::lround(pixelSize)));
    Font* font = GetFont(face, size);
    if (!font) return {box.x, box.y, 0, 0};
    const auto lines = SplitLines(utf8);
    float w = 0;
    for (auto line : lines) w = std::max(w, Measure(line, pixelSize, face).x);
    // The first line takes the full ascent-to-descent height and each further line adds one
    // lineSkip. DrawInBox uses the same formula and alignment; change both together or the box
    // stops matching the drawn text.
    const float h = font->ascent - font->descent + font->lineSkip * static_cast<float>(lines.size() - 1);
    // The top edge of the text. Centring 20 pixels of text in a box at y 100 and 60 high gives 100
    // + (60 + 20) / 2 = 140, leaving 20 free above and below.
    const float top = alignY > 0 ? box.y + box.h : alignY < 0 ? box.y + h : box.y + (box.h + h) * 0.5f;
    const float x = alignX < 0 ? box.x : alignX > 0 ? box.x + box.w - w : box.x + (box.w - w) * 0.5f;
    return {x, top - h, w, h};
}

void TextRenderer::DrawInBox(Painter2D& painter, std::string_view utf8, const PixelRect& box, float pixelSize,
                             const host::Color& color, int32_t alignX, int32_t alignY, FontFace face, bool shadow) {
    const int32_t size = std::max(1, static_cast<int32_t>(std::lround(pixelSize)));
    Font* font = GetFont(face, size);
    if (!font) return;
    const std::vector<std::string_view> lines = SplitLines(utf8);
    const float lineHeight = font->lineSkip;
    const float textHeight = font->ascent - font->descent + lineHeight * static_cast<float>(lines.size() - 1);
    float top = alignY > 0 ? box.y + box.h : alignY < 0 ? box.y + textHeight : box.y + (box.h + textHeight) * 0.5f;
    for (auto line : lines) {
        // Each line is measured and aligned by itself, so centred lines of different lengths each
        // sit in the middle.
        const float w = Measure(line, pixelSize, face).x;
        const float x = alignX < 0 ? box.x : alignX > 0 ? box.x + box.w - w : box.x + (box.w - w) * 0.5f;
        const float baseline = top - font->ascent;
        // The shadow goes first so the text covers it. At size 32 it is shifted 2 pixels right and
        // down, and its alpha follows the text's, so both fade together.
        if (shadow) {
            const float o = std::max(1.0f, pixelSize / 16.0f);
            Draw(painter, line, x + o, baseline - o, pixelSize, {0, 0, 0, color.a * 0.55f}, face);
        }
        Draw(painter, line, x, baseline, pixelSize, color, face);
        top -= lineHeight;
    }
}
