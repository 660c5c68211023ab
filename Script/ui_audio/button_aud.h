#pragma once
// Gives a button a hover and a press sound, played through the scene's audio hub.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"

class audiomanager;

class button_aud : public engine::Behaviour,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerDownHandler {
public:
    bool playOnHover = true;
    int hoverSfxId = 0;
    bool playOnClick = true;
    int clickSfxId = 1;

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    // On the press, not the release, so the sound comes with the finger.
    void OnPointerDown(engine::PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    engine::Ref<audiomanager> am;
};
