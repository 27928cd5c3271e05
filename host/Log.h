#pragma once
// The host's log: information, warning and error lines.
//
// Lines go to a sink stack: the default sink writes to standard error; a LogCapture pushes its own
// sink for as long as it lives, so tests can read exactly what was logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Lines below this level are not written to standard error (captures see everything).
    static void SetConsoleLevel(LogLevel level);

    using Sink = std::function<void(const LogLine&)>;
    static void PushSink(Sink sink);
    static void PopSink();
};

// Collects every line written while it is alive; the console sees nothing meanwhile unless echo is set.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

const char* ToString(LogLevel level);

}  // namespace host
