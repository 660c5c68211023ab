#include "platform/io/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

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

// A new, unique file next to the target, so the rename stays on one file system.
int OpenTemp(const fs::path& target, std::string& tempPath) {
    fs::path folder = target.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                           std::to_string(tempCounter++);
        tempPath = (folder / name).string();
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

bool WriteFailed(const std::string& path, const char* step, const std::string& tempPath, int fd) {
    int saved = errno;
    if (fd >= 0) ::close(fd);
    if (!tempPath.empty()) ::unlink(tempPath.c_str());
    Log::Warning("Cannot write {0} ({1}): {2}", path, step, std::strerror(saved));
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

bool Files::ReadAllText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        int saved = errno;
        if (Exists(path)) Log::Warning("Cannot read {0}: {1}", path, std::strerror(saved));
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        Log::Warning("Cannot read {0}: read error", path);
        return false;
    }
    out = std::move(buffer).str();
    return true;
}

bool Files::WriteAllText(const std::string& path, std::string_view text) {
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
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool Files::Delete(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) Log::Warning("Cannot delete {0}: {1}", path, ec.message());
    return !fs::exists(fs::symlink_status(path, ec));
}

std::vector<std::string> Files::ListFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void Files::FailWritesForTest(int n) { failWritesLeft = n; }

}  // namespace engine
