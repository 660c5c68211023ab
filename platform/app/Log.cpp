/*
 * Sends each log line to the attached captures, stderr, an optional file and an optional sink, in
 * that order. All of these live in one shared state, and each public function locks its mutex
 * before touching it. Captures are held as plain pointers, so each must be detached before it
 * dies.
 */
#include "platform/app/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/app/LogCapture.h"

namespace engine {

namespace {

// Everything the static log shares; one mutex keeps lines whole when threads log at once.
struct LogState {
    std::recursive_mutex mutex;  // recursive: a sink may log in turn
    std::ofstream file;
    std::function<void(const LogLine&)> sink;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    // Built on first use, so logging works even from the constructors of other static objects.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[I] ";
        case LogLevel::Warning:
            return "[W] ";
        case LogLevel::Error:
            return "[E] ";
    }
    return "[?] ";
}

}  // namespace

void Log::Write(LogLevel level, std::string text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    LogLine line{level, std::move(text)};
    bool quiet = false;
    // One quiet capture is enough to silence stderr for everybody; the file and the sink still
    // receive the line.
    for (LogCapture* capture : state.captures) {
        capture->Record(line);
        quiet = quiet || capture->quiet();
    }
    std::string out = Prefix(level) + line.text + "\n";
    if (!quiet) std::fputs(out.c_str(), stderr);
    if (state.file.is_open()) {
        state.file << out;
        // Flushed per line so that the text has left the stream's buffer if the program aborts
        // right afterwards.
        state.file.flush();
    }
    // Called last and with the lock held: a line the sink logs itself lands after this one, and
    // other threads wait until the sink returns. Such a nested line reaches the sink again, so a
    // sink that logs needs its own stopping condition.
    if (state.sink) state.sink(line);
}

bool Log::SetFile(const std::string& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file.is_open()) state.file.close();
    if (path.empty()) return true;
    state.file.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!state.file.is_open()) {
        std::fprintf(stderr, "[W] cannot open log file %s\n", path.c_str());
        return false;
    }
    return true;
}

bool Log::StartNewFile(const std::string& path, int keep) {
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        if (state.file.is_open()) state.file.close();
        auto old = [&path](int n) { return n == 0 ? path : path + "." + std::to_string(n); };
        std::error_code ec;
        // Works from the oldest file down so no rename overwrites a run still to be moved. With
        // keep 2, "log.2" is removed, "log.1" becomes "log.2" and "log" becomes "log.1". Errors go
        // into ec and are ignored, since on early runs some of these files don't exist yet.
        std::filesystem::remove(old(keep), ec);
        for (int n = keep - 1; n >= 0; --n) std::filesystem::rename(old(n), old(n + 1), ec);
        std::filesystem::remove(path, ec);  // keep 0: nothing is kept
    }
    return SetFile(path);
}

void Log::SetSink(std::function<void(const LogLine&)> sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sink = std::move(sink);
}

void Log::Attach(LogCapture* capture) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(capture);
}

void Log::Detach(LogCapture* capture) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, capture);
}

}  // namespace engine
