/*
 * Switches a choice row between a live and a disabled state and answers the pointer. Both setters
 * write the caption, the command and the flag, then reset the scale and the colours, so a reused
 * row carries nothing over from its last use. A click reads the flag and passes the stored command
 * to the story engine.
 */
#include "Script/selection_button.h"

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/audiomanager.h"
#include "platform/core/Find.h"
#include "platform/core/Transform.h"
#include "platform/ui/Selectable.h"

using namespace engine;

void selection_button::set_button(const std::string& showText, const std::string& actionS) {
    if (text_) text_->setText(showText);
    actionString = actionS;
    disabled = false;
    SetLabelScale(1.0f);
    ShowDisabled(false);
}

void selection_button::set_button_disabled(const std::string& showText) {
    if (text_) text_->setText(showText);
    actionString.clear();
    disabled = true;
    // Hover events are ignored once the row is disabled, so a row disabled while enlarged would
    // stay at 1.2 without this reset.
    SetLabelScale(1.0f);
    ShowDisabled(true);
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

void selection_button::ShowDisabled(bool disabledLook) {
    // Asking for the present look again must change nothing: a second dimming would save the
    // dimmed colours as the enabled ones.
    if (disabledLook == dimmed_) return;
    dimmed_ = disabledLook;
    auto* button = GetComponent<Selectable>();
    if (!button) return;
    if (disabledLook) {
        enabledColors_ = button->colors;
        ColorBlock look = enabledColors_;
        look.normalColor = look.highlightedColor = look.pressedColor = look.selectedColor =
            look.disabledColor;
        button->colors = look;
        if (text_) {
            enabledCaption_ = text_->color;
            text_->color = enabledCaption_ * look.disabledColor;
        }
    } else {
        button->colors = enabledColors_;
        if (text_) text_->color = enabledCaption_;
    }
    button->ApplyColors();
}

void selection_button::SetLabelScale(float scale) {
    if (text_) text_->transform()->setLocalScale(Vector3(scale, scale, scale));
}
