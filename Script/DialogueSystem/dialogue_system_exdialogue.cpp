// The story engine's ExDialogue box (a full-screen page on which typed lines pile up) and the
// dialogue log of lines typed in the ordinary text box.
#include <string>

#include "Script/DialogueSystem/StoryLine.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/audiomanager.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/Label.h"
#include "platform/text/Utf16.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using namespace engine;

namespace {

// The fade divides by this, so it must stay above zero; 0.125 s into a fade the page alpha is 1 -
// 0.125 / 0.5 = 0.75.
constexpr float kExFadeSeconds = 0.5f;
// The underscore is shown for this long and then hidden for as long, so one full blink takes 1 s.
constexpr float kCursorHalfPeriod = 0.5f;
constexpr std::string_view kEmptyLog = "<color=#888888>（目前沒有對話記錄）</color>";

void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}

// Adds the CanvasGroup on first use, so a box set up without one can still be faded. The box
// itself must not be null.
CanvasGroup* GroupOf(GameObject* box) {
    CanvasGroup* group = box->GetComponent<CanvasGroup>();
    return group ? group : box->AddComponent<CanvasGroup>();
}

// What a typed line shows on the page: the line without its tags, trimmed.
std::string PageTextOf(const std::string& line) {
    return std::string(StoryLine::Trim(StoryLine::RemoveTags(line)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening and closing the box
// ---------------------------------------------------------------------------------------------

void dialogue_system::OpenExDialogue() {
    isExDialogueActive = true;
    // With both strings empty, the first line typed gets no leading newline and StopExCursor has
    // no old page to write back.
    exPreviousLines.clear();
    exCurrentFullText.clear();
    // A close fade still under way would hide the box we are opening.
    if (exFadeCoroutine) StopRoutine(exFadeCoroutine);
    exFadeCoroutine = {};
    if (exDialogueBox) {
        exDialogueBox->SetActive(true);
        // A fade stopped halfway leaves the alpha below 1, so it is set back here.
        GroupOf(exDialogueBox.get())->alpha = 1;
    }
    SetText(exDialogueText, "");
    SetActive(textbox, false);
    SetActive(namebox, false);
    for (SpriteRenderer* slot : {player_0.get(), player_1.get(), player_2.get()}) {
        if (slot) slot->sprite = nullptr;
    }
    SetActive(rightClickMenuPanel, false);
    ExecuteAndAdvance();
}

// Without a box there is nothing to fade and the story advances at once. Otherwise the advance
// comes from ExDialogueCloseSequence, after the fade.
void dialogue_system::CloseExDialogue() {
    StopExCursor();
    isExDialogueActive = false;
    if (!exDialogueBox) {
        ExecuteAndAdvance();
        return;
    }
    if (exFadeCoroutine) StopRoutine(exFadeCoroutine);
    // The fade advances by itself; a click during it would advance a second time.
    cantype = false;
    exFadeCoroutine = StartRoutine(ExDialogueCloseSequence());
}

engine::Routine dialogue_system::ExDialogueCloseSequence() {
    // Remembers the line that asked for the close. If index is 12 here and 15 after the fade, the
    // sequence ends without advancing, because a further NextLine would skip a line.
    const int closingLine = index;
    Routine fade = ExDialogueFadeOut();
    co_await fade;
    // Something else (a skip control, say) has already moved the story on.
    if (index != closingLine) co_return;
    ExecuteAndAdvance();
}

engine::Routine dialogue_system::ExDialogueFadeOut() {
    Ref<GameObject> box = exDialogueBox;
    if (!box) co_return;
    Ref<CanvasGroup> group(GroupOf(box.get()));
    float elapsed = 0;
    while (elapsed < kExFadeSeconds) {
        elapsed += Time::deltaTime();
        group->alpha = 1 - elapsed / kExFadeSeconds;
        co_await NextFrame{};
        // The box can be destroyed while this routine waits for a frame. Returning ends only the
        // fade; the sequence awaiting it still makes its index check and advances.
        if (!box || !group) co_return;
    }
    // The last step usually overshoots: at elapsed 0.52 the formula gives 1 - 1.04 = -0.04, so the
    // end value is set exactly.
    group->alpha = 0;
    box->SetActive(false);
    // Comes after the box is inactive, or the page would flash back at full opacity.
    group->alpha = 1;  // ready for the next opening
    // Cleared before the awaiting sequence reaches ExecuteAndAdvance, so an opening triggered from
    // there finds no fade to stop.
    exFadeCoroutine = {};
}

// ---------------------------------------------------------------------------------------------
// Typing onto the page and clicks on it
// ---------------------------------------------------------------------------------------------

engine::Routine dialogue_system::ExDialogueTypeLine() {
    if (index < 0 || index >= static_cast<int>(lines.size())) co_return;
    const std::string raw = lines[index];

    // A line made only of commands types nothing. It runs them, waits out a delay they started and
    // moves on without a click.
    if (IsCommandOnlyLine(raw)) {
        ProcessInlineCommands(raw);
        if (autoskipread) {
            StopScreenFade();
            StopDelay();
        }
        while (delaying) co_await NextFrame{};
        NextLine();
        co_return;
    }

    std::string text = PageTextOf(raw);
    // Colouring follows PageTextOf, so markup added here is not stripped with the line's own tags.
    if (IsCurrentLineRead()) text = ApplyReadColor(text);
    // A cursor still blinking would overwrite the half-typed line with the previous page every
    // half second.
    StopExCursor();
    // Lines already finished stay above the new one: with "A\nB" on the page, typing "C" ends as
    // "A\nB\nC".
    const std::string prefix = exPreviousLines.empty() ? std::string() : exPreviousLines + "\n";
    if (audiomag) audiomag->typing(true);
    const float pace = autoskipread ? 0.01f : textSpeed;

    std::string buffer;
    buffer.reserve(text.size());
    float elapsed = 0;
    bool inTag = false;
    bool outOfTime = false;
    std::size_t pos = 0;
    while (pos < text.size() && !outOfTime) {
        const std::size_t start = pos;
        // Next moves pos past one whole character, so the bytes from start to pos never split a
        // multi-byte character.
        const char32_t c = Utf16::Next(text, pos);
        if (c == '<') inTag = true;
        buffer.append(text, start, pos - start);
        // Tags are collected without waiting and shown only once closed: "<b>hi</b>" takes two
        // typing steps, for h and i. A "<" that is never closed holds the rest back until the full
        // text is set after the loop.
        if (inTag) {
            if (c == '>') {
                inTag = false;
                SetText(exDialogueText, prefix + buffer);
            }
            continue;
        }
        SetText(exDialogueText, prefix + buffer);
        // The pace is per UTF-16 unit, as in the text box.
        for (int unit = 0; unit < Utf16::Units(c) && !outOfTime; ++unit) {
            co_await WaitSeconds{pace};
            elapsed += pace;
            // Caps the typing time by counting the requested waits. With a pace of 0.05 and a
            // limit of 0.12, the third wait brings elapsed to 0.15, the loops end and the rest of
            // the line appears at once.
            outOfTime = elapsed > endTypeTime;
        }
    }

    // Set before the cursor starts, because the blink draws from this string. ExDialogue_ing also
    // compares against it to tell that the line is finished.
    exCurrentFullText = prefix + text;
    SetText(exDialogueText, exCurrentFullText);
    if (audiomag) audiomag->typing(false);
    StartExCursor();
    if (autoskipread) ExDialogue_ing();
}

// Rebuilds the finished page and compares it with exCurrentFullText, which keeps the previous page
// while a line is typing. With "A" above and "B" half typed, the first click completes "A\nB"; the
// second finds them equal, keeps the page as exPreviousLines and advances.
void dialogue_system::ExDialogue_ing() {
    if (index < 0 || index >= static_cast<int>(lines.size())) return;
    std::string line = PageTextOf(lines[index]);
    if (IsCurrentLineRead()) line = ApplyReadColor(line);
    const std::string full = (exPreviousLines.empty() ? std::string() : exPreviousLines + "\n") + line;

    if (exCurrentFullText == full) {
        exPreviousLines = exCurrentFullText;
        if (audiomag) audiomag->typing(false);
        NextLine();
        return;
    }
    // Typing has to end before the full page is set, or its next step would put the partial text
    // back.
    StopDialogueCoroutines();
    exCurrentFullText = full;
    if (audiomag) audiomag->typing(false);
    StartExCursor();
    if (autoskipread) {
        StopExCursor();
        exPreviousLines = exCurrentFullText;
        NextLine();
    }
}

// ---------------------------------------------------------------------------------------------
// The blinking cursor
// ---------------------------------------------------------------------------------------------

void dialogue_system::StartExCursor() {
    // Stopping the old blink first keeps two of them from writing to the label in turn.
    if (exCursorCoroutine) StopRoutine(exCursorCoroutine);
    exCursorCoroutine = StartRoutine(ExCursorBlink());
}

void dialogue_system::StopExCursor() {
    if (exCursorCoroutine) StopRoutine(exCursorCoroutine);
    exCursorCoroutine = {};
    // Removes an underscore the blink may have left. With an empty page string the label is left
    // alone, so a caller clearing the page must blank it itself.
    if (!exCurrentFullText.empty() && exDialogueText) exDialogueText->setText(exCurrentFullText);
}

// Has no end of its own and runs until its handle is stopped. It reads exCurrentFullText afresh at
// each half, so a changed page is picked up.
engine::Routine dialogue_system::ExCursorBlink() {
    while (true) {
        SetText(exDialogueText, exCurrentFullText + "_");
        co_await WaitSeconds{kCursorHalfPeriod};
        SetText(exDialogueText, exCurrentFullText);
        co_await WaitSeconds{kCursorHalfPeriod};
    }
}

// ---------------------------------------------------------------------------------------------
// The dialogue log
// ---------------------------------------------------------------------------------------------

void dialogue_system::AppendDialogueLog(const std::string& speaker, const std::string& body) {
    static const Regex kRichTag("<[^>]+>");
    if (body.empty()) return;
    std::string entry(StoryLine::Trim(kRichTag.ReplaceAll(body, "")));
    // A body made only of tags or blanks is empty by now and is not logged.
    if (entry.empty()) return;
    // The speaker is added after the tags are stripped, so its bold markup survives. It also
    // counts in the duplicate test below: the same words from another speaker are kept.
    if (!speaker.empty()) entry = "<b>" + speaker + "</b>：" + entry;
    // The same line handed over again (a replay of the line just logged) is kept once.
    if (!dialogueLogEntries.empty() && dialogueLogEntries.back() == entry) return;
    dialogueLogEntries.push_back(std::move(entry));
    // A limit of zero or less falls back to 200. With 203 entries and a limit of 200, the oldest 3
    // are erased.
    const std::size_t limit =
        dialogueLogMaxEntries > 0 ? static_cast<std::size_t>(dialogueLogMaxEntries) : 200;
    if (dialogueLogEntries.size() > limit)
        dialogueLogEntries.erase(
            dialogueLogEntries.begin(),
            dialogueLogEntries.begin() + static_cast<std::ptrdiff_t>(dialogueLogEntries.size() - limit));
}

void dialogue_system::OpenDialogueLog() {
    if (!dialogueLogPanel) {
        Log::Warning("[DialogueSystem] dialogueLogPanel 尚未指定");
        return;
    }
    if (Label* label = dialogueLogText.get()) {
        std::string text;
        for (std::size_t i = 0; i < dialogueLogEntries.size(); ++i) {
            if (i > 0) text += "\n\n";
            text += dialogueLogEntries[i];
        }
        label->setText(dialogueLogEntries.empty() ? std::string(kEmptyLog) : text);
        // The height read next must belong to the text just set, so the layout is brought up to
        // date first.
        label->ForceLayout();
        const float height = label->preferredHeight();
        if (auto* rect = dynamic_cast<RectTransform*>(label->transform())) {
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
            GameObject* parent = label->gameObject()->parent();
            auto* parentRect = parent ? dynamic_cast<RectTransform*>(parent->transform()) : nullptr;
            // A parent that carries the ScrollRect is the scrolling frame and keeps its size; any
            // other parent grows with the text.
            if (parentRect && !parent->GetComponent<ScrollRect>())
                parentRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
        }
        StartRoutine(ScrollLogToBottom());
    }
    dialogueLogPanel->SetActive(true);
    onUI = true;
}

void dialogue_system::CloseDialogueLog() {
    SetActive(dialogueLogPanel, false);
    onUI = false;
}

// Leaves the label blank; the notice for an empty log appears the next time the log is opened.
void dialogue_system::ClearDialogueLog() {
    dialogueLogEntries.clear();
    SetText(dialogueLogText, "");
}

engine::Routine dialogue_system::ScrollLogToBottom() {
    // One frame, so the panel is shown and the content has its new height.
    co_await NextFrame{};
    // The panel may have been destroyed during the awaited frame.
    if (!dialogueLogPanel) co_return;
    if (ScrollRect* scroll = dialogueLogPanel->GetComponentInChildren<ScrollRect>(true))
        scroll->setVerticalNormalizedPosition(0);
}
