/*
 * Filters log lines by level and hands them to one replaceable sink, or to standard error when
 * none is set. LogCapture works by swapping its own sink in and putting the previous one back.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <utility>

namespace redline {
namespace {

LogLevel& minimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

// A function-local static is built on first use, so even another file's static initialiser can
// log.
Log::Sink& sink() {
    static Log::Sink current;
    return current;
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::write(LogLevel level, std::string_view message) {
    if (level < minimumLevel()) return;
    if (sink()) {
        sink()(level, message);
        return;
    }
    // A string_view need not end in a zero, so each length is passed as the precision.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(logLevelName(level).size()),
                 logLevelName(level).data(), static_cast<int>(message.size()), message.data());
}

void Log::setMinimumLevel(LogLevel level) { minimumLevel() = level; }

Log::Sink Log::setSink(Sink next) { return std::exchange(sink(), std::move(next)); }

LogCapture::LogCapture() {
    // The sink holds this object's address, and nested captures must end in reverse order for the
    // right sink to return.
    previous_ = Log::setSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

std::string LogCapture::joined() const {
    std::string all;
    for (const auto& line : lines_) {
        all += line.text;
        all += '\n';
    }
    return all;
}

}  // namespace redline
