// Small engine services: log, random source, number parsing, enum names, date text, caller
// names and multicast events.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

#include "platform/app/CallerName.h"
#include "platform/app/DateTime.h"
#include "platform/app/EnumNames.h"
#include "platform/app/Log.h"
#include "platform/app/LogCapture.h"
#include "platform/app/Parse.h"
#include "platform/app/Random.h"
#include "platform/core/Event.h"

namespace engine {
namespace {

// ---- Log ----

TEST(LogTest, FormatsNumberedPlaceholdersAndKeepsBadTextAsWritten) {
    struct Case {
        std::string got, want;
    };
    // got is computed while the table is built. A placeholder may repeat and come in any order,
    // while one bad or unfilled brace group leaves the whole text as written, doubled braces
    // included.
    const Case cases[] = {
        {Log::Format("{1} before {0}", "a", 2), "2 before a"},
        {Log::Format("{0} and {0}", 1.5f), "1.5 and 1.5"},
        {Log::Format("open {0", 1), "open {0"},             // bad braces
        {Log::Format("needs {1}", 1), "needs {1}"},         // missing argument
        {Log::Format("set {x} {{", 1), "set {x} {{"},       // named placeholder
        {Log::Format("no args {0} {{"), "no args {0} {{"},  // without arguments: as written
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(LogTest, CaptureRecordsLevelsWhileItLives) {
    LogCapture outer;
    {
        // Captures nest: a line reaches both inner and outer while both live. Hence outer ends
        // with 4 + 1 = 5 lines, and clearing inner takes nothing from outer.
        LogCapture inner;
        Log::Info("loaded {0} cards", 12);
        Log::Warning("missing {0}", "flag.json");
        Log::Error("bad line {0}", 7);
        Log::Error("bad line {0}", 8);
        EXPECT_EQ(inner.lines().size(), 4u);
        EXPECT_EQ(inner.lines()[0].text, "loaded 12 cards");
        EXPECT_EQ(inner.lines()[0].level, LogLevel::Info);
        EXPECT_TRUE(inner.Contains("flag.json"));
        EXPECT_TRUE(inner.Contains(LogLevel::Warning, "missing"));
        EXPECT_FALSE(inner.Contains(LogLevel::Error, "missing"));
        EXPECT_EQ(inner.Count(LogLevel::Error), 2u);
        inner.Clear();
        EXPECT_TRUE(inner.lines().empty());
    }
    Log::Info("after inner");
    EXPECT_EQ(outer.lines().size(), 5u);
    EXPECT_EQ(outer.lines().back().text, "after inner");
}

TEST(LogTest, QuietCaptureKeepsStderrClean) {
    // gtest's redirection has to wrap both captures, because it is read only after they are gone.
    // The default capture holds lines back from stderr and the one built with false lets them
    // through.
    testing::internal::CaptureStderr();
    {
        LogCapture quiet;
        Log::Warning("hidden {0}", 1);
    }
    {
        LogCapture loud(false);
        Log::Warning("shown {0}", 2);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("hidden"), std::string::npos);
    EXPECT_NE(err.find("[W] shown 2\n"), std::string::npos);
}

// Each run starts a new log file; the last few runs' files stay beside it, older ones go.
TEST(LogTest, EachRunStartsANewFileAndKeepsTheLastFew) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "jianghu_log_runs";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "jianghu.log").string();
    LogCapture quiet(true);
    for (int run = 1; run <= 7; ++run) {
        // Each call moves the older files up by one number. After 7 runs with 3 kept, run 7 is in
        // the plain file, runs 6 to 4 are in .1 to .3, and runs 1 to 3 are gone.
        ASSERT_TRUE(Log::StartNewFile(path, 3));
        Log::Info("run {0}", run);
    }
    Log::SetFile("");
    auto read = [](const std::string& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read(path), "[I] run 7\n");
    EXPECT_EQ(read(path + ".1"), "[I] run 6\n");
    EXPECT_EQ(read(path + ".3"), "[I] run 4\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".4"));
    // The default-constructed iterator marks the end of the listing; 4 is the current file plus
    // the three kept.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 4);
    std::filesystem::remove_all(folder);
}

TEST(LogTest, FileAndSinkGetEveryLineWithPrefixes) {
    std::string path = (std::filesystem::temp_directory_path() / "jianghu_log_test.txt").string();
    std::remove(path.c_str());
    std::vector<LogLine> sunk;
    LogCapture capture;
    ASSERT_TRUE(Log::SetFile(path));
    // The sink refers to the local vector sunk, so it is taken off again before the test returns.
    // The capture living at the same time does not keep lines from the file or the sink.
    Log::SetSink([&](const LogLine& line) { sunk.push_back(line); });
    Log::Info("one");
    Log::Error("two {0}", 2);
    Log::SetFile("");
    Log::SetSink(nullptr);
    Log::Info("not in file");

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[I] one\n[E] two 2\n");
    ASSERT_EQ(sunk.size(), 2u);
    EXPECT_EQ(sunk[1].level, LogLevel::Error);
    std::remove(path.c_str());
}

// ---- Random ----

class RandomTest : public testing::Test {
protected:
    // The generator and its script are static state shared by the tests. A fixed seed makes each
    // run draw the same numbers, and clearing the script afterwards keeps unused queued values
    // from the next test.
    void SetUp() override { Random::InitState(1234); }
    void TearDown() override { Random::ClearScript(); }
};

TEST_F(RandomTest, IntRangeExcludesMaxAndEmptyRangeGivesMin) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 3), 5);
    EXPECT_EQ(Random::Range(-2, -1), -2);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(-1, 3));
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
}

TEST_F(RandomTest, SameSeedSameSequence) {
    std::vector<float> first, second;
    Random::InitState(99);
    for (int i = 0; i < 5; ++i)
        first.push_back(Random::Range(0.0f, 10.0f) + static_cast<float>(Random::Range(0, 100)));
    Random::InitState(99);
    for (int i = 0; i < 5; ++i)
        second.push_back(Random::Range(0.0f, 10.0f) + static_cast<float>(Random::Range(0, 100)));
    EXPECT_EQ(first, second);
}

// The unit draw has 2^24 + 1 outcomes, so each end turns up about once in 16 million draws;
// these seeds were searched for one that reaches it early (our own portable mapping).
TEST_F(RandomTest, FloatRangeReachesBothEnds) {
    // Gives up at once on a value outside the range. The exact comparison with target works
    // because -3.5 and 2.25 have exact float forms; draws only bounds the search.
    auto reaches = [](uint32_t seed, int draws, float target) {
        Random::InitState(seed);
        for (int i = 0; i < draws; ++i) {
            float v = Random::Range(-3.5f, 2.25f);
            if (v < -3.5f || v > 2.25f) return false;
            if (v == target) return true;
        }
        return false;
    };
    // The seeds fit the present generator and mapping alone; a change to either can need new seeds
    // even if the range stays right.
    EXPECT_TRUE(reaches(20, 310000, -3.5f));
    EXPECT_TRUE(reaches(48, 600000, 2.25f));
}

TEST_F(RandomTest, ScriptedDrawsComeOutAsTheyAreThenTheEngineResumes) {
    // Scripted values bypass the generator: ints come out in order and floats unscaled, so 1.5 is
    // returned even for the range 0 to 1.
    Random::ScriptInts({2, 2});
    Random::ScriptFloats({0.25f, 1.5f});
    EXPECT_EQ(Random::Range(0, 3), 2);
    EXPECT_EQ(Random::Range(4, 4), 4);  // an empty range uses no scripted value
    EXPECT_EQ(Random::Range(0, 10), 2);
    EXPECT_EQ(Random::value(), 0.25f);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 1.5f);

    Random::InitState(5);
    // Taking the reference draw from the same seed shows that queueing and then clearing a script
    // leaves the generator's state untouched.
    int expected = Random::Range(0, 1000000);
    Random::InitState(5);
    Random::ScriptInts({1, 2});
    Random::ClearScript();
    EXPECT_EQ(Random::Range(0, 1000000), expected);
}

// A test that queues a value its draw could never give proves nothing about the draw's bounds.
TEST_F(RandomTest, AScriptedIntOutsideTheRangeAskedStopsTheTest) {
    for (int outside : {3, -1}) {
        // EXPECT_DEATH runs its statement in a child process, so the queued value never reaches
        // this process's script. The pattern is a regular expression, hence the escaped brackets.
        EXPECT_DEATH(
            {
                Random::ScriptInts({outside});
                Random::Range(0, 3);
            },
            "outside the range asked \\[0, 3\\)");
    }
}

TEST_F(RandomTest, InsideUnitCircleStaysInsideAndCoversAllQuadrants) {
    int quadrants[4] = {};
    for (int i = 0; i < 400; ++i) {
        Vector2 p = Random::insideUnitCircle();
        ASSERT_LE(p.sqrMagnitude(), 1.0f + 1e-6f);
        // x below 0 adds 1 and y below 0 adds 2, so (-0.2, 0.5) lands in slot 1 and (-0.2, -0.5)
        // in slot 3.
        ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
    }
    for (int count : quadrants) EXPECT_GT(count, 50);
}

// ---- Parse ----

TEST(ParseTest, TryIntTable) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Blanks around the number and a single sign are accepted, and leading zeros stay decimal.
    // Refused are numbers one past either int limit, inner blanks, trailing characters and
    // hexadecimal.
    const Case cases[] = {
        {"0", true, 0},
        {" 12 ", true, 12},
        {"\t-3\n", true, -3},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"007", true, 7},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"1.5", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"1 2", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"--1", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects -99, so finding it afterwards proves that a failed parse leaves out as
        // it was.
        int out = -99;
        EXPECT_EQ(Parse::TryInt(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : -99) << '"' << c.text << '"';
    }
}

TEST(ParseTest, TryLongCoversSixtyFourBits) {
    int64_t out = 0;
    EXPECT_TRUE(Parse::TryLong(" 9223372036854775807", out));
    EXPECT_EQ(out, std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(Parse::TryLong("-9223372036854775808", out));
    EXPECT_EQ(out, std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(Parse::TryLong("9223372036854775808", out));
    EXPECT_EQ(out, std::numeric_limits<int64_t>::min());
}

TEST(ParseTest, TryFloatTable) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // Digits may be absent on one side of the point. Refused are a decimal comma, an f suffix, the
    // words inf and nan, an exponent without digits before it, and 1e50, which exceeds the largest
    // float, about 3.4e38.
    const Case cases[] = {
        {"0.5", true, 0.5f},    {" -2.25 ", true, -2.25f}, {"+7", true, 7.0f},
        {"1e3", true, 1000.0f}, {"2.5E-1", true, 0.25f},   {".5", true, 0.5f},
        {"5.", true, 5.0f},     {"-0", true, -0.0f},       {"1,5", false, 0},
        {"", false, 0},         {"abc", false, 0},         {"1.5f", false, 0},
        {"inf", false, 0},      {"nan", false, 0},         {"1e50", false, 0},
        {"--1", false, 0},      {"+-1", false, 0},         {"e5", false, 0},
    };
    for (const Case& c : cases) {
        float out = -99.0f;
        EXPECT_EQ(Parse::TryFloat(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : -99.0f) << '"' << c.text << '"';
    }
}

TEST(ParseTest, FloatTextIsShortestAndRoundTrips) {
    EXPECT_EQ(Parse::FloatText(0.5f), "0.5");
    EXPECT_EQ(Parse::FloatText(1.0f), "1");
    EXPECT_EQ(Parse::FloatText(-2.25f), "-2.25");
    EXPECT_EQ(Parse::FloatText(0.1f), "0.1");
    // A third, tiny values and near-maximal ones need more digits or an exponent; the text must
    // still read back to the very same float, so equality is exact.
    for (float v : {0.1f, 1.0f / 3.0f, 123456.79f, -1e-7f, 3.4e38f}) {
        float back = 0;
        ASSERT_TRUE(Parse::TryFloat(Parse::FloatText(v), back)) << Parse::FloatText(v);
        EXPECT_EQ(back, v);
    }
}

// ---- EnumNames ----

enum class Weather { Sunny, Rain, Snow };
ENGINE_ENUM_NAMES(Weather, Sunny, Rain, Snow)

struct Mood {
    // The values 2 and 5 leave a gap and do not start at 0, so names must be matched by value and
    // not by position.
    enum Kind { Calm = 2, Angry = 5 };
    ENGINE_ENUM_NAMES_IN_CLASS(Kind, Calm, Angry)
};

// Needs the name table to be usable in constant expressions; a lookup that works only at run time
// would stop the build.
static_assert(EnumNames<Weather>::Name(Weather::Snow) == "Snow");
static_assert(EnumNames<Weather>::Count() == 3);

TEST(EnumNamesTest, NamesAndParsing) {
    EXPECT_EQ(EnumName(Weather::Sunny), "Sunny");
    EXPECT_EQ(EnumName(Weather::Rain), "Rain");
    EXPECT_EQ(EnumName(static_cast<Weather>(9)), "");
    EXPECT_EQ(EnumName(Mood::Angry), "Angry");

    Weather w = Weather::Sunny;
    EXPECT_TRUE(TryParseEnum("Snow", w));
    EXPECT_EQ(w, Weather::Snow);
    // Matching is exact: no case folding, trimming or prefixes. A failure leaves w at Snow.
    for (const char* bad : {"snow", "Snow ", "", "Sno"}) {
        EXPECT_FALSE(TryParseEnum(bad, w)) << bad;
        EXPECT_EQ(w, Weather::Snow);
    }
    Mood::Kind k = Mood::Calm;
    EXPECT_TRUE(EnumNames<Mood::Kind>::TryParse("Angry", k));
    EXPECT_EQ(k, Mood::Angry);
}

// ---- DateTime ----

TEST(DateTimeTest, FormatTable) {
    const DateTime t(2026, 12, 27, 9, 5, 3);
    struct Case {
        const char* pattern;
        const char* want;
    };
    // Only complete groups are replaced. In yyyyy the first four letters become 2026 and the fifth
    // stays, and a lone M or d is copied, which is also why the d in [saved] survives.
    const Case cases[] = {
        {"yyyy/MM/dd HH:mm", "2026/12/27 09:05"},
        {"HH:mm:ss", "09:05:03"},
        {"yyyyMMdd", "20261227"},
        {"yyyyy M d", "2026y M d"},
        {"[saved] dd.MM", "[saved] 27.12"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(t.Format(c.pattern), c.want) << c.pattern;
    EXPECT_EQ(DateTime(800, 1, 2).Format("yyyy-MM-dd HH"), "0800-01-02 00");
}

TEST(DateTimeTest, NowIsAPlausibleLocalTime) {
    DateTime now = DateTime::Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
}

// ---- CallerName ----

struct FlagManager {
    std::string Start() { return CallerName(); }
    std::string Trace() {
        auto inner = [] { return CallerName(); };
        return inner();
    }
};

TEST(CallerNameTest, GivesTheBareMethodName) {
    FlagManager manager;
    EXPECT_EQ(manager.Start(), "Start");
    EXPECT_FALSE(manager.Trace().empty());  // inside a lambda the compiler names the call operator

    struct Case {
        const char* full;
        const char* want;
    };
    // The name sits before the parameter list, which is not simply the first parenthesis: in the
    // third case that one belongs to the return type. Template arguments, the compiler's [with
    // ...] note and a trailing lambda part are dropped, and text without parentheses comes back
    // whole.
    const Case cases[] = {
        {"void FlagManager::Start()", "Start"},
        {"int main()", "main"},
        {"std::function<void(int)> game::Menu::Make(int)", "Make"},
        {"void Pool<T>::Run(T) [with T = int]", "Run"},
        {"void Foo::Bar<int>(int)", "Bar"},
        {"engine::Routine game::Hero::走路(float)", "走路"},
        {"game::Panel::Open()::<lambda()>", "Open"},
        {"no parameter list", "no parameter list"},
    };
    for (const Case& c : cases) EXPECT_EQ(detail::BareFunctionName(c.full), c.want) << c.full;
}

// ---- Event ----

TEST(EventTest, CallsListenersInOrderAndRemovesById) {
    Event<int> event;
    std::vector<std::string> calls;
    ListenerId a = event.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    // An empty function is refused with id 0 and does not count as a listener.
    EXPECT_EQ(event.AddListener(nullptr), 0u);
    EXPECT_EQ(event.listenerCount(), 2u);
    event.Invoke(1);
    EXPECT_TRUE(event.RemoveListener(a));
    EXPECT_FALSE(event.RemoveListener(a));
    event.Invoke(2);
    event.RemoveAllListeners();
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(event.listenerCount(), 0u);
}

TEST(EventTest, ChangesDuringDispatchApplyAsPromised) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared before the listeners, which capture both ids by reference and read them only during
    // Invoke, when AddListener has filled them in.
    ListenerId later = 0;
    ListenerId self = 0;
    auto big = std::make_shared<std::string>("self");  // freed too early would show under ASan
    self = event.AddListener([&, big] {
        event.RemoveListener(self);  // removes the function that is running right now
        // Reads the capture after the removal, so the closure has to outlive its own call.
        calls.push_back(*big);
    });
    event.AddListener([&] {
        calls.push_back("remover");
        event.RemoveListener(later);
        event.AddListener([&] { calls.push_back("added"); });
    });
    later = event.AddListener([&] { calls.push_back("later"); });
    big.reset();

    // self removes itself but finishes, later is removed before its turn and never runs, and the
    // listener added by remover waits for the next Invoke.
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover"}));
    EXPECT_EQ(event.listenerCount(), 2u);  // remover and the one it added
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "added"}));
}

TEST(EventTest, RemoveAllAndNestedInvokeDuringDispatch) {
    Event<int> event;
    std::vector<int> calls;
    event.AddListener([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) event.Invoke(1);  // nested dispatch sees the same listeners
    });
    event.AddListener([&](int depth) {
        calls.push_back(10 + depth);
        if (depth == 0) event.RemoveAllListeners();
    });
    event.AddListener([&](int depth) { calls.push_back(20 + depth); });
    // Gives 0 from the first listener, then 1, 11 and 21 from the nested call, then 10 from the
    // second, which removes all. The third never gets depth 0, so 20 is missing.
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 11, 21, 10}));
    EXPECT_EQ(event.listenerCount(), 0u);
}

}  // namespace
}  // namespace engine
