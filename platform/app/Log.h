#pragma once
// The engine's log: Info, Warning and Error lines with numbered placeholders ("{0}", "{1}").
// Every line goes to stderr ("[I] ", "[W] ", "[E] " prefixes), to the log file when one is set,
// to the sink when one is set, and to every live LogCapture (tests assert on the lines).

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/app/LogLine.h"

namespace engine {

class LogCapture;

class Log {
public:
    // Formats with fmt::runtime; text that is not a valid format (stray braces, a missing
    // argument) is logged as written instead of throwing. Without arguments the text is
    // logged as written, so "{{" stays "{{".
    template <class... Args>
    static void Info(std::string_view text, const Args&... args) {
        Write(LogLevel::Info, Format(text, args...));
    }
    template <class... Args>
    static void Warning(std::string_view text, const Args&... args) {
        Write(LogLevel::Warning, Format(text, args...));
    }
    template <class... Args>
    static void Error(std::string_view text, const Args&... args) {
        Write(LogLevel::Error, Format(text, args...));
    }

    // Writes one already formatted line everywhere it should go.
    static void Write(LogLevel level, std::string text);

    // Appends every later line to this file; an empty path stops writing to a file.
    // Returns false (and logs a warning to stderr) when the file cannot be opened.
    static bool SetFile(const std::string& path);
    // As SetFile, but a fresh file for this run: the one there becomes "<path>.1", "<path>.1"
    // becomes "<path>.2" and so on; the oldest beyond `keep` earlier runs is removed.
    static bool StartNewFile(const std::string& path, int keep);
    // Called with every later line (for an in-game console, say); an empty function removes it.
    static void SetSink(std::function<void(const LogLine&)> sink);

    // The numbered-placeholder formatting used by the three levels, for callers that build text.
    template <class... Args>
    static std::string Format(std::string_view text, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(text);
        } else {
            try {
                return fmt::format(fmt::runtime(text), args...);
            } catch (const fmt::format_error&) {
                return std::string(text);
            }
        }
    }

private:
    friend class LogCapture;
    static void Attach(LogCapture* capture);
    static void Detach(LogCapture* capture);
};

}  // namespace engine
