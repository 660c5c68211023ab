#include "Script/selection_button.h"

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/audiomanager.h"
#include "platform/core/Find.h"
#include "platform/core/Transform.h"

using namespace engine;

void selection_button::set_button(const std::string& showText, const std::string& actionS) {
    if (text_) text_->setText(showText);
    actionString = actionS;
    disabled = false;
    SetLabelScale(1.0f);
}

void selection_button::set_button_disabled(const std::string& showText) {
    if (text_) text_->setText(showText);
    actionString.clear();
    disabled = true;
    SetLabelScale(1.0f);
}

void selection_button::clickME() {
    if (!disabled) {
        if (dialogue_system* story = FindObjectOfType<dialogue_system>()) story->callAction(actionString);
    }
    // The press sound plays for disabled rows too, so a failed choice still answers the tap.
    if (audiomanager* audio = FindObjectOfType<audiomanager>()) audio->play_sfx(0);
}

void selection_button::OnPointerEnter(PointerEventData&) {
    if (!disabled) SetLabelScale(1.2f);
}

void selection_button::OnPointerExit(PointerEventData&) {
    if (!disabled) SetLabelScale(1.0f);
}

void selection_button::SetLabelScale(float scale) {
    if (text_) text_->transform()->setLocalScale(Vector3(scale, scale, scale));
}
