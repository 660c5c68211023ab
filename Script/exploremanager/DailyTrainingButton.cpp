/*
 * Limits a training to once a day by comparing today's number with the one stored in a flag. Use
 * records the day and starts the training, and Update copies Usable onto the button.
 */
#include "Script/exploremanager/DailyTrainingButton.h"

#include "Script/FlagManager.h"
#include "Script/exploremanager/eventmanager_.h"
#include "platform/core/Find.h"
#include "platform/ui/Button.h"

void DailyTrainingButton::Awake() {
    if (!button) button = gameObject()->GetComponent<engine::Button>();
    if (!rounds) rounds = engine::FindObjectOfType<eventmanager_>();
}

// Five rounds make a day: rounds 0 to 4 are day 1, round 5 begins day 2. Without an event manager
// the result is 0.
int DailyTrainingButton::DayNumber() const { return rounds ? rounds->currentRound / 5 + 1 : 0; }

bool DailyTrainingButton::Usable() const {
    const eventmanager_* r = rounds.get();
    if (!r || r->TimeSlot() != 0 || r->actionPoints <= 0 || r->isTrainingAnimPlaying) return false;
    const FlagManager* flags = FlagManager::instance;
    // Without a flag manager or a flag name the daily limit drops out and the checks above decide
    // alone.
    return !flags || flagName.empty() || flags->GetFlag(flagName) != DayNumber();
}

void DailyTrainingButton::Use() {
    if (!Usable()) return;
    if (FlagManager* flags = FlagManager::instance; flags && !flagName.empty())
        flags->SetFlag(flagName, DayNumber());
    // Usable has already returned false for a missing event manager, so rounds is set here.
    rounds->Training(cardId);
}

void DailyTrainingButton::Update() {
    // Greyed out rather than hidden: the player sees the run is there and waits for a morning.
    if (button && button->interactable() != Usable()) button->setInteractable(Usable());
}
