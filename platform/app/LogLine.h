#pragma once
// One line of the log: its level and its formatted text (without the "[I] " prefix).

#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

}  // namespace engine
