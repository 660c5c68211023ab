#pragma once
// A fresh temporary data folder for a fuzz target, set before its engine boots so that nothing
// reads or writes the folder the game uses.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/io/Files.h"

inline std::string MakeFuzzDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jianghu_fuzz_XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    engine::Files::SetDataFolder(pattern);
    return pattern;
}
