/*
 * Reads the hand options one argument at a time into a HandCursorSettings and later copies them to
 * HandController's static settings. ParseOption leaves i on the last argument it used, so the
 * caller's own step moves past it. Until ApplyOptions runs, the controller's settings are
 * untouched.
 */
#include "input/HandCursorSettings.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "input/HandController.h"

namespace {

// The whole text must be the number: "12px" stops early and fails, yet out already holds 12, so
// callers parse into locals. The finite check is there because from_chars accepts "inf" and "nan".
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [stop, ec] = std::from_chars(begin, end, out);
    if (ec != std::errc() || stop != end || text.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

template <class T>
bool ParsePair(const std::string& text, char separator, T& a, T& b) {
    // Splits at the first separator, so "1,2,3" leaves "2,3" for the second number and fails.
    const auto at = text.find(separator);
    if (at == std::string::npos) return false;
    return ParseNumber(text.substr(0, at), a) && ParseNumber(text.substr(at + 1), b);
}

}  // namespace

HandCursorSettings::Parse HandCursorSettings::ParseOption(const std::vector<std::string>& args, size_t& i,
                                                          HandCursorSettings& s, std::string& error) {
    const std::string& a = args[i];
    if (a == "--hand-cursor") {
        s.isShowHand = true;
        return Parse::Taken;
    }
    if (a == "--hand-follow") {
        s.isShowHand = true;
        s.isHandFollowMouse = true;
        return Parse::Taken;
    }
    if (a == "--hand-shadow") {
        s.isHandShadow = true;
        return Parse::Taken;
    }
    if (a == "--frame-aid") {
        s.isFrame16x9 = true;
        return Parse::Taken;
    }
    // Tested before the missing-value check, so a foreign option at the end of the line is NotOurs
    // and not an Error.
    if (a != "--hand-type" && a != "--hand-offset" && a != "--hand-rotation" && a != "--frame-size")
        return Parse::NotOurs;
    if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return Parse::Error;
    }
    // Whatever follows is taken as the value, even with a leading dash, which lets "-5,3" work as
    // an offset.
    const std::string& v = args[++i];
    auto bad = [&](const char* wanted) {
        error = "option " + a + " needs " + wanted + ", got '" + v + "'";
        return Parse::Error;
    };
    if (a == "--hand-type") {
        int32_t n = 0;
        // There is no upper limit here because the number of poses is not known yet; SetHandType
        // wraps larger values.
        if (!ParseNumber(v, n) || n < 1) return bad("a number from 1");
        s.handType = n;
    } else if (a == "--hand-offset") {
        float x = 0, y = 0;
        if (!ParsePair(v, ',', x, y)) return bad("X,Y");
        s.handOffset = host::Vec2(x, y);
    } else if (a == "--hand-rotation") {
        float deg = 0;
        if (!ParseNumber(v, deg)) return bad("degrees");
        s.handRotation = deg;
    } else {
        // Only --frame-size can reach this branch, given the name check above.
        int32_t w = 0, h = 0;
        if (!ParsePair(v, 'x', w, h) || w < 1 || h < 1) return bad("WxH with both from 1");
        s.frameSize = glm::ivec2(w, h);
    }
    return Parse::Taken;
}

// A false flag means "not given", so flags can only switch a setting on. The optionals tell an
// explicit 0 from nothing given. Call it before SetHandType runs, since handType is 1-based and
// the stored index is 0-based afterwards.
void HandCursorSettings::ApplyOptions() const {
    if (isShowHand) HandController::isShowHand = true;
    if (isHandFollowMouse) HandController::isHandFollowMouse = true;
    if (isHandShadow) HandController::isHandShadow = true;
    if (isFrame16x9) HandController::isFrame16x9 = true;
    if (handType) HandController::handTypeIndex = *handType;
    if (handOffset) HandController::handOffset = *handOffset;
    if (handRotation) HandController::handRotation = *handRotation;
    if (frameSize) HandController::frameSize = *frameSize;
}

const char* HandCursorSettings::Help() {
    return "  --hand-follow       the hand cursor always shows and follows the pointer\n"
           "  --hand-shadow       a drop shadow under the hand cursor\n"
           "  --hand-type N       which hand picture (from 1)\n"
           "  --hand-offset X,Y   shift the hand cursor, pixels\n"
           "  --hand-rotation D   turn the hand picture, degrees\n"
           "  --frame-aid         draw a portrait frame's edges (shown with --debug-lines)\n"
           "  --frame-size WxH    that frame's aspect, default 9x16\n";
}
