/*
 * Turns the text table into two arrays indexed by text id and copies the one for the current
 * language onto the labels. Parsing runs in Awake and the first display in Start, so the arrays
 * are filled before they are shown. A later language change repeats only the display step, since
 * both languages stay in memory.
 */
#include "Script/ui_translation.h"

#include <algorithm>
#include <string_view>

#include "Script/DialogueSystem/StoryLine.h"
#include "Script/SettingPanel.h"
#include "platform/app/Log.h"
#include "platform/app/Parse.h"
#include "platform/core/Find.h"
#include "platform/io/ContentCheck.h"

using namespace engine;

namespace {

// The white space a text editor may leave around a cell, read as every table reader reads it.
std::string_view Trim(std::string_view s) { return StoryLine::Trim(s); }

// Keeps empty parts, so "a,,b" gives three, and returns at least one part even for empty text. The
// parts are views into s, which must outlive them.
std::vector<std::string_view> Split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

void ui_translation::Awake() {
    if (ui_csvdata) ParseCSV();
}

void ui_translation::Start() { ApplyLanguage(); }

void ui_translation::ParseCSV() {
    const std::string& file = ui_csvdata->name;
    const bool readable = ContentCheck::Text("ui_translation", file, ui_csvdata->text);
    std::vector<std::string_view> lines = Split(ui_csvdata->text, '\n');
    // Stepping past the header is valid even for an empty table, because Split never returns an
    // empty list.
    size_t filled =
        std::count_if(lines.begin() + 1, lines.end(), [](std::string_view l) { return !Trim(l).empty(); });
    ui_CN.assign(filled, std::string());
    ui_TC.assign(filled, std::string());

    int accepted = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = Trim(lines[i]);
        if (line.empty()) continue;
        std::vector<std::string_view> cells = Split(line, ',');
        if (cells.size() < 3) {
            // A cut-off row would leave its labels blank.
            Log::Warning("[ui_translation] {0}: 第 {1} 行少於三欄，略過", file, i + 1);
            continue;
        }
        int id = 0;
        // A row without a readable id takes the count of rows accepted so far: after two accepted
        // rows it gets id 2. Skipped rows do not advance that count.
        if (!Parse::TryInt(Trim(cells[0]), id)) id = accepted;
        if (id < 0 || id > kMaxId) {
            Log::Warning("[ui_translation] {0}: 第 {1} 行的 id {2} 不在 0..{3}，略過", name(), i + 1, id,
                         kMaxId);
            continue;
        }
        size_t slot = static_cast<size_t>(id);
        // Ids may leave gaps: with 3 filled rows, id 7 grows the array to 8 entries, and the
        // unused ones stay empty.
        if (slot >= ui_CN.size()) ui_CN.resize(slot + 1);
        if (slot >= ui_TC.size()) ui_TC.resize(slot + 1);
        ui_CN[slot] = std::string(Trim(cells[1]));
        ui_TC[slot] = std::string(Trim(cells[2]));
        ++accepted;
    }
    if (readable && accepted == 0) ContentCheck::NoRecords("ui_translation", file);
}

void ui_translation::ApplyLanguage() {
    const std::vector<std::string>& texts = SettingPanel::IsTraditional() ? ui_TC : ui_CN;
    // Labels beyond the end of the table keep their present text.
    size_t count = std::min(text.size(), texts.size());
    for (size_t i = 0; i < count; ++i) {
        if (text[i]) text[i]->setText(texts[i]);
    }
}

void ui_translation::ApplyAll() {
    for (ui_translation* table : FindObjectsOfType<ui_translation>(true)) table->ApplyLanguage();
}
