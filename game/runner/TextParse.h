#pragma once
// Small parsers for command-line values, shared by the headless runner and the window front-end.
#include <charconv>
#include <cstdint>
#include <string>

// The whole text is a number of type T (no sign or space tolerance beyond what from_chars takes).
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "WxH" with both sides above zero.
// Far beyond any screen; a larger one only overflows the pixel counts and buffers built from it.
constexpr int32_t kMaxScreenSide = 16384;

inline bool ParseSize(const std::string& text, int32_t& w, int32_t& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= kMaxScreenSide && h <= kMaxScreenSide;
}
