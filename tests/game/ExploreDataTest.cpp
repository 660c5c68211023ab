// The exploration data readers: the timeline table, the place event file with its migrations
// and availability test, and the event card library with its lookups, weighted pick, shuffle
// and card texts.
#include <gtest/gtest.h>

#include <climits>

#include "Script/exploremanager/EncounterEventData.h"
#include "Script/exploremanager/EventLibrary.h"
#include "Script/exploremanager/ExploreEventFile.h"
#include "Script/exploremanager/TimelineTable.h"
#include "platform/app/LogCapture.h"
#include "platform/app/Random.h"

using namespace engine;

// ---- timeline table ----

struct FieldCase {
    // Becomes the suffix of the generated test name through the lambda at the end of the suite, so
    // each must be unique and hold only letters and digits.
    const char* name;
    const char* record;
    std::vector<std::string> fields;
};

class TimelineFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(TimelineFieldTest, SplitsARecordIntoFields) {
    EXPECT_EQ(TimelineTable::SplitFields(GetParam().record), GetParam().fields);
}

// A quote may open anywhere in a field, not just at its start. In ab"c,d"ef,g the quotes vanish,
// the comma between them is kept as text, and only the comma after ef splits, giving abc,def and
// g. A trailing comma adds one empty field, empty text is one empty field, and an unclosed quote
// runs to the end of the record.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineFieldTest,
    testing::Values(FieldCase{"Plain", "0,a,b", {"0", "a", "b"}},
                    FieldCase{"QuotedComma", "0,\"a,b\",c", {"0", "a,b", "c"}},
                    FieldCase{"DoubledQuotes", "\"say \"\"hi\"\", \"\"ok\"\"\"", {"say \"hi\", \"ok\""}},
                    FieldCase{"QuoteInTheMiddle", "ab\"c,d\"ef,g", {"abc,def", "g"}},
                    FieldCase{"TrailingComma", "a,b,", {"a", "b", ""}}, FieldCase{"Empty", "", {""}},
                    FieldCase{"LineBreakInQuotes", "\"x\ny\",z", {"x\ny", "z"}},
                    FieldCase{"UnclosedQuote", "a,\"b,c", {"a", "b,c"}}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(TimelineTableTest, JoinsAQuotedFieldOverTwoLinesAndDropsBlankLines) {
    // The four records are the header, the joined record 1, record 2 and the line of spaces.
    // Carriage returns go, and the blank line inside the quotes is dropped too, so first and
    // second end up one line break apart. Only a truly empty line is dropped: three spaces still
    // make a record.
    const auto records = TimelineTable::SplitRecords("h\r\n1,\"first\r\n\r\nsecond\",x\n\n2,b\n   \n");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1], "1,\"first\nsecond\",x");
    EXPECT_EQ(records[2], "2,b");
    EXPECT_EQ(records[3], "   ");
}

TEST(TimelineTableTest, ReadsColumnsTrimmedWithMissingOnesEmptyAndBadCuesKeepingTheMusic) {
    // Columns go by position: id, two names, event, two objectives, a note and the music cue. Row
    // 1 checks that a quoted comma doesn't shift the later columns, and row 2 stops after its
    // first name.
    const auto table = TimelineTable::Parse(
        "id,tc,cn,event,otc,ocn,note,bgm\n"
        "0, 晨 ,晨,, 目標 ,目标,,3\n"
        "1,\"午,後\",午后,main_2_15,o,o,n, -1 \n"
        "2,暮\n"
        "3,夜,夜,side_7,,,,x\n"
        "4,a,a,,,,,+7\n"
        "5,a,a,,,,,99999999999\n");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->RoundCount(), 6);
    EXPECT_EQ(table->name_tc[0], "晨");
    EXPECT_EQ(table->objective_tc[0], "目標");
    EXPECT_EQ(table->name_tc[1], "午,後");
    EXPECT_EQ(table->eventid[1], "main_2_15");
    EXPECT_EQ(table->name_tc[2], "暮");
    // A short row still adds an entry to each column checked here, so one index means the same
    // round in all of them.
    EXPECT_EQ(table->name_cn[2], "");
    EXPECT_EQ(table->eventid[3], "side_7");
    // Trimming happens before the number is read, so " -1 " gives -1 and "+7" gives 7. The value
    // -2 stands for keeping the music: it comes from the missing cue in row 2, the x in row 3, and
    // 99999999999 in row 5, which doesn't fit an int.
    EXPECT_EQ(table->bgm, (std::vector<int>{3, -1, -2, -2, 7, -2}));
}

// Hand-written tables pad with full-width and no-break spaces; every reader trims them alike.
TEST(TimelineTableTest, FullWidthAndNoBreakSpacesAreWhiteSpaceAsInTheFlagSeed) {
    const auto table = TimelineTable::Parse(
        "id,tc,cn,event,otc,ocn,note,bgm\n"
        "0,\u3000晨\u3000,\xC2\xA0晨,\u3000,\u3000目標,目标,,\u30002\u3000\n");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->name_tc[0], "晨");
    EXPECT_EQ(table->name_cn[0], "晨");
    EXPECT_EQ(table->eventid[0], "") << "a padded empty id is a free round";
    EXPECT_EQ(table->objective_tc[0], "目標");
    EXPECT_EQ(table->bgm[0], 2);
    LogCapture logs;
    EXPECT_TRUE(ExploreEventFile::Parse("\u3000\n\u3000").empty());
    EXPECT_FALSE(logs.Contains(LogLevel::Error, "解析")) << "a blank file is no parse error";
}

TEST(TimelineTableTest, NeedsADataRecord) {
    // The first record is taken as the header, so a header alone gives no table, just like empty
    // text.
    EXPECT_FALSE(TimelineTable::Parse("id,tc,cn\n"));
    EXPECT_FALSE(TimelineTable::Parse(""));
}

// ---- place event file ----

TEST(PlaceEventFileTest, MigratesRoundRangesWithoutOverflowAndCapsHugeOnes) {
    LogCapture logs;
    // Both ends of a range count, so 3 to 5 gives three rounds. A reversed range gives none, and
    // b, with no range at all, gives none rather than round 0. In e the upper end is the largest
    // int, where a plain int counter would overflow on its last step. In f the explicit list wins
    // over the range.
    const auto events = ExploreEventFile::Parse(R"({"events": [
        {"key": "a", "roundMin": 3, "roundMax": 5},
        {"key": "b"},
        {"key": "c", "roundMin": 5, "roundMax": 3},
        {"key": "d", "roundMin": 0, "roundMax": 2147483647},
        {"key": "e", "roundMin": 2147483646, "roundMax": 2147483647},
        {"key": "f", "rounds": [9], "roundMin": 1, "roundMax": 2}
    ]})");
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].rounds, (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(events[1].rounds.empty());
    EXPECT_TRUE(events[2].rounds.empty());
    EXPECT_EQ(events[3].rounds.size(), static_cast<std::size_t>(ExploreEventFile::kMaxRoundRun));
    EXPECT_EQ(events[3].rounds.front(), 0);
    EXPECT_EQ(events[4].rounds, (std::vector<int>{2147483646, 2147483647}));
    EXPECT_EQ(events[5].rounds, (std::vector<int>{9}));
    // The old range fields read zero after migration, even in f, where the range was not used.
    for (const EventContent& e : events) EXPECT_EQ(e.roundMin + e.roundMax, 0);
    // Only d is cut short and warned about. The numbers in e are as large, but its range is just
    // two rounds long.
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "事件 d"));
}

TEST(PlaceEventFileTest, MigratesTheSinglePrerequisiteToAnEqualityTest) {
    // The migrated prerequisite has an empty operator, which means equality: a flag of 2 passes
    // and 3 fails, where a minimum would let 3 through. An empty flag name produces no
    // prerequisite.
    const auto events = ExploreEventFile::Parse(
        R"({"events": [{"rounds": [1], "prereqFlag": "met", "prereqValue": 2}, {"rounds": [1], "prereqFlag": ""}]})");
    ASSERT_EQ(events.size(), 2u);
    ASSERT_EQ(events[0].prereqs.size(), 1u);
    EXPECT_EQ(events[0].prereqs[0].flag, "met");
    EXPECT_EQ(events[0].prereqs[0].op, "");
    EXPECT_EQ(events[0].prereqFlag, "");
    // Builds a getter that answers the same value whatever flag name it is asked for.
    auto flags = [](int met) { return [met](const std::string&) { return met; }; };
    EXPECT_TRUE(events[0].IsAvailable(1, flags(2)));
    EXPECT_FALSE(events[0].IsAvailable(1, flags(3)));
    EXPECT_TRUE(events[1].prereqs.empty());
}

TEST(PlaceEventFileTest, BadTextGivesNoEventsAndNamesTheParserError) {
    LogCapture logs;
    EXPECT_TRUE(ExploreEventFile::Parse("{ not json").empty());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "[EventManager] 解析 elibrary.json 失敗："));
    // Drops the parse error above, so that the counts below start from zero.
    logs.Clear();
    EXPECT_TRUE(ExploreEventFile::Parse("  \n").empty());
    EXPECT_TRUE(ExploreEventFile::Parse("null").empty());
    EXPECT_TRUE(ExploreEventFile::Parse("{}").empty());
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
    // This is valid JSON, but its root is an array and not an object, so unlike null or an empty
    // object it logs an error.
    EXPECT_TRUE(ExploreEventFile::Parse("[1, 2]").empty());
    EXPECT_EQ(logs.Count(LogLevel::Error), 1u);
}

struct OperatorCase {
    const char* op;
    int current;
    int target;
    bool holds;
};

class PrereqOperatorTest : public testing::TestWithParam<OperatorCase> {};

TEST_P(PrereqOperatorTest, Compares) {
    const OperatorCase& c = GetParam();
    EXPECT_EQ(EventContent::ComparePrereq(c.current, c.op, c.target), c.holds) << "'" << c.op << "'";
}

// The pairs sit on and next to the target 2, where strict and inclusive operators differ. For the
// unknown ones, 3 against 2 would hold under both >= and >, so the expected false shows that
// neither is guessed from the text.
INSTANTIATE_TEST_SUITE_P(Operators, PrereqOperatorTest,
                         testing::Values(OperatorCase{"", 2, 2, true}, OperatorCase{"=", 1, 2, false},
                                         OperatorCase{">=", 2, 2, true}, OperatorCase{">=", 1, 2, false},
                                         OperatorCase{"<=", 2, 2, true}, OperatorCase{"<=", 3, 2, false},
                                         OperatorCase{">", 3, 2, true}, OperatorCase{">", 2, 2, false},
                                         OperatorCase{"<", 1, 2, true}, OperatorCase{"<", 2, 2, false},
                                         OperatorCase{"!=", 1, 2, true}, OperatorCase{"!=", 2, 2, false},
                                         // Unknown operators compare for equality, untrimmed.
                                         OperatorCase{"=>", 3, 2, false}, OperatorCase{"=>", 2, 2, true},
                                         OperatorCase{" >", 3, 2, false}, OperatorCase{"==", 2, 2, true}));

TEST(PlaceAvailabilityTest, NeedsTheRoundListedAndEveryNamedPrerequisite) {
    EventContent event;
    event.rounds = {2, 4};
    // The middle entry has no flag name and could not hold, since its flag would read 0 and 0 is
    // not below -100. The first check below passes only because such entries are skipped.
    event.prereqs = {{"a", ">=", 1}, {"", "<", -100}, {"b", "!=", 0}};
    std::map<std::string, int> flags{{"a", 1}, {"b", 5}};
    auto get = [&flags](const std::string& name) { return flags[name]; };
    EXPECT_TRUE(event.IsAvailable(2, get));
    EXPECT_FALSE(event.IsAvailable(3, get));
    flags["b"] = 0;
    EXPECT_FALSE(event.IsAvailable(4, get));
    EXPECT_FALSE(event.IsAvailable(4, nullptr)) << "without a getter flags read 0";
    // An empty round list means the event is not available in the round asked for; it does not
    // stand for every round.
    event.rounds.clear();
    EXPECT_FALSE(event.IsAvailable(2, get));
}

// ---- event card library ----

std::shared_ptr<EventCardData> Card(std::string id, int rarity,
                                    EventCardType type = EventCardType::Training) {
    auto card = std::make_shared<EventCardData>();
    card->eventId = std::move(id);
    card->eventName = card->eventId;
    card->rarity = rarity;
    card->eventType = type;
    return card;
}

class EventLibraryTest : public testing::Test {
protected:
    // The scripted random values are static state outside the fixture, so leftovers would leak
    // into the next test unless cleared here.
    ~EventLibraryTest() override { Random::ClearScript(); }
    LogCapture logs;
    EventLibrary library;
};

TEST_F(EventLibraryTest, DuplicateIdsKeepTheFirstCardAndListBoth) {
    auto first = Card("x", 1);
    auto second = Card("x", 1, EventCardType::Rest);
    // One list covers four cases: a first card, a null entry, a second card with the same id but
    // another type, and a card without an id.
    library.allEvents = {first, nullptr, second, Card("", 1)};
    EXPECT_EQ(library.GetEventById("x"), first);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "[EventLibrary] 重複的事件 ID: x"));
    EXPECT_EQ(library.GetEventsByRarity(1).size(), 2u) << "a card without an id is in no list";
    EXPECT_EQ(library.GetEventsByType(EventCardType::Rest).size(), 1u);
    // The count is the raw size of the list, with the null entry and the card without an id
    // included, while the id list below leaves both out and repeats x.
    EXPECT_EQ(library.GetEventCount(), 4);
    EXPECT_EQ(library.GetAllEventIds(), (std::vector<std::string>{"x", "x"}));
    EXPECT_EQ(library.GetEventById("nope"), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "[EventLibrary] 找不到事件 ID: nope"));
}

TEST_F(EventLibraryTest, WeightedPickAtItsBoundaries) {
    // Weights 10 (rarity 1) and 1 (rarity 10): the running sums are 10 and 11.
    auto common = Card("common", 1);
    auto rare = Card("rare", 10);
    library.allEvents = {common, nullptr, rare};
    // A draw equal to a running sum still belongs to that card, so 10.0 picks common and 10.001
    // picks rare. A draw past the total, 12.0, falls back to the last card. The null entry between
    // them adds no weight.
    const std::pair<float, EventLibrary::CardRef> draws[] = {
        {0.0f, common}, {10.0f, common}, {10.001f, rare}, {11.0f, rare}, {12.0f, rare}};
    for (const auto& [draw, expected] : draws) {
        Random::ScriptFloats({draw});
        EXPECT_EQ(library.GetRandomEventByWeight(), expected) << draw;
    }
    EXPECT_EQ(library.GetRandomEventByWeight(EventCardType::Adventure), nullptr);
}

TEST_F(EventLibraryTest, RarityTenAmongRarityOneComesAboutOneTimeInEleven) {
    library.allEvents = {Card("common", 1), Card("rare", 10)};
    // The fixed seed makes the run repeatable. One in eleven of 11000 draws is 1000, with a
    // standard deviation near 30, so the tolerance of 150 is about five deviations.
    Random::InitState(11);
    int rare = 0;
    for (int i = 0; i < 11000; ++i) rare += library.GetRandomEventByWeight()->eventId == "rare";
    EXPECT_NEAR(rare, 1000, 150);
}

TEST_F(EventLibraryTest, ShuffleSwapsFromTheEndAndReturnsEachCandidateOnce) {
    library.allEvents = {Card("a", 1), Card("b", 1), Card("rest", 1, EventCardType::Rest), Card("c", 1)};
    // i = 2: j = 0 (a <-> c); i = 1: j = 1.
    Random::ScriptInts({0, 1});
    // The Rest card is filtered out first, leaving a, b, c. The swap at i = 2 gives c, b, a, and i
    // = 1 swaps b with itself. Asking for five returns the three there are.
    auto dealt = library.GetRandomEvents(5, EventCardType::Training);
    ASSERT_EQ(dealt.size(), 3u);
    EXPECT_EQ(dealt[0]->eventId, "c");
    EXPECT_EQ(dealt[1]->eventId, "b");
    EXPECT_EQ(dealt[2]->eventId, "a");
    // Only the size is checked, because the two scripted values were used up by the shuffle above.
    EXPECT_EQ(library.GetRandomEvents(2).size(), 2u);
    EXPECT_TRUE(library.GetRandomEvents(0).empty());
}

TEST(EventCardTextTest, CostAndEffectTexts) {
    EventCardData card;
    EXPECT_EQ(card.GetCostDescription(), "");
    card.mpCost = 3;
    EXPECT_EQ(card.GetCostDescription(), "[內力-3]");
    // Costs are listed as stamina, inner power, money whatever order they are set in, and a zero
    // cost is left out.
    card.staminaCost = 1;
    card.moneyCost = 2;
    EXPECT_EQ(card.GetCostDescription(), "[體力-1, 內力-3, 金錢-2]");
    EXPECT_EQ(card.GetEffectsDescription(), "");
    // Effects are numbered from 1 and joined by line breaks, with none after the last. The text
    // shows the attribute and the level marks, not the two numbers.
    card.effects = {{AttributeType::體魄, 0, 0, "++"}, {AttributeType::聲望, 0, 0, "+"}};
    EXPECT_EQ(card.GetEffectsDescription(), "1.體魄++\n2.聲望+");
}

TEST(EventCardTextTest, LibraryAssetKeepsEmptyEntriesAndRejectsBadText) {
    LogCapture logs;
    // Enums are stored as numbers in the asset, so reordering their values would change what
    // existing cards mean. The null and the 7 both become null entries that keep their place, so
    // code walking the list has to expect them.
    auto library = EventLibrary::FromJson(
        R"({"allEvents": [{"eventId": "a", "eventName": "A", "eventType": 3, "effects": [{"attributeType": 4,
        "levelDescription": "++"}]}, null, 7]})",
        "test");
    ASSERT_TRUE(library);
    ASSERT_EQ(library->allEvents.size(), 3u);
    EXPECT_EQ(library->allEvents[0]->eventType, EventCardType::NormalEvent);
    EXPECT_EQ(library->allEvents[0]->effects.at(0).attributeType, AttributeType::悟性);
    EXPECT_EQ(library->allEvents[1], nullptr);
    EXPECT_EQ(library->allEvents[2], nullptr);
    EXPECT_EQ(EventLibrary::FromJson("[", "test"), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "[EventLibrary] test 解析失敗"));
}

// ---- encounter events ----

TEST(EncounterEventTest, ReadsFromItsAssetAndTellsBattlesAndCompleteOnes) {
    struct Case {
        const char* json;
        bool battle;
        bool valid;
    };
    // The two answers are independent: the last case is a battle by its type, yet not valid
    // because it has no id. The second is valid without an enemy, as it is not a battle.
    const Case cases[] = {
        {R"({"encounterId": "e1", "encounterName": "伏擊", "encounterType": 1, "battleEnemyId": "bandit"})",
         true, true},
        {R"({"encounterId": "e2", "encounterName": "問路", "encounterType": 2})", false, true},
        {R"({"encounterId": "e3"})", false, false},
        {R"({"encounterName": "無名", "encounterType": 1})", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        OrderedJson json;
        ASSERT_TRUE(Json::Parse(c.json, json));
        // Declared inside the loop so each case starts from defaults; otherwise values from the
        // case before could stand in for missing keys.
        EncounterEventData data;
        ASSERT_TRUE(Json::FromJson(json, data));
        EXPECT_EQ(data.IsBattleEncounter(), c.battle);
        EXPECT_EQ(data.IsValid(), c.valid);
        EXPECT_EQ(data.triggerRound, 0) << "a missing key keeps its default";
    }
}
