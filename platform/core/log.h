#pragma once
// The engine's diagnostic log: one line per message, with a level. Game behaviours write to it
// only where their rules say; platform code reports bad content and device trouble through it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace redline {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view logLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void write(LogLevel level, std::string_view message);
    static void debug(std::string_view message) { write(LogLevel::Debug, message); }
    static void info(std::string_view message) { write(LogLevel::Info, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }

    // Lines below this level are dropped; the default is Info.
    static void setMinimumLevel(LogLevel level);
    // Replaces the standard-error sink; an empty sink restores it. Returns the previous sink.
    static Sink setSink(Sink sink);
};

// Collects every line written while it lives (tests assert on what the engine said).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    std::string joined() const;

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

}  // namespace redline
