#pragma once
// The exploration scene's 確定前往 button: a tap on a place previews and selects it, the button
// triggers its first available event.
#include "Script/exploremanager/eventplace_button.h"
#include "Script/mobile/SelectThenConfirm.h"

class PlaceConfirmController : public SelectThenConfirm<PlaceConfirmController, eventplace_button> {
public:
    void OnConfirmed(eventplace_button* place);
    void OnDropped(eventplace_button* place);
};
