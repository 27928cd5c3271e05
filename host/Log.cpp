/*
 * Sends each line to one destination: the sink pushed last, or standard error when none is pushed.
 * The level helpers all go through Write, which reads the sink stack and console level from one
 * function-local static. LogCapture pushes a sink that stores into itself and pops the top one
 * when destroyed, so captures must end in the reverse order of their creation.
 */
#include "host/Log.h"

#include <cstdio>

namespace host {
namespace {
struct SinkState {
    std::vector<Log::Sink> sinks;
    LogLevel consoleLevel = LogLevel::Info;
};
SinkState& State() {
    static SinkState state;
    return state;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    if (!s.sinks.empty()) {
        s.sinks.back()(LogLine{level, std::string(text)});
        return;
    }
    // Only console output is filtered: with consoleLevel at Warning (1), an Info line (0) stops
    // here.
    if (static_cast<int>(level) >= static_cast<int>(s.consoleLevel)) {
        // A string_view need not end in a null, so its length is passed as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
void Log::PushSink(Sink sink) { State().sinks.push_back(std::move(sink)); }
void Log::PopSink() {
    auto& s = State();
    if (!s.sinks.empty()) s.sinks.pop_back();
}

LogCapture::LogCapture(bool echo) {
    Log::PushSink([this, echo](const LogLine& line) {
        lines_.push_back(line);
        if (echo) std::fprintf(stderr, "[%s] %s\n", ToString(line.level), line.text.c_str());
    });
}
LogCapture::~LogCapture() { Log::PopSink(); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text == text) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& l : lines_) n += l.level == level;
    return n;
}

}  // namespace host
