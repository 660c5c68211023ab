#pragma once
// One book button of the skill-book screen: shows an owned book's name in its tier colour (or
// orange while it is the equipped book) and shows the book's skill rows when clicked.
#include <array>
#include <string>

#include "Script/battle/data/SkillBookData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/text/Label.h"
#include "platform/ui/Button.h"

class playerstate_button : public engine::Behaviour {
public:
    // The book shown here; owned by the screen's skill library.
    const SkillBookData* myBook = nullptr;
    // The caption: the first label on the button's object or beneath it.
    engine::Ref<engine::Label> skillnameUGUI;

    // Caption colours by tier: index 0 tier 1 and below, 1 tier 2, 2 tier 3 and above.
    static inline const std::array<engine::Color, 3> tierColors{engine::Color{0.8f, 0.8f, 0.8f, 1},
                                                                engine::Color{0.33f, 0.78f, 1, 1},
                                                                engine::Color{1, 0.84f, 0.2f, 1}};
    static inline const engine::Color equippedColor{1, 0.65f, 0.1f, 1};

    void setButton(const SkillBookData* book);
    void UpdateEquipHighlight(const std::string& equippedId);
    void clickme();

    static engine::Color TierColor(int tier);

protected:
    void Awake() override;

private:
    // The caption and the click hook; the screen may fill a button before it has woken.
    void TakeParts();
    bool hooked_ = false;
};
