#include "app/TextRenderer.h"

#include <cmath>
#include <fstream>

#include "host/Log.h"

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int32_t extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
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

TextRenderer::~TextRenderer() {
    for (auto& [key, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    for (auto& p : pages_) glDeleteTextures(1, &p.texture);
}

bool TextRenderer::Init(const std::string& fontDir) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        host::Log::Error(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
        return false;
    }
    paths_[0] = fontDir + "/DejaVuSans.ttf";
    paths_[1] = fontDir + "/DejaVuSans-Bold.ttf";
    for (const auto& p : paths_) {
        if (!std::ifstream(p)) {
            host::Log::Error("text: font " + p + " is missing (install fonts-dejavu-core)");
            return false;
        }
    }
    return true;
}

TextRenderer::Font* TextRenderer::GetFont(FontFace face, int32_t size) {
    auto key = std::make_pair(static_cast<int32_t>(face), size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.font ? &it->second : nullptr;
    Font f;
    f.font = TTF_OpenFont(paths_[static_cast<int32_t>(face)].c_str(), size);
    if (!f.font) {
        host::Log::Error("text: cannot open " + paths_[static_cast<int32_t>(face)] + ": " + TTF_GetError());
    } else {
        f.ascent = static_cast<float>(TTF_FontAscent(f.font));
        f.descent = static_cast<float>(TTF_FontDescent(f.font));
        f.lineSkip = static_cast<float>(TTF_FontLineSkip(f.font));
    }
    auto& slot = fonts_[key] = f;
    return slot.font ? &slot : nullptr;
}

bool TextRenderer::Place(int32_t w, int32_t h, Page*& page, int32_t& x, int32_t& y) {
    if (w > kPageSize || h > kPageSize) return false;
    if (pages_.empty() || [&] {
            Page& p = pages_.back();
            if (p.x + w > kPageSize) {
                p.x = 0;
                p.y += p.rowHeight + 1;
                p.rowHeight = 0;
            }
            return p.y + h > kPageSize;
        }()) {
        Page p;
        glGenTextures(1, &p.texture);
        glBindTexture(GL_TEXTURE_2D, p.texture);
        std::vector<uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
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

const TextRenderer::Glyph* TextRenderer::GetGlyph(FontFace face, int32_t size, char32_t cp) {
    auto key = std::make_tuple(static_cast<int32_t>(face), size, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    Font* font = GetFont(face, size);
    if (!font) return nullptr;
    if (cp > 0xFFFF || !TTF_GlyphIsProvided32(font->font, static_cast<Uint32>(cp))) {
        if (cp == U'?') return nullptr;
        return GetGlyph(face, size, U'?');
    }
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font->font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance);
    g.advance = static_cast<float>(advance);
    if (cp != U' ') {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font->font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
        SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        Page* page = nullptr;
        int32_t x = 0, y = 0;
        if (rgba && Place(rgba->w, rgba->h, page, x, y)) {
            glBindTexture(GL_TEXTURE_2D, page->texture);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
            glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, rgba->w, rgba->h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            g.texture = page->texture;
            const float k = 1.0f / kPageSize;
            g.uv = {x * k, y * k, (x + rgba->w) * k, (y + rgba->h) * k};
            g.width = static_cast<float>(rgba->w);
            g.height = static_cast<float>(rgba->h);
        }
        if (rgba) SDL_FreeSurface(rgba);
        if (s) SDL_FreeSurface(s);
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
    // The rasterised cell's top row sits on the ascent line.
    const float top = std::round(baseline) + font->ascent;
    float pen = std::round(x);
    for (char32_t cp : DecodeUtf8(utf8)) {
        const Glyph* g = GetGlyph(face, size, cp);
        if (!g) continue;
        if (g->texture) painter.Image({pen, top - g->height, g->width, g->height}, g->texture, g->uv, color);
        pen += g->advance;
    }
}

namespace {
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
    const float h = font->ascent - font->descent + font->lineSkip * static_cast<float>(lines.size() - 1);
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
        const float w = Measure(line, pixelSize, face).x;
        const float x = alignX < 0 ? box.x : alignX > 0 ? box.x + box.w - w : box.x + (box.w - w) * 0.5f;
        const float baseline = top - font->ascent;
        if (shadow) {
            const float o = std::max(1.0f, pixelSize / 16.0f);
            Draw(painter, line, x + o, baseline - o, pixelSize, {0, 0, 0, color.a * 0.55f}, face);
        }
        Draw(painter, line, x, baseline, pixelSize, color, face);
        top -= lineHeight;
    }
}
