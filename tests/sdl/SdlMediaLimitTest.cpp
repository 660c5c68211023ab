// A picture that declares a giant size, loaded through the desktop host in a child process whose
// address space is capped: the header is read and the picture refused before anything decodes it,
// so the child neither runs out of memory nor grows without bound.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/Resources.h"
#include "tests/platform/MediaBytes.h"
#include "tests/sdl/SdlTestDriver.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The sanitizer's shadow memory needs an uncapped address space.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Exit codes of the child: 0 refused with a warning naming the file, 1 loaded, 2 no warning.
[[noreturn]] void LoadGiantUnderALimit(const std::string& root) {
    const rlimit cap{rlim_t{1} << 31, rlim_t{1} << 31};  // 2 GiB; the picture would need 16 GiB
    if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(3);
    SdlTestDriver driver(320, 240, RendererKind::Software);
    Resources::SetRoot(root);
    const bool loaded = Resources::LoadSprite("background/title") != nullptr;
    const bool warned = driver.logs().Contains(LogLevel::Warning,
                                               "refused the image \"background/title.png\": it declares "
                                               "65535 x 65535 pixels; a side may be 1 to 4096");
    _exit(loaded ? 1 : warned ? 0 : 2);
}

TEST(SdlMediaLimitTest, GiantPictureIsRefusedBeforeItIsDecoded) {
    if (kSanitized) GTEST_SKIP() << "an address-space cap and the sanitizer do not mix";
    const std::string root =
        (fs::temp_directory_path() / ("jianghu-giant-" + std::to_string(getpid()))).string();
    fs::create_directories(root + "/background");
    // A real header and a little compressed data after it, as the 1.4 KB file that was found.
    std::ofstream(root + "/background/title.png", std::ios::binary)
        << testing_media::Png(65535, 65535) << std::string(1400, '\x78');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) LoadGiantUnderALimit(root);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    fs::remove_all(root);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the picture loaded; 2: no warning named it; 3: no limit";
}

}  // namespace
}  // namespace engine
