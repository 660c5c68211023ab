#pragma once
// The character creation screen: rolls five attribute values (in tenths, base 7 each, capped at
// 20 before the extra points) and lets the player choose and remove talents. Its results stay on
// the screen: the roll is only the text of a label, the talents only the list `talents`.
#include <memory>
#include <string>
#include <vector>

#include "Script/playerCreate/TalentData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/text/Label.h"

class ccs : public engine::Behaviour {
public:
    // Points of the roll in tenths, the base of 35 included.
    int total_true = 0;
    // Extra points in tenths, given out without the cap.
    int extraTotal_true = 0;
    engine::Ref<engine::Label> extraTMP;
    float 體魄_f = 0, 神識_f = 0, 爆發_f = 0, 持久_f = 0, 悟性_f = 0;
    engine::Ref<engine::Label> 屬性_TMP;
    std::vector<std::string> talents;
    std::string current_talent;
    engine::Ref<engine::GameObject> comfirmbutton;
    engine::Ref<engine::Label> comfirmbutton_UI;
    // The talent list, shared with the reader that fills it.
    std::shared_ptr<std::vector<TalentData>> allTalents;
    bool isequit = false;
    std::vector<std::string> allitems;

    // One roll uses at most this many draws over both phases.
    static constexpr int kDrawBudget = 10000;

    void random_dice();
    void comfirmTalent();
    void SetTalentList(std::shared_ptr<std::vector<TalentData>> list) { allTalents = std::move(list); }

    // The five values of one roll, in tenths.
    static std::vector<int> Roll(int total, int extra);
    // v / 10 as "0.0", orange above 1.6, red above 2.0.
    static std::string ValueText(int tenths);

protected:
    void Start() override;

private:
    void setextraTMP();
    TalentData* CurrentTalent();
    // Every button of the talent `id` takes the chosen or the plain look.
    void ShowChosenLook(const std::string& id);
};
