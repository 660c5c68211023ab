#pragma once
// One choice row: shows a label and runs its command text through the story engine when clicked.
// A disabled row keeps its place with the "conditions not met" text and runs nothing.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/text/Label.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"

class selection_button : public engine::Behaviour,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler {
public:
    // Command text handed to dialogue_system::callAction on click.
    std::string actionString;
    // The row's label; its object grows while hovered.
    engine::Ref<engine::Label> text_;
    bool disabled = false;

    void set_button(const std::string& showText, const std::string& actionS);
    void set_button_disabled(const std::string& showText);
    // Bound to the row's click in the scene.
    void clickME();

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

private:
    void SetLabelScale(float scale);
    // A disabled row shows its button's disabled colour in every state (it still takes the
    // press, which only plays the sound), and its caption in that colour too.
    void ShowDisabled(bool disabledLook);

    engine::ColorBlock enabledColors_;
    engine::Color enabledCaption_;
    bool dimmed_ = false;
};
