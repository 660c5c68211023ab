#pragma once
// The exploration scene's 確定訓練 button: a tap on a training slot shows its details and
// selects it (closing the details of the slot selected before), the button trains it.
#include "Script/exploremanager/traningSlot.h"
#include "Script/mobile/SelectThenConfirm.h"

class TrainingConfirmController : public SelectThenConfirm<TrainingConfirmController, traningSlot> {
public:
    void OnReplaced(traningSlot* previous) { previous->HideDetails(); }
    void OnConfirmed(traningSlot* slot);
    void OnDropped(traningSlot* slot) { slot->HideDetails(); }
};
