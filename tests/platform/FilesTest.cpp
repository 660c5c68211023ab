// Files (data folder, atomic writes) and JSON records.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/LogCapture.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "tests/platform/DeepJson.h"

namespace engine {
namespace {

// A fresh temporary data folder per test, removed afterwards; warnings are captured.
class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "jianghu_files_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // buffer, and the real folder name is known only after the call. If it fails, the
        // assertion leaves SetUp before a folder that does not exist becomes the data folder.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The data folder is static state in Files, shared by the whole process. Setting it again
        // before each test also undoes what a test that clears it leaves behind.
        Files::SetDataFolder(folder);
    }
    void TearDown() override {
        // The failure count is static too. A test that stops at an ASSERT before using up its
        // failures would otherwise hand them to the next test's writes.
        Files::FailWritesForTest(0);
        // remove_all deletes a symbolic link itself and does not follow it, so the link to
        // /dev/zero made by one test goes without touching the device.
        std::filesystem::remove_all(folder);
    }
    std::string Read(const std::string& path) {
        // The result of ReadAllText is dropped on purpose of the marker: a failed read leaves the
        // text alone, so "<unread>" comes back and cannot be mistaken for an empty file.
        std::string text = "<unread>";
        Files::ReadAllText(path, text);
        return text;
    }

    std::string folder;
    LogCapture log;
};

TEST_F(FilesTest, DataPathJoinsOntoTheDataFolder) {
    EXPECT_EQ(Files::DataFolder(), folder);
    EXPECT_EQ(Files::DataPath("saves/slot1.json"), folder + "/saves/slot1.json");
}

TEST_F(FilesTest, WriteCreatesAndOverwritesWholeFiles) {
    std::string path = Files::DataPath("settings.json");
    EXPECT_FALSE(Files::Exists(path));
    ASSERT_TRUE(Files::WriteAllText(path, "first, and longer"));
    EXPECT_EQ(Read(path), "first, and longer");
    // The length is given because the bytes hold a NUL, where a plain C string would end: three
    // letters, the NUL and 0xFF make 5. This text is also shorter than the 17 bytes before it, so
    // a write that did not replace the whole file would leave a tail.
    ASSERT_TRUE(Files::WriteAllText(path, std::string("2nd\0\xff", 5)));
    EXPECT_EQ(Read(path), std::string("2nd\0\xff", 5));
    ASSERT_TRUE(Files::WriteAllText(path, ""));
    EXPECT_EQ(Read(path), "");
    // The listing covers the whole folder, so it also shows that none of the three successful
    // writes left a temporary file beside the target.
    EXPECT_EQ(Files::ListFiles(folder), std::vector<std::string>{"settings.json"});
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    std::string path = Files::DataPath("save.json");
    ASSERT_TRUE(Files::WriteAllText(path, "old contents"));
    // The next two writes fail, one over an existing file and one to a new name. The write after
    // them has to succeed, which shows that the hook counts down and does not stay on.
    Files::FailWritesForTest(2);
    EXPECT_FALSE(Files::WriteAllText(path, "new contents that never land"));
    EXPECT_FALSE(Files::WriteAllText(Files::DataPath("fresh.json"), "also fails"));
    EXPECT_EQ(Read(path), "old contents");
    // The missing fresh.json matters as much as the kept save.json: a failed first write must not
    // leave an empty or partial file that a later load would find.
    EXPECT_EQ(Files::ListFiles(folder), std::vector<std::string>{"save.json"});
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, path));
    EXPECT_TRUE(log.Contains("No space left on device"));

    ASSERT_TRUE(Files::WriteAllText(path, "third"));  // the hook is used up
    EXPECT_EQ(Read(path), "third");
}

TEST_F(FilesTest, WriteIntoMissingFolderFailsWithAWarning) {
    std::string path = Files::DataPath("nowhere/save.json");
    // WriteAllText does not create parent folders. A caller that saves into a subfolder has to
    // call CreateFolder first.
    EXPECT_FALSE(Files::WriteAllText(path, "x"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, path));
    EXPECT_FALSE(Files::Exists(path));
}

TEST_F(FilesTest, ReadOfMissingFileFailsQuietlyAndLeavesOutAlone) {
    std::string out = "kept";
    EXPECT_FALSE(Files::ReadAllText(Files::DataPath("missing.txt"), out));
    EXPECT_EQ(out, "kept");
    // A missing file is an ordinary case, such as a first start, so no line of any level is
    // logged. Files that exist but are refused do give a warning.
    EXPECT_TRUE(log.lines().empty());
}

// A named pipe would block the start for ever and a device may never end: only regular files,
// and none beyond the size limit, are read.
TEST_F(FilesTest, ReadsOnlyRegularFilesOfASaneSize) {
    // Nothing opens the writing end, so a plain blocking open would hang the whole test run here
    // instead of failing one expectation.
    ASSERT_EQ(mkfifo(Files::DataPath("pipe.json").c_str(), 0600), 0);
    // A character device reports a size of 0, so the size limit alone would let this one through
    // and the read would find no end. The file type has to be checked as well.
    std::filesystem::create_symlink("/dev/zero", Files::DataPath("zero.json"));
    ASSERT_TRUE(Files::WriteAllText(Files::DataPath("big.json"), std::string(100, 'x')));
    std::filesystem::create_directory(Files::DataPath("folder.json"));
    struct Case {
        const char* name;
        const char* why;
    };
    const Case cases[] = {{"pipe.json", "not a regular file"},
                          {"zero.json", "not a regular file"},
                          {"folder.json", ""},
                          {"big.json", "too large"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases share the same reason text, so without clearing, a warning from the earlier
        // case could satisfy the check of the later one.
        log.Clear();
        std::string out = "kept";
        // The limit is 99 bytes and big.json holds 100, one too many. The read with a limit of 100
        // further down succeeds, so the limit itself is still allowed.
        EXPECT_FALSE(Files::ReadAllText(Files::DataPath(c.name), out, 99));
        EXPECT_EQ(out, "kept");
        EXPECT_TRUE(log.Contains(LogLevel::Warning, Files::DataPath(c.name)));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.why));
    }
    std::string out;
    EXPECT_TRUE(Files::ReadAllText(Files::DataPath("big.json"), out, 100));
    EXPECT_EQ(out.size(), 100u);
}

// With no data folder, paths made by DataPath stay relative: nothing is read from, written to or
// removed from the folder the game was started in.
TEST_F(FilesTest, WithoutADataFolderNothingLandsInTheWorkingFolder) {
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder moves into the test folder so that any relative path that slips through
    // lands where the listing at the end can see it.
    std::filesystem::current_path(folder);
    // Bait, written by absolute path while a data folder is still set. The relative name
    // stray.json now exists in the working folder, so the failed read and delete below are
    // refusals and not just a missing file.
    ASSERT_TRUE(Files::WriteAllText(folder + "/stray.json", "{}"));
    Files::SetDataFolder("");
    const std::string relative = Files::DataPath("saves/save_meta.json");
    EXPECT_EQ(relative, "saves/save_meta.json");
    EXPECT_FALSE(Files::CreateFolder(Files::DataPath("saves")));
    EXPECT_FALSE(Files::WriteAllText(relative, "{}"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Cannot write saves/save_meta.json: there is no data folder to keep it in"));
    std::string text = "kept";
    EXPECT_FALSE(Files::ReadAllText(Files::DataPath("stray.json"), text));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(Files::Delete(Files::DataPath("stray.json")));
    EXPECT_TRUE(Files::ListFiles(Files::DataPath("")).empty());
    // The working folder belongs to the whole process and TearDown removes the current one, so it
    // has to be put back before the test ends.
    std::filesystem::current_path(before);
    EXPECT_EQ(Files::ListFiles(folder), std::vector<std::string>{"stray.json"}) << "nothing else was made";
    EXPECT_FALSE(std::filesystem::exists(folder + "/saves"));
}

TEST_F(FilesTest, FoldersListingAndDelete) {
    std::string sub = Files::DataPath("a/b/c");
    // One call makes the whole chain a, a/b and a/b/c.
    EXPECT_TRUE(Files::CreateFolder(sub));
    EXPECT_TRUE(Files::CreateFolder(sub));  // already there
    ASSERT_TRUE(Files::WriteAllText(Files::DataPath("a/z.txt"), "z"));
    ASSERT_TRUE(Files::WriteAllText(Files::DataPath("a/m.txt"), "m"));
    // The files were written as z then m but are listed as m then z, so the result is sorted. It
    // holds bare names, and the subfolder b is left out because it is not a file.
    EXPECT_EQ(Files::ListFiles(Files::DataPath("a")), (std::vector<std::string>{"m.txt", "z.txt"}));
    EXPECT_TRUE(Files::ListFiles(Files::DataPath("none")).empty());

    EXPECT_TRUE(Files::Delete(Files::DataPath("a/z.txt")));
    EXPECT_TRUE(Files::Delete(Files::DataPath("a/z.txt")));  // nothing left is success too
    EXPECT_EQ(Files::ListFiles(Files::DataPath("a")), std::vector<std::string>{"m.txt"});
    // Delete is not recursive: folder a still holds b and m.txt, so it is refused and its contents
    // stay.
    EXPECT_FALSE(Files::Delete(Files::DataPath("a")));  // not empty
    EXPECT_TRUE(Files::Exists(Files::DataPath("a/m.txt")));
}

// ---- Json ----

struct Item {
    std::string name = "none";
    int count = 1;
    friend bool operator==(const Item&, const Item&) = default;
};
JSON_RECORD(Item, name, count)

// Fields in an order that is not alphabetical, so sorted keys would show.
struct Save {
    int version = 3;
    std::string title = "untitled";
    float volume = 0.5f;
    bool sound = true;
    // These values differ from Item's own defaults ("none", 1), so a partly filled weapon shows
    // whether the missing field came from Save or from Item.
    Item weapon{"sword", 2};
    std::vector<Item> bag;
    std::vector<int> flags;
    friend bool operator==(const Save&, const Save&) = default;
};
JSON_RECORD(Save, version, title, volume, sound, weapon, bag, flags)

TEST(JsonTest, WritesKeysInDeclarationOrder) {
    Save save;
    save.bag = {{"rice", 3}};
    // 0.1f is not exactly 0.1. The expected text shows that a float is written with the digits a
    // float needs, not widened to a double, which would print 0.10000000149011612.
    save.volume = 0.1f;
    EXPECT_EQ(Json::Write(save, false),
              R"({"version":3,"title":"untitled","volume":0.1,"sound":true,)"
              R"("weapon":{"name":"sword","count":2},"bag":[{"name":"rice","count":3}],"flags":[]})");
    EXPECT_EQ(Json::Write(Item{}, true), "{\n    \"name\": \"none\",\n    \"count\": 1\n}");
}

TEST(JsonTest, RoundTripsAndWritesBadUtf8AsReplacement) {
    Save save;
    save.version = 7;
    save.title = "江湖";
    // One third has no finite decimal form, and the records are compared with exact equality, so
    // the written digits must be enough to give back the very same float.
    save.volume = 1.0f / 3.0f;
    save.bag = {{"a", 1}, {"b", 2}};
    save.flags = {4, 5};
    Save back;
    ASSERT_TRUE(Json::Read(Json::Write(save, true), back));
    EXPECT_EQ(back, save);

    // The byte 0xFF cannot occur in valid UTF-8. It is written as EF BF BD, the replacement
    // character U+FFFD, so one bad byte in a text does not make the whole save fail.
    Item bad{"x\xff", 1};
    EXPECT_EQ(Json::Write(bad, false), "{\"name\":\"x\xEF\xBF\xBD\",\"count\":1}");
}

Save ListedInts() {
    Save save;
    save.flags = {1, 2};
    return save;
}

TEST(JsonTest, ReadingKeepsDefaultsForMissingUnknownAndWrongTypedValues) {
    LogCapture quiet;
    struct Case {
        const char* text;
        Save want;
    };
    Save defaults;
    Save named = defaults;
    named.title = "chapter";
    Save partlyNested = defaults;
    partlyNested.weapon.count = 9;  // the name keeps the enclosing record's default
    Save listed = defaults;
    listed.flags = {1, 2};
    listed.bag = {{"a", 1}};
    // The numbers sit just past each range: 2147483648 and -2147483649 are one beyond int,
    // 4294967296 is 2^32 and would wrap to 0, 1e39 passes the largest float (about 3.4e38) and
    // 1e309 the largest double (about 1.8e308). A bad list entry is dropped, while a bad single
    // field keeps its default.
    const Case cases[] = {
        {"{}", defaults},
        {R"({"title":"chapter","extra":{"deep":[1]},"other":5})", named},
        {R"({"title":"chapter","version":"four","sound":null,"volume":"loud"})", named},
        {R"({"weapon":{"count":9}})", partlyNested},
        {R"({"weapon":5,"bag":7,"flags":"x"})", defaults},
        {R"({"bag":[{"name":"a"},3],"flags":[1,2]})", listed},  // a bad entry goes, the others stay
        // Out of the field's range: the default, never an undefined conversion.
        {R"({"version":1e20,"volume":1e39,"flags":[1,4294967296,2,1.5e300,-2147483649]})", ListedInts()},
        {R"({"version":-2147483649,"sound":1,"weapon":{"count":2147483648}})", defaults},
        // Beyond double range: only that field keeps its default, not the whole record.
        {R"({"title":"chapter","version":1e309,"volume":-1E+400,"weapon":{"count":9,"name":"sword"}})",
         [&] {
             Save s = named;
             s.weapon.count = 9;
             return s;
         }()},
        {R"({"title":"chapter","flags":[1e999,"1e999",2]})",
         [&] {
             Save s = named;
             s.flags = {2};
             return s;
         }()},
    };
    for (const Case& c : cases) {
        Save out;
        out.version = 99;  // reading starts from construction defaults, not from out
        ASSERT_TRUE(Json::Read(c.text, out)) << c.text;
        EXPECT_EQ(out, c.want) << c.text;
    }
}

TEST(JsonTest, BadValuesAreNamedInAWarning) {
    LogCapture logs;
    Save out;
    // Four fields are wrong and four warnings follow. The list reports its dropped entries in one
    // line, and the good entries close up, so 1, "x", 2 becomes 1, 2.
    ASSERT_TRUE(Json::Read(R"({"version":1e20,"title":7,"flags":[1,"x",2],"bag":{}})", out));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "[Json] Save.version: 1e+20 is out of range"));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "[Json] Save.title: number where a text belongs"));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "[Json] Save.flags: dropped 1 of 3 entries"));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "[Json] Save.bag: not a list"));
    EXPECT_EQ(logs.Count(LogLevel::Warning), 4u);
    EXPECT_EQ(out.flags, (std::vector<int>{1, 2}));

    logs.Clear();
    // A number past double range reaches the field as a string, as the expected warning shows. The
    // same characters inside a real text must come through unchanged.
    ASSERT_TRUE(Json::Read(R"({"title":"1e309 in a text stays","version":1e309})", out));
    EXPECT_EQ(out.title, "1e309 in a text stays");
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "[Json] Save.version: string where"));
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);

    logs.Clear();
    ASSERT_TRUE(Json::Read(R"({"title":"fine","flags":[2147483647,-2147483648],"volume":-3.4e38})", out));
    EXPECT_EQ(logs.Count(LogLevel::Warning), 0u) << "the ends of each range still fit";
    // The lowest int is written as a subtraction because 2147483648, without its sign, does not
    // fit an int.
    EXPECT_EQ(out.flags, (std::vector<int>{2147483647, -2147483647 - 1}));
}

TEST(JsonTest, FailuresLeaveOutUntouchedAndSayWhy) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"version": 3)", "parse error"},
        {"", "parse error"},
        {R"({"version": 3} trailing)", "parse error"},
        {"[1, 2]", "must be read from an object"},
    };
    for (const Case& c : cases) {
        Save out;
        out.version = 99;
        std::string error;
        EXPECT_FALSE(Json::Read(c.text, out, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(out.version, 99);
    }
    Save out;
    EXPECT_FALSE(Json::Read("{", out));  // no error string asked for
}

// Refused before anything is built, as text that does not parse, and out stays as it was.
TEST(JsonTest, TextNestedTooDeeplyIsRefusedLikeTextThatDoesNotParse) {
    // The enclosing object counts as a level of its own, so the case at the bound inside an object
    // nests one level fewer: 255 + 1 = 256, the number the message names.
    constexpr int kBound = Json::kMaxDepth;
    // Brackets inside texts, after escaped quotes and backslashes, open nothing.
    const std::string brackets = std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\\\\";
    struct Case {
        const char* what;
        std::string text;
        bool parses;
    };
    // The bracket text holds 2000 openers that are never closed, far past the bound. It ends in an
    // escaped backslash, so the quote after it does close the text; a scan that took that quote as
    // escaped would lose track of where texts begin and end.
    const Case cases[] = {
        {"a deep value inside an object", deepjson::ValueInsideObject(), false},
        {"a deep array", deepjson::Array(), false},
        {"a deep object", deepjson::Object(), false},
        {"a deep value as the last key", deepjson::ValueInsideObject(""), false},
        {"one level past the bound", deepjson::Array(kBound + 1), false},
        {"at the bound", deepjson::Array(kBound), true},
        {"at the bound inside an object", deepjson::ValueInsideObject("\"a\":1", kBound - 1), true},
        {"brackets in texts", "{\"t\":\"" + brackets + "\",\"u\":[\"" + brackets + "\"]}", true},
    };
    for (const Case& c : cases) {
        OrderedJson out = "untouched";
        std::string error;
        EXPECT_EQ(Json::Parse(c.text, out, &error), c.parses) << c.what << ": " << error;
        if (c.parses) continue;
        EXPECT_EQ(out, "untouched") << c.what;
        EXPECT_EQ(error, "巢狀過深（陣列與物件超過 256 層）") << c.what;
        Save record;
        record.version = 99;
        EXPECT_FALSE(Json::Read(c.text, record)) << c.what;
        EXPECT_EQ(record.version, 99) << c.what;
    }
}

TEST_F(FilesTest, JsonFilesGoThroughAtomicWrites) {
    std::string path = Files::DataPath("save.json");
    Save save;
    save.title = "on disk";
    ASSERT_TRUE(Json::WriteFile(path, save));
    // The 19 characters are the brace and line break (2), four spaces, the quoted key (9), the
    // colon and space (2), the digit and the comma. They show that files are written in the
    // indented form.
    EXPECT_EQ(Read(path).substr(0, 19), "{\n    \"version\": 3,");
    Save back;
    ASSERT_TRUE(Json::ReadFile(path, back));
    EXPECT_EQ(back, save);

    std::string error;
    // ReadAllText says nothing about a missing file, so the error string is where the caller
    // learns which path could not be read.
    EXPECT_FALSE(Json::ReadFile(Files::DataPath("none.json"), back, &error));
    EXPECT_NE(error.find("none.json"), std::string::npos);
}

}  // namespace
}  // namespace engine
