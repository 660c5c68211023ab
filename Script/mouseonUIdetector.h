#pragma once
// On an interface element over the story area: while the pointer is over it, clicks there do
// not advance the story.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"

class dialogue_system;

class mouseonUIdetector : public engine::Behaviour,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler {
public:
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    // The scene's story engine, found when this starts.
    engine::Ref<dialogue_system> ds;
};
