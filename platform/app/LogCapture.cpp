/*
 * Registers itself with the log on construction and unregisters on destruction, collecting lines
 * in between for the searches below, which scan them linearly.
 */
#include "platform/app/LogCapture.h"

#include <algorithm>

#include "platform/app/Log.h"

namespace engine {

// The log keeps this address, so the object must stay where it was built; copying is deleted for
// that reason.
LogCapture::LogCapture(bool quiet) : quiet_(quiet) { Log::Attach(this); }

LogCapture::~LogCapture() { Log::Detach(this); }

// Matching is by case-sensitive substring, and an empty text matches as soon as one line exists.
bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

std::size_t LogCapture::Count(LogLevel level) const {
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(),
                                                  [&](const LogLine& line) { return line.level == level; }));
}

}  // namespace engine
