/*
 * Reads the skill table into a flat list and groups it by book id. LoadSkillsFromCSV splits the
 * text, maps header names to column positions and has ReadRow turn each usable row into a skill;
 * BuildSkillBookDictionary then copies the list into the map that FindBookSkills searches. Buff
 * cells go through a second small syntax of codes and rounds, resolved to enum members by name.
 * Faulty rows or cells are skipped or read as 0, so one mistake does not stop the load.
 */
#include "Script/reader/skilllibrary_.h"

#include <unordered_map>

#include "Script/DialogueSystem/StoryLine.h"
#include "platform/app/EnumNames.h"
#include "platform/app/Log.h"
#include "platform/app/Parse.h"
#include "platform/io/ContentCheck.h"
#include "platform/math/Mathf.h"

using engine::Log;

namespace {
// White space as every reader of the game's tables reads it (full-width spaces included).
std::string Trim(std::string_view s) { return std::string(StoryLine::Trim(s)); }

// The result has one part more than there are separators, so empty cells keep their position:
// "a,,b" gives three parts, and an empty text gives one empty part.
std::vector<std::string> Split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = s.find(sep, start);
        parts.emplace_back(
            s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Lines split at "\r\n" and "\n", empty ones kept.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines = Split(text, '\n');
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}

// These names are more than display text: MapBuffCodeToEnum builds enum member names from them, so
// each must match the enum's spelling exactly.
const std::unordered_map<std::string, std::string>& CodeNames() {
    static const std::unordered_map<std::string, std::string> names{
        {"b_001", "增傷"}, {"b_002", "急速"},     {"b_003", "看破"},     {"b_004", "回氣"}, {"b_005", "回春"},
        {"b_006", "護體"}, {"b_007", "嗜血"},     {"b_008", "吸星"},     {"b_009", "虎落"}, {"b_010", "滅神"},
        {"b_011", "修羅"}, {"b_012", "彈刀"},     {"b_013", "劍魂"},     {"b_014", "心斬"}, {"b_015", "一劍"},
        {"b_016", "二斬"}, {"b_017", "三斷"},     {"b_018", "黑魔炎"},   {"b_050", "流血"}, {"b_051", "中毒"},
        {"b_052", "麻痺"}, {"b_053", "緩速"},     {"b_054", "虛弱"},     {"b_055", "破甲"}, {"b_056", "封穴"},
        {"b_057", "流斷"}, {"b_058", "死亡倒數"}, {"b_059", "魔刃附體"},
    };
    return names;
}
}  // namespace

void skilllibrary_::Awake() {
    LoadSkillsFromCSV();
    BuildSkillBookDictionary();
}

const std::vector<skill>* skilllibrary_::FindBookSkills(const std::string& bookId) const {
    auto it = skillsByBookID.find(bookId);
    // The pointer leads into the map and is invalid after the next load or rebuild; an unknown id
    // gives null.
    return it == skillsByBookID.end() ? nullptr : &it->second;
}

void skilllibrary_::LoadSkillsFromCSV() {
    // Both go, so a failed reading never leaves books of an earlier table behind.
    allSkills.clear();
    skillsByBookID.clear();
    if (!csvFile) {
        Log::Error("CSV 檔案尚未指定");
        return;
    }
    engine::ContentCheck::Text("skilllibrary_", csvFile->name, csvFile->text);
    const std::vector<std::string> lines = Lines(csvFile->text);
    if (lines.size() < 2) {
        Log::Error("CSV 資料不足");
        return;
    }
    std::map<std::string, size_t> column;
    const std::vector<std::string> header = Split(lines[0], ',');
    // Cells are found by header name, so columns may stand in any order; if a name occurs twice,
    // the last one counts.
    for (size_t i = 0; i < header.size(); ++i) column[Trim(header[i])] = i;
    for (size_t n = 1; n < lines.size(); ++n) {
        if (Trim(lines[n]).empty()) continue;
        const int lineNo = static_cast<int>(n) + 1;
        std::vector<std::string> cells = Split(lines[n], ',');
        // This check also keeps ReadRow in bounds, since column positions come from the header.
        // Longer rows pass and their surplus cells are ignored.
        if (cells.size() < header.size()) {
            // A short row has lost cells somewhere: every column after the gap would be wrong.
            Log::Warning("[skilllibrary_] 第 {0} 行只有 {1} 格（表頭 {2} 格），略過", lineNo, cells.size(),
                         header.size());
            continue;
        }
        if (Trim(cells[0]).empty()) continue;
        allSkills.push_back(ReadRow(column, cells, lineNo));
    }
    Log::Info("✅ 成功載入 {0} 筆技能資料", allSkills.size());
    BuildSkillBookDictionary();
}

skill skilllibrary_::ReadRow(const std::map<std::string, size_t>& column,
                             const std::vector<std::string>& cells, int lineNo) {
    auto cell = [&](const char* name) {
        auto it = column.find(name);
        // A column absent from the header reads as an empty cell, so it ends up as empty text or
        // 0.
        return it == column.end() ? std::string() : Trim(cells[it->second]);
    };
    // A number that does not read counts as 0 and the row stays: losing the row would take the
    // skill (or the whole book) out of its battles. The warning points at the cell to mend.
    auto number = [&](const char* name, bool decimal) {
        const std::string text = cell(name);
        int i = 0;
        float f = 0;
        // An empty cell is a normal 0 and gives no warning, unlike text that is not a number.
        if (text.empty()) return 0;
        // Decimal cells are stored as hundredths: "1.2" becomes 120. Rounding matters because the
        // float product may fall just beside the whole number.
        if (decimal ? engine::Parse::TryFloat(text, f) : engine::Parse::TryInt(text, i))
            return decimal ? engine::Mathf::RoundToInt(f * 100.0f) : i;
        // The column lookup cannot fail here: non-empty text can only have come from a column that
        // was found.
        Log::Warning("[skilllibrary_] 第 {0} 行第 {1} 欄「{2}」不是數字：{3}，以 0 計", lineNo,
                     column.at(name) + 1, name, text);
        return 0;
    };
    skill s;
    s.skillid = cell("招式id");
    s.skillbookid = cell("秘籍ID");
    // The table has a single name column, so both language fields receive the same text.
    s.skillbook_tc = s.skillbook_cn = cell("秘籍名稱");
    s.skill_state = ParseSkillState(cell("招式屬性"));
    s.skillname_tc = s.skillname_cn = cell("子招式名稱");
    s.skill_dicecost = number("消耗骰子", false);
    s.skill_mpcost = number("消耗MP", false);
    s.skill_power = static_cast<float>(number("威力", true));
    s.skilldescription_tc = s.skilldescription_cn = cell("招式說明");
    s.buffs_to_self = ParseBuffList(cell("給予自身buff"), true);
    s.buffs_to_enemy = ParseBuffList(cell("賦予敵方buff"), false);
    return s;
}

void skilllibrary_::BuildSkillBookDictionary() {
    // Loading and Awake both run this; without the clearing each skill would be listed twice.
    // Within a book the skills keep their table order.
    skillsByBookID.clear();
    for (const skill& s : allSkills) skillsByBookID[s.skillbookid].push_back(s);
}

std::vector<skillbuff> skilllibrary_::ParseBuffList(const std::string& raw, bool isSelf) {
    std::vector<skillbuff> list;
    if (Trim(raw).empty()) return list;
    // Entries look like "b_001=2|b_051=3", a code and its rounds. An entry without exactly one "="
    // or with unreadable rounds is dropped silently, so "b_001=2|" yields one buff.
    for (const std::string& entry : Split(raw, '|')) {
        const std::vector<std::string> parts = Split(entry, '=');
        if (parts.size() != 2) continue;
        int rounds = 0;
        if (!engine::Parse::TryInt(Trim(parts[1]), rounds)) continue;
        const allskillbuff value = MapBuffCodeToEnum(Trim(parts[0]), isSelf);
        // An unmatched code has already been logged by the mapping, so it is just left out.
        if (value == allskillbuff::none) continue;
        skillbuff sb;
        sb.skillbuff_ = value;
        sb.skillbuff_time_ = rounds;
        list.push_back(sb);
    }
    return list;
}

std::string skilllibrary_::GetBuffChineseNameFromCode(const std::string& code) {
    auto it = CodeNames().find(code);
    return it == CodeNames().end() ? "未知" : it->second;
}

allskillbuff skilllibrary_::MapBuffCodeToEnum(const std::string& code, bool isSelf) {
    // The side picks the prefix: b_001 on oneself becomes "賦予自身_增傷", on the enemy "賦予敵人_增傷". A
    // code missing from the table is tried with the name "未知".
    const std::string member = (isSelf ? "賦予自身_" : "賦予敵人_") + GetBuffChineseNameFromCode(code);
    allskillbuff value = allskillbuff::none;
    if (!engine::EnumNames<allskillbuff>::TryParse(member, value) || value == allskillbuff::none) {
        Log::Warning("❌ 無法對應 buff code: {0}", code);
        return allskillbuff::none;
    }
    return value;
}

skillState skilllibrary_::ParseSkillState(const std::string& cell) {
    // The whole cell must match, so callers trim it first; other text, including an empty cell,
    // gives none.
    if (cell == "拳") return skillState::quan;
    if (cell == "劍") return skillState::jian;
    if (cell == "刀") return skillState::dao;
    if (cell == "棍") return skillState::gun;
    return skillState::none;
}

int skilllibrary_::ParseInt(const std::string& cell) {
    int value = 0;
    return engine::Parse::TryInt(cell, value) ? value : 0;
}

int skilllibrary_::ParseFloatToInt(const std::string& cell) {
    float value = 0;
    // Same scaling as in ReadRow, "0.85" giving 85, but unreadable text becomes 0 without a
    // warning.
    if (!engine::Parse::TryFloat(cell, value)) return 0;
    return engine::Mathf::RoundToInt(value * 100.0f);
}

void skilllibrary_::findID(const std::string& id) const {
    const std::vector<skill>* list = FindBookSkills(id);
    // An unknown id logs nothing at all.
    if (!list) return;
    for (const skill& s : *list) Log::Info("技能：{0}，說明：{1}", s.skillname_tc, s.skilldescription_tc);
}
