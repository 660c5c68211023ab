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
#include "platform/io/Files.h"
#include "platform/io/Resources.h"
#include "platform/render/Sprite.h"
#include "tests/platform/MediaBytes.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing_media::Wav;

// Each test gets its own temporary folder as the resource root. The root is static state shared by
// the whole program, so it has to be put back afterwards.
class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jianghu_res_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // string then holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Write("ui/bg.png", testing_media::Png());
        Write("sfx/hit.wav", Wav(4000));
        Write("sfx/wind.ogg", testing_media::Ogg());
        Write("text/table.csv", "a,b\n1,2\n");
        Write("text/notes.md", "# notes");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        // The normal root is restored before the folder is deleted, so later tests don't look into
        // a folder that is gone.
        Resources::SetRoot(std::string(JIANGHU_ASSETS) + "/resources");
        fs::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& bytes) {
        fs::create_directories(fs::path(root + "/" + relative).parent_path());
        // The stream is a temporary and closes at the end of the statement, so the bytes are
        // written before the next load. Binary mode keeps the media bytes as they are.
        std::ofstream(root + "/" + relative, std::ios::binary) << bytes;
    }

    std::string root;
    // As a member it is built before SetUp and destroyed after TearDown, so the host exists
    // whenever Resources is used here.
    HeadlessGame game;
};

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheFolder) {
    // "ui/../ui/bg" would lead back to an existing picture and is refused all the same: any step
    // upwards counts, not just one that ends outside.
    for (const char* path : {"", "/etc/passwd", "C:/x", "ui\\bg", "../ui/bg", "ui/../ui/bg", "ui/.."}) {
        SCOPED_TRACE(path);
        // Cleared for each path, so the count below is exactly one warning from each of the three
        // loaders.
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
    // No such picture exists, so the load still fails; what matters is that it isn't the refusal
    // that stops it.
    EXPECT_FALSE(game.logs().Contains(LogLevel::Warning, "refused the sprite path \"ui/..bg\""));
}

// A link may point elsewhere in the folder, never out of it; a pipe or a device is no resource.
TEST_F(ResourcesTest, LinksStayInsideTheFolderAndOnlyRegularFilesAreRead) {
    // This file lies beside the root, not in it, so TearDown doesn't delete it and the test
    // removes it at the end.
    const std::string outside = root + "_outside.txt";
    std::ofstream(outside) << "secret";
    fs::create_symlink(outside, root + "/text/leak.txt");
    fs::create_symlink(outside, root + "/ui/leak.png");
    fs::create_symlink(root + "/text/table.csv", root + "/text/alias.csv");
    fs::create_symlink("/dev/zero", root + "/text/zero.txt");
    // Opening a pipe for reading blocks until somebody writes, so the kind of file has to be
    // checked before it is opened.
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
    // The link's target is inside the root, so it is followed and gives the contents of table.csv.
    ASSERT_TRUE(Resources::LoadText("text/alias", text));
    EXPECT_EQ(text, "a,b\n1,2\n");
    fs::remove(outside);
}

TEST_F(ResourcesTest, SpritesFindTheirExtensionAndAreCached) {
    auto sprite = Resources::LoadSprite("ui/bg");
    ASSERT_NE(sprite, nullptr);
    // The name is the last part of the path without its extension, while the texture path keeps
    // the extension that was found and stays relative to the root.
    EXPECT_EQ(sprite->name, "bg");
    EXPECT_EQ(sprite->size(), Vector2(64, 64));
    ASSERT_NE(sprite->texture, nullptr);
    EXPECT_EQ(sprite->texture->path, "ui/bg.png");
    // The same pointer comes back, so the second call was served from the cache.
    EXPECT_EQ(Resources::LoadSprite("ui/bg"), sprite);
    EXPECT_NE(Resources::LoadSprite("ui/bg.png"), nullptr);

    EXPECT_EQ(Resources::LoadSprite("ui/missing"), nullptr);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "ui/missing"));
    // The lookup tries only extensions of its own kind. Naming the .wav outright in the next line
    // doesn't get round that.
    EXPECT_EQ(Resources::LoadSprite("sfx/hit"), nullptr);  // a sound is not an image
    EXPECT_EQ(Resources::LoadSprite("sfx/hit.wav"), nullptr);
}

TEST_F(ResourcesTest, AudioClipsComeFromTheBackend) {
    auto hit = Resources::LoadAudioClip("sfx/hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "hit");
    // 4000 samples at 8000 Hz last 0.5 s.
    EXPECT_FLOAT_EQ(hit->length(), 0.5f);
    EXPECT_EQ(Resources::LoadAudioClip("sfx/hit"), hit);
    auto wind = Resources::LoadAudioClip("sfx/wind");
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->name(), "wind");
    EXPECT_EQ(Resources::LoadAudioClip("ui/bg"), nullptr);
}

// Pictures and sounds beyond what the game can draw or play, or not of a shipped format, are
// refused from their header with a warning naming the file; a file that fails is not tried again.
TEST_F(ResourcesTest, OversizedOrForeignMediaAreRefusedOnceFromTheirHeader) {
    using namespace testing_media;
    struct Case {
        const char* file;
        std::string bytes;
        // Only the start of the reason is needed, since the log is searched for a message
        // containing it.
        const char* why;
    };
    // The sound lengths follow from the headers. 44100 * 3 * 3600 samples at 44100 Hz are 10800 s.
    // In endless.wav the size field at byte 40 claims 4294967295 bytes, which at 16000 bytes a
    // second is 268435 s, though only 16 bytes are there. short.png is cut after 20 bytes, just
    // behind the width, so its height is missing.
    const Case cases[] = {
        {"ui/giant.png", Png(65535, 65535), "it declares 65535 x 65535 pixels; a side may be 1 to 4096"},
        {"ui/tall.png", Png(16, 4097), "it declares 16 x 4097 pixels"},
        {"ui/empty.png", Png(0, 16), "it declares 0 x 16 pixels"},
        {"ui/jpeg.png", std::string("\xFF\xD8\xFF\xE0", 4) + std::string(40, '\0'), "it is no PNG picture"},
        {"ui/short.png", Png().substr(0, 20), "it is no PNG picture"},
        {"sfx/hours.ogg", Ogg(uint64_t{44100} * 3 * 3600), "it lasts 10800 s, more than 600 s"},
        {"sfx/wide.ogg", Ogg(44100, 44100, 40), "it declares 40 channels"},
        {"sfx/fast.ogg", Ogg(44100, 4000000), "it declares 4000000 Hz"},
        {"sfx/opus.ogg", "OggS" + std::string(60, '\0'), "it is no Ogg Vorbis sound"},
        {"sfx/mp3.ogg", "ID3" + std::string(60, '\0'), "it is no Ogg sound"},
        {"sfx/endless.wav", Wav(8).replace(40, 4, "\xFF\xFF\xFF\xFF"), "it lasts 268435 s"},
        {"sfx/flac.wav", "fLaC" + std::string(60, '\0'), "it is no WAV sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.bytes);
        // The loader is asked without the extension and has to find it, yet the warning must name
        // the full file.
        const std::string path = fs::path(c.file).replace_extension().string();
        const bool picture = fs::path(c.file).extension() == ".png";
        game.logs().Clear();
        // The failure is remembered like a success, so the second and third attempts return null
        // without another warning.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (picture) {
                EXPECT_EQ(Resources::LoadSprite(path), nullptr);
            } else {
                EXPECT_EQ(Resources::LoadAudioClip(path), nullptr);
            }
        }
        EXPECT_TRUE(game.logs().Contains(
            LogLevel::Warning,
            std::string("refused the ") + (picture ? "image" : "sound") + " \"" + c.file + "\": " + c.why));
        EXPECT_EQ(game.logs().Count(LogLevel::Warning), 1u) << "asked three times, refused once";
    }
    // Beyond the read cap, whatever the header says (a sparse file: no disk is used).
    Write("ui/huge.png", Png());
    // The header still declares a valid 64 x 64 picture, so only the file size, one byte over the
    // cap, can be the reason for the refusal.
    fs::resize_file(root + "/ui/huge.png", Files::kMaxReadBytes + 1);
    game.logs().Clear();
    EXPECT_EQ(Resources::LoadSprite("ui/huge"), nullptr);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning,
                                     "refused the image \"ui/huge.png\": it holds 67108865 "
                                     "bytes, more than the 67108864 a file may"));
    // The largest accepted sizes still load.
    Write("ui/edge.png", Png(4096, 4096));
    EXPECT_NE(Resources::LoadSprite("ui/edge"), nullptr);
    // 44100 * 600 samples last exactly 600 s. The limit itself is allowed, as is a side of 4096.
    Write("sfx/long.ogg", Ogg(44100 * 600));
    EXPECT_NE(Resources::LoadAudioClip("sfx/long"), nullptr);
}

TEST_F(ResourcesTest, TextByStemOrAsGiven) {
    std::string text;
    ASSERT_TRUE(Resources::LoadText("text/table", text));
    EXPECT_EQ(text, "a,b\n1,2\n");
    // A full file name is taken as it stands, so .md can be read this way although the stem lookup
    // below doesn't try it.
    ASSERT_TRUE(Resources::LoadText("text/notes.md", text));
    EXPECT_EQ(text, "# notes");
    text = "kept";
    EXPECT_FALSE(Resources::LoadText("text/notes", text));
    // A failed load leaves the caller's string alone, so a default put there beforehand survives.
    EXPECT_EQ(text, "kept");

    // Cached: a changed file is not read again until the cache is cleared.
    Write("text/table.csv", "changed");
    ASSERT_TRUE(Resources::LoadText("text/table", text));
    EXPECT_EQ(text, "a,b\n1,2\n");
    // Clearing the cache is what makes the next load go back to the disk and see the new contents.
    Resources::ClearCache();
    ASSERT_TRUE(Resources::LoadText("text/table", text));
    EXPECT_EQ(text, "changed");
}

}  // namespace
}  // namespace engine
