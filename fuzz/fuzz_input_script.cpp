// The two input script parsers: the headless runner's and the window's. Each must either give
// actions ordered by time at finite times, or an error naming the script and a line, never both.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/InputScript.h"
#include "game/runner/RunnerScript.h"

namespace {

template <class Actions>
void CheckActions(const Actions& actions, const std::string& error, const char* which) {
    using fuzz_support::Broken;
    if (!error.empty() && !actions.empty()) Broken(std::string(which) + ": an error and actions at once");
    if (!error.empty() && error.rfind("fuzz.txt:", 0) != 0) Broken(std::string(which) + ": error names no line: " + error);
    double last = 0;
    for (const auto& a : actions) {
        if (!std::isfinite(a.at) || a.at < last) Broken(std::string(which) + ": actions out of time order");
        if (!std::isfinite(a.x) || !std::isfinite(a.y)) Broken(std::string(which) + ": a coordinate is not finite");
        last = a.at;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RunnerScript runner = RunnerScript::Parse(text, "fuzz.txt", 1.0f / 60.0f);
    CheckActions(runner.actions, runner.error, "runner script");
    const ParsedScript window = ParseInputScript(text, "fuzz.txt");
    CheckActions(window.actions, window.error, "window script");
    return 0;
}
