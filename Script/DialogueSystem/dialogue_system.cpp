// The story engine's core: script parsing, the line runner, read marks, auto-skip, the click
// gate and the small controls.
#include "Script/DialogueSystem/dialogue_system.h"

#include <algorithm>
#include <cstring>

#include "Script/DialogueSystem/StoryLine.h"
#include "Script/DialogueSystem/TMPTextAnimator.h"
#include "Script/SaveSystem/ReadHistory.h"
#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/audiomanager.h"
#include "Script/exploremanager/eventplace_button.h"
#include "Script/playerdata_.h"
#include "platform/app/Input.h"
#include "platform/app/Log.h"
#include "platform/app/Parse.h"
#include "platform/text/Label.h"
#include "platform/text/Utf16.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/render/SpriteRenderer.h"

using engine::Log;

namespace {

constexpr std::string_view kFullWidthColon = "：";

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->setText(std::move(text));
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The text cut at every full-width colon, empty pieces kept.
std::vector<std::string_view> SplitAtColons(std::string_view text) {
    // "甲：乙：丙" gives three pieces, and text without a colon gives one, so the first piece exists
    // for any input but the second only after a colon was found. The pieces are views into the
    // text and must not outlive it.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(kFullWidthColon); at != std::string_view::npos;
         at = text.find(kFullWidthColon, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + kFullWidthColon.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

// ---- static patterns ----
const engine::Regex dialogue_system::CcgRegex(R"(\{CCG_([^}]+)\})");
const engine::Regex dialogue_system::SetBgRegex(R"(\{SetBG_([^}]+)\})");
const engine::Regex dialogue_system::CbgRegex(R"(\{CBG_([^}]+)\})");
// One digit, then everything up to the closing brace: "{Call_1:abc}" captures "1" and "abc".
const engine::Regex dialogue_system::CallRegex(R"(\{Call_(\d):([^}]+)\})");
const engine::Regex dialogue_system::CloseRegex(R"(\{Close_(\d)\})");
const engine::Regex dialogue_system::DelayRegex(R"(\{Delay_(\d+)\})");
const engine::Regex dialogue_system::SetFlagRegex(R"(\{setflag:([^:]+):(\d+)\})", {true, false});
// The amount may carry a minus sign, as in "{addflag:x:-2}"; the setflag pattern above takes
// digits only.
const engine::Regex dialogue_system::AddFlagRegex(R"(\{addflag:([^:]+):(-?\d+)\})", {true, false});
const engine::Regex dialogue_system::FlagConditionRegex(R"(\{f_([^}]+)\})");
// "{IF_x:G_3:G_4}" captures "x", "3" and "4". The plain jump pattern does not match inside it,
// because that one needs the brace directly before "G_".
const engine::Regex dialogue_system::ConditionalBranchRegex(R"(\{IF_([^:]+):G_(\d+):G_(\d+)\})");
const engine::Regex dialogue_system::CommandTagRegex(R"(\{[^}]+\})");
const engine::Regex dialogue_system::JumpRegex(R"(\{G_(\d+)\})");
const engine::Regex dialogue_system::VoiceRegex(R"(\{Voice_(\d+)\})");
const engine::Regex dialogue_system::LcRegex(R"(\{LC(\d|bg)_(Dark|Light)\})");
const engine::Regex dialogue_system::RcRegex(R"(\{RC_([^}]+)\})");
const engine::Regex dialogue_system::ShakeRegex(R"(\{Shake_(box|screen)\})");
// The direction is optional: "{SlideIn_1}" matches with the second group unset, "{SlideIn_1_L}"
// sets it to "L".
const engine::Regex dialogue_system::SlideInRegex(R"(\{SlideIn_(\d)(?:_([LRUD]))?\})");
const engine::Regex dialogue_system::SlideOutRegex(R"(\{SlideOut_(\d)(?:_([LRUD]))?\})");
const engine::Regex dialogue_system::FadeInRegex(R"(\{FadeIn_(\d)\})");
const engine::Regex dialogue_system::FadeOutRegex(R"(\{FadeOut_(\d)\})");
// Whole or decimal numbers, such as "2" or "0.5"; ".5" and "2." do not match.
const engine::Regex dialogue_system::ScreenFadeOutRegex(R"(\{ScreenFadeOut_(\d+(?:\.\d+)?)\})");
const engine::Regex dialogue_system::ScreenFadeInRegex(R"(\{ScreenFadeIn_(\d+(?:\.\d+)?)\})");
const engine::Regex dialogue_system::GetBookRegex(R"(\{GetBook_([^}]+)\})", {true, false});
const engine::Regex dialogue_system::SetEquipSkillRegex(R"(\{set_equip_skill:([^}]+)\})", {true, false});
const engine::Regex dialogue_system::AchievementRegex(R"(\{Achievement_([^}]+)\})", {true, false});
const engine::Regex dialogue_system::ExistingColorRegex(StoryLine::ColorSpanRegex());
const engine::Regex dialogue_system::ExDialogueRegex(R"(\{exdialogue_(\d+)\})");
const engine::Regex dialogue_system::SetExBgRegex(R"(\{set_exbg_([^}]+)\})");
const engine::Regex dialogue_system::SetupCallRegex(R"(\{setup_(\d+)\})", {true, false});
// Scratch list of IsPointerOverAnyUI, kept between calls so that its memory is reused; it is
// cleared before each raycast.
std::vector<engine::RaycastResult> dialogue_system::_uiRaycastResults;

dialogue_system::dialogue_system() {
    // playgiftsound invokes this one by its name, so the string here and the one there must stay
    // equal.
    RegisterMethod("callbuttonshowup", [this] { callbuttonshowup(); });
    RegisterMethod("delaycall_dialogue", [this] { delaycall_dialogue(); });
}

dialogue_system::~dialogue_system() = default;

void dialogue_system::Awake() {
    ClearDialogueLog();
    if (dialogueLogPanel) dialogueLogPanel->SetActive(false);
}

// ======================================================================================
// Parsing
// ======================================================================================

namespace {

// The text cut at every line feed; a carriage return stays part of its line.
template <class F>
void ForEachLine(std::string_view text, F&& visit) {
    // The visitor returns false to stop early. Empty text still gives one visit with an empty
    // line, and so does whatever follows a final line feed.
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        if (!visit(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)))
            return;
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

}  // namespace

bool dialogue_system::ShouldSkipLine(std::string_view line) { return StoryLine::ShouldSkipLine(line); }

// Reads the digits between the first underscore and the next "】": "【Group_12】" gives 12. On
// failure, a negative value included, `number` is left as it was, which getdictionarydata relies
// on to stay in the current group.
bool dialogue_system::ParseHeaderNumber(std::string_view line, int& number) {
    std::size_t underscore = line.find('_');
    if (underscore == std::string_view::npos) return false;
    std::size_t close = line.find("】", underscore + 1);
    if (close == std::string_view::npos) return false;
    int value = 0;
    if (!engine::Parse::TryInt(line.substr(underscore + 1, close - underscore - 1), value) || value < 0)
        return false;
    number = value;
    return true;
}

// Must run before a new parse: getdataLength only resizes these lists, which keeps the entries
// they hold, and getdictionarydata appends to them, so old lines would stay in front of the new
// ones.
void dialogue_system::resetdata_() {
    dialogue_list.clear();
    button_state_list.clear();
}

namespace {

// What a story line holds of the two markers that start with "【Group": a script end
// ("【GroupSection_") and a group header ("【Group_"). One search covers both.
struct GroupMarks {
    bool sectionEnd = false;
    bool header = false;
};

// Lines of the text (line feeds + 1), counted with memchr, which is vectorised.
std::size_t CountLines(std::string_view text) {
    std::size_t lines = 1;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) !=
           nullptr) {
        ++lines;
        ++at;
    }
    return lines;
}

// Looks at all markers of the line, so one line can set both flags. What follows the stem decides:
// "Section_" is a script end, a bare "_" is a group header.
GroupMarks FindGroupMarks(std::string_view line) {
    constexpr std::string_view kStem = "【Group";
    GroupMarks marks;
    for (std::size_t at = line.find(kStem); at != std::string_view::npos; at = line.find(kStem, at + 1)) {
        std::string_view rest = line.substr(at + kStem.size());
        if (rest.substr(0, 8) == "Section_") marks.sectionEnd = true;
        if (rest.substr(0, 1) == "_") marks.header = true;
    }
    return marks;
}

}  // namespace

void dialogue_system::getdataLength() {
    // Lines are written over the strings already there, so a parse reuses their memory.
    std::size_t kept = 0;
    // Stores the line at position `kept`, over an old string if there is one; `kept`, not
    // content.size(), is the number of valid lines until the final resize.
    auto keep = [&](std::string_view line) {
        if (kept < content.size()) {
            content[kept].assign(line);
        } else {
            content.emplace_back(line);
        }
        ++kept;
    };
    int headers = 0;
    if (!textAsset) {
        Log::Warning("[DialogueSystem] textAsset 為 null");
    } else {
        const std::string_view text = textAsset->text;
        // An upper bound, as skipped lines and those after the script end are counted too; it
        // spares reallocations while lines are added.
        content.reserve(CountLines(text));
        // The next "【Group" in the whole text: found once per marker, not once per line.
        constexpr std::string_view kStem = "【Group";
        std::size_t nextMark = text.find(kStem);
        std::size_t start = 0;
        // With "<=" an empty text or an empty last line still gets its pass. After the last line
        // `start` is size + 1, which ends the loop.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view line = text.substr(start, end - start);
            GroupMarks marks;
            // When no marker is left, nextMark is npos and this stays false, so the remaining
            // lines cost no marker search. The next search starts at the line's end because
            // FindGroupMarks has already covered the whole line.
            if (nextMark < end) {
                marks = FindGroupMarks(line);
                nextMark = text.find(kStem, end);
            }
            // The script end and all that follows it are left out. It is tested before the skip
            // check, so a marker inside a "//" line ends the parse as well.
            if (marks.sectionEnd) break;
            if (!ShouldSkipLine(line)) {
                keep(line);
                if (marks.header) ++headers;
            }
            start = end + 1;
        }
    }
    // Cuts off what a longer earlier parse left behind the last kept line.
    content.resize(kept);
    // One list more than there are headers, because group 0 also takes the lines before the first
    // header: three headers give the indexes 0 to 3, which fits headers numbered 1 to 3.
    dialogue_list.resize(static_cast<std::size_t>(headers) + 1);

    section_content.clear();
    if (!section_textAsset) return;
    int sets = 0;
    ForEachLine(section_textAsset->text, [&](std::string_view line) {
        if (ShouldSkipLine(line)) return true;
        section_content.emplace_back(line);
        if (Contains(line, "【SE_")) ++sets;
        return true;
    });
    // Sized like the groups: two "【SE_" headers give the indexes 0 to 2.
    button_state_list.resize(static_cast<std::size_t>(sets) + 1);
}

// Deals the kept lines out to their groups and the button lines to their sets. It needs the list
// sizes that getdataLength has set, and it drops lines whose number lies beyond them.
void dialogue_system::getdictionarydata() {
    // First the group of every line (-1: header or skipped), so each list is sized once.
    std::vector<int> groupOf(content.size(), -1);
    std::vector<std::size_t> sizes(dialogue_list.size(), 0);
    int group = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const std::string& line = content[i];
        if (ShouldSkipLine(line)) continue;
        if (Contains(line, "Group_")) {
            // A header whose number does not read keeps the current group: its lines continue it.
            ParseHeaderNumber(line, group);
            continue;
        }
        if (group < static_cast<int>(dialogue_list.size())) {
            groupOf[i] = group;
            ++sizes[group];
        }
    }
    for (std::size_t g = 0; g < dialogue_list.size(); ++g) {
        dialogue_list[g].dictionary.reserve(dialogue_list[g].dictionary.size() + sizes[g]);
    }
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (groupOf[i] >= 0) dialogue_list[groupOf[i]].dictionary.push_back(content[i]);
    }

    // No set is open yet, so button lines before the first readable "【SE_" header are dropped.
    int set = -1;
    for (const std::string& raw : section_content) {
        if (ShouldSkipLine(raw)) continue;
        std::string_view line = StoryLine::Trim(raw);
        if (Contains(line, "【SE_")) {
            int number = 0;
            if (ParseHeaderNumber(line, number)) set = number;
            continue;
        }
        if (line.substr(0, 9) == "Buttonset" && set >= 0 &&
            set < static_cast<int>(button_state_list.size())) {
            button_state_list[set].state.emplace_back(line);
        }
    }
}

int dialogue_system::GetLoadedGroupCount() const { return static_cast<int>(dialogue_list.size()); }

int dialogue_system::GroupLineCount(const engine::TextAssetRef& story, int group) {
    // The parser itself, on a probe that belongs to no scene, so the answer is the story's own.
    dialogue_system probe;
    probe.textAsset = story;
    probe.getdataLength();
    probe.getdictionarydata();
    // -1 means there is no such group; 0 means the group exists without lines, which go_dialogue
    // refuses to play.
    if (group < 0 || group >= probe.GetLoadedGroupCount()) return -1;
    return static_cast<int>(probe.dialogue_list[group].dictionary.size());
}

// The order is fixed: empty the lists, then read and size them, then fill them.
void dialogue_system::LoadLegacyContent() {
    currentContentType = LoadedContentType::Legacy;
    resetdata_();
    getdataLength();
    getdictionarydata();
}

// ======================================================================================
// Line runner
// ======================================================================================

void dialogue_system::go_dialogue(int n) {
    // Both checks come before any change, so a bad group number leaves the running dialogue as it
    // is.
    if (n < 0 || n >= static_cast<int>(dialogue_list.size())) {
        Log::Error("[DialogueSystem] go_dialogue 索引越界: {0}, 陣列長度: {1}", n, dialogue_list.size());
        return;
    }
    if (dialogue_list[n].dictionary.empty()) {
        Log::Error("[DialogueSystem] Group {0} 的內容為空", n);
        return;
    }
    // Set before the first line starts, because read marks are stored under this group (see
    // ReadKeyGroup). Reader mode leaves the player's record alone.
    if (!isReaderMode && pdata) pdata->story_group = n;
    ++groupStarts_;
    // Comes before the steps below, since it hides the text box and sets cantype to false.
    ResetDialogueView();
    cantype = true;
    lines = dialogue_list[n].dictionary;
    SetText(textComponent, "");
    SetActive(textbox, true);
    close_selection();
    StartDialogue();
}

// Puts the stage back to empty: text, portraits, backgrounds, panels, the ex-dialogue state and
// the running routines. go_dialogue then turns back on what a new group needs.
void dialogue_system::ResetDialogueView() {
    SetText(textComponent, "");
    SetText(name_textComponent, "");
    // An empty name box left from the last speaker would stand over the group's first narration.
    SetActive(namebox, false);
    SetActive(gameoverPanel, false);
    SetActive(gameclearPanel, false);
    SetActive(arrow_, false);
    SetActive(soundicon, false);
    for (engine::SpriteRenderer* slot : {player_0.get(), player_1.get(), player_2.get()}) {
        if (!slot) continue;
        // A fade out of the last group must not empty what this group calls into the slot.
        if (dialogueAnimator) dialogueAnimator->TakeOver(slot);
        slot->sprite = nullptr;
        slot->color = normalcolor;
    }
    if (background_) background_->sprite = nullptr;
    if (cg_sprite) cg_sprite->sprite = nullptr;
    SetActive(textbox, false);
    SetActive(tips_textbox, false);
    showingtips = false;
    close_selection();
    SetActive(swipeAnimation, false);
    SetActive(ad_page, false);
    SetActive(adicon, false);
    SetActive(closead_button, false);
    if (textAnimator) textAnimator->StopEffect();
    isExDialogueActive = false;
    exPreviousLines.clear();
    exCurrentFullText.clear();
    StopExCursor();
    if (exFadeCoroutine) StopRoutine(exFadeCoroutine);
    exFadeCoroutine = {};
    SetActive(exDialogueBox, false);
    cantype = false;
    onUI = false;
    delaying = false;
    noRoundIncrement = false;
    // Also clears a pending auto-advance wait; if it stayed set, Dialogue_ing would ignore every
    // press in the next group.
    StopDialogueCoroutines();
}

// Starts the runner for the line at `index`. A routine runs at once up to its first wait, so a
// flow line can come back in here before StartRoutine returns; the two counters handle that
// nesting.
void dialogue_system::StartTypeLine() {
    ++runnerNesting_;
    unsigned start = ++runnerStarts_;
    bool defer = runnerNesting_ > kMaxRunnerNesting;
    engine::RoutineHandle handle = StartRoutine(TypeLine(defer));
    // A flow line may have started the next runner inside this one: that one holds the handle.
    if (start == runnerStarts_) typingCoroutine = handle;
    --runnerNesting_;
}

// Plays one line. The kinds are tested in order: flow line, ex-dialogue, command-only line, then
// text with or without commands. Only the last kind reaches the typing loop below.
engine::Routine dialogue_system::TypeLine(bool deferOneFrame) {
    // A chain of flow lines that jump into each other in one call stack goes on next frame.
    if (deferOneFrame) co_await engine::NextFrame{};
    SetActive(arrow_, false);
    if (index < 0 || index >= static_cast<int>(lines.size())) co_return;
    // A copy, because a command may start another group, and go_dialogue reassigns `lines` while
    // this routine still uses the text.
    const std::string raw = lines[index];

    // The command decides what happens next; this runner does not advance after it.
    if (StoryLine::IsFlowLine(raw)) {
        callAction(raw);
        co_return;
    }
    if (isExDialogueActive) {
        cantype = true;
        co_await ExDialogueTypeLine();
        co_return;
    }
    SetActive(textbox, true);
    cantype = true;

    if (IsCommandOnlyLine(raw)) {
        ProcessInlineCommands(raw);
        // Skipping cuts short the fades and delays that the commands have just started; otherwise
        // a delay is waited out first.
        if (autoskipread) {
            StopScreenFade();
            StopDelay();
            // For a line that begins with a tag, CompletedText is empty, just like the label that
            // NextLine cleared, so this call moves on instead of completing text.
            Dialogue_ing();
        } else {
            while (delaying) co_await engine::NextFrame{};
            Dialogue_ing();
        }
        co_await engine::NextFrame{};
        co_return;
    }

    std::string shown = ProcessMixedLineCommands(raw);
    std::string speaker;
    std::string body;
    if (SplitSpeaker(shown, speaker, body)) {
        SetText(name_textComponent, speaker);
        SetActive(namebox, true);
    }
    // Logged before the read colour goes in, so the log gets the text without that markup.
    AppendDialogueLog(speaker, body);
    if (IsCurrentLineRead()) body = ApplyReadColor(body);
    if (audiomag) audiomag->typing(true);
    SetActive(arrow_, false);
    SetActive(soundicon, false);
    const float perCharacter = autoskipread ? 0.01f : textSpeed;

    std::string buffer;
    buffer.reserve(body.size());
    float elapsed = 0;
    bool inTag = false;
    bool outOfTime = false;
    std::size_t pos = 0;
    while (pos < body.size() && !outOfTime) {
        std::size_t start = pos;
        char32_t c = engine::Utf16::Next(body, pos);
        // Characters of a "<...>" tag go into the buffer without a wait, and the label is updated
        // only at the ">". With "<b>哈" the player never sees "<" or "<b" as text.
        if (c == '<') inTag = true;
        buffer.append(body, start, pos - start);
        if (inTag) {
            if (c == '>') {
                inTag = false;
                SetText(textComponent, buffer);
            }
            continue;
        }
        SetText(textComponent, buffer);
        // Each UTF-16 unit costs one wait, so a character outside the BMP costs two.
        for (int unit = 0; unit < engine::Utf16::Units(c) && !outOfTime; ++unit) {
            co_await engine::WaitSeconds{perCharacter};
            elapsed += perCharacter;
            // Caps the typing time of long lines. The sum counts the waits asked for, not real
            // time: at 0.25 s per character and a limit of 1 s, typing stops after the fifth
            // character, when the sum is 1.25.
            outOfTime = elapsed > endTypeTime;
        }
    }

    // Shows the rest at once when the time limit ended the loop, and also text behind a "<" that
    // has no ">".
    SetText(textComponent, body);
    if (audiomag) audiomag->typing(false);
    if (index + 1 < static_cast<int>(lines.size()) && IsAutoAdvanceLine(lines[index + 1])) {
        cantype = false;
        // While this is set, Dialogue_ing returns early, so neither a press nor auto-skip can
        // advance a second time during the two seconds.
        autoAdvanceWait_ = AutoAdvanceWait::InRunner;
        co_await engine::WaitSeconds{2};
        // Cleared before NextLine, because the next line's runner can start inside that call and
        // may itself need Dialogue_ing or a wait of its own.
        autoAdvanceWait_ = AutoAdvanceWait::None;
        NextLine();
        co_return;
    }
    // The arrow invites a press, so it stays hidden while a delay from this line is still running.
    if (!delaying) {
        SetActive(arrow_, true);
        if (audiomag && audiomag->curentvoice) SetActive(soundicon, true);
    }
    // The line now stands complete, so Dialogue_ing finds matching text and goes on to the next
    // one.
    if (autoskipread) Dialogue_ing();
}

// Returns false, with an empty speaker, for narration. It takes the same two pieces as
// CompletedText, "甲" and "走吧" from "甲：走吧"; the two must agree because Dialogue_ing compares the
// label with the completed text.
bool dialogue_system::SplitSpeaker(const std::string& text, std::string& speaker, std::string& body) {
    if (!Contains(text, kFullWidthColon)) {
        speaker.clear();
        body = text;
        return false;
    }
    std::vector<std::string_view> parts = SplitAtColons(text);
    speaker = std::string(parts[0]);
    body = std::string(parts[1]);
    return true;
}

// One entry for presses and auto-skip, in two stages: if the line is still being typed it is
// completed, and if it already stands complete the story moves on.
void dialogue_system::Dialogue_ing() {
    if (index < 0 || index >= static_cast<int>(lines.size())) return;
    // The line before an auto-advance line is already on its way; a second advance would skip one.
    if (autoAdvanceWait_ != AutoAdvanceWait::None) return;
    if (isExDialogueActive) {
        ExDialogue_ing();
        return;
    }
    std::string speaker;
    const std::string completed = CompletedText(index, &speaker);
    SetText(name_textComponent, speaker);
    SetActive(namebox, Contains(lines[index], kFullWidthColon));

    // The label's text itself tells the stages apart, so no flag has to record that typing is
    // over. Any change to how TypeLine builds its final text must be made in CompletedText too.
    if (textComponent && textComponent->text() == completed) {
        if (audiomag) audiomag->typing(false);
        NextLine();
        return;
    }
    if (audiomag) audiomag->typing(false);
    // Must come before the full text is set: a runner still typing would overwrite it with its
    // next, shorter piece.
    StopDialogueCoroutines();
    SetText(textComponent, completed);

    if (index + 1 < static_cast<int>(lines.size()) && IsAutoAdvanceLine(lines[index + 1])) {
        // The runner that would have waited has just been stopped, so the wait before an
        // auto-advance line is started anew here, without its two seconds when skipping.
        delayCoroutine = StartRoutine(AutoAdvanceAfterDelay(autoskipread ? 0.0f : 2.0f));
        return;
    }
    if (autoskipread) {
        NextLine();
        return;
    }
    SetActive(arrow_, true);
    if (audiomag && audiomag->curentvoice) SetActive(soundicon, true);
}

// Rebuilds the final text of line i without running its commands: "甲：走吧{Shake_box}" gives the
// speaker "甲" and the text "走吧". The caller must pass an index within `lines`.
std::string dialogue_system::CompletedText(int i, std::string* speaker) const {
    const std::string& raw = lines[i];
    std::string completed = raw;
    if (speaker) speaker->clear();
    if (Contains(raw, kFullWidthColon)) {
        std::vector<std::string_view> parts = SplitAtColons(raw);
        if (speaker) *speaker = std::string(parts[0]);
        completed = std::string(parts[1]);
    }
    // The brace is looked for in the whole line but cut in the body. If it stands only in the
    // speaker's part, find gives npos and the body stays whole.
    if (Contains(raw, "{")) completed = completed.substr(0, completed.find('{'));
    const bool read =
        ReadHistory::instance && ReadHistory::instance->IsRead(currentChapterIndex, ReadKeyGroup(), i);
    return read ? ApplyReadColor(completed) : completed;
}

engine::Routine dialogue_system::AutoAdvanceAfterDelay(float seconds) {
    // Closes the click gate for the wait; the next runner opens it again when it reaches a line to
    // show.
    cantype = false;
    SetActive(arrow_, false);
    autoAdvanceWait_ = AutoAdvanceWait::InDelay;
    co_await engine::WaitSeconds{seconds};
    autoAdvanceWait_ = AutoAdvanceWait::None;
    // Dropped before NextLine: the next line may call StopDelay or start a delay of its own, and a
    // handle kept here would make that stop this routine from within itself.
    delayCoroutine = {};
    NextLine();
}

void dialogue_system::NextLine() {
    // Marks the line being left, so it must run before `index` moves.
    MarkCurrentLineRead();
    if (index < static_cast<int>(lines.size()) - 1) {
        ++index;
        // A line holding "{S_" keeps the previous name and text on screen; before any other line
        // they are cleared.
        if (!Contains(lines[index], "{S_")) {
            SetText(name_textComponent, "");
            SetActive(namebox, false);
            SetText(textComponent, "");
        }
        // Auto-skip ends at the first unread line, before its runner starts, so that line is typed
        // at normal speed. Update notices the changed flag and recolours the button.
        if (autoskipread && !IsCurrentLineRead()) autoskipread = false;
        StartTypeLine();
        return;
    }
    // After the last line `index` stays where it is and only the box closes; extra content also
    // hands the screen back.
    SetActive(textbox, false);
    if (currentContentType == LoadedContentType::Extra) OnExtraDialogueEnd();
}

void dialogue_system::OnExtraDialogueEnd() {
    Log::Info("[DialogueSystem] Extra 對話結束，切換回 EventCanvas");
    eventplace_button::SwitchToEventCanvas();
    // With the type set to None, reaching the end once more does not switch the canvas again.
    currentContentType = LoadedContentType::None;
}

bool dialogue_system::HasInlineCommand(std::string_view line) const {
    return StoryLine::HasInlineCommand(line);
}

bool dialogue_system::IsCommandOnlyLine(std::string_view line) const {
    return StoryLine::IsCommandOnlyLine(line);
}

bool dialogue_system::IsAutoAdvanceLine(std::string_view line) const {
    return StoryLine::IsAutoAdvanceLine(line);
}

// ======================================================================================
// Read marks and the read colour
// ======================================================================================

int dialogue_system::ReadKeyGroup() const { return pdata ? pdata->story_group : 0; }

void dialogue_system::MarkCurrentLineRead() {
    // Reader mode leaves no new marks, yet IsCurrentLineRead still looks up the existing ones.
    if (isReaderMode || !ReadHistory::instance) return;
    ReadHistory::instance->MarkRead(currentChapterIndex, ReadKeyGroup(), index);
}

bool dialogue_system::IsCurrentLineRead() const {
    if (!ReadHistory::instance) return false;
    return ReadHistory::instance->IsRead(currentChapterIndex, ReadKeyGroup(), index);
}

std::string dialogue_system::ApplyReadColor(const std::string& text) const {
    return StoryLine::ApplyReadColor(text, ExistingColorRegex, READ_COLOR_HEX);
}

// ======================================================================================
// Stopping the line's routines
// ======================================================================================

void dialogue_system::StopTyping() {
    if (typingCoroutine) StopRoutine(typingCoroutine);
    typingCoroutine = {};
    // A stopped runner cannot clear its own wait, and Dialogue_ing would stay blocked. Only the
    // runner's wait is cleared here; one held by the delay routine belongs to StopDelay.
    if (autoAdvanceWait_ == AutoAdvanceWait::InRunner) autoAdvanceWait_ = AutoAdvanceWait::None;
}

void dialogue_system::StopDelay() {
    if (delayCoroutine) StopRoutine(delayCoroutine);
    delayCoroutine = {};
    // TypeLine waits in a loop while this is true, and the stopped routine can no longer lower it.
    delaying = false;
    if (autoAdvanceWait_ == AutoAdvanceWait::InDelay) autoAdvanceWait_ = AutoAdvanceWait::None;
}

void dialogue_system::StopScreenFade() {
    if (screenFadeCoroutine) StopRoutine(screenFadeCoroutine);
    screenFadeCoroutine = {};
    if (!screenFadeOverlay) return;
    // A fade stopped midway would leave the overlay partly visible and catching input, so it is
    // put back to clear and switched off, even when no fade was running.
    screenFadeOverlay->alpha = 0;
    screenFadeOverlay->blocksRaycasts = false;
    screenFadeOverlay->gameObject()->SetActive(false);
}

void dialogue_system::StopDialogueCoroutines() {
    StopTyping();
    StopDelay();
    StopScreenFade();
}

// ======================================================================================
// Auto-skip
// ======================================================================================

void dialogue_system::autoskip() {
    if (autoskipread) {
        autoskipread = false;
        UpdateAutoskipButtonColor();
        return;
    }
    // Skipping can only begin on a line that has been read before; on an unread one the button
    // does nothing.
    if (!IsCurrentLineRead()) return;
    autoskipread = true;
    UpdateAutoskipButtonColor();
    // Over a choice, a delay or a fade the line is not the player's to complete.
    if (cantype) Dialogue_ing();
}

void dialogue_system::StopAutoSkip() {
    autoskipread = false;
    UpdateAutoskipButtonColor();
}

void dialogue_system::UpdateAutoskipButtonColor() {
    engine::Image* image = autoskipButtonImage.get();
    if (!image && autoskipButton) {
        // The button's target graphic is used when it is an Image, otherwise an Image on the
        // button's own object.
        image = dynamic_cast<engine::Image*>(autoskipButton->targetGraphic.get());
        if (!image) image = autoskipButton->GetComponent<engine::Image>();
    }
    // Recorded before the early return, so that a scene without the button image does not repeat
    // this search in every frame.
    _lastAutoskipState = autoskipread;
    if (!image) return;
    // On and off differ in alpha alone, 1 or 0.
    image->color =
        engine::Color(autoskipOnColor.r, autoskipOnColor.g, autoskipOnColor.b, autoskipread ? 1.0f : 0.0f);
}

void dialogue_system::Update() {
    // Catches changes made directly to the flag, as in NextLine, which does not touch the button.
    if (autoskipread != _lastAutoskipState) UpdateAutoskipButtonColor();
}

// ======================================================================================
// Click gate
// ======================================================================================

void dialogue_system::LateUpdate() { PollClickGate(); }

namespace {

bool PrimaryPressedThisFrame() {
    // A press counts in the frame it begins: the mouse button going down, or any touch in its
    // first phase.
    if (engine::Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
    }
    return false;
}

}  // namespace

void dialogue_system::PollClickGate() {
    const bool pressed = PrimaryPressedThisFrame();
    // A press on the open stage during auto-skip only ends the skipping; returning here keeps the
    // same press from also advancing the story.
    if (autoskipread && pressed && !mouseonUI && !onUI && !IsPointerOverAnyUI()) {
        autoskipread = false;
        UpdateAutoskipButtonColor();
        return;
    }
    const bool menuClosed = !rightClickMenuPanel || !rightClickMenuPanel->activeSelf();
    const bool savePanelClosed = !savePanelUI || !savePanelUI->IsOpen();
    const bool logClosed = !dialogueLogPanel || !dialogueLogPanel->activeSelf();
    // cantype and the blocks below each stand for someone else owning the input: a delay, a menu,
    // the save panel, the log or an outside caller. One of them is enough to swallow the press.
    if (!pressed || !cantype || onUI || autoskipread || mouseonUI) return;
    if (!menuClosed || !savePanelClosed || !logClosed || _externalBlockCount > 0) return;
    // A shown choice is answered by its rows only.
    if (AnyChoiceShown()) return;
    if (IsPointerOverAnyUI()) return;
    Dialogue_ing();
}

bool dialogue_system::AnyChoiceShown() const {
    return std::any_of(Selection.begin(), Selection.end(),
                       [](const engine::Ref<engine::GameObject>& row) { return row && row->activeSelf(); });
}

namespace {

// A selectable control or a click handler on the object or a parent; plain images and text are not.
bool IsControl(const engine::GameObject* object) {
    return object && (object->GetComponentInParent<engine::Selectable>() ||
                      object->GetComponentInParent<engine::IPointerClickHandler>());
}

}  // namespace

// True when the press belongs to a control. Plain images and text do not count, so pressing the
// text box still advances the story. Without an event system the answer is false.
bool dialogue_system::IsPointerOverAnyUI() const {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    // A press that went to a control counts even when the control's click has hidden it since
    // (the close button of a panel), so the press that closes a panel never advances the story.
    for (const engine::Ref<engine::GameObject>& pressed : events->primaryPressHits()) {
        if (IsControl(pressed.get())) return true;
    }
    // The first touch wins over the mouse position while any finger is down.
    engine::Vector2 point = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position
                                                            : engine::Input::mousePosition();
    _uiRaycastResults.clear();
    events->RaycastAll(point, _uiRaycastResults);
    for (const engine::RaycastResult& hit : _uiRaycastResults) {
        if (IsControl(hit.gameObject)) return true;
    }
    return false;
}

// A count, not a flag: with two blockers at once, the story stays held until both have called
// AllowDialogueAdvance.
void dialogue_system::BlockDialogueAdvance() { ++_externalBlockCount; }

// Stops at 0, so a surplus release is harmless: at -1 the next block would only bring the count
// back to 0 and hold nothing.
void dialogue_system::AllowDialogueAdvance() { _externalBlockCount = std::max(0, _externalBlockCount - 1); }

// ======================================================================================
// Other controls
// ======================================================================================

void dialogue_system::close_selection() {
    for (const auto& row : Selection) SetActive(row, false);
}

void dialogue_system::OpenRightClickMenu() {
    // Ignored without a menu, during ex-dialogue and during a delay; otherwise the call toggles,
    // so the same input opens and closes the menu.
    if (!rightClickMenuPanel || isExDialogueActive || delaying) return;
    if (savePanelUI && savePanelUI->IsOpen()) return;
    rightClickMenuPanel->SetActive(!rightClickMenuPanel->activeSelf());
}

void dialogue_system::nextsection() {
    // Ends typing, delay and fade first, and with them any auto-advance wait that would make
    // Dialogue_ing return at once.
    StopDialogueCoroutines();
    // Goes to the line before the last: of 10 lines, index 8. Dialogue_ing then normally shows
    // that line complete, and the next advance plays the last one. Groups of one line or none give
    // index 0. The lines jumped over get no read mark.
    index = std::max(0, static_cast<int>(lines.size()) - 2);
    Dialogue_ing();
}

void dialogue_system::setcantype(bool b) { cantype = b; }

void dialogue_system::setgiftvoice(int n) { gift_voiceid = n; }

void dialogue_system::playgiftsound() {
    if (audiomag) audiomag->play_sfx(gift_voiceid);
    // Called by its registered name after a delay of 2, so the close button appears some time
    // after the sound has started.
    Invoke("callbuttonshowup", 2);
}

void dialogue_system::callbuttonshowup() { SetActive(closead_button, true); }
