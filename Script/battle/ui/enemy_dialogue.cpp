/*
 * Types a line by growing the shown text one character per step. typing_ holds the line begun by
 * StartTyping, and both StartTyping and ShowFullText stop it first, so an older line cannot write
 * over a newer one.
 */
#include "Script/battle/ui/enemy_dialogue.h"

#include "platform/routine/Waits.h"
#include "platform/text/Utf16.h"

// Takes the text by value because the routine outlives the call; a reference could dangle after
// the first wait.
engine::Routine enemy_dialogue::TypeText(std::string fullText) {
    if (dialoguebox) dialoguebox->SetActive(true);
    if (dialogueText) dialogueText->setText("");
    std::string shown;
    for (std::size_t pos = 0; pos < fullText.size();) {
        const std::size_t from = pos;
        const char32_t cp = engine::Utf16::Next(fullText, pos);
        // Next has moved pos past one whole character, so the bytes from `from` to pos never split
        // it.
        shown.append(fullText, from, pos - from);
        if (dialogueText) dialogueText->setText(shown);
        co_await engine::WaitSeconds(typeSpeed * static_cast<float>(engine::Utf16::Units(cp)));
    }
    co_await engine::WaitSeconds(0.5f);
}

engine::Routine enemy_dialogue::closeDialogue(float time) {
    co_await engine::WaitSeconds(time);
    if (dialoguebox) dialoguebox->SetActive(false);
}

void enemy_dialogue::StartTyping(const std::string& fullText) {
    StopRoutine(typing_);
    typing_ = StartRoutine(TypeText(fullText));
}

void enemy_dialogue::ShowFullText(const std::string& fullText) {
    StopRoutine(typing_);
    if (dialoguebox) dialoguebox->SetActive(true);
    if (dialogueText) dialogueText->setText(fullText);
}
