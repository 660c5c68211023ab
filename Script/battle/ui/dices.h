#pragma once
// A self-running die widget: when enabled it flashes ten random numbers (or face symbols) and
// settles on its final one, then joins the battle's list of dice objects. No scene starts it
// today; it is kept for panels that want a die of their own.
#include "Script/battle/data/BattleEnums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/routine/Routine.h"
#include "platform/text/Label.h"

class dices : public engine::Behaviour {
public:
    engine::Ref<engine::Label> diceTMP;
    int min = 1, max = 7, lastpoint = 1;
    DieFace finalFace = DieFace::JIN;
    bool isSymbolMode = false;

    // The face's symbol in the interface language: 勁 氣 定 變 全 (劲 气 定 变 全); "?" otherwise.
    static std::string GetFaceSymbol(DieFace face);
    void setminmax(int min_, int max_, int lastpoint_);
    void SetSymbolMode(DieFace face);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine RollNumbers();
    engine::Routine RollSymbols();
    void Finish();
    engine::RoutineHandle running_;
};
