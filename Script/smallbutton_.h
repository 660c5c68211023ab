#pragma once
// On a small button over the story area: the pointer entering closes the story's click gate and
// leaving reopens it, so a press on the button does not also advance the story.
#include "platform/core/Behaviour.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"

class smallbutton_ : public engine::Behaviour,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler {
public:
    // When set, leaving does not reopen the gate (the button's click moves the story itself).
    bool 按鈕離開後不會恢復cantype = false;

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

private:
    // This button's enter closed the gate; only then may its exit open it again, so that
    // hovering cannot reopen a gate that a choice, a delay or a fade had closed.
    bool closedGate_ = false;
};
