/*
 * Turns a comma-separated text into the shared talent list and builds a button for each entry.
 * Start hands the list to the ccs object, fills it and then makes the buttons, which need the
 * entries in place. A click runs ShowDescription, which shows the text and leaves the id and the
 * choose-or-remove state in ccs for its confirm step.
 */
#include "Script/playerCreate/csvreader.h"

#include "Script/DialogueSystem/StoryLine.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/io/ContentCheck.h"
#include "platform/ui/Button.h"

using namespace engine;

std::vector<TalentData> csvreader::Parse(std::string_view text) {
    std::vector<TalentData> talents;
    size_t start = 0;
    bool header = true;
    // The end position counts as a start too: text ending in a line break yields one last empty
    // line, which has a single cell and is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = StoryLine::Trim(text.substr(start, end - start));
        start = end + 1;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string_view> cells;
        for (size_t at = 0;;) {
            size_t comma = line.find(',', at);
            cells.push_back(line.substr(at, comma == std::string_view::npos ? line.npos : comma - at));
            // Stopping at three cells drops the rest: "a,b,c,d" gives a, b and c. "a,b," still has
            // three cells, the last one empty, and is kept.
            if (comma == std::string_view::npos || cells.size() == 3) break;
            at = comma + 1;
        }
        if (cells.size() < 3) continue;
        talents.push_back({std::string(cells[0]), std::string(cells[1]), std::string(cells[2]), nullptr});
    }
    return talents;
}

void csvreader::Start() {
    ccs_ = FindObjectOfType<ccs>();
    // Sharing the pointer before loading is enough, since both sides hold the same vector.
    if (ccs_) ccs_->SetTalentList(talentList);
    LoadCSV();
    GenerateButtons();
}

void csvreader::LoadCSV() {
    if (!talent_csvFile) return;
    const bool readable = ContentCheck::Text("csvreader", talent_csvFile->name, talent_csvFile->text);
    // Loading appends, so success is judged by growth, not by the list being non-empty.
    const size_t before = talentList->size();
    for (TalentData& talent : Parse(talent_csvFile->text)) talentList->push_back(std::move(talent));
    if (readable && talentList->size() == before) ContentCheck::NoRecords("csvreader", talent_csvFile->name);
}

void csvreader::GenerateButtons() {
    if (!buttonPrefab.valid() || !buttonParent) return;
    for (size_t i = 0; i < talentList->size(); ++i) {
        GameObject* copy = buttonPrefab.Instantiate(buttonParent.get());
        if (!copy) continue;
        TalentData& talent = (*talentList)[i];
        if (Label* caption = copy->GetComponentInChildren<Label>(true)) caption->setText(talent.name);
        Button* button = copy->GetComponent<Button>();
        talent.button = button;
        // The click keeps the index, not a reference to the entry, which would dangle if the
        // vector grew and moved its elements.
        if (button) button->onClick.AddListener([this, i] { ShowDescription(i); });
    }
}

void csvreader::ShowDescription(size_t index) {
    if (!ccs_ || index >= talentList->size()) return;
    const TalentData& t = (*talentList)[index];
    // Assume the talent is not chosen yet; the loop below corrects this, and comfirmTalent relies
    // on the flag to decide between adding and removing.
    ccs_->isequit = false;
    if (ccs_->comfirmbutton_UI) ccs_->comfirmbutton_UI->setText("選擇");
    if (descriptionText)
        descriptionText->setText("【<color=#FFBB77>" + t.name + "</color>】\n" + t.description);
    ccs_->current_talent = t.id;
    if (ccs_->comfirmbutton) ccs_->comfirmbutton->SetActive(true);
    for (const std::string& chosen : ccs_->talents) {
        if (chosen != t.id) continue;
        if (ccs_->comfirmbutton_UI) ccs_->comfirmbutton_UI->setText("解除");
        ccs_->isequit = true;
        break;
    }
}
