#pragma once
// File access for the game: the persistent data folder and whole-file reads and writes.
// Writes are atomic (temporary file in the same folder, fsync, rename over the old file), so a
// crash or a full disk never leaves a torn file: either the old or the new contents remain.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
public:
    // The per-user folder where saves and settings live: the desktop host sets SDL's pref
    // path, tests a temporary folder.
    static void SetDataFolder(const std::string& path);
    static const std::string& DataFolder();
    // The data folder joined with a relative path ("saves/slot1.json"). With no data folder the
    // result stays relative, and every call below refuses a relative path: reads find nothing,
    // writes, new folders and deletions fail with a warning. So a game without a data folder
    // keeps nothing, rather than writing into the folder it was started from.
    static std::string DataPath(std::string_view relative);

    static bool Exists(const std::string& path);
    // Every read stops here: no file of ours comes near it, and a hand-placed giant is refused
    // instead of filling the memory.
    static constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;
    // Reads the whole file as bytes. False when it is missing (silently) or unreadable (with
    // a warning); out is untouched on failure. Only regular files are read (a named pipe would
    // block for ever, a device may never end), and none longer than maxBytes.
    static bool ReadAllText(const std::string& path, std::string& out, std::size_t maxBytes = kMaxReadBytes);
    // Replaces the file's contents atomically; its folder must exist. On failure logs a
    // warning with the path and the reason, leaves the old file as it was, leaves no
    // temporary file behind and returns false.
    static bool WriteAllText(const std::string& path, std::string_view text);
    // Creates the folder and its missing parents; true when it exists afterwards.
    static bool CreateFolder(const std::string& path);
    // Removes a file or an empty folder; true when nothing is left at the path.
    static bool Delete(const std::string& path);
    // Names (not paths) of the regular files directly in the folder, sorted; empty when the
    // folder is missing.
    static std::vector<std::string> ListFiles(const std::string& folder);

    // Removes the temporary files that writes to `path` left next to it when the process died
    // mid-write (a write in progress in another running process is left alone). Returns how
    // many were removed.
    static int RemoveLeftoverTemporaries(const std::string& path);

    // Test hook: the next n writes fail after writing half of the temporary file, as a full
    // disk would. 0 turns it off.
    static void FailWritesForTest(int n);
};

}  // namespace engine
