/*
 * Hides the place's hint on either outcome and, when confirmed, then clicks it.
 */
#include "Script/mobile/PlaceConfirmController.h"

void PlaceConfirmController::OnConfirmed(eventplace_button* place) {
    place->HideHint();
    place->clickme();
}

void PlaceConfirmController::OnDropped(eventplace_button* place) { place->HideHint(); }
