#pragma once
// An event-card training control that may be used once a day, in the day's first round (a
// morning run): usable only then, with an action point left and no training showing; the day
// of its last use is a story flag, so saves and a new game keep it as they keep the story.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
}  // namespace engine

class eventmanager_;

class DailyTrainingButton : public engine::Behaviour {
public:
    // The event card trained.
    std::string cardId;
    // Holds the day of the last use, counted from 1 (0: never used).
    std::string flagName;
    engine::Ref<eventmanager_> rounds;
    engine::Ref<engine::Button> button;

    // The control can train now.
    bool Usable() const;
    // The button's press: trains the card when usable.
    void Use();

protected:
    void Awake() override;
    void Update() override;

private:
    int DayNumber() const;
};
