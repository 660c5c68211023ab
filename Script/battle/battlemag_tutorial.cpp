// The battle tutorial's next control: the overlay steps on, and once it hides after its last
// step the player record keeps the mark so the tutorial does not come back.
#include "Script/TutorialOverlay.h"
#include "Script/battle/battlemag.h"
#include "Script/playerdata_.h"

void battlemag::TutorialNext() {
    if (!tutorialOverlay) return;
    tutorialOverlay->NextStep();
    if (!tutorialOverlay->gameObject()->activeSelf() && pdata) pdata->battletutorial = 1;
}
