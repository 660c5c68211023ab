#pragma once
// Records every log line written while it lives (RAII), so tests can assert on messages.
// Quiet by default: while a quiet capture lives, lines are not echoed to stderr.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/app/LogLine.h"

namespace engine {

class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // True when some recorded line's text contains the given text.
    bool Contains(std::string_view text) const;
    // True when some line of this level contains the given text.
    bool Contains(LogLevel level, std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }
    bool quiet() const { return quiet_; }

private:
    friend class Log;
    void Record(const LogLine& line) { lines_.push_back(line); }

    bool quiet_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
