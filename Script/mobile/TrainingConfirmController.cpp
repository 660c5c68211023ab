/*
 * Closes the confirmed slot's details, then trains it through clickthis.
 */
#include "Script/mobile/TrainingConfirmController.h"

void TrainingConfirmController::OnConfirmed(traningSlot* slot) {
    slot->HideDetails();
    slot->clickthis();
}
