#pragma once
// Label texts built from a designer's format ("Level {level}  Wave {wave}"): the keys are filled in
// place, so texts rebuilt every frame reuse one buffer instead of allocating.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/Object.h"
#include "host/TextLabel.h"

namespace label_text {

// The buffer a label's text is filled in each frame: it has its room from the start (a copy makes
// its own), so texts up to that length are built during play without allocating.
struct Buffer {
    static constexpr size_t kRoom = 96;
    std::string text;
    Buffer() { text.reserve(kRoom); }
    Buffer(const Buffer&) : Buffer() {}
    Buffer& operator=(const Buffer&) { return *this; }
};

inline void Fill(std::string& text, std::string_view key, int32_t value) {
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    const std::string_view digits(buffer, static_cast<size_t>(end - buffer));
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + digits.size()))
        text.replace(at, key.size(), digits);
}

// Writes only a changed text, so an unchanged label is not rebuilt.
inline void Set(const host::Ref<host::TextLabel>& label, const std::string& text) {
    if (host::TextLabel* l = label.Get(); l && l->text != text) l->text = text;
}

}  // namespace label_text
