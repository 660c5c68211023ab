/*
 * Spreads a point total at random over five values, writes them to one label and keeps the list of
 * chosen talents. Start shows the extra points, then rolls. The talent half waits for a selection:
 * a click on a talent's button sets current_talent and isequit, then comfirmTalent adds or removes
 * that id, recolours its buttons and clears the selection. The talent list is shared with the
 * reader and may still be null, so its users check first.
 */
#include "Script/playerCreate/ccs.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/app/Random.h"
#include "platform/text/Label.h"

using namespace engine;

namespace {
const Color kChosenNormal{226 / 255.0f, 195 / 255.0f, 135 / 255.0f, 1};
const Color kChosenHighlight{130 / 255.0f, 230 / 255.0f, 130 / 255.0f, 1};
const Color kPlainHighlight{0.9f, 0.9f, 0.9f, 1};

// The pressed, selected and disabled tints, the multiplier and the fade stay as they were.
void SetTints(Button& button, Color normal, Color highlighted) {
    ColorBlock colors = button.colors;
    colors.normalColor = normal;
    colors.highlightedColor = highlighted;
    button.setColors(colors);
}

std::string Tenths(int tenths) { return fmt::format("{0:.1f}", static_cast<float>(tenths) / 10.0f); }
}  // namespace

void ccs::Start() {
    setextraTMP();
    random_dice();
}

void ccs::setextraTMP() {
    if (!extraTMP) return;
    extraTMP->setText(extraTotal_true > 0 ? "額外加成: " + Tenths(extraTotal_true) : std::string());
}

std::vector<int> ccs::Roll(int total, int extra) {
    std::vector<int> v(5, 7);
    int budget = kDrawBudget;
    // 35 is the base, five times 7: a total of 60 leaves 25 points to spread, a total of 35 or
    // less leaves none.
    int rem = total - 35;
    while (rem >= 1) {
        if (budget <= 0) return v;  // the capped points could not all be given: no extra points
        const int i = Random::Range(0, 5);
        const int a = Random::Range(1, 4);
        --budget;
        // Both the cap and the remaining points limit a step: at 19 with 8 points left, a draw of
        // 3 adds 1.
        const int room = std::min(20 - v[i], rem);
        // A draw that hits a full value still costs budget. With a total above 100 all five values
        // fill up while points remain, and the budget is what ends the loop.
        if (room < 1) continue;
        v[i] += std::min(a, room);
        rem -= std::min(a, room);
    }
    while (extra >= 1 && budget > 0) {
        const int i = Random::Range(0, 5);
        const int a = std::min(Random::Range(1, 4), extra);
        --budget;
        v[i] += a;
        extra -= a;
    }
    return v;
}

std::string ccs::ValueText(int tenths) {
    // 16 reads 1.6 and stays plain, 17 to 20 turn orange, 21 turns red.
    const float value = static_cast<float>(tenths) / 10.0f;
    const std::string text = Tenths(tenths);
    if (value > 2.0f) return "<color=#FF2D2D>" + text + "</color>";
    if (value > 1.6f) return "<color=#FF8F59>" + text + "</color>";
    return text;
}

void ccs::random_dice() {
    setextraTMP();
    const std::vector<int> v = Roll(total_true, extraTotal_true);
    std::string text;
    for (size_t i = 0; i < v.size(); ++i) text += (i ? "\n" : "") + ValueText(v[i]);
    if (屬性_TMP) 屬性_TMP->setText(text);
}

TalentData* ccs::CurrentTalent() {
    if (!allTalents) return nullptr;
    std::vector<TalentData>& list = *allTalents;
    auto it = std::find_if(list.begin(), list.end(),
                           [this](const TalentData& t) { return t.id == current_talent; });
    // Points into the shared vector, so it must not be kept across a change of the list.
    return it == list.end() ? nullptr : &*it;
}

void ccs::comfirmTalent() {
    if (current_talent.empty()) return;
    TalentData* talent = CurrentTalent();
    if (!talent) return;
    if (isequit) {
        auto it = std::find(talents.begin(), talents.end(), current_talent);
        if (it != talents.end()) talents.erase(it);
        isequit = false;
    } else {
        talents.push_back(current_talent);
        isequit = true;
    }
    // The look is derived from talents, so it comes after the change above; the id is passed by
    // reference, so it comes before the clearing below.
    ShowChosenLook(current_talent);
    current_talent.clear();
    if (comfirmbutton) comfirmbutton->SetActive(false);
}

// A talent listed twice has two buttons; both show whether the talent is chosen, whichever of
// them was used.
void ccs::ShowChosenLook(const std::string& id) {
    if (!allTalents) return;
    const bool chosen = std::find(talents.begin(), talents.end(), id) != talents.end();
    for (TalentData& t : *allTalents) {
        if (t.id != id || !t.button) continue;
        Button& button = *t.button;
        if (chosen)
            SetTints(button, kChosenNormal, kChosenHighlight);
        else
            SetTints(button, Color::white(), kPlainHighlight);
        if (Label* caption = button.gameObject()->GetComponentInChildren<Label>(true))
            caption->setText(t.name);
    }
}
