// Resources by path on the headless host: refused paths, extension lookup, caching, and the
// three kinds (sprites, sounds, text) in a temporary resource folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Resources.h"
#include "platform/render/Sprite.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit PCM WAV header and `samples` silent samples at 8000 Hz.
std::string Wav(uint32_t samples) {
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    uint32_t data = samples * 2;
    return "RIFF" + le(36 + data, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
           le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4) + std::string(data, '\0');
}

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jianghu_res_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Write("ui/bg.png", "not decoded headless");
        Write("sfx/hit.wav", Wav(4000));
        Write("sfx/wind.ogg", "OggS");
        Write("text/table.csv", "a,b\n1,2\n");
        Write("text/notes.md", "# notes");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        Resources::SetRoot(std::string(JIANGHU_ASSETS) + "/resources");
        fs::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& bytes) {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        std::ofstream(root + "/" + relative, std::ios::binary) << bytes;
    }

    std::string root;
    HeadlessGame game;
};

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheFolder) {
    for (const char* path : {"", "/etc/passwd", "C:/x", "ui\\bg", "../ui/bg", "ui/../ui/bg", "ui/.."}) {
        SCOPED_TRACE(path);
        game.logs().Clear();
        std::string text = "untouched";
        EXPECT_EQ(Resources::LoadSprite(path), nullptr);
        EXPECT_EQ(Resources::LoadAudioClip(path), nullptr);
        EXPECT_FALSE(Resources::LoadText(path, text));
        EXPECT_EQ(text, "untouched");
        EXPECT_EQ(game.logs().Count(LogLevel::Warning), 3u);
        EXPECT_TRUE(game.logs().Contains("refused"));
    }
    // Dots inside a name are not a climb.
    EXPECT_FALSE(Resources::LoadSprite("ui/..bg"));
    EXPECT_FALSE(game.logs().Contains(LogLevel::Warning, "refused the sprite path \"ui/..bg\""));
}

// A link may point elsewhere in the folder, never out of it; a pipe or a device is no resource.
TEST_F(ResourcesTest, LinksStayInsideTheFolderAndOnlyRegularFilesAreRead) {
    const std::string outside = root + "_outside.txt";
    std::ofstream(outside) << "secret";
    fs::create_symlink(outside, root + "/text/leak.txt");
    fs::create_symlink(outside, root + "/ui/leak.png");
    fs::create_symlink(root + "/text/table.csv", root + "/text/alias.csv");
    fs::create_symlink("/dev/zero", root + "/text/zero.txt");
    ASSERT_EQ(mkfifo((root + "/text/pipe.txt").c_str(), 0600), 0);

    std::string text = "untouched";
    EXPECT_FALSE(Resources::LoadText("text/leak", text));
    EXPECT_EQ(Resources::LoadSprite("ui/leak"), nullptr);
    EXPECT_TRUE(
        game.logs().Contains(LogLevel::Warning, "refused the text path \"text/leak\": it leads outside"));
    EXPECT_TRUE(
        game.logs().Contains(LogLevel::Warning, "refused the sprite path \"ui/leak\": it leads outside"));
    EXPECT_FALSE(Resources::LoadText("text/zero", text));  // would read for ever
    EXPECT_FALSE(Resources::LoadText("text/pipe", text));  // would wait for ever
    EXPECT_EQ(text, "untouched");
    ASSERT_TRUE(Resources::LoadText("text/alias", text));
    EXPECT_EQ(text, "a,b\n1,2\n");
    fs::remove(outside);
}

TEST_F(ResourcesTest, SpritesFindTheirExtensionAndAreCached) {
    auto sprite = Resources::LoadSprite("ui/bg");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "bg");
    EXPECT_EQ(sprite->size(), Vector2(64, 64));
    ASSERT_NE(sprite->texture, nullptr);
    EXPECT_EQ(sprite->texture->path, "ui/bg.png");
    EXPECT_EQ(Resources::LoadSprite("ui/bg"), sprite);
    EXPECT_NE(Resources::LoadSprite("ui/bg.png"), nullptr);

    EXPECT_EQ(Resources::LoadSprite("ui/missing"), nullptr);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "ui/missing"));
    EXPECT_EQ(Resources::LoadSprite("sfx/hit"), nullptr);  // a sound is not an image
    EXPECT_EQ(Resources::LoadSprite("sfx/hit.wav"), nullptr);
}

TEST_F(ResourcesTest, AudioClipsComeFromTheBackend) {
    auto hit = Resources::LoadAudioClip("sfx/hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "hit");
    EXPECT_FLOAT_EQ(hit->length(), 0.5f);
    EXPECT_EQ(Resources::LoadAudioClip("sfx/hit"), hit);
    auto wind = Resources::LoadAudioClip("sfx/wind");
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->name(), "wind");
    EXPECT_EQ(Resources::LoadAudioClip("ui/bg"), nullptr);
}

TEST_F(ResourcesTest, TextByStemOrAsGiven) {
    std::string text;
    ASSERT_TRUE(Resources::LoadText("text/table", text));
    EXPECT_EQ(text, "a,b\n1,2\n");
    ASSERT_TRUE(Resources::LoadText("text/notes.md", text));
    EXPECT_EQ(text, "# notes");
    text = "kept";
    EXPECT_FALSE(Resources::LoadText("text/notes", text));
    EXPECT_EQ(text, "kept");

    // Cached: a changed file is not read again until the cache is cleared.
    Write("text/table.csv", "changed");
    ASSERT_TRUE(Resources::LoadText("text/table", text));
    EXPECT_EQ(text, "a,b\n1,2\n");
    Resources::ClearCache();
    ASSERT_TRUE(Resources::LoadText("text/table", text));
    EXPECT_EQ(text, "changed");
}

}  // namespace
}  // namespace engine
