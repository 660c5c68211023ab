#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <charconv>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "platform/app/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string& DataFolderStorage() {
    static std::string folder;
    return folder;
}

std::atomic<int> failWritesLeft{0};
std::atomic<unsigned> tempCounter{0};

// Writes every byte, retrying after signals and short writes.
bool WriteFully(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The test hook's failure: half the bytes reach the temporary file, then the disk is "full".
bool WriteMaybeFailing(int fd, std::string_view text) {
    int left = failWritesLeft.load();
    while (left > 0 && !failWritesLeft.compare_exchange_weak(left, left - 1)) {
    }
    if (left > 0) {
        WriteFully(fd, text.data(), text.size() / 2);
        errno = ENOSPC;
        return false;
    }
    return WriteFully(fd, text.data(), text.size());
}

// ".<name>.tmp<pid>-<n>": hidden, and the pid tells whose write it was when one is left behind.
// (Built with fmt: g++ 12 at -O3 reports a false -Wrestrict on "." + std::string.)
std::string TemporaryName(const std::string& fileName, long pid, unsigned counter) {
    return fmt::format(".{0}.tmp{1}-{2}", fileName, pid, counter);
}

// A new, unique file next to the target, so the rename stays on one file system.
int OpenTemp(const fs::path& target, std::string& tempPath) {
    fs::path folder = target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = (folder / TemporaryName(target.filename().string(), ::getpid(), tempCounter++)).string();
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

bool ReadFailed(const std::string& path, const char* why) {
    Log::Warning("Cannot read {0}: {1}", path, why);
    return false;
}

struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

// The writer's process id when the name is one of TemporaryName's for the file, else -1.
long TemporaryOwner(const std::string& name, const std::string& fileName) {
    const std::string prefix = fmt::format(".{0}.tmp", fileName);
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    long pid = -1;
    auto [dash, ec] = std::from_chars(first, last, pid);
    if (ec != std::errc() || dash == first || dash == last || *dash != '-') return -1;
    unsigned counter = 0;
    auto [end, ec2] = std::from_chars(dash + 1, last, counter);
    if (ec2 != std::errc() || end != last || end == dash + 1) return -1;
    return pid;
}

bool IsOtherLiveProcess(long pid) {
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool WriteFailed(const std::string& path, const char* step, const std::string& tempPath, int fd) {
    int saved = errno;
    if (fd >= 0) ::close(fd);
    if (!tempPath.empty()) ::unlink(tempPath.c_str());
    Log::Warning("Cannot write {0} ({1}): {2}", path, step, std::strerror(saved));
    return false;
}

// Every file of ours lives in the data folder, whose path is absolute. A relative path is what
// DataPath makes when there is no data folder (no per-user folder could be had): it would land in
// whatever folder the game was started from, so nothing is read, written or removed there.
bool Homeless(const std::string& path) { return !fs::path(path).is_absolute(); }

bool RefuseHomeless(const std::string& path, const char* what) {
    Log::Warning("Cannot {0} {1}: there is no data folder to keep it in", what, path);
    return false;
}

}  // namespace

void Files::SetDataFolder(const std::string& path) { DataFolderStorage() = path; }

const std::string& Files::DataFolder() { return DataFolderStorage(); }

std::string Files::DataPath(std::string_view relative) {
    return (fs::path(DataFolder()) / relative).string();
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::ReadAllText(const std::string& path, std::string& out, std::size_t maxBytes) {
    if (Homeless(path)) return false;  // as a missing file: nothing of ours can be there
    // Non-blocking, so that opening a named pipe returns at once instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        int saved = errno;
        if (saved != ENOENT && saved != ENOTDIR)
            Log::Warning("Cannot read {0}: {1}", path, std::strerror(saved));
        return false;
    }
    FileCloser closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return ReadFailed(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return ReadFailed(path, "not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return ReadFailed(path, "too large");
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return ReadFailed(path, std::strerror(errno));
        }
        if (got == 0) break;
        // The file may grow while it is read.
        if (text.size() + static_cast<std::size_t>(got) > maxBytes) return ReadFailed(path, "too large");
        text.append(buffer, static_cast<std::size_t>(got));
    }
    out = std::move(text);
    return true;
}

bool Files::WriteAllText(const std::string& path, std::string_view text) {
    if (Homeless(path)) return RefuseHomeless(path, "write");
    fs::path target(path);
    std::string tempPath;
    int fd = OpenTemp(target, tempPath);
    if (fd < 0) return WriteFailed(path, "create temporary file", "", -1);
    if (!WriteMaybeFailing(fd, text)) return WriteFailed(path, "write", tempPath, fd);
    if (::fsync(fd) != 0) return WriteFailed(path, "fsync", tempPath, fd);
    if (::close(fd) != 0) return WriteFailed(path, "close", tempPath, -1);
    if (::rename(tempPath.c_str(), path.c_str()) != 0) return WriteFailed(path, "rename", tempPath, -1);
    // The new contents are in place; without this the rename itself may not survive a crash.
    if (!SyncFolder(target.parent_path())) return WriteFailed(path, "fsync folder", "", -1);
    return true;
}

bool Files::CreateFolder(const std::string& path) {
    if (Homeless(path)) return RefuseHomeless(path, "create the folder");
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool Files::Delete(const std::string& path) {
    if (Homeless(path)) return RefuseHomeless(path, "delete");
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) Log::Warning("Cannot delete {0}: {1}", path, ec.message());
    return !fs::exists(fs::symlink_status(path, ec));
}

std::vector<std::string> Files::ListFiles(const std::string& folder) {
    std::vector<std::string> names;
    if (Homeless(folder)) return names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

int Files::RemoveLeftoverTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string fileName = target.filename().string();
    const fs::path folder = target.parent_path();
    int removed = 0;
    for (const std::string& name : ListFiles(folder.string())) {
        const long owner = TemporaryOwner(name, fileName);
        if (owner < 0 || IsOtherLiveProcess(owner)) continue;
        if (Delete((folder / name).string())) ++removed;
    }
    return removed;
}

void Files::FailWritesForTest(int n) { failWritesLeft = n; }

}  // namespace engine
