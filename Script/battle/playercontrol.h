#pragma once
// The player fighter: name, HP and MP with their labels and bars, attack range, shield, buffs
// and the dice pool. The battle controller changes it.
#include <string>
#include <vector>

#include "Script/battle/data/BattleEnums.h"
#include "Script/battle/data/negative_buff_state.h"
#include "Script/battle/data/positive_buff_state.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/text/Label.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

class playercontrol : public engine::Behaviour {
public:
    std::string name_, title_;  // the title is not shown
    engine::Ref<engine::Label> name_TMP, title_TMP, hp_TMP, mp_TMP;
    int maxHP = 100, curHp = 100, maxMp = 64, curMp = 64;
    // 攻擊: the range of the base roll of player skills.
    int basic_min_attack = 6, basic_max_attack = 12;
    int basicdefend = 0;  // read by no formula
    // Set to 0 at every player turn start, raised by nothing.
    int basic_shield = 0;
    std::vector<positive_buff_state> positive_buff_list;
    std::vector<negative_buff_state> negative_buff_list;
    // Pool size right after it is built, and dice left.
    int maxDice = 0;
    int currentDice = 0;
    // 符號骰系統
    std::vector<DieFace> dicePool;
    // Player turns begun in this battle: 0 at set-up, 1 in the first turn.
    int playerTurnIndex = 0;
    std::vector<engine::Ref<engine::Image>> buff_image;
    engine::Ref<engine::Slider> hp_slider, mp_slider;
    std::vector<engine::Ref<engine::GameObject>> bufftips_prefab;
};
