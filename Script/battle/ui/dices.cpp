/*
 * Runs one roll per enabling: a routine flashes ten values over about 0.4 s, writes the final one
 * and reports to the battle through Finish. The final value is set beforehand by the caller; the
 * random ones are only for show.
 */
#include "Script/battle/ui/dices.h"

#include "Script/battle/battlemag.h"
#include "platform/app/Random.h"
#include "platform/core/Find.h"
#include "platform/routine/Waits.h"

std::string dices::GetFaceSymbol(DieFace face) { return battlemag::DieFaceToText(face); }

void dices::setminmax(int min_, int max_, int lastpoint_) {
    min = min_;
    max = max_;
    lastpoint = lastpoint_;
}

void dices::SetSymbolMode(DieFace face) {
    isSymbolMode = true;
    finalFace = face;
}

// The mode is read here, so SetSymbolMode must come before the object is enabled. lastpoint and
// finalFace are read only when the flashing ends.
void dices::OnEnable() { running_ = StartRoutine(isSymbolMode ? RollSymbols() : RollNumbers()); }

// A roll cut short never reaches Finish, so its die does not join the battle's list.
void dices::OnDisable() { StopRoutine(running_); }

engine::Routine dices::RollNumbers() {
    for (int i = 0; i < 10; ++i) {
        // The upper bound is left out: the default 1 and 7 flash 1 to 6.
        if (diceTMP) diceTMP->setText(std::to_string(engine::CosmeticRandom::Range(min, max)));
        co_await engine::WaitSeconds(0.04f);
    }
    if (diceTMP) diceTMP->setText(std::to_string(lastpoint));
    Finish();
}

engine::Routine dices::RollSymbols() {
    for (int i = 0; i < 10; ++i) {
        const auto face =
            battlemag::DICE_DISTRIBUTION[static_cast<size_t>(engine::CosmeticRandom::Range(0, 4))];
        if (diceTMP) diceTMP->setText(GetFaceSymbol(face));
        co_await engine::WaitSeconds(0.04f);
    }
    if (diceTMP) diceTMP->setText(GetFaceSymbol(finalFace));
    Finish();
}

void dices::Finish() {
    if (auto* battle = engine::FindObjectOfType<battlemag>()) battle->dices_go.push_back(gameObject());
}
